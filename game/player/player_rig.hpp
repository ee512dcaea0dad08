// The player rig as the scripts that take the player out of play and give it back reach it: the
// camera components of the player's views (switched without their objects), the HUD's pause
// button, and the HUD's run and forward buttons, touch-look area and HUD camera object, whose
// colliders are switched. Cut-scenes, phone calls, the scare door, the mechanism's close-ups,
// the lock container and the lock puzzles each keep one `PlayerRig`; their designers named its
// references differently in each class, so a row of k_rig_rows gives, per class, the scene
// fields that fill it (in the order the class switches them), and the registry maps those
// names onto the record: scene data is unchanged.
//
// The player root is not in the record: the lock kinds carry it as the kit's `activator`, which
// the container fills in.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/camera.hpp"

namespace game {

// A class's names for the rig's references; empty where the class has no such field.
struct RigRow {
    std::string_view name;                   // the class name scene data uses
    std::array<std::string_view, 3> views{}; // in the order the class switches them
    std::string_view pause{};                // the objects whose colliders are switched
    std::string_view run{};
    std::string_view forward{};
    std::string_view touch{};
    std::string_view hud_camera{};
};

// clang-format off
inline constexpr RigRow k_rig_rows[] = {
    // class                 views                                                   pause        run, forward, touch, HUD camera
    {"StartLevel6",          {"PlayerCamera", "HudoCamera", "PlayerCameraWeapon"},   "Pause"},
    {"CameraIntroL04",       {"Camera1", "Camera2", "Camera3"},                      "Pause"},
    {"ZombiCameraAction",    {"Camera1", "Camera2", "Camera3"},                      "Pause"},
    {"SinemaScrept",         {"PlayerCamera", "PlayerCamera1", "PlayerCamera2"}},
    {"StartIntroL6",         {"PlayerCamera", "PlayerCamera1"},                      "Pause"},
    {"StartLevelCamera",     {"PlayerCamera", "PlayerCamera1", "PlayerCamera2"}},
    {"TelefonOtvet",         {},                                                     "Pause"},
    {"TelefonRazgovorL11",   {},                                                     "Pause"},
    {"TextStart",            {},                                                     "Pause"},
    {"IIL4",                 {},                                                     "Pause"},
    {"IIL6",                 {},                                                     "Pause"},
    {"TelefonPicap",         {"Camera1", "Camera2"}},
    {"TelefonUPL11",         {},                                                     "Pause"},
    {"TelefonUpravlenie",    {"PlayerCamera"}},
    {"DoorSobitiya",         {"Camera1", "Camera2"}},
    {"CubLevel",             {"Camera1", "Camera2"},                                 "Pause"},
    {"LHcontainer",          {"PlayerCamera"},                                       "HudoPause", "HudoRun", "HudoForvard", "HudoTouch", "CameraHudo"},
    {"LHsafeLock",           {"PlayerCamera"},                                       "HudoPause", "HudoRun", "HudoForvard", "HudoTouch", "CameraHudo"},
    {"LHsafeLock1",          {"PlayerCamera"}},
    {"LHpanelLock",          {"PlayerCamera"},                                       "HudoPause", "HudoRun", "HudoForvard", "HudoTouch", "CameraHudo"},
};
// clang-format on

// The row of a class; a class without one reaches no rig (an empty row).
const RigRow& rig_row(std::string_view name);

// The scare flicker of the player's views (a phone's and a door's scare): in each phase the
// views are on or off, the scare objects the other way, for its seconds; then the views come
// back for good. 1.3 s in all.
struct FlickerPhase {
    bool views_on;
    float seconds;
};
inline constexpr FlickerPhase k_scare_flicker[] = {
    {false, 0.15f}, {true, 0.15f}, {false, 0.15f}, {true, 0.35f}, {false, 0.5f}};

// What a scare flicker shows and plays, under the names both scare scripts give it in scene
// data: the scare and its hum (on while the views are off), the object switched off at the end,
// and the sound then played once on its source at `volume`.
struct ScareFields {
    engine::ObjectRef Ispug;
    engine::ObjectRef SaundGHUM;
    engine::ObjectRef Horror1;
    engine::Ref<engine::AudioSource> SaundObjectPlay;
    engine::AssetRef<engine::AudioClip> SaundPlay;
    float volume = 0.0f;
};

template <class T>
engine::ClassBuilder<T> add_scare_fields(engine::ClassBuilder<T> c) {
    c.field("Ispug", &ScareFields::Ispug)
        .field("SaundGHUM", &ScareFields::SaundGHUM)
        .field("Horror1", &ScareFields::Horror1)
        .field("SaundObjectPlay", &ScareFields::SaundObjectPlay)
        .field("SaundPlay", &ScareFields::SaundPlay)
        .field("volume", &ScareFields::volume);
    return c;
}

class PlayerRig {
public:
    explicit PlayerRig(const RigRow& row) : row_(&row) {}

