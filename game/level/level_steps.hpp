// The small steps the chapters' story scripts are made of: switching a scene object, a camera
// component or an object's collider, playing a clip on an object's animation or a sound on a
// source. Each step names the field it reads, so a reference that scene data left unset (or
// whose object is gone) ends the script at that step with one logged line naming the scene
// file, the object, the script and the field; the steps before it stay done.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/error.hpp"
#include "engine/core/game_object.hpp"
#include "game/player/player_rig.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game::level {

// The asset an asset field names.
template <class T>
const T& need(const engine::Component& self, const engine::AssetRef<T>& ref,
              const std::string_view field) {
    if (ref) {
        return *ref;
    }
    steps::missing(self, field, false);
}

// Switches the object of a field on or off.
void show(const engine::Component& self, const engine::ObjectRef& ref, std::string_view field,
          bool on);

// Enables or disables the component of a field (a camera is switched without its object).
template <class T>
void enable(const engine::Component& self, const engine::Ref<T>& ref, const std::string_view field,
            const bool on) {
    steps::need(self, ref, field).set_enabled(on);
}

// Enables or disables the player's views that a script's rig names, in the row's order.
void set_views(const engine::Component& self, const PlayerRig& rig, bool on);

// Enables or disables the first collider of a field's object: the object stays visible.
void set_collider(const engine::Component& self, const engine::ObjectRef& ref,
                  std::string_view field, bool on);

// Makes the clip the current clip of the animation on a field's object and plays it.
void play_clip(const engine::Component& self, const engine::ObjectRef& root,
               std::string_view root_field, const engine::AssetRef<engine::AnimationClip>& clip,
               std::string_view clip_field);

// Makes the clip the source's own clip and plays it once at the volume scale.
void play_once(const engine::Component& self, const engine::Ref<engine::AudioSource>& source,
               std::string_view source_field, const engine::AssetRef<engine::AudioClip>& clip,
               std::string_view clip_field, float volume_scale);

// A timed script dies with the object that hosts it: warns when a field that the script
// switches off before its last wait names the host's own object or one of its parents.
void warn_if_host(const engine::Component& self, const engine::ObjectRef& ref,
                  std::string_view field, std::string_view handler);

} // namespace game::level
