// The chapters' one-shot story events.
#include "game/level/one_shot_events.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "game/level/level_steps.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

using level::show;
using level::warn_if_host;

namespace {

// How long the second corpse waits between its groans.
constexpr float k_groan_every = 20.8f;
// The scream's sound comes this long after the lamp goes out.
constexpr float k_lamp_sound_after = 0.1f;

// The position of a name here is the index of its reference in SwapOneShot::objects, so the order
// must match the way that vector is filled. The steps find their object by name and may come in
// another order.
constexpr std::string_view k_key_win_fields[] = {"Key",        "KeyHudoOFF",  "KeyHudoON",
                                                 "QestKeyBOX", "QestKeyBOX2", "BoxWin"};
constexpr SwapStep k_key_win_steps[] = {{"Key", false},         {"KeyHudoOFF", false},
                                        {"KeyHudoON", true},    {"QestKeyBOX", false},
                                        {"QestKeyBOX2", false}, {"BoxWin", true}};
constexpr std::string_view k_picap_key_fields[] = {"KeyOFF", "KeyON", "KeyPicap", "DoorClose",
                                                   "DoorOpen"};
// KeyPicap is third among the fields but is switched last, after the key and the doors have
// changed.
constexpr SwapStep k_picap_key_steps[] = {{"KeyOFF", false},
                                          {"KeyON", true},
                                          {"DoorClose", false},
                                          {"DoorOpen", true},
                                          {"KeyPicap", false}};
constexpr std::string_view k_police_fields[] = {"Police01", "Police02", "CubTouch"};
constexpr SwapStep k_police_steps[] = {
    {"CubTouch", false}, {"Police01", false}, {"Police02", true}};
constexpr std::string_view k_kartini_fields[] = {"CartinaOFF", "CartinaON", "Picap1"};
constexpr SwapStep k_kartini_steps[] = {
    {"Picap1", false}, {"CartinaOFF", false}, {"CartinaON", true}};
constexpr std::string_view k_kaseta_fields[] = {"VHS", "KasetaOFFHudo", "KasetaONHudo", "TVEcranON",
                                                "TextVHS"};
constexpr SwapStep k_kaseta_steps[] = {{"KasetaOFFHudo", false},
                                       {"KasetaONHudo", true},
                                       {"TVEcranON", true},
                                       {"TextVHS", true},
                                       {"VHS", false}};
constexpr std::string_view k_doski_app_fields[] = {"ObjectDell", "ObjectON"};
constexpr SwapStep k_doski_app_steps[] = {{"ObjectDell", false}, {"ObjectON", true}};
constexpr std::string_view k_doski_vzriv_fields[] = {"QestDoski", "KeyQest", "HudoKey"};
constexpr SwapStep k_doski_vzriv_steps[] = {
    {"HudoKey", true}, {"KeyQest", true}, {"QestDoski", true}};
constexpr std::string_view k_electric4_fields[] = {"QestElectric", "DoorBloc", "TargetM",
                                                   "ElectoFlic"};
constexpr SwapStep k_electric4_steps[] = {
    {"ElectoFlic", false}, {"QestElectric", false}, {"DoorBloc", false}, {"TargetM", true}};
constexpr std::string_view k_tv_fields[] = {"TV01", "TV_Des", "CUBTV"};
constexpr SwapStep k_tv_steps[] = {{"TV01", false}, {"TV_Des", true}, {"CUBTV", false}};

// Each row only points at the arrays above, and SwapOneShot in turn keeps a reference to its row,
// so all of them need to live as long as the components do.
constexpr SwapRow k_swap_rows[] = {
    {"KeyWinLevel01", "Picap", k_key_win_fields, k_key_win_steps},
    {"PicapKey", "Picap", k_picap_key_fields, k_picap_key_steps},
    {"Police00", "picap", k_police_fields, k_police_steps},
    {"KartiniONOFL5", "Picap", k_kartini_fields, k_kartini_steps},
    {"KasetaPicap", "Picap", k_kaseta_fields, k_kaseta_steps},
    {"DoskiApp", "Up", k_doski_app_fields, k_doski_app_steps},
    {"DoskiVzriv", "Picap", k_doski_vzriv_fields, k_doski_vzriv_steps},
    {"Level4-Electric", "Picap", k_electric4_fields, k_electric4_steps},
    {"TVL01", "TV", k_tv_fields, k_tv_steps},
};

// The values are positional and follow the member order of GhostRow. QuessaBeg lasts 4 + 1 = 5 s
// because of its effect, the same total as QuessaBegv2, which simply stays for 5 s.
constexpr GhostRow k_ghost_rows[] = {
    // name, stay, Effect then 1 s, plays NerriSound, Saund on
    {"QuessaBeg", 4.0f, true, false, false},
    {"QuessaBegv2", 5.0f, false, true, false},
    {"QuessaL4", 2.0f, false, false, true},
    {"QuessaWelkL5", 3.0f, false, false, false},
};

// The component of a type on a field's object, which the step cannot do without.
template <class T>
T& need_on(const engine::Component& self, const engine::ObjectRef& ref,
           const std::string_view field, const std::string_view type) {
    // Two failures are kept apart: an unset or lost object is reported by steps::need, while an
    // object without the component raises an error that names the field and the type. The type
    // text serves the message alone, so it must be kept in step with T by hand.
    T* found = steps::need(self, ref, field).get_component<T>();
    if (!found) {
        throw engine::EngineError(steps::where(self, field) + " has no " + std::string(type));
    }
    return *found;
}

// Makes the sound the clip of the object's audio source and plays it once at the volume scale.
void play_on_object(const engine::Component& self, const engine::ObjectRef& root,
                    const std::string_view root_field,
                    const engine::AssetRef<engine::AudioClip>& clip,
                    const std::string_view clip_field, const float volume_scale) {
    // Unlike level::play_once, which is given a source, this finds the source on the object of a
    // field. Source and clip are both resolved before set_clip, so a missing clip leaves the
    // source as it was.
    engine::AudioSource& source =
        need_on<engine::AudioSource>(self, root, root_field, "AudioSource");
    const engine::AudioClip& played = level::need(self, clip, clip_field);
    source.set_clip(&played);
    source.play_one_shot(&played, volume_scale);
}

void enable_animator(const engine::Component& self, const engine::ObjectRef& ref,
                     const std::string_view field) {
    // Only the animator component is enabled; an object that is itself switched off is not shown
    // by this.
    need_on<engine::Animator>(self, ref, field, "Animator").set_enabled(true);
}

} // namespace

