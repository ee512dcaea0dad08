// Small effects on the player: the freezer that stops the first-person player and lets it go,
// the camera shake raised for the first seconds of a scene, a noise shake of an object's
// position, footsteps chosen by the ground under the player, and the counter of device shakes
// that lives for the whole run, is stored and is shown in a text.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/physics.hpp"

namespace engine {
class AudioSource;
class FieldContext;
class Text;
class Random;
} // namespace engine

namespace kits {
class FPCamera;
class FPController;
class FPInput;
class FPPlayerEventHandler;
class FPSimpleCrosshair;
class FPSimpleHUD;
} // namespace kits

namespace game {

class FPFreezePlayer : public engine::Component {
public:
    bool hideHUD = true;
    bool freezeDuringConversations = true;
    engine::Ref<kits::FPController> fpController;
    engine::Ref<kits::FPCamera> fpCamera;
    engine::Ref<kits::FPPlayerEventHandler> fpPlayerEventHandler;
    engine::Ref<kits::FPInput> fpInput;
    engine::Ref<kits::FPSimpleHUD> fpHUD;
    engine::Ref<kits::FPSimpleCrosshair> fpCrosshair;
    bool wasCrosshairVisible = false;
    bool wasCursorLocked = false;

    void awake() override;
    void Freeze();
    void Unfreeze();
    void OnConversationStart(engine::GameObject* actor);
    void OnConversationEnd(engine::GameObject* actor);

private:
    engine::Routine note_cursor();
};

class CameraSnake : public engine::Component {
public:
    engine::ObjectRef PlayerCamera;

    void start() override { StartSN(); }
    void StartSN();
    void StopSN();

private:
    kits::FPCamera* camera() const;
    engine::Routine stop_later();
};

// A source of smooth noise in about -1..1 that moves on at its speed.
struct Noise {
    glm::vec2 seed{0.0f};
    float speed = 0.0f;

    Noise() = default;
    Noise(engine::Random& random, float speed);
    float Update(float delta_time);
};

class CameraShake : public engine::Component {
public:
    float bigRadius = 3.0f;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2.0f;

    void start() override;
    void update() override;

private:
    engine::Transform* myTransform = nullptr;
    glm::vec3 initPos{0.0f};
    Noise noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;
};

class FootStepSound : public engine::Component {
public:
    engine::ObjectRef RayGo;
    std::vector<engine::AssetRef<engine::AudioClip>> clipsMetal;
    std::vector<engine::AssetRef<engine::AudioClip>> clipsTree;
    std::vector<engine::AssetRef<engine::AudioClip>> clipsGrass;
    std::vector<engine::AssetRef<engine::AudioClip>> clipsDirt;
    std::vector<engine::AssetRef<engine::AudioClip>> clipsWater;
    float dist = 2.0f;
    engine::Ref<engine::AudioSource> AS;
    float PitchWalk = 0.0f;
    float PitchRun = 0.0f;
    int go = 0, go1 = 0, go2 = 0, go3 = 0, go4 = 0;
    std::optional<engine::RaycastHit> hit;

    void start() override;
    void update() override;
};

class Shake;

// The count's text on the canvas.
struct ShakeView {
    engine::Ref<engine::Text> counter;

    void Initialize(Shake& shake);
    void UpdateText(int count) const;

    static ShakeView field_from_json(const nlohmann::json& j, engine::FieldContext& ctx);

private:
    Shake* shake_ = nullptr;
    std::uint64_t listener_ = 0;
};

class Shake : public engine::Component {
public:
    static inline engine::Ref<Shake> instance;
    static Shake* Instance() { return instance.get(); }
    static void reset_statics() { instance.reset(); }

    ShakeView view;
    float measuredPeriod = 0.5f;
    float accelerationThreshold = 1.2f;
    float timer = 0.0f;
    std::vector<glm::vec3> acceleration;
    engine::Signal<int> OnUpdateAccelerationCounter;

    int AccelerationCounter() const { return accelerationCounter; }
    void set_AccelerationCounter(int count);
    void ResetCounter();

    void awake() override;
    void on_destroy() override;

private:
    engine::Routine measure();
    int accelerationCounter = 0;
    bool live_ = false;
};

} // namespace game
