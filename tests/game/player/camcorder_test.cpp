// The camcorder: loading and saving its batteries and time, the drain, the start and stop
// sequences, the instance rule, zoom, night vision, the horror effect, its HUD part and items.
#include <gmock/gmock.h>

#include <optional>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/player/battery_pickups.hpp"
#include "game/player/camera_items.hpp"
#include "game/player/cine_camera.hpp"
#include "kits/filters/screen_filter.hpp"
#include "kits/widgets/widgets.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using game::CineCamera;
using kits::FilterKind;

// A camcorder with every indicator, its HUD part and the player camera with the filters.
constexpr const char* k_rig = R"({"name": "Rig", "children": [
  {"name": "PlayerCamera", "tag": "MainCamera", "components": [
    {"type": "Camera", "fieldOfView": 60},
    {"type": "ViewfinderFilter", "enabled": false},
    {"type": "NightVisionFilter", "enabled": false},
    {"type": "TVNoiseFilter", "enabled": false}]},
  {"name": "Camcorder", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "CineCamera",
     "gui": {"batteryIcon": "Rig/Icon", "batteryCounter": "Rig/Count", "timerText": "Rig/Timer",
             "recordButton": "Rig/Record"},
     "PlayerCamera": "Rig/PlayerCamera",
     "OBJCamera1": "Rig/OBJ1", "OBJCamera2": "Rig/OBJ2", "OBJCamera3": "Rig/OBJ3",
     "CameraON": "Rig/ON", "CameraOFF": "Rig/OFF", "CameraUP": "Rig/UP", "CameraDOWN": "Rig/DOWN",
     "BB": "Rig/BB", "BB1": "Rig/BB1", "BB2": "Rig/BB2", "ButtonCamera": "Rig/Record",
     "IC": "Rig/IC", "ICOFF": "Rig/ICOFF", "ICSaund": "Rig/ICSaund", "PointL": "Rig/PointL",
     "Plus": "Rig/Plus", "Minus": "Rig/Minus", "Serdce": "Rig/Serdce",
     "enable": "camOn", "disable": "camOff", "otherClip": "zoomIn", "otherClipV2": "zoomOut"}]},
  {"name": "Icon", "components": [{"type": "UISprite"}]},
  {"name": "Count", "components": [{"type": "UILabel"}]},
  {"name": "Timer", "components": [{"type": "UILabel"}]},
  {"name": "Record", "components": [{"type": "BoxCollider"}, {"type": "UIButton"}]},
  {"name": "OBJ1", "active": false}, {"name": "OBJ2", "active": false},
  {"name": "OBJ3", "active": false}, {"name": "ON", "active": false}, {"name": "OFF"},
  {"name": "UP", "active": false}, {"name": "DOWN", "active": false},
  {"name": "BB", "active": false}, {"name": "BB1", "active": false},
  {"name": "BB2", "active": false}, {"name": "IC", "active": false},
  {"name": "ICOFF", "active": false}, {"name": "ICSaund", "active": false},
  {"name": "PointL", "active": false}, {"name": "Plus", "active": false},
  {"name": "Minus", "active": false}, {"name": "Serdce", "active": false}]})";

