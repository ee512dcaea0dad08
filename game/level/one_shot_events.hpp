// The chapters' one-shot story events: taking a key or a cassette, a picture or a television that
// changes, a board or a coffin that opens with a clip and a sound, a doll that changes, a scream
// with a lamp that goes out, a child that runs past, corpses that come alive, and the ghost's
// short appearances. None keeps anything across scenes; only the chapter-8 board remembers that
// it was opened once.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// One switch of a swap: the object of a field goes on or off.
struct SwapStep {
    std::string_view field;
    bool on;
};

// A swap member: its class name, the handler scene data invokes, its object fields in
// declaration order and the switches its handler makes, in order.
struct SwapRow {
    std::string_view name;
    std::string_view handler;
    std::span<const std::string_view> fields;
    std::span<const SwapStep> steps;
};

std::span<const SwapRow> swap_rows();

// A handler that switches a fixed list of objects off and on at once; it keeps no state, so a
// second call repeats the same switches. Taking a key this way does not count the key counter.
class SwapOneShot final : public engine::Component {
public:
    explicit SwapOneShot(const SwapRow& row) : objects(row.fields.size()), row_(row) {}

    const SwapRow& row() const { return row_; }
    void Swap();

    // The row's object fields, in its order.
    std::vector<engine::ObjectRef> objects;

private:
    const SwapRow& row_;
};

// A touch on the chapter-1 fuse: its sound, then the quest hint goes.
class ElectricLevel1 final : public engine::Component {
public:
    engine::ObjectRef QestElectric;
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    void Picap();
};

// The chapter-2 fuse: the hint and the sparks go, then its sound.
class ElectricQestL2 final : public engine::Component {
public:
    engine::ObjectRef ActiveE;
    engine::ObjectRef ElectricON;
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;

    void Picap();
};

// The level-2 exit door goes and the ghost's sound plays.
class LevelWinIIDoor final : public engine::Component {
public:
    engine::ObjectRef DoorClose;
    engine::AssetRef<engine::AudioClip> NerriSound;
    engine::Ref<engine::AudioSource> NerriSaund1;

    void DoorWin();
};

// The clock opens: it stops answering taps, plays its opening clip and sound.
class ClockAnim final : public engine::Component {
public:
    engine::ObjectRef TriggerClock;
    engine::ObjectRef ClockAnimationRoot;
    engine::AssetRef<engine::AnimationClip> ClockOpen;
    engine::AssetRef<engine::AudioClip> openSound;

    void Picap();
};

// A voice-over with its subtitle.
class AudioPlayLevel final : public engine::Component {
public:
    engine::Ref<engine::AudioSource> SaundLevel;
    engine::AssetRef<engine::AudioClip> Aidio1;
    engine::ObjectRef AudioText1;

    void Sobitie1();
};

// The battery appears 2 s after the object starts.
class ClearDataL1 final : public engine::Component {
public:
    engine::ObjectRef Batt;

    void start() override;

private:
    engine::Routine appear();
};

// The doll changes, then the lamp goes out.
class KuklaONOFF final : public engine::Component {
public:
    engine::ObjectRef Kukla1;
    engine::ObjectRef Kukla2;
    engine::ObjectRef LampaON;
    engine::ObjectRef LampaOFF;

    engine::Routine Kukla();
};

// The chapter-8 board: each tap plays its opening; the quest message and its menu come only
// after the first opening.
class DoskaLevel8 final : public engine::Component {
public:
    engine::ObjectRef DoskaRoot;
    engine::ObjectRef DoskaOFFpicap;
    engine::AssetRef<engine::AnimationClip> OpenDoska;
    engine::AssetRef<engine::AudioClip> openSound;
    float openvolum = 0.0f;
    bool dclosed = true;
    engine::ObjectRef QestMenu;
    engine::ObjectRef QestSMS;
    engine::ObjectRef QestOFF;

    void Picap();
    void SMS();

private:
    engine::Routine open();
};

