// Navigation mesh building (authored polygons through dtCreateNavMeshData, or walkable geometry
// through Recast) and the queries over it.
#include "engine/nav/detour/nav_mesh.h"

#include "engine/nav/detour/detour_support.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <exception>
#include <map>
#include <utility>

namespace engine::nav {

using detail::from_detour;
using detail::make_filter;
using detail::to_detour;

namespace {

// Both build routes check their input, fill a dtNavMeshCreateParams and end with one Detour tile,
// or with an error string and no tile. finish_build then takes over the tile's memory, loads it
// into a dtNavMesh, creates one query object and finds out which off-mesh links failed to join.
// The position queries first look for a polygon near the given point and work on from there, so a
// point far from the mesh gets an empty answer or, from raycast, a hit at the start. They share
// that one query object, whose search state each search overwrites, so calls on one mesh must not
// overlap.
constexpr int k_max_path_polygons = 256;
constexpr int k_max_corners = 256;
// The node pool of a path search. A search that uses it up ends with the best route found so far,
// which calculate_path_from reports as partial.
constexpr int k_max_query_nodes = 2048;
constexpr int k_verts_per_polygon = DT_VERTS_PER_POLYGON;
// Detour reads the top bit of a neighbour slot as the mark of an outer edge, and 0xffff has it
// set, so slots left at this value become walls.
constexpr std::uint16_t k_no_index = 0xffff; // an unused vertex slot, or an edge with no neighbour
constexpr int k_max_polygons = 0x7fff;       // neighbour indices must keep their top bit clear
// Bounds the memory and time of a Recast build. With 0.25 m cells it allows 2048 m per side,
// margin included.
constexpr int k_max_grid_cells_per_side = 8192;

// dtCreateNavMeshData allocates the tile with Detour's allocator, so it has to go back through
// dtFree and not delete[].
struct DetourFree {
    void operator()(unsigned char* data) const { dtFree(data); }
};
using TileBuffer = std::unique_ptr<unsigned char, DetourFree>;

// The result of either tile builder. An empty error means data holds a complete tile of size
// bytes; otherwise data is null and only error counts.
struct TileData {
    TileBuffer data;
    int size = 0;
    std::string error;
};

TileData failure(std::string message) {
    TileData tile;
    tile.error = std::move(message);
    return tile;
}

bool is_finite(const glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string describe_link(const std::size_t index, const OffMeshLink& link) {
    return "off-mesh link " + std::to_string(index) + " (id " + std::to_string(link.user_id) + ")";
}

// Off-mesh links in the arrays dtNavMeshCreateParams wants. Detour's userId is the link's index
// in the description list, so the build can tell which links Detour dropped or left unconnected;
// the game's user id is looked up from it.
struct LinkArrays {
    // Six floats per link, start then end; the other arrays hold one entry per link in the same
    // order.
    std::vector<float> verts;
    std::vector<float> radii;
    std::vector<std::uint16_t> flags;
    std::vector<std::uint8_t> areas;
    std::vector<std::uint8_t> directions;
    std::vector<unsigned int> ids;
};

// Returns the first problem found, or an empty string when every link can be used. Both builders
// call it before make_link_arrays, because area_flag needs an area below 16 to yield a bit that
// fits in 16 bits.
std::string check_links(const std::span<const OffMeshLink> links) {
    for (std::size_t i = 0; i < links.size(); ++i) {
        const OffMeshLink& link = links[i];
        if (!is_finite(link.start) || !is_finite(link.end)) {
            return describe_link(i, link) + " has a non-finite end";
        }
        // Written as a negated comparison so that NaN, which fails every comparison, is refused
        // too.
        if (!(link.radius > 0.0f) || !std::isfinite(link.radius)) {
            return describe_link(i, link) + " needs a positive radius";
        }
        if (link.area >= k_max_areas) {
            return describe_link(i, link) + " has area " + std::to_string(link.area) +
                   " (areas run from 0 to 15)";
        }
    }
    return {};
}

LinkArrays make_link_arrays(const std::span<const OffMeshLink> links) {
    LinkArrays arrays;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const OffMeshLink& link = links[i];
        arrays.verts.insert(arrays.verts.end(), {link.start.x, link.start.y, link.start.z,
                                                 link.end.x, link.end.y, link.end.z});
        arrays.radii.push_back(link.radius);
        arrays.flags.push_back(detail::area_flag(link.area));
        arrays.areas.push_back(link.area);
        // A one-way link gets 0 here and can only be entered at its start.
        arrays.directions.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        arrays.ids.push_back(static_cast<unsigned int>(i));
    }
    return arrays;
}

// Stores pointers into arrays without copying, so arrays must stay alive and unchanged until
// dtCreateNavMeshData has returned. With no links the pointers keep the null they got from the
// zero-initialised params.
void set_links(dtNavMeshCreateParams& params, const LinkArrays& arrays) {
    params.offMeshConCount = static_cast<int>(arrays.radii.size());
    if (params.offMeshConCount == 0) {
        return;
    }
    params.offMeshConVerts = arrays.verts.data();
    params.offMeshConRad = arrays.radii.data();
    params.offMeshConFlags = arrays.flags.data();
    params.offMeshConAreas = arrays.areas.data();
    params.offMeshConDir = arrays.directions.data();
    params.offMeshConUserID = arrays.ids.data();
}

// Twice the signed area seen from above; Detour wants it negative (counter-clockwise from above).
float signed_area_xz(const std::vector<glm::vec3>& points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[(i + 1) % points.size()];
        // The unit square (0,0), (1,0), (1,1), (0,1) in x and z adds 0, 1, 1 and 0, which gives
        // +2, so create_polygon_tile reverses it.
        area += a.x * b.z - b.x * a.z;
    }
    return area;
}

// Compares the turn at each corner with the sign of the whole area, so it works for either
// winding.
bool is_convex_xz(const std::vector<glm::vec3>& points, const float area) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = points[i];
        const glm::vec3& b = points[(i + 1) % n];
        const glm::vec3& c = points[(i + 2) % n];
        // With area -2, a corner turning the right way by -1 gives the product 2 and passes, while
        // an inward corner of +0.5 gives -1 and fails. Scaling the tolerance by the area makes it
        // a plain limit of 1e-6 on the turn itself.
        const float turn = (b.x - a.x) * (c.z - b.z) - (b.z - a.z) * (c.x - b.x);
        // Straight runs are allowed, so an edge can be split where a neighbour meets it.
        if (turn * area < -1e-6f * std::fabs(area)) {
            return false;
        }
    }
    return true;
}

