// Reading the swap rows and walking their steps.
#include "game/doors/object_swaps.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "game/doors/door_steps.hpp"

namespace game {

// Fields split on whitespace, and steps on commas into exactly two words. A step keeps its field's
// index in the list, so in DRW07 "KeyInfo off" becomes field 3, off, and "wait 2.4" keeps field -1
// with 2.4 seconds and marks the plan timed.
ObjectSwapPlan ObjectSwapPlan::read(const ObjectSwapRow& row) {
    const auto fail = [&](const std::string& what) {
        throw std::invalid_argument(std::string(row.name) + ": " + what);
    };
    ObjectSwapPlan plan;
    plan.handler = row.handler;
    std::istringstream fields{std::string(row.fields)};
    for (std::string f; fields >> f;) {
        plan.fields.push_back(f);
    }
    std::istringstream steps{std::string(row.steps)};
    for (std::string step; std::getline(steps, step, ',');) {
        std::istringstream words(step);
        std::string first, second, rest;
        words >> first >> second;
        if (first.empty() || second.empty() || (words >> rest)) {
            fail("malformed step '" + step + "'");
        }
        Step s;
        if (first == "wait") {
            char* end = nullptr;
            s.seconds = std::strtof(second.c_str(), &end);
            // The whole word must be a number above zero: "2.4s" leaves `end` on the "s" and is
            // refused, as is "0".
            if (*end != '\0' || s.seconds <= 0.0f) {
                fail("malformed wait '" + step + "'");
            }
            plan.timed = true;
        } else {
            const auto it = std::find(plan.fields.begin(), plan.fields.end(), first);
            if (it == plan.fields.end() || (second != "on" && second != "off")) {
                fail("malformed step '" + step + "'");
            }
            s.field = static_cast<int>(it - plan.fields.begin());
            s.on = second == "on";
        }
        plan.steps.push_back(s);
    }
    return plan;
}

void ObjectSwap::apply(const ObjectSwapPlan::Step& step) {
    const auto i = static_cast<std::size_t>(step.field);
    doors::set_shown(objects[i], plan->fields[i], step.on);
}

// Sends every step to apply, which uses the field as an index, so the plan must hold no wait: its
// -1 is no valid index.
void ObjectSwap::swap() {
    for (const ObjectSwapPlan::Step& step : plan->steps) {
        apply(step);
    }
}

engine::Routine ObjectSwap::swap_timed() {
    for (const ObjectSwapPlan::Step& step : plan->steps) {
        if (step.field < 0) {
            co_await engine::wait(step.seconds);
        } else {
            apply(step);
        }
    }
}

// The objects a timed row switches off before its last wait must not host it.
void ObjectSwap::start() {
    // The reverse search finds the last wait, and the loop walks from there back to the first
    // step. In Scripty2L5 that checks DoorClose and CubeQest but not KartinaEND, which goes off
    // after the wait. Without a wait the search gives rend() and nothing is checked.
    const auto last_wait = std::find_if(plan->steps.rbegin(), plan->steps.rend(),
                                        [](const ObjectSwapPlan::Step& s) { return s.field < 0; });
    for (auto it = last_wait; it != plan->steps.rend(); ++it) {
        if (it->field >= 0 && !it->on) {
            const auto i = static_cast<std::size_t>(it->field);
            doors::warn_if_host(*this, objects[i], plan->fields[i], plan->handler);
        }
    }
}

} // namespace game
