// The plug-panel puzzle: a panel of slots, some holding plugs, each plug trailing a wire to a
// fixed point. The player taps a plug to pull it out and an empty slot to plug it in, with a
// limited number of moves; the panel is solved when every plug sits in a correct slot and no
// two wires cross, and fails when the moves run out first. A lock container spawns it and hears
// the outcome through `lockParent`.
//
// The pointer is touch 0; the pointer ray skips trigger colliders so that the wires' crossing
// triggers do not swallow taps meant for the slots behind them. A slot marker's colour is the
// "_Color" of its renderer's own material.
//
// Two things differ from a plain reading of the steps, each to keep the puzzle honest: taps are
// ignored for the whole of a plug-in, also in the pause between its two moves (the plug is still
// in hand then, and a second tap would count a second move); and the check a panel makes when it
// starts waits for one physics step after the wires are laid, since whether two wires cross is
// only known once their triggers have met.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/copy_map.hpp"
#include "engine/core/registry.hpp"
#include "engine/gui/gui.hpp"
#include "engine/render/camera.hpp"
#include "game/player/player_rig.hpp"
#include "kits/lockkit/lock_kinds.hpp"

namespace game {

// A plug and the object its wire runs to: {"plug": "Path", "end": "Path"}.
struct PlugEntry {
    engine::ObjectRef plug;
    engine::ObjectRef end;

    static PlugEntry field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);
    void remap_refs(const engine::CopyMap& map) {
        engine::remap_refs(plug, map);
        engine::remap_refs(end, map);
    }
};

class LHpanelLock final : public kits::LockKind {
public:
    LHpanelLock() = default;

    engine::Ref<engine::Camera> cameraObject;
    std::vector<PlugEntry> plugs;
    int movesLeft = 10;
    engine::Color colorSlotCorrect{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color colorSlotWrong{1.0f, 0.0f, 0.0f, 1.0f};
    engine::ObjectRef currentSlot;
    engine::ObjectRef currentPlug;
    bool success = false;
    bool failure = false;
    bool isMoving = false;
    engine::AssetRef<engine::AudioClip> soundPlugOut;
    engine::AssetRef<engine::AudioClip> soundPlugIn;
    engine::AssetRef<engine::AudioClip> soundUnlock;
    engine::AssetRef<engine::AudioClip> soundFail;
    std::string movesLeftText = "Moves left: ";
    engine::Rect movesLeftRect{0.0f, 50.0f, 100.0f, 50.0f};
    std::string movesLeftRUText = "PPPPPP ";
    engine::Rect movesLeftRURect{0.0f, 50.0f, 100.0f, 50.0f};
    std::string description =
        "Click on a plug to pick it up, then click on an empty slot to plug it in.\nPut all the "
        "plugs in the correct slots and don't let the wires intersect.";
    std::string descriptionMobile =
        "Tap on a plug to pick it up, then tap on an empty slot to plug it in.\nPut all the "
        "plugs in the correct slots and don't let the wires intersect.";
    std::string controlsType;
    bool lockCursorOnExit = false;
    PlayerRig rig{rig_row("LHpanelLock")}; // found by tags at start, not set by scene data
    engine::ObjectRef OpenDoor;
    std::string abortText = "Abort";

    void start() override;
    void update() override;
    void on_gui() override;

    void UpdateWires();
    void CheckSuccess();
    void PlugOut();
    engine::Routine PlugIn(engine::ObjectRef plugSlot);
    engine::Routine MoveTo(engine::ObjectRef movedObject, glm::vec3 targetPosition, float moveTime);
    engine::Routine Unlock();
    engine::Routine Fail();
    void Exit();

private:
    engine::Routine check_once_wires_met();
    void play_once(const engine::AssetRef<engine::AudioClip>& clip) const;

    bool plugging_ = false; // a PlugIn runs
};

} // namespace game
