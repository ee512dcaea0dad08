// Small helpers shared by the navigation sources that talk to Detour directly: the area filter and
// conversions between glm vectors and Detour's float triples. Not for use outside this folder.
#pragma once

#include "engine/nav/detour/nav_types.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/vec3.hpp>

#include <cstdint>
#include <type_traits>

namespace engine::nav::detail {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>,
              "paths store polygon references as 32-bit values");

// Every polygon and link carries the single flag bit of its area, so the area mask is the filter's
// include set. Detour's filter cannot test area ids itself (it is not virtual in this build).
inline std::uint16_t area_flag(const std::uint8_t area) {
    return static_cast<std::uint16_t>(1u << area);
}

inline dtQueryFilter make_filter(const AreaMask mask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<std::uint16_t>(mask & 0xffffu));
    filter.setExcludeFlags(0);
    return filter;
}

struct Float3 {
    float v[3];
};

inline Float3 to_detour(const glm::vec3 p) {
    return Float3{{p.x, p.y, p.z}};
}
inline glm::vec3 from_detour(const float* p) {
    return glm::vec3(p[0], p[1], p[2]);
}

} // namespace engine::nav::detail
