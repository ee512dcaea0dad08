// A grab-and-examine item: when the player uses it, it glides to a place in front of the
// camera, the player stops, and touch drags turn it about the camera's axes; using it again
// lets it go and it glides back to where it lay. Scene-bound events fire at the start and end
// of each glide, so a scene can reveal something while the item is held.
//
// The held item's fire button is read even though the frozen player's gameplay input is off
// (the package's own query answers nothing then), so that "Attack" can release it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/event.hpp"
#include "kits/fpc/interaction.hpp"

namespace engine {
class AudioSource;
class Rigidbody;
} // namespace engine

namespace kits {
class FPInteractionManager;
class FPTouchLook;
} // namespace kits

namespace game {

class LookableItem : public kits::FPInteractable {
public:
    engine::EventList onStartGrab;
    engine::EventList onGrabbed;
    engine::EventList onStartPutAway;
    engine::EventList onPutAway;
    engine::ObjectRef pivot;
    float fetchSpeed = 0.2f;
    float lookSpeed = 5.0f;
    std::string lookLayer = "Weapon";
    std::string OnGrabText;
    engine::AssetRef<engine::Texture> GrabStateCrosshair;
    glm::vec3 lookPosition{0.0f};
    glm::vec3 lookRotation{0.0f};
    glm::vec2 SoundsPitch{1.0f, 1.5f};
    std::vector<engine::AssetRef<engine::AudioClip>> GrabSounds;
    std::vector<engine::AssetRef<engine::AudioClip>> DropSounds;

    void start() override;
    void update() override;
    bool TryInteract(kits::FPPlayerEventHandler* player) override;
    void FinishInteraction() override;
    void OnStop_SetWeapon();

    bool grabbed() const { return m_IsGrabbed; }
    bool fetching() const { return m_IsFetching; }
    // `pivot` when set, otherwise the item's own transform.
    engine::Transform& Transform() const;
    kits::FPPlayerEventHandler* FPPlayer() const { return m_Player.get(); }

private:
    void UpdateInput();
    void StartGrab();
    void StopGrab();
    engine::Routine Fetch();
    engine::Routine Turn();
    engine::Routine PutAway();
    void freeze(bool on) const;
    void set_interaction(bool on) const;
    void to_look_layer();
    void restore_layers();
    bool attack_down() const;
    engine::Collider* own_collider() const;
    engine::Rigidbody* body() const;

    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int defaultMask = 0;
    std::vector<std::pair<engine::ObjectRef, int>> childs; // direct children and their layers
    bool m_IsGrabbed = false;
    bool m_IsFetching = false;
    int m_LastWeaponEquipped = 0;
    float m_OriginalPitchDownLimit = 0.0f;
    bool m_DefaultGravity = true;
    float m_DefaultDrag = 0.0f;
    float m_DefaultAngularDrag = 0.0f;
    engine::Ref<kits::FPTouchLook> look;
    engine::Ref<kits::FPInteractionManager> m_InteractManager;
    engine::Ref<engine::AudioSource> m_Audio;
    engine::RoutineHandle fetch_;
};

} // namespace game
