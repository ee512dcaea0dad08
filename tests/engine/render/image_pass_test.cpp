// Per-camera image passes: a camera's black picture through its effects in component order,
// the main camera's result under the GUI, pixel work only when read, and the end-of-frame capture.
#include <gtest/gtest.h>

#include <functional>

#include "engine/gui/gui.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image_effect.hpp"
#include "engine/render/render.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::RenderImage;
using engine::ScreenPixels;

// Adds a constant to every channel of the picture; counts its runs of pixel work.
class Brighten : public engine::ImageEffect {
public:
    int amount = 10;
    int* runs = nullptr;
    void on_render_image(const RenderImage& source, RenderImage& destination) override {
        const int add = amount; // the value when the pass ran
        int* counter = runs;
        destination.blit(source, [add, counter](const ScreenPixels& in) {
            if (counter) {
                ++*counter;
            }
            ScreenPixels out = in;
            for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
                for (std::size_t c = 0; c < 3; ++c) {
                    out.rgba[i + c] =
                        static_cast<std::uint8_t>(std::min(255, out.rgba[i + c] + add));
                }
            }
            return out;
        });
    }
};

// Writes nothing: the picture passes through.
class Idle : public engine::ImageEffect {
public:
    void on_render_image(const RenderImage&, RenderImage&) override { ++calls; }
    int calls = 0;
};

class GuiBox : public engine::Component {
public:
    const engine::Texture* texture = nullptr;
    void on_gui() override { engine::gui(world()).draw_texture({0, 0, 2, 2}, texture); }
};

class EarlyCapture : public engine::Component {
public:
    static inline ScreenPixels seen;
    void update() override { seen = engine::gui(world()).capture_screen(); }
};

class ImagePass : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::render(world()).set_native_resolution(8, 4);
    }
    engine::GameObject& camera(const std::string& name, const bool main) {
        engine::GameObject& o = make(name);
        if (main) {
            o.set_tag("MainCamera");
        }
        o.add_component<engine::Camera>();
        return o;
    }
    glm::u8vec4 corner() { return engine::gui(world()).read_pixels().pixel(7, 3); }
};

TEST_F(ImagePass, TheMainCamerasEffectsChainInOrderUnderTheGui) {
    engine::GameObject& eye = camera("Eye", true);
    eye.add_component<Brighten>().amount = 10;
    eye.add_component<Idle>();
    eye.add_component<Brighten>().amount = 5;
    Brighten& off = eye.add_component<Brighten>();
    off.amount = 100;
    off.set_enabled(false);
    engine::Texture red;
    red.color = {1, 0, 0, 1};
    make("Hud").add_component<GuiBox>().texture = &red;
    step();
    EXPECT_EQ(corner(), glm::u8vec4(15, 15, 15, 255));
    EXPECT_EQ(engine::gui(world()).read_pixels().pixel(0, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(eye.get_component<Idle>()->calls, 1);
    step();
    EXPECT_EQ(eye.get_component<Idle>()->calls, 2); // every frame
}

TEST_F(ImagePass, EffectsAddedOrDestroyedAfterTheFirstPassJoinOrLeaveTheChain) {
    engine::GameObject& eye = camera("Eye", true);
    eye.add_component<Brighten>().amount = 10;
    step();
    EXPECT_EQ(corner(), glm::u8vec4(10, 10, 10, 255));
    Brighten& later = eye.add_component<Brighten>();
    later.amount = 7;
    step();
    EXPECT_EQ(corner(), glm::u8vec4(17, 17, 17, 255));
    Idle& idle = eye.add_component<Idle>();
    step();
    EXPECT_EQ(idle.calls, 1);
    world().destroy(later);
    step();
    EXPECT_EQ(corner(), glm::u8vec4(10, 10, 10, 255));
    EXPECT_EQ(idle.calls, 2);
    // An object moved under the camera brings no effects of its own.
    engine::GameObject& other = make("Other");
    other.add_component<Brighten>().amount = 50;
    other.transform().set_parent(&eye.transform());
    step();
    EXPECT_EQ(corner(), glm::u8vec4(10, 10, 10, 255));
}

TEST_F(ImagePass, OtherCamerasRunTheirPassesWithoutTouchingTheScreen) {
    camera("Eye", true);
    engine::GameObject& side = camera("Side", false);
    Idle& idle = side.add_component<Idle>();
    side.add_component<Brighten>().amount = 50;
    step();
    EXPECT_EQ(idle.calls, 1);
    EXPECT_EQ(corner(), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(ImagePass, PixelWorkHappensOnlyWhenThePictureIsReadWithTheValuesOfItsPass) {
    engine::GameObject& eye = camera("Eye", true);
    int runs = 0;
    Brighten& b = eye.add_component<Brighten>();
    b.runs = &runs;
    step(5);
    EXPECT_EQ(runs, 0);
    b.amount = 30; // changed after the frame's pass: this frame's picture keeps 10
    EXPECT_EQ(corner(), glm::u8vec4(10, 10, 10, 255));
    EXPECT_EQ(runs, 1);
    corner();
    EXPECT_EQ(runs, 1); // made once a frame
    step();
    EXPECT_EQ(corner(), glm::u8vec4(30, 30, 30, 255));
    eye.get_component<engine::Camera>()->set_enabled(false);
    step();
    EXPECT_EQ(corner(), glm::u8vec4(0, 0, 0, 255)); // no camera, no pass: black
}

TEST_F(ImagePass, TheCaptureAtTheEndOfTheFrameShowsThatFrameAndEarlierItWarns) {
    engine::GameObject& eye = camera("Eye", true);
    Brighten& b = eye.add_component<Brighten>();
    step();
    b.amount = 40;
    ScreenPixels at_end;
    eye.get_component<engine::Camera>()->start_routine(
        [](ScreenPixels& out, engine::World& w) -> engine::Routine {
            co_await engine::end_of_frame();
            out = engine::gui(w).capture_screen();
        }(at_end, world()));
    step();
    ASSERT_FALSE(at_end.empty());
    EXPECT_EQ(at_end.pixel(0, 0), glm::u8vec4(40, 40, 40, 255));
    EXPECT_EQ(log().count(engine::LogLevel::warning), 0u);
    // Between frames the last frame stands complete; inside the next one's update it is not
    // drawn yet, so the capture shows the last frame and says so.
    EXPECT_EQ(engine::gui(world()).capture_screen().pixel(0, 0), glm::u8vec4(40, 40, 40, 255));
    EXPECT_EQ(log().count(engine::LogLevel::warning), 0u);
    b.amount = 70;
    make("Early").add_component<EarlyCapture>();
    step();
    EXPECT_EQ(EarlyCapture::seen.pixel(0, 0), glm::u8vec4(40, 40, 40, 255));
    EXPECT_TRUE(log().contains("before this frame was drawn", engine::LogLevel::warning));
}

} // namespace
} // namespace lowlight::testing
