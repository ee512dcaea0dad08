// The save point: the camcorder's batteries and time into the preferences, then its object goes.
#include <gmock/gmock.h>

#include "game/player/cine_camera.hpp"
#include "tests/game/shell/sequence_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Plays small JSON scenes with a camcorder and a save point, and checks what reaches the
// preferences. A save point that starts inactive leaves a test time to arrange the camcorder;
// set_active(true) and one step() then make it save and go. Results come from the live prefs() or,
// through stored(), from the file itself.
class SavePoint : public SequenceTest {
protected:
    static json camcorder() {
        return {{"name", "Camcorder"}, {"components", {{{"type", "CineCamera"}, {"time", 42.5}}}}};
    }
    static json save_point(const bool active) {
        return {
            {"name", "SavePoint"}, {"active", active}, {"components", {{{"type", "SaveData"}}}}};
    }
    // Reads the file into a second Preferences, so a value that was set but not flushed is missing
    // here even while prefs() still gives it.
    engine::Preferences stored() const {
        engine::Preferences p(prefs_path);
        p.load();
        return p;
    }
};

TEST_F(SavePoint, SwitchedOnItSavesTheCamcorderOnceFlushesAndRemovesItsObject) {
    play_scene(json::array({camcorder(), save_point(false)}));
    auto* camcorder = object("Camcorder").get_component<game::CineCamera>();
    ASSERT_NE(camcorder, nullptr);
    camcorder->AddBattery(game::Battery{});
    camcorder->AddBattery(game::Battery{});
    ASSERT_EQ(camcorder->batteryHolder.size(), 2u);
    // The two batteries now differ, so BatteryCharge reading 150 shows that the front one was
    // saved.
    camcorder->batteryHolder.front().Energy = 150.0f;
    int writes = 0;
    // Counts writes of the one key "Time", so writes goes up by one for a save, however many other
    // keys it stores.
    prefs().set_observer(
        [&](const std::string& key, const std::string&) { writes += key == "Time" ? 1 : 0; });
    // Taken while the object lives; the reference tests false once the object is gone, where a
    // plain pointer would dangle.
    const engine::ObjectRef point = object("SavePoint").ref();
    point->set_active(true);
    step();
    EXPECT_FALSE(point);
    EXPECT_EQ(writes, 1);
    const engine::Preferences file = stored();
    EXPECT_FLOAT_EQ(file.get_float("Time"), 42.5f);
    EXPECT_EQ(file.get_int("BatteryCount"), 2);
    EXPECT_FLOAT_EQ(file.get_float("BatteryCharge"), 150.0f);
    // Eight more frames give a repeated save the chance to show up in writes.
    step(8);
    EXPECT_EQ(writes, 1);
}

TEST_F(SavePoint, WithoutACamcorderItWritesNothingAndStillGoes) {
    play_scene(json::array({save_point(false)}));
    const engine::ObjectRef point = object("SavePoint").ref();
    point->set_active(true);
    step();
    EXPECT_FALSE(point);
    for (const char* key : {"Time", "BatteryCount", "BatteryCharge"}) {
        EXPECT_FALSE(prefs().has(key)) << key;
    }
    EXPECT_EQ(log().count(engine::LogLevel::error), 0u) << dump_log();
}

TEST_F(SavePoint, ActiveWhenItsSceneLoadsItSavesAtTheStart) {
    play_scene(json::array({camcorder(), save_point(true)}));
    // There is no step() before this check: play_scene() alone must be enough for the save and the
    // removal.
    EXPECT_EQ(find("SavePoint"), nullptr);
    EXPECT_FLOAT_EQ(stored().get_float("Time"), 42.5f);
}

TEST_F(SavePoint, AnInactiveCamcorderIsNotTheOneSaved) {
    json inactive = camcorder();
    inactive["active"] = false;
    inactive["name"] = "Spare";
    play_scene(json::array({inactive, camcorder(), save_point(false)}));
    // Both camcorders come from the same JSON with time 42.5, so the active one is set to 7 to
    // tell them apart.
    object("Camcorder").get_component<game::CineCamera>()->time = 7.0f;
    object("SavePoint").set_active(true);
    step();
    EXPECT_FLOAT_EQ(prefs().get_float("Time"), 7.0f);
}

TEST_F(SavePoint, ASwitchedOffCamcorderIsPassedOverForTheActiveOne) {
    const auto camcorder_component = [](const double time, const bool enabled) {
        return json{{"type", "CineCamera"}, {"time", time}, {"enabled", enabled}};
    };
    struct Case {
        const char* what;
        json objects;
        bool saves;
        float time;
    };
    const Case cases[] = {
        {"a switched-off one first, on its own object",
         json::array({{{"name", "Spare"}, {"components", {camcorder_component(3.0, false)}}},
                      {{"name", "Camcorder"}, {"components", {camcorder_component(7.0, true)}}}}),
         true, 7.0f},
        {"two on one object, the first switched off",
         json::array(
             {{{"name", "Camcorder"},
               {"components", {camcorder_component(3.0, false), camcorder_component(7.0, true)}}}}),
         true, 7.0f},
        {"only a switched-off one",
         json::array({{{"name", "Spare"}, {"components", {camcorder_component(3.0, false)}}}}),
         false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next_case();
        json objects = c.objects;
        objects.push_back(save_point(false));
        play_scene(objects);
        object("SavePoint").set_active(true);
        step();
        EXPECT_EQ(find("SavePoint"), nullptr);
        // In the last case has() is what proves that nothing was written, since a missing Time is
        // expected to read as 0.
        EXPECT_EQ(prefs().has("Time"), c.saves);
        EXPECT_FLOAT_EQ(prefs().get_float("Time"), c.time);
    }
}

} // namespace
} // namespace lowlight::testing
