// The main menu and its roads: the start button (a new game, or the start-over prompt once a
// game was started), the continue button and the scene "Continue" that resumes the chapter
// reached, the options camera swap, the pause panel's tabs, and the exits (quit the game, or
// leave a chapter for the menu).
#pragma once

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// Plays the button's click once on its source, as every menu button does.
void click(engine::AudioSource& sound, const engine::AssetRef<engine::AudioClip>& clip,
           float volume);

// The menu's start button: "Load1" for a new game, the prompt "ContinueStop" after one began.
class Start : public engine::Component {
public:
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;
    void on_tap() override;
};

// Shows the live continue button or its greyed look, from CON.
class Continue : public engine::Component {
public:
    engine::ObjectRef ContinueON;
    engine::ObjectRef ContinueOFF;
    void start() override;
};

// The live continue button: on to the scene "Continue".
class ContinueTouch : public engine::Component {
public:
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;
    void on_tap() override;
};

// The continue scene table: the chapter reached (Level) and the scene that resumes it.
struct ContinueRow {
    int level;
    const char* scene;
};

// clang-format off
inline constexpr ContinueRow k_continue_rows[] = {
    {1,  "IntroSinema"},
    {2,  "Level00"},
    {3,  "Level01"},
    {4,  "Level02"},
    {5,  "Level03"},
    {6,  "Level04"},
    {7,  "Load7"},
    {8,  "Level06"},
    {9,  "Load9"},
    {10, "Level08"},
    {11, "ENDWin"},
    {12, "ENDLost"},
};
// clang-format on

// The scene "Continue": a second after it starts, loads the table's scene for Level; any other
// Level leaves the player where they are.
class ContinueLoad : public engine::Component {
public:
    void start() override;
};

// The two buttons of the start-over prompt: start over from the intro, or back to the menu.
// Neither clears a key; the next checkpoint writer overwrites Level.
struct PromptRow {
    const char* name;
    const char* scene;
};

inline constexpr PromptRow k_prompt_rows[] = {{"ContinueYes", "IntroSinema"},
                                              {"ContinueNot", "MainMenu"}};

class PromptButton : public engine::Component {
public:
    explicit PromptButton(const PromptRow& row) : row(row) {}
    void on_tap() override;
    const PromptRow& row;
};

// Moves the menu from one camera to the other under a fade; the button's collider is off for
// the whole swap so that a second tap cannot start another. A second Options with the two
// cameras swapped leads back.
class Options : public engine::Component {
public:
    engine::ObjectRef CAM1;
    engine::ObjectRef CAM2;
    engine::ObjectRef Buttn;
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;
    void on_tap() override;
};

// The pause panel's two tabs: notes and settings.
class OptionsHudoC : public engine::Component {
public:
    engine::ObjectRef NOTESMenu;
    engine::ObjectRef Options;
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;
    void OptionsTouch();
    void NotesTouch();
    void CloseBlock();

private:
    void show(bool notes);
};

// Opens the exit confirmation panel.
class Ex : public engine::Component {
public:
    engine::ObjectRef Suda;
    void ExiteG();
};

// Quits the game; the world's shutdown stores the preferences.
class ExitGame : public engine::Component {
public:
    void on_tap() override;
};

// Leaves a chapter for the menu when scene data switches its object on.
class ExitLevel : public engine::Component {
public:
    engine::ObjectRef Player;
    engine::ObjectRef Hudo;
    void start() override;
};

} // namespace game
