// The scene chain between chapters: the loaders that sit alone in a loading scene and, after a
// short wait, bring in the next scene in the background, and the checkpoint writers that store
// the chapter reached when their scene starts, so that "Continue" can resume there later.
#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace game {

// Loaders differ only in their wait, whether they darken the screen while the load runs and
// whether the scene comes from their field or is fixed.
struct LoaderRow {
    const char* name;       // the class name scene data uses
    float wait_before_load; // seconds; 0 starts the load in the start frame itself
    bool fades_out;         // towards black at 0.5 once the load has started
    float wait_after_fade;  // seconds before the loader begins waiting for the load
    const char* scene;      // nullptr: the scene named in the field LoadLevel
};

// clang-format off
inline constexpr LoaderRow k_loader_rows[] = {
    {"LoadLevel",     2.0f, false, 0.0f, nullptr},
    {"LoadDayDow",    4.0f, false, 0.0f, nullptr},
    {"LoadDeltaTime", 0.0f, false, 0.0f, nullptr},
    {"LLLLI",         0.0f, true,  0.3f, nullptr},
    {"LoadMainMenuG", 2.0f, true,  0.0f, "MainMenu"},
};
// clang-format on

class ChainLoader final : public engine::Component {
public:
    explicit ChainLoader(const LoaderRow& row) : row(row) {}
    void start() override;
    // The whole loading scene's life: its switch ends this routine.
    engine::Routine Load();

    std::string LoadLevel;
    const LoaderRow& row;
};

// Checkpoint writers. The designers' number in a class name is their own chapter count and need
// not be the Level stored (PrefLevel6 stores 7).
struct CheckpointRow {
    const char* name;
    int level;
    bool marks_game_started; // also writes CON = 1
};

inline constexpr CheckpointRow k_checkpoint_rows[] = {
    {"Level1Con", 1, true},    {"PreffNast", 1, true},    {"Level2Com", 2, false},
    {"Level3Com", 3, false},   {"Level4Con", 4, false},   {"Level5Con", 5, false},
    {"Level6Con", 6, false},   {"Level7Con", 7, false},   {"Level8Con", 8, false},
    {"Level9Con", 9, false},   {"Level10Con", 10, false}, {"Level11Con", 11, false},
    {"Level12Con", 12, false}, {"PrefLevel2", 2, false},  {"DayDownPreff", 3, false},
    {"PrefLevel3", 4, false},  {"PrefLevel4", 5, false},  {"PreffLevel5", 6, false},
    {"PrefLevel6", 7, false},  {"PrefLevel7", 8, false},  {"PrefSinema", 9, false},
};

// Writes its keys with the store's integer write when its scene starts, and nothing else.
class CheckpointWriter final : public engine::Component {
public:
    explicit CheckpointWriter(const CheckpointRow& row) : row(row) {}
    void start() override;

    const CheckpointRow& row;
};

} // namespace game
