// The package's timer and random clip player.
#include "kits/fpc/utilities.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/world.hpp"

namespace kits {

namespace {
// Runs a function after a wait, and plays a random clip at a random pitch. The routine takes its
// parameters by value because it outlives the call that made it.
engine::Routine delayed(const float seconds, std::function<void()> fn) {
    co_await engine::wait(seconds);
    fn();
}
} // namespace

engine::RoutineHandle call_after(engine::Component& host, const float seconds,
                                 std::function<void()> fn) {
    return host.start_routine(delayed(seconds, std::move(fn)));
}

const engine::AudioClip*
play_random_clip(engine::AudioSource& source,
                 const std::vector<engine::AssetRef<engine::AudioClip>>& clips,
                 const glm::vec2 pitch) {
    if (clips.empty()) {
        return nullptr;
    }
    engine::Random& random = source.random();
    // The new pitch stays on the source afterwards.
    source.set_pitch(random.range(pitch.x, pitch.y));
    // Relies on the integer range leaving out its upper bound, as size() is not a valid index.
    const engine::AudioClip* clip =
        clips[static_cast<std::size_t>(random.range(0, static_cast<int>(clips.size())))].get();
    source.play_one_shot(clip);
    return clip;
}

} // namespace kits
