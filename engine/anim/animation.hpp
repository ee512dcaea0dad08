// Legacy clip animation as state: an Animation component knows its clips by name, plays one at a
// time, and logs every start. Nothing moves; what matters is which clip plays and for how long.
//
// A clip plays for its length in game time (the time scale stretches it), at its state's speed:
// forward from its current time to the end, or, with a negative speed, back to 0, starting from
// the end when it stands at 0. It then stops and rewinds to 0. A speed of 0 holds it, playing.
// Playing a clip that is already playing does not rewind it; playing another stops the rest.
// Speed and time changes take effect from the next frame. Clips advance at the start of each
// frame, so a clip started with a wait of its length ends in the frame the wait resumes.
// Disabling the component stops its clips; enabling it plays the default clip when
// playAutomatically is set.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"

namespace engine {

class Animation;

struct AnimationState {
    float speed = 1.0f;
    float time = 0.0f; // seconds into the clip; writing it moves the clip

    const std::string& name() const { return clip_->name; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length; }
    bool playing() const { return playing_; }

private:
    friend class Animation;
    explicit AnimationState(const AnimationClip& clip) : clip_(&clip) {}
    const AnimationClip* clip_;
    bool playing_ = false;
    std::int64_t time_us_ = 0;
    std::int64_t advanced_to_us_ = 0; // game time the clip has been advanced to
};

// A clip that started playing.
struct AnimationPlay {
    std::string clip;
    std::string object; // path
    float speed = 1.0f;
    std::int64_t time_us = 0; // game time
};

class AnimationSystem : public System {
public:
    explicit AnimationSystem(World& world) : world_(world) {}

    const std::vector<AnimationPlay>& plays() const { return plays_; }
    Signal<const AnimationPlay&>& on_play() { return on_play_; }

    // Used by Animation components.
    void note(AnimationPlay play);
    void track(Animation& animation);

    void input_phase(World& world) override;

private:
    World& world_;
    std::vector<Ref<Animation>> playing_;
    std::vector<AnimationPlay> plays_;
    Signal<const AnimationPlay&> on_play_;
};

// The world's animation system; throws EngineError when the platform is not installed.
AnimationSystem& animation(World& world);

class Animation : public Component {
public:
    AssetRef<AnimationClip> clip; // the default clip
    std::vector<AssetRef<AnimationClip>> clips;
    bool play_automatically = true;

    // False (with a warning) when there is no such clip.
    bool play();
    bool play(std::string_view name);
    bool is_playing() const;
    bool is_playing(std::string_view name) const;
    void stop();
    void stop(std::string_view name);

    // The clip's state; throws EngineError when the component has no clip of that name.
    AnimationState& state(std::string_view name);
    // nullptr when there is no such clip.
    AnimationState* find_state(std::string_view name);
    // Throws EngineError when there is no such clip.
    float clip_length(std::string_view name) const;
    void add_clip(const AnimationClip* clip);

    // Moves every playing clip to the game time `now_us`; false once none plays.
    bool advance(std::int64_t now_us);

    void on_enable() override;
    void on_disable() override;

private:
    const AnimationClip* known_clip(std::string_view name) const;
    static void halt(AnimationState& state);

    std::map<std::string, std::unique_ptr<AnimationState>, std::less<>> states_;
};

} // namespace engine
