// A world with navigation installed and small scenes to walk on: floors of authored squares, a
// gap with an off-mesh link over it, and scene files loaded with the scene loader.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_surface.hpp"
#include "engine/nav/navigation_system.hpp"
#include "engine/scene/scene_loader.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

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

    // Builds and spawns a scene file's objects with the scene loader, as a scene load does.
    void load(const std::string& scene_file) {
        engine::SceneLoader loader(world(), engine::LayerTable{});
        const engine::BuildResult built =
            loader.build_scene(nlohmann::json::parse(scene_file), "test.json", "");
        for (const std::string& error : built.errors) {
            ADD_FAILURE() << error;
        }
        loader.spawn(built);
        world().run_pending_starts();
    }

    static constexpr glm::vec3 k_link_start{9.5f, 0.0f, 5.0f};
    static constexpr glm::vec3 k_link_end{14.5f, 0.0f, 5.0f};
};

} // namespace lowlight::testing
