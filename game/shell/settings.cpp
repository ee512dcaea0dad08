// Shadows, frame rate, look sensitivity and the horror option: buttons, displays and appliers.
#include "game/shell/settings.hpp"

#include "engine/base/preferences.hpp"
#include "engine/render/render.hpp"
#include "game/shell/main_menu.hpp"
#include "kits/fpc/touch_controls.hpp"

namespace game {

void show_marks(const engine::Component& self, const std::initializer_list<Mark> marks) {
    for (const Mark& mark : marks) {
        // The test fails for unset and gone references alike; is_set() only picks the word in the
        // warning. The loop continues, so one bad mark does not stop the ones after it.
        if (!mark.object) {
            self.log().warnf("{} on '{}': {} is {}", self.type_name(), self.game_object().path(),
                             mark.field, mark.object.is_set() ? "gone" : "not set");
            continue;
        }
        mark.object->set_active(mark.on);
    }
}

void settings_click(const engine::Component& self, const engine::Ref<engine::AudioSource>& sound,
                    const engine::AssetRef<engine::AudioClip>& clip) {
    // Returning here leaves only the click undone. The tap handlers call this first and then apply
    // and store their setting regardless.
    if (!sound) {
        self.log().warnf("{} on '{}': Sound is {}; no click", self.type_name(),
                         self.game_object().path(), sound.is_set() ? "gone" : "not set");
        return;
    }
    click(*sound, clip, 1.0f);
}

float stored_shadow_distance(const engine::Component& self) {
    // Uses the same 60 and 0 as the main-menu shadow buttons, so a scene that re-applies the
    // choice matches what the button set.
    return self.prefs().get_int("shadow") == 1 ? 60.0f : 0.0f;
}

// ---- shadows ----

void ShadowButton::on_tap() {
    // Distance, stored key and marks all come from the same row. Tapping the "on" button sets 60,
    // stores 1, hides ShadowON and shows ShadowOFF, which is then the action left to offer.
    settings_click(*this, Sound, touchSound);
    engine::render(world()).set_shadow_distance(row.distance);
    prefs().set_int("shadow", row.shadows_on ? 1 : 0);
    show_marks(*this,
               {{"ShadowON", ShadowON, !row.shadows_on}, {"ShadowOFF", ShadowOFF, row.shadows_on}});
}

// Only the marks are set here; the render distance is not touched. The pairing must stay the same
// as in ShadowButton::on_tap, or the menu would open with the wrong button showing.
void ShadowsMenu::start() {
    const bool on = prefs().get_int("shadow") != 0;
    show_marks(*this, {{"ShadowON", ShadowON, !on}, {"ShadowOFF", ShadowOFF, on}});
}

// The marks follow the state directly, ShadowsON showing while shadows are on. This is the reverse
// of the main-menu pair, where a visible button names the change it makes.
void ShadowSwitch::show(const bool shadows_on) const {
    show_marks(*this,
               {{"ShadowsOFF", ShadowsOFF, !shadows_on}, {"ShadowsON", ShadowsON, shadows_on}});
}

void ShadowSwitch::start() {
    show(prefs().get_int("shadow") != 0);
}

void ShadowSwitch::ShadowsOFFMenu() {
    // Off means 0 for both rows; by_tier matters only when shadows are turned on.
    engine::render(world()).set_shadow_distance(0.0f);
    prefs().set_int("shadow", 0);
    show(false);
}

void ShadowSwitch::ShadowsONMenu() {
    // The toon row skips the fixed 60 and takes its distance from the tier table below.
    if (!row.by_tier) {
        engine::render(world()).set_shadow_distance(60.0f);
    }
    prefs().set_int("shadow", 1);
    show(true);
    if (row.by_tier) {
        const int tier = prefs().get_int("seting");
        // Tiers are unique in the table, so at most one row applies. A stored tier of 3 gives 18,
        // and a tier of 1 gives 30.
        for (const ToonShadowRow& r : k_toon_shadow_rows) {
            if (r.tier == tier) {
                engine::render(world()).set_shadow_distance(r.distance);
            }
        }
    }
}

// ---- frame rate ----

void FrameRateMarks::show(const bool thirty) const {
    // Each rate has an ON and an OFF mark, and the two rates are opposites, so one flag settles
    // all four. With thirty true, FPSON30 and FPSOFF60 show and the other two hide.
    show_marks(*this, {{"FPSON30", FPSON30, thirty},
                       {"FPSOFF30", FPSOFF30, !thirty},
                       {"FPSON60", FPSON60, !thirty},
                       {"FPSOFF60", FPSOFF60, thirty}});
}

void FrameRateButton::on_tap() {
    settings_click(*this, Sound, touchSound);
    engine::render(world()).set_target_frame_rate(row.frame_rate);
    prefs().set_int("FPS", row.stored);
    // The marks follow the stored code and not the rate: the FPS60 row requests 50, stores 2 and
    // so shows the higher choice.
    show(row.stored == 1);
}

void FPSMenu::start() {
    show(prefs().get_int("FPS") == 1);
}

void FrameRateApplier::start() {
    const int stored = prefs().get_int("FPS");
    // Any value other than 1 or 2 leaves the current rate alone. A stored 2 becomes 60 through the
    // FPSGames row and 50 through FPSLevel.
    if (stored == 1) {
        engine::render(world()).set_target_frame_rate(row.rate_for_1);
    } else if (stored == 2) {
        engine::render(world()).set_target_frame_rate(row.rate_for_2);
    }
    // Independent of the branch above: the shadow choice is re-applied even when no frame rate
    // was.
    if (row.applies_shadows) {
        engine::render(world()).set_shadow_distance(stored_shadow_distance(*this));
    }
}

// ---- look sensitivity ----

void MouseLookPref::apply(const SensitivityPreset& preset) const {
    // Player is tested before it is dereferenced, so an unset or gone player and a player without
    // the control end in the same warning, told apart by its text.
    kits::FPTouchLook* look =
        Player ? Player->get_component_in_children<kits::FPTouchLook>(true) : nullptr;
    if (look == nullptr) {
        log().warnf("MouseLookPref on '{}': Player {}; the {} sensitivity is not applied",
                    game_object().path(),
                    !Player ? (Player.is_set() ? "is gone" : "is not set")
                            : "'" + Player->path() + "' has no touch-look control",
                    preset.name);
        return;
    }
    look->horizontalSensitivity = preset.horizontal;
    look->verticalSensitivity = preset.vertical;
}

void MouseLookPref::start() {
    const int stored = prefs().get_int("Sen");
    // A stored value that matches no preset applies nothing, and the control keeps the
    // sensitivities it already has.
    for (const SensitivityPreset& preset : k_sensitivity_presets) {
        if (preset.stored == stored) {
            apply(preset);
        }
    }
}

void MouseLookPref::choose(const int stored) {
    // The stored number doubles as the array index, so each preset must sit at the position equal
    // to its stored value, and callers may pass only 0 to 3. Reordering the table would make Low()
    // apply another preset.
    const SensitivityPreset& preset = k_sensitivity_presets[static_cast<std::size_t>(stored)];
    apply(preset);
    // Stored even when the control is missing: the next scene's applier carries the choice.
    prefs().set_int("Sen", preset.stored);
}

void SensivitiVibor::show(const int stored) const {
    show_marks(*this, {{"DefON", DefON, stored == 0},
                       {"DefOFF", DefOFF, stored != 0},
                       {"LowON", LowON, stored == 1},
                       {"LowOFF", LowOFF, stored != 1},
                       {"MediumON", MediumON, stored == 2},
                       {"MediumOFF", MediumOFF, stored != 2},
                       {"HighON", HighON, stored == 3},
                       {"HighOFF", HighOFF, stored != 3}});
}

void SensivitiVibor::start() {
    const int stored = prefs().get_int("Sen");
    // The range check keeps the scene's own marks for an unknown value. Passed on to show(), a 7
    // would match no preset and turn on all four OFF marks.
    if (stored >= 0 && stored <= 3) {
        show(stored);
    }
}

// ---- the camcorder's horror effect ----

void HorrorOption::start() {
    // Both rows write the same key, so when both objects start, the later one decides the value.
    prefs().set_int("CameraHoror", row.value);
}

} // namespace game
