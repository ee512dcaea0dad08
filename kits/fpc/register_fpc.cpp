// kits/fpc: the first-person controller package: controller, camera with state presets, input,
// interaction, event and damage handlers, HUD and touch look. It may use the engine.
//
// Registers the first-person controller package's classes.
#include "engine/core/registry.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/controller.hpp"
#include "kits/fpc/damage_handler.hpp"
#include "kits/fpc/hud.hpp"
#include "kits/fpc/input.hpp"
#include "kits/fpc/interaction.hpp"
#include "kits/fpc/player_event_handler.hpp"
#include "kits/fpc/touch_controls.hpp"
#include "kits/fpc/weapon_handler.hpp"
#include "kits/register.hpp"

namespace kits {

namespace {
// Tells the engine's registry which classes this package offers, and which of their fields and
// handlers can be reached by name. register_fpc makes one add call per class and chains the
// members onto it. The strings are the names that data refers to, so renaming a C++ member is
// harmless as long as its string stays. Preset lists go through read_presets, which serves both
// the controller and the camera.
template <class Preset, class T>
void read_presets(T& self, const nlohmann::json& j, engine::FieldContext& ctx) {
    // Replaces the whole list but leaves alone the names that are switched on. Such a name takes
    // effect again if the new list has a preset called that.
    self.states.presets = engine::FieldTraits<std::vector<Preset>>::from_json(j, ctx);
}
} // namespace

void register_fpc(engine::Registry& r) {
    // Only the presets inside states are filled from data; which of them are on is set at run time
    // through StatePresets::set.
    r.add<FPController>("FPController")
        .field("walkSpeed", &FPController::walkSpeed)
        .field("runSpeed", &FPController::runSpeed)
        .field("gravity", &FPController::gravity)
        .field_with("states", "list of controller presets",
                    &read_presets<ControllerPreset, FPController>, &FPController::states);
    r.add<FPCamera>("FPCamera")
        .field("pitchLimit", &FPCamera::pitchLimit)
        .field("inputEnabled", &FPCamera::inputEnabled)
        .field("shakeSpeed", &FPCamera::shakeSpeed)
        .field("headBobLimit", &FPCamera::headBobLimit)
        .field_with("states", "list of camera presets", &read_presets<CameraPreset, FPCamera>,
                    &FPCamera::states);
    r.add<FPInput>("FPInput")
        .field("gameplayInput", &FPInput::gameplayInput)
        .field("interaction", &FPInput::interaction)
        .field("forwardButton", &FPInput::forwardButton)
        .field("runButton", &FPInput::runButton);
    // InteractType is given by label, and the list holds one label for the enum's single value, so
    // a new enumerator needs its label here too.
    r.add<FPInteractable>("FPInteractable")
        .field("target", &FPInteractable::target)
        .field("targetMessage", &FPInteractable::targetMessage)
        .enum_field("InteractType", &FPInteractable::InteractType, {"Normal"});
    r.add<FPInteractionManager>("FPInteractionManager")
        .field("interactDistance", &FPInteractionManager::interactDistance)
        .field("crosshairTimeout", &FPInteractionManager::crosshairTimeout);
    // No fields: the activities are built in the constructor and the bindings come from Register.
    // HUDText is the one method offered by name.
    r.add<FPPlayerEventHandler>("FPPlayerEventHandler")
        .handler("HUDText", &FPPlayerEventHandler::HUDText);
    r.add<FPDamageHandler>("FPDamageHandler")
        .field("health", &FPDamageHandler::health)
        .field("onDeath", &FPDamageHandler::onDeath)
        .handler("Damage", &FPDamageHandler::Damage);
    r.add<FPSimpleHUD>("FPSimpleHUD").field("textTime", &FPSimpleHUD::textTime);
    r.add<FPSimpleCrosshair>("FPSimpleCrosshair")
        .field("defaultTexture", &FPSimpleCrosshair::defaultTexture)
        .field("size", &FPSimpleCrosshair::size);
    // area is four screen fractions: x, y, width and height. touchArea names the HUD object whose
    // collider decides whether new fingers are taken.
    r.add<FPTouchLook>("FPTouchLook")
        .field("horizontalSensitivity", &FPTouchLook::horizontalSensitivity)
        .field("verticalSensitivity", &FPTouchLook::verticalSensitivity)
        .field("area", &FPTouchLook::area)
        .field("touchArea", &FPTouchLook::touchArea);
    // Has no touchArea, because held checks the collider on the button's own object.
    r.add<FPTouchButton>("FPTouchButton").field("area", &FPTouchButton::area);
    // The order of weapons matters: the first entry is selected with index 1, the second with 2.
    // switchTime is the wait before SetWeapon stops.
    r.add<FPWeaponHandler>("FPWeaponHandler")
        .field("weapons", &FPWeaponHandler::weapons)
        .field("switchTime", &FPWeaponHandler::switchTime);
}

} // namespace kits
