// The safe dial's fingers, stethoscope, dial arithmetic and ending.
#include "game/player/puzzles/safe_dial.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/random.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "game/player/puzzles/lh_container.hpp"

namespace game {

namespace {

// Runs a dial lock frame by frame: update() reads the fingers, eases `focus`, lets listen() place
// the stethoscope and set the volume, then turns the dial. DialLeft() and DialRight() move
// `dialTarget` and pass on to try_number() when the turn agrees with `direction`, or to Reset()
// when it does not. Once `sequenceIndex` reaches the length of `sequence`, `lockState` goes from 1
// to 2 and Unlock() reports to `lockParent` and calls Exit(), which destroys the object. start()
// has to run first, as it sets the state in which update() works.
constexpr const char* k_help =
    "Move the stethoscope (Swipe right side of the screen) while turning the dial (Swipe left "
    "side of the screen) until you find the spot with the highest click sound. Then turn the "
    "dial either left or right until you hear a louder click, then turn the other way until you "
    "hear another click, and so on until the sequence is complete and the safe is unlocked.";

// Which touch a finger's index reads: touch 0 with one touch, the finger's own with two.
int finger_touch(const engine::InputSystem& in, const int index) {
    // A stored index can be out of date once the other finger lifts: a finger that began as touch
    // 1 is touch 0 when it is the last one left, so the index is ignored here.
    if (in.touch_count() == 1) {
        return 0;
    }
    if (in.touch_count() == 2 && index >= 0 && index < 2) {
        return index;
    }
    return -1;
}

} // namespace

// One step is 3.6 degrees, a hundredth of a turn, so 0 to 360 degrees gives steps 0 to 100; 91
// degrees is 25.28 and becomes step 25.
int SafeDial::step_of(const float angle) {
    return static_cast<int>(std::nearbyint(angle / 3.6f));
}

void SafeDial::start() {
    controlsType = "android";
    rig.find_by_tags(world());
    if (row.spawned) {
        engine::GameObject* door = world().find_with_tag("Door");
        OpenDoor = door ? door->ref() : engine::ObjectRef{};
        if (engine::GameObject* player = activator.get()) {
            player->set_active(false);
        }
    } else if (const engine::Camera* main = engine::main_camera(world())) {
        engine::Transform& t = transform();
        t.set_position(main->transform().position());
        t.set_rotation(main->transform().rotation());
        t.set_position(t.position() + t.forward() * cameraOffset);
        // The half turn comes after the move, since forward() must still be the camera's direction
        // when the offset is applied; it leaves the object facing back at the camera.
        t.set_rotation(t.rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    }
    if (randomHotspot && hotspotObject) {
        if (const auto* box = game_object().get_component<engine::BoxCollider>()) {
            glm::vec3 p = hotspotObject->transform().local_position();
            // The random factor spans the whole box: with centre 0.1 and size 0.4, x falls between
            // -0.1 and 0.3. z is left alone, so the spot keeps its depth.
            p.x = box->center.x + box->size.x * random().range(-0.5f, 0.5f);
            p.y = box->center.y + box->size.y * random().range(-0.5f, 0.5f);
            hotspotObject->transform().set_local_position(p);
        }
    }
    if (hotspotObject) {
        // Taken in world space after the object and the spot have been placed, as listen()
        // measures world distances; later movement of either is not followed.
        hotspot = hotspotObject->transform().position();
    }
    // try_number() reverses the direction by negating it, and the turn methods compare it with
    // exactly 1 and -1, so a 0 would stay 0 and no turn would ever count as wrong.
    if (direction != 1 && direction != -1) {
        direction = 1;
    }
    lockState = 1;
    if (engine::AudioSource* s = source()) {
        s->set_volume(0.0f);
    }
}

void SafeDial::CheckTouch() {
    const engine::InputSystem& in = engine::input(world());
    if (in.touch_count() > 2) {
        return;
    }
    const float width = static_cast<float>(engine::gui(world()).screen_width());
    for (int i = 0; i < in.touch_count(); ++i) {
        const engine::Touch& t = in.touch(i);
        if (t.phase == engine::TouchPhase::began) {
            // On a screen 1000 wide, a touch starting beyond 600 takes the stethoscope and one
            // starting below 300 takes the dial; one starting between them takes neither.
            if (t.position.x > 0.6f * width) {
                touchStethoscope = true;
                touchStethoscopeIndex = i;
            }
            if (t.position.x < 0.3f * width) {
                touchDial = true;
                touchDialIndex = i;
            }
        } else if (t.phase == engine::TouchPhase::ended) {
            if (i == touchStethoscopeIndex) {
                touchStethoscope = false;
                touchStethoscopeIndex = -1;
            }
            if (i == touchDialIndex) {
                touchDial = false;
                touchDialIndex = -1;
            }
        }
    }
}

void SafeDial::update() {
    CheckTouch();
    if (lockState != 1) {
        return;
    }
    const engine::InputSystem& in = engine::input(world());
    const float dt = time().delta_time();

    float goal = in.axis("Mouse X") == 0.0f ? 1.0f : 0.0f;
    bool focus_known = true;
    if (touchStethoscope) {
        const int t = finger_touch(in, touchStethoscopeIndex);
        focus_known = t >= 0;
        if (focus_known) {
            goal = in.touch(t).delta == glm::vec2(0.0f) ? 1.0f : 0.0f;
        }
    }
    if (focus_known) {
        // Closes a share of the gap each frame: at 0.02 s the share is 0.1, so from 0 towards 1 it
        // goes 0.1, 0.19 and so on. The clamp keeps a frame longer than 0.2 s from overshooting.
        focus += (goal - focus) * glm::clamp(5.0f * dt, 0.0f, 1.0f);
    }

    listen();

    const float horizontal = in.axis("Horizontal");
    const float move = dial_finger_move();
    if (!touchDial) {
        if (horizontal > 0.0f) {
            DialLeft(1.0f);
        } else if (horizontal < 0.0f) {
            DialRight(1.0f);
        }
    } else if (in.touch_count() == 1) {
        if (move > 0.0f) {
            DialRight(1.0f);
        } else if (move < 0.0f) {
            DialLeft(1.0f);
        }
    } else if (in.touch_count() == 2) {
        if (move > 0.0f) {
            DialLeft(1.0f);
        } else if (move < 0.0f) {
            DialRight(1.0f);
        }
    }
    dialResetCount = glm::clamp(dialResetCount, 0.0f, dialReset * 3.6f);

    // The turning sound is stopped only without a dial finger and with the axis at rest; a dial
    // finger held still leaves it as it is.
    if (!touchDial) {
        if (horizontal != 0.0f) {
            DialRotate();
        } else if (lockState != 2) {
            if (engine::AudioSource* s = source(); s && s->is_playing()) {
                s->stop();
            }
        }
    } else if (move != 0.0f) {
        DialRotate();
    }

    // An empty `sequence` passes this test on the first frame and opens the lock. Setting the
    // state before starting the routine makes later updates return early, so Unlock() is started
    // once.
    if (sequenceIndex >= static_cast<int>(sequence.size())) {
        lockState = 2;
        start_routine(Unlock());
    }
}

float SafeDial::dial_finger_move() const {
    const engine::InputSystem& in = engine::input(world());
    if (!touchDial) {
        return 0.0f;
    }
    const int t = finger_touch(in, touchDialIndex);
    return t >= 0 ? in.touch(t).delta.x : 0.0f;
}

void SafeDial::listen() {
    const engine::InputSystem& in = engine::input(world());
    const engine::Camera* camera = row.spawned ? cameraObject.get() : engine::main_camera(world());
    int t = touchStethoscope ? finger_touch(in, touchStethoscopeIndex) : -1;
    if (!touchStethoscope && in.touch_count() > 0) {
        t = 0; // the pointer is the first finger
    }
    if (!camera || t < 0) {
        return;
    }
    const engine::ScreenRay ray = camera->screen_point_to_ray(in.touch(t).position);
    const auto hit = engine::physics(world()).raycast(ray.origin, ray.direction, 50.0f);
    // The ray has to hit this object's own collider; otherwise the stethoscope and the volume keep
    // their last values.
    if (!hit || !hit->collider || &hit->collider->game_object() != &game_object()) {
        return;
    }
    engine::AudioSource* s = source();
    if (engine::GameObject* tool = stethoscope.get()) {
        engine::Transform& st = tool->transform();
        st.set_position(hit->point + glm::vec3(0.0f, 0.0f, 0.02f));
        st.set_position(st.position() - st.forward() * (0.02f * focus));
        // Measured after both shifts, so the tool's stand-off from the door counts toward the
        // distance. Up to `hotspotRange` gives full volume, and beyond `hotspotRange +
        // hotspotFalloff`, 0.15 by default, gives silence.
        const float d = glm::distance(st.position(), hotspot);
        float volume = 0.0f;
        if (d <= hotspotRange) {
            volume = 1.0f;
        } else if (d <= hotspotRange + hotspotFalloff) {
            volume = (hotspotRange + hotspotFalloff - d) / hotspotRange;
        }
        if (s) {
            s->set_volume(volume);
            s->set_volume(s->volume() * focus);
        }
    }
}

void SafeDial::DialLeft(const float multiplier) {
    dialTarget -= dialSpeed * time().delta_time() * multiplier;
    if (dialTarget < 0.0f) {
        dialTarget += 360.0f;
    }
    if (direction == -1) {
        Reset();
    } else {
        try_number();
    }
}

void SafeDial::DialRight(const float multiplier) {
    dialTarget += dialSpeed * time().delta_time() * multiplier;
    if (dialTarget > 360.0f) {
        dialTarget -= 360.0f;
    }
    if (direction == 1) {
        Reset();
    } else {
        try_number();
    }
}

void SafeDial::try_number() {
    // The length check comes first and guards the element access. Numbers fall as the angle grows:
    // 90 degrees is step 25 and reads as 75.
    if (sequenceIndex < static_cast<int>(sequence.size()) &&
        100 - step_of(dialTarget) == sequence[sequenceIndex]) {
        dialResetCount = 0.0f;
        ++sequenceIndex;
        direction = -direction;
        play_once(soundClick);
    }
}

void SafeDial::DialRotate() {
    if (engine::AudioSource* s = source()) {
        if (soundTurn) {
            // Setting the clip and calling play() only when needed lets the sound run on across
            // frames instead of starting afresh in each one.
            if (s->clip() != &*soundTurn) {
                s->set_clip(&*soundTurn);
            }
            if (!s->is_playing()) {
                s->play();
            }
        }
    }
    if (engine::GameObject* d = dial.get()) {
        const glm::vec3 euler = glm::degrees(glm::eulerAngles(d->transform().local_rotation()));
        d->transform().set_local_euler_angles(
            {euler.x, euler.y, static_cast<float>(step_of(dialTarget)) * 3.6f});
    }
}

// Wrong-way travel adds up over separate turns until a number is entered or the limit is reached:
// by default 20 steps of 3.6 give 72 degrees, or 0.72 s of turning.
void SafeDial::Reset() {
    dialResetCount += dialSpeed * time().delta_time();
    if (dialResetCount >= dialReset * 3.6f) {
        if (sequenceIndex > 0) {
            // The direction has been reversed once per number entered, so an odd count needs one
            // more reversal to restore the starting one: a start of 1 is -1 after three numbers
            // and 1 again here.
            if (sequenceIndex % 2 == 1) {
                direction = -direction;
            }
            sequenceIndex = 0;
        }
        dialResetCount = 0.0f;
        play_once(soundReset);
    }
}

engine::Routine SafeDial::Unlock() {
    if (row.spawned) {
        set_collider_if_any(OpenDoor, false);
    }
    if (engine::AudioSource* s = source()) {
        s->stop();
    }
    play_once(soundUnlock);
    co_await engine::wait(1.0f);
    kits::report_unlocked(lockParent, row.spawned);
    rig.set_views(true);
    Exit();
}

engine::Routine SafeDial::Fail() {
    play_once(soundFail);
    co_await engine::wait(1.0f);
    kits::report_failed(lockParent);
    Exit();
}

void SafeDial::Exit() {
    if (engine::GameObject* player = activator.get()) {
        player->set_active(true);
    }
    if (engine::GameObject* parent = lockParent.get()) {
        if (row.spawned) {
            parent->set_active(true);
        } else if (auto* container = parent->get_component<kits::LockReceiver>()) {
            container->set_enabled(true);
        }
    }
    if (row.spawned && lockCursorOnExit) {
        engine::input(world()).set_cursor_locked(true);
    }
    rig.set_on(true); // LHsafeLock1's rig is its camera alone
    if (!row.spawned) {
        give_container_rig_back(lockParent);
    }
    // Last, because the steps above still read this object's fields.
    world().destroy(game_object());
}

void SafeDial::on_gui() {
    if (row.spawned) {
        return;
    }
    engine::GuiSystem& gui = engine::gui(world());
    if (gui.button(abortRect, abortText)) {
        rig.set_views(true);
        Exit();
        return;
    }
    const float w = static_cast<float>(gui.screen_width());
    const float h = static_cast<float>(gui.screen_height());
    gui.label({0.0f, h - 100.0f, w, 100.0f}, k_help);
}

engine::AudioSource* SafeDial::source() const {
    return game_object().get_component<engine::AudioSource>();
}

void SafeDial::play_once(const engine::AssetRef<engine::AudioClip>& clip) const {
    engine::AudioSource* s = source();
    if (clip && s) {
        s->play_one_shot(&*clip);
    }
}

} // namespace game