// A test usually writes preferences with saved, builds the rig with started_rig and then drives
// the CineCamera directly. That order matters, because the camcorder reads its saved state when it
// starts.
class Camcorder : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        add_clips();
    }
    void add_clips() {
        // The rig names these four clips, so they are added before it is built. The relaunch test
        // has to add them again for its second rig.
        for (const char* clip : {"camOn", "camOff", "zoomIn", "zoomOut"}) {
            world().assets().add<engine::AudioClip>(clip).length = 0.5f;
        }
    }
    // Builds one object tree from scene-file JSON and wakes it; starts run in the next frame.
    engine::GameObject& build(const std::string& json) {
        engine::SceneLoader loader(world(), engine::LayerTable());
        const engine::BuildResult built = loader.build_tree(nlohmann::json::parse(json), "t.json");
        if (!built.ok()) {
            // An ASSERT macro cannot be used in a function that returns a value, so the failure is
            // recorded and the exception leaves the test.
            ADD_FAILURE() << built.errors.front();
            throw std::runtime_error("bad test scene data");
        }
        loader.spawn(built);
        return *built.roots.front().object;
    }
    // Takes the rig as an argument because one test has two rigs, while rig_ remembers a single
    // one.
    CineCamera& camcorder(engine::GameObject& rig) {
        return *rig.find_child("Camcorder")->get_component<CineCamera>();
    }
    // The rig built and started; rig_ remembers it for the lookups below.
    CineCamera& started_rig() {
        rig_ = &build(k_rig);
        step();
        return camcorder(*rig_);
    }
    // Reads the child's own switch, not whether its parents are active.
    bool on(const std::string& child) const { return rig_->find_child(child)->active_self(); }
    bool filter(const FilterKind kind) const {
        return kits::find_filter(*rig_->find_child("PlayerCamera"), kind)->enabled();
    }
    float fov() const {
        return rig_->find_child("PlayerCamera")->get_component<engine::Camera>()->field_of_view;
    }
    std::string label(const std::string& child) const {
        return rig_->find_child(child)->get_component<kits::UILabel>()->text;
    }
    // Counts what the world's audio has logged so far, one-shot or not, so tests compare running
    // totals and not plays since the last check.
    int plays_of(const std::string& clip) {
        int n = 0;
        for (const engine::AudioPlay& p : engine::audio(world()).plays()) {
            n += p.clip == clip ? 1 : 0;
        }
        return n;
    }
    // Here t is a world time, not a duration, so tests add their offset to the time record
    // returned. It must not lie in the past.
    void run_to(const double t) { run(t - now()); }
    // An empty optional leaves the key out of the preferences, which the tests treat as a case
    // apart from a stored 0.
    void saved(const std::optional<int> count, const std::optional<float> charge,
               const std::optional<float> time) {
        if (count) {
            prefs().set_int("BatteryCount", *count);
        }
        if (charge) {
            prefs().set_float("BatteryCharge", *charge);
        }
        if (time) {
            prefs().set_float("Time", *time);
        }
    }
    // Starts a recording through the scene-bound toggle and runs through the 2 s start.
    double record(CineCamera& c) {
        // This call is a toggle, so use it while the camcorder is idle; during a recording it
        // would stop it. The time returned is the moment the start sequence ends, from which the
        // drain is measured.
        c.ChangeRecordState1();
        run(2.0);
        return now();
    }

    // Not owned: the tree belongs to the world. After TearDown the pointer is stale until the next
    // rig is built.
    engine::GameObject* rig_ = nullptr;
};

TEST_F(Camcorder, TheSavedStateLoadsWhenTheCamcorderStarts) {
    struct Case {
        std::optional<int> count;
        std::optional<float> charge;
        std::optional<float> time;
        std::vector<float> energies;
        float loaded_time;
        std::string shown;
    };
    // The saved charge belongs to the head of the queue and the others load full at 200, so a
    // count of 3 with charge 50 gives 50, 200, 200. With a count of 0 the charge goes unused, but
    // the time still loads.
    const Case cases[] = {
        {3, 50.0f, 12.5f, {50.0f, 200.0f, 200.0f}, 12.5f, " 3"},
        {1, std::nullopt, std::nullopt, {0.0f}, 0.0f, " 1"}, // no charge: an empty head
        {0, 80.0f, 7.0f, {}, 7.0f, " 0"},
        {std::nullopt, std::nullopt, std::nullopt, {}, 0.0f, " 0"},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp before the test body and will call TearDown after
        // it, so calling them in this order keeps the pairs matched.
        TearDown(); // a fresh world for each case
        SetUp();
        saved(c.count, c.charge, c.time);
        CineCamera& cam = started_rig();
        std::vector<float> energies;
        for (const game::Battery& b : cam.batteryHolder) {
            energies.push_back(b.Energy);
        }
        EXPECT_EQ(energies, c.energies);
        EXPECT_FLOAT_EQ(cam.time, c.loaded_time);
        EXPECT_EQ(label("Count"), c.shown);
        EXPECT_FALSE(on("Count")); // the HUD part starts hidden
    }
}

