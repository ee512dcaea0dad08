// The scene manager: loads at once and in the background, what a switch does and in which
// order, loaders that never outlive their load, start-up, and templates.
#include <gmock/gmock.h>

#include "engine/core/transform.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace lowlight::testing {
namespace {

using engine::GameObject;
using engine::SceneLoad;

// "extra" is pasted behind the component's type, so it has to start with a comma, as in ,
// "traceUpdates": true. The component is a Recorder, whose trace lines begin with the object's
// name.
std::string recorder_object(const std::string& name, const std::string& extra = "") {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Recorder" )" + extra +
           " } ] }";
}
std::string scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

class Scenes : public SceneTest {};

TEST_F(Scenes, LoadAtOnceIsAppliedAtTheFrameEndAndTheFirstRequestWins) {
    // Both requests are made in one go by the same component, so they fall in the same frame and
    // compete for one switch.
    write_set({{"One", scene(R"({ "name": "Asker", "components": [
                    { "type": "Requester", "loads": ["Two", "Three"] }, { "type": "Recorder" } ] })")},
               {"Two", scene(recorder_object("New"))},
               {"Three", scene(recorder_object("Other"))}});
    engine::SceneManager& scenes = install();
    ASSERT_TRUE(scenes.start("One"));
    trace.clear();
    step();
    // The asker's remaining steps ran; the switch came at the frame end.
    EXPECT_THAT(trace, ElementsAre("requester: went on after asking", "Asker.on_disable",
                                   "Asker.on_destroy", "New.awake", "New.on_enable",
                                   "New.on_scene_loaded Two", "New.start"));
    EXPECT_EQ(scenes.active_scene_name(), "Two");
    // The second request is dropped with a warning, not queued. The three further steps below make
    // sure that it does not come through later.
    EXPECT_TRUE(log().contains("load_scene('Three') ignored", engine::LogLevel::warning));
    step(3);
    EXPECT_EQ(scenes.active_scene_name(), "Two");
    EXPECT_THAT(only("Other."), IsEmpty());
}

TEST_F(Scenes, BackgroundLoadLetsTheOldSceneRunForTheLoadingTimeInRealTime) {
    write_set({{"One", scene(recorder_object("Old", R"(, "traceUpdates": true)"))},
               {"Two", scene(recorder_object("New"))}});
    // The loading time is given in seconds. At 1/64 s a frame, 0.25 s is 16 frames, and the step
    // counts in this file rely on that.
    engine::SceneManager& scenes = install(0.25); // 16 frames of 1/64 s
    ASSERT_TRUE(scenes.start());
    // If the load ran on scaled time it would need 32 frames, and the checks after the 16th would
    // fail.
    world().set_time_scale(0.5); // the loading time is real time
    trace.clear();
    const engine::SceneLoadHandle load = scenes.load_scene_async("Two");
    EXPECT_EQ(load->progress(), 0.0f);
    // One frame short of the loading time: the old scene has updated 15 times, and progress is
    // 15/16, or 0.9375.
    step(15);
    EXPECT_EQ(scenes.active_scene_name(), "One");
    EXPECT_EQ(only("Old.update").size(), 15u);
    EXPECT_NEAR(load->progress(), 15.0f / 16.0f, 1e-6f);
    EXPECT_FALSE(load->settled());
    trace.clear();
    // The 16th frame. The old scene still gets its update, then the switch happens at the frame
    // end, and the new scene even starts within the same step.
    step();
    EXPECT_EQ(scenes.active_scene_name(), "Two");
    EXPECT_TRUE(load->is_done());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_THAT(trace, ElementsAre("Old.update", "Old.on_disable", "Old.on_destroy", "New.awake",
                                   "New.on_enable", "New.on_scene_loaded Two", "New.start"));
}

