// Audio as state: sources with a main clip and one-shots, the listener's volume, and a log of
// every sound started. Nothing is heard; tests and the play log read what started and when.
//
// A source's volume is clamped to 0..1. play() (re)starts the main clip; a one-shot plays at the
// source's volume times its scale beside the main clip. Assigning a clip stops the main clip but
// not the one-shots; stop() ends both, and so does disabling the source. A clip plays for its
// length divided by |pitch| in real time: the game's time scale does not slow sounds (slow
// motion lowers their pitch instead). A pitch of 0 holds the clip where it is. is_playing()
// covers the main clip; a looping main clip plays until stopped. A source that plays on awake
// starts its clip each time it is enabled. Playing on an inactive or disabled source is refused
// with a warning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/world.hpp"

namespace engine {

// A sound that started.
struct AudioPlay {
    std::string clip;
    std::string source;  // the source's object path; empty for a clip played at a point
    float volume = 1.0f; // the source's volume, times the scale for a one-shot
    float pitch = 1.0f;
    bool one_shot = false;
    bool at_point = false;
    glm::vec3 position{0.0f}; // for a clip played at a point
    bool muted = false;
    std::int64_t time_us = 0; // game time
};

// A pitch that game code changed on a source in play (the play log).
struct PitchWrite {
    std::string source; // the source's object path
    float pitch = 1.0f;
};

class AudioSystem : public System {
public:
    explicit AudioSystem(World& world) : world_(world) {}

    // The listener's volume, one per world; clamped to 0..1.
    float listener_volume() const { return listener_volume_; }
    void set_listener_volume(float volume);

    // A one-shot at a place in the world, on no source.
    void play_clip_at_point(const AudioClip* clip, glm::vec3 position, float volume = 1.0f);

    const std::vector<AudioPlay>& plays() const { return plays_; }
    Signal<const AudioPlay&>& on_play() { return on_play_; }
    Signal<const PitchWrite&>& on_pitch() { return on_pitch_; }
    // Used by sources.
    void note(AudioPlay play);

private:
    World& world_;
    float listener_volume_ = 1.0f;
    std::vector<AudioPlay> plays_;
    Signal<const AudioPlay&> on_play_;
    Signal<const PitchWrite&> on_pitch_;
};

// The world's audio; throws EngineError when the platform is not installed.
AudioSystem& audio(World& world);

class AudioSource : public Component {
public:
    bool loop = false;
    bool play_on_awake = true;
    bool mute = false;

    const AudioClip* clip() const { return clip_; }
    // Stops the main clip (one-shots play on).
    void set_clip(const AudioClip* clip);
    float volume() const { return volume_; }
    void set_volume(float volume);
    float pitch() const { return pitch_; }
    void set_pitch(float pitch);

    // Starts the main clip from its beginning; nothing without a clip.
    void play();
    void stop();
    void play_one_shot(const AudioClip* clip, float volume_scale = 1.0f);

    bool is_playing() const;
    // Seconds into the main clip (0 when it is not playing). Not time(): that is the world's.
    float playback_time() const;
    int one_shots_playing() const;

    void on_enable() override;
    void on_disable() override;

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        std::int64_t start_position_us = 0;
        std::int64_t start_real_us = 0;
    };
    std::int64_t now_us() const;
    std::int64_t position_us(const Voice& voice) const;
    bool finished(const Voice& voice, bool looping) const;
    bool can_play(const char* what) const;
    AudioPlay started(const AudioClip& clip, float volume, bool one_shot) const;

    const AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool main_on_ = false;
    Voice main_;
    std::vector<Voice> one_shots_;
};

// The listener on the player's camera; its volume is the world's (AudioSystem).
class AudioListener : public Component {};

} // namespace engine