std::span<const SwapRow> swap_rows() {
    return k_swap_rows;
}

std::span<const GhostRow> ghost_rows() {
    return k_ghost_rows;
}

void SwapOneShot::Swap() {
    // Steps run in row order, and each looks for its field by name. In PicapKey the step DoorClose
    // matches index 3 and switches objects[3]. A step whose name is not among the fields does
    // nothing, so a misspelt name in a row goes unreported.
    for (const SwapStep& s : row_.steps) {
        for (std::size_t i = 0; i < row_.fields.size(); ++i) {
            if (row_.fields[i] == s.field) {
                // The vector is public and could be resized, so at() turns a wrong length into an
                // exception instead of a read past the end. An unset reference ends the handler
                // here, with the earlier switches kept.
                show(*this, objects.at(i), s.field, s.on);
            }
        }
    }
}

void ElectricLevel1::Picap() {
    // The sound comes first, so if the source or the clip is unset the hint stays visible.
    level::play_once(*this, Sound, "Sound", touchSound, "touchSound", 1.0f);
    show(*this, QestElectric, "QestElectric", false);
}

void ElectricQestL2::Picap() {
    // Here the switches come before the sound, so the hint and the sparks go even when the sound
    // cannot be played.
    show(*this, ActiveE, "ActiveE", false);
    show(*this, ElectricON, "ElectricON", false);
    level::play_once(*this, Sound, "Sound", touchSound, "touchSound", 1.0f);
}

void LevelWinIIDoor::DoorWin() {
    show(*this, DoorClose, "DoorClose", false);
    level::play_once(*this, NerriSaund1, "NerriSaund1", NerriSound, "NerriSound", 1.0f);
}

void ClockAnim::Picap() {
    // Nothing in this class turns the collider on again, so the clock opens once.
    level::set_collider(*this, TriggerClock, "TriggerClock", false);
    level::play_clip(*this, ClockAnimationRoot, "ClockAnimationRoot", ClockOpen, "ClockOpen");
    // The sound uses an audio source on the same object that carries the animation, so
    // ClockAnimationRoot needs both components.
    play_on_object(*this, ClockAnimationRoot, "ClockAnimationRoot", openSound, "openSound", 1.0f);
}

