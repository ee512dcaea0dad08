// Load order, activation, start-once, disabling, destroy and finds.
#include <gmock/gmock.h>

#include "tests/engine/core/probes.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace lowlight::testing {
namespace {

using engine::GameObject;

// Checks when the world calls component hooks and what activation, disabling, destruction and
// scene unloading do to objects, routines and lookups. Tests build objects, attach probes that
// append "Name.hook" lines to a shared trace, advance frames with step, and compare the trace,
// often filtered by prefix through only(). Because the trace keeps growing, a test that cares
// about one phase clears it just before that phase. Small local components cover what a probe
// cannot show, such as frame numbers or a hook that destroys its own object.
class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, SpawnWakesDepthFirstThenStartsBeforeFirstUpdate) {
    GameObject& a = world().create_unspawned("A");
    GameObject& b = world().create_unspawned("B", &a);
    GameObject& c = world().create_unspawned("C", &a);
    GameObject& hidden = world().create_unspawned("Hidden", &a);
    // Switched off before spawning, so the probe it gets below must leave no line in the trace.
    hidden.set_active(false);
    for (GameObject* o : {&a, &b, &c, &hidden}) {
        probe(*o);
    }
    world().create_unspawned("D").add_component<Probe>();
    EXPECT_THAT(trace, IsEmpty()); // nothing runs while a loader builds
    for (GameObject* root : world().roots()) {
        world().spawn(*root);
    }
    // Starts run only after the whole tree and D are awake, so a start hook may rely on the awake
    // of objects spawned after its own.
    world().run_pending_starts();
    EXPECT_THAT(trace, ElementsAre("A.awake", "A.on_enable", "B.awake", "B.on_enable", "C.awake",
                                   "C.on_enable", "D.awake", "D.on_enable", "A.start", "B.start",
                                   "C.start", "D.start"));
    trace.clear();
    step();
    // A second start would come ahead of the update here, so this also shows that the frame did
    // not repeat it.
    EXPECT_EQ(only("A.").front(), "A.update");
}

TEST_F(Lifecycle, StartRunsOnceAcrossReactivation) {
    GameObject& a = make("A");
    probe(a);
    step();
    a.set_active(false);
    a.set_active(true);
    step();
    EXPECT_THAT(only("A.awake"), ElementsAre("A.awake"));
    EXPECT_THAT(only("A.start"), ElementsAre("A.start"));
    // Reactivation repeats on_enable but not awake or start, which gives two enables around a
    // single disable.
    EXPECT_THAT(only("A.on_enable"), ElementsAre("A.on_enable", "A.on_enable"));
    EXPECT_THAT(only("A.on_disable"), ElementsAre("A.on_disable"));
}

// Activated before the update phase: starts this frame. Activated during update: next frame.
class StartFrame : public engine::Component {
public:
    void start() override { frame = time().frame; }
    // Stays at -1 until start has run.
    std::int64_t frame = -1;
};

// Switches on one object before the update phase and another during it, noting the frame of each.
// The pointers are cleared after use so that later frames do not overwrite the noted numbers.
class Activator : public engine::Component {
public:
    void fixed_update() override {
        if (early) {
            early->set_active(true);
            early_frame = time().frame;
            early = nullptr;
        }
    }
    void update() override {
        if (late) {
            late->set_active(true);
            late_frame = time().frame;
            late = nullptr;
        }
    }
    GameObject* early = nullptr;
    GameObject* late = nullptr;
    std::int64_t early_frame = -1;
    std::int64_t late_frame = -1;
};