TEST_F(Camcorder, RecordingDrainsOneUnitASecondAndDropsEmptyBatteriesAtTheNextFrame) {
    // The first battery holds half a second of recording and the second is a full 200, so the
    // change between them falls early in the test.
    saved(2, 0.5f, 0.0f);
    CineCamera& cam = started_rig();
    std::vector<int> counts;
    // Connected after the start, so the list holds changes made while recording and not the count
    // from loading.
    cam.OnBatteryCountUpdate.connect([&](const int n) { counts.push_back(n); });
    const double t0 = record(cam);
    EXPECT_TRUE(cam.isActive);
    run_to(t0 + 0.25);
    // 0.5 less a quarter second of drain is 0.25. At one unit a second, the tolerance of 2/64
    // stands for 2/64 of a second of recording.
    EXPECT_NEAR(cam.batteryHolder.front().Energy, 0.25f, 2.0f / 64.0f);
    run_to(t0 + 1.5);
    ASSERT_EQ(cam.BatteryCount(), 1);
    EXPECT_THAT(counts, ::testing::ElementsAre(1));
    // The second battery lost what the recording ran since the first was dropped, not more.
    EXPECT_NEAR(200.0f - cam.batteryHolder.front().Energy + 0.5f, cam.time, 1e-3f);
    EXPECT_NEAR(cam.time, 1.5f, 2.0f / 64.0f);
    EXPECT_EQ(label("Count"), " 1");
    // The icon's fill runs from 0 to 1 while DischargePrecent runs to 100, hence the division.
    EXPECT_NEAR(rig_->find_child("Icon")->get_component<kits::UISprite>()->fill_amount(),
                cam.batteryHolder.front().DischargePrecent() / 100.0f, 1e-6f);
}

TEST_F(Camcorder, TheLastBatteryRunningOutStopsTheRecordingByItself) {
    saved(1, 1.0f, 0.0f);
    CineCamera& cam = started_rig();
    int stops = 0;
    cam.OnStopCameraRecord.connect([&] { ++stops; });
    const double t0 = record(cam);
    // Night vision is switched on so that the automatic stop has to clear it along with the
    // recording's own filter.
    cam.ICEffect();
    EXPECT_TRUE(filter(FilterKind::viewfinder));
    EXPECT_TRUE(filter(FilterKind::night_vision));
    // One unit lasts one second; the extra 0.125 covers the frame in which the empty battery is
    // dropped and the recording ends.
    run_to(t0 + 1.125);
    EXPECT_FALSE(cam.isActive);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(plays_of("camOff"), 1);
    EXPECT_EQ(label("Count"), " 0");
    EXPECT_NEAR(cam.time, 1.0f, 2.0f / 64.0f);
    EXPECT_FALSE(filter(FilterKind::viewfinder));
    EXPECT_FALSE(filter(FilterKind::night_vision));
    for (const char* hidden : {"OBJ1", "ON", "ICSaund", "PointL", "IC", "ICOFF", "Plus", "Minus"}) {
        EXPECT_FALSE(on(hidden)) << hidden;
    }
    // BB, BB1 and BB2 are all on after the batteries run out. After a stop by the toggle they are
    // off, so the two endings leave different indicators.
    for (const char* shown : {"OFF", "DOWN", "BB", "BB1", "BB2"}) {
        EXPECT_TRUE(on(shown)) << shown;
    }
    EXPECT_FLOAT_EQ(fov(), 60.0f);
    run(1.0);
    EXPECT_FALSE(on("DOWN"));
    EXPECT_FALSE(cam.CanRecord());
    // The queue is empty now, so the toggle must not begin a start sequence. camOn stays at the
    // one play from the first recording.
    cam.ChangeRecordState1(); // nothing to record with
    run(2.5);
    EXPECT_FALSE(cam.isActive);
    EXPECT_EQ(plays_of("camOn"), 1);
}

TEST_F(Camcorder, ThreeBatteriesOfTheLoadTableLastFourHundredAndFiftySeconds) {
    // 50 + 200 + 200 = 450 units, at one unit a second. At 449.5 the first two batteries are gone
    // and the third is nearly empty.
    saved(3, 50.0f, 0.0f);
    CineCamera& cam = started_rig();
    const double t0 = record(cam);
    run_to(t0 + 449.5);
    EXPECT_TRUE(cam.isActive);
    EXPECT_EQ(cam.BatteryCount(), 1);
    run_to(t0 + 450.5);
    EXPECT_FALSE(cam.isActive);
    EXPECT_EQ(cam.BatteryCount(), 0);
    // The time is a float added up over very many frames, so the tolerance is wider than in the
    // short tests.
    EXPECT_NEAR(cam.time, 450.0f, 0.05f);
}

