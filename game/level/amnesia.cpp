// The amnesia spells.
#include "game/level/amnesia.hpp"

#include "engine/core/error.hpp"
#include "game/level/level_steps.hpp"
#include "kits/filters/screen_filter.hpp"
#include "kits/fpc/camera.hpp"

namespace game {

namespace {
// The camera's calm values, as the start-of-scene shake leaves them.
constexpr float k_calm_shake = 0.1f;
// Only CameraEffectL3 raises the head bob in the table (to 400), so it is the only row whose
// closing puts this value back.
constexpr float k_calm_head_bob = 100.0f;
} // namespace

void AmnesiaSpell::start() {
    if (row_->opens_at_start) {
        start_routine("AmnesiaONC", opening(true));
    }
}

// Passes false, so PlayerRun is hidden only by the opening that start() launches. closing() shows
// it again for a player_run row, whichever way the spell began.
void AmnesiaSpell::AmnesiaON() {
    start_routine(std::string(row_->on_name), opening(false));
}

void AmnesiaSpell::AmnesiaOFF() {
    start_routine("AmnesiaOFFC", closing());
}

// Runs under the same routine name as the ending that opening() schedules, so a new opening
// cancels either kind with one stop_routine call.
void AmnesiaSpell::AmnesiaOFF2() {
    start_routine("AmnesiaONCEffect", timed_end(1.5f, true));
}

void AmnesiaSpell::set_camera(const float shake, const float head_bob) {
    engine::GameObject& camera = steps::need(*this, PlayerCamera, "PlayerCamera");
    kits::FPCamera* fp = camera.get_component<kits::FPCamera>();
    if (!fp) {
        throw engine::EngineError(steps::where(*this, "PlayerCamera") + " (" + camera.path() +
                                  ") has no FPCamera");
    }
    fp->shakeSpeed = shake;
    // Zero means "leave the limit as it is", so callers that never raised the head bob can still
    // reset the shake.
    if (head_bob > 0) {
        fp->headBobLimit = head_bob;
    }
}

void AmnesiaSpell::set_filter(const bool on) {
    engine::GameObject& camera = steps::need(*this, PlayerCamera, "PlayerCamera");
    if (!kits::set_filter_enabled(&camera, kits::FilterKind::drunk_wobble, on)) {
        throw engine::EngineError(steps::where(*this, "PlayerCamera") + " (" + camera.path() +
                                  ") has no DrunkWobbleFilter");
    }
}

void AmnesiaSpell::play(const engine::AssetRef<engine::AudioClip>& clip,
                        const std::string_view field) {
    engine::AudioSource& source = steps::need(*this, SaundEffect, "SaundEffect");
    source.set_clip(&level::need(*this, clip, field));
    source.play();
}

engine::Routine AmnesiaSpell::opening(const bool hide_player_run) {
    // This delay also counts towards a self-ending spell: EffectAmnesiya2 ends 0.5 + 2.5 = 3 s
    // after AmnesiaON.
    co_await engine::wait(0.5f);
    // A new fit cancels an ending still waiting.
    stop_routine("AmnesiaONCEffect");
    if (hide_player_run) {
        level::show(*this, PlayerRun, "PlayerRun", false);
    }
    if (row_->shake > 0) {
        set_camera(row_->shake, row_->head_bob);
    }
    if (row_->sounds) {
        play(Zvuk2, "Zvuk2");
    }
    if (row_->filter) {
        set_filter(true);
    }
    if (row_->timed_end > 0) {
        start_routine("AmnesiaONCEffect", timed_end(row_->timed_end, row_->timed_end_calms));
    }
}

engine::Routine AmnesiaSpell::closing() {
    co_await engine::wait(1.0f);
    if (row_->off2) {
        level::show(*this, Serdce, "Serdce", false);
    }
    if (row_->player_run) {
        level::show(*this, PlayerRun, "PlayerRun", true);
    }
    // Runs for every row, even AmnesiaSaund, whose opening leaves the camera alone. The head bob
    // is restored only where the opening changed it.
    set_camera(k_calm_shake, row_->head_bob > 0 ? k_calm_head_bob : 0);
    if (row_->sounds) {
        play(Zvuk, "Zvuk");
    }
    // Among the rows that enable the filter, EffectAmnesiya has it disabled here, while
    // EffectAmnesiya2 relies on its timed ending for that.
    if (row_->off2) {
        set_filter(false);
    }
}

engine::Routine AmnesiaSpell::timed_end(const float seconds, const bool calms) {
    co_await engine::wait(seconds);
    if (calms) {
        set_filter(false);
        set_camera(k_calm_shake, 0);
    }
    play(Zvuk, "Zvuk");
}

} // namespace game
