// Full-screen movies: the movie player raising its two lists around a movie that runs its length
// in real time or until a tap, a movie missing from the assets, the mock-up's finish, and the
// fixed test movie.
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/shell/video.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Builds movie objects from scene JSON, triggers them and compares two records: the list raises
// kept in heard and the movie requests kept by the renderer. The usual order is build, a step that
// runs the starts, listen, then the trigger, which may be enabling the object, a Play message or a
// routine. Listening has to come before the trigger because the start list is raised within the
// triggering call. Time is then counted in frames of 1/64 s, so that a finish can be placed to
// within a frame or two.
class Movies : public WorldTest {
protected:
    struct Heard {
        std::string list;         // "start" or "finish"
        std::size_t requests;     // movies asked for by then
        std::int64_t real_us = 0; // real time of the raise
    };

    void SetUp() override {
        WorldTest::SetUp();
        // Two seconds are 128 frames, the figure behind the step counts in the tests that play
        // this movie.
        world().assets().add<engine::Movie>("intro.mp4").length = 2.0f;
    }

    // Builds the objects as a scene file writes them; their starts run in the next frame.
    void build(const json& objects) {
        engine::SceneLoader loader(world(), engine::LayerTable{});
        const json file = {{"objects", objects}};
        const engine::BuildResult built = loader.build_scene(file, "test.json", "");
        // On errors this leaves build before anything is spawned, but it does not end the calling
        // test, which goes on without the objects.
        ASSERT_TRUE(built.ok()) << ::testing::PrintToString(built.errors);
        loader.spawn(built);
    }
    // Looks through the roots and not their children, and throws when no name matches, so callers
    // get a reference they need not check. Inactive roots are found too, which the tests that
    // switch Screen on depend on.
    engine::GameObject& object(const std::string& name) {
        for (engine::GameObject* root : world().roots()) {
            if (root->name() == name) {
                return *root;
            }
        }
        throw std::runtime_error("no object " + name);
    }
    game::VideoPlayer& player(const std::string& name) {
        auto* p = object(name).get_component<game::VideoPlayer>();
        if (p == nullptr) {
            throw std::runtime_error(name + " has no VideoPlayer");
        }
        return *p;
    }
    // Notes every raise of the player's two lists.
    void listen(game::VideoPlayer& p) {
        p.onStartPlaying.add_listener([this](const engine::Value&) { note("start"); });
        p.onFinishPlaying.add_listener([this](const engine::Value&) { note("finish"); });
    }
    // Drops the counts and times, so that a test can compare the order of raises with a plain list
    // of names.
    std::vector<std::string> lists() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) {
            out.push_back(h.list);
        }
        return out;
    }
    const std::vector<engine::MovieRequest>& requests() {
        return engine::render(world()).movie_requests();
    }
    // Takes the fields by value and adds the type, so a test names just the fields it cares about
    // and the rest keep the component's defaults.
    static json movie_player(json fields) {
        fields["type"] = "VideoPlayer";
        return fields;
    }

    // SetUp does not empty this, so a test that rebuilds the world in a loop clears it by hand.
    std::vector<Heard> heard;

private:
    // The request count is read at the moment of the raise. A count of 0 for the start list
    // therefore means that the movie had not yet been asked for.
    void note(const std::string& list) {
        heard.push_back({list, requests().size(), world().time().real_time_us});
    }
};

constexpr int k_frames_per_second = 64;

TEST_F(Movies, EnabledItPlaysItsMovieBetweenItsTwoListsForTheMoviesLengthInRealTime) {
    build({{{"name", "Screen"},
            {"active", false},
            {"components",
             {movie_player({{"path", "intro.mp4"},
                            {"playOnEnable", true},
                            {"backgroundColor", {0.25, 0.5, 0.75, 1.0}},
                            {"controlMode", "Hidden"},
                            {"scalingMode", "Fill"}})}}}});
    step();
    listen(player("Screen"));
    EXPECT_TRUE(requests().empty());
    // At half speed two seconds of game time would take 256 frames, so a finish after about 128
    // shows that the movie ignores the scale.
    world().set_time_scale(0.5); // the movie runs in real time all the same

    const std::int64_t began = world().time().real_time_us;
    // No step follows: the start list and the request must both come out of the enabling call
    // itself.
    object("Screen").set_active(true);
    ASSERT_EQ(requests().size(), 1u);
    const engine::MovieRequest& r = requests().back();
    EXPECT_EQ(r.movie, "intro.mp4");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.background, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(r.control, engine::MovieControl::hidden);
    EXPECT_EQ(r.scaling, engine::MovieScaling::fill);
    ASSERT_THAT(lists(), ::testing::ElementsAre("start"));
    EXPECT_EQ(heard[0].requests, 0u) << "the start list is raised before the movie";

    // 127 frames are about 1.98 s, just short of the end; the two frames after them carry the time
    // past 2 s.
    step(2 * k_frames_per_second - 1);
    EXPECT_THAT(lists(), ::testing::ElementsAre("start"));
    EXPECT_TRUE(engine::render(world()).movie_playing());
    step(2);
    ASSERT_THAT(lists(), ::testing::ElementsAre("start", "finish"));
    EXPECT_GE(heard[1].real_us - began, 2'000'000);
    // The finish may come up to two frames late, which is 31,250 microseconds.
    EXPECT_LE(heard[1].real_us - began, 2'000'000 + 2 * 1'000'000 / k_frames_per_second);
    EXPECT_FALSE(engine::render(world()).movie_playing());
}

