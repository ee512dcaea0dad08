// A world for creature tests: every system, physics and the master mind's start-up hook, flat
// navigation floors of authored squares, and creatures put together in code.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_surface.hpp"
#include "engine/nav/navigation_system.hpp"
#include "engine/physics/physics.hpp"
#include "game/creatures/creature_brain.hpp"
#include "game/register.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

// Stands in for the player's damage handler: answers "Damage" with one float.
class DamageReceiver : public engine::Component {
public:
    void Damage(const float amount) {
        amounts.push_back(amount);
        times.push_back(static_cast<double>(time().time_us) * 1e-6);
    }
    std::vector<float> amounts;
    std::vector<double> times;
};

// The game's registry and the damage receiver.
inline const engine::Registry& creature_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        game::register_everything(r);
        r.add<DamageReceiver>("DamageReceiver").handler("Damage", &DamageReceiver::Damage);
        return r;
    }();
    return registry;
}

struct Square {
    float x0, z0, x1, z1;
};

class CreatureTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::install_physics(world());
        world().run_startup_hooks();
    }

    const engine::Registry& registry() override { return creature_registry(); }

    game::CreatureMasterMind& master() { return *game::CreatureMasterMind::MasterMind(); }

    // Flat squares at height y; squares that touch are joined.
    engine::NavMeshSurface& floor(const std::initializer_list<Square> squares, const float y = 0) {
        std::vector<glm::vec3> vertices;
        std::vector<std::vector<int>> polygons;
        for (const Square& s : squares) {
            const int first = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(),
                            {{s.x0, y, s.z0}, {s.x1, y, s.z0}, {s.x1, y, s.z1}, {s.x0, y, s.z1}});
            polygons.push_back({first, first + 1, first + 2, first + 3});
        }
        auto& surface = make("Floor").add_component<engine::NavMeshSurface>();
        surface.set_polygons(std::move(vertices), std::move(polygons));
        return surface;
    }

    // An inactive creature object with an agent: add its parts, then switch it on.
    engine::GameObject& creature_body(const glm::vec3 position,
                                      const std::string& name = "Monstr") {
        engine::GameObject& o = make(name);
        o.set_active(false);
        o.set_tag("Monstr");
        o.transform().set_position(position);
        o.add_component<engine::NavMeshAgent>();
        return o;
    }

    engine::GameObject& point(const std::string& name, const glm::vec3 position) {
        engine::GameObject& o = make(name);
        o.transform().set_position(position);
        return o;
    }

    // Steps frames until done() holds, for at most `seconds` of game time.
    bool step_until(const std::function<bool()>& done, const double seconds = 30.0) {
        const int frames = static_cast<int>(seconds / frame_step);
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            step();
        }
        return done();
    }

    static float flat_distance(const glm::vec3 a, const glm::vec3 b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }
};

} // namespace lowlight::testing
