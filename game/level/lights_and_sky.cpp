// The chapters' lamps, lightning and clouds.
#include "game/level/lights_and_sky.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio.hpp"
#include "engine/render/camera.hpp"
#include "game/level/level_steps.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

using level::show;

namespace {

// LampL5's first lamp goes this long after the start, the second this long after the first.
constexpr float k_first_lamp_after = 0.5f;
constexpr float k_second_lamp_after = 1.5f;
// The tapped lamp keeps its collider off this long.
constexpr float k_lamp_switch_time = 0.3f;
// The thunder follows the flash after a draw between these.
constexpr float k_thunder_min = 0.25f;
constexpr float k_thunder_max = 2.0f;

// LightFlicker keeps a reference to its row rather than a copy, so these rows must outlive the
// components made from them; a constexpr array at namespace scope does.
constexpr FlickerRow k_flicker_rows[] = {
    {"LightFlicker", true},
    {"LightFlickerNew", true},
    {"Lamp", false},
};

// The component of the script's own object that the script cannot do without.
template <class T>
T& own(const engine::Component& self, const std::string_view what) {
    // Looks the component up afresh at each call. A script that waits should call this again after
    // the wait instead of keeping the reference, because the component may be gone by then.
    if (T* c = self.game_object().get_component<T>()) {
        return *c;
    }
    steps::missing(self, what, false);
}

} // namespace

std::span<const FlickerRow> flicker_rows() {
    return k_flicker_rows;
}

void LightFlicker::start() {
    start_routine(run());
}

engine::Routine LightFlicker::run() {
    for (;;) {
        // The light is fetched inside the loop so that no reference is carried over a wait. With
        // the default speeds the lit and the dark part each ask for 0.01 to 0.1 s, so one full
        // flicker takes roughly 0.02 to 0.2 s.
        engine::Light& light = own<engine::Light>(*this, "Light");
        light.set_enabled(true);
        if (row_.models) {
            show(*this, Lamp, "Lamp", true);
            show(*this, LampOFF, "LampOFF", false);
        }
        // A new brightness is drawn for each lit part and then held; the dark part switches the
        // light off and leaves this value alone.
        light.intensity = random().range(minLightIntensity, maxLightIntensity);
        co_await engine::wait(random().range(minFlickerSpeed, maxFlickerSpeed));
        own<engine::Light>(*this, "Light").set_enabled(false);
        if (row_.models) {
            show(*this, Lamp, "Lamp", false);
            show(*this, LampOFF, "LampOFF", true);
        }
        co_await engine::wait(random().range(minFlickerSpeed, maxFlickerSpeed));
    }
}

void LampCrash::start() {
    start_routine(run());
}

engine::Routine LampCrash::run() {
    co_await engine::wait(vremya);
    show(*this, LampGorit, "LampGorit", false);
    show(*this, LampOFF, "LampOFF", true);
}

void LampL5::start() {
    start_routine(run());
}

engine::Routine LampL5::run() {
    co_await engine::wait(k_first_lamp_after);
    show(*this, L1ON, "L1ON", false);
    show(*this, L1OFF, "L1OFF", true);
    // Counts from the first lamp, not from the start: the second lamp goes dark at 0.5 + 1.5 = 2.0
    // s.
    co_await engine::wait(k_second_lamp_after);
    show(*this, L2ON, "L2ON", false);
    show(*this, L2OFF, "L2OFF", true);
}

void LampaConfig::Picap() {
    // lampclose changes only after the switch time has passed, so a second call before that would
    // pick the same routine again. The collider that both routines turn off first is what keeps
    // taps out meanwhile.
    start_routine(lampclose ? Open() : Close());
}

void LampaConfig::play(const engine::AssetRef<engine::AudioClip>& clip,
                       const std::string_view field, const float volume) {
    engine::GameObject& root = steps::need(*this, LampRoot, "LampRoot");
    engine::AudioSource* source = root.get_component<engine::AudioSource>();
    if (!source) {
        steps::missing(*this, "LampRoot", true);
    }
    // The source and the clip are both resolved before the source is touched. Open and Close call
    // this ahead of their lamp switches, so an unset sound ends them with the lamp still showing
    // its old state.
    const engine::AudioClip& c = level::need(*this, clip, field);
    source->set_clip(&c);
    source->play_one_shot(&c, volume);
}

engine::Routine LampaConfig::Open() {
    level::set_collider(*this, LampOFFpicap, "LampOFFpicap", false);
    play(openSound, "openSound", openvolum);
    show(*this, LampOFF, "LampOFF", false);
    show(*this, LampON, "LampON", true);
    co_await engine::wait(k_lamp_switch_time);
    // The state flips before the collider returns, so the next tap that gets through already
    // selects Close.
    lampclose = false;
    level::set_collider(*this, LampOFFpicap, "LampOFFpicap", true);
}

engine::Routine LampaConfig::Close() {
    level::set_collider(*this, LampOFFpicap, "LampOFFpicap", false);
    play(closeSound, "closeSound", closevolum);
    show(*this, LampOFF, "LampOFF", true);
    show(*this, LampON, "LampON", false);
    co_await engine::wait(k_lamp_switch_time);
    lampclose = true;
    level::set_collider(*this, LampOFFpicap, "LampOFFpicap", true);
}

void Lightning::on_enable() {
    start_routine(run());
}

