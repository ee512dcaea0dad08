// Steps shared by the save point and the chapter-end, death and ending sequences: reaching the
// objects that scene data set in their fields, with a clear message when one is missing, and
// the end of a chapter (the player rig's two roots destroyed, the next scene loaded).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game::steps {

// "scenes/Level01.json: Exit/WinLevel01.Batt": the scene file, the object, the class and the
// field, for messages about scene data.
std::string where(const engine::Component& self, std::string_view field);

// Throws (the engine logs it and ends the routine at this step) naming the field.
[[noreturn]] void missing(const engine::Component& self, std::string_view field, bool was_set);

// The target of a field that the sequence cannot do without.
template <class T>
T& need(const engine::Component& self, const engine::Ref<T>& ref, const std::string_view field) {
    if (T* target = ref.get()) {
        return *target;
    }
    missing(self, field, ref.is_set());
}

// Switches the object of a field on or off.
void set_active(const engine::Component& self, const engine::ObjectRef& ref, std::string_view field,
                bool on);
// Enables or disables a component of a field (cameras are switched without their objects).
void set_enabled(const engine::Component& self, const engine::Ref<engine::Component>& ref,
                 std::string_view field, bool on);
// Disables the collider of a field's object: the object stays visible but cannot be tapped.
void disable_collider(const engine::Component& self, const engine::ObjectRef& ref,
                      std::string_view field);

// Switches a save point on. One that is unset or already gone (it ran when its scene started)
// is reported and skipped, so that the chapter still ends.
void switch_save_point_on(const engine::Component& self, const engine::ObjectRef& ref,
                          std::string_view field);

// The player root, then the HUD root. A root that is unset (no object carried its tag) or
// already gone is reported and skipped: the chapter still ends.
void destroy_roots(const engine::Component& self, const engine::ObjectRef& player,
                   std::string_view player_field, const engine::ObjectRef& hud,
                   std::string_view hud_field);

// Loads a scene at once. A field that names no scene is reported and nothing is loaded.
void load_now(const engine::Component& self, const std::string& scene, std::string_view field);

// Loads the scene named in a field in the background and waits until the switch ends the
// routine. A field that names no scene is reported and nothing is loaded.
engine::Routine load_in_background(engine::Component& self, std::string scene,
                                   std::string_view field);

} // namespace game::steps