TEST_F(Camcorder, TheToggleStartsStopsOrDoesNothing) {
    CineCamera& cam = started_rig();
    // Nothing was saved, so the queue is empty and the toggle must not even show UP, the sign of
    // the start sequence.
    cam.ChangeRecordState1(); // idle without batteries
    run(2.5);
    EXPECT_FALSE(cam.isActive);
    EXPECT_FALSE(on("UP"));

    cam.AddBattery({});
    cam.ChangeRecordState1(); // idle with a battery
    EXPECT_TRUE(on("UP"));
    // The button's collider is off for the two seconds of the start, which keeps taps from
    // reaching it, and comes back with the recording.
    EXPECT_FALSE(rig_->find_child("Record")->get_component<engine::Collider>()->enabled());
    run(2.0);
    EXPECT_TRUE(cam.isActive);
    EXPECT_FALSE(on("UP"));
    EXPECT_TRUE(on("ON") && on("BB") && on("IC") && on("Plus") && on("Minus"));
    EXPECT_FALSE(on("OFF"));
    EXPECT_TRUE(rig_->find_child("Record")->get_component<engine::Collider>()->enabled());

    cam.ChangeRecordState1(); // recording
    EXPECT_FALSE(cam.isActive);
    EXPECT_TRUE(on("OFF") && on("DOWN"));
    EXPECT_FALSE(on("BB") || on("BB1") || on("BB2") || on("IC") || on("Plus"));
    EXPECT_EQ(plays_of("camOff"), 1);
    // The time is kept and compared a second later, so a drain that ran on after the stop would
    // show.
    const float recorded = cam.time;
    run(1.0);
    EXPECT_FLOAT_EQ(cam.time, recorded);
    EXPECT_FALSE(on("DOWN"));
}

TEST_F(Camcorder, ASecondStartDuringTheStartSequenceDoesNotRecordTwice) {
    saved(1, 100.0f, 0.0f);
    CineCamera& cam = started_rig();
    cam.StartRecord();
    run(1.0);
    cam.StartRecord();
    // During the start the toggle must neither begin a second sequence nor cancel the running one.
    cam.ChangeRecordState1();
    EXPECT_TRUE(cam.starting());
    run(1.0);
    // Two seconds after the first call, not after the second, so recording from this moment also
    // shows that the wait was not begun again.
    const double t0 = now();
    run_to(t0 + 4.0);
    // 100 - 4 = 96; two drains running side by side would leave about 92.
    EXPECT_NEAR(cam.batteryHolder.front().Energy, 96.0f, 2.0f / 64.0f);
    EXPECT_EQ(plays_of("camOn"), 1);
    cam.StopRecord();
    const float left = cam.batteryHolder.front().Energy;
    run(1.0);
    EXPECT_FLOAT_EQ(cam.batteryHolder.front().Energy, left); // no second routine drains on
}

TEST_F(Camcorder, SwitchingTheCamcorderOffDuringTheStartLeavesItIdleAndReady) {
    saved(1, 100.0f, 0.0f);
    CineCamera& cam = started_rig();
    cam.ChangeRecordState1();
    run(1.0);
    cam.game_object().set_active(false);
    // 1.0 + 1.5 = 2.5 seconds goes past the moment when the sequence would have ended, so a start
    // still pending would have become a recording.
    run(1.5);
    cam.game_object().set_active(true);
    EXPECT_FALSE(cam.isActive);
    EXPECT_FALSE(cam.starting());
    // The sequence was cut short before it could hide UP and give the button its collider back, so
    // switching off has to undo both. Without that the button would stay dead.
    EXPECT_FALSE(on("UP"));
    EXPECT_TRUE(rig_->find_child("Record")->get_component<engine::Collider>()->enabled());
    // A full start after the interruption shows that nothing left over blocks it.
    record(cam);
    EXPECT_TRUE(cam.isActive);
}

TEST_F(Camcorder, AnEmptyOnlyBatteryEndsTheStartSequenceWithoutRecording) {
    saved(1, std::nullopt, std::nullopt); // the charge is absent: the head has 0
    CineCamera& cam = started_rig();
    int stops = 0;
    cam.OnStopCameraRecord.connect([&] { ++stops; });
    record(cam);
    // The empty battery is dropped in the frame after the start sequence, so one more step is
    // needed before the camcorder is idle again.
    step();
    EXPECT_FALSE(cam.isActive);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(cam.BatteryCount(), 0);
    EXPECT_FALSE(filter(FilterKind::viewfinder));
    EXPECT_FALSE(on("ON"));
    EXPECT_TRUE(on("OFF"));
}

