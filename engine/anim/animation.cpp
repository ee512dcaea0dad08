// Legacy clip playback and the animation log.
#include "engine/anim/animation.hpp"

#include <cmath>

#include "engine/core/error.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

namespace {
// Plays clips as counted time, with no pose or object touched. Animation::play finds or makes the
// state of a name, halts the others, then has the world's AnimationSystem track the component and
// log the start. Each frame input_phase calls advance on the tracked components and drops those
// with no clip left playing. A state holds its position twice, as exact microseconds and as the
// float seconds the game may write; the one conversion here keeps the two comparable, so a
// mismatch means the game wrote a time.
float seconds_of(const std::int64_t us) {
    return static_cast<float>(static_cast<double>(us) * 1e-6);
}
} // namespace

// ---------------------------------------------------------------- the system

void AnimationSystem::note(AnimationPlay play) {
    // Stored before the signal goes out, so a listener that reads plays() already finds this start
    // there.
    plays_.push_back(std::move(play));
    on_play_.emit(plays_.back());
}

void AnimationSystem::track(Animation& animation) {
    for (const Ref<Animation>& r : playing_) {
        if (r.get() == &animation) {
            return;
        }
    }
    playing_.emplace_back(&animation);
}

void AnimationSystem::input_phase(World& world) {
    const std::int64_t now = world.time().time_us;
    // The predicate does the work: advance moves the clips, and its false result drops the
    // component until play tracks it again. A null Ref, its component gone, is dropped too.
    std::erase_if(playing_, [&](const Ref<Animation>& r) {
        Animation* a = r.get();
        return !a || !a->advance(now);
    });
}

AnimationSystem& animation(World& world) {
    AnimationSystem* s = world.system<AnimationSystem>();
    if (!s) {
        throw EngineError("the animation system is not installed in this world");
    }
    return *s;
}

// ---------------------------------------------------------------- the component

const AnimationClip* Animation::known_clip(const std::string_view name) const {
    // An existing state comes first, so a name keeps the clip its state was made with even if the
    // default clip or the list changes later.
    if (const auto it = states_.find(name); it != states_.end()) {
        return it->second->clip_;
    }
    if (clip && clip->name == name) {
        return clip.get();
    }
    for (const AssetRef<AnimationClip>& c : clips) {
        if (c && c->name == name) {
            return c.get();
        }
    }
    return nullptr;
}

AnimationState* Animation::find_state(const std::string_view name) {
    if (const auto it = states_.find(name); it != states_.end()) {
        return it->second.get();
    }
    const AnimationClip* c = known_clip(name);
    if (!c) {
        return nullptr;
    }
    auto [it, added] =
        states_.emplace(c->name, std::unique_ptr<AnimationState>(new AnimationState(*c)));
    return it->second.get();
}

AnimationState& Animation::state(const std::string_view name) {
    if (AnimationState* s = find_state(name)) {
        return *s;
    }
    throw EngineError("animation of " + game_object().path() + " has no clip '" +
                      std::string(name) + "'");
}

float Animation::clip_length(const std::string_view name) const {
    if (const AnimationClip* c = known_clip(name)) {
        return c->length;
    }
    throw EngineError("animation of " + game_object().path() + " has no clip '" +
                      std::string(name) + "'");
}

void Animation::add_clip(const AnimationClip* added) {
    // Null and a name already known are ignored, so the first clip of a name wins.
    if (added && !known_clip(added->name)) {
        clips.emplace_back(added);
    }
}

void Animation::halt(AnimationState& s) {
    s.playing_ = false;
    // Both times go to 0 together; resetting one alone would look like a time written by the game.
    s.time_us_ = 0;
    s.time = 0.0f;
}

bool Animation::play() {
    if (!clip) {
        log().warnf("{}: the animation has no default clip to play", game_object().path());
        return false;
    }
    return play(clip->name);
}

bool Animation::play(const std::string_view name) {
    AnimationState* s = find_state(name);
    if (!s) {
        log().warnf("{}: the animation has no clip '{}'", game_object().path(), name);
        return false;
    }
    for (auto& [other_name, other] : states_) {
        if (other.get() != s && other->playing_) {
            halt(*other);
        }
    }
    if (s->playing_) {
        return true;
    }
    // A time the game wrote while the clip stood still becomes the starting point.
    if (s->time != seconds_of(s->time_us_)) {
        s->time_us_ = seconds_to_us(static_cast<double>(s->time));
    }
    // Without this a reversed clip standing at 0 would end on its first advance. With a length of
    // 2 s and speed -1 it starts at 2,000,000 us and stands at 1,500,000 after half a second.
    if (s->speed < 0.0f && s->time_us_ <= 0) {
        s->time_us_ = seconds_to_us(static_cast<double>(s->length()));
        s->time = seconds_of(s->time_us_);
    }
    s->playing_ = true;
    // Counting starts now, so the time the clip spent stopped is not added to it.
    s->advanced_to_us_ = time().time_us;
    AnimationSystem& system = animation(world());
    system.track(*this);
    system.note(AnimationPlay{s->name(), game_object().path(), s->speed, time().time_us});
    return true;
}

bool Animation::is_playing() const {
    for (const auto& [name, s] : states_) {
        if (s->playing_) {
            return true;
        }
    }
    return false;
}

bool Animation::is_playing(const std::string_view name) const {
    const auto it = states_.find(name);
    return it != states_.end() && it->second->playing_;
}

void Animation::stop() {
    for (auto& [name, s] : states_) {
        halt(*s);
    }
}

void Animation::stop(const std::string_view name) {
    if (const auto it = states_.find(name); it != states_.end()) {
        halt(*it->second);
    }
}

bool Animation::advance(const std::int64_t now_us) {
    bool any = false;
    for (auto& [name, s] : states_) {
        if (!s->playing_) {
            continue;
        }
        // A time written by the game since the last frame wins over the clip's own.
        if (s->time != seconds_of(s->time_us_)) {
            s->time_us_ = seconds_to_us(static_cast<double>(s->time));
        }
        const std::int64_t elapsed = now_us - s->advanced_to_us_;
        s->advanced_to_us_ = now_us;
        s->time_us_ += std::llround(static_cast<double>(elapsed) * static_cast<double>(s->speed));
        const std::int64_t length = seconds_to_us(static_cast<double>(s->length()));
        // At length 1 s and speed 0.5, 20,000 us of game time add 10,000 us; from 995,000 that
        // makes 1,005,000, past the end, so the clip halts. Speed 0 meets neither test and stays
        // playing.
        if ((s->speed > 0.0f && s->time_us_ >= length) || (s->speed < 0.0f && s->time_us_ <= 0)) {
            halt(*s);
            continue;
        }
        s->time = seconds_of(s->time_us_);
        any = true;
    }
    return any;
}

void Animation::on_enable() {
    if (play_automatically && clip) {
        play();
    }
}

void Animation::on_disable() {
    stop();
}

} // namespace engine
