// Taking an item into the view, turning it by touch and putting it back.
#include "game/player/lookable_item.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/base/math.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "kits/fpc/camera.hpp"
#include "kits/fpc/controller.hpp"
#include "kits/fpc/input.hpp"
#include "kits/fpc/player_event_handler.hpp"
#include "kits/fpc/touch_controls.hpp"
#include "kits/fpc/utilities.hpp"
#include "kits/fpc/weapon_handler.hpp"

namespace game {

namespace {

// An item the player uses is brought before the camera, turned by touch and sent back to its
// starting pose. TryInteract toggles between StartGrab and StopGrab. A grab first switches the
// player to weapon 0: if another was in hand, Fetch waits for OnStop_SetWeapon, otherwise it
// starts directly. Fetch glides the item in and hands over to Turn; StopGrab ends both and starts
// PutAway, which glides the item home and gives the controls back. start must have run before,
// since it notes the pose, layer and physics settings that are restored.
constexpr float k_arrive_distance = 0.02f;
constexpr float k_arrive_degrees = 1.0f;

float degrees_between(const glm::quat& a, const glm::quat& b) {
    // The absolute value is needed because q and -q are the same rotation, and the cap keeps a dot
    // product rounded just above 1 from making acos return NaN. A dot product of 0.99996 gives
    // about 1 degree.
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// One step of a glide; true once it has arrived (and snapped onto the pose).
bool glide(engine::Transform& t, const glm::vec3& position, const glm::quat& rotation,
           const float step) {
    // A step covers a fraction of what is left, so the glide alone would only creep towards the
    // pose; close enough, it snaps. With a step of 0.1 a gap of 1 shrinks to 0.9, then 0.81, and
    // falls below 0.02 after 38 steps.
    if (glm::distance(t.position(), position) <= k_arrive_distance &&
        degrees_between(t.rotation(), rotation) <= k_arrive_degrees) {
        t.set_position(position);
        t.set_rotation(rotation);
        return true;
    }
    t.set_position(engine::lerp_clamped(t.position(), position, step));
    t.set_rotation(engine::slerp_clamped(t.rotation(), rotation, step));
    return false;
}

} // namespace

engine::Transform& LookableItem::Transform() const {
    engine::GameObject* p = pivot.get();
    return p ? p->transform() : transform();
}

engine::Collider* LookableItem::own_collider() const {
    return game_object().get_component<engine::Collider>();
}

engine::Rigidbody* LookableItem::body() const {
    return game_object().get_component<engine::Rigidbody>();
}

void LookableItem::start() {
    FPInteractable::start();
    // The way home is fixed here once: PutAway returns the item to this pose even if something
    // moved it before the grab.
    initialPosition = Transform().position();
    initialRotation = Transform().rotation();
    defaultMask = game_object().layer();
    look = engine::Ref(world().find_object_of_type<kits::FPTouchLook>(true));
    engine::Rigidbody* rb = body();
    if (rb == nullptr || own_collider() == nullptr) {
        set_enabled(false);
    }
    if (rb != nullptr) {
        m_DefaultGravity = rb->useGravity;
        m_DefaultDrag = rb->drag;
        m_DefaultAngularDrag = rb->angularDrag;
    }
    InteractType = kits::InteractionType::Normal;
    m_InteractManager = engine::Ref(world().find_object_of_type<kits::FPInteractionManager>(true));
}

bool LookableItem::TryInteract(kits::FPPlayerEventHandler* player) {
    // A use during the glide to the camera is refused, so a second press cannot turn the grab
    // round halfway.
    if (m_IsFetching || player == nullptr) {
        return false;
    }
    if (!m_Player) {
        m_Player = engine::Ref(player);
    }
    if (!m_Controller) {
        m_Controller = engine::Ref(m_Player->controller());
    }
    if (!m_Camera) {
        m_Camera = engine::Ref(m_Player->camera());
    }
    if (!m_WeaponHandler) {
        m_WeaponHandler = engine::Ref(m_Player->weapon_handler());
    }
    if (!m_Audio) {
        m_Audio = engine::Ref(
            m_Player->game_object().get_component_in_children<engine::AudioSource>(true));
    }
    // The grab uses both without a further check, so it cannot begin without them. A missing audio
    // source only means silence.
    if (!m_Controller || !m_Camera) {
        return false;
    }
    if (!look) {
        look =
            engine::Ref(m_Player->game_object().get_component_in_children<kits::FPTouchLook>(true));
    }
    m_Player->Register(*this);
    if (m_IsGrabbed) {
        StopGrab();
    } else {
        StartGrab();
    }
    m_Player->SetInteractable(this);
    m_Player->SetCrosshair(GrabStateCrosshair.get());
    return true;
}

// Does nothing for an item that is not held, so it may be called after the item was already let
// go.
void LookableItem::FinishInteraction() {
    if (m_IsGrabbed) {
        StopGrab();
    }
}

void LookableItem::StartGrab() {
    if (engine::AudioSource* audio = m_Audio.get()) {
        kits::play_random_clip(*audio, GrabSounds, SoundsPitch);
    }
    if (!OnGrabText.empty()) {
        m_Player->HUDText(OnGrabText);
    }
    // Read before the switch to weapon 0 starts; later it could give 0, and StopGrab would not
    // bring back the weapon the player had.
    m_LastWeaponEquipped = m_Player->CurrentWeaponIndex();
    m_OriginalPitchDownLimit = m_Camera->pitchLimit.y;
    if (m_LastWeaponEquipped != 0) {
        m_Player->SetWeapon.try_start(0);
    } else if (!is_running(fetch_)) {
        fetch_ = start_routine(Fetch());
    }
    engine::CharacterController* player_collider = m_Controller->collider();
    engine::Collider* item_collider = own_collider();
    if (player_collider && item_collider && player_collider->enabled() &&
        item_collider->enabled()) {
        // Keeps the held item and the player from pushing at each other at close range. StopGrab
        // lifts this again for a living player and an active item.
        engine::physics(world()).ignore_collision(*player_collider, *item_collider, true);
    }
    // A held item hangs where the glide leaves it: without this its body would fall out of the
    // hand, since nothing writes its position while it is turned.
    if (engine::Rigidbody* rb = body()) {
        rb->useGravity = false;
        rb->set_velocity(glm::vec3(0.0f));
        rb->set_angular_velocity(glm::vec3(0.0f));
    }
    m_IsGrabbed = true;
}

void LookableItem::OnStop_SetWeapon() {
    // StopGrab starts a weapon switch too. One that ends after the release finds m_IsGrabbed false
    // and fetches nothing.
    if (m_IsGrabbed && !m_IsFetching) {
        fetch_ = start_routine(Fetch());
    }
}

void LookableItem::update() {
    // Only a held item that sits under a parent object reads the fire button and checks the
    // weapon.
    if (m_IsGrabbed && transform().parent() != nullptr) {
        UpdateInput();
    }
}

bool LookableItem::attack_down() const {
    const kits::FPInput* in = m_Player ? m_Player->input() : nullptr;
    return in != nullptr && in->enabled() && engine::input(world()).button_down("Fire1");
}

void LookableItem::UpdateInput() {
    if (attack_down()) {
        m_Player->Interact.try_start();
    } else if (m_Player->CurrentWeaponIndex() != 0) {
        // The player stays on weapon 0 while holding the item, so any other weapon is switched
        // away again.
        m_Player->SetWeapon.try_start(0);
    }
}

void LookableItem::freeze(const bool on) const {
    if (kits::FPInput* in = m_Player ? m_Player->input() : nullptr) {
        in->set_gameplay_input(!on);
    }
    if (kits::FPCamera* camera = m_Camera.get()) {
        camera->set_input_enabled(!on);
    }
}

void LookableItem::set_interaction(const bool on) const {
    if (kits::FPInput* in = m_Player ? m_Player->input() : nullptr) {
        in->set_interaction(on);
    }
}

void LookableItem::to_look_layer() {
    childs.clear();
    const int layer = engine::physics(world()).name_to_layer(lookLayer);
    // A negative index means that no layer has this name. The item then keeps its layers, and with
    // childs already cleared restore_layers has no child to touch.
    if (layer < 0) {
        log().errorf("{}: LookableItem field 'lookLayer': no layer named '{}'",
                     game_object().path(), lookLayer);
        return;
    }
    game_object().set_layer(layer);
    // Each direct child's layer is noted because it may differ from the item's own. Deeper
    // descendants are not visited.
    for (engine::GameObject* child : game_object().children()) {
        childs.emplace_back(child->ref(), child->layer());
        child->set_layer(layer);
    }
}

void LookableItem::restore_layers() {
    game_object().set_layer(defaultMask);
    for (const auto& [child, layer] : childs) {
        if (engine::GameObject* c = child.get()) {
            c->set_layer(layer);
        }
    }
}

engine::Routine LookableItem::Fetch() {
    onStartGrab.invoke(world());
    freeze(true);
    set_interaction(false);
    to_look_layer();
    m_IsFetching = true;
    const engine::Transform& camera = m_Camera->transform();
    // The target pose is worked out once, which is enough because freeze has already cut the
    // camera's input. lookPosition is in camera space: zero would be the camera's own position.
    const glm::vec3 position = camera.transform_point(lookPosition);
    const glm::quat rotation = camera.rotation() * engine::quat_from_euler_degrees(lookRotation);
    m_Player->SetCrosshair(nullptr);
    while (!glide(Transform(), position, rotation, time().delta_time() * fetchSpeed)) {
        co_await engine::next_frame();
    }
    m_IsFetching = false;
    // Interaction comes back only after the arrival, so that the player can now let the item go.
    set_interaction(true);
    onGrabbed.invoke(world());
    start_routine(Turn());
}

engine::Routine LookableItem::Turn() {
    while (m_IsGrabbed) {
        kits::FPTouchLook* touch = look.get();
        const kits::FPCamera* camera = m_Camera.get();
        if (touch != nullptr && camera != nullptr) {
            const glm::vec2 v = touch->look_vector();
            engine::Transform& t = Transform();
            const engine::Transform& c = camera->transform();
            // Multiplying from the left turns the item about the camera's axes whichever way it
            // faces; from the right it would turn about its own. With lookSpeed 5 and v.x 2, this
            // frame turns it by -10 degrees about the camera's up axis.
            t.set_rotation(glm::angleAxis(glm::radians(-lookSpeed * v.x), c.up()) * t.rotation());
            t.set_rotation(glm::angleAxis(glm::radians(lookSpeed * v.y), c.right()) * t.rotation());
        }
        co_await engine::next_frame();
    }
}

void LookableItem::StopGrab() {
    m_Player->SetWeapon.try_start(m_LastWeaponEquipped);
    m_IsGrabbed = false;
    engine::Rigidbody* rb = body();
    if (rb != nullptr) {
        rb->useGravity = m_DefaultGravity;
        rb->drag = m_DefaultDrag;
        rb->angularDrag = m_DefaultAngularDrag;
        // The body starts from rest, so the push below does not add to motion left over from
        // before.
        rb->set_velocity(glm::vec3(0.0f));
        rb->set_angular_velocity(glm::vec3(0.0f));
    }
    engine::CharacterController* player_collider =
        m_Controller ? m_Controller->collider() : nullptr;
    engine::Collider* item_collider = own_collider();
    if (!m_Player->Dead.active() && game_object().active_in_hierarchy() && player_collider &&
        item_collider && player_collider->enabled() && item_collider->enabled()) {
        engine::physics(world()).ignore_collision(*player_collider, *item_collider, false);
    }
    // Letting go with the fire button gives no drop sound and no push. Otherwise the impulse is
    // the player's velocity plus the look direction: (3, 0, 0) and (0, 0, 1) give (3, 0, 1).
    if (!attack_down()) {
        if (engine::AudioSource* audio = m_Audio.get()) {
            kits::play_random_clip(*audio, DropSounds, SoundsPitch);
        }
        if (rb != nullptr) {
            rb->add_force(m_Player->Velocity() + m_Player->CameraLookDirection(),
                          engine::ForceMode::impulse);
        }
    }
    // start may have found no manager, or that one may be gone; the player's own then serves.
    if (!m_InteractManager) {
        m_InteractManager = engine::Ref(m_Player->interaction_manager());
    }
    // Fetch or Turn would go on writing the transform that PutAway moves. The stop has to come
    // first, or it would end PutAway as well.
    stop_all_routines();
    start_routine(PutAway());
    if (kits::FPInteractionManager* manager = m_InteractManager.get()) {
        manager->set_crosshair_timeout(time().time() + 0.5f);
    }
    kits::call_after(*this, 0.1f, [this] {
        // The camera may have gone during the delay, so its handle is read again here.
        if (kits::FPCamera* camera = m_Camera.get()) {
            camera->pitchLimit.y = m_OriginalPitchDownLimit;
        }
    });
}

engine::Routine LookableItem::PutAway() {
    onStartPutAway.invoke(world());
    set_interaction(false);
    // Layers go back before the glide, so the item travels home on its usual layer.
    restore_layers();
    while (
        !glide(Transform(), initialPosition, initialRotation, time().delta_time() * fetchSpeed)) {
        co_await engine::next_frame();
    }
    // The player stays frozen until the item is back. onPutAway fires last, so a bound action that
    // changes the controls is not overwritten here.
    freeze(false);
    set_interaction(true);
    onPutAway.invoke(world());
}

} // namespace game
