// The photo camera, its gallery and files, and the colour-level filter.
#include "game/shell/photo_camera.hpp"

#include <fmt/format.h>

#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/render/png.hpp"
#include "engine/render/render.hpp"
#include "game/shell/vintage_shader.hpp"

namespace game {

namespace {

// Runs a hand-held photo camera from keys and mouse, keeps its shots as numbered PNG files plus a
// gallery of sprites, and tints a rendered picture by colour levels. Integer flags carry the
// camera's state between frames: UpDown is the raised or lowered position, canv a raise still
// waiting for its clip, yescam readiness to shoot and zoom, prosmotr an open viewer. update()
// moves these flags in a fixed order, late_update() reads yescam for the zoom, and TakeScrShot()
// finishes a shot at the end of the frame. The stored CountScreen ties the files to the gallery.
constexpr float k_wide_view = 60.0f;
constexpr float k_narrow_view = 30.0f;
constexpr float k_zoom_bar_per_degree = -6.66f;
constexpr float k_standing_height = 1.8f;
constexpr float k_crouched_height = 1.0f;
// Height lost per second, so sinking from 1.8 to 1.0 takes about one second.
constexpr float k_crouch_speed = 0.8f;
const glm::vec4 k_icon_dim{1.0f, 1.0f, 1.0f, 0.3f};
const glm::vec4 k_icon_lit{1.0f, 1.0f, 1.0f, 1.0f};

} // namespace

std::filesystem::path photo_path(const std::filesystem::path& folder, const int number) {
    return folder / ("IMG_" + std::to_string(number) + ".png");
}

// ---------------------------------------------------------------- CaptueCamera

std::filesystem::path CaptueCamera::folder() const {
    return world().data_folder();
}

void CaptueCamera::viewfinder(const bool on) const {
    if (engine::GameObject* o = canvasObject.get()) {
        o->set_active(on);
    }
}

void CaptueCamera::button_sound() const {
    if (engine::AudioSource* s = _AudioSource.get()) {
        s->play_one_shot(clipCamBut.get());
    }
}

void CaptueCamera::zoom_sound(const bool on) const {
    engine::AudioSource* s = _AudioSourceZoom.get();
    if (s == nullptr) {
        return;
    }
    if (on) {
        s->set_clip(clipCamZoom.get());
        s->play();
    } else {
        s->stop();
    }
}

// Without a camera the view reads as fully wide, so the zoom bar gets width 0 and the zoom-out
// branch in late_update() takes its work as finished.
float CaptueCamera::field_of_view() const {
    const engine::Camera* c = _Camera.get();
    return c != nullptr ? c->field_of_view : k_wide_view;
}

void CaptueCamera::set_field_of_view(const float degrees) const {
    if (engine::Camera* c = _Camera.get()) {
        c->field_of_view = degrees;
    }
}

bool CaptueCamera::animation_playing() const {
    const engine::Animation* a = CamAnimation.get();
    return a != nullptr && a->is_playing();
}

void CaptueCamera::start() {
    load_gallery();
}

void CaptueCamera::load_gallery() {
    CountScreen = prefs().get_int(k_count_screen_key);
    // A count of 0 needs no folder, so a start without photos raises no error.
    if (CountScreen > 0 && folder().empty()) {
        log().errorf("{}/CaptueCamera: no data folder to read the {} photos from",
                     game_object().path(), CountScreen);
        return;
    }
    for (int i = 0; i < CountScreen; ++i) {
        // With a stored count of 5 and three slots, photos 0 to 2 are loaded, then i = 3 ends the
        // loop and the message names IMG_3.png.
        if (i >= static_cast<int>(sprites.size())) {
            log().infof("{}/CaptueCamera: the gallery holds {} sprites; photos from IMG_{}.png "
                        "on stay on disk only",
                        game_object().path(), sprites.size(), i);
            return;
        }
        const engine::PngRead read = engine::read_png(photo_path(folder(), i));
        if (!read.ok()) {
            log().errorf("{}/CaptueCamera: the gallery stops at photo {} of {}: {}",
                         game_object().path(), i, CountScreen, read.error);
            return;
        }
        // The empty folder leaves just the file name, for example IMG_0.png, the same form of name
        // that save_photo() gives a new texture.
        const engine::Texture& texture = engine::render(world()).add_texture(
            photo_path({}, i).string(), read.picture.width, read.picture.height);
        sprites[static_cast<std::size_t>(i)] = &texture;
        log().infof("photo {} {}x{} in the gallery", texture.name, texture.width, texture.height);
    }
}

// Skips empty slots in the given direction: with sprites in slots 0 and 2, going right from 0
// starts at 1 and shows 2. When the search runs off either end, NumI and the picture stay as they
// were, so paging past the last photo keeps it on screen. A start outside the range is harmless,
// but direction must not be 0.
bool CaptueCamera::show_from(const int from, const int direction) {
    for (int i = from; i >= 0 && i < static_cast<int>(sprites.size()); i += direction) {
        if (sprites[static_cast<std::size_t>(i)]) {
            if (engine::Image* picture = ImageShowPhoto.get()) {
                picture->sprite = sprites[static_cast<std::size_t>(i)];
            }
            NumI = i;
            return true;
        }
    }
    return false;
}

void CaptueCamera::update() {
    const engine::InputSystem& in = engine::input(world());
    // 1. The viewer pages and closes.
    if (prosmotr == 1) {
        if (in.key_down("RightArrow")) {
            show_from(NumI + 1, 1);
        }
        if (in.key_down("LeftArrow") && NumI > 0) {
            show_from(NumI - 1, -1);
        }
        if (in.key_down("UpArrow") || in.key_down("DownArrow")) {
            if (engine::GameObject* viewer = canvasPhotoObject.get()) {
                viewer->set_active(false);
            }
            viewfinder(true);
            // Step 7 ignores E until this flag is cleared.
            prosmotr = 0;
        }
    }
    // 2. Return uses the selected icon.
    if (in.key_down("Return")) {
        button_sound();
        if (NumBut == 0) {
            // This only arms or disarms the flash; the light itself comes on in step 4 when a
            // photo is taken.
            vsrich = vsrich == 0 ? 1 : 0;
            if (engine::Image* icon = IconFlash.get()) {
                icon->color = vsrich == 1 ? k_icon_lit : k_icon_dim;
            }
        } else if (NumBut == 1) {
            viewfinder(false);
            // Reopens at the photo last shown, since NumI outlives the viewer. In an empty gallery
            // the search finds nothing and the picture is left alone.
            show_from(NumI, 1);
            if (engine::GameObject* viewer = canvasPhotoObject.get()) {
                viewer->set_active(true);
            }
            prosmotr = 1;
        }
    }
    // 3. The arrows move the selection frame.
    const auto select = [&](const int step) {
        button_sound();
        // Adding 2 keeps the left side of % from going negative: from 0 with step -1 it gives 1 %
        // 2 = 1, where -1 % 2 would be -1 in C++. With two icons, both arrows therefore switch to
        // the other one.
        NumBut = (NumBut + step + 2) % 2;
        const engine::Image* icon = NumBut == 0 ? IconFlash.get() : IconPhoto.get();
        engine::Image* border = ImageBorder.get();
        if (icon != nullptr && border != nullptr && icon->rect_transform() != nullptr &&
            border->rect_transform() != nullptr) {
            border->rect_transform()->anchoredPosition = icon->rect_transform()->anchoredPosition;
        }
    };
    if (in.key_down("UpArrow")) {
        select(1);
    }
    if (in.key_down("DownArrow")) {
        select(-1);
    }
    // 4. R takes a photo with the camera raised.
    if (in.key_down("R") && yescam == 1) {
        // The overlay goes and the flash comes on before the routine captures the screen at the
        // end of the frame, so the photo shows the lit scene without the viewfinder.
        viewfinder(false);
        if (vsrich == 1) {
            if (engine::GameObject* flash = SpotLight.get()) {
                flash->set_active(true);
            }
        }
        if (engine::AudioSource* s = _AudioSource.get()) {
            s->play_one_shot(clipClipShot.get());
        }
        start_routine("TakeScrShot", TakeScrShot());
    }
    // 5. The model shows only while a clip plays.
    if (!animation_playing()) {
        // This covers both clips. After a raise, the model goes here and step 6 brings the
        // viewfinder in the same update.
        if (engine::GameObject* model = CameraObject.get()) {
            model->set_active(false);
        }
    }
    // 6. The raise ends: the viewfinder comes.
    if (canv == 1) {
        const engine::Animation* a = CamAnimation.get();
        // NameAnimUpCam has to name the raise clip: if that name is not playing, the viewfinder
        // comes at the next check instead of after the clip. A missing animation likewise counts
        // as a finished raise.
        if (a == nullptr || !a->is_playing(NameAnimUpCam)) {
            viewfinder(true);
            canv = 0;
            yescam = 1;
        }
    }
    // 7. E raises or lowers.
    if (in.key_down("E") && prosmotr == 0 && !animation_playing()) {
        if (engine::AudioSource* s = _AudioSource.get()) {
            s->play_one_shot(clipCameraUpDown.get());
        }
        if (engine::GameObject* model = CameraObject.get()) {
            model->set_active(true);
        }
        engine::Animation* a = CamAnimation.get();
        if (UpDown == 1) {
            // Lowering takes effect at once, before its clip has played: no viewfinder, no
            // shooting or zooming, and the view back at 60 degrees.
            viewfinder(false);
            yescam = 0;
            set_field_of_view(k_wide_view);
            if (a != nullptr) {
                a->clip = animClipDown;
            }
        } else {
            // Raising only leaves a request here; yescam stays 0 until step 6 sees the clip end,
            // so R and the zoom do nothing during the movement.
            canv = 1;
            if (a != nullptr) {
                a->clip = animClipUp;
            }
        }
        if (a != nullptr) {
            a->play();
        }
        // Flipped after the branch above has read the old position, and also when no animation is
        // assigned.
        UpDown = UpDown == 1 ? 0 : 1;
    }
}

void CaptueCamera::late_update() {
    const engine::InputSystem& in = engine::input(world());
    const float dt = time().delta_time();
    // 1. Crouch.
    if (engine::CharacterController* body = _CharacterController.get()) {
        if (in.key("LeftControl")) {
            // The check comes before the step, so the height shrinks only while it is above the
            // limit; letting go of the key restores the full height in one frame.
            if (body->height > k_crouched_height) {
                body->height -= k_crouch_speed * dt;
            }
        } else {
            body->height = k_standing_height;
        }
    }
    // 2. The zoom bar: 0 wide at 60 degrees, about 200 at 30.
    if (engine::Image* bar = ImageLineWT.get(); bar != nullptr && bar->rect_transform()) {
        bar->rect_transform()->set_width((field_of_view() - k_wide_view) * k_zoom_bar_per_degree);
    }
    // 3. and 4. Zoom in while the right button is held with the camera raised, out otherwise.
    if (in.mouse_button(1)) {
        if (yescam == 1) {
            // Each direction clears the other's sound flag, so that reversing the zoom starts the
            // sound again.
            stZ2 = 0;
            if (field_of_view() > k_narrow_view) {
                // SpeedField is in degrees per second: at 20, a frame of 0.1 s takes the view from
                // 60 to 58.
                set_field_of_view(field_of_view() - SpeedField * dt);
                // stZ lets the sound start once per zoom-in; without it the clip would restart on
                // each frame.
                if (stZ == 0) {
                    zoom_sound(true);
                    stZ = 1;
                }
            } else {
                stZ = 0;
                zoom_sound(false);
            }
        }
        // A held button also blocks the zoom-out below, whether or not the camera is raised.
        return;
    }
    stZ = 0;
    if (field_of_view() >= k_wide_view) {
        zoom_sound(false);
        stZ2 = 0;
    } else {
        set_field_of_view(field_of_view() + SpeedField * dt);
        if (stZ2 == 0) {
            zoom_sound(true);
            stZ2 = 1;
        }
    }
}

engine::Routine CaptueCamera::TakeScrShot() {
    // Waits until the frame is drawn, so the capture includes what update() has just switched off
    // and on.
    co_await engine::end_of_frame();
    save_photo(engine::gui(world()).capture_screen());
    // The result of save_photo() is not consulted: the viewfinder returns and the flash goes out
    // after a failed photo too.
    viewfinder(true);
    if (engine::GameObject* flash = SpotLight.get()) {
        flash->set_active(false);
    }
}

bool CaptueCamera::save_photo(const engine::ScreenPixels& screen) {
    const std::string who = game_object().path() + "/CaptueCamera";
    if (screen.empty()) {
        log().errorf("{}: no photo taken: the screen has no pixels ({}x{}); CountScreen stays {}",
                     who, screen.width, screen.height, CountScreen);
        return false;
    }
    if (folder().empty()) {
        log().errorf("{}: no photo taken: the run has no data folder; CountScreen stays {}", who,
                     CountScreen);
        return false;
    }
    // The count before the photo is its number: with CountScreen at 3 the file is IMG_3.png, and 4
    // is stored afterwards.
    const std::filesystem::path file = photo_path(folder(), CountScreen);
    if (const std::string error = engine::write_png(screen, file); !error.empty()) {
        log().errorf("{}: no photo taken: {}; CountScreen stays {}", who, error, CountScreen);
        return false;
    }
    // The file's name only: a run's data folder (a temporary store's) must not change its log.
    log().infof("photo saved to {} in the data folder", file.filename().string());
    const engine::Texture& texture =
        engine::render(world()).add_texture(file.filename().string(), screen.width, screen.height);
    // Raised only after the file is written, so a failed write leaves the same number for the next
    // try.
    CountScreen += 1;
    prefs().set_int(k_count_screen_key, CountScreen);
    // Takes the first empty slot, which need not equal the photo's number: if loading stopped at
    // photo 2 of 5, the next photo is IMG_5.png but can land in slot 2.
    for (engine::AssetRef<engine::Texture>& slot : sprites) {
        if (!slot) {
            slot = &texture;
            return true;
        }
    }
    log().infof("{}: the gallery is full; {} is kept on disk only", who, texture.name);
    return true;
}

// ---------------------------------------------------------------- RegularPost

void RegularPost::start() {
    // Headless, image effects are always supported.
    curShader = world().assets().find<engine::Shader>(k_vintage_shader);
    if (!curShader) {
        log().warnf("{}/RegularPost: field 'curShader': no shader '{}' in the asset table; the "
                    "picture passes unchanged",
                    game_object().path(), k_vintage_shader);
    }
}

// Builds the material and its instance together on first use and then returns the same instance.
// Callers must check curShader first, as on_render_image() does.
engine::MaterialInstance& RegularPost::material() {
    if (!material_) {
        material_asset_ = std::make_unique<engine::Material>();
        material_asset_->name = "RegularPost material (hidden, not saved)";
        material_asset_->shader = curShader.get();
        material_ = std::make_unique<engine::MaterialInstance>(*material_asset_);
    }
    return *material_;
}

void RegularPost::on_render_image(const engine::RenderImage& source,
                                  engine::RenderImage& destination) {
    if (!curShader) {
        destination.blit(source);
        return;
    }
    engine::MaterialInstance& m = material();
    // The fields are copied in for each picture, so a level or colour changed at run time shows in
    // the next one.
    m.set_float("_YellowLevel", YellowLevel);
    m.set_float("_CyanLevel", CyanLevel);
    m.set_float("_MagentaLevel", MagentaLevel);
    m.set_color("_Yellow", Yellow);
    m.set_color("_Cyan", Cyan);
    m.set_color("_Magenta", Magenta);
    const VintageLevels levels{m.color("_Yellow"),        m.color("_Cyan"),
                               m.color("_Magenta"),       m.get_float("_YellowLevel"),
                               m.get_float("_CyanLevel"), m.get_float("_MagentaLevel")};
    // The levels are captured by value, so the filter holds no reference to the material or to
    // this component.
    destination.blit(source,
                     [levels](const engine::ScreenPixels& in) { return vintage(in, levels); });
}

void RegularPost::on_disable() {
    // The instance goes before the material it was made from. If pictures are rendered again
    // later, material() builds a new pair.
    material_.reset();
    material_asset_.reset();
}

} // namespace game
