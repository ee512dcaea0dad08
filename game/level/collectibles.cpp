// Collectibles and story flags.
#include "game/level/collectibles.hpp"

#include <array>

#include <glm/geometric.hpp>

#include "engine/base/preferences.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/level/level_steps.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

namespace {
// A pick-up counts only when the player stands this close.
constexpr float k_pick_distance = 10.0f;
} // namespace

void ArtefactCounter::start() {
    engine::input(world()).set_cursor_locked(true);
    engine::input(world()).set_cursor_visible(false);
    // The pickers lower this same static count, so starting a counter begins the hunt again at
    // five.
    mainCount = 5;
}

void ArtefactCounter::update() {
    // Until the first artefact is taken, the monster is switched off and put back at its start
    // place on every frame. The start place is optional: without it the monster stays where it is.
    if (mainCount == 5) {
        engine::GameObject& m = steps::need(*this, monster, "monster");
        m.set_active(false);
        if (const engine::GameObject* start_place = monsterStartPlace.get()) {
            m.transform().set_position(start_place->transform().position());
        }
    }
    if (mainCount == 4 && mainCount4) {
        engine::GameObject& m = steps::need(*this, monster, "monster");
        // Moved before it is activated, so it never appears at its old position. mainCount4 makes
        // this happen once, leaving the monster free to move afterwards.
        m.transform().set_position(
            steps::need(*this, monsterPlace, "monsterPlace").transform().position());
        m.set_active(true);
        mainCount4 = false;
    }
    // Reached after five pick-ups, 5 down to 0. The exit is removed by name, and a missing one
    // only logs a warning, so the final sound still plays.
    if (mainCount == 0 && mainCount0) {
        // Cleared first: a missing field below is reported once, not every frame.
        mainCount0 = false;
        if (engine::GameObject* exit = world().find("Exit")) {
            world().destroy(*exit);
        } else {
            log().warnf("{}: no object named \"Exit\" to open", steps::where(*this, "mainCount0"));
        }
        engine::AudioSource& source = steps::need(*this, audioEnter, "audioEnter");
        source.set_clip(&level::need(*this, finalSound, "finalSound"));
        source.play();
    }
}

void ArtefactPicker::on_tap() {
    const engine::GameObject* player = world().find("Main Player");
    if (!player) {
        log().warnf("{}: no object named \"Main Player\"; the pick-up waits",
                    steps::where(*this, "thisObject"));
        return;
    }
    // Exactly 10 units away is already too far; a tap from there changes nothing and can be
    // repeated closer in.
    if (glm::distance(transform().position(), player->transform().position()) >= k_pick_distance) {
        return;
    }
    engine::GameObject& artefact = steps::need(*this, thisObject, "thisObject");
    engine::AudioSource& source = steps::need(*this, audioEnter, "audioEnter");
    source.set_clip(&level::need(*this, pickSound, "pickSound"));
    source.play();
    // ArtefactCounter::update() acts on the new value when it next runs: the first pick-up gives 4
    // and brings out the monster, the fifth gives 0 and opens the exit.
    --ArtefactCounter::mainCount;
    world().destroy(artefact);
}

void SlenderZP::start() {
    level::show(*this, SlenderMan1, "SlenderMan1", true);
    level::show(*this, SlenderMan2, "SlenderMan2", false);
    // No step in update() matches 7; the first page is marked when the count reaches 6.
    mainCount = 7;
}

// Pages run from 1 to 6 and map to indices 0 to 5. Any other page makes at() throw
// std::out_of_range instead of reading past the arrays. The name tables must stay in the same
// order as the reference arrays, since the names are passed along with the objects.
void SlenderZP::mark_page(const int page) {
    static constexpr std::array<std::string_view, 6> off_names = {"ZapOFF1", "ZapOFF2", "ZapOFF3",
                                                                  "ZapOFF4", "ZapOFF5", "ZapOFF6"};
    static constexpr std::array<std::string_view, 6> on_names = {"ZapON1", "ZapON2", "ZapON3",
                                                                 "ZapON4", "ZapON5", "ZapON6"};
    const std::array<const engine::ObjectRef*, 6> offs = {&ZapOFF1, &ZapOFF2, &ZapOFF3,
                                                          &ZapOFF4, &ZapOFF5, &ZapOFF6};
    const std::array<const engine::ObjectRef*, 6> ons = {&ZapON1, &ZapON2, &ZapON3,
                                                         &ZapON4, &ZapON5, &ZapON6};
    const auto i = static_cast<std::size_t>(page - 1);
    level::show(*this, *offs.at(i), off_names.at(i), false);
    level::show(*this, *ons.at(i), on_names.at(i), true);
}

