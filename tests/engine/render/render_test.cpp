// Render state: the main-camera rule, camera rays, quality and frame-rate writes, the screen's
// resolution, and the full-screen movie player stand-in.
#include <gmock/gmock.h>

#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using engine::Camera;
using engine::MovieControl;
using engine::RenderSystem;

// Drives the render system and its cameras through their setters and checks the state they keep,
// the record of setting writes and what observers are told. The movie tests add a component whose
// routine waits for the end of playback, so time advances there by stepping the world. Expected
// times are exact microseconds and depend on the fixture's frame step.
class Render : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::install_platform(world());
    }
    RenderSystem& render() { return engine::render(world()); }
    Camera& camera(const std::string& name, const std::string& tag) {
        engine::GameObject& o = make(name);
        o.set_tag(tag);
        return o.add_component<Camera>();
    }
};

TEST_F(Render, MainCameraIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(engine::main_camera(world()), nullptr);
    camera("Untagged", "Untagged");
    Camera& disabled = camera("Disabled", "MainCamera");
    // The two switches are tested apart: the component's own enabled flag here, its object's
    // active flag below. Either one rules a camera out.
    disabled.set_enabled(false);
    Camera& inactive = camera("Inactive", "MainCamera");
    inactive.game_object().set_active(false);
    EXPECT_EQ(engine::main_camera(world()), nullptr);
    Camera& player = camera("Player", "MainCamera");
    Camera& later = camera("Later", "MainCamera");
    EXPECT_EQ(engine::main_camera(world()), &player);
    inactive.game_object().set_active(true);
    EXPECT_EQ(engine::main_camera(world()), &inactive); // scene order, not enabling order
    inactive.set_enabled(false);
    player.game_object().set_active(false);
    // With the first two candidates switched off in different ways, the choice falls to the next
    // in order.
    EXPECT_EQ(engine::main_camera(world()), &later);
}

TEST_F(Render, CameraRayGoesThroughTheScreenPoint) {
    Camera& cam = camera("Eye", "MainCamera");
    cam.transform().set_position({1, 2, 3});
    cam.field_of_view = 90.0f;
    // The 2:1 screen makes the view twice as wide as it is high, which gives the -2 in the corner
    // ray below.
    render().set_resolution(200, 100, true);
    const engine::ScreenRay centre = cam.screen_point_to_ray({100, 50});
    EXPECT_NEAR(centre.direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.direction.y, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-6f);
    // The ray starts on the near plane and not at the camera, so the near distance is added to the
    // camera's z of 3.
    EXPECT_NEAR(centre.origin.z, 3.0f + cam.near_clip_plane, 1e-6f);
    // The top-left corner: left, up, at 45 degrees vertically (tan 45 = 1) and twice that across.
    const engine::ScreenRay corner = cam.screen_point_to_ray({0, 0});
    const glm::vec3 expected = glm::normalize(glm::vec3(-2, 1, 1));
    EXPECT_NEAR(corner.direction.x, expected.x, 1e-6f);
    EXPECT_NEAR(corner.direction.y, expected.y, 1e-6f);
    EXPECT_NEAR(corner.direction.z, expected.z, 1e-6f);
    // Turned to look along +X, the centre ray turns with it.
    cam.transform().set_euler_angles({0, 90, 0});
    const engine::ScreenRay turned = cam.screen_point_to_ray({100, 50});
    EXPECT_NEAR(turned.direction.x, 1.0f, 1e-6f);
}