    std::array<engine::Ref<engine::Camera>, 3> views;
    engine::ObjectRef pause;
    engine::ObjectRef run;
    engine::ObjectRef forward;
    engine::ObjectRef touch;
    engine::ObjectRef hud_camera;

    const RigRow& row() const { return *row_; }
    std::string_view pause_field() const { return row_->pause; }

    // f(view, field) for each view the row names, in its order.
    template <class F>
    void each_view(F&& f) const {
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (!row_->views[i].empty()) {
                f(views[i], row_->views[i]);
            }
        }
    }

    // What is set is switched; what is unset, gone or has no collider is skipped. The views
    // first, then the colliders of the pause button, the run and forward buttons, the touch-look
    // area and the HUD camera object.
    void set_views(bool on) const;
    void set_colliders(bool on) const;
    void set_on(const bool on) const {
        set_views(on);
        set_colliders(on);
    }

    // How the lock puzzles find their rig when they start; every lookup of the rig by its tags
    // is here. The first view becomes the camera of the object tagged "Suka" (kept as it was
    // when no object carries the tag), the pause button the object tagged "Suka1", the run
    // button, forward button and touch-look area "Suka2" to "Suka4" and the HUD camera object
    // "VR" (unset when no object carries the tag). Only what the row names is looked up. An
    // active object with the tag comes first; without one, a hidden one is taken, since the lock
    // container hides the player root (and the camera under it) before the puzzle starts.
    void find_by_tags(const engine::World& world);

private:
    const RigRow* row_;
};

// The rig's collider-switched references in the order they are switched, with the row's field
// and the tag the lock puzzles find each by.
struct RigColliderSlot {
    engine::ObjectRef PlayerRig::*ref;
    std::string_view RigRow::*field;
    std::string_view tag;
};
inline constexpr RigColliderSlot k_rig_collider_slots[] = {
    {&PlayerRig::pause, &RigRow::pause, "Suka1"},
    {&PlayerRig::run, &RigRow::run, "Suka2"},
    {&PlayerRig::forward, &RigRow::forward, "Suka3"},
    {&PlayerRig::touch, &RigRow::touch, "Suka4"},
    {&PlayerRig::hud_camera, &RigRow::hud_camera, "VR"},
};

// The first collider of a referenced object switched on or off; nothing when the reference is
// unset or gone or the object has no collider.
void set_collider_if_any(const engine::ObjectRef& ref, bool on);

// Registers the scene fields of a class's rig (its member `rig`) under the names of its row;
// returns the builder for the class's further fields.
template <class T>
engine::ClassBuilder<T> add_rig_fields(engine::ClassBuilder<T> c) {
    const RigRow& row = rig_row(c.info().name);
    using View = engine::Ref<engine::Camera>;
    for (std::size_t i = 0; i < row.views.size(); ++i) {
        if (!row.views[i].empty()) {
            c.field_with(
                std::string(row.views[i]), engine::FieldTraits<View>::name,
                [i](T& self, const nlohmann::json& j, engine::FieldContext& ctx) {
                    self.rig.views[i] = engine::FieldTraits<View>::from_json(j, ctx);
                },
                [i](const T& from, T& to, const engine::CopyMap& map) {
                    to.rig.views[i] = map.copied(from.rig.views[i]);
                });
        }
    }
    using Object = engine::ObjectRef;
    for (const RigColliderSlot& slot : k_rig_collider_slots) {
        if (!(row.*slot.field).empty()) {
            c.field_with(
                std::string(row.*slot.field), engine::FieldTraits<Object>::name,
                [ref = slot.ref](T& self, const nlohmann::json& j, engine::FieldContext& ctx) {
                    self.rig.*ref = engine::FieldTraits<Object>::from_json(j, ctx);
                },
                [ref = slot.ref](const T& from, T& to, const engine::CopyMap& map) {
                    to.rig.*ref = map.copied(from.rig.*ref);
                });
        }
    }
    return c;
}

} // namespace game
