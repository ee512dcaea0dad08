// Routines: waits, phases, nesting, stopping and containment.
#include <gmock/gmock.h>

#include "tests/engine/core/probes.hpp"

using ::testing::ElementsAre;

namespace lowlight::testing {
namespace {

using engine::GameObject;
using engine::Routine;

// Drives coroutines hosted by components and checks in which frame, phase and order they resume. A
// body runs inside start_routine up to its first wait, and the later parts run while step() or
// run() advances the world. Most tests use one silent probe as host, so that the shared trace
// holds what the routine bodies write. Routine lambdas take what they need as parameters, not
// captures: parameters live in the coroutine frame, while the temporary closure is gone after the
// first suspension.
class Routines : public EngineTest {
protected:
    // Creates the host on the first call. Its first hooks run before quiet can be set, so the
    // trace is cleared afterwards; that also drops whatever a test traced earlier.
    Probe& host() {
        if (!host_) {
            host_ = &probe(make("Host"));
            host_->quiet = true;
            trace.clear();
        }
        return *host_;
    }
    Probe* host_ = nullptr;
};

// The tag is taken by value because it is read again after the wait, when a temporary string built
// by the caller no longer exists. The output vector is a reference and must outlive the routine.
Routine record_after(std::vector<std::string>& out, const float seconds, const std::string tag) {
    out.push_back(tag + " begins");
    co_await engine::wait(seconds);
    out.push_back(tag + " resumes");
}

TEST_F(Routines, StartingRunsTheBodyAtOnceUpToTheFirstWait) {
    host().start_routine(record_after(trace, 1.0f, "r"));
    EXPECT_THAT(trace, ElementsAre("r begins"));
}

TEST_F(Routines, TimedWaitResumesInTheFirstFrameAtOrPastItsTime) {
    // Frame step 1/64 s: the frame whose start time first reaches start + t.
    struct Case {
        float seconds;
        std::int64_t frame;
    };
    // One frame is 0.015625 s. A wait of 0.01 s is over by frame 1, while 0.015725 s just misses
    // it and needs frame 2. Zero and negative waits still take one frame.
    for (const Case c : {Case{1.0f, 64}, Case{0.5f, 32}, Case{0.01f, 1}, Case{0.0f, 1},
                         Case{-1.0f, 1}, Case{1.0f / 64.0f, 1}, Case{1.0f / 64.0f + 1e-4f, 2}}) {
        // Each case gets a new world, so that its frame number counts from the start.
        SetUp();
        std::int64_t resumed = -1;
        host().start_routine([](float s, std::int64_t& at, engine::Component& self) -> Routine {
            co_await engine::wait(s);
            at = self.time().frame;
        }(c.seconds, resumed, host()));
        step(70);
        EXPECT_EQ(resumed, c.frame) << "wait " << c.seconds;
        TearDown();
        // The pointer refers to a probe of the previous world; clearing it makes host() create one
        // in the next.
        host_ = nullptr;
    }
}

class PhaseProbe : public engine::Component {
public:
    void update() override { trace.push_back("update"); }
    void late_update() override { trace.push_back("late_update"); }
    void on_gui() override { trace.push_back("gui"); }
};

TEST_F(Routines, PhasesSitBetweenUpdateAndLateUpdateAndAfterGui) {
    auto& p = make("P").add_component<PhaseProbe>();
    // Starts the component first, so that its per-frame hooks all appear in the frame traced
    // below.
    step();
    p.start_routine([]() -> Routine {
        co_await engine::next_frame();
        trace.push_back("frame wait");
        co_await engine::end_of_frame();
        trace.push_back("end of frame");
    }());
    trace.clear();
    step();
    EXPECT_THAT(trace,
                ElementsAre("update", "frame wait", "late_update", "gui", "gui", "end of frame"));
}

TEST_F(Routines, ConditionIsNotTestedInsideTheStartingCall) {
    int tests = 0;
    bool done = false;
    host().start_routine([](int& n, bool& d) -> Routine {
        co_await engine::until([&n] {
            ++n;
            // The condition holds from the first test on, so a count of 0 after the start proves
            // that it was not asked, not that it failed.
            return true;
        });
        d = true;
    }(tests, done));
    EXPECT_EQ(tests, 0);
    EXPECT_FALSE(done);
    step();
    EXPECT_EQ(tests, 1);
    EXPECT_TRUE(done);
}

TEST_F(Routines, AConditionIsFirstTestedInTheFrameAfterItWasAwaitedWhateverCameBefore) {
    // Each routine awaits a condition that holds at once inside the resume phase, after a
    // timer, a frame wait or another condition: all three are first tested in the next frame.
    step();
    struct Run {
        std::int64_t awaited = -1;
        std::int64_t resumed = -1;
    };
    Run after_timer;
    Run after_frame;
    Run after_condition;
    // Passed by value below, so each coroutine frame holds its own copy of the closure.
    const auto now = [this] { return world().time().frame; };
    host().start_routine([](Run& r, auto clock) -> Routine {
        // 0.1 s is 6.4 frames, so this timer ends in the seventh; ten steps leave room for the
        // condition one frame later.
        co_await engine::wait(0.1f);
        r.awaited = clock();
        co_await engine::until([] { return true; });
        r.resumed = clock();
    }(after_timer, now));
    host().start_routine([](Run& r, auto clock) -> Routine {
        co_await engine::next_frame();
        r.awaited = clock();
        co_await engine::until([] { return true; });
        r.resumed = clock();
    }(after_frame, now));
    host().start_routine([](Run& r, auto clock) -> Routine {
        co_await engine::until([] { return true; });
        r.awaited = clock();
        co_await engine::until([] { return true; });
        r.resumed = clock();
    }(after_condition, now));
    step(10);
    for (const Run* r : {&after_timer, &after_frame, &after_condition}) {
        // A value of -1 would mean that the first wait never ended.
        ASSERT_GT(r->awaited, 0);
        EXPECT_EQ(r->resumed, r->awaited + 1);
    }
}

TEST_F(Routines, NestedRoutinesRunInsideAndWaitingOnAnEndedRoutineGoesOnAtOnce) {
    // This body never suspends, so the routine has already ended when start_routine returns its
    // handle.
    const auto inner = host().start_routine([]() -> Routine {
        trace.push_back("quick");
        co_return;
    }());
    EXPECT_FALSE(host().is_running(inner));
    host().start_routine([](Probe& self, engine::RoutineHandle h) -> Routine {
        co_await self.wait_for(h);
        trace.push_back("after ended");
        // The nested body runs as part of the outer routine: it begins at once, and the outer one
        // goes on in the frame in which it ends.
        co_await record_after(trace, 0.5f, "nested");
        trace.push_back("outer done");
    }(host(), inner));
    EXPECT_THAT(trace, ElementsAre("quick", "after ended", "nested begins"));
    run(0.5);
    EXPECT_THAT(trace, ElementsAre("quick", "after ended", "nested begins", "nested resumes",
                                   "outer done"));
}

TEST_F(Routines, WaitingOnARunningRoutineResumesWhenItEnds) {
    const auto slow = host().start_routine(record_after(trace, 0.25f, "slow"));
    host().start_routine([](Probe& self, engine::RoutineHandle h) -> Routine {
        co_await self.wait_for(h);
        trace.push_back("waiter");
    }(host(), slow));
    // The slow routine is due after 16 frames, at the very end of this run, so the waiter must
    // resume in that same frame and not one later.
    run(0.25);
    EXPECT_THAT(trace, ElementsAre("slow begins", "slow resumes", "waiter"));
}

TEST_F(Routines, StopByNameStopsEveryRunOfThatNameOnlyOnItsHost) {
    Probe& other = probe(make("Other"));
    other.quiet = true;
    host().start_routine("Blink", record_after(trace, 0.5f, "a"));
    host().start_routine("Blink", record_after(trace, 0.5f, "b"));
    host().start_routine(record_after(trace, 0.5f, "unnamed"));
    other.start_routine("Blink", record_after(trace, 0.5f, "other"));
    // Name and host must both match: this ends a and b, but neither the unnamed run on the same
    // host nor the Blink on the other one.
    host().stop_routine("Blink");
    run(1.0);
    EXPECT_THAT(trace, ElementsAre("a begins", "b begins", "unnamed begins", "other begins",
                                   "unnamed resumes", "other resumes"));
}

TEST_F(Routines, ARoutineThatStopsItselfByNameEndsAtItsNextSuspension) {
    host().start_routine("Self", [](Probe& self) -> Routine {
        trace.push_back("before stop");
        // Stopping the running routine does not cut its current step; it takes effect at the wait
        // below.
        self.stop_routine("Self");
        trace.push_back("rest of the step still runs");
        co_await engine::wait(0.1f);
        trace.push_back("never");
    }(host()));
    run(0.5);
    EXPECT_THAT(trace, ElementsAre("before stop", "rest of the step still runs"));
    // The stopped routine is really removed, not left parked in its wait.
    EXPECT_EQ(world().routines().active_count(), 0u);
}

TEST_F(Routines, AStoppedRoutineNeverResumesInTheTickItsWaitElapsed) {
    // Both are due in the same frame; the first stops the second before its turn.
    engine::RoutineHandle second;
    // The victim's handle is a reference because the second routine starts after this one; it is
    // read half a second later, when it has been filled in.
    host().start_routine([](Probe& self, engine::RoutineHandle& victim) -> Routine {
        co_await engine::wait(0.5f);
        self.stop_routine(victim);
        trace.push_back("first");
    }(host(), second));
    second = host().start_routine(record_after(trace, 0.5f, "second"));
    run(1.0);
    EXPECT_THAT(trace, ElementsAre("second begins", "first"));
}

TEST_F(Routines, EqualWakeTimesResumeInStartOrder) {
    for (const char* tag : {"x", "y", "z"}) {
        host().start_routine(record_after(trace, 0.25f, tag));
    }
    // Drops the three "begins" lines, leaving the resume order.
    trace.clear();
    run(0.25);
    EXPECT_THAT(trace, ElementsAre("x resumes", "y resumes", "z resumes"));
}

TEST_F(Routines, ARoutineBelongsToItsHostNotToTheCodeItRuns) {
    GameObject& door = make("Door");
    Probe& door_probe = probe(door);
    door_probe.quiet = true;
    // The door's code runs on a routine hosted by Host: switching the door off does not stop it.
    host().start_routine(record_after(trace, 0.25f, "hosted"));
    door.set_active(false);
    run(0.25);
    EXPECT_THAT(trace, ElementsAre("hosted begins", "hosted resumes"));
    trace.clear();
    host().start_routine(record_after(trace, 0.25f, "host off"));
    // Now the host itself goes off before the 0.25 s are over, and the resume line never comes.
    host().game_object().set_active(false);
    run(0.5);
    EXPECT_THAT(trace, ElementsAre("host off begins"));
}

TEST_F(Routines, GameWaitsStretchWithTimeScaleRealTimeWaitsDoNot) {
    std::int64_t game_frame = -1;
    std::int64_t real_frame = -1;
    // At half speed a frame of 1/64 s adds 1/128 s of game time. Half a second then takes 64
    // frames of game time, but 32 of real time.
    world().set_time_scale(0.5);
    host().start_routine([](Probe& self, std::int64_t& at) -> Routine {
        co_await engine::wait(0.5f);
        at = self.time().frame;
    }(host(), game_frame));
    host().start_routine([](Probe& self, std::int64_t& at) -> Routine {
        co_await engine::wait_realtime(0.5f);
        at = self.time().frame;
    }(host(), real_frame));
    step(70);
    EXPECT_EQ(real_frame, 32);
    EXPECT_EQ(game_frame, 64);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    host().start_routine("Broken", []() -> Routine {
        // Waiting first makes the exception surface in the frame loop, not inside start_routine.
        co_await engine::next_frame();
        throw std::runtime_error("boom");
    }());
    host().start_routine(record_after(trace, 0.1f, "healthy"));
    run(0.2);
    EXPECT_TRUE(log().contains("Host/Probe.routine 'Broken': boom", engine::LogLevel::error));
    EXPECT_THAT(trace, ElementsAre("healthy begins", "healthy resumes"));
}

// Its handler returns a Routine, so calling it by message starts a run on the component.
class Blinker : public engine::Component {
public:
    Routine Blink() {
        trace.push_back("blink on");
        co_await engine::wait(0.25f);
        trace.push_back("blink off");
    }
};

TEST_F(Routines, AHandlerThatIsARoutineStartsAnIndependentRunEachTime) {
    engine::Registry reg;
    reg.add<Blinker>("Blinker").handler("Blink", &Blinker::Blink);
    // A second world, because the fixture's registry does not know Blinker.
    engine::World w(reg);
    GameObject& o = w.create_object("Lamp");
    auto& b =
        o.attach(std::make_unique<Blinker>(), engine::hook_mask_of<Blinker>(), reg.find("Blinker"));
    trace.clear();
    w.send_message(o, "Blink");
    w.set_frame_step(1.0 / 64.0);
    w.run_for(0.125);
    // Sent at 0.125 s, while the first run waits until 0.25 s. The second ends at 0.375 s, so two
    // "on" lines before two "off" lines show that the runs overlap and neither restarts the other.
    w.send_message(o, "Blink");
    w.run_for(0.5);
    EXPECT_THAT(trace, ElementsAre("blink on", "blink on", "blink off", "blink off"));
    (void)b;
}

TEST_F(Routines, DelayedCallsRunEachRequestInGameTimeAndZeroMeansNextFrame) {
    host().invoke("Ping", 0.0f);
    EXPECT_TRUE(only("Host.Ping").empty()); // never re-entrantly
    host().quiet = false;
    step();
    // The probe is no longer quiet and traces its other hooks too, so only() picks out the calls.
    EXPECT_THAT(only("Host.Ping"), ElementsAre("Host.Ping"));
    host().invoke("Ping", 0.25f);
    host().invoke("Ping", 0.5f);
    EXPECT_TRUE(host().is_invoking("Ping"));
    run(0.25);
    // One call from before plus the one due at 0.25 s; the request for 0.5 s is still pending and
    // is the one cancelled next.
    EXPECT_EQ(only("Host.Ping").size(), 2u);
    host().cancel_invoke("Ping");
    run(0.5);
    EXPECT_EQ(only("Host.Ping").size(), 2u);
    EXPECT_FALSE(host().is_invoking("Ping"));
}

TEST_F(Routines, RoutineOnADestroyedHostIsStoppedSafely) {
    host().start_routine([](Probe& self) -> Routine {
        co_await engine::wait(0.1f);
        // The body still uses its host's world here; destroy() does not end the current step, and
        // the routine stops at its next wait.
        self.world().destroy(self.game_object());
        trace.push_back("after destroy, same step");
        co_await engine::wait(0.1f);
        trace.push_back("never");
    }(host()));
    run(0.5);
    EXPECT_THAT(trace, ElementsAre("after destroy, same step"));
    EXPECT_EQ(world().routines().active_count(), 0u);
}

} // namespace
} // namespace lowlight::testing
