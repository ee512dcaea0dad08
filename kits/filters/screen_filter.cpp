// Lookup of the player camera's screen filters by kind.
#include "kits/filters/screen_filter.hpp"

#include "engine/core/game_object.hpp"

namespace kits {

// Finds an object's filter by its kind and switches it on or off; the table is indexed by the
// kind's number, so its rows must keep the enum's order.
const FilterRow& filter_row(const FilterKind kind) {
    return k_filter_rows[static_cast<std::size_t>(kind)];
}

ScreenFilter* find_filter(const engine::GameObject& object, const FilterKind kind) {
    for (ScreenFilter* f : object.get_components<ScreenFilter>()) {
        if (f->kind() == kind) {
            return f;
        }
    }
    return nullptr;
}

bool set_filter_enabled(engine::GameObject* object, const FilterKind kind, const bool on) {
    // A destroyed object counts as missing, so its components are not searched.
    if (object == nullptr || object->destroyed()) {
        return false;
    }
    ScreenFilter* f = find_filter(*object, kind);
    if (f == nullptr) {
        return false;
    }
    f->set_enabled(on);
    return true;
}

} // namespace kits
