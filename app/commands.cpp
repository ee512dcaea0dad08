// The command table: every verb and expectation kind of the play script, with its arguments,
// what it does and its run step.
#include "app/commands.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "app/session.hpp"
#include "engine/anim/animation.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/shell/fade_in_out.hpp"
#include "game/shell/photo_camera.hpp"
#include "kits/fpc/damage_handler.hpp"
#include "kits/fpc/touch_controls.hpp"
#include "kits/widgets/widgets.hpp"

namespace app {

namespace {

// Touch ids of the commands that touch the screen, apart so that none ends another's finger.
constexpr int k_touch_id = 0;
constexpr int k_hold_id = 1;
constexpr int k_drag_id = 2;

// Used after a step or wait: false ends the script at this command. No message is made here,
// unlike `Session::fail`, which the expectations reach through `check`.
Flow go_on_unless(const bool ok) {
    return ok ? Flow::go_on : Flow::stop;
}

// Ends most expectations. `why` is an ordinary argument, so callers build the message before `ok`
// is looked at, even when the check passes. Whatever goes into the message must therefore be valid
// in both cases, null pointers included.
Flow check(Session& s, const ScriptCommand& cmd, const bool ok, const std::string& why) {
    return ok ? Flow::go_on : s.fail(cmd, why);
}

// Asked anew at each call, so a message names the scene that is active when the message is made,
// not the one the script started in.
std::string scene_of(const Session& s) {
    return s.scenes.active_scene_name();
}

// ---------------------------------------------------------------- input

Flow run_wait(Session& s, const ScriptCommand& cmd) {
    // The length is in seconds of the script's clock. `wait` returns false when the script can't
    // go on, and that becomes `Flow::stop`.
    return go_on_unless(s.wait(cmd.number(0)));
}

// The object is looked up before anything is printed or tapped, so a wrong path fails without
// running a frame. The step after the tap gives the game a frame to react before the next command
// looks at the result.
Flow run_tap(Session& s, const ScriptCommand& cmd) {
    engine::GameObject* o = s.find_any(cmd.text(0));
    if (!o) {
        return s.fail(cmd, fmt::format("no object {} to tap in {}", cmd.text(0), scene_of(s)));
    }
    // Printed before the step, so this line comes ahead of whatever the frame itself prints.
    s.print("tap " + cmd.text(0));
    s.input.tap_object(*o);
    return go_on_unless(s.step());
}

// Reads two neighbouring arguments, X at `first` and Y right after it. For `drag 100 200 300 200
// 1`, `first` 0 gives (100, 200) and `first` 2 gives (300, 200). The row in the command table has
// to declare both as numbers.
glm::vec2 point(const ScriptCommand& cmd, const std::size_t first) {
    return {static_cast<float>(cmd.number(first)), static_cast<float>(cmd.number(first + 1))};
}

Flow run_tapat(Session& s, const ScriptCommand& cmd) {
    const glm::vec2 p = point(cmd, 0);
    s.print(fmt::format("tap at {} {}", p.x, p.y));
    s.input.tap(p);
    return go_on_unless(s.step());
}

// Takes two frames: one that sees the finger go down and one that sees it lift. Without the step
// in between, both events would reach the input before the same frame.
Flow run_touch(Session& s, const ScriptCommand& cmd) {
    const glm::vec2 p = point(cmd, 0);
    s.input.touch_began(k_touch_id, p);
    if (!s.step()) {
        return Flow::stop;
    }
    s.input.touch_ended(k_touch_id, p);
    return go_on_unless(s.step());
}

// One frame is run after the press. A key that has to stay down for longer goes through
// `run_hold`, which presses and releases as separate calls.
Flow run_key(Session& s, const ScriptCommand& cmd) {
    s.input.press_once(cmd.text(0));
    return go_on_unless(s.step());
}

// A key by name, or a HUD hold button by its object's path: a finger on the middle of its area.
Flow run_hold(Session& s, const ScriptCommand& cmd) {
    // The target is tried as a button first and as a key second. An object without an
    // `FPTouchButton` doesn't stop a name such as `W` from being used as a key.
    const std::string& target = cmd.text(0);
    const double seconds = cmd.number(1);
    engine::GameObject* object = s.find_any(target);
    kits::FPTouchButton* button = object ? object->get_component<kits::FPTouchButton>() : nullptr;
    if (!button) {
        // A slash marks the target as an object path. Such a target must not fall through to the
        // key branch, where a mistyped button path would be pressed as a key name and the script
        // would carry on as if the button had been held.
        if (target.find('/') != std::string::npos) {
            return s.fail(cmd,
                          fmt::format("expected a hold button at {} in {}, {}", target, scene_of(s),
                                      object ? "it has no FPTouchButton" : "there is none"));
        }
        s.input.press(target);
        // The result is kept and tested after the release, so the key goes up even when the wait
        // was cut short. The touch branch below does the same with its finger.
        const bool ok = s.wait(seconds);
        s.input.release(target);
        return go_on_unless(ok);
    }
    const engine::RenderSystem& render = engine::render(s.world);
    // The area is x, y, width and height as fractions of the screen, so half the size is added
    // before scaling to pixels. With an area of 0.8, 0.7, 0.1, 0.2 on a 1000 by 500 screen the
    // finger lands at (0.85 * 1000, 0.8 * 500), which is (850, 400).
    const glm::vec4 a = button->area;
    const glm::vec2 p{(a.x + a.z * 0.5f) * static_cast<float>(render.screen_width()),
                      (a.y + a.w * 0.5f) * static_cast<float>(render.screen_height())};
    s.input.touch_began(k_hold_id, p);
    const bool ok = s.wait(seconds);
    s.input.touch_ended(k_hold_id, p);
    return go_on_unless(ok);
}

// A finger that goes down at the first point, moves evenly and lifts at the second point on the
// last frame of the time given (a touch shows its beginning for one frame, so at least two).
Flow run_drag(Session& s, const ScriptCommand& cmd) {
    const glm::vec2 from = point(cmd, 0);
    const glm::vec2 to = point(cmd, 2);
    // In microseconds, the unit of the world's clock, so that the elapsed time can be divided by
    // it directly.
    const double span_us = static_cast<double>(engine::seconds_to_us(cmd.number(4)));
    const std::int64_t t0 = s.world.time().time_us;
    int frames = 0;
    bool ended = false;
    // `wait` calls this ahead of each frame it runs and says whether that frame is the last one.
    // The three branches put the finger down, lift it, or move it part of the way.
    const auto before_frame = [&](const bool last) {
        // This test comes before `last`: if the wait has a single frame, the finger goes down on
        // it and `ended` stays false, which leaves the lift to the code after the wait.
        if (frames++ == 0) {
            s.input.touch_began(k_drag_id, from);
        } else if (last) {
            s.input.touch_ended(k_drag_id, to);
            ended = true;
        } else {
            // Measures up to the end of the coming frame, not its start, so the finger is where it
            // should be once that frame has run. In a one-second drag with frames of 100 ms, the
            // second frame starts at 100000 us and adds 100000, so `done / span_us` is 0.2.
            const double done =
                static_cast<double>(s.world.time().time_us + s.world.next_delta_us() - t0);
            const float f = static_cast<float>(std::clamp(done / span_us, 0.0, 1.0));
            // Straight-line blend between the two points. From (100, 200) to (300, 200) with `f`
            // at 0.2 the finger is at (140, 200).
            s.input.touch_moved(k_drag_id, from + (to - from) * f);
        }
    };
    if (!s.wait(cmd.number(4), before_frame)) {
        return Flow::stop;
    }
    // The time was too short for the wait to run even one frame, so the callback was not called.
    // The finger goes down here on a frame of its own, and the block below lifts it on another.
    if (frames == 0) {
        s.input.touch_began(k_drag_id, from);
        if (!s.step()) {
            return Flow::stop;
        }
    }
    // Reached when the wait ran no frame or just one. The lift needs its own frame, so a very
    // short drag takes a little longer than the time asked for.
    if (!ended) {
        s.input.touch_ended(k_drag_id, to);
        return go_on_unless(s.step());
    }
    return Flow::go_on;
}

// The back key is the `Escape` key here, so `back` and `key Escape` do the same thing.
Flow run_back(Session& s, const ScriptCommand&) {
    s.input.press_once("Escape");
    return go_on_unless(s.step());
}

Flow run_shake(Session& s, const ScriptCommand&) {
    s.input.shake();
    return go_on_unless(s.step());
}

// Steps the world directly instead of through `s.step()` and returns `stop` in any case, since
// commands after this one would have no running game to act on.
Flow run_quit(Session& s, const ScriptCommand&) {
    s.world.quit();
    s.world.step_frame(); // the frame that shuts the game down
    return Flow::stop;
}

// ---------------------------------------------------------------- expectations

Flow expect_scene(Session& s, const ScriptCommand& cmd) {
    return check(s, cmd, scene_of(s) == cmd.text(0),
                 fmt::format("expected scene {}, the scene is {}", cmd.text(0), scene_of(s)));
}

// Shared by `expect active` and `expect inactive`. A missing object fails both, so `expect
// inactive` can't pass because of a mistyped path; absence has its own check in `expect_missing`.
// `find_any` has to return inactive objects too, or the inactive form could not pass.
Flow expect_activity(Session& s, const ScriptCommand& cmd, const bool active) {
    const char* want = active ? "active" : "inactive";
    const engine::GameObject* o = s.find_any(cmd.text(0));
    if (!o) {
        return s.fail(cmd, fmt::format("expected {} {}, there is no such object in {}", cmd.text(0),
                                       want, scene_of(s)));
    }
    return check(s, cmd, o->active_in_hierarchy() == active,
                 fmt::format("expected {} {}, it is {}", cmd.text(0), want,
                             o->active_in_hierarchy() ? "active" : "inactive"));
}

Flow expect_active(Session& s, const ScriptCommand& cmd) {
    return expect_activity(s, cmd, true);
}

Flow expect_inactive(Session& s, const ScriptCommand& cmd) {
    return expect_activity(s, cmd, false);
}

// Passes on a null result. The message is built in that case as well, which is why it tests `o`
// before asking for its activity. When the check fails, the message tells whether the object found
// is active, as a hidden object counts as present.
Flow expect_missing(Session& s, const ScriptCommand& cmd) {
    const engine::GameObject* o = s.find_any(cmd.text(0));
    return check(s, cmd, o == nullptr,
                 fmt::format("expected no object {}, it is there ({})", cmd.text(0),
                             o && o->active_in_hierarchy() ? "active" : "inactive"));
}

// Looks at the component's own switch and not at whether its object is active, so an enabled
// component on an inactive object still passes `expect enabled`. The component is found by the
// type name written in the script.
Flow expect_switch(Session& s, const ScriptCommand& cmd, const bool enabled) {
    const char* want = enabled ? "enabled" : "disabled";
    const engine::GameObject* o = s.find_any(cmd.text(0));
    if (!o) {
        return s.fail(cmd, fmt::format("expected {} {} {}, there is no object {} in {}",
                                       cmd.text(0), cmd.text(1), want, cmd.text(0), scene_of(s)));
    }
    const engine::Component* c = o->get_component(cmd.text(1));
    if (!c) {
        return s.fail(cmd, fmt::format("expected {} {} {}, the object has no {}", cmd.text(0),
                                       cmd.text(1), want, cmd.text(1)));
    }
    return check(s, cmd, c->enabled() == enabled,
                 fmt::format("expected {} {} {}, it is {}", cmd.text(0), cmd.text(1), want,
                             c->enabled() ? "enabled" : "disabled"));
}

Flow expect_enabled(Session& s, const ScriptCommand& cmd) {
    return expect_switch(s, cmd, true);
}

Flow expect_disabled(Session& s, const ScriptCommand& cmd) {
    return expect_switch(s, cmd, false);
}

// Turns a stored value of whichever type into text that can be compared and printed. An absent key
// reads "0", so a script can expect 0 for a setting that was not written yet.
std::string pref_value(engine::Preferences& prefs, const std::string& key) {
    // The store keeps types apart; show whichever the key holds.
    if (!prefs.has(key)) {
        return "0";
    }
    // Each type is asked for with an unlikely fallback, and getting that fallback back is taken to
    // mean the key holds another type. A key holding the int 3 returns "\x01" here and then 3
    // below, giving "3". For a float of 0.5 both fallbacks come back, and the last line gives
    // "0.5".
    const std::string s = prefs.get_string(key, "\x01");
    if (s != "\x01") {
        return s;
    }
    const int i = prefs.get_int(key, INT32_MIN);
    if (i != INT32_MIN) {
        return std::to_string(i);
    }
    return fmt::format("{}", prefs.get_float(key));
}

// Equal text matches first, which covers words. Otherwise both sides must parse as numbers and be
// exactly equal: "1.0" matches "1" and "0.50" matches "0.5", while "on" against "1" fails because
// one side is no number.
bool same_pref(const std::string& have, const std::string& want) {
    double a = 0.0;
    double b = 0.0;
    return have == want || (parse_decimal(have, a) && parse_decimal(want, b) && a == b);
}

Flow expect_pref(Session& s, const ScriptCommand& cmd) {
    const std::string have = pref_value(s.world.prefs(), cmd.text(0));
    return check(s, cmd, same_pref(have, cmd.text(1)),
                 fmt::format("expected pref {} = {}, it is {}", cmd.text(0), cmd.text(1), have));
}

// "the sounds started since line 12 were click, KeyDoorLocked".
std::string sounds_found(const Session& s) {
    const std::string since =
        s.sounds_since_line == 0 ? "the start" : fmt::format("line {}", s.sounds_since_line);
    if (s.sounds.empty()) {
        return fmt::format("no sound started since {}", since);
    }
    // Lists every start, so a clip started twice appears twice. The separator is left out while
    // the list is still empty.
    std::string names;
    for (const engine::AudioPlay& p : s.sounds) {
        names += (names.empty() ? "" : ", ") + p.clip;
    }
    return fmt::format("the sounds started since {} were {}", since, names);
}

// Shared by both forms of `expect sound`. Argument 2 is read only when `with_volume` is set,
// because the plain form has a single argument. In the longer form argument 1 is the word `volume`
// itself.
Flow expect_sound_with(Session& s, const ScriptCommand& cmd, const bool with_volume) {
    const std::string& clip = cmd.text(0);
    // Searches from the newest start backwards, so the volume is judged by the clip's last start.
    // If `click` started at 0.5 and then at 0.8, expecting 0.5 fails and the message names 0.8.
    const auto last = std::find_if(s.sounds.rbegin(), s.sounds.rend(),
                                   [&](const engine::AudioPlay& p) { return p.clip == clip; });
    std::string why;
    if (last == s.sounds.rend()) {
        why = with_volume ? fmt::format("expected sound {} at volume {}, {}", clip, cmd.text(2),
                                        sounds_found(s))
                          : fmt::format("expected sound {}, {}", clip, sounds_found(s));
    } else if (with_volume && std::fabs(last->volume - cmd.number(2)) > 0.001) {
        why = fmt::format("expected sound {} at volume {}, it last started at volume {}", clip,
                          cmd.text(2), last->volume);
    }
    // Clearing comes after `why` is complete, since the message reads the list, the old line
    // number and `last`, which points into the list. It happens on success and failure alike, so
    // one check uses up all the sounds so far. Two clips started in the same stretch can't both be
    // confirmed by two checks in a row: the second finds the list empty.
    s.sounds.clear();
    s.sounds_since_line = cmd.line;
    return check(s, cmd, why.empty(), why);
}

Flow expect_sound(Session& s, const ScriptCommand& cmd) {
    return expect_sound_with(s, cmd, false);
}

Flow expect_sound_volume(Session& s, const ScriptCommand& cmd) {
    return expect_sound_with(s, cmd, true);
}

// How the health must lie against the value given. It selects both the comparison and the word in
// the message, so a new kind needs a branch in each.
enum class Compare { equal, below, above };

Flow expect_health(Session& s, const ScriptCommand& cmd, const Compare how) {
    // The trailing space belongs to the word, so the equal case, which has no word, still reads
    // "expected health 50" with single spaces.
    const char* word = how == Compare::below ? "below " : how == Compare::above ? "above " : "";
    // The player is found by tag and not by path, so the check works in any scene that has an
    // object tagged so. No player and a player without a damage handler end in the same failure.
    engine::GameObject* player = s.world.find_with_tag("Player");
    const kits::FPDamageHandler* body =
        player ? player->get_component<kits::FPDamageHandler>() : nullptr;
    if (!body) {
        return s.fail(cmd, fmt::format("expected health {}{}, there is no player with a damage "
                                       "handler in {}",
                                       word, cmd.text(0), scene_of(s)));
    }
    const double want = cmd.number(0);
    const double have = body->health;
    // Comparisons are strict and have no tolerance. With `expect health below 50`, 49.5 passes and
    // 50 fails; the equal form needs exactly the value given.
    const bool ok = how == Compare::below   ? have < want
                    : how == Compare::above ? have > want
                                            : have == want;
    return check(s, cmd, ok,
                 fmt::format("expected health {}{}, it is {}", word, cmd.text(0), body->health));
}

Flow expect_health_is(Session& s, const ScriptCommand& cmd) {
    return expect_health(s, cmd, Compare::equal);
}

Flow expect_health_below(Session& s, const ScriptCommand& cmd) {
    return expect_health(s, cmd, Compare::below);
}

Flow expect_health_above(Session& s, const ScriptCommand& cmd) {
    return expect_health(s, cmd, Compare::above);
}

// Both bounds count as inside. Black and clear pass the same number twice, so they need exactly 1
// or exactly 0: a fade at 0.99 is not black yet. The opacity is a static of the fader, so no
// object has to be found.
Flow expect_fade(Session& s, const ScriptCommand& cmd, const float low, const float high,
                 const std::string& want) {
    const float alpha = game::FadeInOut::alpha;
    return check(s, cmd, alpha >= low && alpha <= high,
                 fmt::format("expected the fade {}, its opacity is {}", want, alpha));
}

Flow expect_fade_black(Session& s, const ScriptCommand& cmd) {
    return expect_fade(s, cmd, 1.0f, 1.0f, "black (opacity 1)");
}

Flow expect_fade_clear(Session& s, const ScriptCommand& cmd) {
    return expect_fade(s, cmd, 0.0f, 0.0f, "clear (opacity 0)");
}

Flow expect_fade_between(Session& s, const ScriptCommand& cmd) {
    return expect_fade(s, cmd, static_cast<float>(cmd.number(0)), static_cast<float>(cmd.number(1)),
                       fmt::format("between {} and {}", cmd.text(0), cmd.text(1)));
}

// The small tolerance absorbs rounding between the decimal in the script and the stored scale. The
// message prints the scale as a float, which keeps it short: 0.1 held in single precision would
// otherwise print with a long tail of digits.
Flow expect_timescale(Session& s, const ScriptCommand& cmd) {
    const double have = s.world.time().time_scale;
    return check(
        s, cmd, std::fabs(have - cmd.number(0)) <= 1e-6,
        fmt::format("expected time scale {}, it is {}", cmd.text(0), static_cast<float>(have)));
}

// A float property of the object's renderer's own first material (the dissolve's power), or,
// on a camera without a renderer, of the material its colour-level filter draws through.
Flow expect_material(Session& s, const ScriptCommand& cmd) {
    const std::string& path = cmd.text(0);
    const std::string& property = cmd.text(1);
    const std::string want =
        fmt::format("{} of {} between {} and {}", property, path, cmd.text(3), cmd.text(4));
    engine::GameObject* o = s.find_any(path);
    engine::MeshRenderer* r = o ? o->get_component<engine::MeshRenderer>() : nullptr;
    // The filter is looked up only if there is no renderer. An object that has a renderer without
    // a material therefore fails with that reason and does not fall back to its filter.
    const game::RegularPost* filter = o && !r ? o->get_component<game::RegularPost>() : nullptr;
    const engine::MaterialInstance* m = nullptr;
    // The list may be empty or its first slot unset, so both are tested before `material(0)` is
    // called.
    if (r && !r->materials.empty() && r->materials[0]) {
        m = &r->material(0);
    } else if (filter) {
        m = filter->curMaterial();
    }
    if (!m) {
        // The reasons are tested from the outside in: no object, a renderer without a material, a
        // filter without a material, then neither component. The order matters, as `r` and
        // `filter` are also null when there is no object.
        return s.fail(cmd,
                      fmt::format("expected {}, {}", want,
                                  !o  ? fmt::format("there is no such object in {}", scene_of(s))
                                  : r ? "its renderer has no material"
                                  : filter ? "its RegularPost has drawn no picture yet"
                                           : "the object has no MeshRenderer or RegularPost"));
    }
    const float have = m->get_float(property);
    // Arguments 3 and 4 are the bounds, because the word `between` takes up index 2. Both bounds
    // count as inside.
    return check(s, cmd, have >= cmd.number(3) && have <= cmd.number(4),
                 fmt::format("expected {}, it is {}", want, have));
}

// The particle system of the object: emitting, with this start colour (within 0.001).
Flow expect_particles(Session& s, const ScriptCommand& cmd) {
    const std::string& path = cmd.text(0);
    // The colour starts at argument 2, after the path and the word `colour`.
    const glm::vec4 want(cmd.number(2), cmd.number(3), cmd.number(4), cmd.number(5));
    const std::string wanted = fmt::format("particles of {} emitting in colour {} {} {} {}", path,
                                           cmd.text(2), cmd.text(3), cmd.text(4), cmd.text(5));
    engine::GameObject* o = s.find_any(path);
    const engine::ParticleSystem* p = o ? o->get_component<engine::ParticleSystem>() : nullptr;
    if (!p) {
        return s.fail(cmd,
                      fmt::format("expected {}, {}", wanted,
                                  o ? "the object has no ParticleSystem"
                                    : fmt::format("there is no such object in {}", scene_of(s))));
    }
    const glm::vec4 c = p->startColor;
    // Each channel is compared on its own, alpha included. Expecting 1 0 0 1 while the system has
    // 1 0.002 0 1 fails because of green alone.
    const bool same = glm::all(glm::lessThanEqual(glm::abs(c - want), glm::vec4(0.001f)));
    // Emitting by itself is not enough: the component must also be active and enabled. The message
    // uses the same pair of conditions, so it reads "not emitting" when either one is missing.
    return check(
        s, cmd, same && p->is_emitting() && p->is_active_and_enabled(),
        fmt::format("expected {}, {} in colour {} {} {} {}", wanted,
                    p->is_emitting() && p->is_active_and_enabled() ? "emitting" : "not emitting",
                    c.r, c.g, c.b, c.a));
}

// The render settings that the game's options write.
Flow expect_setting(Session& s, const ScriptCommand& cmd) {
    const std::string& name = cmd.text(0);
    const engine::RenderSystem& r = engine::render(s.world);
    double have = 0.0;
    if (name == "shadowDistance") {
        have = r.shadow_distance();
    } else if (name == "quality") {
        have = r.quality_level();
    } else if (name == "targetFrameRate") {
        have = r.target_frame_rate();
    } else {
        return s.fail(cmd, fmt::format("expected setting {} = {}, no such setting (shadowDistance, "
                                       "quality, targetFrameRate)",
                                       name, cmd.text(1)));
    }
    return check(s, cmd, std::fabs(have - cmd.number(1)) <= 1e-4,
                 fmt::format("expected setting {} = {}, it is {}", name, cmd.text(1), have));
}

// The height of the object's world position.
Flow expect_height(Session& s, const ScriptCommand& cmd) {
    const std::string& path = cmd.text(0);
    const engine::GameObject* o = s.find_any(path);
    const std::string want =
        fmt::format("{} at a height between {} and {}", path, cmd.text(2), cmd.text(3));
    if (!o) {
        return s.fail(cmd,
                      fmt::format("expected {}, there is no such object in {}", want, scene_of(s)));
    }
    // Height is the Y axis of the world position, so a parent's offset counts. Arguments 2 and 3
    // are the bounds, after the word `between`.
    const float y = o->transform().position().y;
    return check(s, cmd, y >= cmd.number(2) && y <= cmd.number(3),
                 fmt::format("expected {}, it is at {}", want, y));
}

// The screen's current resolution, as "WxH".
Flow expect_resolution(Session& s, const ScriptCommand& cmd) {
    const engine::Resolution r = engine::render(s.world).current_resolution();
    const std::string have = fmt::format("{}x{}", r.width, r.height);
    return check(s, cmd, have == cmd.text(0),
                 fmt::format("expected resolution {}, it is {}", cmd.text(0), have));
}

// The common failure for a path that finds nothing. `want` is the phrase that follows "expected",
// so it should read on from that word, such as "Door moved".
std::string no_object(const Session& s, const std::string& want) {
    return fmt::format("expected {}, there is no such object in {}", want, scene_of(s));
}

// The text a label on the object shows: a HUD label or a canvas text.
Flow expect_text(Session& s, const ScriptCommand& cmd) {
    const std::string want = fmt::format("{} reading \"{}\"", cmd.text(0), cmd.text(1));
    const engine::GameObject* o = s.find_any(cmd.text(0));
    if (!o) {
        return s.fail(cmd, no_object(s, want));
    }
    const std::string* have = nullptr;
    // The HUD label is asked first, so on an object with both components the canvas text is not
    // looked at. `have` points at the component's own string and stays null when neither is there.
    if (const auto* label = o->get_component<kits::UILabel>()) {
        have = &label->text;
    } else if (const auto* text = o->get_component<engine::Text>()) {
        have = &text->text;
    }
    if (!have) {
        return s.fail(cmd, fmt::format("expected {}, the object has no UILabel or Text", want));
    }
    // The whole text must match, letter case and spaces included; a part of it is not enough.
    return check(s, cmd, *have == cmd.text(1),
                 fmt::format("expected {}, it reads \"{}\"", want, *have));
}

// How full the HUD sprite on the object is drawn (0 to 1).
Flow expect_fill(Session& s, const ScriptCommand& cmd) {
    const std::string want =
        fmt::format("{} filled between {} and {}", cmd.text(0), cmd.text(2), cmd.text(3));
    const engine::GameObject* o = s.find_any(cmd.text(0));
    // A missing object and a missing sprite both leave this null. The failure below looks at `o`
    // again to tell them apart, and the animator and animation checks follow the same pattern.
    const auto* sprite = o ? o->get_component<kits::UISprite>() : nullptr;
    if (!sprite) {
        return s.fail(cmd, o ? fmt::format("expected {}, the object has no UISprite", want)
                             : no_object(s, want));
    }
    const float have = sprite->fill_amount();
    return check(s, cmd, have >= cmd.number(2) && have <= cmd.number(3),
                 fmt::format("expected {}, it is filled {}", want, have));
}

// A parameter of the object's animator; a bool or trigger reads 1 when set, else 0.
Flow expect_animator(Session& s, const ScriptCommand& cmd) {
    const std::string& name = cmd.text(1);
    const std::string want = fmt::format("animator {} of {} between {} and {}", name, cmd.text(0),
                                         cmd.text(3), cmd.text(4));
    const engine::GameObject* o = s.find_any(cmd.text(0));
    const auto* animator = o ? o->get_component<engine::Animator>() : nullptr;
    if (!animator) {
        return s.fail(cmd, o ? fmt::format("expected {}, the object has no Animator", want)
                             : no_object(s, want));
    }
    // An animator that has not woken yet holds its controller's defaults.
    const auto& params =
        animator->parameters().empty() ? animator->controller().parameters : animator->parameters();
    const auto p = std::find_if(params.begin(), params.end(),
                                [&](const engine::AnimatorParameter& q) { return q.name == name; });
    if (p == params.end()) {
        return s.fail(cmd,
                      fmt::format("expected {}, its animator has no parameter {}", want, name));
    }
    // Brings the parameter types to one number so that a single range test serves them all. A set
    // bool gives 1, so `between 1 1` expects it set and `between 0 0` expects it not set.
    const double have = p->type == engine::AnimatorParameterType::number    ? p->number
                        : p->type == engine::AnimatorParameterType::integer ? p->integer
                        : p->flag                                           ? 1.0
                                                                            : 0.0;
    return check(s, cmd, have >= cmd.number(3) && have <= cmd.number(4),
                 fmt::format("expected {}, it is {}", want, have));
}

// The object's Animation is playing the clip (a clip plays until its end, or for ever when it
// loops).
Flow expect_playing(Session& s, const ScriptCommand& cmd) {
    const std::string want = fmt::format("{} playing {}", cmd.text(0), cmd.text(1));
    const engine::GameObject* o = s.find_any(cmd.text(0));
    const auto* animation = o ? o->get_component<engine::Animation>() : nullptr;
    if (!animation) {
        return s.fail(cmd, o ? fmt::format("expected {}, the object has no Animation", want)
                             : no_object(s, want));
    }
    return check(s, cmd, animation->is_playing(cmd.text(1)),
                 fmt::format("expected {}, it is not playing it", want));
}

// Reads three neighbouring arguments from `first` on. Both callers pass 1, as argument 0 is the
// object's path.
glm::vec3 vec3_of(const ScriptCommand& cmd, const std::size_t first) {
    return {cmd.number(first), cmd.number(first + 1), cmd.number(first + 2)};
}

std::string place(const glm::vec3 p) {
    return fmt::format("{} {} {}", p.x, p.y, p.z);
}

// The object's world position is within R metres of a point.
Flow expect_near(Session& s, const ScriptCommand& cmd) {
    const std::string want = fmt::format("{} within {} of {} {} {}", cmd.text(0), cmd.text(5),
                                         cmd.text(1), cmd.text(2), cmd.text(3));
    const engine::GameObject* o = s.find_any(cmd.text(0));
    if (!o) {
        return s.fail(cmd, no_object(s, want));
    }
    const glm::vec3 at = o->transform().position();
    // Straight-line distance in all three axes, so a difference in height counts too. An object at
    // 3 0 4 is 5 away from 0 0 0 and passes with a radius of 5, since the limit itself is inside.
    const float d = glm::distance(at, vec3_of(cmd, 1));
    return check(s, cmd, d <= cmd.number(5),
                 fmt::format("expected {}, it is at {} ({} away)", want, place(at), d));
}

// The object's world position has changed by more than a millimetre since the last
// `expect moved` on the same path; the first one on a path marks the place.
Flow expect_moved(Session& s, const ScriptCommand& cmd) {
    const std::string& path = cmd.text(0);
    const engine::GameObject* o = s.find_any(path);
    if (!o) {
        return s.fail(cmd, no_object(s, path + " moved"));
    }
    const glm::vec3 at = o->transform().position();
    // `try_emplace` stores the place if the path is new, and then `first` is true; otherwise it
    // leaves the old place as it was. The key is the path as written, so two spellings of one
    // object keep separate marks.
    const auto [was, first] = s.places.try_emplace(path, at);
    // Copied before the next line overwrites the entry, or the distance below would be measured
    // from the new place to itself.
    const glm::vec3 before = was->second;
    // The mark moves on at each check, failed or not, so movement is measured between neighbouring
    // checks. An object that drifts 0.0005 between each two of them does not pass, however far it
    // gets in total.
    was->second = at;
    return check(s, cmd, first || glm::distance(at, before) > 0.001f,
                 fmt::format("expected {} moved, it is still at {}", path, place(at)));
}

// The object's forward axis points within DEGREES of a direction.
Flow expect_facing(Session& s, const ScriptCommand& cmd) {
    const std::string want = fmt::format("{} facing {} {} {} within {} degrees", cmd.text(0),
                                         cmd.text(1), cmd.text(2), cmd.text(3), cmd.text(5));
    const engine::GameObject* o = s.find_any(cmd.text(0));
    if (!o) {
        return s.fail(cmd, no_object(s, want));
    }
    const glm::vec3 dir = vec3_of(cmd, 1);
    // A direction of 0 0 0 can't be normalized, as that divides by its length, so it is refused
    // before the angle is computed.
    if (glm::length(dir) < 1e-6f) {
        return s.fail(cmd, fmt::format("expected {}, the direction has no length", want));
    }
    const glm::vec3 forward = o->transform().forward();
    // Both vectors are brought to length 1, so the dot product is the cosine of the angle between
    // them. Rounding can push it slightly past 1 for directions that agree, and `acos` would then
    // give no number, hence the clamp. Forward 1 0 0 against 0 0 1 gives 0, which is 90 degrees.
    const float cosine =
        glm::clamp(glm::dot(glm::normalize(forward), glm::normalize(dir)), -1.0f, 1.0f);
    const float degrees = glm::degrees(std::acos(cosine));
    return check(
        s, cmd, degrees <= cmd.number(5),
        fmt::format("expected {}, it faces {} ({} degrees off)", want, place(forward), degrees));
}

// Shared by the rows below, so that these arguments have the same name and kind in each command
// that uses them.
constexpr ArgSpec k_seconds{"SECONDS", ArgKind::seconds};
constexpr ArgSpec k_path{"PATH", ArgKind::path};

} // namespace

// Each row holds the words of the command, its arguments in order, the help text and the run step.
// The run steps read arguments by their place in the row, and literal words take a place too: in
// `expect near` the radius is argument 5 because `within` is argument 4. Changing a row's
// arguments means changing the indexes in its run step.
const std::vector<CommandSpec>& command_table() {
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. Words need not be unique: both `expect sound` rows share them and differ in their
    // arguments, and some rows begin with the words of another, such as `expect health below`.
    static const std::vector<CommandSpec> table = {
        {"wait", {k_seconds}, "runs the game for that much more of the script's clock", run_wait},
        {"tap",
         {k_path},
         "taps an object of the current scene by its path (`Menu/Start`)",
         run_tap},
        {"tapat",
         {{"X", ArgKind::number}, {"Y", ArgKind::number}},
         "taps the screen at a pixel (origin top-left): a ray from the main camera",
         run_tapat},
        {"touch",
         {{"X", ArgKind::number}, {"Y", ArgKind::number}},
         "a touch that begins and ends at a pixel",
         run_touch},
        {"key",
         {{"NAME", ArgKind::word}},
         "presses and releases a key (`W`, `LeftShift`, `Escape`)",
         run_key},
        {"hold",
         {{"KEY|PATH", ArgKind::path}, k_seconds},
         "holds a key, or a HUD hold button by its path (`PlayerRig/Hudo/Forward`), down for "
         "that much game time",
         run_hold},
        {"drag",
         {{"X1", ArgKind::number},
          {"Y1", ArgKind::number},
          {"X2", ArgKind::number},
          {"Y2", ArgKind::number},
          k_seconds},
         "a touch that moves evenly from one pixel to the other in that time (the touch look "
         "turns)",
         run_drag},
        {"back", {}, "the back key", run_back},
        {"shake", {}, "a device shake", run_shake},
        {"quit", {}, "quits the game", run_quit},
        {"expect scene", {{"NAME", ArgKind::word}}, "the current scene is NAME", expect_scene},
        {"expect active", {k_path}, "the object is active in the hierarchy", expect_active},
        {"expect inactive", {k_path}, "the object is there and inactive", expect_inactive},
        {"expect missing", {k_path}, "no such object: destroyed or never there", expect_missing},
        {"expect enabled",
         {k_path, {"TYPE", ArgKind::word}},
         "the object's component of that type has its own switch on",
         expect_enabled},
        {"expect disabled",
         {k_path, {"TYPE", ArgKind::word}},
         "the object's component of that type has its own switch off",
         expect_disabled},
        {"expect pref",
         {{"KEY", ArgKind::word}, {"VALUE", ArgKind::path}},
         "the stored preference equals VALUE (an absent key reads 0)",
         expect_pref},
        {"expect sound",
         {{"CLIP", ArgKind::word}},
         "the clip was started since the last `expect sound`",
         expect_sound},
        {"expect sound",
         {{"CLIP", ArgKind::word}, {"volume", ArgKind::literal}, {"V", ArgKind::number}},
         "the same, and its last start was at volume V (within 0.001)",
         expect_sound_volume},
        {"expect health",
         {{"VALUE", ArgKind::number}},
         "the player's health (the object tagged \"Player\") is VALUE",
         expect_health_is},
        {"expect health below",
         {{"VALUE", ArgKind::number}},
         "the player's health is below VALUE",
         expect_health_below},
        {"expect health above",
         {{"VALUE", ArgKind::number}},
         "the player's health is above VALUE",
         expect_health_above},
        {"expect fade black", {}, "the screen fader's opacity is 1", expect_fade_black},
        {"expect fade clear", {}, "the screen fader's opacity is 0", expect_fade_clear},
        {"expect fade between",
         {{"A", ArgKind::number}, {"B", ArgKind::number}},
         "the screen fader's opacity is from A to B",
         expect_fade_between},
        {"expect timescale",
         {{"V", ArgKind::number}},
         "the game's time scale is V",
         expect_timescale},
        {"expect material",
         {k_path,
          {"PROPERTY", ArgKind::word},
          {"between", ArgKind::literal},
          {"A", ArgKind::number},
          {"B", ArgKind::number}},
         "the float PROPERTY of the object's renderer's own first material, or of a camera's "
         "RegularPost filter's material, is from A to B",
         expect_material},
        {"expect particles",
         {k_path,
          {"colour", ArgKind::literal},
          {"R", ArgKind::number},
          {"G", ArgKind::number},
          {"B", ArgKind::number},
          {"A", ArgKind::number}},
         "the object's particle system emits, its start colour R G B A (within 0.001)",
         expect_particles},
        {"expect setting",
         {{"NAME", ArgKind::word}, {"V", ArgKind::number}},
         "the render setting (shadowDistance, quality, targetFrameRate) is V",
         expect_setting},
        {"expect height",
         {k_path, {"between", ArgKind::literal}, {"A", ArgKind::number}, {"B", ArgKind::number}},
         "the object's world position is at a height from A to B",
         expect_height},
        {"expect setting resolution",
         {{"WxH", ArgKind::word}},
         "the screen's current resolution is W by H pixels (`1024x576`)",
         expect_resolution},
        {"expect text",
         {k_path, {"\"TEXT\"", ArgKind::quoted}},
         "the object's label (a HUD UILabel or a canvas Text) reads TEXT, spaces included",
         expect_text},
        {"expect fill",
         {k_path, {"between", ArgKind::literal}, {"A", ArgKind::number}, {"B", ArgKind::number}},
         "the object's HUD sprite (UISprite) is drawn filled from A to B (0 empty, 1 full)",
         expect_fill},
        {"expect animator",
         {k_path,
          {"PARAM", ArgKind::word},
          {"between", ArgKind::literal},
          {"A", ArgKind::number},
          {"B", ArgKind::number}},
         "the float, int or bool (1 set, 0 not) parameter of the object's Animator is from A to B",
         expect_animator},
        {"expect playing",
         {k_path, {"CLIP", ArgKind::word}},
         "the object's Animation is playing the clip",
         expect_playing},
        {"expect near",
         {k_path,
          {"X", ArgKind::number},
          {"Y", ArgKind::number},
          {"Z", ArgKind::number},
          {"within", ArgKind::literal},
          {"R", ArgKind::number}},
         "the object's world position is within R metres of X Y Z",
         expect_near},
        {"expect moved",
         {k_path},
         "the object's world position changed by more than a millimetre since the last `expect "
         "moved` "
         "on that path (the first one marks the place)",
         expect_moved},
        {"expect facing",
         {k_path,
          {"X", ArgKind::number},
          {"Y", ArgKind::number},
          {"Z", ArgKind::number},
          {"within", ArgKind::literal},
          {"DEGREES", ArgKind::number}},
         "the object's forward (+Z) axis is within DEGREES of the direction X Y Z",
         expect_facing},
    };
    return table;
}

// Joins the command's words and its argument names with spaces. A literal's name is the word
// itself, so the volume row gives "expect sound CLIP volume V"; a row without arguments, such as
// `back`, gives its words alone.
std::string usage(const CommandSpec& spec) {
    std::string out(spec.words);
    for (const ArgSpec& arg : spec.args) {
        out += ' ';
        out += arg.name;
    }
    return out;
}

} // namespace app
