// A 3D text mesh: a line of text shown in the world (a countdown display, a sign). State only:
// what a script wrote is what the test or the log reads.
#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
};

} // namespace engine
