// The small steps every door, key and blocker script is made of: switching a scene object or its
// collider, a one-shot sound on a source, a legacy clip on an object. Each step names the field
// it reads, so a reference that scene data left unset (or whose object is gone) ends the handler
// with one logged line naming the object, the script and that field.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/error.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace game::doors {

[[noreturn]] void unset_field(std::string_view field, bool was_set);

// The target of a reference field.
template <class T>
T& in(const engine::Ref<T>& ref, const std::string_view field) {
    if (T* t = ref.get()) {
        return *t;
    }
    unset_field(field, ref.is_set());
}

// The asset an asset field names.
template <class T>
const T& in(const engine::AssetRef<T>& ref, const std::string_view field) {
    if (ref) {
        return *ref;
    }
    unset_field(field, false);
}

// A component the object of a field must carry ("DoorAnimationRoot has no AudioSource").
template <class T>
T& carried(const engine::ObjectRef& ref, const std::string_view field, const char* what) {
    engine::GameObject& o = in(ref, field);
    if (T* t = o.template get_component<T>()) {
        return *t;
    }
    throw engine::EngineError(std::string(field) + " (" + o.path() + ") has no " + what);
}

// The object a field names, switched on or off.
void set_shown(const engine::ObjectRef& ref, std::string_view field, bool on);
// The first collider on the object a field names, switched on or off.
void set_collider(const engine::ObjectRef& ref, std::string_view field, bool on);
// The source gets the clip as its own clip and plays it once at the volume.
void one_shot(engine::AudioSource& source, const engine::AudioClip& clip, float volume);
// The legacy animation component on the object gets the clip as its clip and plays it.
void play_clip(const engine::ObjectRef& root, std::string_view field,
               const engine::AnimationClip& clip);

// A timed handler dies with its host object: warns at start when a field that the handler
// switches off before its last wait names the host's own object or one of its parents.
void warn_if_host(const engine::Component& host, const engine::ObjectRef& ref,
                  std::string_view field, std::string_view handler);

} // namespace game::doors