TEST_F(Scenes, ASwitchCancelsEveryOtherPendingLoad) {
    write_set({{"One", scene(recorder_object("A"))},
               {"Two", scene(recorder_object("B"))},
               {"Three", scene(recorder_object("C"))}});
    engine::SceneManager& scenes = install(0.25);
    ASSERT_TRUE(scenes.start());
    const engine::SceneLoadHandle first = scenes.load_scene_async("Two");
    // Puts the two loads four frames apart. After 4 + 12 frames the first has its full 16 and
    // switches, while the second stands at 12 and is cancelled.
    step(4);
    const engine::SceneLoadHandle second = scenes.load_scene_async("Three");
    step(12);
    EXPECT_TRUE(first->is_done());
    EXPECT_EQ(second->state(), SceneLoad::State::cancelled);
    // settled() covers every ending, so code that waits on it does not hang when a load is
    // cancelled. is_done() is the one that tells success.
    EXPECT_TRUE(second->settled());
    // The second load had four frames to go, so 20 are more than enough for a load that was
    // cancelled in name only to show itself.
    step(20);
    EXPECT_EQ(scenes.active_scene_name(), "Two");
    EXPECT_THAT(only("C."), IsEmpty());

    // A load at once cancels the background ones too, even one due in the same frame.
    const engine::SceneLoadHandle third = scenes.load_scene_async("Three");
    // Brings the third load to one frame before its end. The next step has both a background load
    // coming due and a request at once for One, and the request must win.
    step(15);
    scenes.load_scene("One");
    step();
    EXPECT_EQ(scenes.active_scene_name(), "One");
    EXPECT_EQ(third->state(), SceneLoad::State::cancelled);
}

TEST_F(Scenes, OldSceneDiesBeforeTheNewWakesAndKeptObjectsSurviveAndHearTheLoadFirst) {
    // Kept stands in scene One like Old, but its Keeper component takes it out of the scene's
    // fate. Its Recorder is there to show which hooks it gets during the switch.
    write_set({{"One", scene(recorder_object("Old") + "," +
                             R"({ "name": "Kept", "components": [ { "type": "Keeper" },
                                   { "type": "Recorder" } ] })")},
               {"Two", scene(R"({ "name": "New", "components": [ { "type": "Recorder" } ],
                                  "children": [ )" +
                             recorder_object("Child") + "] }")}});
    engine::SceneManager& scenes = install();
    ASSERT_TRUE(scenes.start());
    GameObject* kept = world().find("Kept");
    ASSERT_NE(kept, nullptr);
    trace.clear();
    scenes.load_scene("Two");
    step();
    // Old is gone before anything of Two wakes, so the two scenes never overlap. Kept appears
    // once: it hears the load, ahead of the new objects, and is not woken, enabled or started
    // again.
    EXPECT_THAT(trace, ElementsAre("Old.on_disable", "Old.on_destroy", "New.awake", "New.on_enable",
                                   "Child.awake", "Child.on_enable", "Kept.on_scene_loaded Two",
                                   "New.on_scene_loaded Two", "Child.on_scene_loaded Two",
                                   "New.start", "Child.start"));
    // The same pointer, so the object itself was carried over and not rebuilt.
    EXPECT_EQ(world().find("Kept"), kept);
    EXPECT_EQ(world().find("Old"), nullptr);
    EXPECT_EQ(world().current_scene_name(), "Two");
}

TEST_F(Scenes, ALoadersStepsAfterItsAwaitNeverRun) {
    write_set({{"Loading", scene(R"({ "name": "Loader", "components": [
                    { "type": "Loader", "LoadLevel": "Next" }, { "type": "Recorder" } ] })")},
               {"Next", scene(recorder_object("Arrived"))}});
    engine::SceneManager& scenes = install(0.25);
    ASSERT_TRUE(scenes.start());
    // Already traced when start() returns: the loader makes its request as the scene starts, so
    // the 16 frames of loading time count from here.
    EXPECT_THAT(only("loader:"), ElementsAre("loader: asked for Next"));
    step(16);
    EXPECT_EQ(scenes.active_scene_name(), "Next");
    EXPECT_THAT(trace, Contains("Loader.on_destroy"));
    EXPECT_THAT(trace, Contains("Arrived.start"));
    // Long past the load's end. The routine was waiting on that very load, but its object died in
    // the switch, so the rest of it must not run, and no routine may be left active.
    step(40);
    EXPECT_THAT(only("loader:"), ElementsAre("loader: asked for Next"));
    EXPECT_EQ(world().routines().active_count(), 0u);
}

