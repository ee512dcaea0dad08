// game/player/puzzles: the chapters' puzzles and the lock container. It may use the engine,
// kits/lockkit, game/player (the rig) and game/doors (its steps).
//
// Registers this part of the game's classes under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/player/player_rig.hpp"
#include "game/player/puzzles/bomb_wires.hpp"
#include "game/player/puzzles/breaker_panels.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/mechanism_repair.hpp"
#include "game/player/puzzles/plug_panel.hpp"
#include "game/player/puzzles/safe_dial.hpp"
#include "game/register.hpp"

namespace game {
namespace {

// Binds the puzzle classes to the names that scene data and messages use for them. Each helper
// adds a class to the registry, then chains its fields and handlers on the builder that comes
// back; add_rig_fields takes such a builder and returns it, so the rig's fields can be added
// partway along a chain. The strings are the contract with scene data: a C++ member can be renamed
// freely, but changing its string cuts off the data that uses it. Static counters belong to no
// object, so they are not fields and get reset hooks instead. register_puzzles calls every helper.
void register_container(engine::Registry& registry) {
    add_rig_fields(registry.add<LHcontainer>("LHcontainer")
                       .field("locked", &LHcontainer::locked)
                       .field("lockobj", &LHcontainer::lockobj)
                       .field("activatorTag", &LHcontainer::activatorTag)
                       .field("activator", &LHcontainer::activator))
        .field("activateFunctions", &LHcontainer::activateFunctions)
        .field("failFunctions", &LHcontainer::failFunctions)
        .field("activateAnimation", &LHcontainer::activateAnimation)
        .field("soundLocked", &LHcontainer::soundLocked)
        .field("soundActivate", &LHcontainer::soundActivate)
        .field("requiredTool", &LHcontainer::requiredTool)
        .field("index", &LHcontainer::index)
        .field("activatorDetected", &LHcontainer::activatorDetected)
        .field("lockedCaption", &LHcontainer::lockedCaption)
        .field("unlockedCaption", &LHcontainer::unlockedCaption)
        .field("captionWidth", &LHcontainer::captionWidth)
        .field("captionHeight", &LHcontainer::captionHeight)
        .field("activateButton", &LHcontainer::activateButton)
        .field("detectDistance", &LHcontainer::detectDistance)
        .field("detectAngle", &LHcontainer::detectAngle)
        .field("timeSinceTap", &LHcontainer::timeSinceTap)
        .handler("Activate", &LHcontainer::Activate)
        .handler("FailActivate", &LHcontainer::FailActivate)
        .handler("AnimateContainer", &LHcontainer::AnimateContainer)
        .handler("ManualActivate", &LHcontainer::ManualActivate);
    // picksLeft is static and outlives the containers, so without this hook a value left by
    // earlier play would carry over. The hook puts it back to 20.
    registry.add_static_reset([] { LHcontainer::picksLeft = 20; });
}

// Registers both halves of the repair puzzle, since ZPPicap changes the count that CubLevel reads.
// CubPicap and Picap are the only handlers; the close-up routines are started from CubPicap and
// have no name a message could use.
void register_mechanism(engine::Registry& registry) {
    // The inner chain stops after Cub2VS so that the rig's fields come next, which is where the
    // class declares its rig.
    add_rig_fields(registry.add<CubLevel>("CubLevel")
                       .field("mainCount3", &CubLevel::mainCount3)
                       .field("mainCount2", &CubLevel::mainCount2)
                       .field("mainCount1", &CubLevel::mainCount1)
                       .field("Cub1VS", &CubLevel::Cub1VS)
                       .field("Cub2VS", &CubLevel::Cub2VS))
        .field("CameraOBJ", &CubLevel::CameraOBJ)
        .field("PicapCub", &CubLevel::PicapCub)
        .field("Povorot", &CubLevel::Povorot)
        .field("KeyInfo", &CubLevel::KeyInfo)
        .field("TextLebel1", &CubLevel::TextLebel1)
        .field("TextAnimationRoot", &CubLevel::TextAnimationRoot)
        .field("TextOpen", &CubLevel::TextOpen)
        .field("TextClose", &CubLevel::TextClose)
        .field("KeyNotFind", &CubLevel::KeyNotFind)
        .field("KeyFind", &CubLevel::KeyFind)
        .field("PazzlePolomal", &CubLevel::PazzlePolomal)
        .field("PazzleWin", &CubLevel::PazzleWin)
        .field("Target", &CubLevel::Target)
        .field("TargetMessage", &CubLevel::TargetMessage)
        .field("Target1", &CubLevel::Target1)
        .field("TargetMessage1", &CubLevel::TargetMessage1)
        .handler("CubPicap", &CubLevel::CubPicap);
    // This hook sets mainCount to 2, while CubLevel::start sets it to 3. A scene with a CubLevel
    // in it therefore begins at 3 once start has run.
    registry.add_static_reset(&CubLevel::reset_statics);

    // Count2 and Count1 are the per-object switches for the two display swaps in Picap. The static
    // Count they are tested with is shared by all pick-ups and is left out of the fields.
    registry.add<ZPPicap>("ZPPicap")
        .field("Count2", &ZPPicap::Count2)
        .field("Count1", &ZPPicap::Count1)
        .field("Cub02", &ZPPicap::Cub02)
        .field("Cub01", &ZPPicap::Cub01)
        .field("Cub0", &ZPPicap::Cub0)
        .field("ZP", &ZPPicap::ZP)
        .field("touchSound", &ZPPicap::touchSound)
        .field("Sound", &ZPPicap::Sound)
        .handler("Picap", &ZPPicap::Picap);
    // Count needs its own hook because Picap lowers it separately from mainCount; resetting just
    // one would leave the two counters out of step.
    registry.add_static_reset(&ZPPicap::reset_statics);
}

// Registers what the two breaker panel classes have in common. The members are looked up by name
// in T, so the classes need no shared base, but T must have every member listed here or the
// template does not compile. A member that only one of them has is added by the caller.
template <class T>
engine::ClassBuilder<T> add_panel(engine::Registry& registry, const std::string& name) {
    // The builder is kept in a variable so that it can be returned after the chain, letting the
    // caller go on adding to the same class.
    auto c = registry.add<T>(name);
    c.field("F1AnimationRoot", &T::F1AnimationRoot)
        .field("F2AnimationRoot", &T::F2AnimationRoot)
        .field("F3AnimationRoot", &T::F3AnimationRoot)
        .field("F1Open", &T::F1Open)
        .field("F1Close", &T::F1Close)
        .field("openSound", &T::openSound)
        .field("closeSound", &T::closeSound)
        .field("openvolum", &T::openvolum)
        .field("closevolum", &T::closevolum)
        .field("dclosed1", &T::dclosed1)
        .field("dclosed2", &T::dclosed2)
        .field("dclosed3", &T::dclosed3)
        .field("DoorOFFpicap1", &T::DoorOFFpicap1)
        .field("DoorOFFpicap2", &T::DoorOFFpicap2)
        .field("DoorOFFpicap3", &T::DoorOFFpicap3)
        .field("DoorClose1", &T::DoorClose1)
        .field("DoorClose2", &T::DoorClose2)
        .handler("Open1", &T::Open1)
        .handler("Open2", &T::Open2)
        .handler("Open3", &T::Open3)
        .handler("Close1", &T::Close1)
        .handler("Close2", &T::Close2)
        .handler("Close3", &T::Close3);
    return c;
}

// Completes each panel with what add_panel leaves out. The class is given as an explicit template
// argument because it cannot be deduced from the registry or the name.
void register_panels(engine::Registry& registry) {
    // DoorClose3 is added here, although DoorClose1 and DoorClose2 are in add_panel, because the
    // shared list holds only what is bound for both classes.
    add_panel<FXDoor>(registry, "FXDoor")
        .field("DoorClose3", &FXDoor::DoorClose3)
        .field("DoorOpen1", &FXDoor::DoorOpen1)
        .field("DoorOpen2", &FXDoor::DoorOpen2)
        .field("DoorOpen3", &FXDoor::DoorOpen3)
        .handler("Rub01", &FXDoor::Rub01)
        .handler("Rub02", &FXDoor::Rub02)
        .handler("Rub03", &FXDoor::Rub03);
    // The handler names differ from FXDoor's Rub01 to Rub03, so a message meant for one panel's
    // extra handlers does not fit the other.
    add_panel<FusionBOXL4>(registry, "FusionBOXL4")
        .field("DoorCloseDv1", &FusionBOXL4::DoorCloseDv1)
        .field("AIStart", &FusionBOXL4::AIStart)
        .handler("opendoor1", &FusionBOXL4::opendoor1)
        .handler("opendoor2", &FusionBOXL4::opendoor2)
        .handler("opendoor3", &FusionBOXL4::opendoor3)
        .handler("AIStartO", &FusionBOXL4::AIStartO);
}

// The bomb takes no rig fields and has no handlers, so scene data can fill in its values but
// cannot call it by message through this registration. The lockParent, activator and requiredTool
// names are the same ones the safes and the plug panel use.
void register_bomb(engine::Registry& registry) {
    registry.add<LHbombLockTest>("LHbombLockTest")
        .field("wires", &LHbombLockTest::wires)
        .field("wireColors", &LHbombLockTest::wireColors)
        .field("winWiresCount", &LHbombLockTest::winWiresCount)
        .field("failWiresCount", &LHbombLockTest::failWiresCount)
        .field("timerWiresCount", &LHbombLockTest::timerWiresCount)
        .field("cutsToWin", &LHbombLockTest::cutsToWin)
        .field("cutsToFail", &LHbombLockTest::cutsToFail)
        .field("timeLeft", &LHbombLockTest::timeLeft)
        .field("timerSpeed", &LHbombLockTest::timerSpeed)
        .field("timerSpeedChange", &LHbombLockTest::timerSpeedChange)
        .field("rotateSpeed", &LHbombLockTest::rotateSpeed)
        .field("rotateFailSpeed", &LHbombLockTest::rotateFailSpeed)
        .field("rotateFailTime", &LHbombLockTest::rotateFailTime)
        .field("wireCutTime", &LHbombLockTest::wireCutTime)
        .field("cutterAnimation", &LHbombLockTest::cutterAnimation)
        .field("cameraObject", &LHbombLockTest::cameraObject)
        .field("cutterObject", &LHbombLockTest::cutterObject)
        .field("timerObject", &LHbombLockTest::timerObject)
        .field("beeperObject", &LHbombLockTest::beeperObject)
        .field("lockParent", &LHbombLockTest::lockParent)
        .field("activator", &LHbombLockTest::activator)
        .field("soundCut", &LHbombLockTest::soundCut)
        .field("soundBeep", &LHbombLockTest::soundBeep)
        .field("soundFail", &LHbombLockTest::soundFail)
        .field("soundUnlock", &LHbombLockTest::soundUnlock)
        .field("requiredTool", &LHbombLockTest::requiredTool);
}

// Registers the single class SafeDial several times, once for each row of the table and under that
// row's name. A new kind of safe therefore needs a new row, not a new class. The fields bound
// depend on the row's spawned flag, so two names can accept different data although the C++ type
// is the same.
void register_safes(engine::Registry& registry) {
    for (const SafeDialRow& row : k_safe_dial_rows) {
        // The factory hands the row to the constructor, which is how an object learns which kind
        // of safe it is. It holds the row by reference and runs long after this loop has ended, so
        // the table must outlive every later creation; a copy of the table local to this function
        // would leave the reference dangling.
        auto c = registry.add<SafeDial>(std::string(row.name),
                                        [&row] { return std::make_unique<SafeDial>(row); });
        c.field("lockParent", &SafeDial::lockParent)
            .field("activator", &SafeDial::activator)
            .field("requiredTool", &SafeDial::requiredTool)
            .field("dial", &SafeDial::dial)
            .field("dialSpeed", &SafeDial::dialSpeed)
            .field("dialTarget", &SafeDial::dialTarget)
            .field("sequence", &SafeDial::sequence)
            .field("sequenceIndex", &SafeDial::sequenceIndex)
            .field("direction", &SafeDial::direction)
            .field("dialReset", &SafeDial::dialReset)
            .field("dialResetCount", &SafeDial::dialResetCount)
            .field("stethoscope", &SafeDial::stethoscope)
            .field("hotspotObject", &SafeDial::hotspotObject)
            .field("hotspot", &SafeDial::hotspot)
            .field("hotspotRange", &SafeDial::hotspotRange)
            .field("hotspotFalloff", &SafeDial::hotspotFalloff)
            .field("randomHotspot", &SafeDial::randomHotspot)
            .field("focus", &SafeDial::focus)
            .field("focusSpeed", &SafeDial::focusSpeed)
            .field("lockState", &SafeDial::lockState);
        // The chain is broken off and taken up again on the same builder, so the rig's fields fall
        // between lockState and the sounds.
        add_rig_fields(c)
            .field("soundTurn", &SafeDial::soundTurn)
            .field("soundClick", &SafeDial::soundClick)
            .field("soundReset", &SafeDial::soundReset)
            .field("soundUnlock", &SafeDial::soundUnlock)
            .field("touchStethoscope", &SafeDial::touchStethoscope)
            .field("touchStethoscopeIndex", &SafeDial::touchStethoscopeIndex)
            .field("touchDial", &SafeDial::touchDial)
            .field("touchDialIndex", &SafeDial::touchDialIndex)
            .field("mobileIcons", &SafeDial::mobileIcons)
            .field("abortText", &SafeDial::abortText)
            .handler("Exit", &SafeDial::Exit);
        // A spawned safe takes its own camera, the door, a fail sound, the cursor setting and the
        // descriptions from data. Any other safe takes only a camera offset. A field from the
        // other branch is not registered under that name, so moving a safe between the two kinds
        // means changing its data too.
        if (row.spawned) {
            c.field("cameraObject", &SafeDial::cameraObject)
                .field("OpenDoor", &SafeDial::OpenDoor)
                .field("soundFail", &SafeDial::soundFail)
                .field("lockCursorOnExit", &SafeDial::lockCursorOnExit)
                .field("description", &SafeDial::description)
                .field("descriptionMobile", &SafeDial::descriptionMobile);
        } else {
            c.field("cameraOffset", &SafeDial::cameraOffset);
        }
    }
}

// Binds the plug panel's settings and outcome flags. The rig and OpenDoor are left out because
// LHpanelLock::start finds them by tag, and currentSlot and currentPlug because taps set them.
// There are no handlers: the panel is driven by its own update and reports through lockParent.
void register_plug_panel(engine::Registry& registry) {
    // lockParent is not declared in LHpanelLock itself but comes from its base, and is still bound
    // through the derived class. Each element of plugs is read by PlugEntry::field_from_json, and
    // movesLeft stays at 10 when the data does not set it.
    registry.add<LHpanelLock>("LHpanelLock")
        .field("lockParent", &LHpanelLock::lockParent)
        .field("activator", &LHpanelLock::activator)
        .field("requiredTool", &LHpanelLock::requiredTool)
        .field("requiredToolIndex", &LHpanelLock::requiredToolIndex)
        .field("cameraObject", &LHpanelLock::cameraObject)
        .field("plugs", &LHpanelLock::plugs)
        .field("movesLeft", &LHpanelLock::movesLeft)
        .field("colorSlotCorrect", &LHpanelLock::colorSlotCorrect)
        .field("colorSlotWrong", &LHpanelLock::colorSlotWrong)
        .field("success", &LHpanelLock::success)
        .field("failure", &LHpanelLock::failure)
        .field("isMoving", &LHpanelLock::isMoving)
        .field("soundPlugOut", &LHpanelLock::soundPlugOut)
        .field("soundPlugIn", &LHpanelLock::soundPlugIn)
        .field("soundUnlock", &LHpanelLock::soundUnlock)
        .field("soundFail", &LHpanelLock::soundFail)
        .field("movesLeftText", &LHpanelLock::movesLeftText)
        .field("movesLeftRUText", &LHpanelLock::movesLeftRUText)
        .field("description", &LHpanelLock::description)
        .field("descriptionMobile", &LHpanelLock::descriptionMobile)
        .field("lockCursorOnExit", &LHpanelLock::lockCursorOnExit)
        .field("abortText", &LHpanelLock::abortText);
}

} // namespace

// The one function here visible outside this source file, since the helpers sit in an unnamed
// namespace. Each call adds its own classes and uses nothing from the others, so their order is
// free. A new puzzle needs its call added here, or scene data cannot create it by name.
void register_puzzles(engine::Registry& registry) {
    register_container(registry);
    register_mechanism(registry);
    register_panels(registry);
    register_bomb(registry);
    register_safes(registry);
    register_plug_panel(registry);
}
} // namespace game
