// The activation relay and the tag, swap, spawn, animation and effect triggers.
#include "game/doors/tag_triggers.hpp"

#include "engine/anim/animation.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/doors/door_steps.hpp"
#include "kits/filters/screen_filter.hpp"

namespace game {

namespace {

bool tagged(const engine::Collider& other, const std::string_view tag) {
    return other.game_object().compare_tag(tag);
}

} // namespace

void TargetM::start() {
    // No receiver required: a target without the handler is simply left alone.
    world().send_message(doors::in(Target, "Target"), TargetMessage);
}

void TagTrigger::on_trigger_enter(engine::Collider& other) {
    if (!tagged(other, row_->tag)) {
        return;
    }
    // An object in both lists is switched first and destroyed after. The trigger's own object goes
    // last, once both lists are done; with selfDestroy false the trigger stays and reacts to each
    // further entry.
    if (row_->objects_to_set) {
        for (const engine::ObjectRef& o : objectsToSet) {
            if (engine::GameObject* target = o.get()) {
                target->set_active(active);
            }
        }
    }
    if (row_->objects_to_delete) {
        for (const engine::ObjectRef& o : objectsToDelete) {
            if (engine::GameObject* target = o.get()) {
                world().destroy(*target);
            }
        }
    }
    if (selfDestroy) {
        world().destroy(game_object());
    }
}

void SwapTrigger::on_trigger_enter(engine::Collider& other) {
    if (triggerEnter || !tagged(other, row_->tag)) {
        return;
    }
    // Set before the swap, so a swap cut short by an unset reference is not tried again. It also
    // keeps a TT trigger spent if its object, which is only made inactive, is switched on later.
    triggerEnter = true;
    doors::set_shown(onl, "onl", true);
    if (row_->has_onl1) {
        doors::set_shown(onl1, "onl1", true);
    }
    doors::set_shown(offl, "offl", false);
    if (row_->destroys_itself) {
        world().destroy(game_object());
    } else {
        game_object().set_active(false);
    }
}

void TriggerMolniya::on_trigger_enter(engine::Collider& other) {
    if (triggerEnter || !tagged(other, "Player")) {
        return;
    }
    // With dclosed true the first entry shows onl and hides offl, the second does the opposite.
    // The flip comes last, so an entry that ends early on an unset reference leaves the state as
    // it was. triggerEnter is only read here.
    doors::set_shown(onl, "onl", dclosed);
    doors::set_shown(offl, "offl", !dclosed);
    dclosed = !dclosed;
}

void TriggerAIup::on_trigger_enter(engine::Collider& other) {
    if (triggerEnter || !tagged(other, "Player")) {
        return;
    }
    // Both references are resolved before anything is spawned, so a missing one leaves no stray
    // creature. Only the position of PlayerS is used: the quaternion, written w first, is the
    // identity.
    const engine::Template& creature = doors::in(AIup, "AIup");
    const glm::vec3 at = doors::in(PlayerS, "PlayerS").transform().position();
    scenes().instantiate(creature, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    doors::set_shown(AIdell, "AIdell", false);
}

void TriggerAnimation::on_trigger_enter(engine::Collider& other) {
    if (isPlayed || !tagged(other, "Player")) {
        return;
    }
    engine::Animation& animation =
        doors::carried<engine::Animation>(AnimationObject, "AnimationObject", "Animation");
    animation.play();
    // The sound is optional, the animation is not. isPlayed is set at the very end, so an entry
    // that fails to find the Animation does not use up the trigger.
    if (AnimationSound) {
        engine::audio(world()).play_clip_at_point(AnimationSound.get(),
                                                  AnimationObject->transform().position(), Volume);
    }
    isPlayed = true;
}

void TriggerEffect::set_effect(const bool on) {
    engine::GameObject& camera = doors::in(PlayerCamera, "PlayerCamera");
    // A false result means there was no such filter to switch. The throw leaves before the Serdce
    // line, so the heartbeat does not change without the blur.
    if (!kits::set_filter_enabled(&camera, kits::FilterKind::blur, on)) {
        throw engine::EngineError("PlayerCamera (" + camera.path() + ") has no BlurFilter");
    }
    doors::set_shown(Serdce, "Serdce", on);
}

void TriggerEffect::on_trigger_enter(engine::Collider& other) {
    if (tagged(other, "Player")) {
        set_effect(true);
    }
}

void TriggerEffect::on_trigger_exit(engine::Collider& other) {
    if (tagged(other, "Player")) {
        set_effect(false);
    }
}

} // namespace game