// The page marked is 7 minus the count, so a count of 4 marks page 3. Each step tests for an exact
// value, so the count has to be seen at every number on the way down; one passed over between two
// updates leaves its page unmarked.
void SlenderZP::update() {
    // Each guard is cleared before its step, so a missing field is reported once.
    if (mainCount == 6 && mainCount6) {
        mainCount6 = false;
        mark_page(1);
    }
    if (mainCount == 5 && mainCount5) {
        mainCount5 = false;
        mark_page(2);
    }
    if (mainCount == 4 && mainCount4) {
        mainCount4 = false;
        mark_page(3);
    }
    if (mainCount == 3 && mainCount3) {
        mainCount3 = false;
        mark_page(4);
        // The fourth page also swaps the two figures, undoing the arrangement made in start().
        level::show(*this, SlenderMan1, "SlenderMan1", false);
        level::show(*this, SlenderMan2, "SlenderMan2", true);
    }
    if (mainCount == 2 && mainCount2) {
        mainCount2 = false;
        mark_page(5);
    }
    if (mainCount == 1 && mainCount1) {
        mainCount1 = false;
        level::play_clip(*this, Exite, "Exite", DoorOpen, "DoorOpen");
        level::warn_if_host(*this, ZapOFF6, "ZapOFF6", "the last page");
        mark_page(6);
        level::show(*this, LevelWin, "LevelWin", true);
        // The car follows a second after the win object, in a routine of its own so that update()
        // does not wait.
        start_routine(show_car());
    }
}

engine::Routine SlenderZP::show_car() {
    co_await engine::wait(1.0f);
    level::show(*this, CarON, "CarON", true);
}

// Opening the note turns its collider off and closePicap() turns it back on, so the two calls
// belong in pairs.
void ZapiskaLevel::Picap() {
    level::set_collider(*this, ZAPOBJ, "ZAPOBJ", false);
    level::play_once(*this, Source, "Source", openSound, "openSound", 0.6f);
    level::show(*this, Zapiska, "Zapiska", true);
}

void ZapiskaLevel::closePicap() {
    level::set_collider(*this, ZAPOBJ, "ZAPOBJ", true);
    level::play_once(*this, Source, "Source", closeSound, "closeSound", 0.6f);
    level::show(*this, Zapiska, "Zapiska", false);
}

void PicapRisunki::Risunok1() {
    // Stored in the preferences, not in this object; ZapiskiOFF::start() resets it to 0 with the
    // other ZapR keys.
    prefs().set_int("ZapR1", 1);
}

void PicapRisunki::Risunok2() {
    prefs().set_int("ZapR2", 1);
}

void ZapiskiOFF::start() {
    for (const char* key : {"ZapR1", "ZapR2", "ZapR3", "ZapR4", "ZapR5", "ZapR6"}) {
        prefs().set_int(key, 0);
    }
}

void LZOL_2::start() {
    prefs().set_int("Talvek", 1);
}

void LZSOL::awake() {
    // LZOL_2::start() stores the 1 tested here. Any other value counts as not passed and shows all
    // three objects.
    const bool passed = prefs().get_int("Talvek") == 1;
    level::show(*this, FenkoTalvek, "FenkoTalvek", !passed);
    level::show(*this, Block, "Block", !passed);
    level::show(*this, ES, "ES", !passed);
}

void PRCam::start() {
    // Clears the flag that PicapCameraL7::Picap() sets to 1 when the camera is taken.
    prefs().set_int("CameraONOFF", 0);
}

void PicapCamera07::Picap() {
    level::show(*this, CameraPicap, "CameraPicap", false);
    level::show(*this, CubPicap, "CubPicap", false);
    level::show(*this, CameraInv, "CameraInv", true);
}

void PicapCameraL7::Picap() {
    prefs().set_int("CameraONOFF", 1);
    level::show(*this, CameraPicapOFF, "CameraPicapOFF", false);
    level::show(*this, CameraPicapON, "CameraPicapON", true);
    level::show(*this, CameraOBJ, "CameraOBJ", false);
}

} // namespace game
