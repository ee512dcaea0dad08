// One fixed physics step through the engine against Bullet stepping the same scene by itself: 300
// static boxes, 20 trigger volumes with a listener each and 10 balls on rigid bodies driven round
// circles that cross the volumes while they roll over the floor tiles. The engine's step
// includes picking up what game code changed, the Bullet step, writing the balls' poses back and
// handing out the trigger and collision events; the baseline is stepSimulation on a Bullet world
// built the way the engine builds its own (the same shapes, compounds for bodies included), with
// the same velocities written before each step. The goal is at most 1.3 times the baseline.
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/figures.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/register.hpp"

namespace {

constexpr int k_tiles_x = 20;
constexpr int k_tiles_z = 15; // 300 floor tiles
constexpr int k_balls = 10;
constexpr int k_triggers_per_ball = 2;
constexpr float k_tile_pitch = 3.0f;
constexpr float k_circle_radius = 4.0f;
constexpr float k_dt = 0.02f;

glm::vec3 tile_centre(const int x, const int z) {
    return {static_cast<float>(x) * k_tile_pitch, -0.5f, static_cast<float>(z) * k_tile_pitch};
}
glm::vec3 circle_centre(const int ball) {
    return {6.0f + static_cast<float>(ball % 5) * 10.0f, 0.5f,
            8.0f + static_cast<float>(ball / 5) * 20.0f};
}
// Where ball i is at step n, and its velocity then: one turn in about six seconds.
glm::vec3 circle_point(const int ball, const int n) {
    const float a = static_cast<float>(ball) + static_cast<float>(n) * k_dt;
    return circle_centre(ball) + k_circle_radius * glm::vec3(std::cos(a), 0.0f, std::sin(a));
}
glm::vec3 circle_velocity(const int ball, const int n) {
    const float a = static_cast<float>(ball) + static_cast<float>(n) * k_dt;
    return k_circle_radius * glm::vec3(-std::sin(a), 0.0f, std::cos(a));
}
// Two volumes on each circle, half a turn apart.
glm::vec3 trigger_centre(const int ball, const int k) {
    return circle_point(ball, static_cast<int>(static_cast<float>(k) * 3.14159f / k_dt));
}

// Counts what the trigger volumes hear.
class Counter : public engine::Component {
public:
    void on_trigger_enter(engine::Collider&) override { ++heard; }
    void on_trigger_stay(engine::Collider&) override { ++heard; }
    void on_trigger_exit(engine::Collider&) override { ++heard; }
    int heard = 0;
};

const engine::Registry& bench_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        engine::register_engine(r);
        return r;
    }();
    return registry;
}

// The scene through the engine's components.
class EngineScene {
public:
    EngineScene() : world(bench_registry()) {
        engine::install_physics(world);
        for (int x = 0; x < k_tiles_x; ++x) {
            for (int z = 0; z < k_tiles_z; ++z) {
                engine::GameObject& o = world.create_object("Tile");
                o.transform().set_position(tile_centre(x, z));
                o.add_component<engine::BoxCollider>().size = {2.9f, 1.0f, 2.9f};
            }
        }
        for (int b = 0; b < k_balls; ++b) {
            for (int k = 0; k < k_triggers_per_ball; ++k) {
                engine::GameObject& o = world.create_object("Volume");
                o.transform().set_position(trigger_centre(b, k));
                auto& box = o.add_component<engine::BoxCollider>();
                box.size = {2.0f, 2.0f, 2.0f};
                box.isTrigger = true;
                o.add_component<Counter>();
            }
        }
        for (int b = 0; b < k_balls; ++b) {
            engine::GameObject& o = world.create_object("Ball");
            o.transform().set_position(circle_point(b, 0));
            o.add_component<engine::SphereCollider>();
            auto& body = o.add_component<engine::Rigidbody>();
            body.useGravity = false;
            balls.push_back(&body);
        }
        physics = &engine::physics(world);
    }

