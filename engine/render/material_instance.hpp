// A renderer's own copy of a shared material, made on first use, which scripts change at run time
// without touching the shared asset or the other renderers that draw with it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/assets.hpp"

namespace engine {

class MaterialInstance {
public:
    explicit MaterialInstance(const Material& source);

    const Material& source() const { return *source_; }
    const Shader* shader() const { return shader_; }
    // Draws with the shader of that name from the table; false (and unchanged) when it has none.
    bool set_shader(const AssetTable& assets, std::string_view name);
    void set_shader(const Shader* shader) { shader_ = shader; }

    // An unset property reads as the shared material's default: white, 0 or no texture.
    glm::vec4 color(std::string_view name) const;
    void set_color(std::string_view name, const glm::vec4& value);
    float get_float(std::string_view name) const;
    void set_float(std::string_view name, float value);
    const Texture* texture(std::string_view name) const;
    void set_texture(std::string_view name, const Texture* value);
    // A texture property's offset; the material's own offset until one is set for it.
    glm::vec2 texture_offset(std::string_view name) const;
    void set_texture_offset(std::string_view name, const glm::vec2& value);

private:
    const Material* source_;
    const Shader* shader_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, const Texture*, std::less<>> textures_;
    std::map<std::string, glm::vec2, std::less<>> offsets_;
};

} // namespace engine
