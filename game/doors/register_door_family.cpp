// Registers the doors, keys and blockers under the names scene data uses.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/registry.hpp"
#include "game/doors/blockers.hpp"
#include "game/doors/breaker_doors.hpp"
#include "game/doors/door_variants.hpp"
#include "game/doors/keyboard_door.hpp"
#include "game/doors/keys.hpp"
#include "game/doors/object_swaps.hpp"
#include "game/doors/one_shot_doors.hpp"
#include "game/doors/toggle_door.hpp"
#include "game/player/player_rig.hpp"
#include "game/register.hpp"

namespace game {

namespace {

// Moves a field to just after another (or to the front), so that each class lists its fields
// in the order its designers declared them.
void place_after(engine::ClassInfo& info, const std::string& field, const std::string& after) {
    // Both names must already be in the list, because neither search result is checked before use.
    // An empty `after` means the front. For example, with DoorClose, dclosed, openSound,
    // keyclosed, placing keyclosed after dclosed gives DoorClose, dclosed, keyclosed, openSound.
    auto& fields = info.fields;
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const engine::FieldInfo& f) { return f.name == field; });
    // The entry is moved out before the erase destroys its slot. The anchor is looked up only
    // afterwards, because erasing shifts the later entries and invalidates iterators to them.
    engine::FieldInfo moved = std::move(*it);
    fields.erase(it);
    auto at = fields.begin();
    if (!after.empty()) {
        at = std::find_if(fields.begin(), fields.end(),
                          [&](const engine::FieldInfo& f) { return f.name == after; }) +
             1;
    }
    fields.insert(at, std::move(moved));
}

// The fields and handlers every toggling door has, as its row gives them.
template <class V>
engine::ClassBuilder<V> add_door(engine::Registry& r, const ToggleDoorRow& row) {
    // The factory keeps a reference to the row and may run long after this function returns, so
    // `row` must be an element of a table that lives as long as the program, not a local copy.
    auto b = r.add<V>(std::string(row.name), [&row] { return std::make_unique<V>(row); });
    // The row supplies the scene-data name, while the member stays door_root for every variant.
    // Two doors can thus use different names for the same part and share all of ToggleDoor's code.
    b.field(std::string(row.door), &ToggleDoor::door_root);
    // An empty name in the row means that this door has no such pick object, so no field is
    // registered for it.
    if (!row.pick1.empty()) {
        b.field(std::string(row.pick1), &ToggleDoor::pick1);
    }
    if (!row.pick2.empty()) {
        b.field(std::string(row.pick2), &ToggleDoor::pick2);
    }
    b.field("DoorOpen", &ToggleDoor::DoorOpen)
        .field("DoorClose", &ToggleDoor::DoorClose)
        .field("dclosed", &ToggleDoor::dclosed);
    if (row.has_autoclose_flag()) {
        b.field("autoclose", &ToggleDoor::autoclose);
    }
    b.field("openSound", &ToggleDoor::openSound)
        .field("closeSound", &ToggleDoor::closeSound)
        .field("openvolum", &ToggleDoor::openvolum)
        .field("closevolum", &ToggleDoor::closevolum);
    if (row.portal) {
        b.field("OccluBox", &ToggleDoor::OccluBox);
    }
    using RoutineOf = engine::Routine (V::*)();
    // The casts turn pointers to ToggleDoor's members into pointers to members of V, the type this
    // builder is for. If one of these methods is virtual, a call through the pointer still reaches
    // V's override.
    b.handler("opendoor", static_cast<void (V::*)()>(&ToggleDoor::opendoor))
        .handler("Open", static_cast<RoutineOf>(&ToggleDoor::Open))
        .handler("Close", static_cast<RoutineOf>(&ToggleDoor::Close));
    // This is a separate test from has_autoclose_flag above: one decides whether scene data can
    // set the flag, the other whether the AutoCloseF handler can be bound by name.
    if (row.auto_closes()) {
        b.handler("AutoCloseF", static_cast<RoutineOf>(&ToggleDoor::AutoCloseF));
    }
    // The builder goes back to the caller, which appends the variant's own fields and handlers.
    // Those land behind the shared ones, which is why several variants then call place_after.
    return b;
}

