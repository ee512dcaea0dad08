// An occlusion portal: a doorway that hides what lies behind it while it is closed. Plain state
// for the headless host: doors open and close it, tests read `open`.
#pragma once

#include "engine/core/component.hpp"

namespace engine {

class OcclusionPortal : public Component {
public:
    bool open = true;
};

} // namespace engine
