// The bomb's countdown, beeper, orbit, pointing and cutting.
#include "game/player/puzzles/bomb_wires.hpp"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.hpp"
#include "engine/base/random.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/player/puzzles/lh_container.hpp"
#include "game/player/puzzles/own_material.hpp"
#include "kits/lockkit/lock_kinds.hpp"

namespace game {

namespace {

// Runs a bomb puzzle in which the player points at a wire and holds a button to cut it before the
// clock runs out. start hides the player and gives the shuffled wires their roles by name, and
// those names later decide what a cut does. From then on update drives the clock, beeper, orbit
// and pointing until success or failure is set. Unlock and Fail both report to the lock parent and
// end in Exit, which brings the player back and destroys the puzzle.
constexpr const char* k_help =
    "Click on a wire to cut it. Choose the correct color to disarm the bomb and be careful not "
    "to cut \nthe wrong wire. Hold the Middle Mouse Button to rotate the bomb and get a better "
    "view of the wires.";

void show_child(engine::GameObject& parent, const char* name, const bool on) {
    if (engine::GameObject* child = parent.find_child(name)) {
        child->set_active(on);
    }
}

constexpr const char* k_highlight_shader = "Self-Illumin/Diffuse";

engine::Animation* cutter_animation(const engine::ObjectRef& cutter) {
    return cutter ? cutter->get_component<engine::Animation>() : nullptr;
}

// Turns the object about `point` by `degrees` around the world axis.
void rotate_around(engine::Transform& t, const glm::vec3& point, const glm::vec3& axis,
                   const float degrees) {
    // angleAxis needs an axis of unit length. The same turn is applied to the offset from the
    // point and to the rotation, so the object keeps its distance and its view of the point.
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    t.set_position(point + q * (t.position() - point));
    t.set_rotation(q * t.rotation());
}

} // namespace

// Rounds down throughout: 75.38 gives 1 minute, 15 seconds and 3 tenths, shown as 01:15:3.
std::string LHbombLockTest::countdown_text(const float time_left) {
    const int m = static_cast<int>(std::floor(time_left / 60.0f));
    const int s = static_cast<int>(std::floor(time_left - 60.0f * static_cast<float>(m)));
    const int tenths = static_cast<int>(std::floor((time_left - std::floor(time_left)) * 10.0f));
    return fmt::format("{:02}:{:02}:{}", m, s, tenths);
}

void LHbombLockTest::start() {
    thisTransform = &transform();
    if (engine::GameObject* player = activator.get()) {
        player->set_active(false);
    }
    if (static_cast<int>(wires.size()) < winWiresCount + failWiresCount + timerWiresCount) {
        log().warnf("The number of win/fail/timer wires is larger than the total number of "
                    "wires available");
    }
    // Roles are handed out in list order below, so the shuffles are what make their places and
    // colours random.
    RandomizeBuiltinArray(wires);
    RandomizeBuiltinArrayColor(wireColors);
    // Roles 0, 1 and 2 index wireColors, so with fewer than three colours no role is given out.
    if (wireColors.size() < 3) {
        log().warnf("Must have at least 3 wire colors");
    } else {
        for (const engine::ObjectRef& ref : wires) {
            engine::GameObject* wire = ref.get();
            if (!wire) {
                continue;
            }
            show_child(*wire, "WireCut", false);
            int role = -1;
            // The counts are used up as roles are dealt. With 1 win, 2 fail and 1 timer wire out
            // of six, the first shuffled wire wins, the next two fail, the fourth is the timer
            // wire and the last two keep their names and colours.
            if (winWiresCount > 0) {
                --winWiresCount;
                wire->set_name("winWire");
                role = 0;
            } else if (failWiresCount > 0) {
                --failWiresCount;
                wire->set_name("failWire");
                role = 1;
            } else if (timerWiresCount > 0) {
                --timerWiresCount;
                wire->set_name("timerWire");
                role = 2;
            }
            if (role >= 0) {
                set_main_colour(wire, wireColors[static_cast<std::size_t>(role)]);
                set_main_colour(wire->find_child("WireCut"),
                                wireColors[static_cast<std::size_t>(role)]);
            }
        }
    }
    highlightShader = world().assets().find<engine::Shader>(k_highlight_shader);
    if (!highlightShader) {
        log().warnf("{}/LHbombLockTest: the asset table has no shader \"{}\"; highlights are "
                    "not shown",
                    game_object().path(), k_highlight_shader);
    }
    // The shader of the bomb object itself serves as the plain look that ends a highlight on the
    // wires and the beeper.
    if (const engine::MaterialInstance* own = own_material(&game_object())) {
        tempShader = own->shader();
    }
    if (engine::Animation* cutter = cutter_animation(cutterObject)) {
        // Played at speed 0, the animation holds still until StartCutting sets it going.
        cutter->play(cutterAnimation);
        if (engine::AnimationState* state = cutter->find_state(cutterAnimation)) {
            state->speed = 0.0f;
        }
    }
}

// Every entry moves: j is drawn below i.
void LHbombLockTest::RandomizeBuiltinArray(std::vector<engine::ObjectRef>& array) {
    for (int i = static_cast<int>(array.size()) - 1; i >= 1; --i) {
        std::swap(array[i], array[random().range(0, i)]);
    }
}

void LHbombLockTest::RandomizeBuiltinArrayColor(std::vector<engine::Color>& array) {
    for (int i = static_cast<int>(array.size()) - 1; i >= 1; --i) {
        std::swap(array[i], array[random().range(0, i)]);
    }
}

void LHbombLockTest::update() {
    if (!success && !failure) {
        run_bomb();
    }
    engine::InputSystem& in = engine::input(world());
    engine::GameObject* wire = currentWire.get();
    if (wire && !wire->destroyed()) {
        if (in.button_down("Fire1")) {
            StartCutting();
        }
        if (isCuttingWire) {
            wireCutTimeCount += time().delta_time();
            if (wireCutTimeCount >= wireCutTime) {
                cut_wire(*wire);
            }
        }
    }
    if (in.button_up("Fire1")) {
        start_routine(StopCutting(0.0f));
    }
}

void LHbombLockTest::run_bomb() {
    const float dt = time().delta_time();
    timeLeft -= dt * timerSpeed;
    minutes = static_cast<int>(std::floor(timeLeft / 60.0f));
    seconds = static_cast<int>(std::floor(timeLeft - 60.0f * static_cast<float>(minutes)));
    show_timer(countdown_text(timeLeft));

    if (timeLeft <= 10.0f) {
        // The beeper has its own count, which grows by timerSpeedChange per second and is reset by
        // each beep. It fires at 1 in the last ten seconds, at 0.5 in the last five and at any
        // count in the last two; with a rate of 2 the first limit takes 0.5 s.
        beeperCount += dt * timerSpeedChange;
        float beep = 0.0f;
        if (beeperCount >= 1.0f) {
            beep = 0.2f;
        } else if (timeLeft <= 5.0f && beeperCount >= 0.5f) {
            beep = 0.2f;
        } else if (timeLeft <= 2.0f && beeperCount >= 0.0f) {
            beep = 0.5f;
        }
        if (beep > 0.0f) {
            beeperCount = 0.0f;
            start_routine(HighlightObject(beeperObject, beep));
        }
    }
    if (timeLeft <= 0.0f) {
        start_routine(Fail());
        return;
    }
    orbit();
    if (failure) {
        return;
    }
    // Pointing is held back during a cut so the target cannot change. Wires other than the current
    // one get the plain shader back, which removes the highlight from a wire just left.
    if (!isCuttingWire) {
        point();
        for (const engine::ObjectRef& other : wires) {
            if (other && other != currentWire) {
                draw_with(other, tempShader);
            }
        }
        engine::Animation* cutter = cutter_animation(cutterObject);
        // Progress runs back while the cutter's animation still plays: 0.4 s of holding is down to
        // 0.3 s a tenth of a second after release. Once the animation ends it drops to zero.
        if (cutter && cutter->is_playing(cutterAnimation) && wireCutTimeCount > 0.0f) {
            wireCutTimeCount -= dt;
        } else {
            wireCutTimeCount = 0.0f;
        }
    }
}

void LHbombLockTest::orbit() {
    engine::InputSystem& in = engine::input(world());
    engine::GameObject* camera = cameraObject.get();
    if (!camera || !in.button("Fire3")) {
        return;
    }
    const float dt = time().delta_time();
    const glm::vec3 centre = transform().position();
    engine::Transform& t = camera->transform();
    const float pitch = -(rotateSpeed * in.axis("Mouse Y") * dt);
    rotate_around(t, centre, t.right(), pitch);
    const float yaw = in.axis("Mouse X") * dt * rotateSpeed;
    // Yaw uses the up axis as the pitch has just left it, so the order of the two turns matters.
    rotate_around(t, centre, t.up(), yaw);
    // The limit is in degrees per frame, not per second: a rotateSpeed of 100, an axis of 0.5 and
    // a 0.02 s frame give 1 degree. Frames over it eat into rotateFailTime, which orbit does not
    // refill, so short jerks add up.
    if (std::abs(pitch) > rotateFailSpeed || std::abs(yaw) > rotateFailSpeed) {
        rotateFailTime -= dt;
        start_routine(HighlightObject(beeperObject, 0.1f));
        if (rotateFailTime <= 0.0f) {
            start_routine(Fail());
        }
    }
}

// Picks a wire by casting a ray 100 units long through the first touch. A miss, or a hit on
// something not tagged LHwire, keeps the current wire.
void LHbombLockTest::point() {
    engine::InputSystem& in = engine::input(world());
    engine::GameObject* camera_object = cameraObject.get();
    auto* camera = camera_object ? camera_object->get_component<engine::Camera>() : nullptr;
    if (!camera || in.touch_count() == 0) {
        return;
    }
    const engine::ScreenRay ray = camera->screen_point_to_ray(in.touch(0).position);
    const auto hit = engine::physics(world()).raycast(ray.origin, ray.direction, 100.0f);
    if (!hit || !hit->collider || !hit->collider->game_object().compare_tag("LHwire")) {
        return;
    }
    engine::GameObject& wire = hit->collider->game_object();
    // The old wire's icon returns before the new one's is hidden, so touching the same wire again
    // still ends with its icon hidden.
    if (engine::GameObject* previous = currentWire.get()) {
        show_child(*previous, "IconCut", true);
    }
    currentWire = wire.ref();
    draw_with(currentWire, highlightShader);
    show_child(wire, "IconCut", false);
    engine::GameObject* cutter = cutterObject.get();
    if (!cutter) {
        return;
    }
    const glm::vec3 away = cutter->transform().position() - transform().position();
    if (glm::length(away) > 0.0f) {
        cutter->transform().look_at(cutter->transform().position() + away);
    }
    glm::vec3 centre{0.0f};
    if (auto* sphere = wire.get_component<engine::SphereCollider>()) {
        centre = sphere->center;
    }
    start_routine(MoveTo(cutter->ref(), centre + transform().position(), 0.2f));
}

// The name given in start settles the effect. With cutsToWin at 2 the first winning cut leaves 1
// and the second unlocks. A timer wire multiplies the clock's speed, so a factor of 2 takes it
// from 1 to 2, then to 4.
void LHbombLockTest::cut_wire(engine::GameObject& wire) {
    start_routine(StopCutting(1.0f));
    if (wire.name() == "winWire") {
        if (--cutsToWin <= 0) {
            start_routine(Unlock());
        }
    } else if (wire.name() == "failWire") {
        if (--cutsToFail <= 0 && !failure) {
            start_routine(Fail());
        }
    } else if (wire.name() == "timerWire") {
        timerSpeed *= timerSpeedChange;
    }
    if (engine::GameObject* ends = wire.find_child("WireCut")) {
        ends->set_active(true);
        // The cut ends must leave the wire before it is destroyed, or they would go with it.
        ends->set_parent(wire.parent());
    }
    play_once(soundCut);
    world().destroy(wire);
}

void LHbombLockTest::StartCutting() {
    isCuttingWire = true;
    if (engine::Animation* cutter = cutter_animation(cutterObject)) {
        if (engine::AnimationState* state = cutter->find_state(cutterAnimation)) {
            state->speed = 1.0f;
        }
        cutter->play(cutterAnimation);
    }
}

// Cutting ends before the wait, so no more cutting time is added during the delay; the current
// wire is let go and the cutter runs backwards after it. A release passes 0, a finished cut 1
// second.
engine::Routine LHbombLockTest::StopCutting(const float delay) {
    isCuttingWire = false;
    co_await engine::wait(delay);
    currentWire = {};
    if (engine::Animation* cutter = cutter_animation(cutterObject)) {
        if (engine::AnimationState* state = cutter->find_state(cutterAnimation)) {
            state->speed = -1.0f;
        }
        cutter->play(cutterAnimation);
    }
}

engine::Routine LHbombLockTest::HighlightObject(engine::ObjectRef target, const float beepTime) {
    draw_with(target, highlightShader);
    play_once(soundBeep);
    co_await engine::wait(beepTime);
    draw_with(target, tempShader);
}

// A null shader stands for the one in the material's source, so a missing highlight shader leaves
// objects in that look. Setting is skipped when nothing would change, as run_bomb calls this for
// the wires frame after frame.
void LHbombLockTest::draw_with(const engine::ObjectRef& target,
                               const engine::Shader* shader) const {
    engine::MaterialInstance* m = own_material(target.get());
    if (!m) {
        return;
    }
    if (!shader) {
        shader = m->source().shader;
    }
    if (shader && m->shader() != shader) {
        m->set_shader(world().assets(), shader->name);
    }
}

// Each step covers a growing share of what is left. With 0.2 s and frames of 0.05 s the shares are
// 0.25, 0.5, 0.75 and 1, placing the object at 0.25, 0.625, 0.906 and 1 of the way. The reference
// is looked up after each wait because the object may be gone by then.
engine::Routine LHbombLockTest::MoveTo(engine::ObjectRef movedObject,
                                       const glm::vec3 targetPosition, const float moveTime) {
    float remaining = moveTime;
    while (remaining > 0.0f) {
        const float dt = time().delta_time();
        remaining -= dt;
        co_await engine::wait(dt);
        engine::GameObject* moved = movedObject.get();
        if (!moved) {
            co_return;
        }
        const glm::vec3 from = moved->transform().position();
        moved->transform().set_position(from + (targetPosition - from) *
                                                   ((moveTime - remaining) / moveTime));
    }
    if (engine::GameObject* moved = movedObject.get()) {
        moved->transform().set_position(targetPosition);
    }
}

// Setting success before the wait keeps run_bomb from running out the clock in those 2 seconds.
// The report comes before Exit, which destroys this object.
engine::Routine LHbombLockTest::Unlock() {
    success = true;
    timerSpeed = 0.0f;
    if (engine::AudioSource* s = source()) {
        s->stop();
    }
    play_once(soundUnlock);
    co_await engine::wait(2.0f);
    kits::report_unlocked(lockParent);
    Exit();
}

// Once failure is set update no longer calls run_bomb, so the clock does not overwrite the closing
// text during the wait.
engine::Routine LHbombLockTest::Fail() {
    failure = true;
    timerSpeed = 0.0f;
    show_timer("BYE BYE");
    play_once(soundFail);
    co_await engine::wait(1.0f);
    kits::report_failed(lockParent);
    Exit();
}

// Undoes the hiding of the player in start and enables the lock's receiver; a missing object skips
// its step. The puzzle's own object goes last, as the steps before it read its fields.
void LHbombLockTest::Exit() {
    if (engine::GameObject* player = activator.get()) {
        player->set_active(true);
    }
    if (engine::GameObject* parent = lockParent.get()) {
        if (auto* container = parent->get_component<kits::LockReceiver>()) {
            container->set_enabled(true);
        }
    }
    give_container_rig_back(lockParent);
    world().destroy(game_object());
}

void LHbombLockTest::on_gui() {
    engine::GuiSystem& gui = engine::gui(world());
    const float w = static_cast<float>(gui.screen_width());
    const float h = static_cast<float>(gui.screen_height());
    gui.label({0.0f, h - 60.0f, w, 60.0f}, k_help);
}

engine::AudioSource* LHbombLockTest::source() const {
    return game_object().get_component<engine::AudioSource>();
}

// An unset clip or a bomb without an audio source means silence, not an error.
void LHbombLockTest::play_once(const engine::AssetRef<engine::AudioClip>& clip) const {
    engine::AudioSource* s = source();
    if (clip && s) {
        s->play_one_shot(&*clip);
    }
}

void LHbombLockTest::show_timer(const std::string& text) const {
    if (engine::GameObject* display = timerObject.get()) {
        if (auto* mesh = display->get_component<engine::TextMesh>()) {
            mesh->text = text;
        }
    }
}

} // namespace game
