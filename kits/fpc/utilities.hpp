// Small helpers of the package: a call after a delay (hosted by a component, so it ends with
// that component's object), and a player of a random clip of a list at a random pitch.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"

namespace engine {
class AudioSource;
}

namespace kits {

// Calls fn after `seconds` of game time (0: the next frame).
engine::RoutineHandle call_after(engine::Component& host, float seconds, std::function<void()> fn);

// Sets the source's pitch to a draw in [pitch.x, pitch.y] and plays one clip of the list, drawn
// by index, once on it. Returns the clip, or nullptr (and plays nothing) for an empty list.
const engine::AudioClip*
play_random_clip(engine::AudioSource& source,
                 const std::vector<engine::AssetRef<engine::AudioClip>>& clips, glm::vec2 pitch);

} // namespace kits
