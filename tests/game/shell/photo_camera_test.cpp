// The photo camera: raising and lowering, zoom, the viewer and flash, photos on disk and in the
// gallery (rebuilt at the next start), crouching, what goes wrong with files; and the
// colour-level filter on the camera's picture.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/gui/canvas.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/render/png.hpp"
#include "engine/render/render.hpp"
#include "game/shell/photo_camera.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::GameObject;
using game::CaptueCamera;
using game::RegularPost;

// Tests build the player with rig() or begin(), press keys and read the result from the
// component's fields, the play log and the files on disk. The clip names matter: CamUp has to
// match NameAnimUpCam in the rig, and the sound names are what plays_of counts.
class PhotoCamera : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        up.name = "CamUp";
        up.length = 0.5f;
        down.name = "CamDown";
        down.length = 0.5f;
        for (engine::AudioClip* c : {&raise, &shot, &button, &zoom}) {
            c->length = 0.25f;
        }
        raise.name = "raise";
        shot.name = "shutter";
        button.name = "button";
        zoom.name = "zoom";
        // Longer than the 1.5 seconds the zoom test holds the button. When the source is found
        // silent there, it was stopped at the limit and did not just run out.
        zoom.length = 2.0f;
    }

    // The kit's player with the camera; `gallery` sprites. Built inactive, started by `begin`.
    CaptueCamera& rig(const int gallery = 3) {
        GameObject& player = make("Player");
        // Inactive while it is being put together, so the camera component can't start before its
        // fields are filled. Setting the player active in begin() sets it going.
        player.set_active(false);
        auto& body = player.add_component<engine::CharacterController>();
        body.height = 1.8f;
        GameObject& eye = make("Eye", &player);
        eye.set_tag("MainCamera");
        eye.add_component<engine::Camera>();
        GameObject& model = make("Model", &player);
        auto& animation = model.add_component<engine::Animation>();
        // Keeps the model still until a key is pressed, so a playing clip is one the camera
        // component started.
        animation.play_automatically = false;
        animation.clips = {&up, &down};
        GameObject& finder = make("Viewfinder", &player);
        finder.set_active(false);
        GameObject& viewer = make("Viewer", &player);
        viewer.set_active(false);
        GameObject& flash = make("Flash", &player);
        flash.set_active(false);
        const auto image = [&](const std::string& name, const glm::vec2 at) -> engine::Image& {
            GameObject& o = make(name, &player);
            o.add_component<engine::RectTransform>().anchoredPosition = at;
            return o.add_component<engine::Image>();
        };
        CaptueCamera& cam = player.add_component<CaptueCamera>();
        cam.CamAnimation = &animation;
        cam._Camera = eye.get_component<engine::Camera>();
        cam.animClipUp = &up;
        cam.animClipDown = &down;
        cam.CameraObject = model.ref();
        cam.canvasObject = finder.ref();
        cam.canvasPhotoObject = viewer.ref();
        cam.SpotLight = flash.ref();
        cam.NameAnimUpCam = "CamUp";
        cam.SpeedField = 30.0f;
        cam.ImageLineWT = &image("ZoomBar", {0, 0});
        cam.ImageShowPhoto = &image("Photo", {0, 0});
        cam.IconFlash = &image("IconFlash", {-40, 10});
        cam.IconPhoto = &image("IconPhoto", {40, 10});
        // The border starts on the photo icon's spot, (40, 10). Finding it at (-40, 10) later
        // means that it was moved to the flash icon.
        cam.ImageBorder = &image("Border", {40, 10});
        // The number of empty entries is the gallery's capacity; photos beyond it get no sprite.
        cam.sprites.assign(static_cast<std::size_t>(gallery), {});
        cam._AudioSource = &player.add_component<engine::AudioSource>();
        cam._AudioSourceZoom = &make("ZoomSound", &player).add_component<engine::AudioSource>();
        cam.clipCameraUpDown = &raise;
        cam.clipClipShot = &shot;
        cam.clipCamBut = &button;
        cam.clipCamZoom = &zoom;
        cam._CharacterController = &body;
        return cam;
    }
    // A test that has to change the rig before it starts calls rig() and does these steps itself,
    // as the filter test does.
    CaptueCamera& begin(const int gallery = 3) {
        CaptueCamera& cam = rig(gallery);
        cam.game_object().set_active(true);
        step();
        return cam;
    }
    void key(const std::string& name) {
        engine::input(world()).press_once(name);
        step(2);
    }
    // Expects a started, lowered camera, since E toggles. The 0.6 seconds outlast the 0.5 second
    // CamUp clip, after which yescam becomes 1. A failed ASSERT here leaves only this helper, and
    // the calling test carries on.
    void raise_camera(CaptueCamera& cam) {
        key("E");
        run(0.6);
        ASSERT_EQ(cam.yescam, 1);
    }
    // Looks below the first root, so the player must be the first root object made. A name that
    // isn't found reads as false, so a misspelt path would satisfy an EXPECT_FALSE.
    bool on(const std::string& path) const {
        const GameObject* o = world_->roots().front()->find_child(path);
        return o && o->active_in_hierarchy();
    }
    // Counts over the world's whole play log, so the figures add up through a test: raising and
    // lowering once gives 2 for "raise".
    int plays_of(const std::string& clip) const {
        int n = 0;
        for (const auto& p : engine::audio(*world_).plays()) {
            n += p.clip == clip ? 1 : 0;
        }
        return n;
    }
    // Call this before begin(), because the gallery is read from disk at the start. Each picture
    // is 4 + i wide, so the sprites can be told apart by size, and CountScreen tells the camera
    // how many files to expect.
    void write_photos(const int count) {
        for (int i = 0; i < count; ++i) {
            // write_png returns an error text, and an empty one means success.
            ASSERT_EQ(engine::write_png(engine::ScreenPixels::filled(4 + i, 2, {9, 9, 9, 255}),
                                        game::photo_path(world().data_folder(), i)),
                      "");
        }
        prefs().set_int("CountScreen", count);
    }
    std::size_t errors() const { return world_->log().count(engine::LogLevel::error); }

    // The rig hands the addresses of these clips to the components. They live in the fixture
    // because locals of rig() would be gone as soon as it returned.
    engine::AnimationClip up;
    engine::AnimationClip down;
    engine::AudioClip raise;
    engine::AudioClip shot;
    engine::AudioClip button;
    engine::AudioClip zoom;
};

