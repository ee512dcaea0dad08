// A fixture for the chapter-end, death and ending sequences: a small scene set written for the
// test (a scene under test and the scenes the sequences load, each with a fader), and one
// timeline of what a player would notice: fader writes, objects switched, loads and switches.
// Times are game seconds since the test began.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/scene_set.hpp"

namespace lowlight::testing {

class SequenceTest : public SceneSetTest {
protected:
    // Every scene the sequences load, each holding only a fader.
    static std::vector<std::string> destinations() {
        return {"Load2",      "Load3",       "Load4",      "Load5",      "Load9",      "LoadLevel2",
                "LoadLevel3", "LoadLevel4",  "LoadLevel5", "LoadLevel6", "LoadLevel7", "LoadLevel8",
                "LoadLevel9", "LoadLevel10", "DayDown",    "Sinema",     "Brifing",    "Dead",
                "Dead2",      "END",         "Next"};
    }

    // Writes the set with "Test" holding the fader and `objects`, installs it and loads "Test".
    void play_scene(const nlohmann::json& objects) {
        std::vector<std::string> names = destinations();
        names.insert(names.begin(), "Test");
        play_set(names, objects, R"({
            "textures": { "black": { "color": [0, 0, 0, 1] } },
            "audioClips": { "pick": 0.5, "tape": 1.5 },
            "animationClips": { "CameraOpen": 3.0 } })");
        switches.clear();
    }
    void before_start() override {
        scenes->set_loading_time(0.25);
        scenes->set_on_switched([this](const std::string& name) { switches.push_back(name); });
    }
    void next_case() override {
        SceneSetTest::next_case();
        switches.clear();
    }

    std::vector<std::string> switches;
};

} // namespace lowlight::testing
