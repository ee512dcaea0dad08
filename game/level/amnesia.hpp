// The amnesia spells: fits of dizziness at scripted moments. After a short delay the player's
// camera shakes harder, a wobble filter swims the view and a sound plays; a later message, or a
// timer of the spell's own, calms the view again with a closing sound. Four sister scripts, one
// shape: the table says what each one's opening and closing steps touch.
#pragma once

#include <array>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

struct AmnesiaRow {
    std::string_view name;    // the class name scene data uses
    float shake;              // the opening step's shake speed; 0 leaves the camera alone
    float head_bob;           // the opening step's head-bob limit; 0 leaves it alone
    bool sounds;              // has SaundEffect, Zvuk and Zvuk2: the opening plays Zvuk2
    bool filter;              // the opening enables the wobble filter
    float timed_end;          // seconds after the opening that it ends itself; 0 never
    bool timed_end_calms;     // that ending also disables the filter and calms the camera
    bool off2;                // has AmnesiaOFF2 (and Serdce, hidden by AmnesiaOFF)
    bool player_run;          // has PlayerRun, hidden while the spell lasts; no sounds
    bool opens_at_start;      // the spell begins by itself when the object starts
    std::string_view on_name; // the routine AmnesiaON starts
};

// clang-format off
inline constexpr std::array<AmnesiaRow, 4> k_amnesia_rows = {{
    // class            shake  bob  sounds filter end   calms  OFF2   PlayerRun at start on routine
    {"EffectAmnesiya",  0.9f,  0,   true,  true,  0,    false, true,  false,    false,   "AmnesiaONC"},
    {"EffectAmnesiya2", 0.9f,  0,   true,  true,  2.5f, true,  false, false,    false,   "AmnesiaONC"},
    {"AmnesiaSaund",    0,     0,   true,  false, 1.5f, false, false, false,    false,   "AmnesiaONC"},
    {"CameraEffectL3",  1.81f, 400, false, false, 0,    false, false, true,     true,    "AmnesiaONC1"},
}};
// clang-format on

class AmnesiaSpell final : public engine::Component {
public:
    explicit AmnesiaSpell(const AmnesiaRow& row) : row_(&row) {}
    const AmnesiaRow& row() const { return *row_; }

    engine::ObjectRef PlayerCamera;
    engine::Ref<engine::AudioSource> SaundEffect;
    engine::AssetRef<engine::AudioClip> Zvuk;  // closing
    engine::AssetRef<engine::AudioClip> Zvuk2; // opening
    engine::ObjectRef Serdce;
    engine::ObjectRef PlayerRun;

    void start() override;
    void AmnesiaON();
    void AmnesiaOFF();
    void AmnesiaOFF2();

private:
    engine::Routine opening(bool hide_player_run);
    engine::Routine closing();
    engine::Routine timed_end(float seconds, bool calms);
    void set_camera(float shake, float head_bob);
    void set_filter(bool on);
    void play(const engine::AssetRef<engine::AudioClip>& clip, std::string_view field);

    const AmnesiaRow* row_;
};

} // namespace game