void AudioPlayLevel::Sobitie1() {
    level::play_once(*this, SaundLevel, "SaundLevel", Aidio1, "Aidio1", 1.0f);
    // The subtitle appears only once the voice has been started, and this class does not hide it
    // again.
    show(*this, AudioText1, "AudioText1", true);
}

void ClearDataL1::start() {
    start_routine(appear());
}

engine::Routine ClearDataL1::appear() {
    co_await engine::wait(2.0f);
    show(*this, Batt, "Batt", true);
}

// Hands the routine back to the caller instead of starting it, unlike DoskaLevel8::Picap. The doll
// changes at 0.5 s and the lamp at 0.5 + 1.0 = 1.5 s.
engine::Routine KuklaONOFF::Kukla() {
    // Kukla1 goes off with a wait still to come; if it hosted this script, the lamp would never
    // change. LampaON needs no such check because no wait follows its switch.
    warn_if_host(*this, Kukla1, "Kukla1", "Kukla");
    co_await engine::wait(0.5f);
    show(*this, Kukla1, "Kukla1", false);
    show(*this, Kukla2, "Kukla2", true);
    co_await engine::wait(1.0f);
    show(*this, LampaON, "LampaON", false);
    show(*this, LampaOFF, "LampaOFF", true);
}

void DoskaLevel8::Picap() {
    start_routine(open());
}

engine::Routine DoskaLevel8::open() {
    // The collider is off from the tap until the clip has run its length, so a second tap cannot
    // start an overlapping opening.
    level::set_collider(*this, DoskaOFFpicap, "DoskaOFFpicap", false);
    play_on_object(*this, DoskaRoot, "DoskaRoot", openSound, "openSound", openvolum);
    level::play_clip(*this, DoskaRoot, "DoskaRoot", OpenDoska, "OpenDoska");
    // The pause is the clip's own length, so a longer or shorter animation needs no change here.
    co_await engine::wait(level::need(*this, OpenDoska, "OpenDoska").length);
    // The source is looked up again after the wait rather than kept from before it. Stopping it
    // ties the end of the sound to the end of the clip.
    need_on<engine::AudioSource>(*this, DoskaRoot, "DoskaRoot", "AudioSource").stop();
    level::set_collider(*this, DoskaOFFpicap, "DoskaOFFpicap", true);
    SMS();
}

void DoskaLevel8::SMS() {
    // Later openings repeat the clip and the sound but skip this block.
    if (dclosed) {
        show(*this, QestOFF, "QestOFF", false);
        show(*this, QestSMS, "QestSMS", true);
        show(*this, QestMenu, "QestMenu", true);
    }
    // Cleared after the switches: if one of them ends the script on an unset field, dclosed stays
    // true and the next opening tries the message again.
    dclosed = false;
}

engine::Routine GrobOpenL9::Picap() {
    // DoorOpen is switched off before the wait for the clip, so hosting this script on it would
    // keep CubQuessa from appearing.
    warn_if_host(*this, DoorOpen, "DoorOpen", "Picap");
    show(*this, DoorOpen, "DoorOpen", false);
    show(*this, DoorClose, "DoorClose", true);
    show(*this, QuessaCUB, "QuessaCUB", true);
    // The collider is not restored later in the routine, which is what limits the coffin to one
    // tap.
    level::set_collider(*this, GrobOFFpicap, "GrobOFFpicap", false);
    play_on_object(*this, GrobAnimationRoot, "GrobAnimationRoot", openSound, "openSound",
                   openvolum);
    level::play_clip(*this, GrobAnimationRoot, "GrobAnimationRoot", GrobOpen, "GrobOpen");
    // The thunder shares openvolum with the opening sound, so changing that field alters both.
    level::play_once(*this, Grom, "Grom", GromSaund, "GromSaund", openvolum);
    // The level's source gets a new clip and a plain play() rather than a one-shot, so SmaneSaund
    // takes the place of the clip it held.
    engine::AudioSource& level_sound = steps::need(*this, Level, "Level");
    level_sound.set_clip(&level::need(*this, SmaneSaund, "SmaneSaund"));
    level_sound.play();
    co_await engine::wait(level::need(*this, GrobOpen, "GrobOpen").length);
    // CubQuessa is a different field from QuessaCUB: that one is switched on at the tap, this one
    // when the opening clip's time is up.
    show(*this, CubQuessa, "CubQuessa", true);
}

