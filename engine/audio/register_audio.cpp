// engine/audio: clips, sources, the listener and one-shots, as state and a log of what played
// (no sound). It may use engine/core.
//
// Registers this folder's component classes.
#include "engine/register.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/registry.hpp"

namespace engine {
// The clip, volume and pitch are private in AudioSource, so each is given a reader and a copier
// that go through its setter; the plain public flags bind by member pointer. The name strings
// belong to the data: play_on_awake is "playOnAwake" there, so renaming a member leaves that name
// as it is.
void register_audio(Registry& registry) {
    registry.add<AudioSource>("AudioSource")
        .field_with(
            "clip", "audio clip",
            [](AudioSource& s, const nlohmann::json& j, FieldContext& ctx) {
                s.set_clip(AssetRef<AudioClip>::field_from_json(j, ctx).get());
            },
            [](const AudioSource& from, AudioSource& to, const CopyMap&) {
                // The copy gets the same clip pointer, as a clip is an asset and not one of the
                // copied objects the CopyMap is for.
                to.set_clip(from.clip());
            })
        .field_with(
            "volume", "float",
            [](AudioSource& s, const nlohmann::json& j, FieldContext& ctx) {
                s.set_volume(FieldTraits<float>::from_json(j, ctx));
            },
            [](const AudioSource& from, AudioSource& to, const CopyMap&) {
                to.set_volume(from.volume());
            })
        .field_with(
            "pitch", "float",
            [](AudioSource& s, const nlohmann::json& j, FieldContext& ctx) {
                s.set_pitch(FieldTraits<float>::from_json(j, ctx));
            },
            [](const AudioSource& from, AudioSource& to, const CopyMap&) {
                to.set_pitch(from.pitch());
            })
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::play_on_awake)
        .field("mute", &AudioSource::mute);
    // It registers no fields, since the listener's volume is held in AudioSystem.
    registry.add<AudioListener>("AudioListener");
}
} // namespace engine
