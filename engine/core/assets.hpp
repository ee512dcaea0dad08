// The asset table of a scene set: audio and animation clips with their lengths, textures with a
// colour and a size, shaders by name, materials, movies and object templates. Assets are
// immutable for the run and owned by the table; components hold plain pointers to them
// (AssetRef), which stay valid for the world's life.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class FieldContext;

struct Asset {
    std::string name;
    virtual ~Asset() = default;
};

struct AudioClip : Asset {
    float length = 0.0f; // seconds
};

struct AnimationClip : Asset {
    float length = 0.0f; // seconds
};

struct Texture : Asset {
    glm::vec4 color{1.0f};
    int width = 1;
    int height = 1;
};

struct Shader : Asset {};

// A material's starting values; renderers copy them into instances they may change.
struct Material : Asset {
    const Shader* shader = nullptr;
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, float> floats;
    std::map<std::string, const Texture*> textures;
    glm::vec2 texture_offset{0.0f};
};

struct Movie : Asset {
    float length = 0.0f;
};

// An object tree in scene-file form, instantiated by the scene loader.
struct Template : Asset {
    nlohmann::json data;
};

template <class T>
constexpr const char* asset_kind();
template <>
constexpr const char* asset_kind<AudioClip>() {
    return "audio clip";
}
template <>
constexpr const char* asset_kind<AnimationClip>() {
    return "animation clip";
}
template <>
constexpr const char* asset_kind<Texture>() {
    return "texture";
}
template <>
constexpr const char* asset_kind<Shader>() {
    return "shader";
}
template <>
constexpr const char* asset_kind<Material>() {
    return "material";
}
template <>
constexpr const char* asset_kind<Movie>() {
    return "movie";
}
template <>
constexpr const char* asset_kind<Template>() {
    return "template";
}

class AssetTable {
public:
    template <class T>
    T& add(std::string name) {
        auto a = std::make_unique<T>();
        a->name = name;
        T& ref = *a;
        by_kind_[asset_kind<T>()][std::move(name)] = std::move(a);
        return ref;
    }
    template <class T>
    const T* find(const std::string_view name) const {
        const auto kind = by_kind_.find(asset_kind<T>());
        if (kind == by_kind_.end()) {
            return nullptr;
        }
        const auto it = kind->second.find(std::string(name));
        return it == kind->second.end() ? nullptr : static_cast<const T*>(it->second.get());
    }
    void clear() { by_kind_.clear(); }

private:
    std::map<std::string, std::map<std::string, std::unique_ptr<Asset>>> by_kind_;
};

// A field that names an asset; scene data writes the asset's name (or null).
template <class T>
struct AssetRef {
    const T* asset = nullptr;

    AssetRef() = default;
    AssetRef(const T* a) : asset(a) {}
    explicit operator bool() const { return asset != nullptr; }
    const T* operator->() const { return asset; }
    const T& operator*() const { return *asset; }
    const T* get() const { return asset; }
    bool operator==(const AssetRef&) const = default;

    static AssetRef field_from_json(const nlohmann::json& j, FieldContext& ctx);
};

} // namespace engine
