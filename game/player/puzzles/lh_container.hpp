// The lock container: a safe, box or door that a lock puzzle guards. Used while locked, it takes
// the player out of play and copies its lock puzzle (a template, or an object of the scene, see
// LockObject) to the player; once a solved puzzle has unlocked it and used it again, it sends its
// activate list of messages by name (an `opendoor` to a door, or its own `AnimateContainer`,
// which gives the controls back). A failed puzzle makes it send its fail list.
//
// The rig it switches is the player camera's camera component and the colliders of the HUD
// buttons (`rig`); references that scene data leaves unset are skipped. The lock kinds it knows, in
// the order it looks for them on a lock object, are in k_lock_kinds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/copy_map.hpp"
#include "engine/core/registry.hpp"
#include "game/player/player_rig.hpp"
#include "kits/lockkit/lock_kinds.hpp"

namespace game {

// The lock components a container looks for on its lock object, first match wins.
inline constexpr std::string_view k_lock_kinds[] = {"LHpickLock", "LHsafeLock", "LHbombLock",
                                                    "LHpanelLock"};

// One message of a container's lists: scene data writes {"receiver": "Path", "method": "Name"}.
struct MessageEntry {
    engine::ObjectRef receiver;
    std::string method;

    static MessageEntry field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);
    void remap_refs(const engine::CopyMap& map) { engine::remap_refs(receiver, map); }
};

// The lock puzzle a container copies on use: a template of the asset table (scene data writes
// its name) or an object of the scene ({"object": "Path"}), usually kept switched off, whose copy
// keeps the references it has to the scene's objects (its container, the player) and is
// switched on.
struct LockObject {
    engine::AssetRef<engine::Template> asset;
    engine::ObjectRef object;

    explicit operator bool() const { return asset || object; }
    static LockObject field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);
    void remap_refs(const engine::CopyMap& map) { engine::remap_refs(object, map); }
};

class LHcontainer final : public kits::LockReceiver {
public:
    LockObject lockobj;
    std::string activatorTag = "Player";
    engine::ObjectRef activator;
    PlayerRig rig{rig_row("LHcontainer")}; // PlayerCamera, HudoPause, HudoRun, HudoForvard, ...
    std::vector<MessageEntry> activateFunctions;
    std::vector<MessageEntry> failFunctions;
    std::string activateAnimation = "Take 001";
    engine::AssetRef<engine::AudioClip> soundLocked;
    engine::AssetRef<engine::AudioClip> soundActivate;
    std::string requiredTool;
    int index = 0;
    bool activatorDetected = false;
    engine::Transform* thisTransform = nullptr;

    // Carried for scene data; nothing reads them.
    std::string lockedCaption = "Locked Door";
    std::string unlockedCaption = "Open Door";
    float captionWidth = 300.0f;
    float captionHeight = 100.0f;
    std::string activateButton = "Fire1";
    float detectDistance = 3.0f;
    float detectAngle = 180.0f;
    float timeSinceTap = 0.0f;
    std::string controlsType;
    static int picksLeft;

    void start() override;

    void Activate() override;
    void FailActivate() override;
    // A kit lock it spawned has left: the rig comes back, whether the lock was picked, broken or
    // given up.
    void LockLeft() override;
    void AnimateContainer();
    void ManualActivate();
    bool CheckRequiredTool() const;

private:
    void send_all(const std::vector<MessageEntry>& entries) const;
    void play_once(const engine::AssetRef<engine::AudioClip>& clip, std::string_view field) const;
};

// Switches the rig of the container on `lock_parent` back on: how the puzzles that carry no HUD
// references of their own (the bomb, the safe in front of the camera) give back what the
// container took when it was used. Nothing when the reference is unset or gone or names no
// container.
void give_container_rig_back(const engine::ObjectRef& lock_parent);

} // namespace game
