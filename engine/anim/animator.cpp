// The state-machine animator: its controller from scene data, its parameters and its state clock.
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// Reads an animator controller from JSON, then runs it as a clock, a current state and at most one
// fade. States and parameters are found by the hash of their name, so loading refuses two with the
// same hash. The clock follows game time scaled by the speed and stands still while the component
// is disabled; a state stores only the clock value at which it was entered, and its progress is
// worked out when asked for. A finished fade is likewise noticed on reading by view, and written
// back by settle before a command that builds on the current state.
const char* type_name_of(const AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::number:
        return "float";
    case AnimatorParameterType::integer:
        return "int";
    case AnimatorParameterType::boolean:
        return "bool";
    case AnimatorParameterType::trigger:
        return "trigger";
    }
    return "?";
}

void only_keys(const nlohmann::json& j, const std::set<std::string>& allowed, const char* what) {
    for (const auto& [key, value] : j.items()) {
        // An unknown key is an error, so a misspelt optional key such as "lop" fails the load
        // instead of silently leaving the default.
        if (!allowed.count(key)) {
            throw FieldError(std::string(what) + " has an unknown key '" + key + "'");
        }
    }
}

AnimatorState state_from_json(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) {
        throw FieldError("a state is an object with a name");
    }
    only_keys(j, {"name", "tag", "length", "loop"}, "a state");
    AnimatorState state;
    if (!j.contains("name")) {
        throw FieldError("a state needs a name");
    }
    state.name = FieldTraits<std::string>::from_json(j["name"], ctx);
    if (state.name.empty()) {
        throw FieldError("a state needs a name");
    }
    if (j.contains("tag")) {
        state.tag = FieldTraits<std::string>::from_json(j["tag"], ctx);
    }
    if (j.contains("length")) {
        state.length = FieldTraits<float>::from_json(j["length"], ctx);
        if (state.length < 0.0f) {
            throw FieldError("state '" + state.name + "' has a negative length");
        }
    }
    if (j.contains("loop")) {
        state.loop = FieldTraits<bool>::from_json(j["loop"], ctx);
    }
    state.name_hash = Animator::string_to_hash(state.name);
    // 0 marks a state without a tag, which is_tag tests for. Hashing the empty string would give a
    // nonzero value, and untagged states would then match an empty tag.
    state.tag_hash = state.tag.empty() ? 0 : Animator::string_to_hash(state.tag);
    return state;
}

AnimatorParameter parameter_from_json(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) {
        throw FieldError("a parameter is an object with a name and a type");
    }
    only_keys(j, {"name", "type", "default"}, "a parameter");
    if (!j.contains("name") || !j.contains("type")) {
        throw FieldError("a parameter needs a name and a type");
    }
    AnimatorParameter p;
    p.name = FieldTraits<std::string>::from_json(j["name"], ctx);
    p.hash = Animator::string_to_hash(p.name);
    // The type is settled before the default is read, because it decides which field the default
    // goes to and how its JSON is converted.
    const std::string type = FieldTraits<std::string>::from_json(j["type"], ctx);
    if (type == "float") {
        p.type = AnimatorParameterType::number;
    } else if (type == "int") {
        p.type = AnimatorParameterType::integer;
    } else if (type == "bool") {
        p.type = AnimatorParameterType::boolean;
    } else if (type == "trigger") {
        p.type = AnimatorParameterType::trigger;
    } else {
        throw FieldError("parameter '" + p.name + "' has type '" + type +
                         "' (float, int, bool or trigger)");
    }
    if (j.contains("default")) {
        const nlohmann::json& d = j["default"];
        switch (p.type) {
        case AnimatorParameterType::number:
            p.number = FieldTraits<float>::from_json(d, ctx);
            break;
        case AnimatorParameterType::integer:
            p.integer = FieldTraits<int>::from_json(d, ctx);
            break;
        case AnimatorParameterType::boolean:
        // Bools and triggers share the flag field, so a trigger may start out set.
        case AnimatorParameterType::trigger:
            p.flag = FieldTraits<bool>::from_json(d, ctx);
            break;
        }
    }
    return p;
}

} // namespace

// ---------------------------------------------------------------- controller and state info

