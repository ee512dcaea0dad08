// Objects that burn away in front of the player: the renderer of the object is given a dissolve
// shader with a glowing edge, its dissolve power falls frame by frame, and after a lifetime the
// member's end action runs (it destroys itself, destroys another object, or switches an effect or
// a sound object). Eleven members share one procedure; they differ only in what starts it and in
// the end action, as the table below says.
//
// The end action runs once: members whose end touches other objects go on dissolving after it
// until the power falls below 0.2, without repeating it. A member whose object has no renderer
// with a material, or whose shader or pattern is unset, says so in one line when its start is
// taken and stays as it is.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

enum class DissolveStart {
    ss,             // scene-bound SS requests the start, SSS withdraws a request not yet taken
    object_start,   // the object's start requests it
    dislov_later,   // scene-bound Dislov requests it 10 s later (each call on its own)
    dislov_now,     // scene-bound Dislov requests it at once
    player_enters,  // the first collider tagged "Player" entering its trigger
    pointer_release // each release of the pointer while it is over the object's collider
};

enum class DissolveEnd {
    destroy_self,
    zvuk_off_and_destroy_self,
    effect_on_and_monster_gone, // Effect02 on, ObjectMonstr destroyed
    dorika_gone,                // Dorika destroyed
    none                        // no lifetime: the object stays at its last power
};

struct DissolveRow {
    std::string_view name; // the class name scene data uses
    DissolveStart start;
    DissolveEnd end;
    bool zvuk_on_at_start;   // zvuk is switched on when the start is taken
    bool waiting_sound;      // sourcee plays flashLightClipp from the object's start until entry
    bool ss_mutes_zvuk1;     // SS first disables the collider of zvuk1
    std::string_view fields; // the member's fields in declaration order
};

// clang-format off
inline constexpr DissolveRow k_dissolve_rows[] = {
    // class             starts by                        end action                               zvuk on  waiting  zvuk1
    {"DS",              DissolveStart::ss,              DissolveEnd::destroy_self,               false,   false,   false,
     "dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve starts"},
    {"DS1",             DissolveStart::ss,              DissolveEnd::zvuk_off_and_destroy_self,  false,   false,   true,
     "dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve starts zvuk zvuk1"},
    {"DS02",            DissolveStart::object_start,    DissolveEnd::effect_on_and_monster_gone, false,   false,   false,
     "dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve starts ObjectMonstr Effect02"},
    {"DSAvto",          DissolveStart::object_start,    DissolveEnd::destroy_self,               false,   false,   false,
     "dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve start"},
    {"DSAvto1",         DissolveStart::object_start,    DissolveEnd::destroy_self,               true,    false,   false,
     "dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve start zvuk"},
    {"DSMassage",       DissolveStart::dislov_later,    DissolveEnd::dorika_gone,                false,   false,   false,
     "dissolveShader dissolvePattern Dorika dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve start"},
    {"DSMassageV2",     DissolveStart::dislov_now,      DissolveEnd::dorika_gone,                true,    false,   false,
     "dissolveShader dissolvePattern Dorika zvuk dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve start"},
    {"DSTrigger",       DissolveStart::player_enters,   DissolveEnd::zvuk_off_and_destroy_self,  false,   true,    false,
     "flashLightClip flashLightClipp source sourcee dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve starts triggerEnter zvuk"},
    {"DVTest",          DissolveStart::pointer_release, DissolveEnd::zvuk_off_and_destroy_self,  false,   false,   false,
     "dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve zvuk mouseOver"},
    {"DVTriggerNOT",    DissolveStart::player_enters,   DissolveEnd::none,                       false,   false,   false,
     "flashLightClip source dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed sliceAmount dissolve starts triggerEnter"},
    {"DVTriggerProsto", DissolveStart::player_enters,   DissolveEnd::zvuk_off_and_destroy_self,  false,   false,   false,
     "flashLightClip source dissolveShader dissolvePattern dissolveEmissionColor dissolveSpeed LifeTime RespawnTime sliceAmount dissolve starts triggerEnter zvuk"},
};
// clang-format on

// The shader's values: the power starts here and falls by this much per unit of sliceAmount;
// dissolving stops once the power reads below the threshold.
inline constexpr float k_dissolve_power_start = 0.65f;
inline constexpr float k_dissolve_power_per_slice = 0.7833269f;
inline constexpr float k_dissolve_power_stop = 0.2f;
inline constexpr float k_dissolve_edge_thickness = -0.05f;
inline constexpr float k_dislov_delay = 10.0f;

class Dissolve final : public engine::Component {
public:
    explicit Dissolve(const DissolveRow& row) : row_(row) {}

    engine::AssetRef<engine::Shader> dissolveShader;
    engine::AssetRef<engine::Texture> dissolvePattern;
    glm::vec4 dissolveEmissionColor{0.0f, 0.0f, 0.0f, 0.0f};
    float dissolveSpeed = 0.1f;
    float LifeTime = 5.1f;
    float RespawnTime = 0.0f;
    float sliceAmount = 0.0f;
    bool dissolve = false;
    bool starts = false; // "start" in some members
    // Member-specific.
    engine::ObjectRef zvuk;
    engine::ObjectRef zvuk1;
    engine::ObjectRef ObjectMonstr;
    engine::ObjectRef Effect02;
    engine::ObjectRef Dorika;
    engine::AssetRef<engine::AudioClip> flashLightClip;
    engine::AssetRef<engine::AudioClip> flashLightClipp;
    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioSource> sourcee;
    bool triggerEnter = false;
    bool mouseOver = false;

    const DissolveRow& row() const { return row_; }
    bool ended() const { return ended_; }

    // Scene-bound.
    void SS();
    void SSS();
    engine::Routine Dislov_later();
    void Dislov_now();

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_pointer_enter() override;
    void on_pointer_exit() override;

private:
    void begin();
    void step();
    void end_action();

    const DissolveRow& row_;
    engine::Ref<engine::MeshRenderer> renderer_;
    bool ended_ = false;
};

} // namespace game
