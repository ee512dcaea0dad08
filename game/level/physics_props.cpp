// Physics props.
#include "game/level/physics_props.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/random.hpp"
#include "engine/core/error.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/level/level_steps.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

namespace {
// Impacts faster than this spin the prop and sound.
constexpr float k_hard_impact = 2.0f;
// Applied to angles of 0 to 360, so each spin component ends up between 0 and 54 before its sign
// is chosen.
constexpr float k_spin_scale = 0.15f;
constexpr float k_max_angular_speed = 100.0f;

// Fetches a component from the object a field points at, not from the script's own object. The
// lookup goes by T alone; the last argument is just the wording for the error, so the two must be
// kept in step by hand.
template <class T>
T& need_on(const engine::Component& self, engine::GameObject& object, const std::string_view field,
           const char* what) {
    if (T* c = object.get_component<T>()) {
        return *c;
    }
    throw engine::EngineError(steps::where(self, field) + " (" + object.path() + ") has no " +
                              what);
}
} // namespace

// Rows fired by a trigger leave here and wait for on_trigger_stay. Of the other two,
// ForceObjectSaund plays on OBJSaund and ForceStartOBJ on the prop's own source.
void ForceProp::start() {
    if (row_->by_trigger) {
        return;
    }
    engine::AudioSource& source =
        row_->own_source
            ? steps::need(*this, OBJSaund, "OBJSaund")
            : need_on<engine::AudioSource>(*this, steps::need(*this, OBJPref, "OBJPref"), "OBJPref",
                                           "AudioSource");
    push(source);
}

void ForceProp::on_trigger_stay(engine::Collider& other) {
    if (!row_->by_trigger || state != EventDoorState::awakeTrigger ||
        other.game_object().tag() != "Player") {
        return;
    }
    // Fires once, even when the prop's data is bad.
    state = EventDoorState::inTrigger;
    engine::GameObject& prop = steps::need(*this, OBJPref, "OBJPref");
    push(need_on<engine::AudioSource>(*this, prop, "OBJPref", "AudioSource"));
    // Comes last because push reads the clip, the force and the torque from this component.
    world().destroy(game_object());
}

// All references are looked up before anything happens, so a prop without a rigid body raises its
// error before a sound is heard or a force applied.
void ForceProp::push(engine::AudioSource& source) {
    const engine::AudioClip& clip = level::need(*this, OBJAction, "OBJAction");
    engine::GameObject& prop = steps::need(*this, OBJPref, "OBJPref");
    engine::Rigidbody& body = need_on<engine::Rigidbody>(*this, prop, "OBJPref", "Rigidbody");
    source.play_one_shot(&clip);
    body.add_force({x, y, z});
    body.add_torque({x1, y1, z1});
}

// Replaces whatever the two references held with the components on this object. A missing audio
// source is tolerated and only makes impacts silent, while the body is required from on_enable
// onwards.
void mn_FallingObject::awake() {
    m_Rigidbody = engine::Ref<engine::Rigidbody>(game_object().get_component<engine::Rigidbody>());
    engine::AudioSource* source = game_object().get_component<engine::AudioSource>();
    m_Audio = engine::Ref<engine::AudioSource>(source);
    if (source) {
        source->play_on_awake = false;
    }
}

// Puts the prop back at rest and turns its collider on again, which a soft contact may have
// switched off, so an object that is disabled and enabled starts afresh.
void mn_FallingObject::on_enable() {
    engine::Rigidbody& body = steps::need(*this, m_Rigidbody, "m_Rigidbody");
    body.maxAngularVelocity = k_max_angular_speed;
    body.set_velocity(glm::vec3(0.0f));
    body.set_angular_velocity(glm::vec3(0.0f));
    if (engine::Collider* collider = game_object().get_component<engine::Collider>()) {
        collider->set_enabled(true);
    }
}

void mn_FallingObject::on_collision_enter(const engine::Collision& collision) {
    const float speed = glm::length(collision.relative_velocity);
    // One draw serves both branches: the sign of the spin on a hard impact, the persistence test
    // on a soft one. A speed of exactly 2 counts as soft.
    const float v = random().value();
    if (speed > k_hard_impact) {
        glm::vec3 spin = glm::degrees(glm::eulerAngles(random().rotation()));
        // Euler angles of a rotation read back in -180..180; the spin takes them as 0..360.
        for (int i = 0; i < 3; ++i) {
            if (spin[i] < 0.0f) {
                spin[i] += 360.0f;
            }
        }
        // An angle of -90 has become 270 by now and gives 40.5; a draw above 0.5 then flips all
        // three components together, to -40.5 here.
        spin *= k_spin_scale;
        if (v > 0.5f) {
            spin = -spin;
        }
        steps::need(*this, m_Rigidbody, "m_Rigidbody").add_relative_torque(spin);
        engine::AudioSource* source = m_Audio.get();
        if (source && !m_BounceSounds.empty()) {
            // Ties the pitch to the time scale, so at half speed the bounce sounds at half pitch.
            source->set_pitch(static_cast<float>(time().time_scale));
            // Relies on the integer range leaving out its upper bound: three sounds give an index
            // of 0, 1 or 2.
            const auto pick = static_cast<std::size_t>(
                random().range(0, static_cast<int>(m_BounceSounds.size())));
            source->play_one_shot(&level::need(*this, m_BounceSounds[pick], "m_BounceSounds"));
        }
        return;
    }
    // With m_Persistence at 0.8, a draw of 0.9 switches the collider off and one of 0.5 keeps it.
    // Hard impacts have already returned, so they leave the collider alone.
    if (v > m_Persistence) {
        if (engine::Collider* collider = game_object().get_component<engine::Collider>()) {
            collider->set_enabled(false);
        }
    }
}

} // namespace game