TEST_F(Camcorder, SaveWritesTheQueueAndAnEmptyQueueKeepsTheOldCharge) {
    saved(2, 30.0f, 5.0f);
    CineCamera& cam = started_rig();
    // The time is changed in memory alone, so the value read back must have been written by Save.
    cam.time = 9.5f;
    cam.Save();
    EXPECT_EQ(prefs().get_int("BatteryCount"), 2);
    EXPECT_FLOAT_EQ(prefs().get_float("BatteryCharge"), 30.0f);
    EXPECT_FLOAT_EQ(prefs().get_float("Time"), 9.5f);
    EXPECT_FALSE(prefs().dirty()); // flushed

    cam.batteryHolder.clear();
    // The value 77 is a marker: with an empty queue there is no head charge to store, and Save
    // must leave the old key as it is.
    prefs().set_float("BatteryCharge", 77.0f);
    cam.Save();
    EXPECT_EQ(prefs().get_int("BatteryCount"), 0);
    EXPECT_FLOAT_EQ(prefs().get_float("BatteryCharge"), 77.0f);

    relaunch();
    add_clips();
    CineCamera& next = started_rig();
    // The leftover charge of 77 must not create a battery, because the saved count of 0 decides.
    // From here on cam is stale and next is the one to use.
    EXPECT_TRUE(next.batteryHolder.empty());
    EXPECT_FLOAT_EQ(next.time, 9.5f);
}

TEST_F(Camcorder, ClearDataAtWakeEmptiesTheSameScenesCamcorder) {
    saved(4, 20.0f, 30.0f);
    std::string rig = k_rig;
    // The reset goes into the rig's JSON just before Icon, which puts it after the camcorder. It
    // acts at wake, so the keys are gone before the camcorder starts and loads them.
    rig.insert(rig.find(R"({"name": "Icon")"),
               R"({"name": "Reset", "components": [{"type": "ClearData"}]}, )");
    rig_ = &build(rig);
    step();
    CineCamera& cam = camcorder(*rig_);
    EXPECT_TRUE(cam.batteryHolder.empty());
    EXPECT_FLOAT_EQ(cam.time, 0.0f);
    for (const char* key : {"BatteryCount", "BatteryCharge", "Time"}) {
        EXPECT_FALSE(prefs().has(key)) << key;
    }
    EXPECT_EQ(rig_->find_child("Reset"), nullptr);

    TearDown();
    SetUp(); // a scene without a camcorder
    saved(4, 20.0f, 30.0f);
    engine::GameObject& reset =
        build(R"({"name": "Reset", "components": [{"type": "ClearData"}]})");
    // No step is run here: the reset has already marked itself destroyed during the build. With no
    // camcorder in the scene it must leave the saved count alone.
    EXPECT_TRUE(reset.destroyed());
    EXPECT_EQ(prefs().get_int("BatteryCount"), 4);
}

TEST_F(Camcorder, TheInstanceIsTheFirstLiveCamcorderAndGoesWithItsScene) {
    // The scene's number is kept because begin_scene below makes another scene current, and
    // unload_scene needs the first one.
    world().begin_scene("Level00");
    const int first_scene = world().current_scene();
    CineCamera& first = started_rig();
    EXPECT_EQ(CineCamera::Instance(), &first);
    // This rig is built directly, so rig_ and the lookups that use it stay on the first.
    engine::GameObject& second_rig = build(k_rig);
    step();
    CineCamera& second = camcorder(second_rig);
    EXPECT_EQ(CineCamera::Instance(), &first);

    // Toggle and pick-ups on the second act on the first.
    engine::GameObject& pick =
        build(R"({"name": "Battery", "components": [{"type": "BatteryHolder"}]})");
    step();
    world().send_message(pick, "PickUp");
    EXPECT_EQ(first.BatteryCount(), 1);
    EXPECT_EQ(second.BatteryCount(), 0);
    // Called on the second camcorder, the toggle starts the first. The second has no battery and
    // must not start either.
    second.ChangeRecordState1();
    EXPECT_TRUE(first.starting());
    EXPECT_FALSE(second.starting());

    world().begin_scene("Level01");
    world().unload_scene(first_scene);
    step();
    // Both rigs went with their scene, so the instance must be null rather than point at a removed
    // object. The next rig to start then takes the place.
    EXPECT_EQ(CineCamera::Instance(), nullptr);
    CineCamera& next = started_rig();
    EXPECT_EQ(CineCamera::Instance(), &next);
}

