// Creatures' cost against a baseline measured in the same run: one frame of N patrolling
// creatures (agent, brain, patrol) on a 60 x 60 m mesh, N = 10, 50 and 200, against N raw Detour
// path-corridor moves (corners, one step along them, a new path at each arrival). The goal is at
// most 1.5 times the raw moves for 50 creatures; the other sizes show how the cost grows.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bench/figures.hpp"
#include "engine/base/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_surface.hpp"
#include "engine/systems.hpp"
#include "game/creatures/creature_brain.hpp"
#include "game/creatures/patrol_behaviour.hpp"
#include "game/register.hpp"

namespace {

// The first three shape the work: points per route, side of the square in metres, and speed.
// k_speed reaches the raw walkers alone; the creatures' agents keep the speed they are made with,
// so the comparison needs the two to agree. A raw step is 3.5 / 64, about 0.055 m.
constexpr int k_points = 4;
constexpr float k_size = 60.0f;
constexpr float k_speed = 3.5f;
constexpr float k_dt = 1.0f / 64.0f;

// Each creature's patrol points, the same for both sides.
std::vector<std::array<glm::vec3, k_points>> patrol_points(const int creatures) {
    // The fixed seed makes each call yield the same routes, so both benchmarks walk the same
    // ground, and the routes for 10 creatures are the first 10 of those for 50.
    engine::Random random(17);
    std::vector<std::array<glm::vec3, k_points>> points(static_cast<std::size_t>(creatures));
    for (auto& route : points) {
        for (glm::vec3& p : route) {
            // The 1 m margin keeps every point between 1 and 59, off the border of the mesh.
            p = {random.range(1.0f, k_size - 1.0f), 0.0f, random.range(1.0f, k_size - 1.0f)};
        }
    }
    return points;
}

// ---------------------------------------------------------------- the baseline

struct RawMesh {
    // Builds a one-tile mesh holding a single square polygon. The corner coordinates above are
    // whole cells, while the bounds further down come from k_size, so a change of size has to
    // touch both.
    RawMesh() {
        // One square, wound counter-clockwise seen from above as Detour wants it.
        const unsigned short verts[] = {0, 0, 0, 0, 0, 60, 60, 0, 60, 60, 0, 0};
        // Detour reads 2 * nvp entries per polygon: six vertex slots, then six neighbour slots.
        // 0xffff marks an empty slot or an edge without neighbour, so the result is 0, 1, 2, 3,
        // two empty slots and six closed edges.
        unsigned short polys[12];
        for (int i = 0; i < 12; ++i) {
            polys[i] = 0xffff;
        }
        for (unsigned short i = 0; i < 4; ++i) {
            polys[i] = i;
        }
        // The default dtQueryFilter passes a polygon only if it has at least one flag set; with 0
        // here no query would find the square.
        const unsigned short flags[] = {1};
        const unsigned char areas[] = {0};
        dtNavMeshCreateParams params{};
        params.verts = verts;
        params.vertCount = 4;
        params.polys = polys;
        params.polyFlags = flags;
        params.polyAreas = areas;
        params.polyCount = 1;
        params.nvp = 6;
        params.walkableHeight = 2.0f;
        params.walkableClimb = 0.4f;
        // Cells of 1 m make the vertex value 60 mean 60 m; the lower bound stays at the origin
        // because params starts zeroed.
        params.cs = 1.0f;
        params.ch = 1.0f;
        params.buildBvTree = true;
        params.bmax[0] = k_size;
        params.bmax[1] = 1.0f;
        params.bmax[2] = k_size;
        unsigned char* data = nullptr;
        int size = 0;
        if (!dtCreateNavMeshData(&params, &data, &size)) {
            std::abort();
        }
        mesh = dtAllocNavMesh();
        // DT_TILE_FREE_DATA hands the buffer to the mesh, which frees it in dtFreeNavMesh. That is
        // why the destructor does not free it.
        mesh->init(data, size, DT_TILE_FREE_DATA);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
    }
    ~RawMesh() {
        // The query refers to the mesh, so it goes first. Both pointers are owned here, so a
        // RawMesh is passed by reference and not copied.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
};

// `next` is the index of the point the following head_for will take, already one past the goal
// being walked to.
struct RawWalker {
    dtPathCorridor corridor;
    std::array<glm::vec3, k_points> route;
    int next = 0;
};

// Plans a path from the corridor's present position to route[next], then advances next, wrapping 3
// to 0. The corridor must have been reset to a valid polygon and position before the first call,
// since the search starts from them.
void head_for(RawWalker& w, const RawMesh& m, const dtQueryFilter& filter) {
    const float extents[3] = {2, 4, 2};
    const glm::vec3 goal = w.route[static_cast<std::size_t>(w.next)];
    w.next = (w.next + 1) % k_points;
    dtPolyRef end = 0;
    float end_point[3];
    m.query->findNearestPoly(&goal.x, extents, &filter, &end, end_point);
    dtPolyRef path[256];
    int count = 0;
    // The 256 entries match the capacity given to corridor.init; a larger path buffer here would
    // need a larger corridor too. On this mesh a path is one polygon long.
    m.query->findPath(w.corridor.getFirstPoly(), end, w.corridor.getPos(), end_point, &filter, path,
                      &count, 256);
    w.corridor.setCorridor(end_point, path, count);
}

// report() builds its benchmark names from the same three sizes, so the two lists change together.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(50)->Arg(200);
}

// The baseline: what an agent must do each frame at least, straight on Detour. Each walker asks
// its corridor for the corners ahead, steps towards the first at the agent's speed and moves the
// corridor there (a new path when it arrives), on a mesh of the same size; the positions land in
// Detour's memory, which the next frame reads.
void BM_RawCorridorMoves(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    const RawMesh m;
    dtQueryFilter filter;
    const auto routes = patrol_points(creatures);
    std::vector<std::unique_ptr<RawWalker>> walkers;
    const float extents[3] = {2, 4, 2};
    for (int i = 0; i < creatures; ++i) {
        auto w = std::make_unique<RawWalker>();
        w->corridor.init(256);
        w->route = routes[static_cast<std::size_t>(i)];
        // Every walker starts at the centre of the square, as every creature does below.
        const glm::vec3 start{30.0f, 0.0f, 30.0f};
        dtPolyRef ref = 0;
        float nearest[3];
        m.query->findNearestPoly(&start.x, extents, &filter, &ref, nearest);
        // This gives the corridor its starting polygon and position, which head_for reads.
        w->corridor.reset(ref, nearest);
        head_for(*w, m, filter);
        walkers.push_back(std::move(w));
    }
    for (auto _ : state) {
        for (auto& w : walkers) {
            float corners[4 * 3];
            unsigned char flags[4];
            dtPolyRef polys[4];
            const int n = w->corridor.findCorners(corners, flags, polys, 4, m.query, &filter);
            const float* pos = w->corridor.getPos();
            // findCorners drops corners the walker is practically standing on, so it may return
            // none; the target then serves as the point to aim at.
            const float* target = n > 0 ? corners : w->corridor.getTarget();
            const float remaining = dtVdist(pos, w->corridor.getTarget());
            // An arrival spends its frame on the new path and takes no step. The check also keeps
            // the division below away from a zero length: in a single convex polygon the first
            // corner is the target, at least 0.2 m off.
            if (remaining < 0.2f) {
                head_for(*w, m, filter);
                continue;
            }
            float step[3];
            dtVsub(step, target, pos);
            const float length = dtVlen(step);
            // The share of the way to the corner covered this frame: at 10 m it is 0.0547 / 10,
            // about 0.0055. The minimum caps it at 1, so a step never passes the corner.
            const float along = std::min(length, k_speed * k_dt) / length;
            float next[3];
            dtVmad(next, pos, step, along);
            w->corridor.movePosition(next, m.query, &filter);
            benchmark::DoNotOptimize(w->corridor.getPos()[0]);
        }
        benchmark::ClobberMemory();
    }
    // One item is one creature for one frame on both sides, which makes the item rates comparable.
    state.SetItemsProcessed(state.iterations() * creatures);
}
BENCHMARK(BM_RawCorridorMoves)->Apply(sizes);

// ---------------------------------------------------------------- the creatures

const engine::Registry& game_registry() {
    // Filled on the first call and static, so it outlives each world built on it and registration
    // stays out of later runs.
    static const engine::Registry registry = [] {
        engine::Registry r;
        game::register_everything(r);
        return r;
    }();
    return registry;
}

void BM_FrameOfPatrollingCreatures(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    // Google Benchmark calls this function again for each repetition and while it settles the
    // iteration count, so statics are reset before each new world.
    game_registry().reset_statics();
    engine::WorldSettings settings;
    // The same step the raw walkers advance by.
    settings.frame_step = k_dt;
    engine::World world(game_registry(), settings);
    world.lock_frame_step(true);
    engine::install_systems(world);
    world.run_startup_hooks();
    // The same 60 x 60 m square as RawMesh, as one polygon, set up before any agent is added.
    world.create_object("Floor").add_component<engine::NavMeshSurface>().set_polygons(
        {{0, 0, 0}, {k_size, 0, 0}, {k_size, 0, k_size}, {0, 0, k_size}}, {{0, 1, 2, 3}});
    const auto routes = patrol_points(creatures);
    for (int i = 0; i < creatures; ++i) {
        engine::GameObject& creature = world.create_object("Monstr " + std::to_string(i));
        // Kept inactive until its route and behaviours are wired, so it is first activated
        // complete.
        creature.set_active(false);
        creature.transform().set_position({30, 0, 30});
        creature.add_component<engine::NavMeshAgent>();
        auto& patrol = creature.add_component<game::PatroolCreatureBehaviour>();
        // The raw walkers never pause, so the creatures get no chance to either.
        patrol.stoppingChance = 0.0f;
        for (int k = 0; k < k_points; ++k) {
            engine::GameObject& point = world.create_object("Point");
            point.transform().set_position(routes[static_cast<std::size_t>(i)][k]);
            patrol.patroolPoints.emplace_back(&point);
        }
        auto& brain = creature.add_component<game::CreatureBrain>();
        // The brain keeps the patrol's address, so the patrol component is added first.
        brain.defaultBehaviour = &patrol;
        brain.currentBehaviour = &patrol;
        creature.set_active(true);
    }
    // These frames run before the timed loop, so whatever the creatures do in their first eight
    // frames is not measured.
    world.run_frames(8);
    for (auto _ : state) {
        world.step_frame();
    }
    state.SetItemsProcessed(state.iterations() * creatures);
    world.shutdown();
}
BENCHMARK(BM_FrameOfPatrollingCreatures)->Apply(sizes);

// Only 50 creatures carry a goal; 10 and 200 give information rows. A benchmark filtered out on
// the command line simply leaves its rows out.
void report(const bench::Figures& f, bench::Summary& s) {
    for (const int n : {10, 50, 200}) {
        const std::string size = std::to_string(n);
        const std::string shown = bench::format_count(n);
        const std::string frame = "BM_FrameOfPatrollingCreatures/" + size;
        const std::string raw = "BM_RawCorridorMoves/" + size;
        const std::string label = "agents: frame of " + shown + " creatures / raw corridor moves";
        if (n == 50) {
            s.ratio_goal(f, label, frame, raw, 1.5);
        } else {
            s.ratio_info(f, label, frame, raw);
        }
        // time() gives zero for a missing benchmark, which would print as a cost of nothing; hence
        // the check.
        if (f.has(frame)) {
            s.info("agents: frame cost per creature, " + shown,
                   bench::format_ns(f.time(frame).median / n));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::run_main(argc, argv, report);
}
