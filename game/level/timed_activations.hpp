// Small timers that move a chapter's set dressing along: sparks and effects that come and go
// after a set number of seconds, effects that remove themselves (one drops an item at the player)
// after their lifetime, dust clouds in turn, the gramophone's sound swapped for a while, two
// sound changes that play a transition sound and then a new one, and a slow spinner.
#pragma once

#include <span>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// Two independent waits from the object's start: Vrema1 brings OBJTrue on, Vrema takes
// OBJFalse away (switched off, or destroyed).
struct SwapTimerRow {
    std::string_view name;
    bool destroys; // OBJFalse is destroyed rather than switched off
};

std::span<const SwapTimerRow> swap_timer_rows();

class TimedSwap final : public engine::Component {
public:
    explicit TimedSwap(const SwapTimerRow& row) : row_(row) {}

    float Vrema = 0.0f;
    float Vrema1 = 0.0f;
    engine::ObjectRef OBJTrue;
    engine::ObjectRef OBJFalse;

    void start() override;

private:
    engine::Routine bring();
    engine::Routine take();
    const SwapTimerRow& row_;
};

// One object switched after Vrema seconds: on when the object starts, off when it starts, or on
// each time Picap is invoked.
struct SwitchTimerRow {
    std::string_view name;
    bool on;       // OBJ goes on (else off)
    bool on_picap; // begun by Picap rather than by the start
};

std::span<const SwitchTimerRow> switch_timer_rows();

class TimedSwitch final : public engine::Component {
public:
    explicit TimedSwitch(const SwitchTimerRow& row) : row_(row) {}

    float Vrema = 0.0f;
    engine::ObjectRef OBJ;

    void start() override;
    engine::Routine Picap();
    void pickup();

private:
    const SwitchTimerRow& row_;
};

// OBJ on after Vrema, OBJ1 on 3.1 s after that.
class SparkFenko final : public engine::Component {
public:
    float Vrema = 0.0f;
    engine::ObjectRef OBJ;
    engine::ObjectRef OBJ1;

    void start() override;

private:
    engine::Routine run();
};

// An effect that counts physics time and removes its own object at the first step past its
// lifetime; the item-dropping kind first leaves a copy of WeaponDroop where PlayerS is then.
class Sparks01 : public engine::Component {
public:
    float LifeTime = 5.1f;
    float RespawnTime = 0.0f;

    void fixed_update() override;

protected:
    virtual void expire() {}
};

class Sparks01I final : public Sparks01 {
public:
    engine::ObjectRef PlayerS;
    engine::AssetRef<engine::Template> WeaponDroop;

protected:
    void expire() override;
};

// Turns its object about its own up axis.
class Spin1 final : public engine::Component {
public:
    float speed = 10.0f;

    void update() override;
};

// Five dust clouds, 3 s apart from the start; they stay.
class DustTimer final : public engine::Component {
public:
    engine::ObjectRef Dust1;
    engine::ObjectRef Dust2;
    engine::ObjectRef Dust3;
    engine::ObjectRef Dust4;
    engine::ObjectRef Dust5;

    void start() override;

private:
    engine::Routine run();
};

// The gramophone's second sound for 17.5 s from the start, then the first again.
class GramafonL3 final : public engine::Component {
public:
    engine::ObjectRef Saund1S;
    engine::ObjectRef Saund2S;

    void start() override;
    void Gramafon();

private:
    engine::Routine restore();
};

// A transition sound, then the new sound, and the script's object goes. SaundJenjLS1 also runs
// the transition sound through the source's own playback.
struct SoundChangeRow {
    std::string_view name;
    bool plays_transition; // the source's own playback starts with Sound2 too
};

std::span<const SoundChangeRow> sound_change_rows();

class SoundChange final : public engine::Component {
public:
    explicit SoundChange(const SoundChangeRow& row) : row_(row) {}

    engine::Ref<engine::AudioSource> SaundPlay;
    engine::AssetRef<engine::AudioClip> Sound1;
    engine::AssetRef<engine::AudioClip> Sound2;
    float openvolum = 0.0f;
    float openvolum2 = 0.0f;

    engine::Routine Saund();
    void Saund2();

private:
    const SoundChangeRow& row_;
};

} // namespace game
