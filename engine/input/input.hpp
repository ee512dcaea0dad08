// Injected input: touches, taps at screen points and on objects, keys and named buttons, axes,
// the accelerometer and the cursor. Tests and the play script inject between frames; everything
// injected is applied in the next frame's input phase, where each touch, tap, key or button
// change counts as one input event (one extra GUI pass).
//
// Screen points are in pixels with the origin at the top-left corner and y growing downwards,
// the same space as GUI rectangles, so a tap at a point inside a button's rect clicks it.
//
// A tap at a screen point is only recorded: the GUI's buttons and the physics area's ray-tap
// (through set_screen_tap_handler) read it. It is not also a touch: scripts that want touch
// phases inject touches; a touch that begins and ends between two frames shows its beginning in
// one frame and its end in the next. A tap on an object (the direct form) sends on_tap to the
// enabled components of an active object with an enabled collider, as a ray-tap that hits it would.
//
// The primary pointer is the first touch while there is one, else the mouse once a position was
// given (move_pointer); its button is "Mouse0". In every input phase the pointer's ray (the
// physics area's, from the main camera, ignoring triggers) finds the object under it: when that
// changes, the old object's enabled components hear on_pointer_exit and the new one's
// on_pointer_enter; in a frame in which the primary button or the first touch is released over
// an object, it hears on_pointer_release (after any enter of that frame). A touch that ends
// leaves the pointer in the next frame, so the exit follows its release.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

enum class TouchPhase { began, moved, stationary, ended };

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // movement since the last frame
    TouchPhase phase = TouchPhase::began;
};

// One acceleration reading of this frame, in units of standard gravity.
struct AccelerationEvent {
    glm::vec3 acceleration{0.0f};
    float delta_time = 0.0f;
};

// What an input event of this frame was; the GUI's input passes follow this list one by one.
struct InputEvent {
    enum class Kind { touch, tap, object_tap, key_down, key_up };
    Kind kind = Kind::tap;
    glm::vec2 position{0.0f}; // touches and taps
    std::string key;          // keys and buttons
};

// A device lying still reports gravity only; a shake reports much more for one frame.
constexpr glm::vec3 k_rest_acceleration{0.0f, -1.0f, 0.0f};
constexpr glm::vec3 k_shake_acceleration{2.5f, -1.0f, 0.5f};

class InputSystem : public System {
public:
    explicit InputSystem(World& world);

    // ---- injection (applied in the next frame's input phase) ----
    void touch_began(int id, glm::vec2 position);
    void touch_moved(int id, glm::vec2 position);
    void touch_ended(int id, glm::vec2 position);
    void tap(glm::vec2 position);
    void tap_object(GameObject& object);
    // Keys ("W", "LeftShift", "Escape", "Mouse1") and named buttons ("Fire1") share one set of
    // names: a name is down from its press until its release.
    void press(std::string name);
    void release(std::string name);
    // Pressed in the next frame and released in the frame after.
    void press_once(std::string name);
    // Stays at this value until set again.
    void set_axis(std::string name, float value);
    void set_acceleration(glm::vec3 acceleration);
    // One frame of strong acceleration, then back to the current reading.
    void shake(glm::vec3 acceleration = k_shake_acceleration);
    // Moves the mouse pointer to a screen point (it stays there until moved again).
    void move_pointer(glm::vec2 position);

    // ---- reading (this frame) ----
    const std::vector<Touch>& touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    // By index in the order the touches began; throws EngineError when out of range.
    const Touch& touch(int index) const;
    const std::vector<glm::vec2>& taps() const { return taps_; }
    const std::vector<InputEvent>& events() const { return events_; }