int AnimatorController::find_state(const int name_hash) const {
    // Returns the first match, which the duplicate check in field_from_json relies on; -1 when
    // there is none.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name_hash == name_hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

AnimatorController AnimatorController::field_from_json(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) {
        throw FieldError("expected a controller: {\"states\": [...], \"defaultState\": ...}");
    }
    only_keys(j, {"states", "defaultState", "parameters"}, "the controller");
    AnimatorController c;
    const auto list = [](const nlohmann::json& items, const char* what) -> const nlohmann::json& {
        if (!items.is_array()) {
            throw FieldError(std::string("'") + what + "' is a list");
        }
        return items;
    };
    if (j.contains("states")) {
        const nlohmann::json& states = list(j["states"], "states");
        for (std::size_t i = 0; i < states.size(); ++i) {
            try {
                c.states.push_back(state_from_json(states[i], ctx));
            } catch (const FieldError& e) {
                // The index is put in front of the message, giving for example "states[2]: a state
                // needs a name", so the faulty entry can be found in a long list.
                throw FieldError("states[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    for (std::size_t i = 0; i < c.states.size(); ++i) {
        // A repeated name finds the earlier entry instead of itself: with Idle, Walk, Idle, the
        // lookup for index 2 returns 0. Two different names with equal hashes are refused as well,
        // since later lookups could not tell them apart.
        if (c.find_state(c.states[i].name_hash) != static_cast<int>(i)) {
            throw FieldError("two states are named '" + c.states[i].name + "'");
        }
    }
    // The first state is the default unless defaultState names another. Naming one while the list
    // of states is empty throws, as the lookup finds nothing.
    if (!c.states.empty()) {
        c.default_state = 0;
    }
    if (j.contains("defaultState")) {
        const std::string name = FieldTraits<std::string>::from_json(j["defaultState"], ctx);
        c.default_state = c.find_state(Animator::string_to_hash(name));
        if (c.default_state < 0) {
            throw FieldError("the default state '" + name + "' is not one of the states");
        }
    }
    if (j.contains("parameters")) {
        const nlohmann::json& parameters = list(j["parameters"], "parameters");
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            try {
                c.parameters.push_back(parameter_from_json(parameters[i], ctx));
            } catch (const FieldError& e) {
                throw FieldError("parameters[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        for (std::size_t k = 0; k < i; ++k) {
            // Compared by hash whatever the types, because find stops at the first parameter with
            // the hash and would never reach a second one.
            if (c.parameters[k].hash == c.parameters[i].hash) {
                throw FieldError("two parameters are named '" + c.parameters[i].name + "'");
            }
        }
    }
    return c;
}

bool AnimatorStateInfo::is_name(const std::string_view state_name) const {
    // The name test keeps the empty info, returned when there is no state, from matching the empty
    // string.
    return !name.empty() && Animator::string_to_hash(state_name) == name_hash;
}

bool AnimatorStateInfo::is_tag(const std::string_view state_tag) const {
    return tag_hash != 0 && Animator::string_to_hash(state_tag) == tag_hash;
}

// ---------------------------------------------------------------- the animator

int Animator::string_to_hash(const std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // Through unsigned char, so a byte above 127 is not sign-extended into the upper bits,
        // which would make the hash depend on the platform's char.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::awake() {
    reset_to_controller();
}

void Animator::on_enable() {
    // Counting restarts from now, which leaves the time spent disabled out of the clock.
    clock_since_us_ = time().time_us;
    running_ = true;
}

void Animator::on_disable() {
    // The clock is read while running_ is still true; after the flag is cleared clock_us would
    // return the old base and lose the time since the last change.
    clock_base_us_ = clock_us();
    running_ = false;
}

void Animator::set_controller(AnimatorController controller) {
    controller_ = std::move(controller);
    reset_to_controller();
}

// Puts parameters back to the controller's defaults, drops any fade and enters the default state
// at the present clock. The clock itself and the speed carry on, which is harmless to the state
// because its progress is measured from its entry.
void Animator::reset_to_controller() {
    parameters_ = controller_.parameters;
    current_ = Playing{controller_.default_state, clock_us()};
    fade_.reset();
}

void Animator::set_speed(const float speed) {
    // Time run so far is banked at the old speed before the new one applies. After 2 s at speed 1,
    // a change to 0.5 sets the base to 2,000,000 us, and one second later the clock reads
    // 2,500,000 rather than 1,500,000.
    clock_base_us_ = clock_us();
    clock_since_us_ = time().time_us;
    // A negative speed becomes 0, and so do infinity and NaN, which would otherwise spoil the
    // clock for good once banked.
    speed_ = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
}

double Animator::clock_us() const {
    if (!running_) {
        return clock_base_us_;
    }
    const double elapsed = static_cast<double>(time().time_us - clock_since_us_);
    return clock_base_us_ + elapsed * static_cast<double>(std::max(0.0f, speed_));
}

Animator::View Animator::view() const {
    View v{current_, std::nullopt};
    if (fade_) {
        // Works out where a fade stands without changing anything, so const readers can use it. A
        // fade of 250,000 us begun at clock 1,000,000 shows the old state as current and the
        // target as next until 1,250,000; from then on the target is current and there is no next.
        if (clock_us() >= fade_->target.entered_us + fade_->duration_us) {
            v.current = fade_->target;
        } else {
            v.next = fade_->target;
        }
    }
    return v;
}

void Animator::settle() {
    const View v = view();
    // The view is taken first, since it depends on the fade that may be cleared below. A fade
    // still under way is kept.
    current_ = v.current;
    if (!v.next) {
        fade_.reset();
    }
}

AnimatorStateInfo Animator::info(const Playing& playing) const {
    AnimatorStateInfo out;
    // A negative or too large index, as with a controller that has no states, gives an empty info
    // instead of reading past the list.
    if (playing.state < 0 || static_cast<std::size_t>(playing.state) >= controller_.states.size()) {
        return out;
    }
    const AnimatorState& s = controller_.states[static_cast<std::size_t>(playing.state)];
    out.name = s.name;
    out.tag = s.tag;
    out.name_hash = s.name_hash;
    out.tag_hash = s.tag_hash;
    out.length = s.length;
    out.loop = s.loop;
    const double length_us = static_cast<double>(s.length) * 1e6;
    // Neither wrapped nor clamped, whether the state loops or not: a 2 s state entered at
    // 1,000,000 us reads 2.5 when the clock is at 6,000,000. A state of length 0 reads 1, as
    // finished, and avoids dividing by 0.
    out.normalized_time =
        length_us > 0.0 ? static_cast<float>((clock_us() - playing.entered_us) / length_us) : 1.0f;
    return out;
}

AnimatorStateInfo Animator::current_state_info() const {
    return info(view().current);
}

AnimatorStateInfo Animator::next_state_info() const {
    const View v = view();
    return v.next ? info(*v.next) : AnimatorStateInfo{};
}

bool Animator::is_in_transition() const {
    return view().next.has_value();
}

int Animator::find_state_or_warn(const std::string_view state) const {
    const int hash = string_to_hash(state);
    const int index = controller_.find_state(hash);
    if (index < 0) {
        warn_once(hash, fmt::format("no state '{}'", state));
    }
    return index;
}

void Animator::record(std::string kind, const std::string_view state, const float seconds,
                      const bool found) {
    // Commands for unknown states are kept too, marked as not found, but only those that were
    // found reach the log.
    commands_.push_back(
        AnimatorCommand{time().time_us, std::move(kind), std::string(state), seconds, found});
    if (!found) {
        return;
    }
    // Read back from the stored command because kind has been moved from.
    if (commands_.back().kind == "play") {
        log().infof("{}: animator plays '{}'", game_object().path(), state);
    } else {
        log().infof("{}: animator cross-fades to '{}' over {} s", game_object().path(), state,
                    seconds);
    }
}

void Animator::play(const std::string_view state) {
    const int index = find_state_or_warn(state);
    record("play", state, 0.0f, index >= 0);
    if (index < 0) {
        return;
    }
    // A fade that has run its course must first hand over its target; dropping it at once would
    // bring the old state back as current.
    settle();
    fade_.reset();
    // Playing the current state again leaves its entry time alone, so it does not restart. The
    // target of an unfinished fade is not current yet, so playing it enters it afresh.
    if (current_.state != index) {
        current_ = Playing{index, clock_us()};
    }
}

void Animator::play(const std::string_view state, const float normalized_time) {
    const int index = find_state_or_warn(state);
    record("play", state, 0.0f, index >= 0);
    if (index < 0) {
        return;
    }
    // No settle is needed here, because the current state is replaced whatever the fade had
    // reached, even by itself.
    fade_.reset();
    const double length_us =
        static_cast<double>(controller_.states[static_cast<std::size_t>(index)].length) * 1e6;
    // The entry is moved back in time to give the wanted progress: 0.25 of a 4 s state enters it
    // 1,000,000 us before the present clock, so its info reads 0.25 at once.
    current_ = Playing{index, clock_us() - static_cast<double>(normalized_time) * length_us};
}

void Animator::cross_fade(const std::string_view state, const float normalized_duration) {
    const AnimatorStateInfo now = current_state_info();
    // The duration is a fraction of the current state's length, not the target's: 0.25 with a 2 s
    // state fades over 0.5 s. During a fade the current state is still the outgoing one, and a
    // length of 0 makes the switch immediate.
    cross_fade_in_fixed_time(state, std::max(0.0f, normalized_duration) * now.length);
}

void Animator::cross_fade_in_fixed_time(const std::string_view state, const float seconds) {
    const int index = find_state_or_warn(state);
    const float duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    record("cross_fade", state, duration, index >= 0);
    if (index < 0) {
        return;
    }
    settle();
    // A fade to where the animator is already heading is ignored and neither restarts nor retimes
    // it. While a fade runs, its target is what counts, so fading back to the outgoing state is
    // accepted and begins a new entry of it.
    if (fade_ ? fade_->target.state == index : current_.state == index) {
        return;
    }
    // The target's time runs from the start of the fade, so it is already partly played when it
    // becomes current.
    const Playing target{index, clock_us()};
    if (duration <= 0.0f) {
        current_ = target;
        fade_.reset();
        return;
    }
    // Replaces an unfinished fade; the current state stays the one that fade was leaving.
    fade_ = Fade{target, static_cast<double>(duration) * 1e6};
}

// ---------------------------------------------------------------- parameters

void Animator::warn_once(const int hash, const std::string& text) const {
    // Keyed by the hash alone and shared by states and parameters, so a lookup that fails every
    // frame fills the log with one line only. The list outlives a change of controller.
    if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) {
        return;
    }
    warned_.push_back(hash);
    log().warnf("{}/Animator: {}", game_object().path(), text);
}

int Animator::find(const int hash, const std::string_view name, const AnimatorParameterType type,
                   const bool or_trigger) const {
    // Callers that pass only a hash leave the name empty, and the warning then shows the hash.
    const std::string label =
        name.empty() ? fmt::format("with hash {}", hash) : fmt::format("'{}'", name);
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const AnimatorParameter& p = parameters_[i];
        if (p.hash != hash) {
            continue;
        }
        // or_trigger lets get_bool read a trigger as well. Any other mismatch warns and returns
        // -1, on which setters do nothing and getters give 0 or false.
        if (p.type == type || (or_trigger && p.type == AnimatorParameterType::trigger)) {
            return static_cast<int>(i);
        }
        warn_once(hash, fmt::format("parameter {} is of type {}, not {}", label,
                                    type_name_of(p.type), type_name_of(type)));
        return -1;
    }
    warn_once(hash, fmt::format("no {} parameter {}", type_name_of(type), label));
    return -1;
}

bool Animator::has_parameter(const std::string_view name) const {
    const int hash = string_to_hash(name);
    return std::any_of(parameters_.begin(), parameters_.end(),
                       [&](const AnimatorParameter& p) { return p.hash == hash; });
}

void Animator::set_number(const int hash, const std::string_view name, const float value) {
    const int i = find(hash, name, AnimatorParameterType::number);
    if (i >= 0) {
        parameters_[static_cast<std::size_t>(i)].number = value;
        // A direct write ends any damped motion, so the next damped step starts from rest instead
        // of carrying on with the old velocity.
        parameters_[static_cast<std::size_t>(i)].damp_velocity = 0.0f;
    }
}

void Animator::damp_number(const int hash, const std::string_view name, const float value,
                           const float damp_time, const float delta_time) {
    // Written as a negated comparison so that NaN also takes the direct path and never reaches the
    // division.
    if (!(damp_time > 0.0f)) {
        set_number(hash, name, value);
        return;
    }
    const int i = find(hash, name, AnimatorParameterType::number);
    // A step of no time changes neither value nor velocity; the lookup comes first, so a wrong
    // name is still reported.
    if (i < 0 || !(delta_time > 0.0f)) {
        return;
    }
    AnimatorParameter& p = parameters_[static_cast<std::size_t>(i)];
    // The exact step of x'' = -2w x' - w^2 (x - value) over delta_time.
    const double w = 2.0 / static_cast<double>(damp_time);
    const double gap = static_cast<double>(p.number) - static_cast<double>(value);
    // With damp_time 0.2, w is 10. Going from 0 at rest towards 1 over 0.1 s, gap is -1, push is
    // -1 and decay is about 0.368, so the number becomes 1 - 2 * 0.368 = 0.264 and the velocity
    // 3.68. As the step is exact, two steps of 0.05 s give the same apart from rounding, so the
    // frame rate does not alter the curve.
    const double push = (static_cast<double>(p.damp_velocity) + w * gap) * delta_time;
    const double decay = std::exp(-w * static_cast<double>(delta_time));
    p.number = static_cast<float>(static_cast<double>(value) + (gap + push) * decay);
    // Uses the old velocity and the push worked out from it; the velocity is kept in the parameter
    // for the next call.
    p.damp_velocity = static_cast<float>((static_cast<double>(p.damp_velocity) - w * push) * decay);
}

void Animator::set_flag(const int hash, const std::string_view name,
                        const AnimatorParameterType type, const bool value) {
    const int i = find(hash, name, type);
    if (i >= 0) {
        parameters_[static_cast<std::size_t>(i)].flag = value;
    }
}

void Animator::set_float(const std::string_view name, const float value) {
    set_number(string_to_hash(name), name, value);
}
void Animator::set_float(const int hash, const float value) {
    set_number(hash, {}, value);
}
void Animator::set_float(const std::string_view name, const float value, const float damp_time,
                         const float delta_time) {
    damp_number(string_to_hash(name), name, value, damp_time, delta_time);
}
void Animator::set_float(const int hash, const float value, const float damp_time,
                         const float delta_time) {
    damp_number(hash, {}, value, damp_time, delta_time);
}
float Animator::get_float(const std::string_view name) const {
    const int i = find(string_to_hash(name), name, AnimatorParameterType::number);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].number : 0.0f;
}
float Animator::get_float(const int hash) const {
    const int i = find(hash, {}, AnimatorParameterType::number);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].number : 0.0f;
}

