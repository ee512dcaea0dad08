// Registers this part of the game's classes under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/level/cockroach_swarm.hpp"
#include "game/level/collectibles.hpp"
#include "game/level/physics_props.hpp"
#include "game/level/poltergeist.hpp"
#include "game/register.hpp"

namespace game {

namespace {

// Besides fields and handlers, two of these classes give the registry a function for resetting
// static state. That state belongs to the class and not to an object, so it needs separate
// treatment from the members listed in the chains.
void register_collectibles(engine::Registry& r) {
    // The five mainCount fields run from 4 down to 0, each a member of its own, so adding a
    // further step takes both a new member and a new line here.
    r.add<ArtefactCounter>("ArtefactCounter")
        .field("mainCount4", &ArtefactCounter::mainCount4)
        .field("mainCount3", &ArtefactCounter::mainCount3)
        .field("mainCount2", &ArtefactCounter::mainCount2)
        .field("mainCount1", &ArtefactCounter::mainCount1)
        .field("mainCount0", &ArtefactCounter::mainCount0)
        .field("monster", &ArtefactCounter::monster)
        .field("monsterPlace", &ArtefactCounter::monsterPlace)
        .field("monsterStartPlace", &ArtefactCounter::monsterStartPlace)
        .field("finalSound", &ArtefactCounter::finalSound)
        .field("audioEnter", &ArtefactCounter::audioEnter);
    // Static members outlive the objects of their class, so creating a new ArtefactCounter does
    // not clear them. Passing reset_statics here lets the registry do it without needing an
    // instance; dropping the line would take that route away.
    r.add_static_reset(&ArtefactCounter::reset_statics);
    r.add<ArtefactPicker>("ArtefactPicker")
        .field("thisObject", &ArtefactPicker::thisObject)
        .field("pickSound", &ArtefactPicker::pickSound)
        .field("audioEnter", &ArtefactPicker::audioEnter);
    // The numbered fields are separate members and not slots of a container, so they are written
    // out one by one where register_swaps can loop. The mainCount run here goes from 6 to 1 with
    // no 0, unlike ArtefactCounter.
    r.add<SlenderZP>("SlenderZP")
        .field("mainCount6", &SlenderZP::mainCount6)
        .field("mainCount5", &SlenderZP::mainCount5)
        .field("mainCount4", &SlenderZP::mainCount4)
        .field("mainCount3", &SlenderZP::mainCount3)
        .field("mainCount2", &SlenderZP::mainCount2)
        .field("mainCount1", &SlenderZP::mainCount1)
        .field("SlenderMan1", &SlenderZP::SlenderMan1)
        .field("SlenderMan2", &SlenderZP::SlenderMan2)
        .field("ZapOFF1", &SlenderZP::ZapOFF1)
        .field("ZapOFF2", &SlenderZP::ZapOFF2)
        .field("ZapOFF3", &SlenderZP::ZapOFF3)
        .field("ZapOFF4", &SlenderZP::ZapOFF4)
        .field("ZapOFF5", &SlenderZP::ZapOFF5)
        .field("ZapOFF6", &SlenderZP::ZapOFF6)
        .field("ZapON1", &SlenderZP::ZapON1)
        .field("ZapON2", &SlenderZP::ZapON2)
        .field("ZapON3", &SlenderZP::ZapON3)
        .field("ZapON4", &SlenderZP::ZapON4)
        .field("ZapON5", &SlenderZP::ZapON5)
        .field("ZapON6", &SlenderZP::ZapON6)
        .field("Exite", &SlenderZP::Exite)
        .field("DoorOpen", &SlenderZP::DoorOpen)
        .field("LevelWin", &SlenderZP::LevelWin)
        .field("CarON", &SlenderZP::CarON);
    // Each class with static state needs its own entry: the one for ArtefactCounter does nothing
    // to register this class's function.
    r.add_static_reset(&SlenderZP::reset_statics);
    // Two handlers share this class's fields; "closePicap" begins with a lower-case letter, and
    // the name in scene data has to follow suit.
    r.add<ZapiskaLevel>("ZapiskaLevel")
        .field("ZAPOBJ", &ZapiskaLevel::ZAPOBJ)
        .field("Zapiska", &ZapiskaLevel::Zapiska)
        .field("openSound", &ZapiskaLevel::openSound)
        .field("closeSound", &ZapiskaLevel::closeSound)
        .field("Source", &ZapiskaLevel::Source)
        .handler("Picap", &ZapiskaLevel::Picap)
        .handler("closePicap", &ZapiskaLevel::closePicap);
    // Has handlers but no fields, so scene data can call it by name without having any value to
    // fill in.
    r.add<PicapRisunki>("PicapRisunki")
        .handler("Risunok1", &PicapRisunki::Risunok1)
        .handler("Risunok2", &PicapRisunki::Risunok2);
    // With no fields or handlers, this line serves only to make the class name known to the
    // registry.
    r.add<ZapiskiOFF>("ZapiskiOFF");
    r.add<LZOL_2>("LZOL_2");
    r.add<LZSOL>("LZSOL")
        .field("FenkoTalvek", &LZSOL::FenkoTalvek)
        .field("Block", &LZSOL::Block)
        .field("ES", &LZSOL::ES);
    r.add<PRCam>("PRCam");
    // Easily confused with PicapCameraL7 below. They are different types with different fields:
    // this one has CameraPicap, the other CameraPicapOFF and CameraPicapON, so data written for
    // one does not fit the other.
    r.add<PicapCamera07>("PicapCamera07")
        .field("CameraPicap", &PicapCamera07::CameraPicap)
        .field("CameraInv", &PicapCamera07::CameraInv)
        .field("CubPicap", &PicapCamera07::CubPicap)
        .handler("Picap", &PicapCamera07::Picap);
    r.add<PicapCameraL7>("PicapCameraL7")
        .field("CameraPicapOFF", &PicapCameraL7::CameraPicapOFF)
        .field("CameraPicapON", &PicapCameraL7::CameraPicapON)
        .field("CameraOBJ", &PicapCameraL7::CameraOBJ)
        .handler("Picap", &PicapCameraL7::Picap);
}

// Registers three cooperating classes. InsetChild and InsetCollider both expose a field called
// _Insects, and each chain binds it to its own member, so it has to be filled in separately on
// each.
void register_cockroach_swarm(engine::Registry& r) {
    // MinX to MaxZ and MinSize to MaxSize are registered as independent values. Nothing at this
    // point checks that a minimum lies below its maximum.
    r.add<Insects>("Insects")
        .field("TheNumberCockroach", &Insects::TheNumberCockroach)
        .field("Size", &Insects::Size)
        .field("SpawnEqualsSize", &Insects::SpawnEqualsSize)
        .field("SpeedMove", &Insects::SpeedMove)
        .field("Mode", &Insects::Mode)
        .field("MinX", &Insects::MinX)
        .field("MaxX", &Insects::MaxX)
        .field("MinZ", &Insects::MinZ)
        .field("MaxZ", &Insects::MaxZ)
        .field("Cockroach", &Insects::Cockroach)
        .field("CockroachPrefab", &Insects::CockroachPrefab)
        .field("ZapTheNumberCockroach", &Insects::ZapTheNumberCockroach)
        .field("rsz", &Insects::rsz)
        .field("ZapSize", &Insects::ZapSize)
        .field("RandomSize", &Insects::RandomSize)
        .field("MinSize", &Insects::MinSize)
        .field("MaxSize", &Insects::MaxSize)
        .field("TimeDestroy", &Insects::TimeDestroy)
        .field("tm", &Insects::tm);
    // "Mode" and "mode2" differ in case as well as in number, and the underscore in "_Insects" and
    // "_Animator" is part of the key.
    r.add<InsetChild>("InsetChild")
        .field("_Insects", &InsetChild::_Insects)
        .field("PosTarg", &InsetChild::PosTarg)
        .field("ZapStartPos", &InsetChild::ZapStartPos)
        .field("ZapEndPos", &InsetChild::ZapEndPos)
        .field("Mode", &InsetChild::Mode)
        .field("mode2", &InsetChild::mode2)
        .field("SpeedRotate", &InsetChild::SpeedRotate)
        .field("DistanceStop", &InsetChild::DistanceStop)
        .field("NameParametrIdle", &InsetChild::NameParametrIdle)
        .field("TagAnimationIdle", &InsetChild::TagAnimationIdle)
        .field("idleAnim", &InsetChild::idleAnim)
        .field("_Animator", &InsetChild::_Animator);
    r.add<InsetCollider>("InsetCollider")
        .field("_Insects", &InsetCollider::_Insects)
        .field("OnInsectsTrigger", &InsetCollider::OnInsectsTrigger)
        .field("NameTagPlayer", &InsetCollider::NameTagPlayer);
}

// ForceProp is registered by row, as several class names over one type, while the other two
// classes are types of their own and are added directly.
void register_physics_props(engine::Registry& r) {
    for (const ForcePropRow& row : k_force_prop_rows) {
        // The row goes to the constructor as well as steering the flags below, so an object's
        // behaviour and its registered fields come from the same source.
        auto c = r.add<ForceProp>(std::string(row.name),
                                  [&row] { return std::make_unique<ForceProp>(row); });
        // These eight fields are common to every row. x, y, z and x1, y1, z1 are six separate
        // members, so a name and its pointer must be changed together.
        c.field("OBJAction", &ForceProp::OBJAction)
            .field("OBJPref", &ForceProp::OBJPref)
            .field("x", &ForceProp::x)
            .field("y", &ForceProp::y)
            .field("z", &ForceProp::z)
            .field("x1", &ForceProp::x1)
            .field("y1", &ForceProp::y1)
            .field("z1", &ForceProp::z1);
        // Only a row with own_source lets scene data set OBJSaund.
        if (row.own_source) {
            c.field("OBJSaund", &ForceProp::OBJSaund);
        }
        if (row.by_trigger) {
            // C++ gives no simple way to read enumerator names at run time, so they are written
            // out by hand. Anyone changing the type of state must bring this list into line,
            // including its order. Rows without by_trigger leave state out of scene data.
            c.enum_field("state", &ForceProp::state, {"awakeTrigger", "inTrigger"});
        }
    }
    // Keys count exactly as spelled. "minRandomRotaion" and "maxRandomRotation" differ in more
    // than their prefix, so one cannot be derived from the other, and altering a string here
    // without altering the data would break the match.
    r.add<ParanormalZone>("ParanormalZone")
        .field("wasTriggered", &ParanormalZone::wasTriggered)
        .field("getBodiesAutomaticaly", &ParanormalZone::getBodiesAutomaticaly)
        .field("autodetectionMask", &ParanormalZone::autodetectionMask)
        .field("autoSearchCollider", &ParanormalZone::autoSearchCollider)
        .field("bodies", &ParanormalZone::bodies)
        .field("activatorTag", &ParanormalZone::activatorTag)
        .field("onPlayerEnter", &ParanormalZone::onPlayerEnter)
        .field("onStartEffect", &ParanormalZone::onStartEffect)
        .field("onStartMoveToPlayer", &ParanormalZone::onStartMoveToPlayer)
        .field("onFinishMoveToPlayer", &ParanormalZone::onFinishMoveToPlayer)
        .field("delay", &ParanormalZone::delay)
        .field("floatingMinHeight", &ParanormalZone::floatingMinHeight)
        .field("floatingMaxHeight", &ParanormalZone::floatingMaxHeight)
        .field("effectDrag", &ParanormalZone::effectDrag)
        .field("effectAngularDrag", &ParanormalZone::effectAngularDrag)
        .field("floatingSpeed", &ParanormalZone::floatingSpeed)
        .field("effectDuration", &ParanormalZone::effectDuration)
        .field("minRandomRotaion", &ParanormalZone::minRandomRotaion)
        .field("maxRandomRotation", &ParanormalZone::maxRandomRotation)
        .field("minMoveToPlayerSpeed", &ParanormalZone::minMoveToPlayerSpeed)
        .field("maxMoveToPlayerSpeed", &ParanormalZone::maxMoveToPlayerSpeed)
        .field("moveToPlayerDuration", &ParanormalZone::moveToPlayerDuration)
        .field("verticalTargetShift", &ParanormalZone::verticalTargetShift);
    // The "m_" prefix belongs to the registered names too, so scene data has to carry it.
    r.add<mn_FallingObject>("mn_FallingObject")
        .field("m_Persistence", &mn_FallingObject::m_Persistence)
        .field("m_BounceSounds", &mn_FallingObject::m_BounceSounds);
}

} // namespace

// Fills the registry in three independent steps. The two reset functions are registered in the
// first of them, so leaving that call out would lose the resets along with the classes.
void register_props(engine::Registry& r) {
    register_collectibles(r);
    register_cockroach_swarm(r);
    register_physics_props(r);
}

} // namespace game