TEST_F(Render, TargetFrameRateSetsTheFrameStep) {
    // Unlocked first, so that the frame rate written next can change the step.
    world().lock_frame_step(false);
    render().set_target_frame_rate(50);
    EXPECT_EQ(render().target_frame_rate(), 50);
    // 1 / 50 s is 0.02 s, the 20,000 microseconds by which the clock moves below.
    EXPECT_DOUBLE_EQ(world().frame_step(), 0.02);
    const std::int64_t before = world().time().time_us;
    step();
    EXPECT_EQ(world().time().time_us - before, 20'000);
    ASSERT_EQ(render().setting_writes().size(), 1u);
    EXPECT_EQ(render().setting_writes()[0].name, "targetFrameRate");
    EXPECT_EQ(render().setting_writes()[0].value, "50");
}

TEST_F(Render, QualityAndShadowWritesAreClampedAndRecorded) {
    EXPECT_EQ(render().quality_level(), engine::k_default_quality_level);
    std::vector<std::string> observed;
    // Connected before the first write, so the list below holds the whole sequence.
    render().on_setting().connect(
        [&](const engine::SettingWrite& w) { observed.push_back(w.name + "=" + w.value); });
    // Pairs of asked and kept level. The range is 0 to 5, so -1 becomes 0 and 9 becomes 5.
    for (const auto& [asked, kept] :
         std::vector<std::pair<int, int>>{{4, 4}, {-1, 0}, {9, 5}, {0, 0}}) {
        render().set_quality_level(asked);
        EXPECT_EQ(render().quality_level(), kept) << asked;
    }
    render().set_shadow_distance(60.0f);
    render().set_shadow_distance(-5.0f);
    EXPECT_EQ(render().shadow_distance(), 0.0f);
    // Observers get the value that was kept, not the one asked for: -1 arrives as 0 and a distance
    // of -5 as 0.
    EXPECT_THAT(observed, ::testing::ElementsAre("quality=4 (Beautiful)", "quality=0 (Fastest)",
                                                 "quality=5 (Fantastic)", "quality=0 (Fastest)",
                                                 "shadowDistance=60", "shadowDistance=0"));
    render().settings().fog = true;
    render().settings().fog_end_distance = 55.0f;
    EXPECT_TRUE(render().settings().fog);
}

TEST_F(Render, ResolutionStartsNativeAndFollowsWrites) {
    render().set_native_resolution(2340, 1080);
    EXPECT_EQ(render().current_resolution(), (engine::Resolution{2340, 1080, 60}));
    EXPECT_THAT(render().supported_resolutions(),
                ::testing::ElementsAre(engine::Resolution{2340, 1080, 60}));
    render().set_resolution(1192, 550, true, 60);
    // Wider than the native 2340 and still accepted: the native size is no upper limit.
    render().set_resolution(2376, 1080, true, 120);
    EXPECT_EQ(render().current_resolution(), (engine::Resolution{2376, 1080, 120}));
    render().set_resolution(800, 400, false); // no rate asked: the current one stays
    EXPECT_EQ(render().current_resolution(), (engine::Resolution{800, 400, 120}));
    EXPECT_FALSE(render().fullscreen());
    // Writes change the current resolution and leave the native one as it was.
    EXPECT_EQ(render().native_resolution(), (engine::Resolution{2340, 1080, 60}));
    EXPECT_EQ(render().screen_width(), 800);
    // A zero width is refused whole: the 800 stays, an error is logged and no setting write is
    // recorded, which is why the count below is 3 and not 4.
    render().set_resolution(0, 400, true);
    EXPECT_EQ(render().screen_width(), 800);
    EXPECT_TRUE(log().contains("resolution 0x400 refused", engine::LogLevel::error));
    ASSERT_EQ(render().setting_writes().size(), 3u);
    EXPECT_EQ(render().setting_writes()[1].value, "2376x1080 fullscreen 120Hz");
}

// Plays a movie and notes when the wait for its end resumes.
class MoviePlayer : public engine::Component {
public:
    // The routine reads control when it starts, so a test must set it before the first step.
    void start() override { start_routine(run()); }
    engine::Routine run() {
        engine::RenderSystem& r = engine::render(world());
        r.play_full_screen_movie("intro.mp4", {0, 0, 0, 1}, control);
        // Waited for after the play call, so the wait concerns the movie that was just started.
        co_await r.movie_finished();
        ended_us = time().time_us;
    }
    MovieControl control = MovieControl::full;
    // -1 marks a wait that has not ended; it cannot be mistaken for a time the clock reached.
    std::int64_t ended_us = -1;
};

TEST_F(Render, MoviePlaysForItsLengthAndATapCancelsItInCancelOnTapModeOnly) {
    // 0.5 s is 32 frames of 15,625 microseconds, so the end falls exactly on a frame.
    world().assets().add<engine::Movie>("intro.mp4").length = 0.5f;
    struct Case {
        MovieControl control;
        bool cancels;
    };
    for (const Case& c : std::vector<Case>{{MovieControl::full, false},
                                           {MovieControl::minimal, false},
                                           {MovieControl::cancel_on_tap, true},
                                           {MovieControl::hidden, false}}) {
        SCOPED_TRACE(static_cast<int>(c.control));
        MoviePlayer& player = make("Player").add_component<MoviePlayer>();
        player.control = c.control;
        step(); // starts: the movie begins in this frame
        const std::int64_t began = world().time().time_us;
        EXPECT_TRUE(render().movie_playing());
        // Eight frames, well inside the movie, so the tap meets it while it plays.
        run(0.125);
        engine::input(world()).tap({10, 10});
        step();
        EXPECT_EQ(render().movie_playing(), !c.cancels);
        // Long enough to pass the end of the movie in the modes that ignore the tap.
        run(1.0);
        EXPECT_FALSE(render().movie_playing());
        // The tap comes 125,000 microseconds in and is handled by the next frame, so a cancelled
        // wait ends at began + 140,625. The other modes run the full 500,000.
        const std::int64_t expected = c.cancels ? began + 125'000 + 15'625 : began + 500'000;
        EXPECT_EQ(player.ended_us, expected);
        EXPECT_EQ(render().movie_requests().back().control, c.control);
        // Removed so that the next case starts with a player of its own.
        world().destroy(player.game_object());
        step();
    }
    EXPECT_EQ(render().movie_requests().size(), 4u);
}

TEST_F(Render, MovieMissingFromTheAssetsIsRecordedAndDoesNotPlay) {
    int observed = 0;
    render().on_movie().connect([&](const engine::MovieRequest&) { ++observed; });
    render().play_full_screen_movie("ed_1024_512kb.mp4", {0, 0, 0, 1}, MovieControl::cancel_on_tap,
                                    engine::MovieScaling::aspect_fill);
    EXPECT_FALSE(render().movie_playing());
    ASSERT_EQ(render().movie_requests().size(), 1u);
    // The request is kept and observers hear of it even though nothing plays; found tells the two
    // outcomes apart.
    EXPECT_FALSE(render().movie_requests()[0].found);
    EXPECT_EQ(render().movie_requests()[0].scaling, engine::MovieScaling::aspect_fill);
    EXPECT_EQ(observed, 1);
    EXPECT_TRUE(log().contains("ed_1024_512kb.mp4", engine::LogLevel::warning));
}

TEST_F(Render, SceneDataFieldsAreRegisteredUnderTheDesignersNames) {
    const engine::Registry& reg = world().registry();
    const engine::ClassInfo* cam = reg.find("Camera");
    const engine::ClassInfo* light = reg.find("Light");
    // Stops the test here if a class is not registered, because the loops below dereference both
    // pointers.
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(light, nullptr);
    for (const char* field : {"fieldOfView", "nearClipPlane", "farClipPlane"}) {
        // The registered names differ from the C++ members: field_of_view is found as fieldOfView.
        EXPECT_NE(cam->find_field(field), nullptr) << field;
    }
    for (const char* field : {"lightType", "intensity", "color", "range"}) {
        EXPECT_NE(light->find_field(field), nullptr) << field;
    }
    // Built outside any world, so it shows the plain member defaults.
    const Camera defaults;
    EXPECT_EQ(defaults.field_of_view, 60.0f);
    EXPECT_EQ(defaults.far_clip_plane, 1000.0f);
}

} // namespace
} // namespace lowlight::testing
