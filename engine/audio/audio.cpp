// Audio sources, the listener volume and the audio log.
#include "engine/audio/audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/error.hpp"
#include "engine/core/game_object.hpp"

namespace engine {

// ---------------------------------------------------------------- the system

void AudioSystem::set_listener_volume(const float volume) {
    listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Only a log entry comes of this: no voice is kept, so nothing can later be stopped or asked
// about. A null clip is ignored without a warning.
void AudioSystem::play_clip_at_point(const AudioClip* clip, const glm::vec3 position,
                                     const float volume) {
    if (!clip) {
        return;
    }
    AudioPlay p;
    p.clip = clip->name;
    p.volume = std::clamp(volume, 0.0f, 1.0f);
    p.one_shot = true;
    p.at_point = true;
    p.position = position;
    p.time_us = world_.time().time_us;
    note(std::move(p));
}

// The play is stored before listeners are told, so a handler already finds it in the log.
void AudioSystem::note(AudioPlay play) {
    plays_.push_back(std::move(play));
    on_play_.emit(plays_.back());
}

AudioSystem& audio(World& world) {
    AudioSystem* s = world.system<AudioSystem>();
    if (!s) {
        throw EngineError("the audio system is not installed in this world");
    }
    return *s;
}

// ---------------------------------------------------------------- sources

std::int64_t AudioSource::now_us() const {
    return world().time().real_time_us;
}

// Voices keep no running counter; the position is worked out on demand from real_time_us, not from
// the time_us that log entries carry. Pitch counts by magnitude, so a negative one also moves
// forward: started at 0.5 s, after 2 s at pitch -1.5 the position is 3.5 s.
std::int64_t AudioSource::position_us(const Voice& voice) const {
    const double elapsed = static_cast<double>(now_us() - voice.start_real_us);
    return voice.start_position_us + std::llround(elapsed * std::fabs(pitch_));
}

// A looping voice never finishes unless its clip has no length; such a clip counts as finished at
// once, looping or not.
bool AudioSource::finished(const Voice& voice, const bool looping) const {
    if (looping && voice.clip->length > 0.0f) {
        return false;
    }
    return position_us(voice) >= seconds_to_us(static_cast<double>(voice.clip->length));
}

bool AudioSource::can_play(const char* what) const {
    if (is_active_and_enabled()) {
        return true;
    }
    log().warnf("{}: {} refused, the audio source is disabled or its object inactive",
                game_object().path(), what);
    return false;
}

AudioPlay AudioSource::started(const AudioClip& clip, const float volume,
                               const bool one_shot) const {
    AudioPlay p;
    p.clip = clip.name;
    p.source = game_object().path();
    p.volume = volume;
    p.pitch = pitch_;
    p.one_shot = one_shot;
    p.muted = mute;
    p.time_us = world().time().time_us;
    return p;
}

// Ends the main voice only. One-shots hold their own clip pointer and play on.
void AudioSource::set_clip(const AudioClip* clip) {
    clip_ = clip;
    main_on_ = false;
}

void AudioSource::set_volume(const float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::set_pitch(const float pitch) {
    // Rebase every voice so that the time already played keeps the old pitch. A source being
    // loaded plays nothing yet and has no world to ask.
    const auto rebase = [&](Voice& v) {
        // The position must be taken before start_real_us moves and before pitch_ changes, as
        // position_us() reads both. After 2 s at pitch 1, switching to 2 keeps 2 s, and one second
        // later the position is 4 s.
        v.start_position_us = position_us(v);
        v.start_real_us = now_us();
    };
    if (main_on_) {
        rebase(main_);
    }
    for (Voice& v : one_shots_) {
        rebase(v);
    }
    const bool changed = pitch != pitch_;
    pitch_ = pitch;
    // Listeners hear only of real changes, and only once the object is spawned, since world() is
    // needed to reach them.
    if (changed && game_object().spawned()) {
        if (AudioSystem* system = world().system<AudioSystem>();
            system && !system->on_pitch().empty()) {
            system->on_pitch().emit(PitchWrite{game_object().path(), pitch});
        }
    }
}

void AudioSource::play() {
    if (!clip_ || !can_play("play")) {
        return;
    }
    main_on_ = true;
    // Playing again restarts the main voice from zero; running one-shots are left alone.
    main_ = Voice{clip_, 0, now_us()};
    audio(world()).note(started(*clip_, volume_, false));
}

void AudioSource::stop() {
    main_on_ = false;
    one_shots_.clear();
}

void AudioSource::play_one_shot(const AudioClip* clip, const float volume_scale) {
    if (!clip || !can_play("play_one_shot")) {
        return;
    }
    // Finished one-shots are dropped only here, so the list can hold ended voices in between;
    // one_shots_playing() therefore filters them again.
    std::erase_if(one_shots_, [&](const Voice& v) { return finished(v, false); });
    one_shots_.push_back(Voice{clip, 0, now_us()});
    audio(world()).note(started(*clip, volume_ * volume_scale, true));
}

// main_on_ stays true after a clip runs out, so the end has to be derived from the position.
bool AudioSource::is_playing() const {
    return main_on_ && !finished(main_, loop);
}

float AudioSource::playback_time() const {
    if (!is_playing()) {
        return 0.0f;
    }
    std::int64_t at = position_us(main_);
    const std::int64_t length = seconds_to_us(static_cast<double>(main_.clip->length));
    // Wraps the ever-growing position: 5 s into a looping 2 s clip reads 1 s. The length check
    // also prevents a division by zero when a tiny length rounds to 0 µs.
    if (loop && length > 0) {
        at %= length;
    }
    return static_cast<float>(static_cast<double>(at) * 1e-6);
}

int AudioSource::one_shots_playing() const {
    return static_cast<int>(std::count_if(one_shots_.begin(), one_shots_.end(),
                                          [&](const Voice& v) { return !finished(v, false); }));
}

void AudioSource::on_enable() {
    if (play_on_awake && clip_) {
        play();
    }
}

void AudioSource::on_disable() {
    stop();
}

} // namespace engine
