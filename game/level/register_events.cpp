// Registers this part of the game's classes under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/level/one_shot_events.hpp"
#include "game/level/timed_activations.hpp"
#include "game/register.hpp"

namespace game {

namespace {

// Registers SwapOneShot once per row, under that row's class name. What differs between the
// classes is data: the row supplies the field names, the handler name and the constructor
// argument, so another swap of this kind takes a row and no new type.
void register_swaps(engine::Registry& r) {
    // The factories below keep references to these rows, and a range-for keeps a temporary alive
    // only until the loop ends. swap_rows() therefore has to hand out rows that live for as long
    // as the registry can build objects from them.
    for (const SwapRow& row : swap_rows()) {
        auto c = r.add<SwapOneShot>(std::string(row.name),
                                    [&row] { return std::make_unique<SwapOneShot>(row); });
        // Position ties a name to a slot: with the fields "A" and "B", i = 1 makes "B" read and
        // copy slot 1 of objects. Reordering row.fields changes which slot a name fills. A row
        // without fields skips the loop.
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            // C++ has no pointer to member for a single element of a container, so the plain
            // field() form does not fit and the reader and copier are given as lambdas. Both
            // capture i by value because they can run after the loop has moved on.
            c.field_with(
                std::string(row.fields[i]), "object reference",
                [i](SwapOneShot& self, const nlohmann::json& j, engine::FieldContext& ctx) {
                    // at() checks its range, so objects needs at least as many slots as the row
                    // has names.
                    self.objects.at(i) = engine::FieldTraits<engine::ObjectRef>::from_json(j, ctx);
                },
                [i](const SwapOneShot& from, SwapOneShot& to, const engine::CopyMap& map) {
                    // Goes through the map instead of a plain assignment, so the map settles which
                    // object the copy's slot refers to.
                    to.objects.at(i) = map.copied(from.objects.at(i));
                });
        }
        // The handler's name varies by row while the method behind it stays the same.
        c.handler(std::string(row.handler), &SwapOneShot::Swap);
    }
}

// Registers GhostAppearance once per row. The three flags are tested independently: a row with
// effect set and the other two clear gets Nerri and Effect and nothing else. As with the swaps,
// the rows must outlive the factories that refer to them.
void register_ghosts(engine::Registry& r) {
    for (const GhostRow& row : ghost_rows()) {
        auto c = r.add<GhostAppearance>(std::string(row.name),
                                        [&row] { return std::make_unique<GhostAppearance>(row); });
        c.field("Nerri", &GhostAppearance::Nerri);
        if (row.effect) {
            c.field("Effect", &GhostAppearance::Effect);
        }
        // One flag governs both sound fields, so a row gets the pair or neither.
        if (row.plays_sound) {
            c.field("NerriSound", &GhostAppearance::NerriSound)
                .field("NerriSaund1", &GhostAppearance::NerriSaund1);
        }
        if (row.switches_saund) {
            c.field("Saund", &GhostAppearance::Saund);
        }
    }
}

// In these chains the compiler checks the member pointer but not the quoted text, which is the
// name scene data has to match. Renaming a C++ member is therefore harmless as long as its string
// stays as it is; changing the string alone cuts off existing data.
void register_one_shots(engine::Registry& r) {
    register_swaps(r);
    r.add<ElectricLevel1>("ElectricLevel1")
        .field("QestElectric", &ElectricLevel1::QestElectric)
        .field("touchSound", &ElectricLevel1::touchSound)
        .field("Sound", &ElectricLevel1::Sound)
        .handler("Picap", &ElectricLevel1::Picap);
    // "Picap" is registered here as well as on ElectricLevel1. Each builder binds the name to its
    // own class's method, so the two need not do the same thing.
    r.add<ElectricQestL2>("ElectricQestL2")
        .field("ActiveE", &ElectricQestL2::ActiveE)
        .field("ElectricON", &ElectricQestL2::ElectricON)
        .field("touchSound", &ElectricQestL2::touchSound)
        .field("Sound", &ElectricQestL2::Sound)
        .handler("Picap", &ElectricQestL2::Picap);
    r.add<LevelWinIIDoor>("LevelWinIIDoor")
        .field("DoorClose", &LevelWinIIDoor::DoorClose)
        .field("NerriSound", &LevelWinIIDoor::NerriSound)
        .field("NerriSaund1", &LevelWinIIDoor::NerriSaund1)
        .handler("DoorWin", &LevelWinIIDoor::DoorWin);
    r.add<ClockAnim>("ClockAnim")
        .field("TriggerClock", &ClockAnim::TriggerClock)
        .field("ClockAnimationRoot", &ClockAnim::ClockAnimationRoot)
        .field("ClockOpen", &ClockAnim::ClockOpen)
        .field("openSound", &ClockAnim::openSound)
        .handler("Picap", &ClockAnim::Picap);
    r.add<AudioPlayLevel>("AudioPlayLevel")
        .field("SaundLevel", &AudioPlayLevel::SaundLevel)
        .field("Aidio1", &AudioPlayLevel::Aidio1)
        .field("AudioText1", &AudioPlayLevel::AudioText1)
        .handler("Sobitie1", &AudioPlayLevel::Sobitie1);
    r.add<ClearDataL1>("ClearDataL1").field("Batt", &ClearDataL1::Batt);
    r.add<KuklaONOFF>("KuklaONOFF")
        .field("Kukla1", &KuklaONOFF::Kukla1)
        .field("Kukla2", &KuklaONOFF::Kukla2)
        .field("LampaON", &KuklaONOFF::LampaON)
        .field("LampaOFF", &KuklaONOFF::LampaOFF)
        .handler("Kukla", &KuklaONOFF::Kukla);
    r.add<DoskaLevel8>("DoskaLevel8")
        .field("DoskaRoot", &DoskaLevel8::DoskaRoot)
        .field("DoskaOFFpicap", &DoskaLevel8::DoskaOFFpicap)
        .field("OpenDoska", &DoskaLevel8::OpenDoska)
        .field("openSound", &DoskaLevel8::openSound)
        .field("openvolum", &DoskaLevel8::openvolum)
        .field("dclosed", &DoskaLevel8::dclosed)
        .field("QestMenu", &DoskaLevel8::QestMenu)
        .field("QestSMS", &DoskaLevel8::QestSMS)
        .field("QestOFF", &DoskaLevel8::QestOFF)
        .handler("Picap", &DoskaLevel8::Picap)
        .handler("SMS", &DoskaLevel8::SMS);
    r.add<GrobOpenL9>("GrobOpenL9")
        .field("GrobAnimationRoot", &GrobOpenL9::GrobAnimationRoot)
        .field("GrobOFFpicap", &GrobOpenL9::GrobOFFpicap)
        .field("GrobOpen", &GrobOpenL9::GrobOpen)
        .field("openSound", &GrobOpenL9::openSound)
        .field("openvolum", &GrobOpenL9::openvolum)
        .field("QuessaCUB", &GrobOpenL9::QuessaCUB)
        .field("Grom", &GrobOpenL9::Grom)
        .field("GromSaund", &GrobOpenL9::GromSaund)
        .field("Level", &GrobOpenL9::Level)
        .field("SmaneSaund", &GrobOpenL9::SmaneSaund)
        .field("CubQuessa", &GrobOpenL9::CubQuessa)
        .field("DoorOpen", &GrobOpenL9::DoorOpen)
        .field("DoorClose", &GrobOpenL9::DoorClose)
        .handler("Picap", &GrobOpenL9::Picap);
    r.add<QestCodeLS1>("QestCodeLS1")
        .field("DoorCloseTrigger", &QestCodeLS1::DoorCloseTrigger)
        .field("openCartina", &QestCodeLS1::openCartina)
        .field("openSound", &QestCodeLS1::openSound)
        .field("TargetM", &QestCodeLS1::TargetM)
        .field("PicapNamber", &QestCodeLS1::PicapNamber)
        .handler("Picap", &QestCodeLS1::Picap);
    // Registers fields but no handler, so scene data is given no method name to call on this class
    // through this chain.
    r.add<DorikaKrik>("DorikaKrik")
        .field("LampOFF", &DorikaKrik::LampOFF)
        .field("LampON", &DorikaKrik::LampON)
        .field("DorikaOFF", &DorikaKrik::DorikaOFF)
        .field("LampOFFSaund", &DorikaKrik::LampOFFSaund);
    // "SSS" is a field on this class, while the dissolve family uses the same text for a handler.
    r.add<DorikaKrik06>("DorikaKrik06")
        .field("CubEx", &DorikaKrik06::CubEx)
        .field("PoinLite", &DorikaKrik06::PoinLite)
        .field("LevelWin", &DorikaKrik06::LevelWin)
        .field("TargetM", &DorikaKrik06::TargetM)
        .field("Krik", &DorikaKrik06::Krik)
        .field("SSS", &DorikaKrik06::SSS);
    r.add<RebenokRUUN>("RebenokRUUN")
        .field("RebonokAnimationRoot", &RebenokRUUN::RebonokAnimationRoot)
        .field("RebenokRun", &RebenokRUUN::RebenokRun);
    r.add<AnimatorStart>("AnimatorStart")
        .field("Trup", &AnimatorStart::Trup)
        .field("ZvukSource", &AnimatorStart::ZvukSource)
        .field("playSound", &AnimatorStart::playSound)
        .field("PauseOBJ", &AnimatorStart::PauseOBJ);
    r.add<TrupAnimatorON>("TrupAnimatorON")
        .field("Trup", &TrupAnimatorON::Trup)
        .field("ZvukSource", &TrupAnimatorON::ZvukSource)
        .field("playSound", &TrupAnimatorON::playSound);
    register_ghosts(r);
}

// Mixes two styles: classes that share a type are registered by row, and the others have a chain
// of their own. The row loops capture their rows by reference, so those tables too must outlive
// the registry's factories.
void register_timers(engine::Registry& r) {
    for (const SwapTimerRow& row : swap_timer_rows()) {
        // Each row gets the same four fields, so the classes made here differ only in name and in
        // the row passed to the constructor.
        r.add<TimedSwap>(std::string(row.name), [&row] { return std::make_unique<TimedSwap>(row); })
            .field("Vrema", &TimedSwap::Vrema)
            .field("Vrema1", &TimedSwap::Vrema1)
            .field("OBJTrue", &TimedSwap::OBJTrue)
            .field("OBJFalse", &TimedSwap::OBJFalse);
    }
    for (const SwitchTimerRow& row : switch_timer_rows()) {
        // The two fields are chained before c is initialised, so c is the builder that the chain
        // hands back. It is kept in a variable because the handler below depends on the row.
        auto c = r.add<TimedSwitch>(std::string(row.name),
                                    [&row] { return std::make_unique<TimedSwitch>(row); })
                     .field("Vrema", &TimedSwitch::Vrema)
                     .field("OBJ", &TimedSwitch::OBJ);
        // Without on_picap the class still gets both fields but exposes no handler.
        if (row.on_picap) {
            c.handler("Picap", &TimedSwitch::Picap);
        }
    }
    r.add<SparkFenko>("SparkFenko")
        .field("Vrema", &SparkFenko::Vrema)
        .field("OBJ", &SparkFenko::OBJ)
        .field("OBJ1", &SparkFenko::OBJ1);
    r.add<Sparks01>("Sparks01")
        .field("LifeTime", &Sparks01::LifeTime)
        .field("RespawnTime", &Sparks01::RespawnTime);
    // Repeats the LifeTime and RespawnTime entries of Sparks01 because its chain names its own
    // members; a field added to one class does not appear on the other.
    r.add<Sparks01I>("Sparks01I")
        .field("LifeTime", &Sparks01I::LifeTime)
        .field("RespawnTime", &Sparks01I::RespawnTime)
        .field("PlayerS", &Sparks01I::PlayerS)
        .field("WeaponDroop", &Sparks01I::WeaponDroop);
    r.add<Spin1>("Spin1").field("speed", &Spin1::speed);
    r.add<DustTimer>("DustTimer")
        .field("Dust1", &DustTimer::Dust1)
        .field("Dust2", &DustTimer::Dust2)
        .field("Dust3", &DustTimer::Dust3)
        .field("Dust4", &DustTimer::Dust4)
        .field("Dust5", &DustTimer::Dust5);
    r.add<GramafonL3>("GramafonL3")
        .field("Saund1S", &GramafonL3::Saund1S)
        .field("Saund2S", &GramafonL3::Saund2S);
    // Here the handler name is fixed, so "Saund" works on every class in the table, whichever row
    // it was built from.
    for (const SoundChangeRow& row : sound_change_rows()) {
        r.add<SoundChange>(std::string(row.name),
                           [&row] { return std::make_unique<SoundChange>(row); })
            .field("SaundPlay", &SoundChange::SaundPlay)
            .field("Sound1", &SoundChange::Sound1)
            .field("Sound2", &SoundChange::Sound2)
            .field("openvolum", &SoundChange::openvolum)
            .field("openvolum2", &SoundChange::openvolum2)
            .handler("Saund", &SoundChange::Saund);
    }
}

} // namespace

// Adds everything to the one registry passed in. The helpers sit in the unnamed namespace, so
// outside code can reach them only through this function.
void register_events(engine::Registry& registry) {
    register_one_shots(registry);
    register_timers(registry);
}

} // namespace game
