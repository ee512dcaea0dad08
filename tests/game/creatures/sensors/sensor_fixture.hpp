// A world for the sensor-driven monster's tests: navigation floors from the creature fixture, a
// player that carries every sensor data provider and the damage handler, sensor volumes, and
// scene data built with the strict loader.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/creatures/sensors/monster_ai.hpp"
#include "game/creatures/sensors/sensors.hpp"
#include "game/creatures/sensors/waypoints_and_health.hpp"
#include "kits/fpc/damage_handler.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {

class SensorTest : public CreatureTest {
protected:
    // The player rig's collider object with what the monster perceives.
    engine::GameObject& player(const glm::vec3 position) {
        engine::GameObject& o = make("Player");
        o.set_tag("Player");
        o.transform().set_position(position);
        o.add_component<engine::CharacterController>().radius = 0.3f;
        o.add_component<game::Sensors::VisualSensorDataProvider>().visibilityPoints = {{0, 1, 0}};
        o.add_component<game::Sensors::TouchSensorDataProvider>();
        o.add_component<game::Sensors::DamageSensorDataProvider>();
        o.add_component<kits::FPDamageHandler>();
        return o;
    }

    // A trigger sphere with the sensor T on it.
    template <class T>
    T& volume(const glm::vec3 position, const float radius, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = make("Sensor", parent);
        o.transform().set_position(position);
        auto& sphere = o.add_component<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = radius;
        return o.add_component<T>();
    }

    engine::BuildResult build(const nlohmann::json& objects) {
        engine::SceneLoader loader(world(), engine::LayerTable{});
        const engine::BuildResult built =
            loader.build_scene({{"objects", objects}}, "test.json", "");
        if (built.ok()) {
            loader.spawn(built);
            world().run_pending_starts();
        }
        return built;
    }
};

} // namespace lowlight::testing