// Works in stages that depend on each other: weld the vertices, check and wind the polygons, find
// neighbours by matching edges, then let Detour lay out the tile and put the exact positions back
// into it. Neighbours can only be found once vertices are shared and the windings agree.
TileData create_polygon_tile(const PolygonMesh& source) {
    if (source.polygons.empty()) {
        return failure("the mesh has no polygons");
    }
    if (source.polygons.size() > static_cast<std::size_t>(k_max_polygons)) {
        return failure("the mesh has more than " + std::to_string(k_max_polygons) + " polygons");
    }
    if (!(source.climb >= 0.0f) || !std::isfinite(source.climb)) {
        return failure("climb must be zero or more");
    }
    if (std::string error = check_links(source.links); !error.empty()) {
        return failure(std::move(error));
    }

    // Vertices at the same position are one vertex, so that polygons sharing them are joined.
    std::vector<glm::vec3> welded;
    // Maps an index of the source list to an index of the welded list; polygons still use source
    // indices and go through it below.
    std::vector<std::uint16_t> remap(source.vertices.size());
    std::map<std::array<float, 3>, std::uint16_t> by_position;
    for (std::size_t i = 0; i < source.vertices.size(); ++i) {
        const glm::vec3 v = source.vertices[i];
        if (!is_finite(v)) {
            return failure("vertex " + std::to_string(i) + " is not finite");
        }
        // Only exactly equal coordinates weld. Two corners 0.001 apart stay separate, and the
        // polygons that use them are not joined along that edge.
        const std::array<float, 3> key{v.x, v.y, v.z};
        const auto found = by_position.find(key);
        if (found != by_position.end()) {
            remap[i] = found->second;
            continue;
        }
        // Stops before an index could reach 0xffff, which would read as an unused slot.
        if (welded.size() >= k_no_index) {
            return failure("the mesh has too many vertices");
        }
        remap[i] = static_cast<std::uint16_t>(welded.size());
        by_position.emplace(key, remap[i]);
        welded.push_back(v);
    }

    const int polygon_count = static_cast<int>(source.polygons.size());
    // Each polygon takes 12 slots: six vertices, then six neighbours, one for the edge that starts
    // at each vertex. For polygon 2 the vertices are slots 24 to 29 and the neighbours 30 to 35,
    // so its edge 1 has its neighbour in slot 31.
    std::vector<std::uint16_t> polys(
        static_cast<std::size_t>(polygon_count) * 2 * k_verts_per_polygon, k_no_index);
    std::vector<std::uint16_t> flags(polygon_count);
    std::vector<std::uint8_t> areas(polygon_count);
    std::vector<int> corner_counts(polygon_count);
    for (int p = 0; p < polygon_count; ++p) {
        const NavPolygon& polygon = source.polygons[p];
        const std::string name = "polygon " + std::to_string(p);
        const int n = static_cast<int>(polygon.indices.size());
        if (n < 3 || n > k_verts_per_polygon) {
            return failure(name + " has " + std::to_string(n) + " vertices (3 to 6 allowed)");
        }
        if (polygon.area >= k_max_areas) {
            return failure(name + " has area " + std::to_string(polygon.area) +
                           " (areas run from 0 to 15)");
        }
        std::vector<std::uint16_t> corners;
        std::vector<glm::vec3> points;
        for (const std::uint32_t index : polygon.indices) {
            if (index >= source.vertices.size()) {
                return failure(name + " uses vertex " + std::to_string(index) +
                               ", which does not exist");
            }
            const std::uint16_t welded_index = remap[index];
            // Compares welded indices, so two different source vertices at one position also count
            // as the same vertex used twice.
            if (std::find(corners.begin(), corners.end(), welded_index) != corners.end()) {
                return failure(name + " uses one vertex twice");
            }
            corners.push_back(welded_index);
            points.push_back(welded[welded_index]);
        }
        float area = signed_area_xz(points);
        // The value is twice the area, so this refuses areas below 5e-7. A vertical polygon has
        // none from above and ends here as well.
        if (std::fabs(area) < 1e-6f) {
            return failure(name + " has no area seen from above");
        }
        // Callers may wind polygons either way. Turning them all the same way here is what makes a
        // shared edge run in opposite directions in its two polygons, which the neighbour search
        // relies on. Both lists are reversed together so that they keep describing the same
        // corners.
        if (area > 0.0f) {
            std::reverse(corners.begin(), corners.end());
            std::reverse(points.begin(), points.end());
            area = -area;
        }
        if (!is_convex_xz(points, area)) {
            return failure(name + " is not convex");
        }
        std::copy(corners.begin(), corners.end(),
                  polys.begin() + static_cast<std::ptrdiff_t>(p) * 2 * k_verts_per_polygon);
        corner_counts[p] = n;
        flags[p] = detail::area_flag(polygon.area);
        areas[p] = polygon.area;
    }

    // Neighbours: an edge a->b of one polygon is b->a in the polygon across it.
    std::map<std::pair<std::uint16_t, std::uint16_t>, int> edge_owner;
    const auto vertex_at = [&](const int p, const int j) {
        return polys[static_cast<std::size_t>(p) * 2 * k_verts_per_polygon + j];
    };
    for (int p = 0; p < polygon_count; ++p) {
        for (int j = 0; j < corner_counts[p]; ++j) {
            const auto edge =
                std::make_pair(vertex_at(p, j), vertex_at(p, (j + 1) % corner_counts[p]));
            // With equal windings, two polygons that own the same directed edge lie on the same
            // side of it, so they must overlap. This also leaves at most one polygon across each
            // edge.
            const auto [it, inserted] = edge_owner.emplace(edge, p);
            if (!inserted) {
                return failure("polygons " + std::to_string(it->second) + " and " +
                               std::to_string(p) + " overlap along an edge");
            }
        }
    }
    for (int p = 0; p < polygon_count; ++p) {
        for (int j = 0; j < corner_counts[p]; ++j) {
            const auto reversed =
                std::make_pair(vertex_at(p, (j + 1) % corner_counts[p]), vertex_at(p, j));
            // If polygon 0 has the edge 4->7 and polygon 1 has 7->4, each finds the other here. An
            // edge without a match keeps k_no_index and stays a border, as does one whose
            // neighbour's edge is longer or shorter, since both end vertices have to agree.
            const auto across = edge_owner.find(reversed);
            if (across != edge_owner.end()) {
                polys[static_cast<std::size_t>(p) * 2 * k_verts_per_polygon + k_verts_per_polygon +
                      j] = static_cast<std::uint16_t>(across->second);
            }
        }
    }

    // welded cannot be empty here: there is at least one polygon, and its indices were checked
    // against the vertices.
    glm::vec3 low = welded.front();
    glm::vec3 high = welded.front();
    for (const glm::vec3& v : welded) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // Links widen the bounds because Detour drops a link that starts outside the tile's bounds,
    // and takes one that ends outside to lead into another tile, of which there is none.
    for (const OffMeshLink& link : source.links) {
        low = glm::min(low, glm::min(link.start, link.end));
        high = glm::max(high, glm::max(link.start, link.end));
    }
    // Detour stores vertices in 16-bit cells. The exact positions are written back below, so the
    // cell size only sets how tight the polygon bounding boxes are.
    const glm::vec3 extent = high - low;
    // Keeps the largest axis within 60000 cells, below the 16-bit limit with room for the margin.
    // An extent of 100 m gives the minimum cell of 0.01; 1200 m gives 0.02, and its farthest
    // vertex lands in cell 60001.
    const float cell = std::max(0.01f, std::max({extent.x, extent.y, extent.z}) / 60000.0f);
    // One cell of margin on each side keeps vertices and link ends off the tile's very border and
    // gives a flat mesh some height. The cells below are measured from this lowered corner, so the
    // lowest vertex is in cell 1 and not 0.
    low -= glm::vec3(cell);
    high += glm::vec3(cell);

    std::vector<std::uint16_t> cells(welded.size() * 3);
    for (std::size_t i = 0; i < welded.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            cells[i * 3 + axis] =
                static_cast<std::uint16_t>(std::lround((welded[i][axis] - low[axis]) / cell));
        }
    }

    const LinkArrays link_arrays = make_link_arrays(source.links);
    // No detail mesh is given, so Detour splits each polygon into triangles between its own
    // corners, and heights are interpolated from those corners alone.
    dtNavMeshCreateParams params{};
    params.verts = cells.data();
    params.vertCount = static_cast<int>(welded.size());
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = polygon_count;
    params.nvp = k_verts_per_polygon;
    set_links(params, link_arrays);
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    // Besides being stored, the climb is the vertical reach with which Detour looks for a polygon
    // at each end of a link.
    params.walkableClimb = source.climb;
    params.cs = cell;
    params.ch = cell;
    params.buildBvTree = true;
    dtVcopy(params.bmin, &low.x);
    dtVcopy(params.bmax, &high.x);

    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &raw, &size)) {
        return failure("Detour could not make a mesh of the polygons");
    }
    TileData tile;
    // Taken over at once, so that the failure return below frees the tile.
    tile.data.reset(raw);
    tile.size = size;

    // The tile's vertices follow its header, in the order given (links' ends come after them).
    const auto* header = reinterpret_cast<const dtMeshHeader*>(raw);
    if (header->vertCount < params.vertCount) {
        return failure("Detour laid out the mesh unexpectedly");
    }
    // Replaces the positions that Detour rebuilt from cells, which can be half a cell off on each
    // axis. The loop must stop at welded.size(), because the vertices after that are the link
    // ends, which Detour already stored exactly.
    auto* tile_verts = reinterpret_cast<float*>(raw + dtAlign4(sizeof(dtMeshHeader)));
    for (std::size_t i = 0; i < welded.size(); ++i) {
        tile_verts[i * 3 + 0] = welded[i].x;
        tile_verts[i * 3 + 1] = welded[i].y;
        tile_verts[i * 3 + 2] = welded[i].z;
    }
    return tile;
}

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Finiteness is tested first because the range tests below are all false for NaN and would let it
// through.
std::string check_settings(const RecastSettings& s) {
    const std::array<float, 8> values{s.agent_radius,    s.agent_height,   s.agent_climb,
                                      s.max_slope,       s.cell_size,      s.cell_height,
                                      s.min_region_size, s.max_edge_length};
    for (const float value : values) {
        if (!std::isfinite(value)) {
            return "a Recast setting is not finite";
        }
    }
    if (s.cell_size <= 0.0f || s.cell_height <= 0.0f) {
        return "cell size and cell height must be positive";
    }
    if (s.agent_height <= 0.0f || s.agent_radius < 0.0f || s.agent_climb < 0.0f) {
        return "the agent needs a positive height and a radius and climb of zero or more";
    }
    if (s.max_slope < 0.0f || s.max_slope >= 90.0f) {
        return "the slope limit must lie from 0 to 90 degrees";
    }
    if (s.min_region_size < 0.0f || s.max_edge_length < 0.0f) {
        return "region size and edge length must be zero or more";
    }
    if (s.area >= k_max_areas) {
        return "area " + std::to_string(s.area) + " is out of range (areas run from 0 to 15)";
    }
    return {};
}

