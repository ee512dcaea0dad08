// The player's weapon handler: the weapon objects the player can hold (index 1 is the first;
// 0 is empty hands) and the time a switch takes. The game's player holds no weapon, so in its
// rig the list is empty and only empty hands are ever selected.
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace kits {

class FPWeaponHandler : public engine::Component {
public:
    std::vector<engine::ObjectRef> weapons;
    float switchTime = 0.0f;

    int current() const { return current_; }
    bool can_select(int index) const;
    // Shows the chosen weapon's object and hides the others.
    void select(int index);

private:
    int current_ = 0;
};

} // namespace kits
