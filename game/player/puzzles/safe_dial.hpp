// The safe-cracking puzzle: a combination dial on a safe door and a stethoscope. The player
// drags the stethoscope over the door (a finger on the right of the screen) to find the spot
// where the clicks are loudest and turns the dial (a finger on the left) alternately left and
// right; each number reached while turning the expected way clicks, the whole combination opens
// the lock container on `lockParent`, and enough wrong-way travel starts the combination over.
//
// Two members share the core, by the table below: `LHsafeLock1` comes into play through scene
// data in front of the main camera and has an "Abort" button and help text; `LHsafeLock` is
// spawned by a container, takes the player rig away and gives it back when it ends. `Exit` is
// scene-bound for both, so that a button of the puzzle's own may offer the way out that the
// spawned member has no control for; the safe then stays locked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/gui/gui.hpp"
#include "engine/render/camera.hpp"
#include "game/player/player_rig.hpp"
#include "kits/lockkit/lock_kinds.hpp"

namespace game {

struct SafeDialRow {
    std::string_view name;
    bool spawned; // LHsafeLock: own camera, rig by tags, door collider, no on-screen controls
};

inline constexpr SafeDialRow k_safe_dial_rows[] = {
    {"LHsafeLock1", false},
    {"LHsafeLock", true},
};

class SafeDial final : public kits::LockKind {
public:
    explicit SafeDial(const SafeDialRow& row) : rig(rig_row(row.name)), row(row) {
        requiredTool = "safecracking tools";
    }

    engine::ObjectRef dial;
    float dialSpeed = 100.0f;
    float dialTarget = 0.0f;
    std::vector<int> sequence;
    int sequenceIndex = 0;
    int direction = 1;
    float dialReset = 20.0f;
    float dialResetCount = 0.0f;
    engine::ObjectRef stethoscope;
    engine::ObjectRef hotspotObject;
    glm::vec3 hotspot{0.0f};
    float hotspotRange = 0.05f;
    float hotspotFalloff = 0.1f;
    bool randomHotspot = true;
    float focus = 0.0f;
    float focusSpeed = 1.0f;
    int lockState = 0;
    PlayerRig rig; // PlayerCamera; for LHsafeLock also HudoPause, HudoRun, HudoForvard, ...
    engine::AssetRef<engine::AudioClip> soundTurn;
    engine::AssetRef<engine::AudioClip> soundClick;
    engine::AssetRef<engine::AudioClip> soundReset;
    engine::AssetRef<engine::AudioClip> soundUnlock;
    engine::AssetRef<engine::AudioClip> soundFail;
    std::string controlsType;
    bool touchStethoscope = false;
    int touchStethoscopeIndex = -1;
    bool touchDial = false;
    int touchDialIndex = -1;
    engine::ObjectRef mobileIcons;
    float cameraOffset = 2.0f;
    engine::Rect abortRect{0.0f, 0.0f, 100.0f, 50.0f};
    std::string abortText = "Abort";
    std::string description;
    std::string descriptionMobile;
    engine::Ref<engine::Camera> cameraObject;
    engine::ObjectRef OpenDoor;
    bool lockCursorOnExit = false;

    void start() override;
    void update() override;
    void on_gui() override;

    void DialLeft(float multiplier);
    void DialRight(float multiplier);
    void DialRotate();
    void Reset();
    void CheckTouch();
    engine::Routine Unlock();
    engine::Routine Fail();
    void Exit();

    // The dial's whole-number step for an angle (a half goes to the even neighbour).
    static int step_of(float angle);

    const SafeDialRow& row;

private:
    // Turning the expected way: the number under the mark, when it is the next of the
    // combination, is entered with a click and the expected way turns round.
    void try_number();
    void listen();
    // The finger movement that turns the dial this frame (0 without a dial finger).
    float dial_finger_move() const;
    engine::AudioSource* source() const;
    void play_once(const engine::AssetRef<engine::AudioClip>& clip) const;
};

} // namespace game