// Runs Recast's stages in their fixed order, each consuming the result of the one before:
// heightfield, compact heightfield, regions, contours, polygons, detail mesh. Any stage that fails
// ends the build with its own message, and the unique_ptrs free what the earlier stages made.
TileData create_recast_tile(const std::span<const glm::vec3> vertices,
                            const std::span<const std::uint32_t> indices,
                            const RecastSettings& settings,
                            const std::span<const OffMeshLink> links) {
    if (std::string error = check_settings(settings); !error.empty()) {
        return failure(std::move(error));
    }
    if (std::string error = check_links(links); !error.empty()) {
        return failure(std::move(error));
    }
    if (vertices.empty() || indices.empty()) {
        return failure("the geometry has no triangles");
    }
    if (indices.size() % 3 != 0) {
        return failure("the index count is not a multiple of 3");
    }
    // Recast takes int counts and indices, and each vertex becomes three floats, hence the
    // division by 3.
    if (vertices.size() > static_cast<std::size_t>(INT32_MAX / 3) ||
        indices.size() > static_cast<std::size_t>(INT32_MAX)) {
        return failure("the geometry is too large");
    }
    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        if (!is_finite(v)) {
            return failure("the geometry has a non-finite vertex");
        }
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    std::vector<int> tris;
    tris.reserve(indices.size());
    for (const std::uint32_t index : indices) {
        if (index >= vertices.size()) {
            return failure("index " + std::to_string(index) + " is past the last vertex");
        }
        tris.push_back(static_cast<int>(index));
    }
    const int vertex_count = static_cast<int>(vertices.size());
    const int triangle_count = static_cast<int>(indices.size() / 3);

    rcConfig config{};
    config.cs = settings.cell_size;
    config.ch = settings.cell_height;
    config.walkableSlopeAngle = settings.max_slope;
    // Rounding goes to the cautious side: height and radius up, climb down. With 0.2 m cell
    // height, a height of 1.9 becomes 10 cells and a climb of 0.5 becomes 2; with 0.3 m cells, a
    // radius of 0.5 becomes 2 cells, or 0.6 m. The mesh may therefore stay a little farther from
    // walls than the radius asks.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agent_height / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agent_climb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agent_radius / config.cs));
    // In cells; at 0 Recast does not split long border edges.
    config.maxEdgeLen = static_cast<int>(settings.max_edge_length / config.cs);
    config.maxSimplificationError = 1.3f;
    // The setting is the side of a square, while Recast wants an area in cells: a size of 2 m with
    // 0.25 m cells gives 8 * 8 = 64. Smaller isolated regions are removed.
    config.minRegionArea = static_cast<int>(rcSqr(settings.min_region_size / config.cs));
    config.mergeRegionArea = static_cast<int>(rcSqr(20.0f));
    config.maxVertsPerPoly = k_verts_per_polygon;
    config.detailSampleDist = 6.0f * config.cs;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(verts.data(), vertex_count, config.bmin, config.bmax);
    // A cell of margin all round: geometry flat along x or z would otherwise give Recast a grid
    // with no cells, which it does not check for.
    for (const int axis : {0, 2}) {
        config.bmin[axis] -= config.cs;
        config.bmax[axis] += config.cs;
    }
    // Checked in floating point before rcCalcGridSize turns the sizes into ints, where a huge
    // extent would not fit.
    const float width = (config.bmax[0] - config.bmin[0]) / config.cs;
    const float depth = (config.bmax[2] - config.bmin[2]) / config.cs;
    if (width > k_max_grid_cells_per_side || depth > k_max_grid_cells_per_side) {
        return failure("the geometry is too large for a " + std::to_string(config.cs) +
                       " m cell size");
    }
    // In rcConfig, height is the number of cells along z, not a vertical size.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    rcContext context(false);
    std::unique_ptr<rcHeightfield, RecastFree> heightfield(rcAllocHeightfield());
    if (!heightfield || !rcCreateHeightfield(&context, *heightfield, config.width, config.height,
                                             config.bmin, config.bmax, config.cs, config.ch)) {
        return failure("Recast could not create its heightfield");
    }
    // rcMarkWalkableTriangles only marks the triangles that are flat enough and leaves the rest as
    // set here. It looks at the direction of the normal, so a floor has to be wound to face up.
    // Unmarked triangles are still rasterized below and act as obstacles.
    std::vector<unsigned char> triangle_areas(triangle_count, RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, verts.data(), vertex_count,
                            tris.data(), triangle_count, triangle_areas.data());
    if (!rcRasterizeTriangles(&context, verts.data(), vertex_count, tris.data(),
                              triangle_areas.data(), triangle_count, *heightfield,
                              config.walkableClimb)) {
        return failure("Recast could not rasterize the triangles");
    }
    // The order matters: this first filter makes low steps walkable again, and the next two must
    // then still be able to reject those spans for a ledge or for lack of headroom.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *heightfield);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *heightfield);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *heightfield);

    std::unique_ptr<rcCompactHeightfield, RecastFree> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight,
                                               config.walkableClimb, *heightfield, *compact)) {
        return failure("Recast could not compact its heightfield");
    }
    // The compact form holds all that the later stages read, so the larger heightfield can go
    // before they allocate their own memory.
    heightfield.reset();
    // Shrinks the surface by the agent's radius, so that its centre can follow the mesh edge
    // without the body entering a wall. With radius 0 the surface reaches right up to the walls.
    if (config.walkableRadius > 0 &&
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact)) {
        return failure("Recast could not erode the walkable area");
    }
    // rcBuildRegions grows regions from the distance field, so the field has to be built first.
    if (!rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return failure("Recast could not build regions");
    }
    std::unique_ptr<rcContourSet, RecastFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        return failure("Recast could not build contours");
    }
    std::unique_ptr<rcPolyMesh, RecastFree> poly_mesh(rcAllocPolyMesh());
    if (!poly_mesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *poly_mesh)) {
        return failure("Recast could not build polygons");
    }
    std::unique_ptr<rcPolyMeshDetail, RecastFree> detail_mesh(rcAllocPolyMeshDetail());
    // Samples heights from the compact heightfield, which is why compact has to live until here.
    // The result lets height queries follow the ground inside a polygon instead of its flat
    // outline.
    if (!detail_mesh ||
        !rcBuildPolyMeshDetail(&context, *poly_mesh, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail_mesh)) {
        return failure("Recast could not build the detail mesh");
    }
    if (poly_mesh->npolys == 0) {
        return failure("the geometry has no walkable surface");
    }
    // Recast leaves the flags at zero for its caller to fill, and a polygon without a flag bit
    // passes no filter, so no query would find it. The whole surface gets the one area from the
    // settings.
    for (int i = 0; i < poly_mesh->npolys; ++i) {
        poly_mesh->areas[i] = settings.area;
        poly_mesh->flags[i] = detail::area_flag(settings.area);
    }

    const LinkArrays link_arrays = make_link_arrays(links);
    dtNavMeshCreateParams params{};
    params.verts = poly_mesh->verts;
    params.vertCount = poly_mesh->nverts;
    params.polys = poly_mesh->polys;
    params.polyAreas = poly_mesh->areas;
    params.polyFlags = poly_mesh->flags;
    params.polyCount = poly_mesh->npolys;
    params.nvp = poly_mesh->nvp;
    params.detailMeshes = detail_mesh->meshes;
    params.detailVerts = detail_mesh->verts;
    params.detailVertsCount = detail_mesh->nverts;
    params.detailTris = detail_mesh->tris;
    params.detailTriCount = detail_mesh->ntris;
    set_links(params, link_arrays);
    // These are in metres, unlike the cell counts of the same names in config.
    params.walkableHeight = settings.agent_height;
    params.walkableRadius = settings.agent_radius;
    params.walkableClimb = settings.agent_climb;
    dtVcopy(params.bmin, poly_mesh->bmin);
    dtVcopy(params.bmax, poly_mesh->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &raw, &size)) {
        return failure("Detour could not make a mesh of Recast's polygons");
    }
    TileData tile;
    tile.data.reset(raw);
    tile.size = size;
    return tile;
}