// T must derive from BlockerFields. The call appends six fields at the current end of the list, so
// where a caller places it decides the field order. The volume is left out, and callers that need
// one register it themselves.
template <class T>
void add_blocker_fields(engine::ClassBuilder<T>& b) {
    b.field("ObjectRootAnimation2", &BlockerFields::ObjectRootAnimation2)
        .field("SaundObjectPlay2", &BlockerFields::SaundObjectPlay2)
        .field("SaundPlay2", &BlockerFields::SaundPlay2)
        .field("AnimationPlay2", &BlockerFields::AnimationPlay2)
        .field("DoorBlock", &BlockerFields::DoorBlock)
        .field("DoorBlock2", &BlockerFields::DoorBlock2);
}

// Unlike the blocker helper, this one includes the volume, because OneShotFields owns it. T must
// derive from OneShotFields; a class that merely has members of the same names cannot use it.
template <class T>
void add_one_shot_fields(engine::ClassBuilder<T>& b) {
    b.field("ObjectRootAnimation", &OneShotFields::ObjectRootAnimation)
        .field("SaundObjectPlay", &OneShotFields::SaundObjectPlay)
        .field("SaundPlay", &OneShotFields::SaundPlay)
        .field("AnimationPlay", &OneShotFields::AnimationPlay)
        .field("volume", &OneShotFields::volume);
}

void register_toggle_doors(engine::Registry& r) {
    // The loop variable has to stay a reference: add_door stores a reference to the row in its
    // factory, and a copy would be gone after each pass.
    for (const ToggleDoorRow& row : k_toggle_door_rows) {
        switch (row.extra) {
        case DoorExtra::none:
            add_door<ToggleDoor>(r, row);
            break;
        case DoorExtra::key_stage: {
            auto b = add_door<DoorMonstrKey>(r, row);
            b.field("keyclosed", &DoorMonstrKey::keyclosed)
                .field("OpenDSound", &DoorMonstrKey::OpenDSound)
                .field("KeyFind", &DoorMonstrKey::KeyFind)
                .handler("OpenD", &DoorMonstrKey::OpenD)
                .handler("OpenC", &DoorMonstrKey::OpenC);
            // The order of these calls matters where one anchor is itself moved. OpenDSound must
            // sit behind closeSound before KeyFind is placed behind it, which gives closeSound,
            // OpenDSound, KeyFind, openvolum. Swapped, KeyFind would stay near the end of the
            // list.
            place_after(b.info(), "keyclosed", "dclosed");
            place_after(b.info(), "OpenDSound", "closeSound");
            place_after(b.info(), "KeyFind", "OpenDSound");
            break;
        }
        case DoorExtra::blocker_slam: {
            auto b = add_door<DoorOpenAvtomativa>(r, row);
            b.field("auto", &DoorOpenAvtomativa::auto_)
                .field("DoorCloseOBJ", &DoorOpenAvtomativa::DoorCloseOBJ)
                .handler("DoorAvtoBlock", &DoorOpenAvtomativa::DoorAvtoBlock)
                .handler("DoorAvtoBlock2", &DoorOpenAvtomativa::DoorAvtoBlock2);
            // The anchor exists only if the row has the autoclose flag, so each blocker_slam row
            // must have it. DoorCloseOBJ is not moved and stays behind the shared fields.
            place_after(b.info(), "auto", "autoclose");
            break;
        }
        case DoorExtra::jump_scare: {
            auto b = add_door<DoorSobitiya>(r, row);
            b.field("sobitiya", &DoorSobitiya::sobitiya);
            // The inner call runs first, so the rig fields are added before the scare fields. Each
            // helper returns the builder, which lets the Horror handler be chained on the result.
            add_scare_fields(add_rig_fields(b)).handler("Horror", &DoorSobitiya::Horror);
            place_after(b.info(), "sobitiya", "dclosed");
            break;
        }
        case DoorExtra::open_once: {
            auto b = add_door<DoorOpenWan>(r, row);
            b.field("DoorClosed", &DoorOpenWan::DoorClosed)
                .field("DoorOpened", &DoorOpenWan::DoorOpened)
                .field("DoorClose1", &DoorOpenWan::DoorClose1)
                .field("closeSound1", &DoorOpenWan::closeSound1)
                .handler("Close2", &DoorOpenWan::Close2);
            // The empty anchor puts DoorClosed at the very front, and DoorOpened then follows it,
            // so both precede the door root that add_door registered first. DoorClose1 and
            // closeSound1 each end up right behind the field they are named after.
            place_after(b.info(), "DoorClosed", "");
            place_after(b.info(), "DoorOpened", "DoorClosed");
            place_after(b.info(), "DoorClose1", "DoorClose");
            place_after(b.info(), "closeSound1", "closeSound");
            break;
        }
        case DoorExtra::code_panel: {
            auto b = add_door<DoorOpenAvtoCod>(r, row);
            // The blocker fields and the panel's own fields belong behind the shared door fields,
            // in the order they are added here, so this variant needs no place_after.
            add_blocker_fields(b);
            b.field("volume", &DoorOpenAvtoCod::volume)
                .field("BlockCode1", &DoorOpenAvtoCod::BlockCode1)
                .field("BlockCode2", &DoorOpenAvtoCod::BlockCode2)
                .field("OpenCODE", &DoorOpenAvtoCod::OpenCODE)
                .field("PanelCode", &DoorOpenAvtoCod::PanelCode)
                .handler("ClosedD", &DoorOpenAvtoCod::ClosedD)
                .handler("CODEON", &DoorOpenAvtoCod::CODEON);
            break;
        }
        case DoorExtra::lever:
        case DoorExtra::lever_sparks: {
            auto b = add_door<BreakerLever>(r, row);
            // Both lever kinds are the same class. The two Molniya members exist in each
            // BreakerLever, but scene data can set them only for a lever_sparks row, where they
            // come before the triggers.
            if (row.extra == DoorExtra::lever_sparks) {
                b.field("Molniya1", &BreakerLever::Molniya1)
                    .field("Molniya2", &BreakerLever::Molniya2);
            }
            b.field("OpenDoorTrigger1", &BreakerLever::OpenDoorTrigger1)
                .field("OpenDoorTrigger2", &BreakerLever::OpenDoorTrigger2);
            break;
        }
        }
    }
}

