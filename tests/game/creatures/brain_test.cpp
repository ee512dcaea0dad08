// The creature brain and the master mind: switching behaviours, the history, the first enabling,
// routines that switch their own brain, destroyed behaviours, signals, and the registry of brains.
#include <gmock/gmock.h>

#include "game/creatures/creature_eyes.hpp"
#include "game/creatures/reaction_behaviours.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::CreatureBehaviour;
using game::CreatureBrain;
using game::CreatureMasterMind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// A behaviour with every capability and two signals; it notes each call in a journal. Its routine
// notes one step a frame and may act at a step.
class Probe : public CreatureBehaviour,
              public game::IPreparableBehaviour,
              public game::IInitializableBehaviour,
              public game::IDeinitializableBehaviour,
              public game::ICoroutineUpdatableBehaviour,
              public game::IUpdatableBehaviour,
              public game::ISeeEnemySignalListener,
              public game::IAttackHasStartedSignalHandler {
public:
    Probe(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}

    void PrepareBehaviour() override {
        note("prepare");
        // Looked up here and not on construction, because build adds the brain after the probes.
        brain = game_object().get_component<CreatureBrain>();
    }
    void Initialize() override { note("init"); }
    void Deinitialize() override { note("deinit"); }
    // Counted and not noted, so that the expected journals need not list an update for each frame.
    void UpdateBehaviour() override { ++updates; }
    CreatureBrain* Owner() const override { return brain.get(); }
    engine::Routine UpdateCoroutine() override {
        // Does not end by itself, so it runs until something stops it. The counter is local to the
        // routine: a restart notes step 0 again, which is how the tests tell a new routine from a
        // resumed one.
        for (int step = 0;; ++step) {
            // Noted before on_step runs, so a step that switches behaviour is in the journal ahead
            // of the calls it causes.
            note("step " + std::to_string(step));
            // Calling an empty std::function throws, and most tests leave this one unset.
            if (on_step) {
                on_step(step);
            }
            co_await engine::next_frame();
        }
    }
    void OnSeeEnemy(CreatureBrain&, game::CreatureTarget&) override { note("see"); }
    void OnAttackStarted() override { note("attack started"); }

    engine::Ref<CreatureBrain> brain;
    std::function<void(int)> on_step;
    int updates = 0;

private:
    void note(const std::string& what) { journal_.push_back(name_ + " " + what); }
    std::string name_;
    // Shared by reference, so the calls of several probes and listeners fall into one sequence
    // that shows their order.
    Journal& journal_;
};

// A component that is no behaviour but hears the see-enemy signal.
class Listener : public engine::Component, public game::ISeeEnemySignalListener {
public:
    Listener(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    void OnSeeEnemy(CreatureBrain&, game::CreatureTarget&) override {
        journal_.push_back(name_ + " see");
    }

private:
    std::string name_;
    Journal& journal_;
};

// Adds nothing to its base; it is there to check that a question about the base class also matches
// a derived behaviour.
class DerivedStun : public game::StunBehaviour {};

// Tests call build, adjust the parts, then call wake. The split lets them add components or hooks
// before the brain's first enabling, which is when behaviours are prepared and listeners gathered.
class Brain : public CreatureTest {
protected:
    // A creature with probes A and B (in that order) and a brain; A is current and the default.
    void build(const bool a_current = true) {
        body = &make("Monstr");
        // Kept off during assembly, so that the first enabling sees both probes and the brain's
        // fields already set.
        body->set_active(false);
        a = &body->add_component<Probe>("A", journal);
        b = &body->add_component<Probe>("B", journal);
        brain = &body->add_component<CreatureBrain>();
        if (a_current) {
            // Set directly and not through StartBehaviour, so it causes no init call and no
            // history entry. Without it the brain wakes with no current behaviour, though A is
            // still the default.
            brain->currentBehaviour = a;
        }
        brain->defaultBehaviour = a;
    }
    void wake() {
        body->set_active(true);
        world().run_pending_starts();
    }
    CreatureBehaviour* probe(const char which) {
        // Any other letter, such as the '-' of the switch table, stands for no behaviour.
        return which == 'A'   ? static_cast<CreatureBehaviour*>(a)
               : which == 'B' ? static_cast<CreatureBehaviour*>(b)
                              : nullptr;
    }

