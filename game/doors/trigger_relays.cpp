// The trigger relays, the delayed relay, the damage zones, the teleporter and the awaited-object
// trigger.
#include "game/doors/trigger_relays.hpp"

#include "engine/core/world.hpp"
#include "game/doors/door_steps.hpp"
#include "kits/filters/screen_filter.hpp"

namespace game {

namespace Utility {

// An empty tag in the row lets every collider through. The collider goes along with the event, so
// listeners can tell who caused it.
void TriggerRelay::pass(const TriggerEvent& list, engine::Collider& other) {
    if (!row_->tag.empty() && !other.game_object().compare_tag(row_->tag)) {
        return;
    }
    list.invoke(world(), engine::Ref<engine::Component>(&other));
}

// Goes through the engine's delayed call by name. Calling the DoInvoke handler directly fires the
// events without the delay.
void DelayedInvoker::Invoke() {
    invoke("DoInvoke", delay);
}

void DelayedInvoker::DoInvoke() {
    events.invoke(world());
}

} // namespace Utility

// Unlike TriggerRelay, the listeners are not told which collider came in.
void PlayerEnterTrigger::on_trigger_enter(engine::Collider& other) {
    if (other.game_object().compare_tag("Player")) {
        onPlayerEnter.invoke(world());
    }
}

// ---------------------------------------------------------------- damage zones

bool DamageZone::ignores(const engine::Collider& other) const {
    return ignoreMask.contains(other.game_object().layer());
}

// Damage is an output: each call overwrites it, whatever the scene put there. With DamageLow 5 and
// DamageHigh 10 the result lies between them if VaryDamage is on, and is 10 if it is off.
float DamageZone::next_amount() {
    Damage = VaryDamage ? random().range(DamageLow, DamageHigh) : DamageHigh;
    return Damage;
}

void DamageZone::hurt(const engine::Collider& other, const float amount) {
    // Whatever has no receiver is simply not hurt.
    world().send_message(other.game_object(), DamageMethodName, amount);
}

void Trigger_Damage::start() {
    m_Audio =
        engine::CompRef<engine::AudioSource>(game_object().get_component<engine::AudioSource>());
}

void Trigger_Damage::blow(const engine::Collider& other) {
    if (ignores(other)) {
        return;
    }
    const float amount = next_amount();
    // A zone without a source of its own still hurts; it only stays silent.
    engine::AudioSource* source = m_Audio.get();
    if (!m_DamageSounds.empty() && source != nullptr) {
        const float pitch = random().range(SoundDamagePitch.x, SoundDamagePitch.y);
        // Scaling by the time scale makes the sound follow slow motion: a drawn pitch of 1.2 at
        // time scale 0.5 plays at 0.6.
        source->set_pitch(pitch * static_cast<float>(time().time_scale));
        const int count = static_cast<int>(m_DamageSounds.size());
        // Relies on range leaving out its upper end for whole numbers: with three sounds the index
        // must be 0, 1 or 2. The emptiness test above keeps count at 1 or more.
        const auto& clip = m_DamageSounds[static_cast<std::size_t>(random().range(0, count))];
        source->play_one_shot(clip.get());
    }
    hurt(other, amount);
}

void Trigger_Damage1::set_effect(const bool on) {
    engine::GameObject& camera = doors::in(PlayerCamera, "PlayerCamera");
    if (!kits::set_filter_enabled(&camera, kits::FilterKind::drunk_wobble, on)) {
        throw engine::EngineError("PlayerCamera (" + camera.path() + ") has no DrunkWobbleFilter");
    }
    doors::set_shown(Serdce, "Serdce", on);
}

void Trigger_Damage1::on_trigger_enter(engine::Collider& other) {
    if (!other.game_object().compare_tag("Player")) {
        return;
    }
    // ignoreMask holds back only the damage; a player on an ignored layer still gets the camera
    // effect. Hurting comes first, so an unset camera does not prevent it.
    if (!ignores(other)) {
        hurt(other, next_amount());
    }
    set_effect(true);
}

// There is no tag test here, so anything outside ignoreMask is hurt while it stays. The amount is
// dealt per stay event and is not scaled by elapsed time.
void Trigger_Damage1::on_trigger_stay(engine::Collider& other) {
    if (!ignores(other)) {
        hurt(other, next_amount());
    }
}

void Trigger_Damage1::on_trigger_exit(engine::Collider& other) {
    if (other.game_object().compare_tag("Player")) {
        set_effect(false);
    }
}

// ---------------------------------------------------------------- teleport

void Teleport::on_trigger_enter(engine::Collider& other) {
    if (teleported || !other.game_object().compare_tag("Player")) {
        return;
    }
    Teleport& partner = doors::in(target, "target");
    // Must precede the move: the player arrives inside the partner's trigger, which would
    // otherwise send him straight back.
    partner.teleported = true;
    other.game_object().transform().set_position(partner.transform().position());
    if (engine::AudioSource* source = SaundTeleport.get()) {
        source->set_clip(TeleportSaund.get());
        source->play();
    }
    // The pair works once, as both ends are removed after the jump.
    world().destroy(partner.game_object());
    world().destroy(game_object());
}

// ---------------------------------------------------------------- awaited object

bool EventTrig::awaited(const engine::Collider& other) const {
    // The match is by object name, not identity, so another object with the same name as Trigger
    // counts too. Both references must still be alive, and DestroyYesNo set true turns off the
    // enter and exit reactions alike.
    const engine::GameObject* nach = NachObject.get();
    const engine::GameObject* trigger = Trigger.get();
    return nach != nullptr && trigger != nullptr && !DestroyYesNo &&
           other.game_object().name() == trigger->name();
}

void EventTrig::on_trigger_enter(engine::Collider& other) {
    // awaited has already checked NachObject, hence the plain dereference. Once an exit has set
    // count to 1, coming back does not show the object again.
    if (awaited(other) && count == 0) {
        NachObject->set_active(true);
    }
}

void EventTrig::on_trigger_exit(engine::Collider& other) {
    // Starts the countdown in update. A repeated exit changes nothing, since tim is not reset
    // here.
    if (awaited(other)) {
        count = 1;
    }
}

void EventTrig::update() {
    if (count != 1) {
        return;
    }
    tim += time().delta_time();
    // The comparison is strict: with TimeDestroy 3 and frames of 0.5 seconds, the sixth frame
    // reaches 3.0 and waits, and the seventh, at 3.5, destroys.
    if (tim > TimeDestroy) {
        // Each object is looked up afresh, since either may have gone during the countdown; the
        // other is still destroyed.
        if (engine::GameObject* trigger = Trigger.get()) {
            world().destroy(*trigger);
        }
        if (engine::GameObject* nach = NachObject.get()) {
            world().destroy(*nach);
        }
        count = 0;
        tim = 0.0f;
    }
}

} // namespace game