void register_keys(engine::Registry& r) {
    r.add<KeyDoorOpen>("KeyDoorOpen")
        .field("ObjectRootAnimation", &KeyDoorOpen::ObjectRootAnimation)
        .field("AnimationPlay", &KeyDoorOpen::AnimationPlay)
        .field("SaundObjectPlay", &KeyDoorOpen::SaundObjectPlay)
        .field("SaundPlay", &KeyDoorOpen::SaundPlay)
        .field("SaundPlayClose", &KeyDoorOpen::SaundPlayClose)
        .field("volume", &KeyDoorOpen::volume)
        .field("DoorClose", &KeyDoorOpen::DoorClose)
        .field("KeyGUIOFF", &KeyDoorOpen::KeyGUIOFF)
        .field("KeyGUION", &KeyDoorOpen::KeyGUION)
        .field("dclosed", &KeyDoorOpen::dclosed)
        .handler("opendoor", &KeyDoorOpen::opendoor)
        .handler("doorkey", &KeyDoorOpen::doorkey)
        .handler("Close", &KeyDoorOpen::Close)
        .handler("TargetM", &KeyDoorOpen::TargetM);
    // mainCount belongs to the class and not to an instance, so no field above covers it. The
    // registry gets the function that sets it back to 1; a further static in KeyDoorOpen would
    // have to be reset there too.
    r.add_static_reset(&KeyDoorOpen::reset_statics);

    r.add<KeyPicap>("KeyPicap")
        .field("Key", &KeyPicap::Key)
        .field("TargetM1", &KeyPicap::TargetM1)
        .field("TargetM2", &KeyPicap::TargetM2)
        .field("KeyGUIOFF", &KeyPicap::KeyGUIOFF)
        .field("KeyGUION", &KeyPicap::KeyGUION)
        .field("DoorON1", &KeyPicap::DoorON1)
        .field("DoorON2", &KeyPicap::DoorON2)
        .field("DoorOFF1", &KeyPicap::DoorOFF1)
        .field("DoorOFF2", &KeyPicap::DoorOFF2)
        .handler("Picap", &KeyPicap::Picap);

    // KeyNote itself keeps a reference to its row, as does the factory, so the rows must outlive
    // every instance. The table's static storage ensures that; iterating by value would not.
    for (const KeyNoteRow& row : k_key_note_rows) {
        auto b = r.add<KeyNote>(std::string(row.name),
                                [&row] { return std::make_unique<KeyNote>(row); });
        b.field("Zametka", &KeyNote::Zametka);
        // The tests are split up to keep the declared order, with FindKey ahead of dclosed and the
        // other key fields behind it. DoorCloseL5 thus gets Zametka, dclosed and the Picap handler
        // alone. The test is takes_key and not shows_find_key, so a row that shows FindKey must
        // also take the key for scene data to set that object.
        if (row.takes_key) {
            b.field("FindKey", &KeyNote::FindKey);
        }
        b.field("dclosed", &KeyNote::dclosed);
        if (row.takes_key) {
            b.field("KeyON", &KeyNote::KeyON)
                .field("KeyP", &KeyNote::KeyP)
                .field("openSound", &KeyNote::openSound)
                .field("SaundRoot", &KeyNote::SaundRoot);
        }
        // These two objects are used by openkey, which is registered below only for rows that take
        // a key. A relay row therefore needs takes_key as well, as FindKey has.
        if (row.relay) {
            b.field("TartgetM", &KeyNote::TartgetM).field("DoorOpenKay", &KeyNote::DoorOpenKay);
        }
        b.handler("Picap", &KeyNote::Picap);
        if (row.takes_key) {
            b.handler("KayPicap", &KeyNote::KayPicap).handler("openkey", &KeyNote::openkey);
        }
    }

    r.add<DoorLockKey>("DoorLockKey")
        .field("KeyFound", &DoorLockKey::KeyFound)
        .field("KeyInfoZnak", &DoorLockKey::KeyInfoZnak)
        .field("KeyInfo", &DoorLockKey::KeyInfo)
        .field("SMS", &DoorLockKey::SMS)
        .field("DoorClosd01", &DoorLockKey::DoorClosd01)
        .field("DoorClosd02", &DoorLockKey::DoorClosd02)
        .field("dclosed", &DoorLockKey::dclosed)
        .handler("opendoor", &DoorLockKey::opendoor);
    // There is no handler here: the caption runs from start(), and its show routine is private, so
    // scene events have nothing to bind to.
    r.add<KeyInfoL5>("KeyInfoL5")
        .field("TextLebel1", &KeyInfoL5::TextLebel1)
        .field("TextAnimationRoot", &KeyInfoL5::TextAnimationRoot)
        .field("TextOpen", &KeyInfoL5::TextOpen)
        .field("TextClose", &KeyInfoL5::TextClose);
}