    Journal journal;
    engine::GameObject* body = nullptr;
    Probe* a = nullptr;
    Probe* b = nullptr;
    CreatureBrain* brain = nullptr;
};

TEST_F(Brain, TheMasterMindIsMadeOnceBeforeTheFirstSceneAndKept) {
    engine::GameObject* holder = world().find("Creature master mind");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->kept());
    EXPECT_EQ(holder->get_component<CreatureMasterMind>(), CreatureMasterMind::MasterMind());
    // The hooks already ran during set-up; running them again must leave the one holder found
    // above, not add a second.
    world().run_startup_hooks();
    const auto roots = world().roots();
    EXPECT_EQ(std::count_if(
                  roots.begin(), roots.end(),
                  [](const engine::GameObject* o) { return o->name() == "Creature master mind"; }),
              1);
}

TEST_F(Brain, TheFirstEnablingPreparesInOrderAndRunsTheCurrentRoutineWithoutInitialize) {
    build();
    wake();
    // Step 0 is noted within wake, before any frame has been stepped: a routine runs up to its
    // first wait as soon as it starts.
    EXPECT_THAT(journal, ElementsAre("A prepare", "B prepare", "A step 0"));
    EXPECT_THAT(master().creatures, ElementsAre(engine::Ref<CreatureBrain>(brain)));
    step();
    EXPECT_EQ(journal.back(), "A step 1");

    // Off: unregistered, routine stopped, still current. On: the routine starts over.
    body->set_active(false);
    EXPECT_THAT(master().creatures, IsEmpty());
    journal.clear();
    step(3);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(brain->currentBehaviour.get(), a);
    body->set_active(true);
    step();
    // There is no second prepare, as that belongs to the first enabling. Step 0 comes with the
    // switch-on and step 1 with the frame.
    EXPECT_THAT(journal, ElementsAre("A step 0", "A step 1"));
}