engine::Routine Lightning::run() {
    for (;;) {
        // The dark wait comes first, so enabling the object never flashes at once: with the
        // defaults the first flash is 5 to 30 s away.
        co_await engine::wait(random().range(offMin, offMax));
        show(*this, lightning, "lightning", true);
        // The flash stays on through this wait and the one after the thunder. With the defaults it
        // is lit for 0.25 + 0.05 = 0.3 s up to 2.0 + 0.1 = 2.1 s.
        co_await engine::wait(random().range(k_thunder_min, k_thunder_max));
        if (Thunder.empty()) {
            steps::missing(*this, "Thunder", false);
        }
        // The clip count is passed as the upper bound, so this needs an integer range that leaves
        // that bound out: three clips give index 0, 1 or 2. The check above keeps an empty list
        // from being indexed.
        const auto& clip =
            Thunder[static_cast<std::size_t>(random().range(0, static_cast<int>(Thunder.size())))];
        own<engine::AudioSource>(*this, "AudioSource")
            .play_one_shot(&level::need(*this, clip, "Thunder"), 1.0f);
        co_await engine::wait(random().range(onMin, onMax));
        show(*this, lightning, "lightning", false);
    }
}

namespace {

float linear_to_gamma(const float v) {
    if (v <= 0.0f) {
        return 0.0f;
    }
    if (v <= 0.0031308f) {
        return 12.92f * v;
    }
    return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

} // namespace

void LightAnimation::awake() {
    // Replaces whatever scene data put in the field with the light on this object. If there is
    // none, nothing is reported here; run() ends at its first read of the field.
    LightIntensity = engine::Ref<engine::Light>(game_object().get_component<engine::Light>());
    if (EmissiveObjects.empty()) {
        objectsAdded = false;
        return;
    }
    // The first mesh's emission colour becomes the base for all the listed meshes. It has to be
    // read before run() starts, since run() overwrites that same material property.
    startColor = steps::need(*this, EmissiveObjects.front(), "EmissiveObjects")
                     .material()
                     .color("_EmissionColor");
    objectsAdded = true;
}

void LightAnimation::start() {
    start_routine(run());
}

engine::Routine LightAnimation::run() {
    // The resting brightness is read once and each target is measured down from it, so the random
    // steps cannot add up to a drift. With a start of 1.0 and _randomIntensity 0.2, targets lie
    // between 0.8 and 1.0.
    StartIntensity = steps::need(*this, LightIntensity, "LightIntensity").intensity;
    for (;;) {
        const float from = steps::need(*this, LightIntensity, "LightIntensity").intensity;
        const float to = StartIntensity - random().range(0.0f, _randomIntensity);
        // One fade lasts about 1 / _speed seconds: at speed 5 and 0.02 s frames, t grows by 0.1 a
        // frame and the fade takes about ten frames. It stops just short of its target, and the
        // next fade starts from the value actually reached.
        for (float t = 0.0f; t < 1.0f;) {
            const float blended = from + (to - from) * std::clamp(t, 0.0f, 1.0f);
            steps::need(*this, LightIntensity, "LightIntensity").intensity = blended;
            // Scales the base colour, not the colour set last frame, so the glow follows the light
            // without compounding.
            const glm::vec4 emission = startColor * linear_to_gamma(blended * intensityMultiplier);
            if (objectsAdded) {
                for (const auto& renderer : EmissiveObjects) {
                    steps::need(*this, renderer, "EmissiveObjects")
                        .material()
                        .set_color("_EmissionColor", emission);
                }
            }
            t += time().delta_time() * _speed;
            co_await engine::next_frame();
        }
        co_await engine::next_frame();
    }
}

void LightRays::start() {
    engine::MaterialInstance& material =
        own<engine::MeshRenderer>(*this, "MeshRenderer").material();
    // AlignWithSunDirection gates the colour as well as the rotation: when it is off,
    // GetColorFromSun has no effect. Without a sun the mesh keeps both, and only the noise offset
    // below is set.
    engine::GameObject* sun = AlignWithSunDirection ? world().find_with_tag(sunTag) : nullptr;
    if (sun) {
        Sun = engine::Ref<engine::Light>(sun->get_component<engine::Light>());
        transform().set_rotation(sun->transform().rotation());
        if (GetColorFromSun) {
            material.set_color("_Color", steps::need(*this, Sun, "Sun").color);
        }
    }
    const float x = random().range(0.0f, 1.0f);
    const float y = random().range(0.0f, 1.0f);
    material.set_texture_offset("_Noise", {x, y});
}

void ParticlesAutoColor::awake() {
    engine::GameObject* sun = world().find_with_tag("Sun");
    engine::Light* sun_light = sun != nullptr ? sun->get_component<engine::Light>() : nullptr;
    // Tested before the particle system is looked up, so an object without one is reported only
    // when there is a colour to give it.
    if (!UseSunColor || sun_light == nullptr) {
        return;
    }
    engine::ParticleSystem* system = game_object().get_component<engine::ParticleSystem>();
    if (system == nullptr) {
        log().errorf("{}/ParticlesAutoColor: field '_particleSys': the object has no particle "
                     "system to colour",
                     game_object().path());
        return;
    }
    _particleSys = engine::Ref(system);
    // The alpha is saved because the whole start colour is replaced below, while the sun gives
    // only red, green and blue.
    const float alpha = system->startColor.a;
    system->emissionEnabled = false;
    system->stop();
    Sun = engine::Ref(sun_light);
    system->startColor = glm::vec4(glm::vec3(sun_light->color), alpha);
    // Emission is switched on whatever it was before, so a system set up with emission off starts
    // to emit here.
    system->emissionEnabled = true;
    system->play();
}

void Clouds_Rotation::update() {
    const float degrees = Speed * time().delta_time();
    // The new turn stands on the left of the current rotation, which makes it act about the
    // world's axis even when the object is tilted; on the right it would turn about the object's
    // own. Speed is in degrees per second: 2 over a 0.5 s frame gives 1 degree.
    transform().set_rotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) *
                             transform().rotation());
}

} // namespace game