TEST_F(Camcorder, APickUpWithNoCamcorderKeepsItsBatteryAndWarns) {
    engine::GameObject& pick =
        build(R"({"name": "Battery", "components": [{"type": "BatteryHolder"}]})");
    step();
    world().send_message(pick, "PickUp");
    // The extra frame gives a delayed removal time to show before the pick-up is checked.
    step();
    EXPECT_FALSE(pick.destroyed());
    bool warned = false;
    for (const auto& line : log().lines()) {
        warned = warned || (line.level == engine::LogLevel::warning &&
                            line.text.find("no live camcorder") != std::string::npos);
    }
    EXPECT_TRUE(warned);
    CineCamera& cam = started_rig();
    // The same pick-up is used again once a camcorder lives, and gives a full 200: the failed
    // attempt has not used it up.
    world().send_message(pick, "PickUp");
    EXPECT_EQ(cam.BatteryCount(), 1);
    EXPECT_FLOAT_EQ(cam.batteryHolder.front().Energy, 200.0f);
    EXPECT_TRUE(pick.destroyed());
}

TEST_F(Camcorder, AStartBatteryBeforeTheCamcorderLoadsSurvivesOnlyWithoutASavedCount) {
    // A saved count of 2 replaces the queue, so the gift is lost and the result is 2, not 3.
    // Without a saved count loading leaves the queue alone and the gift makes 1.
    for (const auto& [saved_count, expected] :
         {std::pair{std::optional<int>(2), 2}, std::pair{std::optional<int>(), 1}}) {
        TearDown(); // a fresh world for each case
        SetUp();
        saved(saved_count, 120.0f, std::nullopt);
        std::string rig = k_rig;
        // The pick-up comes first in the file, so it starts before the camcorder.
        rig.insert(rig.find(R"({"name": "PlayerCamera")"),
                   R"({"name": "Gift", "components": [{"type": "BatteryStart"}]}, )");
        rig_ = &build(rig);
        step();
        EXPECT_EQ(camcorder(*rig_).BatteryCount(), expected);
        EXPECT_EQ(rig_->find_child("Gift"), nullptr);
    }
}

TEST_F(Camcorder, ABatteryAddedWhileRecordingGoesToTheTail) {
    saved(1, 100.0f, 0.0f);
    CineCamera& cam = started_rig();
    record(cam);
    // A default battery is full at 200. It must wait its turn, so after a second of recording the
    // old head alone has lost charge.
    cam.AddBattery({});
    run(1.0);
    ASSERT_EQ(cam.BatteryCount(), 2);
    EXPECT_LT(cam.batteryHolder.front().Energy, 100.0f);
    EXPECT_FLOAT_EQ(cam.batteryHolder.back().Energy, 200.0f);
    EXPECT_EQ(label("Count"), " 2");
}

TEST_F(Camcorder, TheZoomReachesExactlyTwentyAndSixty) {
    CineCamera& cam = started_rig();
    cam.PlusS();
    EXPECT_EQ(plays_of("zoomIn"), 1);
    // The zoom takes a second, so halfway through the view lies between the two ends.
    run(0.5);
    EXPECT_GT(fov(), 20.0f);
    EXPECT_LT(fov(), 60.0f);
    // Both calls fall inside a running zoom and must be dropped, not queued. The play count stays
    // at 1 and the zoom still ends at 20.
    cam.PlusS(); // during the change
    cam.MinusS();
    EXPECT_EQ(plays_of("zoomIn"), 1);
    run(0.5);
    // An exact comparison of floats: the zoom has to set its end value, because a result merely
    // close to 20 would fail here.
    EXPECT_EQ(fov(), 20.0f);
    cam.PlusS(); // already narrow
    EXPECT_EQ(plays_of("zoomIn"), 1);
    cam.MinusS();
    EXPECT_EQ(plays_of("zoomOut"), 1);
    run(1.0);
    EXPECT_EQ(fov(), 60.0f);

    // 45 is neither the wide nor the narrow end, so neither call may start a zoom from it.
    rig_->find_child("PlayerCamera")->get_component<engine::Camera>()->field_of_view = 45.0f;
    cam.PlusS();
    cam.MinusS();
    run(1.0);
    EXPECT_EQ(fov(), 45.0f);
}

