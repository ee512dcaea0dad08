// The dissolve family's one procedure.
#include "game/level/dissolve.hpp"

#include "engine/core/error.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "game/level/level_steps.hpp"
#include "game/shell/sequence_steps.hpp"

namespace game {

// A start is a request: the scene-bound methods, the object's start and the trigger set a flag,
// which update() clears before begin() puts the shader on the material. The pointer-driven member
// calls begin() from update() without the flag. While dissolve is set, step() lowers the power
// once a frame and counts the lifetime towards end_action(). Progress and lifetime stay in fields
// that begin() does not reset, so a second start resumes the dissolve with a new pattern offset.
void Dissolve::SS() {
    if (row_.ss_mutes_zvuk1) {
        level::set_collider(*this, zvuk1, "zvuk1", false);
    }
    starts = true;
}

// Withdraws only a request that update() has not taken; a dissolve already under way is held by
// another flag and goes on.
void Dissolve::SSS() {
    starts = false;
}

// Calls do not cancel one another: with calls at 0 s and 4 s, requests come at 10 s and 14 s, and
// the second draws a new pattern offset if the object is still there.
engine::Routine Dissolve::Dislov_later() {
    co_await engine::wait(k_dislov_delay);
    starts = true;
}

void Dissolve::Dislov_now() {
    starts = true;
}

void Dissolve::start() {
    if (row_.start == DissolveStart::object_start) {
        starts = true;
    }
    if (row_.waiting_sound) {
        engine::AudioSource& waiting = steps::need(*this, sourcee, "sourcee");
        waiting.set_clip(&level::need(*this, flashLightClipp, "flashLightClipp"));
        waiting.play();
    }
}

void Dissolve::on_trigger_enter(engine::Collider& other) {
    if (row_.start != DissolveStart::player_enters || triggerEnter ||
        !other.game_object().compare_tag("Player")) {
        return;
    }
    // The start first, so that a sound left unset in scene data cannot hold the dissolve back.
    starts = true;
    // Set ahead of the sound steps, so an entry that fails on a sound still counts and later
    // entries are ignored.
    triggerEnter = true;
    if (row_.waiting_sound) {
        steps::need(*this, sourcee, "sourcee").stop();
    }
    engine::AudioSource& flash = steps::need(*this, source, "source");
    flash.set_clip(&level::need(*this, flashLightClip, "flashLightClip"));
    flash.play();
}

void Dissolve::on_pointer_enter() {
    if (row_.start == DissolveStart::pointer_release) {
        mouseOver = true;
    }
}

void Dissolve::on_pointer_exit() {
    if (row_.start == DissolveStart::pointer_release) {
        mouseOver = false;
    }
}

void Dissolve::update() {
    if (row_.start == DissolveStart::pointer_release) {
        // Each release over the object draws a new pattern offset; the dissolve goes on from
        // where it is.
        if (mouseOver && engine::input(world()).primary_released()) {
            begin();
        }
    } else if (starts) {
        // Cleared before begin(), which can throw; otherwise the same error would come again every
        // frame.
        starts = false;
        if (row_.zvuk_on_at_start) {
            level::show(*this, zvuk, "zvuk", true);
        }
        begin();
    }
    if (dissolve) {
        step();
    }
}

// Renderer, shader and pattern are all checked before the material is touched, so a failed start
// leaves the object's look as it was.
void Dissolve::begin() {
    engine::MeshRenderer* renderer = game_object().get_component<engine::MeshRenderer>();
    if (renderer == nullptr || renderer->materials.empty() || !renderer->materials.front()) {
        throw engine::EngineError(steps::where(*this, "renderer") +
                                  ": the object has no mesh renderer with a material to dissolve");
    }
    const engine::Shader& shader = level::need(*this, dissolveShader, "dissolveShader");
    const engine::Texture& pattern = level::need(*this, dissolvePattern, "dissolvePattern");
    engine::MaterialInstance& material = renderer->material();
    material.set_shader(&shader);
    material.set_color("_DissolveEmissionColor", dissolveEmissionColor);
    material.set_float("_DissolveEmissionThickness", k_dissolve_edge_thickness);
    material.set_texture("_DissolveTex", &pattern);
    const float x = random().range(1.0f, 10.0f);
    const float y = random().range(1.0f, 10.0f);
    material.set_texture_offset("_DissolveTex", {x, y});
    renderer_ = engine::Ref(renderer);
    dissolve = true;
}

void Dissolve::step() {
    engine::MeshRenderer* renderer = renderer_.get();
    if (renderer == nullptr) {
        // Cleared before the throw so that the missing renderer is reported once and not on each
        // frame.
        dissolve = false;
        throw engine::EngineError(steps::where(*this, "renderer") +
                                  ": the renderer went while the object dissolved");
    }
    const float dt = time().delta_time();
    sliceAmount -= dt * dissolveSpeed;
    engine::MaterialInstance& material = renderer->material();
    // With the default speed of 0.1, sliceAmount is -0.51 after 5.1 s and the power about 0.25. It
    // passes 0.2 at about 5.75 s, so the default lifetime ends first.
    material.set_float("_DissolvePower",
                       sliceAmount * k_dissolve_power_per_slice + k_dissolve_power_start);
    if (material.get_float("_DissolvePower") < k_dissolve_power_stop) {
        dissolve = false;
    }
    if (row_.end == DissolveEnd::none) {
        return;
    }
    // Time counts only while the object dissolves, so a raised dissolveSpeed needs a LifeTime
    // short enough to run out before the power reaches the threshold.
    RespawnTime += dt;
    if (RespawnTime > LifeTime && !ended_) {
        // Set before the action, so one that throws is not tried again on the next frame.
        ended_ = true;
        end_action();
    }
}

void Dissolve::end_action() {
    switch (row_.end) {
    case DissolveEnd::destroy_self:
        world().destroy(game_object());
        break;
    case DissolveEnd::zvuk_off_and_destroy_self:
        // The sound object goes off first, so that one the dissolving object carries itself goes
        // off too; an unset one is reported after the object has gone, which goes all the same.
        if (engine::GameObject* sound = zvuk.get()) {
            sound->set_active(false);
            world().destroy(game_object());
        } else {
            // The next call still reads this component, so destroy() must leave it in place until
            // the function returns.
            world().destroy(game_object());
            level::show(*this, zvuk, "zvuk", false);
        }
        break;
    case DissolveEnd::effect_on_and_monster_gone:
        level::show(*this, Effect02, "Effect02", true);
        world().destroy(steps::need(*this, ObjectMonstr, "ObjectMonstr"));
        break;
    case DissolveEnd::dorika_gone:
        world().destroy(steps::need(*this, Dorika, "Dorika"));
        break;
    // step() returns before reaching the lifetime for this end; the case keeps the switch
    // complete.
    case DissolveEnd::none:
        break;
    }
}

} // namespace game
