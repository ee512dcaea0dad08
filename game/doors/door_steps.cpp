// The shared steps of the door, key and blocker scripts.
#include "game/doors/door_steps.hpp"

#include "engine/core/log.hpp"

namespace game::doors {

// Both in() overloads end here, and since it never returns they need no value after the call. A
// never-set DoorBlock gives "DoorBlock is not set in the scene data"; asset fields pass false and
// so get that wording too.
void unset_field(const std::string_view field, const bool was_set) {
    throw engine::GoneReference(
        std::string(field) +
        (was_set ? " names an object that has been destroyed" : " is not set in the scene data"));
}

void set_shown(const engine::ObjectRef& ref, const std::string_view field, const bool on) {
    in(ref, field).set_active(on);
}

void set_collider(const engine::ObjectRef& ref, const std::string_view field, const bool on) {
    carried<engine::Collider>(ref, field, "collider").set_enabled(on);
}

void one_shot(engine::AudioSource& source, const engine::AudioClip& clip, const float volume) {
    source.set_clip(&clip);
    source.play_one_shot(&clip, volume);
}

void play_clip(const engine::ObjectRef& root, const std::string_view field,
               const engine::AnimationClip& clip) {
    engine::Animation& animation = carried<engine::Animation>(root, field, "Animation");
    // play() takes no argument, so the clip has to be in place before it.
    animation.clip = &clip;
    animation.play();
}

void warn_if_host(const engine::Component& host, const engine::ObjectRef& ref,
                  const std::string_view field, const std::string_view handler) {
    // Read with get() and not in(), so an unset field gives no warning here and does not throw at
    // start.
    const engine::GameObject* target = ref.get();
    // Climbs from the host to the root. A script on Hall/Door/Lock whose field names Hall/Door
    // matches on the second step and logs once.
    for (const engine::GameObject* o = &host.game_object(); o && target; o = o->parent()) {
        if (o == target) {
            host.log().warnf("{}/{}: {} switches off {}, the object that hosts it, and stops "
                             "before its end; put the script on another object",
                             host.game_object().path(), host.type_name(), handler, field);
            return;
        }
    }
}

} // namespace game::doors
