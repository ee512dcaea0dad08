// A renderer's own, changeable copy of a shared material.
#include "engine/render/material_instance.hpp"

namespace engine {

// Copies the shared material's shader, colors, floats and textures, so that setters change only
// this instance. Later edits to those in the shared material do not show here. Offsets start empty
// and fall back to the source, which is held by plain pointer and must outlive the instance.
MaterialInstance::MaterialInstance(const Material& source)
    : source_(&source), shader_(source.shader), colors_(source.colors.begin(), source.colors.end()),
      floats_(source.floats.begin(), source.floats.end()),
      textures_(source.textures.begin(), source.textures.end()) {}

bool MaterialInstance::set_shader(const AssetTable& assets, const std::string_view name) {
    // Looked up before anything is assigned, so a failed search keeps the current shader.
    const Shader* found = assets.find<Shader>(name);
    if (!found) {
        return false;
    }
    shader_ = found;
    return true;
}

glm::vec4 MaterialInstance::color(const std::string_view name) const {
    // The maps' std::less<> comparator lets a string_view be searched without building a
    // std::string; the setters build one because the map owns its keys.
    const auto it = colors_.find(name);
    return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

void MaterialInstance::set_color(const std::string_view name, const glm::vec4& value) {
    colors_.insert_or_assign(std::string(name), value);
}

float MaterialInstance::get_float(const std::string_view name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void MaterialInstance::set_float(const std::string_view name, const float value) {
    floats_.insert_or_assign(std::string(name), value);
}

const Texture* MaterialInstance::texture(const std::string_view name) const {
    const auto it = textures_.find(name);
    // A texture set to null reads the same as one never set.
    return it == textures_.end() ? nullptr : it->second;
}

void MaterialInstance::set_texture(const std::string_view name, const Texture* value) {
    textures_.insert_or_assign(std::string(name), value);
}

glm::vec2 MaterialInstance::texture_offset(const std::string_view name) const {
    const auto it = offsets_.find(name);
    // Read from the source at each call, not from a copy.
    return it == offsets_.end() ? source_->texture_offset : it->second;
}

void MaterialInstance::set_texture_offset(const std::string_view name, const glm::vec2& value) {
    offsets_.insert_or_assign(std::string(name), value);
}

} // namespace engine