TEST_F(Camcorder, AStopDuringAZoomOutSetsSixtyAndTheZoomOutRunsOn) {
    saved(1, 100.0f, 0.0f);
    CineCamera& cam = started_rig();
    record(cam);
    cam.PlusS();
    run(1.0);
    ASSERT_EQ(fov(), 20.0f);
    cam.MinusS();
    // Half of the one-second zoom-out is left when the recording stops. The stop sets 60 at once,
    // but does not end the zoom.
    run(0.5);
    cam.StopRecord();
    EXPECT_EQ(fov(), 60.0f);
    step();
    EXPECT_LT(fov(), 60.0f); // the zoom-out blends on from its own start value
    run(0.5);
    EXPECT_EQ(fov(), 60.0f);
}

TEST_F(Camcorder, NightVisionSwitchesTheFilterAndItsButtons) {
    CineCamera& cam = started_rig();
    // No battery is saved and nothing records here: night vision works on its own.
    cam.ICEffect();
    EXPECT_TRUE(filter(FilterKind::night_vision));
    EXPECT_TRUE(on("ICSaund") && on("PointL") && on("ICOFF"));
    EXPECT_FALSE(on("IC"));
    cam.ICEffectOFF();
    EXPECT_FALSE(filter(FilterKind::night_vision));
    EXPECT_FALSE(on("ICSaund") || on("PointL") || on("ICOFF"));
    EXPECT_TRUE(on("IC"));
}

TEST_F(Camcorder, TheHorrorEffectFlashesFourTimesAndRepeatsEveryThirtyPointFourSeconds) {
    // The option is set before the recording begins, which is when it is read.
    prefs().set_int("CameraHoror", 1);
    saved(1, 200.0f, 0.0f);
    CineCamera& cam = started_rig();
    const double t0 = record(cam);
    // (offset into the cycle, flash on): midpoints of each stretch of the timeline.
    const std::pair<double, bool> timeline[] = {
        {0.25, true}, {1.0, false}, {2.1, true},  {2.85, false}, {3.7, true},
        {4.5, false}, {5.25, true}, {6.0, false}, {30.0, false}, {30.65, true}};
    // The last entry is 30.4 + 0.25 = 30.65, the first flash of the second cycle. The noise filter
    // and Serdce must change together at every point.
    for (const auto& [offset, flash] : timeline) {
        run_to(t0 + offset);
        EXPECT_EQ(filter(FilterKind::tv_noise), flash) << offset;
        EXPECT_EQ(on("Serdce"), flash) << offset;
    }
    cam.StopRecord();
    EXPECT_FALSE(filter(FilterKind::tv_noise));
    EXPECT_FALSE(on("Serdce"));
}

TEST_F(Camcorder, WithTheOptionOffNothingFlashesUntilTheNextRecording) {
    saved(1, 200.0f, 0.0f);
    CineCamera& cam = started_rig();
    const double t0 = record(cam);
    // Set after the recording has begun, so it must have no effect until record is called again
    // below.
    prefs().set_int("CameraHoror", 1);
    for (const double offset : {0.25, 2.1, 3.7, 31.0}) {
        run_to(t0 + offset);
        EXPECT_FALSE(filter(FilterKind::tv_noise)) << offset;
    }
    cam.StopRecord();
    run(1.0);
    const double t1 = record(cam);
    run_to(t1 + 0.25);
    EXPECT_TRUE(filter(FilterKind::tv_noise));
}

TEST_F(Camcorder, TheTimerTextShowsHoursMinutesAndSecondsOfTheSpan) {
    // 200.4 seconds is 3 minutes and 20 seconds with the fraction gone, while 59.9996 carries over
    // into the next minute. 90061 is 86400 + 3661: the day is dropped and 01:01:01 is left.
    const std::pair<float, const char*> table[] = {
        {0.0f, "00:00:00"},     {200.4f, "00:03:20"},  {59.4f, "00:00:59"},
        {59.9996f, "00:01:00"}, {3599.0f, "00:59:59"}, {3600.0f, "01:00:00"},
        {90061.0f, "01:01:01"}, // whole days are not shown
    };
    for (const auto& [seconds, text] : table) {
        EXPECT_EQ(game::recorded_time_text(seconds), text) << seconds;
    }
}

