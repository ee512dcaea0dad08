// A field context for tests that set scene-data fields without a loader: it knows only the
// world's assets, so object and component references resolve to nothing.
#pragma once

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace lowlight::testing {

class AssetsOnly : public engine::FieldContext {
public:
    explicit AssetsOnly(engine::World& world) : world_(world) {}
    engine::GameObject* resolve_object(std::string_view) override { return nullptr; }
    engine::Component* resolve_component(std::string_view) override { return nullptr; }
    int layer_by_name(std::string_view) const override { return -1; }
    engine::World& world() override { return world_; }
    const engine::AssetTable& world_assets() override { return world_.assets(); }

private:
    engine::World& world_;
};

} // namespace lowlight::testing
