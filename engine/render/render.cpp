// Render settings, the screen and the movie player stand-in.
#include "engine/render/render.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/error.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"

namespace engine {

// Holds the render state of one world and does its per-frame work. Setters for quality, shadows,
// frame rate and resolution store the value, then record and announce it through one helper; movie
// requests are recorded and announced in the same way. Movie playback is a flag plus a deadline in
// real time, which the input phase clears on expiry or on a tap. The camera phase runs image
// effects camera by camera and keeps the main camera's result for the frame.
RenderSystem::RenderSystem(World& world) : world_(world) {}

// The entry is stored before it is emitted, so a listener that reads setting_writes() already
// finds it at the end.
void RenderSystem::note(std::string name, std::string value) {
    setting_writes_.push_back(
        SettingWrite{std::move(name), std::move(value), world_.time().time_us});
    on_setting_.emit(setting_writes_.back());
}

void RenderSystem::set_quality_level(const int level) {
    // With six names, level 9 becomes 5 and is noted as "5 (Fantastic)", while -1 becomes 0. The
    // note shows the clamped level, not the requested one.
    quality_level_ = std::clamp(level, 0, static_cast<int>(k_quality_names.size()) - 1);
    note("quality", fmt::format("{} ({})", quality_level_, quality_name(quality_level_)));
}

const char* RenderSystem::quality_name(const int level) {
    if (level < 0 || level >= static_cast<int>(k_quality_names.size())) {
        return "";
    }
    return k_quality_names[static_cast<std::size_t>(level)];
}

void RenderSystem::set_shadow_distance(const float distance) {
    shadow_distance_ = std::max(0.0f, distance);
    note("shadowDistance", fmt::format("{}", shadow_distance_));
}

void RenderSystem::set_target_frame_rate(const int fps) {
    world_.set_target_frame_rate(fps);
    note("targetFrameRate", std::to_string(fps));
}

void RenderSystem::set_native_resolution(const int width, const int height) {
    if (width < 1 || height < 1) {
        throw EngineError(fmt::format("native resolution {}x{} is not a screen", width, height));
    }
    // The refresh rate carries over from the previous native resolution. Unlike set_resolution,
    // this records no setting write.
    native_ = Resolution{width, height, native_.refresh_rate};
    current_ = native_;
    supported_ = {native_};
}

void RenderSystem::set_resolution(const int width, const int height, const bool fullscreen,
                                  const int refresh_rate) {
    // A refused size changes nothing and records no setting write.
    if (width < 1 || height < 1) {
        world_.log().errorf("resolution {}x{} refused", width, height);
        return;
    }
    current_.width = width;
    current_.height = height;
    if (refresh_rate > 0) {
        current_.refresh_rate = refresh_rate;
    }
    fullscreen_ = fullscreen;
    // The rate shown is the one in force: 800 x 600 in full screen with refresh_rate 0 and a
    // current rate of 60 gives "800x600 fullscreen 60Hz".
    note("resolution", fmt::format("{}x{}{} {}Hz", width, height, fullscreen ? " fullscreen" : "",
                                   current_.refresh_rate));
}

void RenderSystem::play_full_screen_movie(const std::string_view movie, const glm::vec4 background,
                                          const MovieControl control, const MovieScaling scaling) {
    const Movie* asset = world_.assets().find<Movie>(movie);
    // The request is recorded and announced even when the movie is missing; its last member tells
    // the two cases apart.
    movie_requests_.push_back(MovieRequest{std::string(movie), background, control, scaling,
                                           world_.time().time_us, asset != nullptr});
    on_movie_.emit(movie_requests_.back());
    if (!asset) {
        world_.log().warnf("movie '{}' is not in the asset table; nothing plays", movie);
        // A request for a missing movie also ends one that was still playing.
        movie_on_ = false;
        return;
    }
    movie_on_ = true;
    movie_control_ = control;
    movie_end_real_us_ =
        world_.time().real_time_us + seconds_to_us(static_cast<double>(asset->length));
}

bool RenderSystem::movie_playing() const {
    // The comparison is strict, so a movie is over at the exact moment of its deadline.
    return movie_on_ && world_.time().real_time_us < movie_end_real_us_;
}

WaitUntil RenderSystem::movie_finished() const {
    // The condition captures this, so the render system must outlive any routine waiting on it.
    return until([this] { return !movie_playing(); });
}

void RenderSystem::input_phase(World& world) {
    if (!movie_playing()) {
        movie_on_ = false;
        return;
    }
    if (movie_control_ != MovieControl::cancel_on_tap) {
        return;
    }
    const InputSystem* in = world.system<InputSystem>();
    if (!in) {
        return;
    }
    bool tapped = false;
    for (const InputEvent& e : in->events()) {
        tapped =
            tapped || e.kind == InputEvent::Kind::tap || e.kind == InputEvent::Kind::object_tap;
    }
    for (const Touch& t : in->touches()) {
        // Only a touch that begins in this frame counts; a finger held down since before the movie
        // started does not cancel it.
        tapped = tapped || t.phase == TouchPhase::began;
    }
    if (tapped) {
        movie_on_ = false;
    }
}

const Texture& RenderSystem::add_texture(std::string name, const int width, const int height) {
    auto texture = std::make_unique<Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    // The vector owns pointers, so when it grows the textures themselves stay put and references
    // returned earlier remain valid.
    textures_.push_back(std::move(texture));
    return *textures_.back();
}

void RenderSystem::camera_enabled(Camera& camera) {
    // A camera is listed once however often it is enabled; a second entry would run its effects
    // twice a frame.
    for (const Ref<Camera>& c : cameras_) {
        if (c.get() == &camera) {
            return;
        }
    }
    cameras_.emplace_back(&camera);
}

void RenderSystem::camera_disabled(Camera& camera) {
    // References whose camera is gone are dropped in the same sweep.
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return c.get() == &camera || !c; });
}

