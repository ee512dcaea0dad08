// Scripts whose one handler only switches scene objects on and off, in order, some with a wait
// between: the key events that swap a chapter's locked-door objects for open ones, the chapter
// exit doors that switch on the next step of the chapter (for DRW07 and DoorWinLevel01 the
// chapter's level-end object), and the level-5 picture quest. One implementation walks each
// member's row; a row with a wait is a timed handler.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

struct ObjectSwapRow {
    std::string_view name;    // the class name scene data uses
    std::string_view handler; // its scene-bound handler
    std::string_view fields;  // its object fields, in declaration order
    std::string_view steps;   // "Field on", "Field off" or "wait SECONDS", in order
};

// clang-format off
inline constexpr ObjectSwapRow k_object_swap_rows[] = {
    {"KeyLevel02", "Key", "DoorClosed1 DoorClosed2 Monstr DoorOpen KeyOFF KeyON ObjectKey",
     "DoorClosed1 off, DoorClosed2 off, Monstr on, DoorOpen on, KeyOFF off, KeyON on, ObjectKey off"},
    {"KeyFind07", "Key", "Wave02 CubKey KeyON KeyOFF Doorlock DoorLock2 DoorOpen TeleportUP KeyPicap",
     "Wave02 on, CubKey off, KeyON on, KeyOFF off, Doorlock off, DoorLock2 off, DoorOpen on, "
     "TeleportUP on, KeyPicap off"},
    {"KeyLevel-3", "Picap", "KeyOFF KeyGUI", "KeyOFF on, KeyGUI on"},
    {"DoorAntiBlook", "Picap", "DoorClose DoorSaunLock", "DoorClose off, DoorSaunLock on"},
    {"DRW07", "Picap", "DoorOpen WinLevel SoundOpenDoor KeyInfo KeySaund",
     "KeyInfo off, KeySaund on, wait 2.4, DoorOpen off, WinLevel on, SoundOpenDoor on"},
    {"DoorWinLevel01", "Picap", "DoorOpen WinLevel SoundOpenDoor",
     "DoorOpen off, WinLevel on, SoundOpenDoor on"},
    {"DoorOpenLevel02", "OK", "DoorClosed DoorWin DoorSaund",
     "DoorSaund on, DoorClosed off, DoorWin on"},
    {"DoorOpenLevel04", "Picap", "DoorCLosed DoorCLosed2 DoorWin DoorSaund",
     "DoorCLosed off, DoorCLosed2 off, DoorWin on, DoorSaund on"},
    {"Script1L5", "qest", "KartinaStart KartinaEND", "KartinaStart off, KartinaEND on"},
    {"Scripty2L5", "qest", "DoorClose CubeQest KartinaEND KartinaGorit",
     "CubeQest off, DoorClose off, wait 0.5, KartinaEND off, KartinaGorit on"},
};
// clang-format on

// A row read into its field names and steps.
struct ObjectSwapPlan {
    struct Step {
        int field = -1; // index into fields; -1 for a wait
        bool on = false;
        float seconds = 0.0f;
    };
    std::string handler;
    std::vector<std::string> fields;
    std::vector<Step> steps;
    bool timed = false;

    // Throws std::invalid_argument naming the row on a malformed row.
    static ObjectSwapPlan read(const ObjectSwapRow& row);
};

class ObjectSwap : public engine::Component {
public:
    explicit ObjectSwap(std::shared_ptr<const ObjectSwapPlan> plan)
        : plan(std::move(plan)), objects(this->plan->fields.size()) {}

    // The handler of a row without a wait.
    void swap();
    // The handler of a row with a wait.
    engine::Routine swap_timed();
    void start() override;

    const std::shared_ptr<const ObjectSwapPlan> plan;
    std::vector<engine::ObjectRef> objects; // by the plan's fields

private:
    void apply(const ObjectSwapPlan::Step& step);
};

// The level-7 exit door script: it has no fields and does nothing.
class DoorWinLevel07 : public engine::Component {};

} // namespace game