// Walks the polygon's chain of links, which are indices into the tile's link array ending with
// DT_NULL_LINK. An off-mesh connection is itself a two-vertex polygon in Detour, so the missing
// edge tells which end found no ground.
bool has_link_on_edge(const dtMeshTile& tile, const dtPoly& poly, const unsigned char edge) {
    for (unsigned int i = poly.firstLink; i != DT_NULL_LINK; i = tile.links[i].next) {
        if (tile.links[i].edge == edge) {
            return true;
        }
    }
    return false;
}

NavMeshBuild build_failure(std::string message) {
    NavMeshBuild build;
    build.error = std::move(message);
    return build;
}

} // namespace

// Objects from Detour's alloc functions must be destroyed by the matching free functions, which
// also return the memory to Detour's allocator.
void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavMesh::~NavMesh() = default;

NavMeshBuild NavMesh::build_from_polygons(const PolygonMesh& source) {
    // Turns exceptions, such as a failed allocation in a vector, into the same error string as any
    // other failed build.
    try {
        TileData tile = create_polygon_tile(source);
        if (!tile.error.empty()) {
            return build_failure(std::move(tile.error));
        }
        return finish_build(tile.data.release(), tile.size, source.links);
    } catch (const std::exception& error) {
        return build_failure(std::string("navigation mesh build failed: ") + error.what());
    }
}

