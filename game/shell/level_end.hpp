// How a chapter ends: the screen fades to black, the camcorder is saved, the player rig's two
// roots are destroyed and the next scene of the chain loads at once. One sequence serves every
// chapter exit; the exits differ only in how they start, how they reach the roots, the fade
// speed, the save point, an extra first step, the wait and the scene loaded. Also here: the
// finale before the last chapter (a cut-scene before the sequence), three steps that lead into a
// chapter end, and the bonus exit that counts a bonus once per installation.
#pragma once

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"

namespace game {

enum class Entry {
    start, // when the object is switched on
    picap  // when scene data invokes Picap (the player uses the exit)
};
enum class Roots {
    tags,  // the objects tagged "Player" and "Hudo" when the object starts (fields Player, Hudo)
    fields // the fields Player and PlayerHudo
};
enum class SaveOrder {
    none,
    before, // the save point is switched on before the fade is written
    after   // after it, in the same step
};
enum class FirstStep {
    none,
    tv_off, // TVCub off
    finale  // the cut-scene of LevelWin9L runs first; the sequence is its routine endlevel
};

struct LevelEndRow {
    const char* name; // the class name scene data uses
    Entry entry;
    Roots roots;
    float fade_speed;
    const char* save; // the save point's field, nullptr when the exit does not save
    SaveOrder save_order;
    FirstStep first_step;
    float wait;          // seconds of game time between the fade and the destroy
    const char* scene;   // nullptr: the scene named in the field Win
    const char* routine; // the public name of the sequence, "" when it is the start itself
};

// clang-format off
inline constexpr LevelEndRow k_level_end_rows[] = {
    // class           entry         roots          fade  save        order              first step         wait  scene          routine
    {"WinLevel01",      Entry::start, Roots::tags,   0.5f, "Batt",     SaveOrder::after,  FirstStep::none,   2.0f, "Load4",       "Dead"},
    {"WinLevel02",      Entry::start, Roots::tags,   0.5f, "Batt",     SaveOrder::after,  FirstStep::none,   2.0f, "Load5",       "Dead"},
    {"WinLevelR2_5",    Entry::start, Roots::tags,   0.5f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "LoadLevel6",  "Dead"},
    {"WinLostLevelEND", Entry::start, Roots::tags,   0.1f, "Batt",     SaveOrder::after,  FirstStep::none,   9.0f, nullptr,       "Dead"},
    {"LevelWin00",      Entry::start, Roots::tags,   0.5f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "Load3",       "Dead"},
    {"LevelWin03",      Entry::start, Roots::tags,   0.5f, "Batt",     SaveOrder::after,  FirstStep::none,   2.0f, nullptr,       "Dead"},
    {"LevelWin06",      Entry::start, Roots::tags,   0.4f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "Load9",       "Dead"},
    {"ENDL3",           Entry::start, Roots::fields, 0.6f, "SaveBatt", SaveOrder::before, FirstStep::none,   2.0f, "LoadLevel4",  "Win"},
    {"ENDLevel4",       Entry::start, Roots::fields, 0.6f, "SaveBatt", SaveOrder::before, FirstStep::none,   2.0f, "LoadLevel5",  "Win"},
    {"ENDLevel6Z",      Entry::start, Roots::fields, 0.6f, "SaveBatt", SaveOrder::before, FirstStep::none,   1.0f, "LoadLevel7",  "Win"},
    {"LWIIURII",        Entry::start, Roots::fields, 0.3f, "SaveBatt", SaveOrder::before, FirstStep::none,   1.0f, "LoadLevel3",  "Win"},
    {"LevelWin2",       Entry::start, Roots::fields, 0.3f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "LoadLevel5",  ""},
    {"LevelWin1",       Entry::picap, Roots::fields, 0.3f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "LoadLevel9",  "Picap"},
    {"LevelWin1II",     Entry::picap, Roots::fields, 0.3f, "SaveBatt", SaveOrder::before, FirstStep::none,   3.0f, "LoadLevel2",  "Picap"},
    {"LevelWinL3",      Entry::picap, Roots::fields, 0.3f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "LoadLevel6",  "Picap"},
    {"LevelWinL4",      Entry::picap, Roots::fields, 0.3f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "LoadLevel7",  "Picap"},
    {"LevelWinLL7",     Entry::picap, Roots::fields, 0.3f, "SaveBatt", SaveOrder::before, FirstStep::none,   3.0f, "LoadLevel8",  "Picap"},
    {"LevelWinS-1",     Entry::picap, Roots::fields, 0.3f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "DayDown",     "Picap"},
    {"LevelWinStart",   Entry::picap, Roots::fields, 0.3f, nullptr,    SaveOrder::none,   FirstStep::none,   3.0f, "LoadLevel2",  "Picap"},
    {"TVWin",           Entry::picap, Roots::fields, 0.3f, nullptr,    SaveOrder::none,   FirstStep::tv_off, 3.0f, "Sinema",      "Picap"},
    {"LevelWin9L",      Entry::picap, Roots::fields, 0.3f, "SaveBatt", SaveOrder::before, FirstStep::finale, 5.0f, "LoadLevel10", "endlevel"},
};
// clang-format on

class LevelEnd : public engine::Component {
public:
    explicit LevelEnd(const LevelEndRow& row) : row(row) {}