TEST_F(PhotoCamera, TheGalleryHoldsThePhotosOnDiskAndTheNextPhotoTakesTheNextNumber) {
    write_photos(3);
    // Four entries for three photos: 0 to 2 are filled and entry 3 stays free for the photo taken
    // below. The count of 3 is also the next number, hence IMG_3.png.
    CaptueCamera& cam = begin(4);
    EXPECT_EQ(cam.CountScreen, 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cam.sprites[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(cam.sprites[static_cast<std::size_t>(i)]->width, 4 + i); // the image's size
        EXPECT_EQ(cam.sprites[static_cast<std::size_t>(i)]->height, 2);
    }
    EXPECT_FALSE(cam.sprites[3]);
    raise_camera(cam);
    key("R");
    const auto file = world().data_folder() / "IMG_3.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    const engine::PngRead photo = engine::read_png(file);
    ASSERT_TRUE(photo.ok());
    EXPECT_EQ(photo.picture.width, 1280); // the whole screen
    EXPECT_EQ(photo.picture.height, 720);
    // The new count is stored as well as held in the field, so the next start looks for four
    // files.
    EXPECT_EQ(prefs().get_int("CountScreen"), 4);
    EXPECT_EQ(cam.sprites[3]->name, "IMG_3.png");
    EXPECT_EQ(plays_of("shutter"), 1);
    EXPECT_TRUE(on("Viewfinder")); // back on after the photo
    EXPECT_TRUE(log().contains("IMG_3.png"));
}

TEST_F(PhotoCamera, APhotoIsTheScreenAsDrawnThroughTheCamerasFilter) {
    world().assets().add<engine::Shader>("Custom/Vintage");
    // Uses rig() so that the filter is on the camera, with its level set and its shader
    // registered, before the player starts.
    CaptueCamera& cam = rig();
    // Magenta is the last tint applied, and at level 1 nothing of the picture below it remains.
    // The pixel checked is therefore magenta whatever the scene draws.
    cam._Camera->game_object().add_component<RegularPost>().MagentaLevel = 1.0f;
    cam.game_object().set_active(true);
    step();
    raise_camera(cam);
    key("R");
    const engine::PngRead photo = engine::read_png(world().data_folder() / "IMG_0.png");
    ASSERT_TRUE(photo.ok()) << photo.error;
    EXPECT_EQ(photo.picture.pixel(640, 360), glm::u8vec4(255, 0, 255, 255)); // all magenta
}

TEST_F(PhotoCamera, AMissingOrBrokenPhotoStopsTheGalleryThereWithOneLine) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "not a PNG" : "missing");
        write_photos(3);
        const auto second = game::photo_path(world().data_folder(), 1);
        std::filesystem::remove(second);
        if (broken) {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the gallery reads it.
            std::ofstream(second) << "not a picture";
        }
        const std::size_t before = errors();
        CaptueCamera& cam = begin();
        EXPECT_TRUE(cam.sprites[0]);
        EXPECT_FALSE(cam.sprites[1]);
        EXPECT_FALSE(cam.sprites[2]); // after the bad one: not loaded
        EXPECT_EQ(errors(), before + 1);
        EXPECT_TRUE(log().contains(broken ? "not a PNG" : "no such file", engine::LogLevel::error));
        EXPECT_TRUE(log().contains("Player/CaptueCamera", engine::LogLevel::error));
        // Photo 2 is intact but sits behind the bad one. It gets no sprite, yet its file stays.
        EXPECT_TRUE(std::filesystem::exists(game::photo_path(world().data_folder(), 2)));
        EXPECT_EQ(prefs().get_int("CountScreen"), 3); // nothing forgotten
        // Ends the round with a fresh world for the next one; the framework's own TearDown closes
        // the last.
        TearDown();
        SetUp();
    }
}