NavMeshBuild NavMesh::build_from_geometry(const std::span<const glm::vec3> vertices,
                                          const std::span<const std::uint32_t> indices,
                                          const RecastSettings& settings,
                                          const std::span<const OffMeshLink> links) {
    try {
        TileData tile = create_recast_tile(vertices, indices, settings, links);
        if (!tile.error.empty()) {
            return build_failure(std::move(tile.error));
        }
        return finish_build(tile.data.release(), tile.size, links);
    } catch (const std::exception& error) {
        return build_failure(std::string("navigation mesh build failed: ") + error.what());
    }
}

// Takes ownership of data whatever the outcome. Links that do not join only add warnings and the
// build still succeeds; an error means there is no mesh at all.
NavMeshBuild NavMesh::finish_build(unsigned char* data, const int size,
                                   const std::span<const OffMeshLink> links) {
    // Wrapped before anything can throw or return, since the callers have already released their
    // hold on it.
    TileBuffer owned(data);
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->mesh.reset(dtAllocNavMesh());
    if (!nav->mesh) {
        return build_failure("out of memory for the navigation mesh");
    }
    // With DT_TILE_FREE_DATA the mesh frees the tile itself, but only once init has succeeded.
    // Until then owned keeps it, so owned is released after this test and not before.
    if (dtStatusFailed(nav->mesh->init(owned.get(), size, DT_TILE_FREE_DATA))) {
        return build_failure("Detour could not load the navigation mesh");
    }
    owned.release(); // the mesh frees its tile from here on
    nav->scratch_query.reset(dtAllocNavMeshQuery());
    if (!nav->scratch_query ||
        dtStatusFailed(nav->scratch_query->init(nav->mesh.get(), k_max_query_nodes))) {
        return build_failure("Detour could not create a query for the navigation mesh");
    }

    const dtNavMesh& detour_mesh = *nav->mesh;
    // This form of init makes a mesh of exactly one tile, so tile 0 is the whole mesh.
    const dtMeshTile* tile = detour_mesh.getTile(0);
    nav->bounds_low = from_detour(tile->header->bmin);
    nav->bounds_high = from_detour(tile->header->bmax);

    NavMeshBuild build;
    // Detour leaves out links whose start is outside the tile, so an index that never turns up
    // below was dropped. A link that was stored can still lack ground at either end or at both,
    // and gets one warning for each.
    std::vector<bool> kept(links.size(), false);
    for (int i = 0; i < tile->header->offMeshConCount; ++i) {
        const dtOffMeshConnection& connection = tile->offMeshCons[i];
        const std::size_t index = connection.userId;
        if (index >= links.size()) {
            continue;
        }
        kept[index] = true;
        const dtPoly& poly = tile->polys[connection.poly];
        // Detour joins a link's start through edge 0 of its polygon and its end through edge 1.
        if (!has_link_on_edge(*tile, poly, 0)) {
            build.warnings.push_back(describe_link(index, links[index]) +
                                     ": its start is not on the mesh");
        }
        if (!has_link_on_edge(*tile, poly, 1)) {
            build.warnings.push_back(describe_link(index, links[index]) +
                                     ": its end is not on the mesh");
        }
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        // Adds an entry for dropped links too: link_user_id indexes this list by userId, which is
        // the position in the description list, and a gap would shift all later ids.
        nav->link_user_ids.push_back(links[i].user_id);
        if (!kept[i]) {
            build.warnings.push_back(describe_link(i, links[i]) + ": its start is off the mesh");
        }
    }
    build.mesh = std::move(nav);
    return build;
}

