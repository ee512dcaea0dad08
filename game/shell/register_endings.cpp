// Registers the save point and the level-end, death and ending sequences.
#include "engine/core/registry.hpp"
#include "game/register.hpp"
#include "game/shell/death_and_endings.hpp"
#include "game/shell/level_end.hpp"
#include "game/shell/save_point.hpp"

namespace game {

namespace {

// The fields of an exit by its row, and the scene it loads or the field that names it.
template <class T>
void describe_level_end(engine::ClassBuilder<T> c, const LevelEndRow& row) {
    // Player is registered for every row. T is LevelEnd or LevelWin9L, so the shared members are
    // named through LevelEnd for both.
    c.field("Player", &LevelEnd::Player);
    // One C++ member answers to two scene names. A row whose roots are Roots::tags reads it as
    // "Hudo", any other row as "PlayerHudo", so scene data must use the spelling that belongs to
    // its class.
    c.field(row.roots == Roots::tags ? "Hudo" : "PlayerHudo", &LevelEnd::Hudo);
    // A null save means the class has no such field. Otherwise the row supplies the field's name,
    // and SaveBatt is filled under that name.
    if (row.save != nullptr) {
        c.field(row.save, &LevelEnd::SaveBatt);
    }
    // A row either fixes its scene or leaves the choice to scene data. With a scene name, that
    // name is declared and no Win field exists; with null, Win is registered and then marked as
    // holding a scene name.
    if (row.scene != nullptr) {
        c.loads_scene(row.scene);
    } else {
        c.field("Win", &LevelEnd::Win).scene_field("Win");
    }
    // TVCub is registered only for the rows that begin with the tv_off step; on any other row the
    // name stays unknown to scene data.
    if (row.first_step == FirstStep::tv_off) {
        c.field("TVCub", &LevelEnd::TVCub);
    }
}

// Walks the level-end table twice, because finale rows need the LevelWin9L type and the rest use
// LevelEnd. The two tests are exact opposites, so each row is registered once. The single classes
// that have no table row follow.
void register_level_ends(engine::Registry& r) {
    for (const LevelEndRow& row : k_level_end_rows) {
        if (row.first_step == FirstStep::finale) {
            continue; // LevelWin9L below: its Picap is the cut-scene
        }
        // The lambda captures the table's own element, not a copy made by the loop, so the factory
        // can still run after the loop has ended. Changing the loop to copy each row would leave a
        // dangling reference.
        auto c = r.add<LevelEnd>(row.name, [&row] { return std::make_unique<LevelEnd>(row); });
        // An empty routine name means that no handler is registered. The first character is read
        // without a null test, so routine must point to a string, even an empty one.
        if (row.routine[0] != '\0') {
            c.handler(row.routine, &LevelEnd::run);
        }
        describe_level_end(c, row);
    }
    // Second pass, for the finale rows skipped above.
    for (const LevelEndRow& row : k_level_end_rows) {
        if (row.first_step != FirstStep::finale) {
            continue;
        }
        auto c = r.add<LevelWin9L>(row.name, [&row] { return std::make_unique<LevelWin9L>(row); });
        // LevelWin9L has two entry points: Picap under a fixed name, and endlevel under the name
        // the row gives. Unlike the first pass, the routine is not tested for being empty, so a
        // finale row must carry a real name.
        c.handler("Picap", &LevelWin9L::Picap)
            .handler(row.routine, &LevelWin9L::endlevel)
            .field("AIOFFPack", &LevelWin9L::AIOFFPack)
            .field("AISteyPac", &LevelWin9L::AISteyPac)
            .field("AISteyPacDislov", &LevelWin9L::AISteyPacDislov)
            .field("PlayerCamera", &LevelWin9L::PlayerCamera)
            .field("PlayerCamera1", &LevelWin9L::PlayerCamera1)
            .field("PlayerCamera2", &LevelWin9L::PlayerCamera2)
            .field("CameraTreler", &LevelWin9L::CameraTreler)
            .field("Frez", &LevelWin9L::Frez)
            .field("Pause", &LevelWin9L::Pause)
            .field("LiteOFF", &LevelWin9L::LiteOFF)
            .field("LiteON", &LevelWin9L::LiteON)
            .field("LampOFF", &LevelWin9L::LampOFF)
            .field("LampON", &LevelWin9L::LampON)
            .field("Effect", &LevelWin9L::Effect);
        // Adds the fields shared with the plain level ends, so a finale row follows the same rules
        // for the root's name, the save field and the scene.
        describe_level_end(c, row);
    }

    // The LevelWin field here is a member of LeWin2 and is separate from the LevelWin class
    // registered below. Field names belong to their class, so the two do not clash.
    r.add<LeWin2>("LeWin2")
        .field("PlayerCamera", &LeWin2::PlayerCamera)
        .field("Freez", &LeWin2::Freez)
        .field("LevelWin", &LeWin2::LevelWin)
        .field("Intro", &LeWin2::Intro)
        .field("DoorCol", &LeWin2::DoorCol)
        .field("CameraStop", &LeWin2::CameraStop)
        .handler("Picap", &LeWin2::Picap);
    r.add<Level6IntroWIn>("Level6IntroWIn")
        .field("CAmeraAnimationRoot", &Level6IntroWIn::CAmeraAnimationRoot)
        .field("CameraOpen", &Level6IntroWIn::CameraOpen)
        .field("ENDLevel", &Level6IntroWIn::ENDLevel);
    r.add<MonstrEND>("MonstrEND")
        .field("ENDGame", &MonstrEND::ENDGame)
        .handler("END", &MonstrEND::END);
    // The scene is fixed in code, so scene data has no field with which to redirect this class.
    r.add<LevelWin>("LevelWin")
        .field("Bottle", &LevelWin::Bottle)
        .field("Coints", &LevelWin::Coints)
        .field("pickSound", &LevelWin::pickSound)
        .field("audioEnter", &LevelWin::audioEnter)
        .handler("win", &LevelWin::win)
        .loads_scene("Brifing");
}

void register_deaths(engine::Registry& r) {
    // DeadLevel and DeadLevelE differ in where the scene comes from: the first declares the fixed
    // name "Dead", the second takes the name from its LoadLevel field, which scene_field marks as
    // a scene name.
    r.add<DeadLevel>("DeadLevel")
        .field("Player", &DeadLevel::Player)
        .field("Hudo", &DeadLevel::Hudo)
        .handler("Dead", &DeadLevel::Dead)
        .loads_scene("Dead");
    r.add<DeadLevelE>("DeadLevelE")
        .field("LoadLevel", &DeadLevelE::LoadLevel)
        .scene_field("LoadLevel")
        .handler("Load", &DeadLevelE::Load);
    r.add<PauseDeadL>("PauseDeadL")
        .field("Nadpis", &PauseDeadL::Nadpis)
        .field("Touch", &PauseDeadL::Touch)
        .handler("NN", &PauseDeadL::NN);
    // PauseDeadL also has a handler called NN. Each name is bound to its own class's method, so a
    // change to one leaves the other alone.
    r.add<LL10Pause>("LL10Pause").field("Touch", &LL10Pause::Touch).handler("NN", &LL10Pause::NN);
    r.add<ToucjDead>("ToucjDead").field("LoadMenu", &ToucjDead::LoadMenu);
    r.add<MaxDead>("MaxDead")
        .field("PlayerCamera", &MaxDead::PlayerCamera)
        .field("PlayerCameraWeapon", &MaxDead::PlayerCameraWeapon)
        .field("HudoCamera", &MaxDead::HudoCamera)
        .field("Max", &MaxDead::Max)
        .field("Pause", &MaxDead::Pause)
        .field("CameraVR", &MaxDead::CameraVR)
        .handler("intro", &MaxDead::intro);
    // Registers the members that both death cut-scenes take from DeathCinema. The parameter is
    // auto&& because the two builders have different types and because field and handler calls are
    // chained on temporaries.
    const auto cinema_fields = [](auto&& c) {
        c.field("NerriStart", &DeathCinema::NerriStart)
            .field("Camera1", &DeathCinema::Camera1)
            .field("Camera2", &DeathCinema::Camera2)
            .field("Camera3", &DeathCinema::Camera3)
            .field("LevelSaund", &DeathCinema::LevelSaund)
            .field("SinemaSatr", &DeathCinema::SinemaSatr)
            .field("SinemaStop", &DeathCinema::SinemaStop);
    };
    cinema_fields(
        r.add<DeadLevel2Sinema>("DeadLevel2Sinema").handler("Sinema", &DeadLevel2Sinema::Sinema));
    // Differs from the class above in its extra TriggerOBJ field and in its handler, which is
    // Picap and not Sinema.
    cinema_fields(r.add<DeadLevel2SPicap>("DeadLevel2SPicap")
                      .field("TriggerOBJ", &DeadLevel2SPicap::TriggerOBJ)
                      .handler("Picap", &DeadLevel2SPicap::Picap));
}

void register_story_and_endings(engine::Registry& r) {
    r.add<ENDEL>("ENDEL")
        .handler("next", &ENDEL::next)
        .handler("nextload", &ENDEL::nextload)
        .loads_scene("END");
    r.add<ENDIntroLevel>("ENDIntroLevel")
        .handler("LoadLevelS", &ENDIntroLevel::LoadLevelS)
        .loads_scene("Load2");
    r.add<TextIntroPlay>("TextIntroPlay")
        .field("Text1", &TextIntroPlay::Text1)
        .field("Text2", &TextIntroPlay::Text2)
        .field("Text3", &TextIntroPlay::Text3)
        .field("Text4", &TextIntroPlay::Text4)
        .handler("next", &TextIntroPlay::next)
        .handler("nextload", &TextIntroPlay::nextload)
        .loads_scene("LoadLevel3");
    // Uses the same handler names as TextIntroPlay, next and nextload, but with its own methods,
    // seven text fields in place of four, and a different scene.
    r.add<TextEW>("TextEW")
        .field("Text1", &TextEW::Text1)
        .field("Text2", &TextEW::Text2)
        .field("Text3", &TextEW::Text3)
        .field("Text4", &TextEW::Text4)
        .field("Text5", &TextEW::Text5)
        .field("Text6", &TextEW::Text6)
        .field("Text7", &TextEW::Text7)
        .field("Doctor", &TextEW::Doctor)
        .field("Police", &TextEW::Police)
        .field("Dorika", &TextEW::Dorika)
        .field("SaundDorika", &TextEW::SaundDorika)
        .field("SaundDorika2", &TextEW::SaundDorika2)
        .handler("next", &TextEW::next)
        .handler("nextload", &TextEW::nextload)
        .loads_scene("END");
    // No fixed scene is declared: the scene to load is whatever name scene data puts in LoadLevel.
    r.add<TheEND>("TheEND")
        .field("LoadLevel", &TheEND::LoadLevel)
        .scene_field("LoadLevel")
        .field("touchSound1", &TheEND::touchSound1)
        .field("Sound", &TheEND::Sound)
        .field("PlayerCamera", &TheEND::PlayerCamera)
        .handler("Load", &TheEND::Load);
    r.add<TheENDLL11>("TheENDLL11")
        .field("MaxSinema", &TheENDLL11::MaxSinema)
        .field("PirratSinema", &TheENDLL11::PirratSinema)
        .field("PlayerCamera", &TheENDLL11::PlayerCamera)
        .field("PlayerCamera1", &TheENDLL11::PlayerCamera1)
        .field("PlayerCamera2", &TheENDLL11::PlayerCamera2)
        .field("MaxCamera", &TheENDLL11::MaxCamera)
        .field("DoorOPEN", &TheENDLL11::DoorOPEN)
        .field("Freez", &TheENDLL11::Freez)
        .field("Player", &TheENDLL11::Player)
        .field("PlayerHudo", &TheENDLL11::PlayerHudo)
        .field("Spher", &TheENDLL11::Spher)
        .field("PirratCrash", &TheENDLL11::PirratCrash)
        .field("Saund1", &TheENDLL11::Saund1)
        .field("Saund2", &TheENDLL11::Saund2)
        .field("Saund3", &TheENDLL11::Saund3)
        .field("Pause", &TheENDLL11::Pause)
        .handler("Picap", &TheENDLL11::Picap)
        .handler("END", &TheENDLL11::END)
        .loads_scene("Dead2");
}

} // namespace

// The one function here visible outside the unit, as the helpers sit in an unnamed namespace.
// SaveData gets neither fields nor handlers, so scene data can refer to it by name but has nothing
// to set on it.
void register_endings(engine::Registry& r) {
    r.add<SaveData>("SaveData");
    register_level_ends(r);
    register_deaths(r);
    register_story_and_endings(r);
}

} // namespace game