TEST_F(Lifecycle, ActivationBeforeUpdateStartsThisFrameDuringUpdateNextFrame) {
    GameObject& early = make("Early");
    GameObject& late = make("Late");
    early.set_active(false);
    late.set_active(false);
    auto& early_start = early.add_component<StartFrame>();
    auto& late_start = late.add_component<StartFrame>();
    probe(late);
    auto& act = make("Act").add_component<Activator>();
    act.early = &early;
    act.late = &late;
    step(4);
    // Both sides of the first comparison below begin at -1, so without this check it would pass
    // even if nothing had been activated.
    ASSERT_GT(act.early_frame, 0);
    ASSERT_GT(act.late_frame, 0);
    EXPECT_EQ(early_start.frame, act.early_frame);
    // If the object is switched on during the update of frame 1, for instance, its start runs in
    // frame 2.
    EXPECT_EQ(late_start.frame, act.late_frame + 1);
    // Awake and on_enable run inside set_active.
    EXPECT_THAT(only("Late."),
                ::testing::IsSupersetOf({"Late.awake", "Late.on_enable", "Late.start"}));
    EXPECT_EQ(only("Late.")[0], "Late.awake");
}

TEST_F(Lifecycle, DeactivationDisablesChildrenAndStopsRoutinesForGood) {
    GameObject& a = make("A");
    GameObject& b = make("B", &a);
    probe(a);
    probe(b);
    auto& host = b.add_component<Quiet>();
    int ticks = 0;
    // The counter is passed as a parameter instead of being captured. The lambda object dies at
    // the end of this statement, while the coroutine frame keeps its own parameters, so a capture
    // would dangle at the first resume.
    host.start_routine([](int& n) -> engine::Routine {
        while (true) {
            ++n;
            co_await engine::next_frame();
        }
    }(ticks));
    step(3);
    const int before = ticks;
    // The routine runs on B but only A is switched off, so this also proves that stopping reaches
    // down to children.
    a.set_active(false);
    EXPECT_THAT(only("B.on_disable"), ElementsAre("B.on_disable"));
    EXPECT_THAT(only("A.on_disable"), ElementsAre("A.on_disable"));
    a.set_active(true);
    step(3);
    EXPECT_EQ(ticks, before); // a stopped routine does not come back
}

TEST_F(Lifecycle, DisablingStopsUpdatesButNotRoutinesOrMessages) {
    GameObject& a = make("A");
    Probe& p = probe(a);
    int ticks = 0;
    p.start_routine([](int& n) -> engine::Routine {
        while (true) {
            ++n;
            co_await engine::next_frame();
        }
    }(ticks));
    step();
    p.set_enabled(false);
    // Drops the lines of the first, enabled frame, which would otherwise make the emptiness checks
    // below fail.
    trace.clear();
    const int before = ticks;
    step(2);
    world().send_message(a, "Ping");
    EXPECT_THAT(only("A.update"), IsEmpty());
    EXPECT_THAT(only("A.on_gui"), IsEmpty());
    EXPECT_THAT(only("A.Ping"), ElementsAre("A.Ping"));
    // The routine ticks once a frame, so two frames with the component disabled still add two.
    EXPECT_EQ(ticks, before + 2);
}

