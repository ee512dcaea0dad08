// game/level: the chapters' story and atmosphere scripts. It may use the engine, the kits,
// game/shell (the fader and the sequence steps) and game/player (the rig).
//
// Registers this folder's component classes under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/level/amnesia.hpp"
#include "game/level/captions.hpp"
#include "game/level/cutscenes.hpp"
#include "game/level/phone_calls.hpp"
#include "game/level/subtitle_sequence.hpp"
#include "game/player/player_rig.hpp"
#include "game/register.hpp"

namespace game {

namespace {

// A subtitle member's lines and panel by its row; the member's own fields follow.
template <class T>
engine::ClassBuilder<T> add_subtitle(engine::Registry& r, const std::string_view name) {
    // The name is used only to find the row; the class is then registered under row.name. T has to
    // offer a lines container and the SubtitleSequence members used for the panel.
    const SubtitleRow& row = subtitle_row(name);
    // No factory is given, unlike the amnesia classes below, so the row is not handed to T's
    // constructor at this point.
    auto c = r.add<T>(std::string(row.name));
    // Registers one field per line: a count of 3 gives i = 0, 1 and 2, named by line_field(row, 0)
    // to line_field(row, 2). A count of 0 registers no lines.
    for (int i = 0; i < line_count(row); ++i) {
        // Each name stands for one element of lines, which a pointer to member cannot express,
        // hence the pair of lambdas. They take i by value and do not touch row, so neither depends
        // on the loop or on this call still being active.
        c.field_with(
            line_field(row, i), "object reference",
            [i](T& self, const nlohmann::json& j, engine::FieldContext& ctx) {
                // The cast cannot wrap, since i starts at 0 and only rises. at() then requires
                // lines to have room for each line the row counts.
                self.lines.at(static_cast<std::size_t>(i)) =
                    engine::FieldTraits<engine::ObjectRef>::from_json(j, ctx);
            },
            [i](const T& from, T& to, const engine::CopyMap& map) {
                const auto at = static_cast<std::size_t>(i);
                // Source and target use the same index, so line order survives a copy, and the map
                // decides which object each copied reference points to.
                to.lines.at(at) = map.copied(from.lines.at(at));
            });
    }
    // The panel fields and the rig fields come as one set. A row without a panel gets neither, so
    // its class must not count on scene data to fill them.
    if (row.panel) {
        c.field("TextOpen", &SubtitleSequence::TextOpen)
            .field("TextClose", &SubtitleSequence::TextClose)
            .field("TextAnimationRoot", &SubtitleSequence::TextAnimationRoot);
        add_rig_fields(c);
    }
    // Handing the builder back lets the caller chain the class's own fields after the shared ones.
    return c;
}

// Three ways of building a class meet here: a plain chain, add_subtitle for classes with caption
// lines, and the add_rig_fields and add_scare_fields helpers for shared groups. Whichever is used,
// the class's own entries go on the builder that comes back.
void register_phone_calls(engine::Registry& r) {
    r.add<TimerTelefon>("TimerTelefon")
        .field("TelefonON", &TimerTelefon::TelefonON)
        .field("TelefonOFF", &TimerTelefon::TelefonOFF)
        .field("StrashniyZvuk", &TimerTelefon::StrashniyZvuk)
        .field("Boom", &TimerTelefon::Boom)
        .field("Shagi", &TimerTelefon::Shagi)
        .field("PicapTelefon", &TimerTelefon::PicapTelefon);
    // Registration order is lines, then the panel and rig fields if the row asks for them, then
    // the seven fields below. Do not list TextOpen or the other shared names here again, since
    // add_subtitle handles them.
    add_subtitle<TelefonOtvet>(r, "TelefonOtvet")
        .field("CameraOFF", &TelefonOtvet::CameraOFF)
        .field("CameraON", &TelefonOtvet::CameraON)
        .field("Batt1", &TelefonOtvet::Batt1)
        .field("Batt2", &TelefonOtvet::Batt2)
        .field("CameraPoisk", &TelefonOtvet::CameraPoisk)
        .field("Zadanie", &TelefonOtvet::Zadanie)
        .field("OFFTelefon", &TelefonOtvet::OFFTelefon);
    add_subtitle<TelefonRazgovorL11>(r, "TelefonRazgovorL11")
        .field("SaundENDTelefon", &TelefonRazgovorL11::SaundENDTelefon)
        .field("Anfriz", &TelefonRazgovorL11::Anfriz)
        .field("ENDGame", &TelefonRazgovorL11::ENDGame)
        .field("SaundOFF", &TelefonRazgovorL11::SaundOFF)
        .field("SaundON", &TelefonRazgovorL11::SaundON);
    add_subtitle<TelefonRazgovorIntro>(r, "TelefonRazgovorIntro")
        .field("Zvonok", &TelefonRazgovorIntro::Zvonok)
        .field("Zvonok2", &TelefonRazgovorIntro::Zvonok2);
    // Held in a variable because two helpers are applied to the same builder. The result of
    // add_rig_fields is dropped, and the chain carries on from what add_scare_fields returns.
    auto phone = r.add<TelefonPicap>("TelefonPicap");
    phone.field("TelefonObject", &TelefonPicap::TelefonObject)
        .field("TelefonCnopca", &TelefonPicap::TelefonCnopca)
        .field("DoorOpen", &TelefonPicap::DoorOpen)
        .field("DoorClose", &TelefonPicap::DoorClose);
    add_rig_fields(phone);
    // The three handlers are separate entries: "Picap" and "Picap1" share a stem but lead to
    // different methods.
    add_scare_fields(phone)
        .field("SaundRazgovor", &TelefonPicap::SaundRazgovor)
        .field("PicapSaund", &TelefonPicap::PicapSaund)
        .handler("Picap", &TelefonPicap::Picap)
        .handler("Picap1", &TelefonPicap::Picap1)
        .handler("Sulva2", &TelefonPicap::Sulva2);
    r.add<TelefonONOFF>("TelefonONOFF")
        .field("TelefonON", &TelefonONOFF::TelefonON)
        .field("TelefonOFF", &TelefonONOFF::TelefonOFF)
        .field("TriggerTelefon", &TelefonONOFF::TriggerTelefon)
        .handler("Picap", &TelefonONOFF::Picap);
    r.add<TelefonPicapL1>("TelefonPicapL1")
        .field("Telefon", &TelefonPicapL1::Telefon)
        .field("TextLevel", &TelefonPicapL1::TextLevel)
        .field("Saund", &TelefonPicapL1::Saund)
        .handler("Picap", &TelefonPicapL1::Picap);
    // The helper wraps the add call, so the rig fields are registered before this class's own.
    add_rig_fields(r.add<TelefonUPL11>("TelefonUPL11"))
        .field("DialgStart", &TelefonUPL11::DialgStart)
        .field("TelefonUP", &TelefonUPL11::TelefonUP)
        .field("ZVUKTelefon", &TelefonUPL11::ZVUKTelefon)
        .handler("Picap", &TelefonUPL11::Picap);
    // This is the one chain in register_phone_calls that ends by naming a scene, "TheEND". The
    // string has to stay in step with the scene that the class loads. "Brake" and "OnBrake" are
    // two handlers with their own methods.
    add_rig_fields(r.add<TelefonUpravlenie>("TelefonUpravlenie"))
        .field("ZvukSource", &TelefonUpravlenie::ZvukSource)
        .field("PolojitSound", &TelefonUpravlenie::PolojitSound)
        .field("OtvetitSound", &TelefonUpravlenie::OtvetitSound)
        .field("TelefonZvonokAnimation", &TelefonUpravlenie::TelefonZvonokAnimation)
        .field("Otvet", &TelefonUpravlenie::Otvet)
        .field("Otvet2", &TelefonUpravlenie::Otvet2)
        .field("Polojit", &TelefonUpravlenie::Polojit)
        .field("TelefonText", &TelefonUpravlenie::TelefonText)
        .field("ObjectRootAnimationBG", &TelefonUpravlenie::ObjectRootAnimationBG)
        .field("SpriteBGNizBloc", &TelefonUpravlenie::SpriteBGNizBloc)
        .field("SpriteBGNizUnloc", &TelefonUpravlenie::SpriteBGNizUnloc)
        .field("Zamok", &TelefonUpravlenie::Zamok)
        .field("DinamikON", &TelefonUpravlenie::DinamikON)
        .field("ReverZone", &TelefonUpravlenie::ReverZone)
        .handler("Brake", &TelefonUpravlenie::Brake)
        .handler("OnBrake", &TelefonUpravlenie::OnBrake)
        .handler("ActiveTelefon", &TelefonUpravlenie::ActiveTelefon)
        .loads_scene("TheEND");
}

// The first three classes take their caption lines from rows through add_subtitle; TXTLevel2 is
// added directly and so gets a single field and no lines or panel.
void register_captions(engine::Registry& r) {
    add_subtitle<TextStart>(r, "TextStart")
        .field("Telefon", &TextStart::Telefon)
        .field("UnFreez", &TextStart::UnFreez)
        .field("StartLogo", &TextStart::StartLogo);
    // The returned builder can be dropped: the registration is complete once the helper returns,
    // and this class has nothing of its own to add.
    add_subtitle<IIL4>(r, "IIL4");
    add_subtitle<IIL6>(r, "IIL6")
        .field("Max1", &IIL6::Max1)
        .field("Max2", &IIL6::Max2)
        .field("Smert", &IIL6::Smert)
        .field("Quessa1", &IIL6::Quessa1)
        .field("Quessa2", &IIL6::Quessa2);
    r.add<TXTLevel2>("TXTLevel2").field("AudioText1", &TXTLevel2::AudioText1);
}

// Where add_rig_fields closes in a chain sets the order of registration. Entries inside its
// parentheses come before the rig fields and entries after it come later, so moving a line across
// the parenthesis changes the order.
void register_cutscenes(engine::Registry& r) {
    // For example, the order here is CamIntro, the rig fields, then Max and the rest.
    add_rig_fields(r.add<StartLevel6>("StartLevel6").field("CamIntro", &StartLevel6::CamIntro))
        .field("Max", &StartLevel6::Max)
        .field("TargetM1", &StartLevel6::TargetM1)
        .field("Glava", &StartLevel6::Glava)
        .field("CameraVR", &StartLevel6::CameraVR)
        .field("CubNerrie", &StartLevel6::CubNerrie)
        .field("SaundLevelON", &StartLevel6::SaundLevelON)
        .handler("intro", &StartLevel6::intro);
    add_rig_fields(r.add<CameraIntroL04>("CameraIntroL04"))
        .field("CameraEchen", &CameraIntroL04::CameraEchen)
        .field("TargetM", &CameraIntroL04::TargetM)
        .field("TargetM2", &CameraIntroL04::TargetM2)
        .field("OBJ01", &CameraIntroL04::OBJ01)
        .field("OBJ02", &CameraIntroL04::OBJ02)
        .field("Look", &CameraIntroL04::Look)
        .handler("Intro", &CameraIntroL04::Intro);
    add_rig_fields(r.add<ZombiCameraAction>("ZombiCameraAction"))
        .field("SaundM", &ZombiCameraAction::SaundM)
        .field("CameraZombi", &ZombiCameraAction::CameraZombi)
        .field("TargetM", &ZombiCameraAction::TargetM)
        .field("TargetM2", &ZombiCameraAction::TargetM2)
        .handler("intro", &ZombiCameraAction::intro);
    add_rig_fields(r.add<SinemaScrept>("SinemaScrept"))
        .field("MaxScen", &SinemaScrept::MaxScen)
        .field("VideoCamera", &SinemaScrept::VideoCamera)
        .field("TextScen", &SinemaScrept::TextScen)
        .handler("StartScen", &SinemaScrept::StartScen)
        .handler("EndVideo", &SinemaScrept::EndVideo);
    // Four fields precede the rig group and three follow it. "Intro" is a handler on this class.
    add_rig_fields(r.add<StartIntroL6>("StartIntroL6")
                       .field("Quessa", &StartIntroL6::Quessa)
                       .field("TargetM1", &StartIntroL6::TargetM1)
                       .field("Max", &StartIntroL6::Max)
                       .field("Max2", &StartIntroL6::Max2))
        .field("Camera", &StartIntroL6::Camera)
        .field("TargetCamera", &StartIntroL6::TargetCamera)
        .field("StartDialog", &StartIntroL6::StartDialog)
        .handler("Intro", &StartIntroL6::Intro);
    // "Intro" is a field here and the handler is "Picap", the reverse of what CameraIntroL04 might
    // lead one to expect. "TartetM2" is the exact key, so it cannot be inferred from "TargetM".
    r.add<StartIntroL3>("StartIntroL3")
        .field("Intro", &StartIntroL3::Intro)
        .field("TargetM", &StartIntroL3::TargetM)
        .field("TartetM2", &StartIntroL3::TartetM2)
        .field("Object1", &StartIntroL3::Object1)
        .handler("Picap", &StartIntroL3::Picap);
    // Apart from the rig fields, this class contributes only a handler.
    add_rig_fields(r.add<StartLevelCamera>("StartLevelCamera"))
        .handler("Fun", &StartLevelCamera::Fun);
    r.add<WimLevelIntro>("WimLevelIntro")
        .field("Photo", &WimLevelIntro::Photo)
        .field("PhotoDell", &WimLevelIntro::PhotoDell)
        .field("Sinema", &WimLevelIntro::Sinema)
        .field("StartText", &WimLevelIntro::StartText)
        .field("ENDGame", &WimLevelIntro::ENDGame)
        .field("DoorClose", &WimLevelIntro::DoorClose)
        .field("Wenk", &WimLevelIntro::Wenk)
        .field("Quessa", &WimLevelIntro::Quessa)
        .handler("StartIntro", &WimLevelIntro::StartIntro)
        .handler("END", &WimLevelIntro::END);
    // Registered by name alone: scene data can refer to the class but has no field to set on it
    // here.
    r.add<CameraMAx>("CameraMAx");
    r.add<CameraStopEffect>("CameraStopEffect")
        .field("RebonokAnimationRoot", &CameraStopEffect::RebonokAnimationRoot)
        .field("RebenokRun", &CameraStopEffect::RebenokRun)
        .field("Saund", &CameraStopEffect::Saund)
        .field("SV", &CameraStopEffect::SV)
        .field("Saund2", &CameraStopEffect::Saund2)
        .handler("End", &CameraStopEffect::End);
}

// Registers AmnesiaSpell once per row, with a common core and three optional groups. A row with
// sounds and player_run set but off2 clear gets PlayerCamera, SaundEffect, Zvuk, Zvuk2 and
// PlayerRun, plus the handlers AmnesiaON and AmnesiaOFF.
void register_amnesia(engine::Registry& r) {
    for (const AmnesiaRow& row : k_amnesia_rows) {
        // The factory refers to the element inside k_amnesia_rows, so each class name keeps
        // building from its own row after the loop ends.
        auto c = r.add<AmnesiaSpell>(std::string(row.name),
                                     [&row] { return std::make_unique<AmnesiaSpell>(row); });
        c.field("PlayerCamera", &AmnesiaSpell::PlayerCamera)
            .handler("AmnesiaON", &AmnesiaSpell::AmnesiaON)
            .handler("AmnesiaOFF", &AmnesiaSpell::AmnesiaOFF);
        if (row.sounds) {
            c.field("SaundEffect", &AmnesiaSpell::SaundEffect)
                .field("Zvuk", &AmnesiaSpell::Zvuk)
                .field("Zvuk2", &AmnesiaSpell::Zvuk2);
        }
        // The field and the handler are tied to one flag, so a class never offers AmnesiaOFF2
        // without Serdce being settable.
        if (row.off2) {
            c.field("Serdce", &AmnesiaSpell::Serdce)
                .handler("AmnesiaOFF2", &AmnesiaSpell::AmnesiaOFF2);
        }
        if (row.player_run) {
            c.field("PlayerRun", &AmnesiaSpell::PlayerRun);
        }
    }
}

} // namespace

// Each helper adds its own group of classes to the same registry, and none of them reads what
// another has registered.
void register_level(engine::Registry& registry) {
    register_phone_calls(registry);
    register_captions(registry);
    register_cutscenes(registry);
    register_amnesia(registry);
}

} // namespace game
