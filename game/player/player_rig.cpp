// The player rig's record: its rows, the lenient switches and the lookup by tags.
#include "game/player/player_rig.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"

namespace game {

namespace {

constexpr RigRow k_no_rig{};

constexpr std::string_view k_view_tag = "Suka";

// The first active object with the tag; without one, the first with the tag that is hidden, in
// scene order: a lock container hides the player root, and the player camera with it, before the
// puzzle that needs the camera starts.
engine::GameObject* find_tagged(const engine::World& world, const std::string_view tag) {
    if (engine::GameObject* active = world.find_with_tag(tag)) {
        return active;
    }
    engine::GameObject* hidden = nullptr;
    world.walk(true, [&](engine::GameObject& o) {
        if (o.tag() == tag) {
            hidden = &o;
            return false;
        }
        return true;
    });
    return hidden;
}

} // namespace

const RigRow& rig_row(const std::string_view name) {
    for (const RigRow& row : k_rig_rows) {
        if (row.name == name) {
            return row;
        }
    }
    return k_no_rig;
}

void set_collider_if_any(const engine::ObjectRef& ref, const bool on) {
    if (engine::GameObject* o = ref.get()) {
        if (auto* collider = o->get_component<engine::Collider>()) {
            collider->set_enabled(on);
        }
    }
}

void PlayerRig::set_views(const bool on) const {
    for (const engine::Ref<engine::Camera>& view : views) {
        if (engine::Camera* camera = view.get()) {
            camera->set_enabled(on);
        }
    }
}

void PlayerRig::set_colliders(const bool on) const {
    for (const RigColliderSlot& slot : k_rig_collider_slots) {
        set_collider_if_any(this->*slot.ref, on);
    }
}

void PlayerRig::find_by_tags(const engine::World& world) {
    if (!row_->views[0].empty()) {
        if (engine::GameObject* found = find_tagged(world, k_view_tag)) {
            views[0] = engine::Ref<engine::Camera>(found->get_component<engine::Camera>());
        }
    }
    for (const RigColliderSlot& slot : k_rig_collider_slots) {
        if (!(*row_.*slot.field).empty()) {
            engine::GameObject* found = find_tagged(world, slot.tag);
            this->*slot.ref = found ? found->ref() : engine::ObjectRef{};
        }
    }
}

} // namespace game
