// The save point: when its object is switched on (a chapter end does it shortly before the
// chapter is left), the scene's camcorder writes its batteries and recorded time into the
// preferences, so that the next chapter's camcorder starts with them; then the save point
// removes its own object.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class SaveData : public engine::Component {
public:
    // Saves through the first enabled camcorder on an active object, if any, and destroys its own
    // object.
    void start() override;
};

} // namespace game