TEST_F(Scenes, AKeptObjectAwaitingALoadGoesOnAfterTheSwitch) {
    write_set({{"One", scene(recorder_object("A"))}, {"Two", scene(recorder_object("B"))}});
    engine::SceneManager& scenes = install(0.25);
    ASSERT_TRUE(scenes.start());
    GameObject& watcher = make("Watcher");
    // Without this the watcher would belong to One and be destroyed by the switch, and its routine
    // with it.
    world().keep(watcher);
    auto& host = watcher.add_component<Recorder>();
    const engine::SceneLoadHandle load = scenes.load_scene_async("Two");
    // The lambda captures nothing and takes the handle and world as parameters. A coroutine's
    // parameters are copied into its frame, while captures would live in the lambda object, which
    // is gone after this statement, long before the co_await resumes.
    host.start_routine([](engine::SceneLoadHandle l, engine::World& w) -> engine::Routine {
        co_await engine::wait_for(l);
        trace.push_back("watcher: resumed in " + w.current_scene_name() +
                        (l->is_done() ? ", done" : ""));
    }(load, world()));
    step(16);
    EXPECT_THAT(only("watcher:"), IsEmpty()); // condition waits are tested in the next frame
    step();
    EXPECT_THAT(only("watcher:"), ElementsAre("watcher: resumed in Two, done"));
}

TEST_F(Scenes, StartRunsStartUpHooksOnceBeforeTheFirstSceneWhichAdoptsWhatTheyMade) {
    write_set({{"First", scene(recorder_object("A"))}, {"Second", scene(recorder_object("B"))}});
    engine::SceneManager& scenes = install();
    ASSERT_TRUE(scenes.start());
    // The hook runs before A exists, so Master is made while there is no scene. It still counts as
    // part of First, as the switch at the end shows.
    EXPECT_THAT(trace, ElementsAre("startup", "A.awake", "A.on_enable", "A.on_scene_loaded First",
                                   "A.start"));
    EXPECT_EQ(scenes.active_scene_name(), "First");
    EXPECT_NE(world().find("Master"), nullptr);
    // A second start is refused and must not run the start-up hooks again.
    EXPECT_FALSE(scenes.start());
    EXPECT_THAT(only("startup"), ElementsAre("startup"));
    scenes.load_scene("Second");
    step();
    EXPECT_EQ(world().find("Master"), nullptr); // it was the first scene's
}

// With the world's system timing on, the first load and every switch count as the manager's.
TEST_F(Scenes, TheFirstLoadAndEverySwitchAreTheManagersTime) {
    write_set({{"First", scene(recorder_object("A"))}, {"Second", scene(recorder_object("B"))}});
    engine::SceneManager& scenes = install();
    // Switched on before start(), so that the first load is measured too.
    world().set_system_timing(true);
    ASSERT_TRUE(scenes.start());
    const double first = world().system_seconds(scenes);
    EXPECT_GT(first, 0.0);
    scenes.load_scene("Second");
    step();
    EXPECT_EQ(scenes.active_scene_name(), "Second");
    // The seconds add up over the world's life, so a larger value means the switch was counted on
    // top of the first load.
    EXPECT_GT(world().system_seconds(scenes), first);
}

