// Look-to-activate: a scanner on the player (`Look`) casts a ray along the view twice a second
// and activates the `InteractiveItem` whose collider it hits, so that props switch objects on,
// make copies of them or switch them off while the player looks at them from close by, and may
// undo that when the player looks away. Items register by collider in one table that every
// scanner shares.
//
// A `Create` copy is a live copy of the object with its children and components (a root object
// at the source's world pose); the undo destroys it.
#pragma once

#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace game {

class InteractiveItem : public engine::Component {
public:
    enum ACTIONS : int { EveryTime = 1, Create = 2, Enable = 4, Lock = 8 };
    enum class STATE : int { None = 0, Activated = 1, Deactivated = 2, Transition = 3 };

    bool selfDestroy = true;
    int actionType = 0;
    float activateDistance = 1.0f;
    float deactivateTime = 0.0f;
    engine::Ref<engine::Collider> m_Collider;
    std::vector<engine::ObjectRef> enable;
    std::vector<engine::ObjectRef> disable;
    std::vector<engine::ObjectRef> activated;

    void awake() override;
    void on_destroy() override;

    // `target` is the scanner's position; true when the item acted.
    bool Activate(glm::vec3 target);
    void Deactivate();

    STATE State() const { return m_state; }
    engine::Collider* Collider() const { return collider_.get(); }
    void set_Collider(engine::Collider* collider) { collider_ = engine::Ref(collider); }

private:
    bool has(const int flag) const { return (actionType & flag) != 0; }
    void undo();
    engine::Routine undo_later();

    STATE m_state = STATE::None;
    engine::Ref<engine::Collider> collider_;
};

class Look : public engine::Component {
public:
    engine::ObjectRef m_camera;
    float updateTime = 0.5f;
    float distanceOfSight = 1000.0f;
    engine::Ref<InteractiveItem> selectedItem;

    struct Entry {
        engine::Ref<engine::Collider> collider;
        engine::Ref<InteractiveItem> item;
        const InteractiveItem* owner; // for removal, when the handle already reads as gone
    };
    // Shared by every scanner; filled and emptied by the items.
    static inline std::unordered_map<const engine::Collider*, Entry> itemHolder;

    static void AddInteractiveItem(InteractiveItem& item);
    static void RemoveInteractiveItem(const InteractiveItem& item);
    // The live item registered under the collider; nullptr when none.
    static InteractiveItem* item_for(const engine::Collider* collider);
    static void reset_statics() { itemHolder.clear(); }

    void awake() override;
    // One look along the view.
    void look_once();

private:
    engine::Routine scan();
};

} // namespace game