TEST_F(Brain, SwitchTable) {
    struct Case {
        const char* name;
        char from; // 'A', 'B' or '-' for none
        char to;
        std::vector<std::string> calls;
        std::size_t history;
        bool a_runs, b_runs;
    };
    const Case cases[] = {
        {"AToB", 'A', 'B', {"A deinit", "B init", "B step 0"}, 1, false, true},
        {"AToItself", 'A', 'A', {}, 0, true, false},
        {"AToNone", 'A', '-', {"A deinit"}, 1, false, false},
        {"NoneToB", '-', 'B', {"B init", "B step 0"}, 0, false, true},
        {"NoneToNone", '-', '-', {}, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        build(false);
        brain->currentBehaviour = probe(c.from);
        wake();
        step(2);
        journal.clear();
        // The whole exchange happens inside this call: the old behaviour is deinitialized, the new
        // one initialized, and its routine run to its first wait. Starting the current behaviour
        // again does nothing, so its routine is not restarted.
        brain->StartBehaviour(probe(c.to));
        EXPECT_EQ(journal, c.calls);
        EXPECT_EQ(brain->currentBehaviour.get(), probe(c.to));
        // The history holds behaviours that were left, so a switch from none adds nothing.
        EXPECT_EQ(brain->behavioursHistory.size(), c.history);
        journal.clear();
        step();
        // A noted step 0 in wake and steps 1 and 2 in the two frames before the switch, so its
        // next is step 3. B began at step 0 inside StartBehaviour, so its next is step 1.
        const bool a_stepped = std::count(journal.begin(), journal.end(), "A step 3") == 1;
        const bool b_stepped = std::count(journal.begin(), journal.end(), "B step 1") == 1;
        EXPECT_EQ(a_stepped, c.a_runs) << ::testing::PrintToString(journal);
        EXPECT_EQ(b_stepped, c.b_runs) << ::testing::PrintToString(journal);
        // One entry stands for one running routine; with no current behaviour there is none.
        EXPECT_EQ(master().updatables.size(), (c.a_runs || c.b_runs) ? 1u : 0u);
        TearDown();
    }
}

TEST_F(Brain, TheHistoryKeepsTheLastFifty) {
    build();
    wake();
    for (int i = 0; i < 51; ++i) {
        // A is current at first, so even turns leave A and odd turns leave B. Turn 50 leaves A,
        // the 51st entry; dropping the oldest, also an A, puts a B at the front and keeps an A at
        // the back.
        brain->StartBehaviour(i % 2 == 0 ? b : a);
    }
    ASSERT_EQ(brain->behavioursHistory.size(), 50u);
    // 51 switches left A, B, A, ... ; the first A went.
    EXPECT_EQ(brain->behavioursHistory.front().get(), b);
    EXPECT_EQ(brain->behavioursHistory.back().get(), a);
    // B is current after the loop, so this is a real switch to A: it adds an entry and the limit
    // has to hold again.
    brain->StartDefaultBehaviour();
    EXPECT_EQ(brain->behavioursHistory.size(), 50u);
}

TEST_F(Brain, ARoutineThatSwitchesItsOwnBrainEndsThere) {
    build();
    a->on_step = [&](const int step) {
        if (step == 1) {
            // Called from inside A's own running routine, which therefore has to be stopped while
            // it is still executing.
            brain->StartBehaviour(b);
        }
    };
    wake();
    step(3);
    // The first frame runs from A step 1 to B step 0, and the next two add B steps 1 and 2. No A
    // step 2 appears, so A's routine was not resumed after its switch.
    EXPECT_THAT(journal, ElementsAre("A prepare", "B prepare", "A step 0", "A step 1", "A deinit",
                                     "B init", "B step 0", "B step 1", "B step 2"));
    ASSERT_EQ(master().updatables.size(), 1u);
    EXPECT_EQ(master().updatables.front().behaviour, b);
}

TEST_F(Brain, AFirstStepThatSwitchesAwayAndBackLeavesOneRoutine) {
    build(false);
    bool a_switched = false;
    bool b_switched = false;
    a->on_step = [&](int) {
        // The flags let each probe switch once; without them A and B would start each other
        // without end.
        if (!a_switched) {
            a_switched = true;
            brain->StartBehaviour(b);
        }
    };
    b->on_step = [&](int) {
        if (!b_switched) {
            b_switched = true;
            brain->StartBehaviour(a);
        }
    };
    wake();
    // Nested starts: A's step 0 starts B, whose step 0 starts A again, whose step 0 switches
    // nothing. As the calls return, the first A routine and B's must not be kept. Were the first A
    // routine left alive, each A step below would be noted twice.
    brain->StartBehaviour(a);
    journal.clear();
    step(2);
    EXPECT_THAT(journal, ElementsAre("A step 1", "A step 2"));
    EXPECT_EQ(brain->currentBehaviour.get(), a);
    EXPECT_EQ(master().updatables.size(), 1u);
}

TEST_F(Brain, DestroyingTheCurrentBehaviourOrTheCreatureStopsItsRoutineAtOnce) {
    for (const bool whole_creature : {false, true}) {
        SCOPED_TRACE(whole_creature ? "creature" : "behaviour");
        SetUp();
        build();
        wake();
        step();
        // The journal belongs to the fixture object, which is the same for both turns of the loop,
        // so the earlier notes have to be dropped here.
        journal.clear();
        if (whole_creature) {
            world().destroy(*body);
        } else {
            world().destroy(*a);
        }
        // Checked before any step, so the entry must go during the destruction itself and not in
        // the next frame.
        EXPECT_THAT(master().updatables, IsEmpty());
        step(3);
        EXPECT_THAT(journal, IsEmpty());
        // Losing its current behaviour does not unregister a brain; losing the whole object does.
        EXPECT_EQ(master().creatures.size(), whole_creature ? 0u : 1u);
        TearDown();
    }
}

TEST_F(Brain, RemovingABrainsEntriesStopsTheirRoutines) {
    build();
    wake();
    master().RemoveUpdatablesFor(brain);
    // Cleared after the removal, so what follows shows just the later frames. A routine still
    // alive would note step 1.
    journal.clear();
    step(2);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(master().updatables, IsEmpty());
}

TEST_F(Brain, TheUpdateCycleRunsOnlyTheCurrentUpdatableBehaviour) {
    build();
    wake();
    step(4);
    // One update for each frame stepped; wake adds none.
    EXPECT_EQ(a->updates, 4);
    brain->StartBehaviour(b);
    step(2);
    EXPECT_EQ(a->updates, 4);
    EXPECT_EQ(b->updates, 2);
    body->set_active(false);
    step(2);
    EXPECT_EQ(b->updates, 2);
}

TEST_F(Brain, SignalsReachEveryListenerOfTheObjectInOrderDisabledOnesIncluded) {
    build();
    // A stays in the expected list below although it is disabled, since gathering does not look at
    // the enabled state.
    a->set_enabled(false);
    body->add_component<Listener>("C", journal);
    // A listener on a child object is not gathered, so no "Child see" is expected.
    engine::GameObject& child = make("Arm", body);
    child.add_component<Listener>("Child", journal);
    wake();
    // Added after the first enabling: never gathered.
    body->add_component<Listener>("Late", journal);
    journal.clear();
    auto& target = make("Player").add_component<game::CreatureTarget>();
    brain->RaiseSignal<game::ISeeEnemySignalListener>(
        [&](game::ISeeEnemySignalListener& l) { l.OnSeeEnemy(*brain, target); });
    EXPECT_THAT(journal, ElementsAre("A see", "B see", "C see"));
    journal.clear();
    // An empty callback is accepted and reaches nobody.
    brain->RaiseSignal<game::ISeeEnemySignalListener>({});
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Brain, OnlyEyesOnTheBrainsOwnObjectRaiseSignals) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own object" : "child");
        SetUp();
        build();
        engine::GameObject& holder = own ? *body : make("Head", body);
        auto& eyes = holder.add_component<game::CreatureEyes>();
        wake();
        journal.clear();
        auto& target = make("Player").add_component<game::CreatureTarget>();
        // Emitted by hand, so the test needs no line of sight and covers just the link from the
        // eyes to the brain.
        eyes.OnEnemySpotted.emit(target);
        EXPECT_EQ(journal, (own ? Journal{"A see", "B see"} : Journal{}));
        TearDown();
    }
}