// position must be finite; the callers in this file check it. half_extents reach from the centre
// to each side, so the box searched is twice that size.
std::optional<NavMesh::NearestPolygon> NavMesh::find_nearest(const glm::vec3 position,
                                                             const glm::vec3 half_extents,
                                                             const dtQueryFilter& filter) const {
    const auto center = to_detour(position);
    const auto extents = to_detour(half_extents);
    dtPolyRef polygon = 0;
    float nearest[3];
    const dtStatus status =
        scratch_query->findNearestPoly(center.v, extents.v, &filter, &polygon, nearest);
    // Detour reports success even when nothing lies in the box, and leaves the polygon reference
    // at 0.
    if (dtStatusFailed(status) || polygon == 0) {
        return std::nullopt;
    }
    return NearestPolygon{polygon, from_detour(nearest)};
}

std::optional<glm::vec3> NavMesh::nearest_point(const glm::vec3 position, const float max_distance,
                                                const AreaMask mask) const {
    // Refuses NaN as well as negative distances; infinity is allowed and is cut down to the mesh's
    // size below.
    if (!(max_distance >= 0.0f) || !is_finite(position)) {
        return std::nullopt;
    }
    // A box reaching every polygon stands in for an unlimited (or very large) distance.
    const glm::vec3 whole_mesh =
        glm::max(glm::abs(position - bounds_low), glm::abs(position - bounds_high)) + 1.0f;
    // Per axis, a position at x = -20 and a mesh from 0 to 10 give max(20, 30) + 1 = 31, which
    // covers the mesh while keeping the box finite.
    const glm::vec3 extents = glm::min(glm::vec3(max_distance), whole_mesh);
    const std::optional<NearestPolygon> nearest =
        find_nearest(position, extents, make_filter(mask));
    // The box reaches farther at its corners than the distance allows: with a limit of 1, a point
    // 0.9 away along both x and z is inside the box but about 1.27 away, and is refused here.
    if (!nearest || glm::distance(nearest->point, position) > max_distance) {
        return std::nullopt;
    }
    return nearest->point;
}

