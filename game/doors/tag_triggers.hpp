// How a chapter's events set each other off: the activation relay TargetM (switched on by a
// pick-up, a cut-scene or a level script, it calls one handler by name on another object when it
// starts), the tag triggers that switch, destroy and remove objects when something with their
// tag walks in, and the one-shot and toggling triggers that swap objects, spawn a creature, play
// an animation or switch the player camera's blur.
//
// A reference that scene data left unset (or whose object is gone) ends the reaction with one
// logged line naming the field; a gone entry of a list is skipped, so the rest of the list still
// happens (two triggers may well remove the same object).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace game {

// The activation relay. It acts in its start step, which runs once in the component's life:
// switching the relay object off and on again never repeats the call.
class TargetM final : public engine::Component {
public:
    engine::ObjectRef Target;
    std::string TargetMessage;

    void start() override;
};

// ---------------------------------------------------------------- tag triggers

struct TagTriggerRow {
    std::string_view name; // the class name scene data uses
    std::string_view tag;
    bool objects_to_set;    // has `objectsToSet`
    bool objects_to_delete; // has `objectsToDelete`
    bool active;            // has `active` (without it nothing is switched)
};

// clang-format off
inline constexpr std::array<TagTriggerRow, 6> k_tag_trigger_rows = {{
    // class                     tag       objectsToSet objectsToDelete active
    {"TriggerPlayer",            "Player", true,        true,           true},
    {"TriggerMonstr",            "Monstr", true,        true,           true},
    {"TriggerKey",               "Key",    true,        true,           true},
    {"TriggerFomka",             "Lom",    true,        false,          true},
    {"setActiveOnTriggerEnterI", "Player", true,        false,          true},
    {"destroyOnTriggerEnter",    "Player", false,       true,           false},
}};
// clang-format on

class TagTrigger final : public engine::Component {
public:
    explicit TagTrigger(const TagTriggerRow& row) : row_(&row) {}
    const TagTriggerRow& row() const { return *row_; }

    std::vector<engine::ObjectRef> objectsToSet;
    std::vector<engine::ObjectRef> objectsToDelete;
    bool active = true;
    bool selfDestroy = true;

    void on_trigger_enter(engine::Collider& other) override;

private:
    const TagTriggerRow* row_;
};

// ---------------------------------------------------------------- one-shot swaps

// TT, MonstrDead and Trigger2OnOff: the first entry of their tag shows `onl` (and `onl1`),
// hides `offl` and takes the trigger away.
struct SwapTriggerRow {
    std::string_view name;
    std::string_view tag;
    bool has_onl1;
    bool destroys_itself; // otherwise its object is made inactive
};

// clang-format off
inline constexpr std::array<SwapTriggerRow, 3> k_swap_trigger_rows = {{
    // class          tag       onl1   then destroyed (else inactive)
    {"TT",            "Player", false, false},
    {"MonstrDead",    "Monstr", false, true},
    {"Trigger2OnOff", "Player", true,  true},
}};
// clang-format on

class SwapTrigger final : public engine::Component {
public:
    explicit SwapTrigger(const SwapTriggerRow& row) : row_(&row) {}
    const SwapTriggerRow& row() const { return *row_; }

    engine::ObjectRef onl;
    engine::ObjectRef onl1;
    engine::ObjectRef offl;
    bool triggerEnter = false;

    void on_trigger_enter(engine::Collider& other) override;

private:
    const SwapTriggerRow* row_;
};

// Lightning: every entry of the player flips `onl` and `offl`.
class TriggerMolniya final : public engine::Component {
public:
    engine::ObjectRef onl;
    engine::ObjectRef offl;
    bool triggerEnter = false; // scene data may set it to switch the trigger off
    bool dclosed = true;

    void on_trigger_enter(engine::Collider& other) override;
};

// Every entry of the player spawns a creature at `PlayerS` and hides `AIdell`.
class TriggerAIup final : public engine::Component {
public:
    engine::AssetRef<engine::Template> AIup;
    engine::ObjectRef AIdell;
    engine::ObjectRef PlayerS;
    bool triggerEnter = false; // scene data may set it to switch the trigger off

    void on_trigger_enter(engine::Collider& other) override;
};

// The player's first entry plays the default clip of `AnimationObject`, with a sound there.
class TriggerAnimation final : public engine::Component {
public:
    engine::ObjectRef AnimationObject;
    engine::AssetRef<engine::AudioClip> AnimationSound;
    float Volume = 0.5f;
    bool isPlayed = false;

    void on_trigger_enter(engine::Collider& other) override;
};

// While the player is inside: the player camera's blur and the heartbeat are on.
class TriggerEffect final : public engine::Component {
public:
    engine::ObjectRef PlayerCamera;
    engine::ObjectRef Serdce;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

private:
    void set_effect(bool on);
};

} // namespace game