void RenderSystem::camera_phase(World& world) {
    // Cleared first, so a frame in which the main camera runs no effects yields no picture rather
    // than the previous frame's.
    frame_.reset();
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    if (cameras_.empty()) {
        return;
    }
    // The loop walks a copy because an effect's script may enable or disable cameras, which
    // changes cameras_ underneath it.
    const std::vector<Ref<Camera>> cameras = cameras_;
    const Camera* main = nullptr;
    bool main_known = false;
    std::vector<Ref<ImageEffect>> effects;
    for (const Ref<Camera>& ref : cameras) {
        Camera* camera = ref.get();
        if (camera == nullptr || !camera->is_active_and_enabled()) {
            continue;
        }
        // The effect list is cached per camera and rebuilt only when the world's component change
        // count differs from the one stored with it.
        if (camera->effects_seen_ != world.component_changes()) {
            camera->effects_.clear();
            for (ImageEffect* e : camera->game_object().get_components<ImageEffect>()) {
                camera->effects_.emplace_back(e);
            }
            camera->effects_seen_ = world.component_changes();
        }
        effects.clear();
        for (const Ref<ImageEffect>& ref_effect : camera->effects_) {
            if (ImageEffect* e = ref_effect.get(); e != nullptr && e->enabled()) {
                effects.emplace_back(e);
            }
        }
        if (effects.empty()) {
            continue;
        }
        // The main camera is looked up at most once per phase, and not at all when no camera has
        // an enabled effect.
        if (!main_known) {
            main = main_camera(world);
            main_known = true;
        }
        RenderImage picture(current_.width, current_.height);
        for (const Ref<ImageEffect>& e : effects) {
            // Checked again just before the call, since an effect run earlier in this loop may
            // have disabled or destroyed this one.
            ImageEffect* effect = e.get();
            if (effect == nullptr || !effect->is_active_and_enabled()) {
                continue;
            }
            // The destination starts as a copy of the input, so an effect that writes nothing
            // passes the picture on. When the guarded call reports failure, its output is dropped
            // and the next effect gets the unchanged picture.
            RenderImage destination = picture;
            if (world.guarded(*effect, "on_render_image",
                              [&] { effect->on_render_image(picture, destination); })) {
                picture = destination;
            }
        }
        if (camera == main) {
            frame_ = picture;
        }
    }
}

RenderSystem& render(World& world) {
    RenderSystem* s = world.system<RenderSystem>();
    if (!s) {
        throw EngineError("the render system is not installed in this world");
    }
    return *s;
}

const RenderSystem& render(const World& world) {
    const RenderSystem* s = world.system<RenderSystem>();
    if (!s) {
        throw EngineError("the render system is not installed in this world");
    }
    return *s;
}

} // namespace engine