engine::Routine QestCodeLS1::Picap() {
    warn_if_host(*this, DoorCloseTrigger, "DoorCloseTrigger", "Picap");
    show(*this, DoorCloseTrigger, "DoorCloseTrigger", false);
    // Only the collider of PicapNamber goes off, so the script may sit on that object and still
    // reach the step after the wait.
    level::set_collider(*this, PicapNamber, "PicapNamber", false);
    level::play_once(*this, openCartina, "openCartina", openSound, "openSound", 1.0f);
    co_await engine::wait(1.0f);
    show(*this, TargetM, "TargetM", true);
}

void DorikaKrik::start() {
    // Both objects are switched off before the last short wait, so either one as host would cut
    // the script off before LampOFFSaund. The checks run at the start, 2 s before the switches.
    warn_if_host(*this, DorikaOFF, "DorikaOFF", "the scream");
    warn_if_host(*this, LampOFF, "LampOFF", "the scream");
    start_routine(scream());
}

engine::Routine DorikaKrik::scream() {
    co_await engine::wait(2.0f);
    show(*this, DorikaOFF, "DorikaOFF", false);
    show(*this, LampOFF, "LampOFF", false);
    show(*this, LampON, "LampON", true);
    // The sound object comes on at 2.0 + 0.1 = 2.1 s after the start.
    co_await engine::wait(k_lamp_sound_after);
    show(*this, LampOFFSaund, "LampOFFSaund", true);
}

void DorikaKrik06::start() {
    start_routine(scream());
}

engine::Routine DorikaKrik06::scream() {
    show(*this, PoinLite, "PoinLite", true);
    // The five switches after this wait have no wait between them, so they happen together. The
    // routine switches nothing off, so it needs no host check.
    co_await engine::wait(3.0f);
    show(*this, TargetM, "TargetM", true);
    show(*this, CubEx, "CubEx", true);
    show(*this, SSS, "SSS", true);
    show(*this, LevelWin, "LevelWin", true);
    show(*this, Krik, "Krik", true);
}

void RebenokRUUN::start() {
    // There is no wait here, so the clip is started directly without a routine.
    level::play_clip(*this, RebonokAnimationRoot, "RebonokAnimationRoot", RebenokRun, "RebenokRun");
}

void AnimatorStart::start() {
    start_routine(rise());
}

engine::Routine AnimatorStart::rise() {
    // The animator is enabled before the sound, so a missing source or clip leaves the corpse
    // moving in silence; the script then ends and Trup is not hidden.
    enable_animator(*this, Trup, "Trup");
    level::play_once(*this, ZvukSource, "ZvukSource", playSound, "playSound", 1.0f);
    co_await engine::wait(PauseOBJ);
    // Trup is switched off, not destroyed, and this is the last step, so it may also be the
    // script's own object.
    show(*this, Trup, "Trup", false);
}

void TrupAnimatorON::start() {
    start_routine(groan());
}

engine::Routine TrupAnimatorON::groan() {
    // Enabled once, outside the loop; only the sound repeats, at 0, 20.8 and 41.6 s and so on. A
    // source or clip lost in between ends the loop at its next turn.
    enable_animator(*this, Trup, "Trup");
    for (;;) {
        level::play_once(*this, ZvukSource, "ZvukSource", playSound, "playSound", 1.0f);
        co_await engine::wait(k_groan_every);
    }
}

void GhostAppearance::start() {
    start_routine(appear());
}

engine::Routine GhostAppearance::appear() {
    // The animator and the optional sound and Saund all start before the first wait, so `stay`
    // counts from the moment the ghost begins to move.
    enable_animator(*this, Nerri, "Nerri");
    if (row_.plays_sound) {
        level::play_once(*this, NerriSaund1, "NerriSaund1", NerriSound, "NerriSound", 1.0f);
    }
    if (row_.switches_saund) {
        show(*this, Saund, "Saund", true);
    }
    co_await engine::wait(row_.stay);
    if (row_.effect) {
        show(*this, Effect, "Effect", true);
        co_await engine::wait(1.0f);
    }
    // The ghost goes first and the script's own object last, since this routine runs on that
    // object. If the ghost is already gone by now, the script ends at this line and its own object
    // remains.
    world().destroy(steps::need(*this, Nerri, "Nerri"));
    world().destroy(game_object());
}

} // namespace game
