// The save point: the camcorder's batteries and time into the preferences, then its object goes.
#include <gmock/gmock.h>

#include "game/player/cine_camera.hpp"
#include "tests/game/shell/sequence_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

class SavePoint : public SequenceTest {
protected:
    static json camcorder() {
        return {{"name", "Camcorder"}, {"components", {{{"type", "CineCamera"}, {"time", 42.5}}}}};
    }
    static json save_point(const bool active) {
        return {
            {"name", "SavePoint"}, {"active", active}, {"components", {{{"type", "SaveData"}}}}};
    }
    engine::Preferences stored() const {
        engine::Preferences p(prefs_path);
        p.load();
        return p;
    }
};

TEST_F(SavePoint, SwitchedOnItSavesTheCamcorderOnceFlushesAndRemovesItsObject) {
    play_scene(json::array({camcorder(), save_point(false)}));
    auto* camcorder = object("Camcorder").get_component<game::CineCamera>();
    camcorder->AddBattery(game::Battery{});
    camcorder->AddBattery(game::Battery{});
    camcorder->batteryHolder.front().Energy = 150.0f;
    int writes = 0;
    prefs().set_observer(
        [&](const std::string& key, const std::string&) { writes += key == "Time" ? 1 : 0; });
    const engine::ObjectRef point = object("SavePoint").ref();
    point->set_active(true);
    step();
    EXPECT_FALSE(point);
    EXPECT_EQ(writes, 1);
    const engine::Preferences file = stored();
    EXPECT_FLOAT_EQ(file.get_float("Time"), 42.5f);
    EXPECT_EQ(file.get_int("BatteryCount"), 2);
    EXPECT_FLOAT_EQ(file.get_float("BatteryCharge"), 150.0f);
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
    EXPECT_EQ(find("SavePoint"), nullptr);
    EXPECT_FLOAT_EQ(stored().get_float("Time"), 42.5f);
}

TEST_F(SavePoint, AnInactiveCamcorderIsNotTheOneSaved) {
    json inactive = camcorder();
    inactive["active"] = false;
    inactive["name"] = "Spare";
    play_scene(json::array({inactive, camcorder(), save_point(false)}));
    object("Camcorder").get_component<game::CineCamera>()->time = 7.0f;
    object("SavePoint").set_active(true);
    step();
    EXPECT_FLOAT_EQ(prefs().get_float("Time"), 7.0f);
}

} // namespace
} // namespace lowlight::testing