TEST_F(Brain, IsCurrentBehaviourAnswersForDerivedClassesAndNone) {
    build(false);
    auto& stun = body->add_component<DerivedStun>();
    wake();
    EXPECT_FALSE(brain->IsCurrentBehaviour<game::StunBehaviour>());
    // With no current behaviour the answer is no even for the base class that any behaviour would
    // match.
    EXPECT_FALSE(brain->IsCurrentBehaviour<CreatureBehaviour>());
    brain->StartBehaviour(&stun);
    EXPECT_TRUE(brain->IsCurrentBehaviour<game::StunBehaviour>());
    EXPECT_TRUE(brain->IsCurrentBehaviour<DerivedStun>());
    EXPECT_FALSE(brain->IsCurrentBehaviour<Probe>());
}

TEST_F(Brain, TheMasterMindFindsRegisteredBrains) {
    build();
    wake();
    engine::GameObject& other = make("Other");
    auto& second = other.add_component<CreatureBrain>();
    // The second brain has no behaviour at all and is registered all the same.
    world().run_pending_starts();

    // Starts with an entry so that the first search shows the list being emptied, even when the
    // empty predicate matches nothing.
    std::vector<CreatureBrain*> found{brain};
    master().FindCreatures(&found, {});
    EXPECT_THAT(found, IsEmpty());
    master().FindCreatures(&found, [&](CreatureBrain& c) { return &c == &second; });
    EXPECT_THAT(found, ElementsAre(&second));
    master().FindCreatures(nullptr, [](CreatureBrain&) { return true; });
    EXPECT_EQ(master().FindCreature({}), nullptr);
    // Both brains match; the one registered first is returned.
    EXPECT_EQ(master().FindCreature([](CreatureBrain&) { return true; }), brain);
    int count = 0;
    master().ForeachCreature([&](CreatureBrain&) { ++count; });
    master().ForeachCreature({});
    // Two brains, each visited once; the empty callback adds nothing.
    EXPECT_EQ(count, 2);

    other.set_active(false);
    master().FindCreatures(&found, [](CreatureBrain&) { return true; });
    EXPECT_THAT(found, ElementsAre(brain));
}

TEST_F(Brain, ABrainWithoutTheMasterMindSaysSo) {
    // Set-up has already made the master mind, so it has to be removed before a brain wakes.
    world().destroy(*world().find("Creature master mind"));
    step();
    build();
    wake();
    EXPECT_TRUE(log().contains("no creature master mind", engine::LogLevel::error));
}

} // namespace
} // namespace lowlight::testing
