// Scanning the view for look-to-activate items and what the items do when looked at.
#include "game/player/look.hpp"

#include <string>

#include "engine/core/object_copy.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"

namespace game {

// Props act when the player's view falls on them from near enough. An item enters its collider in
// the shared table as it wakes; a scanner's routine casts a ray, looks up the hit collider there
// and calls Activate, keeping an item that acted in selectedItem. When a later look finds another
// item or none, the kept one gets Deactivate, which undoes the action at once or after a delay.
// The item's state decides which of these calls take effect, and an item's destruction takes its
// entry out of the table.
void InteractiveItem::awake() {
    engine::Collider* c =
        m_Collider ? m_Collider.get() : game_object().get_component<engine::Collider>();
    if (c == nullptr) {
        log().error("Add component [Collider] at: " + game_object().name());
    } else {
        set_Collider(c);
        Look::AddInteractiveItem(*this);
    }
    if (!has(Enable) && !has(Create)) {
        log().warnf("Doesn't set activation flag(Enable|Create) on {}", game_object().name());
    }
    if (has(EveryTime) && has(Lock)) {
        // EveryTime depends on Deactivate reaching the undo, while Lock makes Deactivate return at
        // once, so the two cannot work together. For example, 13 (EveryTime, Enable and Lock)
        // becomes 5.
        actionType &= ~Lock;
        log().warn("Use EveryTime or Lock flag. Lock flag was removed.");
    }
}

void InteractiveItem::on_destroy() {
    // is_set still holds when the collider was destroyed before the item, so the entry is removed
    // in that case too.
    if (collider_.is_set()) {
        Look::RemoveInteractiveItem(*this);
    }
}

bool InteractiveItem::Activate(const glm::vec3 target) {
    // An item acts only from None or Deactivated. Without EveryTime the state never reaches
    // Deactivated, so such an item acts once.
    if (m_state == STATE::Activated || m_state == STATE::Transition) {
        return false;
    }
    if (glm::distance(transform().position(), target) > activateDistance) {
        return false;
    }
    if (has(Create)) {
        // There is one slot per source, so activated[i] belongs to enable[i]. A slot whose source
        // is unset or gone stays empty, and undo skips it.
        activated.assign(enable.size(), engine::ObjectRef());
        for (std::size_t i = 0; i < enable.size(); ++i) {
            if (enable[i].is_set() && !enable[i]) {
                log().errorf("{}/InteractiveItem: field 'enable' [{}]: the object is destroyed or "
                             "being destroyed, so no copy is made",
                             game_object().path(), i);
            } else if (const engine::GameObject* source = enable[i].get()) {
                if (engine::GameObject* copy = engine::copy_object(world(), *source)) {
                    activated[i] = copy->ref();
                    // With both flags set it is the copy that is switched on; the source object
                    // keeps its own state.
                    if (has(Enable)) {
                        copy->set_active(true);
                    }
                }
            }
        }
    } else if (has(Enable)) {
        for (const engine::ObjectRef& o : enable) {
            if (o) {
                o->set_active(true);
            }
        }
    }
    if (selfDestroy) {
        // The next look reads a destroyed item as gone and does not call Deactivate on it, so what
        // it switched stays switched.
        world().destroy(game_object());
    }
    if (has(Create) || has(Enable)) {
        for (const engine::ObjectRef& o : disable) {
            if (o) {
                o->set_active(false);
            }
        }
    }
    m_state = STATE::Activated;
    return true;
}

void InteractiveItem::Deactivate() {
    if (has(Lock) || m_state == STATE::Transition) {
        return;
    }
    // Set before the delay starts, so that a look during the wait can neither activate the item
    // nor start a second undo.
    m_state = STATE::Transition;
    if (has(EveryTime)) {
        undo();
    } else {
        start_routine(undo_later());
    }
}

engine::Routine InteractiveItem::undo_later() {
    co_await engine::wait(deactivateTime);
    undo();
}

void InteractiveItem::undo() {
    if (has(Create)) {
        for (const engine::ObjectRef& copy : activated) {
            if (copy) {
                world().destroy(*copy);
            }
        }
        for (const engine::ObjectRef& o : disable) {
            if (o) {
                o->set_active(true);
            }
        }
    } else if (has(Enable)) {
        for (const engine::ObjectRef& o : disable) {
            if (o) {
                o->set_active(true);
            }
        }
        for (const engine::ObjectRef& o : enable) {
            if (o) {
                o->set_active(false);
            }
        }
    }
    if (selfDestroy) {
        world().destroy(game_object());
    }
    if (has(EveryTime)) {
        m_state = STATE::Deactivated;
    }
}

void Look::AddInteractiveItem(InteractiveItem& item) {
    const engine::Collider* c = item.Collider();
    // An entry whose collider or item is gone does not count as registered and is overwritten
    // below.
    if (InteractiveItem* registered = item_for(c)) {
        item.log().errorf("Same component [Collider] for {} and {}",
                          registered->game_object().name(), item.game_object().name());
        return;
    }
    itemHolder[c] = {engine::Ref<engine::Collider>(item.Collider()), engine::Ref(&item), &item};
}

void Look::RemoveInteractiveItem(const InteractiveItem& item) {
    // Only the item's own entry: a second item refused on the same collider leaves the first
    // one registered when it goes.
    for (auto it = itemHolder.begin(); it != itemHolder.end(); ++it) {
        if (it->second.owner == &item) {
            itemHolder.erase(it);
            return;
        }
    }
}

InteractiveItem* Look::item_for(const engine::Collider* collider) {
    const auto it = itemHolder.find(collider);
    // The table is keyed by address, which a new collider may reuse, so the entry's own handle
    // must still be live as well.
    if (collider == nullptr || it == itemHolder.end() || !it->second.collider) {
        return nullptr;
    }
    InteractiveItem* item = it->second.item.get();
    return item && !item->game_object().destroyed() ? item : nullptr;
}

void Look::awake() {
    if (!m_camera) {
        log().errorf("{}: Look field 'm_camera' names no object; the scanner stays off",
                     game_object().path());
        return;
    }
    start_routine(scan());
}

engine::Routine Look::scan() {
    while (true) {
        look_once();
        co_await engine::wait(updateTime);
    }
}

void Look::look_once() {
    const engine::GameObject& eye = *m_camera;
    // The ray starts at m_camera, but Activate measures from this object's position. A ray may
    // well hit an item 50 units away, which then refuses because its activateDistance is 1.
    const auto hit = engine::physics(world()).raycast(eye.transform().position(),
                                                      eye.transform().forward(), distanceOfSight);
    InteractiveItem* item = hit ? item_for(hit->collider.get()) : nullptr;
    InteractiveItem* selected = selectedItem.get();
    if (selected != nullptr && selected->game_object().destroyed()) {
        selected = nullptr;
    }
    if (item != nullptr) {
        // A steady gaze neither repeats the action nor undoes it.
        if (item == selected) {
            return;
        }
        if (selected != nullptr) {
            selected->Deactivate();
        }
        // An item that refuses, being too far away or already used, does not become the selection.
        if (item->Activate(transform().position())) {
            selectedItem = engine::Ref(item);
        }
        return;
    }
    if (selected != nullptr) {
        selected->Deactivate();
    }
    selectedItem.reset();
}

} // namespace game