TEST_F(Movies, WithoutPlayOnEnableItWaitsForPlayAndUsesTheDefaultModes) {
    build({{{"name", "Screen"}, {"components", {movie_player({{"path", "intro.mp4"}})}}}});
    step();
    listen(player("Screen"));
    // Switching the object off and on again would start a movie with playOnEnable set; here
    // nothing may be requested or raised.
    object("Screen").set_active(false);
    object("Screen").set_active(true);
    step();
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(heard.empty());

    world().send_message(object("Screen"), "Play", {}, true);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].control, engine::MovieControl::full);
    EXPECT_EQ(requests()[0].scaling, engine::MovieScaling::aspect_fit);
    EXPECT_EQ(requests()[0].background, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    step(2 * k_frames_per_second + 1);
    EXPECT_THAT(lists(), ::testing::ElementsAre("start", "finish"));
}

TEST_F(Movies, ATapEndsTheMovieOnlyWhereATapMayCancelIt) {
    struct Case {
        const char* control;
        bool cancelled;
    };
    for (const Case c : {Case{"CancelOnInput", true}, Case{"Full", false}, Case{"Hidden", false}}) {
        SCOPED_TRACE(c.control);
        // The framework has already run SetUp once, so each case takes that world down before it
        // builds its own.
        TearDown();
        SetUp();
        heard.clear();
        build({{{"name", "Screen"},
                {"components",
                 {movie_player({{"path", "intro.mp4"}, {"controlMode", c.control}})}}}});
        step();
        listen(player("Screen"));
        world().send_message(object("Screen"), "Play", {}, true);
        // Half a second in, a movie of two seconds is well under way and cannot end by itself in
        // the frame of the tap.
        step(k_frames_per_second / 2);
        engine::input(world()).tap({100.0f, 100.0f});
        step();
        EXPECT_EQ(lists().size(), c.cancelled ? 2u : 1u);
        // By now 161 frames have passed, so an uncancelled movie has run out. The same wait shows
        // that a cancelled one does not raise its finish list twice.
        step(2 * k_frames_per_second);
        EXPECT_THAT(lists(), ::testing::ElementsAre("start", "finish"));
    }
}

TEST_F(Movies, AMovieMissingFromTheAssetsIsReportedAndTheFinishListStillRaised) {
    build({{{"name", "Screen"},
            {"active", false},
            {"components", {movie_player({{"path", "lost.mp4"}, {"playOnEnable", true}})}}}});
    step();
    listen(player("Screen"));
    object("Screen").set_active(true);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_FALSE(requests()[0].found);
    EXPECT_TRUE(world().log().contains("movie 'lost.mp4' is not in the asset table",
                                       engine::LogLevel::warning));
    // With no length to wait for, the finish comes in the next frame, so whatever hangs on that
    // list still runs.
    step();
    EXPECT_THAT(lists(), ::testing::ElementsAre("start", "finish"));
}

TEST_F(Movies, TheMockUpStandsForTheMovieForItsDelayInRealTime) {
    struct Case {
        const char* what;
        bool mockup_set;
    };
    for (const Case c : {Case{"with its mock-up", true}, Case{"without one", false}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        heard.clear();
        build({{{"name", "Screen"}, {"components", {movie_player({{"mockupDelay", 0.5}})}}},
               {{"name", "Mockup"}}});
        step();
        game::VideoPlayer& p = player("Screen");
        listen(p);
        // The Mockup object exists in both cases but is handed over in just one, so the other
        // shows that an object not passed is left alone.
        const engine::ObjectRef mockup = c.mockup_set ? object("Mockup").ref() : nullptr;
        world().set_time_scale(0.25);
        p.start_routine(p.NotifyOnFinish(mockup, 1.0f));
        // The delay of 0.5 s is 32 frames of real time; in game time at a scale of 0.25 it would
        // be 128. After 31 frames nothing may have happened.
        step(k_frames_per_second / 2 - 1);
        EXPECT_TRUE(heard.empty());
        EXPECT_DOUBLE_EQ(world().time().time_scale, 0.25);
        EXPECT_TRUE(object("Mockup").active_self());
        step();
        EXPECT_THAT(lists(), ::testing::ElementsAre("finish"));
        EXPECT_DOUBLE_EQ(world().time().time_scale, 1.0);
        // The mock-up is looked for one frame after the finish, when its removal has taken effect.
        step();
        EXPECT_EQ(world().find("Mockup") == nullptr, c.mockup_set);
        EXPECT_TRUE(requests().empty()) << "the mock-up plays no movie";
    }
}

TEST_F(Movies, TheTestMoviePlaysOnBlackAndATapCancelsIt) {
    // The name must match the one VideoTest asks for. Thirty seconds are far longer than the test
    // runs, so the tap alone can account for the end.
    world().assets().add<engine::Movie>("ed_1024_512kb.mp4").length = 30.0f;
    build({{{"name", "Test"}, {"components", {{{"type", "VideoTest"}}}}}});
    step();
    ASSERT_EQ(requests().size(), 1u);
    const engine::MovieRequest& r = requests()[0];
    EXPECT_EQ(r.movie, "ed_1024_512kb.mp4");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.background, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(r.control, engine::MovieControl::cancel_on_tap);
    EXPECT_EQ(r.scaling, engine::MovieScaling::aspect_fit);
    step(k_frames_per_second);
    EXPECT_TRUE(engine::render(world()).movie_playing());
    engine::input(world()).tap({10.0f, 10.0f});
    step();
    EXPECT_FALSE(engine::render(world()).movie_playing());
    step(k_frames_per_second);
    EXPECT_EQ(requests().size(), 1u) << "it plays once, when its object starts";
}

} // namespace
} // namespace lowlight::testing