TEST_F(Camcorder, TheHudRecordButtonShowsTheWidgetsAndAStopHidesThem) {
    saved(1, 150.0f, 199.0f);
    CineCamera& cam = started_rig();
    engine::GameObject& button = *rig_->find_child("Record");
    // The tap takes effect in the next step, so nothing can be checked before it.
    engine::input(world()).tap_object(button);
    step();
    EXPECT_TRUE(cam.starting());
    EXPECT_TRUE(cam.gui.isActive());
    EXPECT_TRUE(on("Icon") && on("Count") && on("Timer"));
    // Two seconds of start and one of recording: the time goes from 199 to 200, shown as 00:03:20,
    // and the charge from 150 to 149, which is 0.745 of a full 200.
    run(3.0);
    EXPECT_EQ(label("Timer"), "00:03:20");
    EXPECT_NEAR(rig_->find_child("Icon")->get_component<kits::UISprite>()->fill_amount(), 0.745f,
                0.001f);
    engine::input(world()).tap_object(button);
    step();
    EXPECT_FALSE(cam.isActive);
    EXPECT_FALSE(cam.gui.isActive());
    EXPECT_FALSE(on("Icon") || on("Count") || on("Timer"));

    cam.ChangeRecordState1(); // the scene-bound toggle leaves them hidden
    run(3.0);
    EXPECT_TRUE(cam.isActive);
    EXPECT_FALSE(on("Timer"));
    // The hidden label is still kept up to date: another second of recording has taken 200 to 201.
    EXPECT_EQ(label("Timer"), "00:03:21");
}

TEST_F(Camcorder, TheRecordButtonOutlivingTheCamcorderDoesNothing) {
    CineCamera& cam = started_rig();
    engine::GameObject& button = *rig_->find_child("Record");
    // The button leaves the rig's tree, and below the camcorder's object alone is destroyed, so
    // the button lives on without it.
    button.set_parent(nullptr);
    world().destroy(cam.game_object());
    step();
    engine::input(world()).tap_object(button);
    step();
    // The camcorder must take its listener off the button as it goes; one left behind would call
    // into a destroyed object on the next tap.
    EXPECT_EQ(button.get_component<kits::UIButton>()->onClick.listener_count(), 0u);
}

TEST_F(Camcorder, TheCamcorderItemsSwapTheHudAndShowOwnership) {
    // The CameraPicap field names the object that carries the script, so picking the item up also
    // hides it. Each child starts in the state opposite to the one expected afterwards.
    engine::GameObject& items = build(R"({"name": "Items", "children": [
        {"name": "Pick", "components": [{"type": "CameraPicap", "CameraPicap": "Items/Pick",
          "CameraBatt": "Items/Batt", "CameraPoisk": "Items/Poisk",
          "CameraCnopca": "Items/Cnopca", "DoorWin": "Items/DoorWin"}]},
        {"name": "Batt", "active": false}, {"name": "Poisk"}, {"name": "Cnopca", "active": false},
        {"name": "DoorWin"}]})");
    step();
    world().send_message(*items.find_child("Pick"), "Picap");
    for (const auto& [child, shown] : {std::pair{"Pick", false},
                                       {"Batt", true},
                                       {"Poisk", false},
                                       {"Cnopca", true},
                                       {"DoorWin", false}}) {
        EXPECT_EQ(items.find_child(child)->active_self(), shown) << child;
    }
    // The pick-up changes the HUD but must not store ownership itself.
    EXPECT_FALSE(prefs().has("CameraONOFF"));

    // A missing key counts as not owned, the same as a stored 0.
    for (const auto& [key, owned] : {std::pair{std::optional<int>(1), true},
                                     {std::optional<int>(0), false},
                                     {std::optional<int>(), false}}) {
        TearDown(); // a fresh world for each case
        SetUp();
        if (key) {
            prefs().set_int("CameraONOFF", *key);
        }
        // Both children start active, so the script has to switch one of them off in each case.
        engine::GameObject& marker = build(R"({"name": "Marker", "components": [
            {"type": "CameraPreffs", "CameraRedy": "Marker/Redy", "CameraNOT": "Marker/Not"}],
          "children": [{"name": "Redy"}, {"name": "Not"}]})");
        step();
        EXPECT_EQ(marker.find_child("Redy")->active_self(), owned);
        EXPECT_EQ(marker.find_child("Not")->active_self(), !owned);
    }
}

} // namespace
} // namespace lowlight::testing