TEST_F(Lifecycle, RoutineOnInactiveObjectIsRefusedWithAWarning) {
    GameObject& a = make("A");
    Probe& p = probe(a);
    a.set_active(false);
    bool ran = false;
    const auto h = p.start_routine([](bool& r) -> engine::Routine {
        r = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    // The refusal happens inside the call: the body does not reach its first statement, and the
    // unset handle lets the caller notice.
    EXPECT_FALSE(h.is_set());
    EXPECT_TRUE(log().contains("inactive object", engine::LogLevel::warning));
}

TEST_F(Lifecycle, DestroyIsImmediateForLookupsAndDeferredForOnDestroy) {
    GameObject& a = make("A");
    GameObject& child = make("Child", &a);
    probe(a);
    probe(child);
    a.set_tag("Door");
    step();
    trace.clear();
    // Taken while the object is alive, to show that an existing reference turns dead as soon as
    // destroy is called.
    engine::ObjectRef ref = a.ref();
    world().destroy(a);
    world().destroy(a); // twice is a no-op
    EXPECT_EQ(world().find("A"), nullptr);
    EXPECT_EQ(world().find_with_tag("Door"), nullptr);
    EXPECT_EQ(world().find_object_of_type<Probe>(), nullptr);
    EXPECT_FALSE(ref.alive());
    EXPECT_THAT(only("A.on_destroy"), IsEmpty());
    // The child was never passed to destroy itself, yet it stops receiving messages together with
    // its parent.
    world().send_message(child, "Ping");
    EXPECT_THAT(only("Child.Ping"), IsEmpty());
    // The deferred hooks run in this frame, once per probe although destroy was called twice, and
    // the object gets no further update.
    step();
    EXPECT_THAT(only("A.on_destroy"), ElementsAre("A.on_destroy"));
    EXPECT_THAT(only("Child.on_destroy"), ElementsAre("Child.on_destroy"));
    EXPECT_THAT(only("A.update"), IsEmpty());
}

class SelfDestroyer : public engine::Component {
public:
    void update() override {
        world().destroy(game_object());
        // The object must remain readable until the hook returns, so its removal cannot happen
        // inside destroy.
        trace.push_back("still here after destroy: " + game_object().name());
    }
    void on_destroy() override { trace.push_back("destroyed"); }
};

TEST_F(Lifecycle, ComponentMayDestroyItsOwnObjectInAHook) {
    make("Self").add_component<SelfDestroyer>();
    // The second frame would add another "still here" line if a destroyed object were updated
    // again.
    step(2);
    EXPECT_THAT(trace, ElementsAre("still here after destroy: Self", "destroyed"));
}

class UsesGone : public engine::Component {
public:
    void update() override {
        ++updates;
        target->set_active(false); // throws once the target is gone
        ++reached;
    }
    engine::ObjectRef target;
    // Counts the updates entered, while reached counts those that got past the handle; the
    // difference is the number of throws.
    int updates = 0;
    int reached = 0;
};

TEST_F(Lifecycle, GoneHandleIsLoggedAndTheGameRunsOn) {
    GameObject& victim = make("Victim");
    auto& user = make("User").add_component<UsesGone>();
    user.target = victim.ref();
    step();
    EXPECT_EQ(user.reached, 1);
    world().destroy(victim);
    step(3);
    // One update before the destroy and three after make 4, so throwing neither disables the
    // component nor ends the loop.
    EXPECT_EQ(user.updates, 4);
    EXPECT_EQ(user.reached, 1);
    EXPECT_TRUE(log().contains("User/.update: referenced object has been destroyed",
                               engine::LogLevel::error) ||
                log().contains("User.update: referenced object has been destroyed",
                               engine::LogLevel::error));
    // A reference that was never set throws the same exception as one whose object is gone.
    engine::Ref<GameObject> unset;
    EXPECT_THROW((void)unset->name(), engine::GoneReference);
}

TEST_F(Lifecycle, FindsSeeActiveObjectsInSceneOrderAndChildSearchSeesInactive) {
    GameObject& first = make("Twin");
    GameObject& second = make("Twin");
    GameObject& parent = make("Parent");
    GameObject& hidden = make("Hidden", &parent);
    make("Deep", &hidden);
    first.set_tag("Key");
    second.set_tag("Key");
    hidden.set_active(false);
    EXPECT_EQ(world().find("Twin"), &first);
    EXPECT_EQ(world().find("Hidden"), nullptr);
    // Spelling out the full path does not help a world lookup to reach an inactive object.
    EXPECT_EQ(world().find("Parent/Hidden"), nullptr);
    EXPECT_EQ(parent.find_child("Hidden"), &hidden);
    // Deep is found although the search has to pass through its inactive parent.
    EXPECT_NE(parent.find_child("Hidden/Deep"), nullptr);
    EXPECT_THAT(world().find_all_with_tag("Key"), ElementsAre(&first, &second));
    first.set_active(false);
    EXPECT_EQ(world().find_with_tag("Key"), &second);
}

TEST_F(Lifecycle, OnlyClassesThatOverrideAHookAreCalled) {
    // Quiet has no update: a frame calls nothing on it, while Probe's update runs.
    GameObject& a = make("A");
    a.add_component<Quiet>();
    probe(a);
    step(2);
    EXPECT_THAT(only("A.quiet_start"), ElementsAre("A.quiet_start"));
    EXPECT_THAT(only("A.update"), ElementsAre("A.update", "A.update"));
    // The mask holds a bit for each hook the class overrides, so a class without update yields 0
    // here.
    EXPECT_EQ(engine::hook_mask_of<Quiet>() & engine::hook_update, 0u);
    EXPECT_NE(engine::hook_mask_of<Probe>() & engine::hook_update, 0u);
}

TEST_F(Lifecycle, QuitRunsOnDestroyEverywhereThenFlushesPreferences) {
    class Saver : public engine::Component {
    public:
        // The key is written as late as possible, so it reaches the file only if the flush comes
        // after the on_destroy hooks.
        void on_destroy() override { prefs().set_int("Bye", 1); }
    };
    GameObject& kept = make("Kept");
    kept.add_component<Saver>();
    // Being kept protects an object from scene unloading, but quitting must still run its
    // on_destroy.
    world().keep(kept);
    probe(make("Plain"));
    step();
    world().quit();
    step();
    EXPECT_THAT(only("Plain.on_destroy"), ElementsAre("Plain.on_destroy"));
    // A second Preferences object reads the file itself, so the value held in memory cannot
    // satisfy the check.
    engine::Preferences reread(prefs_path);
    ASSERT_TRUE(reread.load().ok);
    EXPECT_EQ(reread.get_int("Bye"), 1);
}

TEST_F(Lifecycle, UnloadSceneKeepsKeptObjects) {
    world().begin_scene("One");
    GameObject& kept = make("Kept");
    world().keep(kept);
    probe(make("Gone"));
    // Has to be read before the next begin_scene, which makes another scene the current one.
    const int one = world().current_scene();
    world().begin_scene("Two");
    world().unload_scene(one);
    EXPECT_THAT(only("Gone.on_destroy"),
                ElementsAre("Gone.on_destroy")); // at once, not at frame end
    EXPECT_EQ(world().find("Kept"), &kept);
}

// Adds components to its own object from on_disable and on_destroy, enough to move the
// object's component list in memory while the world is walking it.
class Grower : public engine::Component {
public:
    void on_disable() override { grow("on_disable"); }
    void on_destroy() override { grow("on_destroy"); }
    void grow(const std::string& hook) {
        trace.push_back(game_object().name() + ".grow in " + hook);
        for (int i = 0; i < 40; ++i) {
            game_object().add_component<Quiet>();
        }
    }
};

TEST_F(Lifecycle, ComponentsAddedInOnDisableOrOnDestroyLeaveTheLoopsIntact) {
    GameObject& a = make("A");
    a.add_component<Grower>();
    probe(a); // after the grower: must still be disabled and destroyed once
    step();
    trace.clear();
    a.set_active(false);
    EXPECT_THAT(trace, ElementsAre("A.grow in on_disable", "A.on_disable"));
    a.set_active(true);
    step();
    trace.clear();
    world().destroy(a);
    step();
    // Destroying an active object disables all its components before it destroys the first, so
    // Grower extends the list once in each of the two loops.
    EXPECT_THAT(trace, ElementsAre("A.grow in on_disable", "A.on_disable", "A.grow in on_destroy",
                                   "A.on_destroy"));
    EXPECT_EQ(world().find("A"), nullptr);
    EXPECT_EQ(log().count(engine::LogLevel::error), 0u);
}

TEST_F(Lifecycle, OnDestroySkipsComponentsThatNeverWoke) {
    GameObject& asleep = make("Asleep");
    asleep.set_active(false); // inactive from the start: its probe never wakes
    probe(asleep);
    GameObject& woke = make("Woke");
    probe(woke);
    step();
    woke.set_active(false); // woke once, then switched off
    trace.clear();
    world().destroy(asleep);
    world().destroy(woke);
    step();
    // on_destroy is paired with awake, not with being active: Woke gets it while switched off, and
    // Asleep never does. Woke was already disabled, so no second on_disable appears.
    EXPECT_THAT(trace, ElementsAre("Woke.on_destroy"));
}

} // namespace
} // namespace lowlight::testing