void register_breaker(engine::Registry& r) {
    // This class has its own opendoor, Open and Close and many of the toggle doors' field names,
    // but it is registered by hand and has no row. A change to add_door does not reach it, so a
    // shared field renamed there must be renamed here too.
    r.add<KeyLewelWin03>("KeyLewelWin03")
        .field("dclosed", &KeyLewelWin03::dclosed)
        .field("PicapRubilnik", &KeyLewelWin03::PicapRubilnik)
        .field("SMSRubilnikON", &KeyLewelWin03::SMSRubilnikON)
        .field("SMSRubilnikOFF", &KeyLewelWin03::SMSRubilnikOFF)
        .field("RubilnikCubeOFF", &KeyLewelWin03::RubilnikCubeOFF)
        .field("MenuVopros", &KeyLewelWin03::MenuVopros)
        .field("MenuRubilnik", &KeyLewelWin03::MenuRubilnik)
        .field("SMS", &KeyLewelWin03::SMS)
        .field("MonstrPila", &KeyLewelWin03::MonstrPila)
        .field("DoorDop", &KeyLewelWin03::DoorDop)
        .field("DoorDop2", &KeyLewelWin03::DoorDop2)
        .field("RubilnikObject", &KeyLewelWin03::RubilnikObject)
        .field("SaunRubilnik", &KeyLewelWin03::SaunRubilnik)
        .field("SaundL", &KeyLewelWin03::SaundL)
        .field("RubilnikWin", &KeyLewelWin03::RubilnikWin)
        .field("sclosed", &KeyLewelWin03::sclosed)
        .field("DoorAnimationRoot", &KeyLewelWin03::DoorAnimationRoot)
        .field("DoorOFFpicap", &KeyLewelWin03::DoorOFFpicap)
        .field("DoorOpen", &KeyLewelWin03::DoorOpen)
        .field("DoorClose", &KeyLewelWin03::DoorClose)
        .field("openSound", &KeyLewelWin03::openSound)
        .field("closeSound", &KeyLewelWin03::closeSound)
        .field("openvolum", &KeyLewelWin03::openvolum)
        .field("closevolum", &KeyLewelWin03::closevolum)
        .field("OpenDoorTrigger2", &KeyLewelWin03::OpenDoorTrigger2)
        .handler("PicapRub", &KeyLewelWin03::PicapRub)
        .handler("RubilnikFind", &KeyLewelWin03::RubilnikFind)
        .handler("opendoor", &KeyLewelWin03::opendoor)
        .handler("Open", &KeyLewelWin03::Open)
        .handler("Close", &KeyLewelWin03::Close);
}

