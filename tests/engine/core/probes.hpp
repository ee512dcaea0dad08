// Small components that write what happens to them into a shared trace, for the engine tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {

// Gives the engine tests components that append text to one global trace, and a fixture that
// empties it for each test. Tests push lines of their own into it as well, which puts them in
// order with the hooks.
inline std::vector<std::string> trace;

// Records every lifecycle hook as "<object>.<hook>".
class Probe : public engine::Component {
public:
    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void late_update() override { note("late_update"); }
    void on_gui() override { note("on_gui"); }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }
    // Setting quiet silences a probe while its hooks keep running.
    void note(const std::string& what) const {
        if (!quiet) {
            trace.push_back(game_object().name() + "." + what);
        }
    }
    void Ping() { note("Ping"); }
    // The cast cuts the fraction off: 2.9 is traced as "Take 2".
    void Take(float f) { note("Take " + std::to_string(static_cast<int>(f))); }
    // Only declared here, because the body uses members of Quiet, which is not defined yet.
    void Meet(const class Quiet* other);
    bool quiet = false;
};

// Only start: never on a per-frame list.
class Quiet : public engine::Component {
public:
    void start() override { trace.push_back(game_object().name() + ".quiet_start"); }
    void Ping() { trace.push_back(game_object().name() + ".quiet_Ping"); }
};

// A null argument is accepted and traced as "Meet nobody".
inline void Probe::Meet(const Quiet* other) {
    note("Meet " + (other ? other->game_object().name() : std::string("nobody")));
}

const engine::Registry& probe_registry();

class EngineTest : public WorldTest {
protected:
    void SetUp() override {
        // Emptied before the base sets up, so entries made during setup are kept.
        trace.clear();
        WorldTest::SetUp();
    }
    const engine::Registry& registry() override { return probe_registry(); }

    template <class T = Probe>
    T& probe(engine::GameObject& o) {
        return o.add_component<T>();
    }
    // Trace entries that start with `prefix`.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& t : trace) {
            // rfind from position 0 can match only at the front, which makes this a prefix test.
            if (t.rfind(prefix, 0) == 0) {
                out.push_back(t);
            }
        }
        return out;
    }
};

} // namespace lowlight::testing
