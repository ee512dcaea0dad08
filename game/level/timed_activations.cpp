// The chapters' set-dressing timers.
#include "game/level/timed_activations.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/level/level_steps.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

using level::show;

namespace {

// SparkFenko's second object comes this long after its first.
constexpr float k_fenko_second_after = 3.1f;
// The dust clouds come this far apart.
constexpr float k_dust_every = 3.0f;
// The gramophone plays its second sound this long.
constexpr float k_gramophone_for = 17.5f;

constexpr SwapTimerRow k_swap_timer_rows[] = {
    {"Sparks05", false},
    {"Sparks06Des", true},
};

constexpr SwitchTimerRow k_switch_timer_rows[] = {
    // name, OBJ on, begun by Picap
    {"Sparks04", true, false},
    {"SparksFalse", false, false},
    {"SparkLicensed", true, true},
};

constexpr SoundChangeRow k_sound_change_rows[] = {
    {"SaundJenjLS1", true},
    {"SmenaSaund1-1", false},
};

} // namespace

// The span views a table with static storage. TimedSwap keeps a reference to its row, so rows must
// not come from a temporary.
std::span<const SwapTimerRow> swap_timer_rows() {
    return k_swap_timer_rows;
}

std::span<const SwitchTimerRow> switch_timer_rows() {
    return k_switch_timer_rows;
}

std::span<const SoundChangeRow> sound_change_rows() {
    return k_sound_change_rows;
}

void TimedSwap::start() {
    // With Vrema 2 and Vrema1 5, OBJFalse goes while bring() still has 3 s to wait. If this
    // component lived under OBJFalse, that wait would end with it and OBJTrue would never come on,
    // hence the warning for this order only.
    if (Vrema < Vrema1) {
        level::warn_if_host(*this, OBJFalse, "OBJFalse", "the start routine");
    }
    // Two routines run side by side, so neither wait delays the other and either object may change
    // first.
    start_routine(bring());
    start_routine(take());
}

engine::Routine TimedSwap::bring() {
    co_await engine::wait(Vrema1);
    show(*this, OBJTrue, "OBJTrue", true);
}

engine::Routine TimedSwap::take() {
    co_await engine::wait(Vrema);
    if (row_.destroys) {
        world().destroy(steps::need(*this, OBJFalse, "OBJFalse"));
    } else {
        show(*this, OBJFalse, "OBJFalse", false);
    }
}

void TimedSwitch::start() {
    if (!row_.on_picap) {
        start_routine(Picap());
    }
}

engine::Routine TimedSwitch::Picap() {
    co_await engine::wait(Vrema);
    pickup();
}

void TimedSwitch::pickup() {
    // The row decides the direction: "SparksFalse" switches OBJ off here, the other two rows
    // switch it on.
    show(*this, OBJ, "OBJ", row_.on);
}

void SparkFenko::start() {
    start_routine(run());
}

engine::Routine SparkFenko::run() {
    co_await engine::wait(Vrema);
    show(*this, OBJ, "OBJ", true);
    // The second wait begins when the first has ended, so with Vrema 2 OBJ1 appears 5.1 s after
    // the start.
    co_await engine::wait(k_fenko_second_after);
    show(*this, OBJ1, "OBJ1", true);
}

void Sparks01::fixed_update() {
    RespawnTime += time().fixed_delta_time();
    // The comparison is strict: a count that lands exactly on LifeTime lives one more physics
    // step.
    if (RespawnTime > LifeTime) {
        // The hook runs before the object is destroyed, because an override still needs this
        // component's references and its world.
        expire();
        world().destroy(game_object());
    }
}

void Sparks01I::expire() {
    const engine::Template& item = level::need(*this, WeaponDroop, "WeaponDroop");
    // The position is read at expiry, so the item lands where PlayerS is now, not where it was
    // when the effect began. The quaternion below is the identity, so the copy is placed
    // unrotated.
    const glm::vec3 at = steps::need(*this, PlayerS, "PlayerS").transform().position();
    scenes().instantiate(item, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Spin1::update() {
    // Scaling by the frame time makes speed a rate per second, independent of the frame rate: 10
    // over a 0.02 s frame turns by 0.2.
    transform().rotate({0.0f, speed * time().delta_time(), 0.0f});
}

void DustTimer::start() {
    start_routine(run());
}

engine::Routine DustTimer::run() {
    // The first cloud needs no wait. Four waits of 3 s follow, so the fifth comes on at 12 s.
    show(*this, Dust1, "Dust1", true);
    co_await engine::wait(k_dust_every);
    show(*this, Dust2, "Dust2", true);
    co_await engine::wait(k_dust_every);
    show(*this, Dust3, "Dust3", true);
    co_await engine::wait(k_dust_every);
    show(*this, Dust4, "Dust4", true);
    co_await engine::wait(k_dust_every);
    show(*this, Dust5, "Dust5", true);
}

void GramafonL3::start() {
    Gramafon();
}

void GramafonL3::Gramafon() {
    // Saund1S goes off before restore() waits. If this component sat under it, the wait would be
    // lost and the first sound would not return.
    level::warn_if_host(*this, Saund1S, "Saund1S", "Gramafon");
    show(*this, Saund1S, "Saund1S", false);
    show(*this, Saund2S, "Saund2S", true);
    start_routine(restore());
}

engine::Routine GramafonL3::restore() {
    co_await engine::wait(k_gramophone_for);
    show(*this, Saund1S, "Saund1S", true);
    show(*this, Saund2S, "Saund2S", false);
}

engine::Routine SoundChange::Saund() {
    level::play_once(*this, SaundPlay, "SaundPlay", Sound2, "Sound2", openvolum);
    if (row_.plays_transition) {
        steps::need(*this, SaundPlay, "SaundPlay").play();
    }
    // The wait is the length of the transition clip itself, so replacing Sound2 also moves the
    // moment Sound1 begins.
    co_await engine::wait(level::need(*this, Sound2, "Sound2").length);
    Saund2();
}

void SoundChange::Saund2() {
    level::play_once(*this, SaundPlay, "SaundPlay", Sound1, "Sound1", openvolum2);
    steps::need(*this, SaundPlay, "SaundPlay").play();
    // Destruction comes last, since the lines above still use this component's references.
    world().destroy(game_object());
}

} // namespace game
