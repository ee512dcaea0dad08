// The keyboard door's look-and-press check, every frame.
#include "game/doors/keyboard_door.hpp"

#include "engine/input/input.hpp"
#include "game/doors/door_steps.hpp"

namespace game {

using doors::in;

void KeyboardDoor::update() {
    const engine::Transform& t = transform();
    // Replaced every frame, so hit is empty again as soon as the ray meets nothing within
    // RayDistance.
    hit = engine::physics(world()).raycast(t.position(), t.forward(), RayDistance);
    if (!hit) {
        return;
    }
    const engine::GameObject* looked_at = hit->game_object();
    if (!looked_at || !looked_at->compare_tag(NameTagLock) ||
        !engine::input(world()).key_down("Q")) {
        return;
    }
    engine::Animation& door = in(animation, "_Animation");
    if (door.is_playing()) {
        return;
    }
    // Any num other than 0 or 1 leaves the clip the component already has.
    if (num == 0) {
        door.clip = &in(animationOpenClip, "animationOpenClip");
    } else if (num == 1) {
        door.clip = &in(animationCloseClip, "animationCloseClip");
    }
    door.play();
    engine::AudioSource& lock = in(audio_source, "_AudioSource");
    lock.set_clip(&in(audioClipLock, "audioClipLock"));
    lock.play();
    // Goes 0 to 1 (1 is not above 1) and 1 to 0 (2 is). It changes last, so if the lock's source
    // or sound is unset, the next press picks the same clip.
    num = num + 1 > 1 ? 0 : num + 1;
}

} // namespace game