void register_blockers(engine::Registry& r) {
    {
        // The builder needs a name because add_blocker_fields takes it by non-const reference,
        // which a temporary from a chained call cannot bind to. The braces let each class reuse
        // the name `b`.
        auto b = r.add<AvtoAnimationClosed>("AvtoAnimationClosed");
        add_blocker_fields(b);
        b.field("volume", &AvtoAnimationClosed::volume).handler("Avto", &AvtoAnimationClosed::Avto);
    }
    {
        auto b = r.add<DoorBlockL02>("DoorBlockL02");
        add_blocker_fields(b);
        b.field("volume", &DoorBlockL02::volume)
            .field("KeyInfo", &DoorBlockL02::KeyInfo)
            .field("QestMenu", &DoorBlockL02::QestMenu)
            .handler("Avto", &DoorBlockL02::Avto);
    }
    {
        auto b = r.add<QestKeyLevel1>("QestKeyLevel1");
        // dclosed is registered before the helper runs because fields are listed in the order they
        // are added. Moving this line below the call would put it behind the six blocker fields.
        b.field("dclosed", &QestKeyLevel1::dclosed);
        add_blocker_fields(b);
        b.field("volume", &QestKeyLevel1::volume)
            .field("KeyInfo", &QestKeyLevel1::KeyInfo)
            .field("QestMenu", &QestKeyLevel1::QestMenu)
            .field("QestSMS", &QestKeyLevel1::QestSMS)
            .handler("SMS", &QestKeyLevel1::SMS)
            .handler("Avto", &QestKeyLevel1::Avto);
    }
    // Only four of the six blocker fields are listed, without ObjectRootAnimation2 and
    // AnimationPlay2, so the shared helper does not fit here. A field added to that helper does
    // not appear on this class by itself.
    r.add<AvtoClosedNotAnim>("AvtoClosedNotAnim")
        .field("dclosed", &AvtoClosedNotAnim::dclosed)
        .field("SaundObjectPlay2", &BlockerFields::SaundObjectPlay2)
        .field("SaundPlay2", &BlockerFields::SaundPlay2)
        .field("DoorBlock", &BlockerFields::DoorBlock)
        .field("DoorBlock2", &BlockerFields::DoorBlock2)
        .field("MenuVopros", &AvtoClosedNotAnim::MenuVopros)
        .field("MenuOPen", &AvtoClosedNotAnim::MenuOPen)
        .field("SMS", &AvtoClosedNotAnim::SMS)
        .field("volume", &AvtoClosedNotAnim::volume)
        .handler("Avto", &AvtoClosedNotAnim::Avto)
        .handler("SMSON", &AvtoClosedNotAnim::SMSON);
}