void Animator::set_integer(const int hash, const std::string_view name, const int value) {
    const int i = find(hash, name, AnimatorParameterType::integer);
    if (i >= 0) {
        parameters_[static_cast<std::size_t>(i)].integer = value;
    }
}
void Animator::set_int(const std::string_view name, const int value) {
    set_integer(string_to_hash(name), name, value);
}
void Animator::set_int(const int hash, const int value) {
    set_integer(hash, {}, value);
}
int Animator::get_int(const std::string_view name) const {
    const int i = find(string_to_hash(name), name, AnimatorParameterType::integer);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].integer : 0;
}
int Animator::get_int(const int hash) const {
    const int i = find(hash, {}, AnimatorParameterType::integer);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].integer : 0;
}

void Animator::set_bool(const std::string_view name, const bool value) {
    set_flag(string_to_hash(name), name, AnimatorParameterType::boolean, value);
}
void Animator::set_bool(const int hash, const bool value) {
    set_flag(hash, {}, AnimatorParameterType::boolean, value);
}
bool Animator::get_bool(const std::string_view name) const {
    // A trigger reads as true while it is set, and reading does not clear it.
    const int i = find(string_to_hash(name), name, AnimatorParameterType::boolean, true);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].flag;
}
bool Animator::get_bool(const int hash) const {
    const int i = find(hash, {}, AnimatorParameterType::boolean, true);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].flag;
}

void Animator::set_trigger(const std::string_view name) {
    set_flag(string_to_hash(name), name, AnimatorParameterType::trigger, true);
}
void Animator::set_trigger(const int hash) {
    // Setting a trigger that is already set changes nothing: it is a flag, not a count, so one
    // reset undoes several sets.
    set_flag(hash, {}, AnimatorParameterType::trigger, true);
}
void Animator::reset_trigger(const std::string_view name) {
    set_flag(string_to_hash(name), name, AnimatorParameterType::trigger, false);
}
void Animator::reset_trigger(const int hash) {
    set_flag(hash, {}, AnimatorParameterType::trigger, false);
}

} // namespace engine
