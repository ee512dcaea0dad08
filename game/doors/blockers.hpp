// Blockers: an event hides one object and, after a clip and a sound, shows a blocking object
// with its collider in its place (a wardrobe pushed across a doorway, bars that drop). One
// routine serves every blocker script; the members differ in the hint objects they show and in
// whether a clip plays at all. Blocker handlers keep no state of their own: invoked twice, they
// replay the sound and the clip, and the blocking object cannot be collided with meanwhile.
#pragma once

#include <functional>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

// The fields every blocker has (a plain base, so that a door can carry them too).
struct BlockerFields {
    engine::ObjectRef ObjectRootAnimation2;
    engine::Ref<engine::AudioSource> SaundObjectPlay2;
    engine::AssetRef<engine::AudioClip> SaundPlay2;
    engine::AssetRef<engine::AnimationClip> AnimationPlay2;
    engine::ObjectRef DoorBlock;
    engine::ObjectRef DoorBlock2;
};

// How a member's blocker routine differs from the plain one.
struct BlockerSteps {
    bool with_clip = true;               // without: the wait is the sound's length
    std::function<void()> after_hiding;  // after DoorBlock is hidden and DoorBlock2's collider off
    std::function<void()> after_showing; // after DoorBlock2 is shown with its collider
};

// DoorBlock hidden, DoorBlock2's collider off, the sound and the clip, a wait of the clip's
// length, DoorBlock2 shown with its collider on.
engine::Routine move_blocker(BlockerFields& blocker, float volume, BlockerSteps steps);

class AvtoAnimationClosed : public engine::Component, public BlockerFields {
public:
    float volume = 0.0f;
    engine::Routine Avto();
    void start() override;
};

class DoorBlockL02 : public engine::Component, public BlockerFields {
public:
    float volume = 0.0f;
    engine::ObjectRef KeyInfo;
    engine::ObjectRef QestMenu;
    engine::Routine Avto();
    void start() override;
};

// The key-hint blocker: its message shows once, on the first of SMS or Avto.
class QestKeyLevel1 : public engine::Component, public BlockerFields {
public:
    bool dclosed = true;
    float volume = 0.0f;
    engine::ObjectRef KeyInfo;
    engine::ObjectRef QestMenu;
    engine::ObjectRef QestSMS;
    void SMS();
    engine::Routine Avto();
    void start() override;
};

// A blocker without a clip: it waits for its sound, then shows its message once.
class AvtoClosedNotAnim : public engine::Component, public BlockerFields {
public:
    bool dclosed = true;
    float volume = 0.0f;
    engine::ObjectRef MenuVopros;
    engine::ObjectRef MenuOPen;
    engine::ObjectRef SMS;
    engine::Routine Avto();
    void SMSON();
    void start() override;
};

} // namespace game
