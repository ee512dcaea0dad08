// The player event handler: the hub through which the player's own layer talks to the
// first-person controller package. It holds the player's activities (Interact, SetWeapon, Dead,
// Attack), calls the OnStart_<activity> and OnStop_<activity> handlers of every component
// registered with it, reads values of the rig (weapon index, velocity, look direction), keeps
// the interactable in use and passes crosshair and HUD-text requests on. It sits on the player
// root and finds the other parts there and among its children.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "kits/fpc/activity.hpp"

namespace kits {

class FPController;
class FPCamera;
class FPInput;
class FPInteractable;
class FPInteractionManager;
class FPSimpleCrosshair;
class FPSimpleHUD;
class FPWeaponHandler;

class FPPlayerEventHandler : public engine::Component {
public:
    FPPlayerEventHandler();

    Activity Interact{"Interact"};
    Activity SetWeapon{"SetWeapon"}; // argument: the weapon index, 0 for empty hands
    Activity Dead{"Dead"};
    Activity Attack{"Attack"};

    void on_disable() override;

    // Binds the component's handlers named OnStart_<activity> and OnStop_<activity>; a second
    // registration of the same component changes nothing.
    void Register(engine::Component& component);
    bool is_registered(const engine::Component& component) const;

    // True in the frame the fire button went down ("Attack"), while gameplay input is on.
    bool GetButtonDown(std::string_view button) const;

    int CurrentWeaponIndex() const;
    glm::vec3 Velocity() const;
    glm::vec3 CameraLookDirection() const;
    FPInteractable* Interactable() const { return interactable_.get(); }
    void SetInteractable(FPInteractable* item);
    void SetCrosshair(const engine::Texture* texture);
    // Shows a line of text on the player's HUD for a moment.
    void HUDText(std::string text);

    // The package's parts on the player (nullptr when the rig has none).
    FPController* controller() const;
    FPCamera* camera() const;
    FPInput* input() const;
    FPWeaponHandler* weapon_handler() const;
    FPInteractionManager* interaction_manager() const;
    FPSimpleHUD* hud() const;
    FPSimpleCrosshair* crosshair() const;

private:
    struct Binding {
        engine::Ref<engine::Component> component;
        std::string handler;
    };
    struct Bindings {
        Activity* activity;
        std::vector<Binding> on_start;
        std::vector<Binding> on_stop;
    };
    void call(std::vector<Binding>& bindings);
    engine::Routine finish_weapon_switch(float seconds);

    std::vector<Bindings> bindings_;
    std::vector<engine::Ref<engine::Component>> registered_;
    engine::Ref<FPInteractable> interactable_;
};

} // namespace kits
