// The mechanism repair puzzle: a broken mechanism (`CubLevel`) that needs two parts lying
// elsewhere in the chapter (`ZPPicap`). A tap on the mechanism plays a close-up that shows how
// far the repair has come; once both parts are picked up the close-up fits them and swaps the
// broken mechanism for the repaired one. The repair state is the static `CubLevel::mainCount`:
// 3 with no part, 2 with one, 1 with both.
#pragma once

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/player/player_rig.hpp"

namespace game {

class CubLevel final : public engine::Component {
public:
    static int mainCount;
    static void reset_statics() { mainCount = 2; }

    bool mainCount3 = true;
    bool mainCount2 = true;
    bool mainCount1 = true;
    engine::ObjectRef Cub1VS;
    engine::ObjectRef Cub2VS;
    PlayerRig rig{rig_row("CubLevel")}; // Camera1, Camera2, Pause
    engine::ObjectRef CameraOBJ;
    engine::ObjectRef PicapCub;
    engine::ObjectRef Povorot;
    engine::ObjectRef KeyInfo;
    engine::ObjectRef TextLebel1;
    engine::ObjectRef TextAnimationRoot;
    engine::AssetRef<engine::AnimationClip> TextOpen;
    engine::AssetRef<engine::AnimationClip> TextClose;
    engine::ObjectRef KeyNotFind;
    engine::ObjectRef KeyFind;
    engine::ObjectRef PazzlePolomal;
    engine::ObjectRef PazzleWin;
    engine::ObjectRef Target;
    std::string TargetMessage;
    engine::ObjectRef Target1;
    std::string TargetMessage1;

    void start() override;
    void CubPicap();

    engine::Routine NoneFound();
    engine::Routine OneFound();
    engine::Routine BothFound();

private:
    // The taps go, the begin message is sent, the close-up camera shows and the rig goes.
    void begin_close_up() const;
    // The hint panel and the caption of the first two close-ups: shown, then gone with the
    // close-up, when the end message is sent and the rig and the taps come back.
    void open_caption() const;
    void end_caption_close_up() const;
    void set_rig(bool on) const;
    void set_taps(bool on) const;
    void send(const engine::ObjectRef& target, const std::string& message) const;
    void play_text(const engine::AssetRef<engine::AnimationClip>& clip, const char* field) const;
};

class ZPPicap final : public engine::Component {
public:
    static int Count;
    static void reset_statics() { Count = 3; }

    bool Count2 = true;
    bool Count1 = true;
    engine::ObjectRef Cub02;
    engine::ObjectRef Cub01;
    engine::ObjectRef Cub0;
    engine::ObjectRef ZP;
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    void start() override;
    void Picap();
};

} // namespace game