    bool key_down(std::string_view name) const { return went_down_.count(name) > 0; }
    bool key(std::string_view name) const { return held_.count(name) > 0; }
    bool key_up(std::string_view name) const { return went_up_.count(name) > 0; }
    bool button_down(std::string_view name) const { return key_down(name); }
    bool button(std::string_view name) const { return key(name); }
    bool button_up(std::string_view name) const { return key_up(name); }
    bool mouse_button(int button) const { return key("Mouse" + std::to_string(button)); }
    // The primary pointer's screen point this frame; none without a touch or a mouse position.
    std::optional<glm::vec2> pointer_position() const;
    // The primary button went up or the first touch ended in this frame.
    bool primary_released() const;
    // The object under the primary pointer this frame (nullptr when none).
    GameObject* pointer_over() const { return pointer_over_.get(); }
    // The phone's back key.
    bool back_down() const { return key_down("Escape"); }
    float axis(std::string_view name) const;

    glm::vec3 acceleration() const { return acceleration_; }
    const std::vector<AccelerationEvent>& acceleration_events() const { return accel_events_; }

    // The cursor belongs to the game's code: plain state, no input event.
    bool cursor_locked() const { return cursor_locked_; }
    void set_cursor_locked(const bool locked) { cursor_locked_ = locked; }
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(const bool visible) { cursor_visible_ = visible; }

    // ---- taps on objects ----
    // Whether an object has a collider a tap can hit. The physics area sets the real test; the
    // default accepts an enabled component whose scene-data type name ends in "Collider".
    using ColliderTest = std::function<bool(const GameObject&)>;
    void set_collider_test(ColliderTest test) { collider_test_ = std::move(test); }
    // Called for every tap at a screen point as it is applied (the physics ray-tap).
    using ScreenTapHandler = std::function<void(World&, glm::vec2)>;
    void set_screen_tap_handler(ScreenTapHandler handler) { screen_tap_ = std::move(handler); }
    // Finds the object under a screen point for the pointer (the physics area's ray).
    using PointerRay = std::function<GameObject*(World&, glm::vec2)>;
    void set_pointer_ray(PointerRay ray) { pointer_ray_ = std::move(ray); }
    // Sends on_tap now to the object's enabled components that have it, in component order,
    // when the object is active and passes the collider test. False when refused.
    bool deliver_tap(GameObject& object);

    void input_phase(World& world) override;

private:
    struct TouchChange {
        InputEvent::Kind kind;
        int id;
        TouchPhase phase;
        glm::vec2 position;
    };
    struct KeyChange {
        std::string name;
        bool down;
    };
    struct TapChange {
        glm::vec2 position;
    };
    struct ObjectTapChange {
        ObjectRef object;
    };
    using Change = std::variant<TouchChange, KeyChange, TapChange, ObjectTapChange>;

    void apply(const TouchChange& change, std::vector<Change>& carried);
    void apply(const KeyChange& change);
    void event(InputEvent e);
    void update_pointer(World& world);
    void deliver_pointer(GameObject& object, void (Component::*hook)(), const char* name);
    // Calls the hook on the object's enabled components that have it, in component order.
    void send(GameObject& object, std::uint32_t hook, void (Component::*call)(), const char* name);

    World& world_;
    std::vector<Change> pending_;
    std::vector<std::string> release_next_; // pressed once in the next frame
    std::vector<std::string> due_releases_; // released in the next frame
    std::map<std::string, float, std::less<>> pending_axes_;
    std::map<std::string, float, std::less<>> axes_;
    bool pending_acceleration_set_ = false;
    glm::vec3 pending_acceleration_ = k_rest_acceleration;
    bool pending_shake_ = false;
    glm::vec3 shake_acceleration_{0.0f};

    std::vector<Touch> touches_;
    std::vector<glm::vec2> taps_;
    std::vector<InputEvent> events_;
    std::set<std::string, std::less<>> held_, went_down_, went_up_;
    glm::vec3 acceleration_ = k_rest_acceleration;
    glm::vec3 resting_acceleration_ = k_rest_acceleration;
    std::vector<AccelerationEvent> accel_events_;
    bool cursor_locked_ = false;
    bool cursor_visible_ = true;
    ColliderTest collider_test_;
    ScreenTapHandler screen_tap_;
    PointerRay pointer_ray_;
    std::optional<glm::vec2> pending_mouse_;
    std::optional<glm::vec2> mouse_;
    ObjectRef pointer_over_;
};

// The world's input system; throws EngineError when the platform is not installed.
InputSystem& input(World& world);

} // namespace engine