    // Start-entry exits begin here (the tag exits first look up their roots).
    void start() override;
    // The sequence itself: fade, save, wait, destroy the roots, load.
    engine::Routine run();

    engine::ObjectRef Player;
    engine::ObjectRef Hudo;     // "Hudo" for the tag exits, "PlayerHudo" for the others
    engine::ObjectRef SaveBatt; // "Batt" for the tag exits, "SaveBatt" for the others
    std::string Win;
    engine::ObjectRef TVCub;
    const LevelEndRow& row;
};

// The finale before the last chapter: lights and creatures change under a cut-scene camera while
// the player's own views are off, then the chapter ends with the table's last row.
class LevelWin9L final : public LevelEnd {
public:
    explicit LevelWin9L(const LevelEndRow& row) : LevelEnd(row) {}

    engine::Routine Picap();
    engine::Routine endlevel() { return run(); }

    engine::ObjectRef AIOFFPack;
    engine::ObjectRef AISteyPac;
    engine::ObjectRef AISteyPacDislov;
    engine::Ref<engine::Camera> PlayerCamera;
    engine::Ref<engine::Camera> PlayerCamera1;
    engine::Ref<engine::Camera> PlayerCamera2;
    engine::ObjectRef CameraTreler;
    engine::ObjectRef Frez;
    engine::ObjectRef Pause;
    engine::ObjectRef LiteOFF;
    engine::ObjectRef LiteON;
    engine::ObjectRef LampOFF;
    engine::ObjectRef LampON;
    engine::ObjectRef Effect;
};

// Leads into a chapter end at once: the door closes off, the player freezes under the intro's
// camera and the chapter end's object is switched on.
class LeWin2 final : public engine::Component {
public:
    void Picap();

    engine::Ref<engine::Camera> PlayerCamera;
    engine::ObjectRef Freez;
    engine::ObjectRef LevelWin;
    engine::ObjectRef Intro;
    engine::ObjectRef DoorCol;
    engine::ObjectRef CameraStop;
};

// Leads into a chapter end after a camera move: 10 s, the camera clip, 3.2 s, the end object.
class Level6IntroWIn final : public engine::Component {
public:
    void start() override;

    engine::ObjectRef CAmeraAnimationRoot;
    engine::AssetRef<engine::AnimationClip> CameraOpen;
    engine::ObjectRef ENDLevel;
};

// Switches its chapter-end object on when it starts, or when scene data invokes END.
class MonstrEND final : public engine::Component {
public:
    void start() override { END(); }
    void END();

    engine::ObjectRef ENDGame;
};

// The bonus exit: the first use on an installation adds its bonus to the stored count with a
// sound; every use fades and loads the briefing. The player rig stays.
class LevelWin final : public engine::Component {
public:
    void start() override;
    engine::Routine win();

    int Bottle = 0;
    int Coints = 0;
    engine::AssetRef<engine::AudioClip> pickSound;
    engine::Ref<engine::AudioSource> audioEnter;
};

} // namespace game
