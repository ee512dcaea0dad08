// The chapters' light and sky: lamps that flicker for ever, lamps that die after a delay, the lamp
// the player taps on and off, lightning with thunder, clouds that turn and particle effects in
// the sun's colour.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"

namespace game {

// The flicker loops differ only in whether they switch a lit and a dark lamp model too.
struct FlickerRow {
    std::string_view name;
    bool models; // Lamp and LampOFF follow the light
};

std::span<const FlickerRow> flicker_rows();

class LightFlicker final : public engine::Component {
public:
    explicit LightFlicker(const FlickerRow& row) : row_(row) {}

    float minFlickerSpeed = 0.01f;
    float maxFlickerSpeed = 0.1f;
    float minLightIntensity = 0.0f;
    float maxLightIntensity = 1.0f;
    engine::ObjectRef Lamp;
    engine::ObjectRef LampOFF;

    void start() override;

private:
    engine::Routine run();
    const FlickerRow& row_;
};

// The lit lamp goes dark vremya seconds after the start.
class LampCrash final : public engine::Component {
public:
    engine::ObjectRef LampGorit;
    engine::ObjectRef LampOFF;
    float vremya = 0.0f;

    void start() override;

private:
    engine::Routine run();
};

// Two lamps go out one after the other.
class LampL5 final : public engine::Component {
public:
    engine::ObjectRef L1ON;
    engine::ObjectRef L1OFF;
    engine::ObjectRef L2ON;
    engine::ObjectRef L2OFF;

    void start() override;

private:
    engine::Routine run();
};

// A lamp the player taps on and off; its collider stays off while it switches.
class LampaConfig final : public engine::Component {
public:
    engine::ObjectRef LampRoot;
    engine::ObjectRef LampOFFpicap;
    bool lampclose = true;
    engine::AssetRef<engine::AudioClip> openSound;
    engine::AssetRef<engine::AudioClip> closeSound;
    float openvolum = 0.0f;
    float closevolum = 0.0f;
    engine::ObjectRef LampOFF;
    engine::ObjectRef LampON;

    void Picap();
    engine::Routine Open();
    engine::Routine Close();

private:
    void play(const engine::AssetRef<engine::AudioClip>& clip, std::string_view field,
              float volume);
};

// A flash at random intervals with a thunder clip near its end; each enabling starts a loop.
class Lightning final : public engine::Component {
public:
    float offMin = 5.0f;
    float offMax = 30.0f;
    float onMin = 0.05f;
    float onMax = 0.1f;
    engine::ObjectRef lightning;
    std::vector<engine::AssetRef<engine::AudioClip>> Thunder;

    void on_enable() override;

private:
    engine::Routine run();
};

// A light whose intensity wavers just below where it began, its emissive lamp meshes glowing
// along with it.
class LightAnimation final : public engine::Component {
public:
    engine::Ref<engine::Light> LightIntensity;
    float StartIntensity = 0.0f;
    float _speed = 5.0f;
    float _randomIntensity = 0.2f;
    float intensityMultiplier = 1.0f;
    std::vector<engine::Ref<engine::MeshRenderer>> EmissiveObjects;
    glm::vec4 startColor{0.0f};
    bool objectsAdded = true;

    void awake() override;
    void start() override;

private:
    engine::Routine run();
};

// A light-ray mesh turned to the sun, optionally in its colour, with its noise at a random place.
class LightRays final : public engine::Component {
public:
    engine::Ref<engine::Light> Sun;
    bool AlignWithSunDirection = true;
    bool GetColorFromSun = false;
    std::string sunTag = "Sun";

    void start() override;
};

// Gives the particle system of its object the colour of the sun's light (keeping its own
// alpha) when it wakes, and plays it again. Without a sun it does nothing; without a particle
// system on its object it says so in one line and does nothing.
class ParticlesAutoColor final : public engine::Component {
public:
    engine::Ref<engine::Light> Sun;
    engine::Ref<engine::ParticleSystem> _particleSys;
    bool UseSunColor = true;

    void awake() override;
};

// Turns its object about the world's up axis.
class Clouds_Rotation final : public engine::Component {
public:
    float Speed = 0.0f;

    void update() override;
};

} // namespace game