// The chapter-9 coffin opens with thunder and a new level sound; it answers one tap.
class GrobOpenL9 final : public engine::Component {
public:
    engine::ObjectRef GrobAnimationRoot;
    engine::ObjectRef GrobOFFpicap;
    engine::AssetRef<engine::AnimationClip> GrobOpen;
    engine::AssetRef<engine::AudioClip> openSound;
    float openvolum = 0.0f;
    engine::ObjectRef QuessaCUB;
    engine::Ref<engine::AudioSource> Grom;
    engine::AssetRef<engine::AudioClip> GromSaund;
    engine::Ref<engine::AudioSource> Level;
    engine::AssetRef<engine::AudioClip> SmaneSaund;
    engine::ObjectRef CubQuessa;
    engine::ObjectRef DoorOpen;
    engine::ObjectRef DoorClose;

    engine::Routine Picap();
};

// A code number is taken: its trigger goes, and a relay is switched on 1 s later.
class QestCodeLS1 final : public engine::Component {
public:
    engine::ObjectRef DoorCloseTrigger;
    engine::Ref<engine::AudioSource> openCartina;
    engine::AssetRef<engine::AudioClip> openSound;
    engine::ObjectRef TargetM;
    engine::ObjectRef PicapNamber;

    engine::Routine Picap();
};

// The scream: 2 s after the start the girl goes and the lamp goes out, its sound just after.
class DorikaKrik final : public engine::Component {
public:
    engine::ObjectRef LampOFF;
    engine::ObjectRef LampON;
    engine::ObjectRef DorikaOFF;
    engine::ObjectRef LampOFFSaund;

    void start() override;

private:
    engine::Routine scream();
};

// The chapter-6 scream: a light at once, then the relay, the exit and the level end together.
class DorikaKrik06 final : public engine::Component {
public:
    engine::ObjectRef CubEx;
    engine::ObjectRef PoinLite;
    engine::ObjectRef LevelWin;
    engine::ObjectRef TargetM;
    engine::ObjectRef Krik;
    engine::ObjectRef SSS;

    void start() override;

private:
    engine::Routine scream();
};

// The child runs past when the object starts.
class RebenokRUUN final : public engine::Component {
public:
    engine::ObjectRef RebonokAnimationRoot;
    engine::AssetRef<engine::AnimationClip> RebenokRun;

    void start() override;
};

// A corpse comes alive with a sound and is gone PauseOBJ seconds later.
class AnimatorStart final : public engine::Component {
public:
    engine::ObjectRef Trup;
    engine::Ref<engine::AudioSource> ZvukSource;
    engine::AssetRef<engine::AudioClip> playSound;
    float PauseOBJ = 0.0f;

    void start() override;

private:
    engine::Routine rise();
};

// A corpse comes alive and groans every 20.8 s for as long as the object is active.
class TrupAnimatorON final : public engine::Component {
public:
    engine::ObjectRef Trup;
    engine::Ref<engine::AudioSource> ZvukSource;
    engine::AssetRef<engine::AudioClip> playSound;

    void start() override;

private:
    engine::Routine groan();
};

// A ghost appearance member: what it does after enabling the ghost's animator, how long the
// ghost stays, and the fields it has besides Nerri.
struct GhostRow {
    std::string_view name;
    float stay;          // seconds from the start to the destruction (or to Effect)
    bool effect;         // Effect on after `stay`, then 1 s more
    bool plays_sound;    // NerriSound on NerriSaund1 at the start
    bool switches_saund; // Saund on at the start
};

std::span<const GhostRow> ghost_rows();

// The ghost is shown for a few seconds when the object starts; then the ghost and the script's
// own object (with everything else on it) are destroyed.
class GhostAppearance final : public engine::Component {
public:
    explicit GhostAppearance(const GhostRow& row) : row_(row) {}

    const GhostRow& row() const { return row_; }

    engine::ObjectRef Nerri;
    engine::ObjectRef Effect;
    engine::ObjectRef Saund;
    engine::AssetRef<engine::AudioClip> NerriSound;
    engine::Ref<engine::AudioSource> NerriSaund1;

    void start() override;

private:
    engine::Routine appear();
    const GhostRow& row_;
};

} // namespace game