TEST_F(Scenes, UnknownSceneNamesAreLoggedAndChangeNothing) {
    write_set({{"One", scene(recorder_object("A"))}});
    engine::SceneManager& scenes = install();
    ASSERT_TRUE(scenes.start());
    trace.clear();
    scenes.load_scene("Nope");
    // An unknown name still gives a usable handle, so a caller may ask for its state without a
    // null check. It ends as failed, while load_scene has just the log to report through.
    const engine::SceneLoadHandle load = scenes.load_scene_async("Nope2");
    step(30);
    EXPECT_TRUE(log().contains("load_scene: no scene 'Nope'", engine::LogLevel::error));
    EXPECT_TRUE(log().contains("load_scene_async: no scene 'Nope2'", engine::LogLevel::error));
    EXPECT_EQ(load->state(), SceneLoad::State::failed);
    EXPECT_EQ(scenes.active_scene_name(), "One");
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(Scenes, ListenersHearEveryRequestAndEverySwitch) {
    write_set({{"One", scene(recorder_object("A"))}, {"Two", scene(recorder_object("B"))}});
    // With no loading time the background load is due in the very next step, so one step is enough
    // below.
    engine::SceneManager& scenes = install(0.0);
    std::vector<std::string> heard;
    // Set before start(), so the first scene's request and switch are heard as well. The request
    // is reported before the name is looked up or in spite of its failing: Nope is heard but never
    // followed by a "switched". It does not disturb the pending load of Two either.
    scenes.set_on_load_requested([&](const std::string& name, const bool background) {
        heard.push_back("request " + name + (background ? " (background)" : ""));
    });
    scenes.set_on_switched([&](const std::string& name) { heard.push_back("switched " + name); });
    ASSERT_TRUE(scenes.start());
    (void)scenes.load_scene_async("Two");
    scenes.load_scene("Nope");
    step();
    EXPECT_THAT(heard, ElementsAre("request One", "switched One", "request Two (background)",
                                   "request Nope", "switched Two"));
}

TEST_F(Scenes, ComponentsReachTheManagerThroughThemselves) {
    write_set({{"One", scene(recorder_object("A"))}});
    engine::SceneManager& scenes = install();
    ASSERT_TRUE(scenes.start());
    // Compares addresses: a component reaches the one installed manager, not a copy.
    EXPECT_EQ(&world().find("A")->get_component<Recorder>()->scenes(), &scenes);
}

// ---------------------------------------------------------------- templates

class Templates : public SceneTest {
protected:
    // The base set-up comes first because write_set and install need it. No assets are passed, so
    // the fixture's default table is used, which holds Roach and Broken. The failing ASSERTs here
    // stop the test body from running, so the tests may use both pointers unchecked.
    void SetUp() override {
        SceneTest::SetUp();
        write_set(
            {{"One", scene(R"({ "name": "Shelf", "position": [10, 0, 0] })")}, {"Two", scene("")}});
        scenes = &install();
        ASSERT_TRUE(scenes->start());
        roach = world().assets().find<engine::Template>("Roach");
        ASSERT_NE(roach, nullptr);
        // Drops the lines of the start-up, so a test sees just what its own copies do.
        trace.clear();
    }
    engine::SceneManager* scenes = nullptr;
    const engine::Template* roach = nullptr;
};

TEST_F(Templates, EachCopysReferencesPointIntoThatCopy) {
    // The rotation is given as w, x, y, z, so (1, 0, 0, 0) means no turn.
    GameObject* a = scenes->instantiate(*roach, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject* b =
        scenes->instantiate(*roach, {0, 0, 5}, engine::quat_from_euler_degrees({0, 45, 0}));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two copies are needed to show this. With references resolved once for the template, both
    // Linkers would point at the same Legs; here each must find the one below its own root.
    for (GameObject* copy : {a, b}) {
        GameObject* legs = copy->find_child("Legs");
        ASSERT_NE(legs, nullptr);
        const auto* linker = copy->get_component<Linker>();
        EXPECT_EQ(linker->other.get(), legs);
        EXPECT_EQ(linker->sound.get(), legs->get_component<Sound>());
        EXPECT_FLOAT_EQ(linker->sound->volume, 0.5f);
        EXPECT_EQ(copy->get_component<Recorder>()->count, 3);
    }
    // Legs sits at (0, 1, 0) inside the template. Copy a is not turned, so its Legs end up at (5,
    // 0, 0) + (0, 1, 0).
    EXPECT_NEAR(glm::distance(a->find_child("Legs")->transform().position(), {5, 1, 0}), 0.0f,
                1e-5f);
    EXPECT_NEAR(b->transform().euler_angles().y, 45.0f, 1e-3f);
}

TEST_F(Templates, UnsetPlacementKeepsTheTemplatesOwnPoseLocalToTheParent) {
    // With no placement at all the template's own pose is used: position (1, 0, 0), turned 90
    // degrees about y.
    GameObject* free = scenes->instantiate(*roach);
    EXPECT_NEAR(glm::distance(free->transform().position(), {1, 0, 0}), 0.0f, 1e-5f);
    EXPECT_NEAR(free->transform().euler_angles().y, 90.0f, 1e-3f);
    GameObject* shelf = world().find("Shelf");
    // Position and rotation are left unset and only the parent is given. The template's x of 1 is
    // then taken relative to the shelf at x 10, which puts the copy at 11.
    GameObject* held = scenes->instantiate(*roach, engine::Placement{{}, {}, shelf});
    EXPECT_EQ(held->parent(), shelf);
    EXPECT_NEAR(glm::distance(held->transform().position(), {11, 0, 0}), 0.0f, 1e-5f);
}

TEST_F(Templates, ACopyWakesDuringTheCallAndStartsLaterSoTheCallerCanSetFieldsFirst) {
    GameObject* copy = scenes->instantiate(*roach, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_THAT(trace, ElementsAre("Roach.awake", "Roach.on_enable"));
    // Falls between awake and start. The template set 3, and count_at_start must show 9, so start
    // reads what the caller wrote; values used in awake cannot be changed this way.
    copy->get_component<Recorder>()->count = 9;
    step();
    EXPECT_THAT(trace, ElementsAre("Roach.awake", "Roach.on_enable", "Roach.start"));
    EXPECT_EQ(copy->get_component<Recorder>()->count_at_start, 9);

    // From an update the start waits for the next frame.
    class Spawner : public engine::Component {
    public:
        void update() override {
            if (source) {
                scenes().instantiate(*source, {0, 0, 0}, glm::quat(1, 0, 0, 0));
                trace.push_back("spawned");
                // Cleared after the first copy, or every later update would make another.
                source = nullptr;
            }
        }
        const engine::Template* source = nullptr;
    };
    make("Spawner").add_component<Spawner>().source = roach;
    trace.clear();
    step();
    // The copy wakes inside instantiate, before "spawned" is traced, but this frame's starts do
    // not include it. Its Roach.start comes with the following step.
    EXPECT_THAT(trace, ElementsAre("Roach.awake", "Roach.on_enable", "spawned"));
    step();
    EXPECT_THAT(trace, Contains("Roach.start"));
}

TEST_F(Templates, BadTemplateDataCreatesNothingAndNamesTheField) {
    const engine::Template* broken = world().assets().find<engine::Template>("Broken");
    ASSERT_NE(broken, nullptr);
    // The bad reference is found while the copy is being built, so the caller gets null and must
    // test for it. The empty trace below shows that no half-built copy woke on the way.
    EXPECT_EQ(scenes->instantiate(*broken), nullptr);
    EXPECT_TRUE(log().contains("template 'Broken': object 'Broken', component Linker, field "
                               "'other': no object 'Broken/Nowhere'",
                               engine::LogLevel::error));
    step();
    EXPECT_THAT(trace, IsEmpty());
    // Looks at the paths of all objects and not only for a root named Broken, so a left-over child
    // would be caught too.
    EXPECT_THAT(all_paths(), Not(Contains(HasSubstr("Broken"))));
}

TEST_F(Templates, CopiesBelongToTheCurrentScene) {
    // Made without a parent and not kept, so the copy belongs to scene One and is destroyed with
    // it, on_destroy included.
    scenes->instantiate(*roach);
    scenes->load_scene("Two");
    step();
    EXPECT_EQ(world().find("Roach"), nullptr);
    EXPECT_THAT(trace, Contains("Roach.on_destroy"));
}

} // namespace
} // namespace lowlight::testing
