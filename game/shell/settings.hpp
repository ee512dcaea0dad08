// The game's smaller settings, each stored under its own key and shown by marker objects: real-time
// shadows on or off (shadow), the frame rate (FPS: 30 or the higher rate), the touch-look
// sensitivity preset (Sen) and the camcorder's horror effect (CameraHoror). The main menu's 3D
// buttons click; the pause panel's methods are silent. Appliers re-apply the stored values when
// a scene starts, after the quality appliers have acted at wake, so the frame-rate choice decides.
//
// A mark or reference left unset in scene data is reported with the component, its object and
// the field, and the rest of the step still runs, so a half-built panel still stores the choice.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// ---- shared by the settings panels ----

// One marker object to show or hide, with the field it comes from for the report.
struct Mark {
    std::string_view field;
    const engine::ObjectRef& object;
    bool on;
};
// Sets the marks in the order given; an unset or gone mark is reported and skipped.
void show_marks(const engine::Component& self, std::initializer_list<Mark> marks);
// The menu button's click at volume 1; a button without a source still does its job.
void settings_click(const engine::Component& self, const engine::Ref<engine::AudioSource>& sound,
                    const engine::AssetRef<engine::AudioClip>& clip);
// The shadow distance the stored choice stands for: 60 when shadow is 1, else 0.
float stored_shadow_distance(const engine::Component& self);

// ---- shadows ----

// The two main-menu shadow buttons: the "on" button shows while shadows are off and the "off"
// button while they are on.
struct ShadowButtonRow {
    const char* name;
    bool shadows_on;
    float distance;
};
inline constexpr ShadowButtonRow k_shadow_button_rows[] = {{"ShadowON", true, 60.0f},
                                                           {"ShadowOFF", false, 0.0f}};

class ShadowButton : public engine::Component {
public:
    explicit ShadowButton(const ShadowButtonRow& row) : row(row) {}
    engine::ObjectRef ShadowON;
    engine::ObjectRef ShadowOFF;
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;
    void on_tap() override;
    const ShadowButtonRow& row;
};

// Shows the right main-menu shadow button when the menu starts.
class ShadowsMenu : public engine::Component {
public:
    engine::ObjectRef ShadowON;
    engine::ObjectRef ShadowOFF;
    void start() override;
};

// The pause panel's shadow switch; the toon chapters' variant turns shadows on at a distance by
// the stored quality tier (not the distances their quality applier sets at wake).
struct ShadowSwitchRow {
    const char* name;
    bool by_tier;
};
inline constexpr ShadowSwitchRow k_shadow_switch_rows[] = {{"ShadowMenuHudo", false},
                                                           {"ShadowMenuHudoToon", true}};

// seting -> shadow distance for the toon switch; any other tier leaves the distance as it is.
struct ToonShadowRow {
    int tier;
    float distance;
};
inline constexpr ToonShadowRow k_toon_shadow_rows[] = {
    {4, 13.0f}, {3, 18.0f}, {2, 25.0f}, {1, 30.0f}};

class ShadowSwitch : public engine::Component {
public:
    explicit ShadowSwitch(const ShadowSwitchRow& row) : row(row) {}
    engine::ObjectRef ShadowsOFF;
    engine::ObjectRef ShadowsON;
    void start() override;
    void ShadowsOFFMenu();
    void ShadowsONMenu();
    const ShadowSwitchRow& row;

private:
    void show(bool shadows_on) const;
};

// ---- frame rate ----

// The four frame-rate marks, shown as the 30 choice or the higher one.
class FrameRateMarks : public engine::Component {
public:
    engine::ObjectRef FPSOFF30;
    engine::ObjectRef FPSON30;
    engine::ObjectRef FPSOFF60;
    engine::ObjectRef FPSON60;

protected:
    void show(bool thirty) const;
};

// The 60 button asks for 50 frames a second; the stored 2 means "the higher rate".
struct FrameRateButtonRow {
    const char* name;
    int frame_rate;
    int stored; // FPS
};
inline constexpr FrameRateButtonRow k_frame_rate_button_rows[] = {{"FPS30", 30, 1},
                                                                  {"FPS60", 50, 2}};

class FrameRateButton : public FrameRateMarks {
public:
    explicit FrameRateButton(const FrameRateButtonRow& row) : row(row) {}
    engine::AssetRef<engine::AudioClip> touchSound;
    engine::Ref<engine::AudioSource> Sound;
    void on_tap() override;
    const FrameRateButtonRow& row;
};

// Shows the stored choice; anything but 1 (even "never chosen") shows the higher rate.
class FPSMenu : public FrameRateMarks {
public:
    void start() override;
};

// Frame-rate appliers: the menus run the higher rate at 60, the chapters at 50, and the
// chapters' applier also re-applies the stored shadow choice.
struct FrameRateApplierRow {
    const char* name;
    int rate_for_1; // FPS 1
    int rate_for_2; // FPS 2
    bool applies_shadows;
};
inline constexpr FrameRateApplierRow k_frame_rate_applier_rows[] = {{"FPSGames", 30, 60, false},
                                                                    {"FPSLevel", 30, 50, true}};

class FrameRateApplier : public engine::Component {
public:
    explicit FrameRateApplier(const FrameRateApplierRow& row) : row(row) {}
    void start() override;
    const FrameRateApplierRow& row;
};

// ---- look sensitivity ----

struct SensitivityPreset {
    int stored; // Sen
    const char* name;
    float horizontal;
    float vertical;
};
inline constexpr std::array<SensitivityPreset, 4> k_sensitivity_presets = {{
    {0, "default", 0.43f, 0.33f},
    {1, "low", 0.25f, 0.2f},
    {2, "medium", 0.53f, 0.4f},
    {3, "high", 0.63f, 0.43f},
}};

// Sets the stored preset on the player's touch-look control when the scene starts, and applies
// and stores a new one from the pause panel. The control is on Player or below it.
class MouseLookPref : public engine::Component {
public:
    engine::ObjectRef Player;
    void start() override;
    void Deff() { choose(0); }
    void Low() { choose(1); }
    void Medium() { choose(2); }
    void High() { choose(3); }

private:
    void apply(const SensitivityPreset& preset) const;
    void choose(int stored);
};

// Shows a preset on the panel's marks; its buttons store nothing (the same buttons are bound to
// MouseLookPref, which does).
class SensivitiVibor : public engine::Component {
public:
    engine::ObjectRef DefON;
    engine::ObjectRef DefOFF;
    engine::ObjectRef LowON;
    engine::ObjectRef LowOFF;
    engine::ObjectRef MediumON;
    engine::ObjectRef MediumOFF;
    engine::ObjectRef HighON;
    engine::ObjectRef HighOFF;
    void start() override;
    void deffaultB() { show(0); }
    void LowB() { show(1); }
    void MediumB() { show(2); }
    void HightB() { show(3); }

private:
    void show(int stored) const;
};

// ---- the camcorder's horror effect ----

// Each writes its value once, when its object first becomes active; the camcorder reads the key
// when a recording starts and at the end of each cycle of the effect.
struct HorrorOptionRow {
    const char* name;
    int value; // CameraHoror
};
inline constexpr HorrorOptionRow k_horror_option_rows[] = {{"ONHorrorP", 1}, {"OFFHorrorP", 0}};

class HorrorOption : public engine::Component {
public:
    explicit HorrorOption(const HorrorOptionRow& row) : row(row) {}
    void start() override;
    const HorrorOptionRow& row;
};

} // namespace game
