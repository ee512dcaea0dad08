// A world with navigation installed and small scenes to walk on: floors of authored squares, a
// gap with an off-mesh link over it, and scene-data fields set the way the loader sets them.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_surface.hpp"
#include "engine/nav/navigation_system.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

// Resolves references by object path in the world, as the loader does within a scene.
class WorldFieldContext final : public engine::FieldContext {
public:
    explicit WorldFieldContext(engine::World& world) : world_(world) {}
    engine::GameObject* resolve_object(const std::string_view path) override {
        return world_.find(path);
    }
    engine::Component* resolve_component(std::string_view) override { return nullptr; }
    int layer_by_name(std::string_view) const override { return -1; }
    engine::World& world() override { return world_; }
    const engine::AssetTable& world_assets() override { return world_.assets(); }

private:
    engine::World& world_;
};

struct Square {
    float x0, z0, x1, z1;
};

inline void expect_near(const glm::vec3 actual, const glm::vec3 expected,
                        const float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class NavTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::install_navigation(world());
    }

    engine::NavigationSystem& nav() { return *world().system<engine::NavigationSystem>(); }

    // A surface of flat squares at height 0; squares that touch are joined.
    engine::NavMeshSurface& floor(const std::initializer_list<Square> squares,
                                  const std::string& name = "Floor") {
        std::vector<glm::vec3> vertices;
        std::vector<std::vector<int>> polygons;
        for (const Square& s : squares) {
            const int first = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(),
                            {{s.x0, 0, s.z0}, {s.x1, 0, s.z0}, {s.x1, 0, s.z1}, {s.x0, 0, s.z1}});
            polygons.push_back({first, first + 1, first + 2, first + 3});
        }
        auto& surface = make(name).add_component<engine::NavMeshSurface>();
        surface.set_polygons(std::move(vertices), std::move(polygons));
        return surface;
    }

    // 0..20 by 0..10.
    engine::NavMeshSurface& two_squares() { return floor({{0, 0, 10, 10}, {10, 0, 20, 10}}); }

    // Squares 0..10 and 14..24 (z 0..10), joined only by a link from (9.5, 0, 5) to (14.5, 0, 5).
    engine::OffMeshLink& gap_with_link() {
        floor({{0, 0, 10, 10}, {14, 0, 24, 10}});
        return link("Gap", k_link_start, k_link_end);
    }

    engine::OffMeshLink& link(const std::string& name, const glm::vec3 from, const glm::vec3 to) {
        engine::GameObject& holder = make(name);
        engine::GameObject& start = make("Start", &holder);
        engine::GameObject& end = make("End", &holder);
        start.transform().set_position(from);
        end.transform().set_position(to);
        auto& l = holder.add_component<engine::OffMeshLink>();
        l.set_ends(&start, &end);
        return l;
    }

    engine::NavMeshAgent& agent(const glm::vec3 position, const std::string& name = "Walker") {
        engine::GameObject& o = make(name);
        o.transform().set_position(position);
        return o.add_component<engine::NavMeshAgent>();
    }

    // Steps frames until done() holds, for at most `seconds` of game time.
    bool step_until(const std::function<bool()>& done, const double seconds = 20.0) {
        const int frames = static_cast<int>(seconds / frame_step);
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            step();
        }
        return done();
    }

    // Sets a component's field from JSON through its registered class, as a scene file would.
    void set_field(engine::Component& c, const std::string& field, const nlohmann::json& value) {
        const engine::ClassInfo* type = registry().find(typeid(c));
        ASSERT_NE(type, nullptr);
        const engine::FieldInfo* info = type->find_field(field);
        ASSERT_NE(info, nullptr) << field;
        WorldFieldContext ctx(world());
        info->set(c, value, ctx);
    }

    static constexpr glm::vec3 k_link_start{9.5f, 0.0f, 5.0f};
    static constexpr glm::vec3 k_link_end{14.5f, 0.0f, 5.0f};
};

} // namespace lowlight::testing