void register_one_shot_doors(engine::Registry& r) {
    {
        auto b = r.add<AvtoAnimation>("AvtoAnimation");
        add_one_shot_fields(b);
        b.handler("Avto", &AvtoAnimation::Avto);
    }
    {
        auto b = r.add<AvtoAnimToo>("AvtoAnimToo");
        // The two field sets come from two base classes and do not overlap. The single volume
        // arrives with the one-shot set, so adding another after the blocker fields, as the plain
        // blockers do, would register the name twice.
        add_one_shot_fields(b);
        add_blocker_fields(b);
        b.field("QestPredmet", &AvtoAnimToo::QestPredmet)
            .handler("Avto", &AvtoAnimToo::Avto)
            .handler("Avto2", &AvtoAnimToo::Avto2);
    }
    r.add<AutoAnimL2>("AutoAnimL2")
        .field("ObjectRootAnimation", &AutoAnimL2::ObjectRootAnimation)
        .field("AnimationPlay", &AutoAnimL2::AnimationPlay);
    {
        auto b = r.add<AutoAnimationTouch>("AutoAnimationTouch");
        add_one_shot_fields(b);
        b.field("DoorClose", &AutoAnimationTouch::DoorClose)
            .field("OccluBox", &AutoAnimationTouch::OccluBox)
            .handler("Picap", &AutoAnimationTouch::Picap);
    }
    {
        // No handler is registered, since start() launches the private play_and_close routine and
        // the door needs no scene event.
        auto b = r.add<AnimationDoorCloseOPen>("AnimationDoorCloseOPen");
        add_one_shot_fields(b);
        b.field("OccluBox", &AnimationDoorCloseOPen::OccluBox);
    }
    r.add<QestWin00>("QestWin00")
        .field("DoorAnimationRoot", &QestWin00::DoorAnimationRoot)
        .field("DoorOFFpicap", &QestWin00::DoorOFFpicap)
        .field("DoorOpen", &QestWin00::DoorOpen)
        .field("openSound", &QestWin00::openSound)
        .field("openvolum", &QestWin00::openvolum)
        .field("BlockOgon", &QestWin00::BlockOgon)
        .field("TriggerQest", &QestWin00::TriggerQest)
        .handler("Picap", &QestWin00::Picap);
    r.add<DoorError>("DoorError")
        .field("DoorRoot", &DoorError::DoorRoot)
        .field("DoorOpen", &DoorError::DoorOpen)
        .field("openSound", &DoorError::openSound)
        .field("BoxClosed", &DoorError::BoxClosed)
        .field("openvolum", &DoorError::openvolum)
        .handler("ErrorDoorClosed", &DoorError::ErrorDoorClosed);
    // DoorHorror declares these members itself and does not derive from OneShotFields, so
    // add_one_shot_fields cannot be used even though the first five names match. HorrorClosed is
    // registered as a routine because it waits for its clip, while HorrorOpen is a plain call.
    r.add<DoorHorror>("DoorHorror")
        .field("ObjectRootAnimation", &DoorHorror::ObjectRootAnimation)
        .field("SaundObjectPlay", &DoorHorror::SaundObjectPlay)
        .field("SaundPlay", &DoorHorror::SaundPlay)
        .field("AnimationPlay", &DoorHorror::AnimationPlay)
        .field("volume", &DoorHorror::volume)
        .field("ObjectRootAnimation1", &DoorHorror::ObjectRootAnimation1)
        .field("SaundObjectPlay1", &DoorHorror::SaundObjectPlay1)
        .field("SaundPlay1", &DoorHorror::SaundPlay1)
        .field("AnimationPlay1", &DoorHorror::AnimationPlay1)
        .field("volume1", &DoorHorror::volume1)
        .field("Dorika", &DoorHorror::Dorika)
        .handler("HorrorOpen", &DoorHorror::HorrorOpen)
        .handler("HorrorClosed", &DoorHorror::HorrorClosed);
    r.add<CartinaOpenDoor>("CartinaOpenDoor")
        .field("KartinaPhisix", &CartinaOpenDoor::KartinaPhisix)
        .field("Kartina1", &CartinaOpenDoor::Kartina1)
        .field("DoorAnimationRoot", &CartinaOpenDoor::DoorAnimationRoot)
        .field("openCartina", &CartinaOpenDoor::openCartina)
        .field("openSound", &CartinaOpenDoor::openSound)
        .field("DoorOpen", &CartinaOpenDoor::DoorOpen)
        .field("DoorCloseOFF", &CartinaOpenDoor::DoorCloseOFF)
        .handler("Picap", &CartinaOpenDoor::Picap);
}

