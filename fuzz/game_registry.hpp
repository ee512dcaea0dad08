// Every class of the game, registered once per fuzz program.
#pragma once

#include "engine/core/registry.hpp"
#include "game/register.hpp"

namespace fuzz {

inline const engine::Registry& game_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        game::register_everything(r);
        return r;
    }();
    return registry;
}

} // namespace fuzz
