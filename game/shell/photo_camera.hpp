// The save-slot kit's photo camera and colour-level filter. `CaptueCamera` is a hand-held
// camera for the first-person player, on keyboard and mouse: E raises and lowers the camera
// model (then a viewfinder shows), the right mouse button zooms, R takes a photo of the whole
// screen into "IMG_" + n + ".png" in the data folder and into a gallery of sprites that a photo
// viewer pages through (Return, arrows), and left Control crouches. `RegularPost` tints its
// camera's picture with yellow, cyan and magenta levels through the shader "Custom/Vintage".
//
// The gallery is rebuilt from the photo files whenever a scene with the camera starts; a file
// that is missing or unreadable stops it there with one logged line (the photos before it stay),
// and so does a full gallery. `CountScreen` (the key and the next photo's number) persists. A
// photo that cannot be taken or written (no screen, no data folder, a failed write) is logged
// in one line and leaves the count and every file on disk as they were; a photo taken with the
// gallery full is kept on disk only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/gui/canvas.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image_effect.hpp"
#include "engine/render/material_instance.hpp"
#include "engine/render/pixels.hpp"

namespace game {

inline constexpr const char* k_count_screen_key = "CountScreen";

// "IMG_" + number + ".png" in `folder`.
std::filesystem::path photo_path(const std::filesystem::path& folder, int number);

class CaptueCamera : public engine::Component {
public:
    engine::Ref<engine::Animation> CamAnimation;
    engine::Ref<engine::Camera> _Camera;
    engine::AssetRef<engine::AnimationClip> animClipUp;
    engine::AssetRef<engine::AnimationClip> animClipDown;
    int UpDown = 0;
    int canv = 0;
    int yescam = 0;
    int vsrich = 0;
    int prosmotr = 0;
    int NumI = 0;
    engine::ObjectRef CameraObject;
    engine::ObjectRef canvasObject;
    engine::ObjectRef canvasPhotoObject;
    engine::ObjectRef SpotLight;
    std::string NameAnimUpCam;
    float SpeedField = 0.0f;
    engine::Ref<engine::Image> ImageLineWT;
    engine::Ref<engine::Image> ImageShowPhoto;
    engine::Ref<engine::Image> IconFlash;
    engine::Ref<engine::Image> IconPhoto;
    engine::Ref<engine::Image> ImageBorder;
    std::vector<engine::AssetRef<engine::Texture>> sprites;
    int NumBut = 1;
    engine::Ref<engine::AudioSource> _AudioSource;
    engine::Ref<engine::AudioSource> _AudioSourceZoom;
    engine::AssetRef<engine::AudioClip> clipCameraUpDown;
    engine::AssetRef<engine::AudioClip> clipClipShot;
    engine::AssetRef<engine::AudioClip> clipCamBut;
    engine::AssetRef<engine::AudioClip> clipCamZoom;
    int stZ = 0;
    int stZ2 = 0;
    engine::Ref<engine::CharacterController> _CharacterController;
    int CountScreen = 0;

    void start() override;
    void update() override;
    void late_update() override;

    // The photo routine, started by name.
    engine::Routine TakeScrShot();
    // Writes a picture of the screen as the next photo and puts it in the gallery; false (and
    // one logged line, the count and the files untouched) when it cannot.
    bool save_photo(const engine::ScreenPixels& screen);

private:
    void load_gallery();
    void viewfinder(bool on) const;
    void button_sound() const;
    // Shows the first gallery entry with a sprite from `from` on, going by `direction`.
    bool show_from(int from, int direction);
    void zoom_sound(bool on) const;
    float field_of_view() const;
    void set_field_of_view(float degrees) const;
    bool animation_playing() const;
    std::filesystem::path folder() const;
};

class RegularPost : public engine::ImageEffect {
public:
    engine::AssetRef<engine::Shader> curShader;
    glm::vec4 Yellow{1.0f, 0.9215686f, 0.0156863f, 1.0f};
    glm::vec4 Cyan{0.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 Magenta{1.0f, 0.0f, 1.0f, 1.0f};
    float YellowLevel = 0.01f;
    float CyanLevel = 0.03f;
    float MagentaLevel = 0.04f;

    void start() override;
    void on_render_image(const engine::RenderImage& source,
                         engine::RenderImage& destination) override;
    void on_disable() override;

    // Made on first use from curShader; nullptr before and after the component is disabled.
    engine::MaterialInstance* curMaterial() const { return material_.get(); }

private:
    engine::MaterialInstance& material();

    std::unique_ptr<engine::Material> material_asset_;
    std::unique_ptr<engine::MaterialInstance> material_;
};

} // namespace game