void register_object_swaps(engine::Registry& r) {
    for (const ObjectSwapRow& row : k_object_swap_rows) {
        // The row is parsed here, at registration, so a malformed one throws before any instance
        // exists, and the exception leaves register_door_family with the later registrations
        // undone. One immutable plan then serves all instances of the row; the factory's captured
        // copy of the pointer keeps it alive after this pass.
        auto plan = std::make_shared<const ObjectSwapPlan>(ObjectSwapPlan::read(row));
        auto b = r.add<ObjectSwap>(std::string(row.name),
                                   [plan] { return std::make_unique<ObjectSwap>(plan); });
        // The objects sit in a vector and not in named members, so there is no member pointer to
        // register; each field gets a loader and a copier that capture its index. For KeyLevel-3,
        // KeyOFF goes to objects[0] and KeyGUI to objects[1]. The constructor sizes the vector
        // from the same plan, which keeps every index in range.
        for (std::size_t i = 0; i < plan->fields.size(); ++i) {
            b.field_with(
                plan->fields[i], "object reference",
                [i](ObjectSwap& self, const nlohmann::json& j, engine::FieldContext& ctx) {
                    self.objects[i] = engine::FieldTraits<engine::ObjectRef>::from_json(j, ctx);
                },
                [i](const ObjectSwap& from, ObjectSwap& to, const engine::CopyMap& map) {
                    // The reference goes through the copy map instead of being assigned directly,
                    // so the map decides which object the copied component refers to.
                    to.objects[i] = map.copied(from.objects[i]);
                });
        }
        // The handler kind follows from the steps, not from a flag in the row. DRW07 contains
        // "wait 2.4" and gets the routine, while KeyLevel02 has no wait and gets the plain call.
        // Adding a wait to a row switches it over without a change here.
        if (plan->timed) {
            b.handler(std::string(row.handler), &ObjectSwap::swap_timed);
        } else {
            b.handler(std::string(row.handler), &ObjectSwap::swap);
        }
    }
    // The class is empty, but its name is registered so that scene data using it still finds a
    // type to create.
    r.add<DoorWinLevel07>("DoorWinLevel07");
}

void register_keyboard_door(engine::Registry& r) {
    // The registered name is "Door", not the class name, and two fields also differ from their
    // members, such as _AudioSource for audio_source. The C++ names can change freely; the strings
    // have to match the scene data.
    r.add<KeyboardDoor>("Door")
        .field("_AudioSource", &KeyboardDoor::audio_source)
        .field("audioClipLock", &KeyboardDoor::audioClipLock)
        .field("_Animation", &KeyboardDoor::animation)
        .field("animationOpenClip", &KeyboardDoor::animationOpenClip)
        .field("animationCloseClip", &KeyboardDoor::animationCloseClip)
        .field("RayDistance", &KeyboardDoor::RayDistance)
        .field("NameTagLock", &KeyboardDoor::NameTagLock)
        .field("num", &KeyboardDoor::num);
}

} // namespace

// The helpers above have internal linkage, so this is the way in from other source files. A new
// group of classes stays unregistered until its function is called here.
void register_door_family(engine::Registry& registry) {
    register_toggle_doors(registry);
    register_keys(registry);
    register_breaker(registry);
    register_blockers(registry);
    register_one_shot_doors(registry);
    register_object_swaps(registry);
    register_keyboard_door(registry);
}

} // namespace game
