// Freezing the player, camera shakes, footsteps and the device-shake counter.
#include "game/player/player_effects.hpp"

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/base/noise.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/canvas.hpp"
#include "engine/input/input.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/controller.hpp"
#include "kits/fpc/hud.hpp"
#include "kits/fpc/input.hpp"
#include "kits/fpc/player_event_handler.hpp"

namespace game {

namespace {
// Stops and releases the first-person player, shakes a camera or an object, plays footsteps and
// counts shakes of the device; these effects share no state with one another. Freezing notes the
// crosshair and cursor as it takes them away, and unfreezing reads those notes, so the two calls
// belong in pairs. The shake counter restores its stored count, gathers acceleration samples in a
// routine and sends new counts through a signal to its text view.
constexpr const char* k_freeze = "Freeze";
constexpr const char* k_counter_key = "AccelerationCounter";

// A reference already set wins; the search through this object and its children is the fallback.
// When that finds nothing the reference stays empty, which is why Freeze and Unfreeze test each
// one.
template <class T>
void find_if_unset(engine::Ref<T>& ref, const engine::GameObject& self) {
    if (!ref) {
        ref = engine::Ref<T>(self.get_component_in_children<T>(true));
    }
}
} // namespace

// ---- freezer ----

void FPFreezePlayer::awake() {
    find_if_unset(fpController, game_object());
    find_if_unset(fpCamera, game_object());
    find_if_unset(fpPlayerEventHandler, game_object());
    find_if_unset(fpInput, game_object());
    find_if_unset(fpHUD, game_object());
    find_if_unset(fpCrosshair, game_object());
}

void FPFreezePlayer::Freeze() {
    if (kits::FPPlayerEventHandler* events = fpPlayerEventHandler.get()) {
        events->Attack.stop();
    }
    if (kits::FPController* controller = fpController.get()) {
        controller->set_state(k_freeze, true);
        controller->Stop();
    }
    kits::FPSimpleCrosshair* crosshair = fpCrosshair.get();
    // Read before the crosshair is switched off below; afterwards it would read false and Unfreeze
    // would leave the crosshair hidden.
    wasCrosshairVisible = crosshair != nullptr && crosshair->enabled();
    if (crosshair != nullptr) {
        crosshair->set_enabled(false);
    }
    if (kits::FPCamera* camera = fpCamera.get()) {
        camera->set_state(k_freeze, true);
    }
    if (kits::FPInput* in = fpInput.get()) {
        in->set_enabled(false);
    }
    if (kits::FPSimpleHUD* hud = fpHUD.get(); hud && hideHUD) {
        hud->set_enabled(false);
    }
    start_routine(note_cursor()); // an unfreeze before it leaves it to come
}

// Waits one frame, then notes the lock before releasing it; in the other order wasCursorLocked
// would be false and Unfreeze could not lock the cursor again.
engine::Routine FPFreezePlayer::note_cursor() {
    co_await engine::next_frame();
    engine::InputSystem& in = engine::input(world());
    wasCursorLocked = in.cursor_locked();
    in.set_cursor_locked(false);
}

void FPFreezePlayer::Unfreeze() {
    if (kits::FPController* controller = fpController.get()) {
        controller->set_state(k_freeze, false);
    }
    if (kits::FPSimpleCrosshair* crosshair = fpCrosshair.get(); crosshair && wasCrosshairVisible) {
        crosshair->set_enabled(true);
    }
    if (kits::FPCamera* camera = fpCamera.get()) {
        camera->set_state(k_freeze, false);
    }
    if (kits::FPInput* in = fpInput.get()) {
        in->set_enabled(true);
    }
    if (kits::FPSimpleHUD* hud = fpHUD.get(); hud && hideHUD) {
        hud->set_enabled(true);
    }
    engine::input(world()).set_cursor_locked(wasCursorLocked);
}

void FPFreezePlayer::OnConversationStart(engine::GameObject* /*actor*/) {
    if (freezeDuringConversations) {
        Freeze();
    }
}

void FPFreezePlayer::OnConversationEnd(engine::GameObject* /*actor*/) {
    if (freezeDuringConversations) {
        Unfreeze();
    }
}

// ---- start-of-scene camera shake ----

kits::FPCamera* CameraSnake::camera() const {
    const engine::GameObject* o = PlayerCamera.get();
    kits::FPCamera* c = o ? o->get_component<kits::FPCamera>() : nullptr;
    if (c == nullptr) {
        log().warnf("{}: CameraSnake field 'PlayerCamera' names no object with an FPCamera",
                    game_object().path());
    }
    return c;
}

// The raised values last 7 seconds; StopSN then writes fixed values, not the ones the camera had
// before.
void CameraSnake::StartSN() {
    if (kits::FPCamera* c = camera()) {
        c->shakeSpeed = 1.81f;
        c->headBobLimit = 400.0f;
    }
    start_routine(stop_later());
}

engine::Routine CameraSnake::stop_later() {
    co_await engine::wait(7.0f);
    StopSN();
}

void CameraSnake::StopSN() {
    if (kits::FPCamera* c = camera()) {
        c->shakeSpeed = 0.1f;
        c->headBobLimit = 100.0f;
    }
}

// ---- position shake ----

Noise::Noise(engine::Random& random, const float noise_speed) : speed(noise_speed) {
    seed.x = random.value();
    seed.y = random.value();
}

// Moves both coordinates by the same step, so the samples follow a diagonal through the noise; at
// speed 0.5 and a 0.02 s frame the step is 0.01. The result is stretched about zero: a noise value
// of 0.75 gives 0.5, and 0.5 gives 0.
float Noise::Update(const float delta_time) {
    seed += glm::vec2(speed * delta_time);
    return 2.0f * engine::perlin_noise(seed.x, seed.y) - 1.0f;
}

void CameraShake::start() {
    myTransform = &transform();
    // The shake is an offset from this fixed point, so it does not drift; update overwrites
    // whatever else has moved the object since.
    initPos = myTransform->position();
    noiseBigX = Noise(random(), bigSpeed);
    noiseBigY = Noise(random(), bigSpeed);
    noiseSmallX = Noise(random(), smallSpeed);
    noiseSmallY = Noise(random(), smallSpeed);
}

void CameraShake::update() {
    const float dt = time().delta_time();
    const float x = noiseBigX.Update(dt) * bigRadius + noiseSmallX.Update(dt) * smallRadius;
    const float y = noiseBigY.Update(dt) * bigRadius + noiseSmallY.Update(dt) * smallRadius;
    myTransform->set_position(initPos + glm::vec3(x, y, 0.0f));
}

// ---- footsteps ----

void FootStepSound::start() {
    if (!AS || !RayGo) {
        log().errorf("{}: FootStepSound field '{}' names nothing; the footsteps stay off",
                     game_object().path(), AS ? "RayGo" : "AS");
        // update uses AS and RayGo without a test, so the component must be off when either is
        // missing.
        set_enabled(false);
    }
}

void FootStepSound::update() {
    engine::AudioSource& source = *AS;
    const engine::InputSystem& in = engine::input(world());
    // Running needs LeftShift together with W; LeftShift with only another direction keeps the
    // walking pitch.
    source.set_pitch(in.key("LeftShift") && in.key("W") ? PitchRun : PitchWalk);
    if (!(in.key("W") || in.key("S") || in.key("A") || in.key("D"))) {
        source.set_clip(nullptr);
        source.stop();
        go = 0;
        return;
    }
    hit =
        engine::physics(world()).raycast(RayGo->transform().position(), {0.0f, -1.0f, 0.0f}, dist);
    const engine::GameObject* ground = hit ? hit->game_object() : nullptr;
    if (ground == nullptr) {
        return;
    }
    struct Row {
        const char* tag;
        const std::vector<engine::AssetRef<engine::AudioClip>>* clips;
        int* flag;
    };
    const Row rows[] = {{"Metal", &clipsMetal, &go},
                        {"Tree", &clipsTree, &go1},
                        {"Grass", &clipsGrass, &go2},
                        {"Dirt", &clipsDirt, &go3},
                        {"Water", &clipsWater, &go4}};
    const Row* chosen = nullptr;
    for (const Row& row : rows) {
        if (ground->compare_tag(row.tag)) {
            chosen = &row;
        }
    }
    if (chosen == nullptr) {
        source.stop();
    } else {
        // A flag of 0 has the old clip dropped once; setting it to 1 keeps the following frames on
        // this ground from dropping the clip they play.
        if (*chosen->flag == 0) {
            source.set_clip(nullptr);
            *chosen->flag = 1;
        }
        const auto& clips = *chosen->clips;
        // A new clip is drawn once the last has ended, so steps do not overlap. The draw excludes
        // size(), which keeps the index in range.
        if (!source.is_playing() && !clips.empty()) {
            source.set_clip(
                clips[static_cast<std::size_t>(random().range(0, static_cast<int>(clips.size())))]
                    .get());
            source.play();
        }
    }
    // Clears the other grounds' flags, so coming back to one counts as a new arrival; with no
    // ground chosen all five are cleared.
    for (const Row& row : rows) {
        if (&row != chosen) {
            *row.flag = 0;
        }
    }
}

// ---- device-shake counter ----

ShakeView ShakeView::field_from_json(const nlohmann::json& j, engine::FieldContext& ctx) {
    if (!j.is_object()) {
        throw engine::FieldError("a shake view is {\"counter\": <text>}");
    }
    ShakeView v;
    for (const auto& [key, value] : j.items()) {
        if (key != "counter") {
            throw engine::FieldError("unknown shake view key '" + key + "'");
        }
        v.counter = engine::FieldTraits<engine::Ref<engine::Text>>::from_json(value, ctx);
    }
    return v;
}

// Shows the present count at once, then follows the signal. An earlier connection is cut first, so
// the view listens to one counter at a time. The listener holds this view's address, so the view
// must stay where it is while connected.
void ShakeView::Initialize(Shake& shake) {
    UpdateText(shake.AccelerationCounter());
    if (shake_ != nullptr) {
        shake_->OnUpdateAccelerationCounter.disconnect(listener_);
    }
    shake_ = &shake;
    listener_ =
        shake.OnUpdateAccelerationCounter.connect([this](const int count) { UpdateText(count); });
}

void ShakeView::UpdateText(const int count) const {
    if (engine::Text* text = counter.get()) {
        text->text = std::to_string(count);
    }
}

void Shake::set_AccelerationCounter(const int count) {
    accelerationCounter = count;
    OnUpdateAccelerationCounter.emit(count);
}

// The first live instance wins: a second one destroys its object and returns before live_ is set,
// so its on_destroy leaves the stored count alone. The count is restored before the view is
// connected, so the text opens with the stored number.
void Shake::awake() {
    if (Instance() != nullptr && Instance() != this) {
        world().destroy(game_object());
        return;
    }
    if (prefs().has(k_counter_key)) {
        accelerationCounter = prefs().get_int(k_counter_key);
    }
    instance = engine::Ref<Shake>(this);
    live_ = true;
    world().keep(game_object());
    view.Initialize(*this);
    start_routine(measure());
}

// Adds at most one to the count per period: with 0.5 s, five strong samples in one window count as
// one shake. A sample of (1, 0.8, 0) has length 1.28 and passes a threshold of 1.2; (0, 1, 0) does
// not.
engine::Routine Shake::measure() {
    bool first = true;
    while (true) {
        if (!first) {
            timer += time().delta_time();
        }
        first = false;
        for (const engine::AccelerationEvent& e : engine::input(world()).acceleration_events()) {
            acceleration.push_back(e.acceleration);
        }
        if (timer > measuredPeriod) {
            for (const glm::vec3& a : acceleration) {
                if (glm::length(a) > accelerationThreshold) {
                    set_AccelerationCounter(accelerationCounter + 1);
                    break;
                }
            }
            timer = 0.0f;
            acceleration.clear();
        }
        co_await engine::end_of_frame();
    }
}

void Shake::on_destroy() {
    if (!live_) {
        return;
    }
    prefs().set_int(k_counter_key, accelerationCounter);
    prefs().save();
}

// Goes through the setter so that the text shows 0 too; the key is written again when the live
// counter is destroyed.
void Shake::ResetCounter() {
    set_AccelerationCounter(0);
    prefs().delete_key(k_counter_key);
}

} // namespace game