TEST_F(PhotoCamera, AFullGalleryKeepsTheNewPhotoOnDiskOnly) {
    // One entry only. The first photo fills it, and the second, number 1, has no entry but still
    // gets its file and raises the count to 2.
    CaptueCamera& cam = begin(1);
    raise_camera(cam);
    key("R");
    key("R");
    EXPECT_TRUE(std::filesystem::exists(world().data_folder() / "IMG_0.png"));
    EXPECT_TRUE(std::filesystem::exists(world().data_folder() / "IMG_1.png"));
    EXPECT_EQ(cam.sprites[0]->name, "IMG_0.png");
    EXPECT_TRUE(log().contains("IMG_1.png is kept on disk only"));
    EXPECT_EQ(prefs().get_int("CountScreen"), 2);
    // At the next start the gallery takes what fits and stops.
    relaunch();
    CaptueCamera& again = begin(1);
    // The count stays at 2 although one sprite fits. Were it cut to the gallery's size, the next
    // photo would take number 1 and replace IMG_1.png.
    EXPECT_EQ(again.CountScreen, 2);
    EXPECT_EQ(again.sprites[0]->name, "IMG_0.png");
    EXPECT_EQ(errors(), 0u);
}

TEST_F(PhotoCamera, AScreenWithoutPixelsTakesNoPhotoAndSaysSoOnce) {
    write_photos(1);
    CaptueCamera& cam = begin();
    const std::size_t before = errors();
    // Passes the empty picture in directly, since the R key would photograph the real screen.
    EXPECT_FALSE(cam.save_photo(engine::ScreenPixels{}));
    EXPECT_EQ(errors(), before + 1);
    EXPECT_TRUE(log().contains("Player/CaptueCamera: no photo taken: the screen has no pixels",
                               engine::LogLevel::error));
    EXPECT_EQ(cam.CountScreen, 1);
    EXPECT_FALSE(std::filesystem::exists(world().data_folder() / "IMG_1.png"));
    EXPECT_TRUE(std::filesystem::exists(world().data_folder() / "IMG_0.png"));
    // One more frame shows that the failed photo doesn't reach the stored count later either.
    step();
    EXPECT_EQ(prefs().get_int("CountScreen"), 1);
}

TEST_F(PhotoCamera, ZoomNarrowsToThirtyAndWidensBackEachWayWithOneSound) {
    CaptueCamera& cam = begin();
    auto& in = engine::input(world());
    const engine::Camera& eye = *cam._Camera;
    in.press("Mouse1");
    step(2);
    EXPECT_EQ(eye.field_of_view, 60.0f); // lowered: the button does nothing
    in.release("Mouse1");
    raise_camera(cam);
    in.press("Mouse1");
    run(0.5);
    // Half a second at 30 degrees a second takes 60 to 45. The tolerance of 0.6 covers one frame
    // of movement, 30 / 64, or about 0.47.
    EXPECT_NEAR(eye.field_of_view, 60.0f - 30.0f * 0.5f, 0.6f); // SpeedField a second
    run(1.0);
    EXPECT_NEAR(eye.field_of_view, 30.0f, 0.5f);
    EXPECT_EQ(plays_of("zoom"), 1);
    EXPECT_FALSE(cam._AudioSourceZoom->is_playing()); // stopped at 30
    EXPECT_NEAR(cam.ImageLineWT->rect_transform()->width(), 200.0f, 4.0f);
    in.release("Mouse1");
    // The way back takes one second, so this run goes past the end and shows that the view stops
    // at 60.
    run(1.5);
    EXPECT_NEAR(eye.field_of_view, 60.0f, 0.5f);
    EXPECT_EQ(plays_of("zoom"), 2);
    EXPECT_FALSE(cam._AudioSourceZoom->is_playing());
}

