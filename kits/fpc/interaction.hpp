// Interaction: the interactable base that scene objects carry and the player's interaction
// manager. Tapping an interactable's collider, or pressing the fire button while looking at
// it, asks the manager to interact; the manager refuses while the player's interaction input is
// switched off, finishes the interaction in use when another item is used, and calls the
// item's TryInteract. The base sends its target message by name to its target object (its own
// object when none is set): the doors' `opendoor`, the pick-ups' `Picap`. Classes built on it
// override TryInteract and FinishInteraction. A disabled interactable offers nothing.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine {
class Transform;
}

namespace kits {

class FPController;
class FPCamera;
class FPPlayerEventHandler;
class FPWeaponHandler;

enum class InteractionType { Normal };

class FPInteractable : public engine::Component {
public:
    engine::ObjectRef target;
    std::string targetMessage;
    InteractionType InteractType = InteractionType::Normal;

    void start() override;
    void on_tap() override;

    // Called by the interaction manager; true when the item took the interaction. `player` is
    // none when the scene has no player rig.
    virtual bool TryInteract(FPPlayerEventHandler* player);
    // Called when the interaction with this item ends.
    virtual void FinishInteraction() {}

protected:
    // Filled for the classes built on the base.
    engine::Transform* m_Transform = nullptr;
    engine::Ref<FPController> m_Controller;
    engine::Ref<FPCamera> m_Camera;
    engine::Ref<FPWeaponHandler> m_WeaponHandler;
    engine::Ref<FPPlayerEventHandler> m_Player;
};

class FPInteractionManager : public engine::Component {
public:
    // How far the look reaches for the fire button's interaction.
    float interactDistance = 2.0f;
    // Game time until which the crosshair stays hidden.
    float crosshairTimeout = 0.0f;

    void set_crosshair_timeout(const float game_time) { crosshairTimeout = game_time; }
    bool crosshair_hidden() const;

    // The manager is enabled and the player's interaction input is on.
    bool interaction_allowed() const;
    // Uses the item; false when refused or when the item did not take the interaction.
    bool interact(FPInteractable& item);
    // The enabled interactable the player camera looks at within interactDistance; nullptr
    // when there is none.
    FPInteractable* looked_at() const;
    // The fire button's interaction: ends the interaction in use if there is one, otherwise
    // uses what the camera looks at.
    bool interact_in_view(FPPlayerEventHandler& player);

private:
    FPPlayerEventHandler* player() const;
};

} // namespace kits
