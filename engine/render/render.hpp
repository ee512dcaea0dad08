// Render state that the game's settings write: quality level, shadow distance, fog, ambient
// light, the target frame rate, the screen's resolution, and a stand-in for the full-screen
// movie player. Plain state: the play log and tests read what was written.
//
// The screen: the device's native resolution (1280 x 720 unless a test sets a phone's) and the
// current one, which starts native and follows set_resolution. The current resolution is the
// screen's size in pixels everywhere (GUI, taps, camera rays).
//
// A movie plays for its length from the asset table in real time, so the game's time scale does
// not stretch it; the game runs on underneath. A tap (at a point or on an object) or a beginning
// touch in a later frame cancels it in cancel-on-tap mode only. A movie missing from the asset
// table is logged and does not play.
//
// The camera phase runs each enabled camera's image passes (see image_effect.hpp); the main
// camera's result is the picture under the GUI on the software screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/world.hpp"
#include "engine/render/image_effect.hpp"

namespace engine {

class Camera;

struct Resolution {
    int width = 0;
    int height = 0;
    int refresh_rate = 60;
    bool operator==(const Resolution&) const = default;
};

enum class FogMode { linear, exponential, exponential_squared };

// Fog and ambient light; components write these directly.
struct RenderSettings {
    bool fog = false;
    FogMode fog_mode = FogMode::exponential_squared;
    glm::vec4 fog_color{0.5f, 0.5f, 0.5f, 1.0f};
    float fog_density = 0.01f;
    float fog_start_distance = 0.0f;
    float fog_end_distance = 300.0f;
    glm::vec4 ambient_light{0.2f, 0.2f, 0.2f, 1.0f};
};

inline constexpr std::array<const char*, 6> k_quality_names = {"Fastest", "Fast",      "Simple",
                                                               "Good",    "Beautiful", "Fantastic"};
inline constexpr int k_default_quality_level = 3;

// A write of a setting that the play log shows ("quality", "shadowDistance",
// "targetFrameRate", "resolution").
struct SettingWrite {
    std::string name;
    std::string value;
    std::int64_t time_us = 0; // game time
};

enum class MovieControl { full, minimal, cancel_on_tap, hidden };
enum class MovieScaling { none, aspect_fit, aspect_fill, fill };

struct MovieRequest {
    std::string movie;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    MovieControl control = MovieControl::full;
    MovieScaling scaling = MovieScaling::aspect_fit;
    std::int64_t time_us = 0; // game time of the request
    bool found = false;       // in the asset table
};

class RenderSystem : public System {
public:
    explicit RenderSystem(World& world);

    // ---- quality and shadows ----
    int quality_level() const { return quality_level_; }
    // Clamped to 0..5.
    void set_quality_level(int level);
    static const char* quality_name(int level);
    float shadow_distance() const { return shadow_distance_; }
    void set_shadow_distance(float distance);
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    // ---- frame rate: in a headless run the target rate sets the frame step ----
    void set_target_frame_rate(int fps);
    int target_frame_rate() const { return world_.target_frame_rate(); }

    // ---- screen ----
    Resolution native_resolution() const { return native_; }
    // The device: sets the native resolution, makes it current and the only supported one.
    void set_native_resolution(int width, int height);
    Resolution current_resolution() const { return current_; }
    bool fullscreen() const { return fullscreen_; }
    // A refresh rate of 0 keeps the current one. Sizes below 1 are refused with an error.
    void set_resolution(int width, int height, bool fullscreen, int refresh_rate = 0);
    const std::vector<Resolution>& supported_resolutions() const { return supported_; }
    void set_supported_resolutions(std::vector<Resolution> list) { supported_ = std::move(list); }
    int screen_width() const { return current_.width; }
    int screen_height() const { return current_.height; }

    // ---- full-screen movies ----
    void play_full_screen_movie(std::string_view movie, glm::vec4 background, MovieControl control,
                                MovieScaling scaling = MovieScaling::aspect_fit);
    bool movie_playing() const;
    // co_await it in a routine: resumes once no movie plays (tested from the next frame on).
    WaitUntil movie_finished() const;
    const std::vector<MovieRequest>& movie_requests() const { return movie_requests_; }

    // ---- what was written, for tests and the play log ----
    const std::vector<SettingWrite>& setting_writes() const { return setting_writes_; }
    Signal<const SettingWrite&>& on_setting() { return on_setting_; }
    Signal<const MovieRequest&>& on_movie() { return on_movie_; }

    // ---- textures made at run time (pictures read from files or taken) ----
    // They live as long as the world, so a sprite that shows one never dangles.
    const Texture& add_texture(std::string name, int width, int height);

    // ---- cameras and their image passes ----
    void camera_enabled(Camera& camera);
    void camera_disabled(Camera& camera);
    // The main camera's picture of this frame after its image passes; nothing when it has none
    // (the picture is then black).
    const RenderImage* frame_picture() const { return frame_ ? &*frame_ : nullptr; }

    void input_phase(World& world) override;
    void camera_phase(World& world) override;

private:
    void note(std::string name, std::string value);

    World& world_;
    int quality_level_ = k_default_quality_level;
    float shadow_distance_ = 50.0f;
    RenderSettings settings_;
    Resolution native_{1280, 720, 60};
    Resolution current_{1280, 720, 60};
    bool fullscreen_ = true;
    std::vector<Resolution> supported_{native_};

    bool movie_on_ = false;
    MovieControl movie_control_ = MovieControl::full;
    std::int64_t movie_end_real_us_ = 0;
    std::vector<MovieRequest> movie_requests_;

    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<Ref<Camera>> cameras_;
    std::optional<RenderImage> frame_;

    std::vector<SettingWrite> setting_writes_;
    Signal<const SettingWrite&> on_setting_;
    Signal<const MovieRequest&> on_movie_;
};

// The world's render system; throws EngineError when the platform is not installed.
RenderSystem& render(World& world);
const RenderSystem& render(const World& world);

} // namespace engine