TEST_F(PhotoCamera, ETwiceRaisesAndLowersTheCameraAgain) {
    CaptueCamera& cam = begin();
    key("E");
    EXPECT_TRUE(on("Model"));
    // canv is set as soon as the key is pressed, while yescam and the viewfinder wait for the clip
    // to finish.
    EXPECT_EQ(cam.canv, 1);
    EXPECT_FALSE(on("Viewfinder"));
    run(0.6);
    EXPECT_EQ(cam.yescam, 1);
    EXPECT_TRUE(on("Viewfinder"));
    EXPECT_FALSE(on("Model")); // shown only while a clip plays
    // Leaves a half-zoomed view for the lowering to undo. The exact 60 right after the key shows a
    // reset; widening at 30 degrees a second would take half a second.
    cam._Camera->field_of_view = 45.0f;
    key("E");
    EXPECT_EQ(cam.yescam, 0);
    EXPECT_EQ(cam._Camera->field_of_view, 60.0f);
    EXPECT_TRUE(cam.CamAnimation->is_playing("CamDown"));
    EXPECT_FALSE(on("Viewfinder"));
    EXPECT_EQ(cam.UpDown, 0);
    // The same sound serves both ways, once up and once down.
    EXPECT_EQ(plays_of("raise"), 2);
}

TEST_F(PhotoCamera, TheFirstReturnOpensTheViewerOnTheFirstPhotoAndTheArrowsPageIt) {
    write_photos(3);
    // Loading stops at the missing file, so entries 0 and 1 are filled and 2 is empty. That makes
    // the gap the arrows have to cross.
    std::filesystem::remove(game::photo_path(world().data_folder(), 2));
    CaptueCamera& cam = begin(4);
    // Photos 0 and 1 are in the gallery; put one more in the last entry by hand.
    cam.sprites[3] = cam.sprites[0];
    key("Return");
    EXPECT_EQ(cam.prosmotr, 1);
    EXPECT_TRUE(on("Viewer"));
    EXPECT_EQ(cam.NumI, 0);
    EXPECT_EQ(cam.ImageShowPhoto->sprite, cam.sprites[0]);
    key("RightArrow");
    EXPECT_EQ(cam.NumI, 1);
    key("RightArrow"); // skips the empty entry
    EXPECT_EQ(cam.NumI, 3);
    key("RightArrow"); // nothing further
    EXPECT_EQ(cam.NumI, 3);
    // Going back from 3 crosses the same empty entry 2 and lands on 1.
    key("LeftArrow");
    EXPECT_EQ(cam.NumI, 1);
    // With the viewer open this key closes it; with the viewer closed it moves the border between
    // the icons, as in the flash test.
    key("UpArrow");
    EXPECT_EQ(cam.prosmotr, 0);
    EXPECT_FALSE(on("Viewer"));
    EXPECT_TRUE(on("Viewfinder"));
}

TEST_F(PhotoCamera, TheFlashIconTogglesAndLightsThePhotoFrameOnly) {
    CaptueCamera& cam = begin();
    key("UpArrow"); // photos (1) + 1 wraps to flash (0)
    EXPECT_EQ(cam.NumBut, 0);
    EXPECT_EQ(cam.ImageBorder->rect_transform()->anchoredPosition, glm::vec2(-40, 10));
    key("Return");
    EXPECT_EQ(cam.vsrich, 1);
    EXPECT_EQ(cam.IconFlash->color, glm::vec4(1, 1, 1, 1));
    raise_camera(cam);
    std::vector<std::string> flash;
    // The flash goes on and off within one frame, so looking at the object after a step would only
    // ever find it off. The observer notes each change with its frame number.
    world().set_activation_observer([&](GameObject& o, const bool on_now) {
        if (o.name() == "Flash") {
            flash.push_back(std::to_string(world().time().frame) + (on_now ? " on" : " off"));
        }
    });
    // Pressed by hand with a single step, because key() advances two frames and the frame number
    // read below would no longer be the photo's.
    engine::input(world()).press_once("R");
    step();
    const std::string frame = std::to_string(world().time().frame);
    EXPECT_THAT(flash, ::testing::ElementsAre(frame + " on", frame + " off")); // the photo's frame
    EXPECT_FALSE(on("Flash"));
    key("Return");
    EXPECT_EQ(cam.vsrich, 0);
    EXPECT_EQ(cam.IconFlash->color, glm::vec4(1, 1, 1, 0.3f));
    key("DownArrow"); // flash (0) - 1 wraps to photos (1)
    EXPECT_EQ(cam.NumBut, 1);
    EXPECT_EQ(cam.ImageBorder->rect_transform()->anchoredPosition, glm::vec2(40, 10));
}

