// The state-machine animator: named states with a length, a tag and a loop flag; float, int, bool
// and trigger parameters; plays and cross-fades between states. There is no pose: what game code
// set and what state is current is what tests and the play log read.
//
// Scene data:
//   {"type": "Animator", "enabled": true, "speed": 1,
//    "controller": {
//      "states": [{"name": "Idle", "tag": "Rest", "length": 2.0, "loop": true}, ...],
//      "defaultState": "Idle",
//      "parameters": [{"name": "Speed", "type": "float", "default": 0}, ...]}}
// A state needs a name; its tag defaults to none, its length to 1 s, loop to false. The default
// state defaults to the first one. Parameter types are "float", "int", "bool" and "trigger".
//
// What it promises:
// - Animator time runs with game time, times speed, while the animator is active and enabled; it
//   pauses while it is switched off and goes on from there. Everything is read off the frame's
//   game time, so every component sees the same state within a frame, whatever the update order.
//   The default state starts when the animator is first switched on.
// - play(name) switches at once and ends any fade; a state already current goes on (play(name,
//   t) sets its time).
// - cross_fade(name, d) fades over d times the current state's length (d is normalized);
//   cross_fade_in_fixed_time(name, s) over s seconds of animator time. During a fade
//   current_state_info() is still the state faded from (its time running on), next_state_info()
//   the state faded to (its time running from the fade's start) and is_in_transition() is true.
//   From the first moment when the fade's duration has passed, the state faded to is current.
//   A zero duration switches at once. Fading to the state being faded to goes on with that fade;
//   fading to the current state with no fade running does nothing; fading elsewhere during a
//   fade starts a new fade from the state faded from.
// - An unknown state name, or a parameter the controller does not declare (or declares with
//   another type), logs one warning per name and changes nothing; reads of one answer 0 / false.
// - Every play and cross-fade is kept in commands(); those of a known state are also written to
//   the log as an info line.
// - Damping: set_float(name, value, damp_time, delta_time) moves the parameter towards value
//   like a critically damped spring with natural frequency w = 2 / damp_time, stepped by the
//   exact solution over delta_time: from rest, after t seconds of steps towards a fixed value the
//   gap is (1 + w t) e^(-w t) of what it was (about 41 % left after damp_time, 9 % after twice
//   it). Each parameter keeps the spring's velocity between calls; a plain set_float stops it.
//   A damp_time of 0 or less sets the value at once; a delta_time of 0 or less changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"

namespace engine {

class Registry;
class FieldContext;
void register_animator(Registry& registry);

enum class AnimatorParameterType { number, integer, boolean, trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::number;
    float number = 0.0f;
    int integer = 0;
    bool flag = false; // bools and triggers
    float damp_velocity = 0.0f;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    int name_hash = 0;
    int tag_hash = 0; // 0 for no tag
    float length = 1.0f;
    bool loop = false;
};

struct AnimatorController {
    std::vector<AnimatorState> states;
    int default_state = -1;                    // index into states; -1 when there are none
    std::vector<AnimatorParameter> parameters; // with their default values

    int find_state(int name_hash) const;
    static AnimatorController field_from_json(const nlohmann::json& j, FieldContext& ctx);
};

struct AnimatorStateInfo {
    std::string name; // empty when there is no state
    std::string tag;
    int name_hash = 0;
    int tag_hash = 0;
    float length = 0.0f;
    bool loop = false;
    // Time in the state over its length; the whole part counts the times it has run through
    // (it keeps growing for states that do not loop too). A zero-length state reads 1.
    float normalized_time = 0.0f;

    bool is_name(std::string_view state_name) const;
    bool is_tag(std::string_view state_tag) const;
};

// One play or cross-fade asked of an animator.
struct AnimatorCommand {
    std::int64_t time_us = 0; // game time of the call
    std::string kind;         // "play" or "cross_fade"
    std::string state;
    float seconds = 0.0f; // the fade's duration in animator seconds (0 for a play)
    bool found = false;   // the controller has the state
};

class Animator final : public Component {
public:
    // FNV-1a over the name's bytes, as a signed 32-bit value.
    static int string_to_hash(std::string_view name);

    void awake() override;
    void on_enable() override;
    void on_disable() override;

    const AnimatorController& controller() const { return controller_; }
    // Takes a new controller: parameters back to their defaults, the default state current.
    void set_controller(AnimatorController controller);

    float speed() const { return speed_; }
    // Negative speeds count as 0.
    void set_speed(float speed);

    // ---- parameters ----
    bool has_parameter(std::string_view name) const;
    // Every parameter with its value now, in the controller's order.
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    void set_float(std::string_view name, float value);
    void set_float(int hash, float value);
    void set_float(std::string_view name, float value, float damp_time, float delta_time);
    void set_float(int hash, float value, float damp_time, float delta_time);
    float get_float(std::string_view name) const;
    float get_float(int hash) const;
    void set_int(std::string_view name, int value);
    void set_int(int hash, int value);
    int get_int(std::string_view name) const;
    int get_int(int hash) const;
    void set_bool(std::string_view name, bool value);
    void set_bool(int hash, bool value);
    // Also reads a trigger's state.
    bool get_bool(std::string_view name) const;
    bool get_bool(int hash) const;
    // Triggers stay set until reset: nothing here consumes them.
    void set_trigger(std::string_view name);
    void set_trigger(int hash);
    void reset_trigger(std::string_view name);
    void reset_trigger(int hash);

    // ---- states ----
    void play(std::string_view state);
    void play(std::string_view state, float normalized_time);
    void cross_fade(std::string_view state, float normalized_duration);
    void cross_fade_in_fixed_time(std::string_view state, float seconds);
    AnimatorStateInfo current_state_info() const;
    // The state being faded to; an empty info when no fade is running.
    AnimatorStateInfo next_state_info() const;
    bool is_in_transition() const;
    const std::vector<AnimatorCommand>& commands() const { return commands_; }

private:
    friend void register_animator(Registry& registry);

    struct Playing {
        int state = -1;
        double entered_us = 0.0; // animator clock when it began
    };
    struct Fade {
        Playing target;
        double duration_us = 0.0;
    };
    // Current and next state as of now, with an elapsed fade taken into account.
    struct View {
        Playing current;
        std::optional<Playing> next;
    };

    double clock_us() const;
    View view() const;
    void settle();
    AnimatorStateInfo info(const Playing& playing) const;
    void reset_to_controller();
    int find_state_or_warn(std::string_view state) const;
    void record(std::string kind, std::string_view state, float seconds, bool found);
    // The parameter's index, or -1 (with a warning) when there is none of that type. `name` is
    // for the warning; empty when the caller gave a hash.
    int find(int hash, std::string_view name, AnimatorParameterType type,
             bool or_trigger = false) const;
    void set_number(int hash, std::string_view name, float value);
    void damp_number(int hash, std::string_view name, float value, float damp_time,
                     float delta_time);
    void set_integer(int hash, std::string_view name, int value);
    void set_flag(int hash, std::string_view name, AnimatorParameterType type, bool value);
    void warn_once(int hash, const std::string& text) const;

    AnimatorController controller_;
    float speed_ = 1.0f;
    std::vector<AnimatorParameter> parameters_;
    Playing current_;
    std::optional<Fade> fade_;
    double clock_base_us_ = 0.0;
    std::int64_t clock_since_us_ = 0;
    bool running_ = false;
    std::vector<AnimatorCommand> commands_;
    // Hashes already warned about, so a name misspelt in a per-frame call warns once.
    mutable std::vector<int> warned_;
};

} // namespace engine
