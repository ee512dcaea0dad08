// The monster's senses and what the player carries to be perceived.
#include "game/creatures/sensors/sensors.hpp"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/json_read.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "kits/fpc/controller.hpp"

namespace game {
namespace Sensors {

namespace {

// Turns trigger overlaps into events that carry the provider concerned. AudioSensor and
// VisualSensor gather providers as they enter and drop them as they leave, while a routine started
// in on_enable keeps polling the list. TouchSensor raises its events straight from the overlap,
// and DamageSensor from a direct call. The lists hold handles that go empty when a provider is
// destroyed, so the helpers here search, remove and purge them. Listeners may change those lists
// or destroy a provider, which is why both routines walk a copy. curve_from_json stands apart and
// reads the loudness curves from scene data.
template <class P>
bool listed(const std::vector<engine::Ref<P>>& list, const P* provider) {
    return std::find(list.begin(), list.end(), provider) != list.end();
}

// Tells the caller whether anything was removed, so that an end event is raised only for a
// provider that was listed. Removing one match is enough, because each insertion in this file
// checks listed first.
template <class P>
bool unlist(std::vector<engine::Ref<P>>& list, const P* provider) {
    const auto it = std::find(list.begin(), list.end(), provider);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

// A destroyed provider can no longer be matched by pointer, so its empty handle has to be purged
// separately.
template <class P>
void drop_gone(std::vector<engine::Ref<P>>& list) {
    std::erase_if(list, [](const engine::Ref<P>& p) { return !p; });
}

// Widens the pointer to the common base, so listeners of all four senses receive the same type of
// handle.
engine::Value arg_of(engine::Component* provider) {
    return engine::Ref<engine::Component>(provider);
}

} // namespace

// ---------------------------------------------------------------- providers

void PlayerAudioSensorDataProvider::on_enable() {
    // The controller has to sit on the same object as this provider; otherwise GetVolume finds
    // none.
    characterController = game_object().get_component<kits::FPController>();
}

float PlayerAudioSensorDataProvider::GetVolume(const glm::vec3 position) const {
    const kits::FPController* controller = characterController.get();
    // Without a controller the volume is 0, which still counts as heard by a sensor whose
    // threshold is 0 or less.
    if (!controller) {
        return 0.0f;
    }
    const float distance = glm::length(transform().position() - position);
    // With the default curves, a distance of 2 and a speed of 5 give 0.8 * 10 = 8, which stays
    // below the default threshold of 10.
    return falloff.evaluate(distance) *
           runVolumeBySpeed.evaluate(glm::length(controller->velocity()));
}

glm::vec3 VisualSensorDataProvider::GetVisibilityPoint(const int index) const {
    // at() throws std::out_of_range for a bad index. A negative one turns into a huge unsigned
    // value and is caught the same way.
    return visibilityPoints.at(static_cast<std::size_t>(index));
}

// ---------------------------------------------------------------- hearing

void AudioSensor::on_enable() {
    hearing_ = start_routine(hear());
}

void AudioSensor::on_disable() {
    stop_routine(hearing_);
}

void AudioSensor::on_trigger_enter(engine::Collider& other) {
    auto* provider = other.game_object().get_component<AudioSensorDataProvider>();
    // An object can bring several colliders into the volume, and the check keeps its provider from
    // being listed twice.
    if (provider && !listed(dataProviders, provider)) {
        dataProviders.emplace_back(provider);
    }
}

void AudioSensor::on_trigger_exit(engine::Collider& other) {
    if (auto* provider = other.game_object().get_component<AudioSensorDataProvider>()) {
        unlist(dataProviders, provider);
    }
}

engine::Routine AudioSensor::hear() {
    while (true) {
        drop_gone(dataProviders);
        // A copy, for providers that come in meanwhile; one that has left the volume (or gone)
        // before its turn is passed over without a frame.
        const auto pass = dataProviders;
        for (const engine::Ref<AudioSensorDataProvider>& held : pass) {
            AudioSensorDataProvider* provider = held.get();
            if (!provider || !listed(dataProviders, provider)) {
                continue;
            }
            if (provider->GetVolume(transform().position()) >= threshold) {
                onDetected.invoke(world(), arg_of(provider));
            }
            // One provider is tested per frame, so a pass over three takes three frames plus the
            // rest below.
            co_await engine::next_frame();
        }
        // This wait also gives up control when the list is empty; without it the loop would spin
        // for ever within one frame.
        co_await engine::wait(0.3f);
    }
}

// ---------------------------------------------------------------- sight

VisualSensorDataProvider* VisualSensor::GetVisible(const int index) const {
    // look() rebuilds the visible list on each pass, so an index taken in one frame may not fit
    // the next.
    if (index < 0 || index >= VisibleCount()) {
        return nullptr;
    }
    return visible[static_cast<std::size_t>(index)].get();
}

void VisualSensor::on_enable() {
    looking_ = start_routine(look());
}

void VisualSensor::on_disable() {
    stop_routine(looking_);
}

void VisualSensor::on_trigger_enter(engine::Collider& other) {
    auto* provider = other.game_object().get_component<VisualSensorDataProvider>();
    if (provider && !listed(dataProviders, provider)) {
        dataProviders.emplace_back(provider);
    }
}

void VisualSensor::on_trigger_exit(engine::Collider& other) {
    auto* provider = other.game_object().get_component<VisualSensorDataProvider>();
    if (!provider) {
        return;
    }
    // Leaving the volume counts as going out of sight even with a clear line, since look() will no
    // longer test this provider. One that was never seen raises nothing.
    if (unlist(potentiallyVisible, provider)) {
        onBecomeInvisible.invoke(world(), arg_of(provider));
    }
    unlist(dataProviders, provider);
}

bool VisualSensor::sees(const VisualSensorDataProvider& provider, const glm::vec3 point) const {
    if (!provider.IsDetecting(*this)) {
        return false;
    }
    const glm::vec3 from = transform().position();
    const glm::vec3 direction = point - from;
    const float length = glm::length(direction);
    // A point on top of the sensor is taken as seen, which also avoids dividing by a zero length.
    if (length <= 1e-5f) {
        return true;
    }
    // The cast ends at the point itself, so a wall behind the provider does not count. Any hit
    // before that means the point is hidden.
    return !engine::physics(world()).sphere_cast(from, minHole, direction / length, length,
                                                 visibilityBlockers, false);
}

engine::Routine VisualSensor::look() {
    while (true) {
        // visible starts empty on each pass, while potentiallyVisible carries over and is what a
        // new result is compared with to decide whether an event is due.
        visible.clear();
        drop_gone(potentiallyVisible);
        const auto providers = dataProviders;
        for (const engine::Ref<VisualSensorDataProvider>& held : providers) {
            VisualSensorDataProvider* provider = held.get();
            if (!provider) {
                continue;
            }
            for (const glm::vec3& local : provider->visibilityPoints) {
                // A listener may have destroyed it.
                if (!held) {
                    break;
                }
                // Points move and turn with the provider: (0, 1.6, 0) on an unrotated, unscaled
                // provider at (3, 0, 0) is tested at (3, 1.6, 0).
                if (sees(*provider, provider->transform().transform_point(local))) {
                    if (!listed(visible, provider)) {
                        visible.emplace_back(provider);
                    }
                    if (!listed(potentiallyVisible, provider)) {
                        // Listed before the event is raised, so the event comes once on the change
                        // and not in every frame of sight.
                        potentiallyVisible.emplace_back(provider);
                        onBecomeVisible.invoke(world(), arg_of(provider));
                    }
                } else if (unlist(potentiallyVisible, provider)) {
                    onBecomeInvisible.invoke(world(), arg_of(provider));
                }
            }
        }
        drop_gone(dataProviders);
        co_await engine::next_frame();
    }
}

// ---------------------------------------------------------------- touch and damage

void TouchSensor::on_trigger_enter(engine::Collider& other) {
    auto* provider = other.game_object().get_component<TouchSensorDataProvider>();
    if (provider && !listed(providers, provider)) {
        providers.emplace_back(provider);
        onTouchStart.invoke(world(), arg_of(provider));
    }
}

void TouchSensor::on_trigger_exit(engine::Collider& other) {
    auto* provider = other.game_object().get_component<TouchSensorDataProvider>();
    if (provider && unlist(providers, provider)) {
        onTouchEnd.invoke(world(), arg_of(provider));
    }
}

void DamageSensor::HandleDamage(DamageSensorDataProvider* provider) {
    // Nothing is remembered between calls, so repeated hits by one provider each raise the event.
    onDamage.invoke(world(), arg_of(provider));
}

// ---------------------------------------------------------------- curves in scene data

engine::Curve curve_from_json(const nlohmann::json& j) {
    // Keys given as [time, value] only make a straight line from key to key.
    const bool plain = j.is_array() && std::all_of(j.begin(), j.end(), [](const nlohmann::json& k) {
                           // A number beyond a float falls through to the full reader, which names
                           // it.
                           return k.is_array() && k.size() == 2 && engine::json_float(k[0]) &&
                                  engine::json_float(k[1]);
                       });
    // An empty array also passes as plain, because all_of holds for no elements, and gives a curve
    // without keys.
    if (plain) {
        std::vector<engine::CurveKey> keys;
        for (const nlohmann::json& k : j) {
            keys.push_back({*engine::json_float(k[0]), *engine::json_float(k[1]), 0.0f, 0.0f});
        }
        // Slopes are taken between neighbours, so the keys must be in time order first. The stable
        // sort keeps keys with equal times in the order they were written.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const float span = keys[i + 1].time - keys[i].time;
            // For [[0, 1], [10, 0]] the span is 10 and the slope -0.1, set on both ends of the
            // segment. Two keys at the same time get slope 0 instead of a division by zero.
            const float slope = span > 0.0f ? (keys[i + 1].value - keys[i].value) / span : 0.0f;
            keys[i].out_tangent = slope;
            keys[i + 1].in_tangent = slope;
        }
        return engine::Curve(std::move(keys));
    }
    std::string error;
    engine::Curve curve = engine::Curve::from_json(j, error);
    // The reader reports trouble through a string; throwing here stops a faulty curve from being
    // returned.
    if (!error.empty()) {
        throw engine::FieldError(error);
    }
    return curve;
}

} // namespace Sensors
} // namespace game