    void step() {
        for (int b = 0; b < k_balls; ++b) {
            balls[static_cast<std::size_t>(b)]->set_velocity(circle_velocity(b, n));
        }
        physics->fixed_step(world);
        ++n;
    }

    engine::World world;
    engine::PhysicsSystem* physics = nullptr;
    std::vector<engine::Rigidbody*> balls;
    int n = 0;
};

// The same scene in a bare Bullet world, set up as the engine sets up its own: statics asleep,
// no bounding-box refresh of sleeping objects, one step per call without sub-steps.
class BulletScene {
public:
    BulletScene()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);
        tile_shape = std::make_unique<btBoxShape>(btVector3(1.45f, 0.5f, 1.45f));
        trigger_shape = std::make_unique<btBoxShape>(btVector3(1.0f, 1.0f, 1.0f));
        ball_shape = std::make_unique<btSphereShape>(0.5f);
        // The engine puts a body's colliders into one compound, even a single one.
        ball_compound = std::make_unique<btCompoundShape>();
        ball_compound->addChildShape(btTransform::getIdentity(), ball_shape.get());
        for (int x = 0; x < k_tiles_x; ++x) {
            for (int z = 0; z < k_tiles_z; ++z) {
                add_static(*tile_shape, tile_centre(x, z), false);
            }
        }
        for (int b = 0; b < k_balls; ++b) {
            for (int k = 0; k < k_triggers_per_ball; ++k) {
                add_static(*trigger_shape, trigger_centre(b, k), true);
            }
        }
        for (int b = 0; b < k_balls; ++b) {
            const glm::vec3 p = circle_point(b, 0);
            btVector3 inertia;
            ball_shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, ball_compound.get(),
                                                          inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setDamping(0.0f, 1.0f - std::exp(-0.05f));
            world.addRigidBody(body.get());
            body->setGravity(btVector3(0.0f, 0.0f, 0.0f)); // adding it set the world's
            balls.push_back(std::move(body));
        }
    }
    ~BulletScene() {
        for (auto& b : balls) {
            world.removeRigidBody(b.get());
        }
        for (auto& o : statics) {
            world.removeCollisionObject(o.get());
        }
    }
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    void step() {
        for (int b = 0; b < k_balls; ++b) {
            const glm::vec3 v = circle_velocity(b, n);
            btRigidBody& body = *balls[static_cast<std::size_t>(b)];
            body.setLinearVelocity(btVector3(v.x, v.y, v.z));
            body.activate(true);
        }
        world.stepSimulation(k_dt, 0);
        ++n;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btBoxShape> tile_shape;
    std::unique_ptr<btBoxShape> trigger_shape;
    std::unique_ptr<btSphereShape> ball_shape;
    std::unique_ptr<btCompoundShape> ball_compound;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> balls;
    int n = 0;

private:
    void add_static(btCollisionShape& shape, const glm::vec3 at, const bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->getWorldTransform().setOrigin(btVector3(at.x, at.y, at.z));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        o->setCollisionFlags(flags);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        o->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }
};

// The baseline: the bare Bullet world of the same bodies, stepped with nothing around it.
void BM_BulletStep(benchmark::State& state) {
    BulletScene bare;
    for (auto _ : state) {
        bare.step();
    }
}
BENCHMARK(BM_BulletStep)->Unit(benchmark::kMicrosecond);

void BM_EngineFixedStep(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) {
        scene.step();
    }
}
BENCHMARK(BM_EngineFixedStep)->Unit(benchmark::kMicrosecond);

void report(const bench::Figures& f, bench::Summary& s) {
    s.ratio_goal(f, "physics: engine step / Bullet step of the same bodies", "BM_EngineFixedStep",
                 "BM_BulletStep", 1.3);
    if (f.has("BM_EngineFixedStep") && f.has("BM_BulletStep")) {
        s.info("physics: engine step", bench::format_ns(f.time("BM_EngineFixedStep").median));
        s.info("physics: Bullet step", bench::format_ns(f.time("BM_BulletStep").median));
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::run_main(argc, argv, report);
}