TEST_F(PhotoCamera, LeftControlCrouchesDownToOneAndReleaseStandsUp) {
    CaptueCamera& cam = begin();
    auto& in = engine::input(world());
    in.press("LeftControl");
    run(0.5);
    // The height falls by 0.8 a second: 0.4 after half a second, and the whole way from 1.8 to 1.0
    // in one. The second run goes half a second past that to show the floor holds.
    EXPECT_NEAR(cam._CharacterController->height, 1.8f - 0.4f, 0.02f);
    run(1.0);
    EXPECT_NEAR(cam._CharacterController->height, 1.0f, 0.02f);
    in.release("LeftControl");
    step(2);
    // Standing up is not gradual: two frames after the release the height is exactly 1.8 again.
    EXPECT_EQ(cam._CharacterController->height, 1.8f);
}

// ---------------------------------------------------------------- the colour-level filter

class ColourLevels : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::render(world()).set_native_resolution(16, 8);
    }
    // The shader is registered before the component is added, so that curShader can be found. The
    // step then draws a frame for pixel() to read. The camera has nothing in view, which makes the
    // unfiltered picture plain black.
    RegularPost& filter(const bool with_shader = true) {
        if (with_shader) {
            world().assets().add<engine::Shader>("Custom/Vintage");
        }
        GameObject& eye = make("Eye");
        eye.set_tag("MainCamera");
        eye.add_component<engine::Camera>();
        RegularPost& post = eye.add_component<RegularPost>();
        step();
        return post;
    }
    glm::u8vec4 pixel() { return engine::gui(world()).read_pixels().pixel(3, 3); }
};

TEST_F(ColourLevels, TheDefaultLevelsTintABlackPictureAndAChangedLevelChangesIt) {
    RegularPost& post = filter();
    ASSERT_TRUE(post.curShader);
    // Black tinted 1 % towards yellow, then 3 % towards cyan, then 4 % towards magenta.
    const float r = (0.01f * 0.97f) * 0.96f + 0.04f;
    // Each tint scales what is there by 1 - level and adds level times its own colour. For green,
    // yellow gives 0.01 * 0.9215686, about 0.0092; cyan makes it 0.0389 and magenta, which has no
    // green, 0.0374. As bytes the pixel comes to (13, 10, 18).
    const float g = (0.01f * 0.9215686f * 0.97f + 0.03f) * 0.96f;
    const float b = (0.01f * 0.0156863f * 0.97f + 0.03f) * 0.96f + 0.04f;
    // Rounds to the nearest step. Red is 0.0493 * 255 = 12.57 and becomes 13, where a bare cast
    // would give 12.
    const auto byte = [](const float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    EXPECT_EQ(pixel(), glm::u8vec4(byte(r), byte(g), byte(b), 255));
    const glm::u8vec4 before = pixel();
    post.YellowLevel = 0.5f;
    step();
    const glm::u8vec4 yellower = pixel();
    EXPECT_NE(yellower, before);
    // At level 0.5 the same sums take red from 13 to 129 and green from 10 to 117. Blue only goes
    // from 18 to 19, so it isn't compared.
    EXPECT_GT(yellower.r, before.r);
    EXPECT_GT(yellower.g, before.g);
    engine::MaterialInstance* m = post.curMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->get_float("_YellowLevel"), 0.5f);
    EXPECT_EQ(m->color("_Magenta"), glm::vec4(1, 0, 1, 1));
}

TEST_F(ColourLevels, WithoutItsShaderThePicturePassesUnchangedAndDisablingDropsTheMaterial) {
    RegularPost& plain = filter(false);
    EXPECT_FALSE(plain.curShader);
    EXPECT_TRUE(log().contains("Eye/RegularPost: field 'curShader'", engine::LogLevel::warning));
    EXPECT_EQ(pixel(), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(plain.curMaterial(), nullptr);
    // The second half needs a world with the shader, so it starts over. The reference plain must
    // not be used after this line.
    TearDown();
    SetUp();
    RegularPost& post = filter();
    ASSERT_NE(post.curMaterial(), nullptr);
    post.set_enabled(false);
    // The material is gone as soon as the filter is disabled, before any frame is drawn.
    EXPECT_EQ(post.curMaterial(), nullptr);
    step();
    // With the filter on, the default levels would give (13, 10, 18), so pure black shows that it
    // no longer takes part.
    EXPECT_EQ(pixel(), glm::u8vec4(0, 0, 0, 255));
}

} // namespace
} // namespace lowlight::testing
