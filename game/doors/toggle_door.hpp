// The toggling doors: doors, double doors, a hatch and two breaker levers that a tap opens and a
// second tap closes. Seventeen classes that scene data attaches by name share one core; the table
// below says what each member has on top of the plain toggle (a doorway portal, an auto-close,
// opening for creatures) and which members add steps of their own (door_variants.hpp,
// breaker_doors.hpp).
//
// `opendoor` starts `Open` on a closed door and `Close` on an open one. Both play a one-shot
// sound and a clip on the door object, keep the pick collider off while the clip runs, wait the
// clip's length and only then flip `dclosed`, so a tap during the clip is impossible where there
// is a pick collider and starts a second run of the same direction where there is none. An
// auto-close member starts the routine "AutoCloseF" at the end of each opening; every opening or
// closing stops it by that name as it begins. The closing that the auto-close starts is a routine
// of its own, not nested in "AutoCloseF", so stopping "AutoCloseF" from inside it does not end it.
#pragma once

#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/occlusion_portal.hpp"

namespace game {

// Where a member adds steps of its own.
enum class DoorExtra {
    none,
    key_stage,    // DoorMonstrKey: an unlocking sound before the first opening
    blocker_slam, // DoorOpenAvtomativa: stays open until a blocker handler slams it
    jump_scare,   // DoorSobitiya: the first opening sets off a scare
    open_once,    // DoorOpenWan: untappable once open, slammed for good by Close2
    code_panel,   // DoorOpenAvtoCod: code panel and blocker handlers
    lever,        // RubilnikLevel-3: swaps two objects after each throw
    lever_sparks, // RubilnikTokONOFF: the same, and sparks
};

struct ToggleDoorRow {
    std::string_view name;  // the class name scene data uses
    std::string_view door;  // the door object's field
    std::string_view pick1; // the pick collider's field ("" none)
    std::string_view pick2; // a second pick collider, switched after the first
    bool portal;            // OccluBox opened before opening, closed after closing
    float auto_close;       // seconds from the end of an opening to "AutoCloseF"'s close; 0 none
    bool creatures;         // a collider tagged "Monstr" opens it, and closes it on leaving
    DoorExtra extra;

    bool auto_closes() const { return auto_close > 0.0f; }
    // DoorOpenWan keeps the flag without the routine.
    bool has_autoclose_flag() const { return auto_closes() || extra == DoorExtra::open_once; }
};

// clang-format off
inline constexpr ToggleDoorRow k_toggle_door_rows[] = {
    // member                door object          pick colliders                   portal auto-close creatures extra
    {"DoorMonstrOpen",       "DoorAnimationRoot", "DoorOFFpicap",  "",              true,  10.0f,     true,     DoorExtra::none},
    {"DoorCloseOPenMonstr2", "DoorAnimationRoot", "DoorOFFpicap",  "",              true,  1.0f,      true,     DoorExtra::none},
    {"DoorMonstrKey",        "DoorAnimationRoot", "DoorOFFpicap",  "",              true,  10.0f,     true,     DoorExtra::key_stage},
    {"DoorOpenOclusion",     "DoorAnimationRoot", "DoorOFFpicap",  "",              true,  10.0f,     false,    DoorExtra::none},
    {"DoorOpenGLuk",         "DoorAnimationRoot", "",              "",              true,  10.0f,     false,    DoorExtra::none},
    {"DoorOpenAvtomativa",   "DoorAnimationRoot", "DoorOFFpicap",  "",              true,  10.0f,     false,    DoorExtra::blocker_slam},
    {"DoorSobitiya",         "DoorAnimationRoot", "DoorOFFpicap",  "",              true,  10.0f,     false,    DoorExtra::jump_scare},
    {"DoorOpenWan",          "DoorAnimationRoot", "DoorOFFpicap",  "",              true,  0.0f,      false,    DoorExtra::open_once},
    {"DoorOpenAuto",         "DoorAnimationRoot", "DoorOFFpicap1", "",              false, 10.0f,     false,    DoorExtra::none},
    {"DoorOpenAvtoCod",      "DoorAnimationRoot", "DoorOFFpicap1", "",              false, 10.0f,     false,    DoorExtra::code_panel},
    {"DoorOpenToo",          "DoorAnimationRoot", "DoorOFFpicap1", "DoorOFFpicap2", false, 10.0f,     false,    DoorExtra::none},
    {"DoorOpenTooOcl",       "DoorAnimationRoot", "DoorOFFpicap1", "DoorOFFpicap2", true,  10.0f,     false,    DoorExtra::none},
    {"DoorOpen",             "DoorAnimationRoot", "DoorOFFpicap",  "",              false, 0.0f,      false,    DoorExtra::none},
    {"DoorOpenSH",           "Door",              "DoorO",         "",              false, 0.0f,      false,    DoorExtra::none},
    {"DoorOpenTooStopAvto",  "DoorAnimationRoot", "",              "",              false, 0.0f,      false,    DoorExtra::none},
    {"RubilnikLevel-3",      "DoorAnimationRoot", "DoorOFFpicap",  "",              false, 0.0f,      false,    DoorExtra::lever},
    {"RubilnikTokONOFF",     "DoorAnimationRoot", "DoorOFFpicap",  "",              false, 0.0f,      false,    DoorExtra::lever_sparks},
};
// clang-format on

class ToggleDoor : public engine::Component {
public:
    explicit ToggleDoor(const ToggleDoorRow& row) : row(row) {}

    engine::ObjectRef door_root; // scene data: the row's `door` field
    engine::ObjectRef pick1;     // scene data: the row's `pick1` field
    engine::ObjectRef pick2;     // scene data: the row's `pick2` field
    engine::AssetRef<engine::AnimationClip> DoorOpen;
    engine::AssetRef<engine::AnimationClip> DoorClose;
    bool dclosed = true;
    bool autoclose = true;
    engine::AssetRef<engine::AudioClip> openSound;
    engine::AssetRef<engine::AudioClip> closeSound;
    float openvolum = 0.0f;
    float closevolum = 0.0f;
    engine::Ref<engine::OcclusionPortal> OccluBox;

    virtual void opendoor();
    engine::Routine Open();
    engine::Routine Close();
    engine::Routine AutoCloseF();

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    const ToggleDoorRow& row;

protected:
    void start_open();
    void start_close();
    void set_picks(bool on);
    void set_portal(bool open);
    // The door object's own audio source and animation.
    engine::AudioSource& door_source() const;
    void play_door_clip(const engine::AssetRef<engine::AnimationClip>& clip,
                        std::string_view field) const;

    // Steps the members with extras put into the shared routines.
    virtual void opening_begins() {} // after the portal opens
    virtual void opened() {}         // after the flip, before the pick collider is on
    virtual void closed() {}         // the same for a closing
    virtual bool auto_close_held() const { return false; }

private:
    engine::Routine creature_left();
};

} // namespace game
