// A line renderer: a polyline drawn between points in world space (a wire, a beam). State only:
// the points a script set are what a test reads.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions{glm::vec3(0.0f), glm::vec3(0.0f)};

    int position_count() const { return static_cast<int>(positions.size()); }
    // Grows the list when the index is past its end.
    void set_position(int index, const glm::vec3& position);
};

} // namespace engine
