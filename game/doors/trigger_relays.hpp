// Trigger volumes that hand their contacts on: the relays that raise scene-bound lists with the
// collider that entered, stayed or left (filtered by tag), the player-entry trigger the fleeing
// runner listens to, a delayed relay, the two damage zones that hurt whatever stands in them on
// every physics step, the paired one-way teleporter, and a trigger that waits for one named
// object to come and go before it clears both away.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"

namespace game {

namespace Utility {

struct RelayRow {
    std::string_view name; // the class name scene data uses
    std::string_view tag;  // empty: every collider passes
};

// clang-format off
inline constexpr std::array<RelayRow, 5> k_relay_rows = {{
    // class                       passes a contact on when the collider's tag is
    {"Utility.Trigger",            ""},
    {"Utility.PlayerTrigger",      "Player"},
    {"Utility.MMonstrTrigger",     "Monstr"},
    {"Utility.PlayerCameraT",      "CameraT"},
    {"Utility.PlayerCameraTOFF",   "CameraTOFF"},
}};
// clang-format on

// Raises onEnter, onStay (every physics step inside) and onExit with the collider.
class TriggerRelay final : public engine::Component {
public:
    using TriggerEvent = engine::EventList; // its listeners take the collider

    explicit TriggerRelay(const RelayRow& row) : row_(&row) {}
    const RelayRow& row() const { return *row_; }

    TriggerEvent onEnter;
    TriggerEvent onStay;
    TriggerEvent onExit;

    void on_trigger_enter(engine::Collider& other) override { pass(onEnter, other); }
    void on_trigger_stay(engine::Collider& other) override { pass(onStay, other); }
    void on_trigger_exit(engine::Collider& other) override { pass(onExit, other); }

private:
    void pass(const TriggerEvent& list, engine::Collider& other);
    const RelayRow* row_;
};

// Raises `events` after `delay` seconds of game time, once for every Invoke.
class DelayedInvoker final : public engine::Component {
public:
    float delay = 0.0f;
    engine::EventList events;

    void Invoke();
    void DoInvoke();
    // Only Invoke calls made after it wait the new delay.
    void SetDelay(float seconds) { delay = seconds; }
};

} // namespace Utility

// Raises onPlayerEnter when a collider tagged "Player" enters.
class PlayerEnterTrigger final : public engine::Component {
public:
    engine::EventList onPlayerEnter;
    // Code adds and removes its listeners here.
    engine::EventList& OnPlayerEnter() { return onPlayerEnter; }

    void on_trigger_enter(engine::Collider& other) override;
};

// The fields both damage zones share and how they work out one blow.
class DamageZone : public engine::Component {
public:
    float DamageHigh = 0.01f;
    float DamageLow = 0.001f;
    float Damage = 0.0f; // the last amount sent
    std::string DamageMethodName = "Damage";
    bool VaryDamage = true;
    engine::LayerMask ignoreMask{0};

protected:
    bool ignores(const engine::Collider& other) const;
    // Draws (or takes) the amount and keeps it in Damage.
    float next_amount();
    void hurt(const engine::Collider& other, float amount);
};

// Hurts everything not on an ignored layer on entry and on every physics step inside, with a
// hurt sound at a pitch that follows the game's time scale.
class Trigger_Damage final : public DamageZone {
public:
    engine::CompRef<engine::AudioSource> m_Audio;
    std::vector<engine::AssetRef<engine::AudioClip>> m_DamageSounds;
    glm::vec2 SoundDamagePitch{1.0f, 1.5f};

    void start() override;
    void on_trigger_enter(engine::Collider& other) override { blow(other); }
    void on_trigger_stay(engine::Collider& other) override { blow(other); }

private:
    void blow(const engine::Collider& other);
};

// The player's damage zone: the player's entry also turns the drunk wobble on the player camera
// and the heartbeat on (whatever its layer), the player's leaving turns them off; every step
// inside hurts whatever is not on an ignored layer.
class Trigger_Damage1 final : public DamageZone {
public:
    engine::ObjectRef Serdce;
    engine::ObjectRef PlayerCamera;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

private:
    void set_effect(bool on);
};

// One half of a teleporter pair: the player entering is put at the partner and both go.
class Teleport final : public engine::Component {
public:
    bool teleported = false;
    engine::CompRef<Teleport> target;
    engine::AssetRef<engine::AudioClip> TeleportSaund;
    engine::CompRef<engine::AudioSource> SaundTeleport;

    void on_trigger_enter(engine::Collider& other) override;
};

// Shows NachObject when an object named like Trigger enters; once it has left, after
// TimeDestroy seconds, destroys both.
class EventTrig final : public engine::Component {
public:
    engine::ObjectRef NachObject;
    engine::ObjectRef Trigger;
    bool DestroyYesNo = false; // true switches it off
    float TimeDestroy = 0.0f;
    int count = 0; // 1 while the removal timer runs
    float tim = 0.0f;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void update() override;

private:
    bool awaited(const engine::Collider& other) const;
};

} // namespace game
