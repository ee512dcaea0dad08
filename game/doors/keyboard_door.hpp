// A door worked from a keyboard: looking at its lock and pressing Q plays the opening clip, the
// next press the closing one, each with the lock's sound. A press while a clip plays is ignored.
// On a device without a keyboard it never acts.
#pragma once

#include <optional>
#include <string>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/physics.hpp"

namespace game {

class KeyboardDoor : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audio_source; // scene data: "_AudioSource"
    engine::AssetRef<engine::AudioClip> audioClipLock;
    engine::Ref<engine::Animation> animation; // scene data: "_Animation"
    engine::AssetRef<engine::AnimationClip> animationOpenClip;
    engine::AssetRef<engine::AnimationClip> animationCloseClip;
    float RayDistance = 0.0f;
    std::optional<engine::RaycastHit> hit; // the last ray hit
    std::string NameTagLock;
    int num = 0; // 0: the next press opens, 1: it closes

    void update() override;
};

} // namespace game
