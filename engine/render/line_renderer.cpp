// The line renderer's points.
#include "engine/render/line_renderer.hpp"

namespace engine {

// Writes one point, ignoring negative indices and filling gaps with zeros: index 4 on two points
// makes five.
void LineRenderer::set_position(const int index, const glm::vec3& position) {
    if (index < 0) {
        return;
    }
    if (static_cast<std::size_t>(index) >= positions.size()) {
        positions.resize(static_cast<std::size_t>(index) + 1, glm::vec3(0.0f));
    }
    positions[static_cast<std::size_t>(index)] = position;
}

} // namespace engine