Path NavMesh::calculate_path(const glm::vec3 start, const glm::vec3 end,
                             const AreaMask mask) const {
    if (!is_finite(start)) {
        return Path{};
    }
    const dtQueryFilter filter = make_filter(mask);
    const std::optional<NearestPolygon> from = find_nearest(start, k_search_extents, filter);
    if (!from) {
        return Path{};
    }
    return calculate_path_from(from->polygon, from->point, end, filter);
}

// The start is taken as given and not searched for, so it must already lie on start_polygon. An
// agent uses this to path from the polygon its corridor stands on, where a new search might pick a
// different one.
Path NavMesh::calculate_path_from(const std::uint32_t start_polygon, const glm::vec3 start,
                                  const glm::vec3 end, const dtQueryFilter& filter) const {
    if (!is_finite(end)) {
        return Path{};
    }
    const std::optional<NearestPolygon> goal = find_nearest(end, k_search_extents, filter);
    if (!goal) {
        return Path{};
    }
    const auto from = to_detour(start);
    const auto to = to_detour(goal->point);
    std::array<dtPolyRef, k_max_path_polygons> polygons{};
    int polygon_count = 0;
    const dtStatus status =
        scratch_query->findPath(start_polygon, goal->polygon, from.v, to.v, &filter,
                                polygons.data(), &polygon_count, k_max_path_polygons);
    if (dtStatusFailed(status) || polygon_count == 0) {
        return Path{};
    }

    Path path;
    path.status = PathStatus::complete;
    path.end = goal->point;
    // If the goal cannot be reached, Detour returns the way to the polygon that came closest; a
    // route longer than the buffer is cut to its first 256 polygons. Either way the last polygon
    // is not the goal's, and the path ends at the point of that polygon nearest the goal.
    const dtPolyRef last = polygons[polygon_count - 1];
    if (last != goal->polygon) {
        float closest[3];
        if (dtStatusFailed(scratch_query->closestPointOnPoly(last, to.v, closest, nullptr))) {
            return Path{};
        }
        path.end = from_detour(closest);
        path.status = PathStatus::partial;
    }
    if (dtStatusDetail(status, DT_PARTIAL_RESULT)) {
        path.status = PathStatus::partial;
    }

    const auto finish = to_detour(path.end);
    std::array<float, k_max_corners * 3> corners{};
    std::array<unsigned char, k_max_corners> corner_flags{};
    std::array<dtPolyRef, k_max_corners> corner_polygons{};
    int corner_count = 0;
    // Pulls the path tight within the polygon strip. It needs the corrected end from above,
    // because the end has to belong to the last polygon of the strip.
    const dtStatus straight = scratch_query->findStraightPath(
        from.v, finish.v, polygons.data(), polygon_count, corners.data(), corner_flags.data(),
        corner_polygons.data(), &corner_count, k_max_corners, 0);
    if (dtStatusFailed(straight) || corner_count == 0) {
        return Path{};
    }
    for (int i = 0; i < corner_count; ++i) {
        path.corners.push_back(from_detour(&corners[static_cast<std::size_t>(i) * 3]));
    }
    path.polygons.assign(polygons.begin(), polygons.begin() + polygon_count);
    return path;
}

