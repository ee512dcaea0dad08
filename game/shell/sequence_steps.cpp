// The shared steps of the chapter-end, death and ending sequences.
#include "game/shell/sequence_steps.hpp"

#include <fmt/format.h>

#include "engine/core/error.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_manager.hpp"

namespace game::steps {

namespace {

// The active scene's entry wins because it gives a file path. With no scene manager, or no entry
// under the active name, the world's current scene name stands in, and an empty name becomes "(no
// scene)", so a message has some text in the scene's place.
std::string scene_file(const engine::World& world) {
    const engine::SceneManager* manager = world.system<engine::SceneManager>();
    if (manager) {
        if (const engine::SceneEntry* entry =
                manager->scene_set().find(manager->active_scene_name())) {
            return entry->file;
        }
    }
    return world.current_scene_name().empty() ? std::string("(no scene)")
                                              : world.current_scene_name();
}

} // namespace

// Built from the component itself and not from the field's target, so it can still name the place
// when that target is gone.
std::string where(const engine::Component& self, const std::string_view field) {
    return fmt::format("{}: {}/{}.{}", scene_file(self.world()), self.game_object().path(),
                       self.type_name(), field);
}

// An unset reference and one whose object was destroyed both come back from get() as null.
// was_set, taken from is_set(), is what tells the two apart in the message.
void missing(const engine::Component& self, const std::string_view field, const bool was_set) {
    throw engine::GoneReference(where(self, field) +
                                (was_set ? " names an object that is gone" : " is not set"));
}

void set_active(const engine::Component& self, const engine::ObjectRef& ref,
                const std::string_view field, const bool on) {
    // need() throws before anything is switched, so an unset or gone target leaves no half-done
    // step behind.
    need(self, ref, field).set_active(on);
}

void set_enabled(const engine::Component& self, const engine::Ref<engine::Component>& ref,
                 const std::string_view field, const bool on) {
    need(self, ref, field).set_enabled(on);
}

void disable_collider(const engine::Component& self, const engine::ObjectRef& ref,
                      const std::string_view field) {
    // Two failures are kept apart here: need() throws GoneReference when the object itself is
    // missing, while an object that exists without a collider raises EngineError below.
    engine::Collider* collider = need(self, ref, field).get_component<engine::Collider>();
    if (!collider) {
        throw engine::EngineError(where(self, field) + " has no collider to disable");
    }
    collider->set_enabled(false);
}

void switch_save_point_on(const engine::Component& self, const engine::ObjectRef& ref,
                          const std::string_view field) {
    // Uses get() and not need(): a throw here would end the calling routine before it reached its
    // scene load.
    if (engine::GameObject* save_point = ref.get()) {
        save_point->set_active(true);
        return;
    }
    self.log().warnf("{} {}: the camcorder is not saved", where(self, field),
                     ref.is_set() ? "is gone (its save point already ran)" : "is not set");
}

void destroy_roots(const engine::Component& self, const engine::ObjectRef& player,
                   const std::string_view player_field, const engine::ObjectRef& hud,
                   const std::string_view hud_field) {
    // Both are looked at before either goes: a HUD root under the player root goes with it.
    engine::GameObject* const roots[] = {player.get(), hud.get()};
    // The three arrays run in parallel, index 0 for the player and 1 for the HUD. The set flags
    // are also taken before the first destroy, so the wording of a warning reflects the state on
    // entry.
    const bool set[] = {player.is_set(), hud.is_set()};
    const std::string_view fields[] = {player_field, hud_field};
    for (int i = 0; i < 2; ++i) {
        // Each root is judged on its own: with the player gone and the HUD alive, the first pass
        // warns and the second still destroys the HUD.
        if (roots[i]) {
            self.world().destroy(*roots[i]);
        } else {
            self.log().warnf("{} {}, so there is no root to destroy; the scene still loads",
                             where(self, fields[i]), set[i] ? "is gone" : "is not set");
        }
    }
}

void load_now(const engine::Component& self, const std::string& scene,
              const std::string_view field) {
    // Returns normally after the report, so the caller carries on with whatever follows the load.
    if (scene.empty()) {
        self.log().errorf("{} names no scene, so nothing is loaded", where(self, field));
        return;
    }
    self.scenes().load_scene(scene);
}

// The scene name is taken by value so that the coroutine frame owns it; a reference could dangle
// once the routine is suspended. The field is only a view, so its characters must still exist when
// the body reaches the report.
engine::Routine load_in_background(engine::Component& self, const std::string scene,
                                   const std::string_view field) {
    if (scene.empty()) {
        self.log().errorf("{} names no scene, so nothing is loaded", where(self, field));
        co_return;
    }
    const engine::SceneLoadHandle load = self.scenes().load_scene_async(scene);
    co_await engine::wait_for(load); // the switch ends this routine with its scene
}

} // namespace game::steps
