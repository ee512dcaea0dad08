// The shared steps of the chapters' story scripts.
#include "game/level/level_steps.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"

namespace game::level {

// Small steps that story scripts call with a reference and the name of its field. Each acting step
// resolves its references first and then changes the object, and the field name goes along so that
// an error can say which script and field it concerns. warn_if_host changes nothing: it is called
// ahead of a timed sequence and only logs.
void show(const engine::Component& self, const engine::ObjectRef& ref, const std::string_view field,
          const bool on) {
    steps::need(self, ref, field).set_active(on);
}

// Goes through the cameras the rig lists, each with its own field name. The pause button is not
// switched here; callers handle it separately.
void set_views(const engine::Component& self, const PlayerRig& rig, const bool on) {
    rig.each_view([&](const engine::Ref<engine::Camera>& view, const std::string_view field) {
        enable(self, view, field, on);
    });
}

void set_collider(const engine::Component& self, const engine::ObjectRef& ref,
                  const std::string_view field, const bool on) {
    engine::Collider* collider = steps::need(self, ref, field).get_component<engine::Collider>();
    if (!collider) {
        throw engine::EngineError(steps::where(self, field) + " has no collider");
    }
    collider->set_enabled(on);
}

void play_clip(const engine::Component& self, const engine::ObjectRef& root,
               const std::string_view root_field,
               const engine::AssetRef<engine::AnimationClip>& clip,
               const std::string_view clip_field) {
    // Both references and the Animation are looked up before the clip is assigned, so a failure
    // leaves the object playing what it had.
    engine::GameObject& object = steps::need(self, root, root_field);
    const engine::AnimationClip& played = need(self, clip, clip_field);
    engine::Animation* animation = object.get_component<engine::Animation>();
    if (!animation) {
        throw engine::EngineError(steps::where(self, root_field) + " has no Animation");
    }
    animation->clip = &played;
    animation->play();
}

void play_once(const engine::Component& self, const engine::Ref<engine::AudioSource>& source,
               const std::string_view source_field, const engine::AssetRef<engine::AudioClip>& clip,
               const std::string_view clip_field, const float volume_scale) {
    engine::AudioSource& on = steps::need(self, source, source_field);
    const engine::AudioClip& played = need(self, clip, clip_field);
    // The source's own clip is replaced too, not just the one-shot played.
    on.set_clip(&played);
    on.play_one_shot(&played, volume_scale);
}

void warn_if_host(const engine::Component& self, const engine::ObjectRef& ref,
                  const std::string_view field, const std::string_view handler) {
    const engine::GameObject* target = ref.get();
    // Switching off a parent also stops its children, so the walk goes from the script's object up
    // to the root. For a script on a child of the named object, the first pass finds no match and
    // the second warns. An unset reference skips the loop silently and is left to the step that
    // uses it.
    for (const engine::GameObject* o = &self.game_object(); o && target; o = o->parent()) {
        if (o == target) {
            self.log().warnf("{} names the object that hosts the script (or a parent of it), "
                             "which {} switches off before its end: the script stops there; put "
                             "it on another object",
                             steps::where(self, field), handler);
            return;
        }
    }
}

} // namespace game::level
