// Switching weapon objects.
#include "kits/fpc/weapon_handler.hpp"

namespace kits {

// Accepts 0 for empty hands up to the number of weapons, and select shows the matching object.
bool FPWeaponHandler::can_select(const int index) const {
    return index >= 0 && index <= static_cast<int>(weapons.size());
}

void FPWeaponHandler::select(const int index) {
    if (!can_select(index)) {
        return;
    }
    current_ = index;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        if (engine::GameObject* w = weapons[i].get()) {
            // Index 2 shows only weapons[1]; index 0 matches none, so all are hidden.
            w->set_active(static_cast<int>(i) + 1 == index);
        }
    }
}

} // namespace kits