RaycastHit NavMesh::raycast(const glm::vec3 start, const glm::vec3 end, const AreaMask mask) const {
    RaycastHit result;
    // Starts out as blocked at the start, so every early return below reads as a ray that got
    // nowhere and not as a clear view.
    result.hit = true;
    result.position = start;
    if (!is_finite(start) || !is_finite(end)) {
        return result;
    }
    const dtQueryFilter filter = make_filter(mask);
    const std::optional<NearestPolygon> from = find_nearest(start, k_search_extents, filter);
    if (!from) {
        return result;
    }
    const auto origin = to_detour(from->point);
    const auto target = to_detour(end);
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    std::array<dtPolyRef, k_max_path_polygons> visited{};
    int visited_count = 0;
    const dtStatus status =
        scratch_query->raycast(from->polygon, origin.v, target.v, &filter, &t, normal,
                               visited.data(), &visited_count, k_max_path_polygons);
    result.position = from->point;
    if (dtStatusFailed(status) || visited_count == 0) {
        return result;
    }
    // Detour sets t to FLT_MAX when the ray reaches its end without meeting a border; otherwise t
    // is the fraction of the way to the border. From x = 0 to x = 10, a t of 0.4 stops the ray at
    // x = 4.
    result.hit = t != FLT_MAX;
    glm::vec3 stop = end;
    if (result.hit) {
        stop = from->point + (end - from->point) * t;
        result.normal = from_detour(normal);
    }
    // The ray is cast in the horizontal plane; its height comes from the polygon it stopped on.
    const auto stop_point = to_detour(stop);
    // If the polygon gives no height at that point, stop keeps the height of the straight line
    // from start to end.
    float height = stop.y;
    if (dtStatusSucceed(
            scratch_query->getPolyHeight(visited[visited_count - 1], stop_point.v, &height))) {
        stop.y = height;
    }
    result.position = stop;
    result.distance = glm::distance(from->point, stop);
    return result;
}

// Gives a height only where the mesh lies directly above or below the position, within the
// vertical search extent. nearest_point, by contrast, may answer with a point off to the side.
std::optional<float> NavMesh::sample_height(const glm::vec3 position, const AreaMask mask) const {
    if (!is_finite(position)) {
        return std::nullopt;
    }
    const dtQueryFilter filter = make_filter(mask);
    const auto center = to_detour(position);
    const auto extents = to_detour(k_search_extents);
    dtPolyRef polygon = 0;
    float nearest[3];
    bool over_polygon = false;
    const dtStatus status = scratch_query->findNearestPoly(center.v, extents.v, &filter, &polygon,
                                                           nearest, &over_polygon);
    // over_polygon is false when the nearest polygon was only found sideways; its height would
    // belong to some other place.
    if (dtStatusFailed(status) || polygon == 0 || !over_polygon) {
        return std::nullopt;
    }
    float height = 0.0f;
    if (dtStatusFailed(scratch_query->getPolyHeight(polygon, center.v, &height))) {
        return std::nullopt;
    }
    return height;
}

// Takes the polygon reference of a connection, as an agent meets it in its corridor, and goes
// through Detour's userId to the game's id. The answer is 0 for a reference that is not an
// off-mesh connection.
std::uint32_t NavMesh::link_user_id(const std::uint32_t connection_polygon) const {
    const dtOffMeshConnection* connection = mesh->getOffMeshConnectionByRef(connection_polygon);
    if (connection == nullptr || connection->userId >= link_user_ids.size()) {
        return 0;
    }
    return link_user_ids[connection->userId];
}

} // namespace engine::nav
