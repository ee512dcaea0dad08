// Physics props: a prop given one push and spin with a sound, either when the player stands in
// a trigger or when its object starts (three sister scripts, one core and a table), and a prop
// that clatters, spinning and playing a bounce sound on hard impacts.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"

namespace game {

enum class EventDoorState { awakeTrigger = 0, inTrigger = 1 };

struct ForcePropRow {
    std::string_view name; // the class name scene data uses
    bool by_trigger;       // fires on the player's first stay in its trigger, else at start
    bool own_source;       // plays on OBJSaund rather than on the prop's source
};

// clang-format off
inline constexpr std::array<ForcePropRow, 3> k_force_prop_rows = {{
    // class             trigger OBJSaund
    {"ForceOBJ",         true,   false},
    {"ForceObjectSaund", false,  true},
    {"ForceStartOBJ",    false,  false},
}};
// clang-format on

class ForceProp final : public engine::Component {
public:
    explicit ForceProp(const ForcePropRow& row) : row_(&row) {}
    const ForcePropRow& row() const { return *row_; }

    engine::AssetRef<engine::AudioClip> OBJAction;
    engine::ObjectRef OBJPref; // the prop: a rigid body and an audio source
    engine::Ref<engine::AudioSource> OBJSaund;
    float x = 0.0f, y = 0.0f, z = 0.0f;    // the force
    float x1 = 0.0f, y1 = 0.0f, z1 = 0.0f; // the torque
    EventDoorState state = EventDoorState::awakeTrigger;

    void start() override;
    void on_trigger_stay(engine::Collider& other) override;

private:
    void push(engine::AudioSource& source);

    const ForcePropRow* row_;
};

class mn_FallingObject final : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::AudioSource> m_Audio;
    float m_Persistence = 1.0f;
    std::vector<engine::AssetRef<engine::AudioClip>> m_BounceSounds;

    void awake() override;
    void on_enable() override;
    void on_collision_enter(const engine::Collision& collision) override;
};

} // namespace game
