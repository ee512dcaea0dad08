// The road from launch to the main menu and the game's localisation: the splash with the
// first-run language panel, the first-start and menu language buttons, the language variant
// switch, the "st" hop, and the title scene's timer and touch target.
#pragma once

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// First scene: 6 s of splash, then "st" (a language was chosen before) or the language panel.
class StartLoad : public engine::Component {
public:
    engine::ObjectRef Developer;
    engine::ObjectRef LenGUE;
    void start() override;
};

// The three first-start buttons store the first-run defaults with their language and load "st".
struct FirstStartRow {
    const char* name;
    int language; // NewLeng
};
inline constexpr FirstStartRow k_first_start_rows[] = {{"RUSLEN", 1}, {"ENGLEN", 2}, {"PORLEN", 3}};

class FirstStartButton : public engine::Component {
public:
    explicit FirstStartButton(const FirstStartRow& row) : row(row) {}
    void on_tap() override;
    const FirstStartRow& row;
};

// The menu's language buttons swap the menu's three variant roots under a fade.
struct MenuLanguageRow {
    const char* name;
    int language;
};
inline constexpr MenuLanguageRow k_menu_language_rows[] = {{"RUSO", 1}, {"ENGO", 2}, {"PORO", 3}};

class MenuLanguageButton : public engine::Component {
public:
    explicit MenuLanguageButton(const MenuLanguageRow& row) : row(row) {}
    engine::ObjectRef RUS;
    engine::ObjectRef ENG;
    engine::ObjectRef POR;
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;
    void on_tap() override;
    const MenuLanguageRow& row;
};

// Shows the variant of one text that matches the stored language.
class RUSENG : public engine::Component {
public:
    engine::ObjectRef thisObjectRU;
    engine::ObjectRef thisObjectENG;
    engine::ObjectRef thisObjectPOR;
    void start() override;
};

// The scene "st": after 1 s, loads the scene named in its field.
class St : public engine::Component {
public:
    std::string LoadLevel;
    void start() override;
};

// The title scene: its text and touch target appear after 5 s.
class TouchTimer : public engine::Component {
public:
    engine::ObjectRef RUSENG;
    engine::ObjectRef TouchCUB;
    void start() override;
};

// The title scene's touch target: fades out and loads the main menu.
class TouchScrin : public engine::Component {
public:
    void on_tap() override;
};

} // namespace game
