// A cut-scene cut short by a scene switch: its routine dies with its scene, so nothing of it
// reaches the next scene (no fader write, no object switched, no error about its gone objects).
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

class InterruptedCutscene : public LevelScriptTest {
protected:
    // Events since the switch, as "what".
    std::vector<std::string> since_switch() const {
        std::vector<std::string> out;
        for (std::size_t i = switched; i < events.size(); ++i) {
            out.push_back(events[i].what);
        }
        return out;
    }
    std::size_t switched = 0;
};

TEST_F(InterruptedCutscene, NothingOfItReachesTheNextScene) {
    struct Case {
        const char* what;
        json objects;
        const char* handler; // "" when it runs from its object's start
        double switch_at;    // the switch is asked for then, mid-run
        const char* next;    // what the run would have done next
    };
    json cinema = json::array(
        {with("View1", {"Camera"}), with("View2", {"Camera"}), with("View3", {"Camera"})});
    add_plain(cinema, {"VideoCamera"});
    add_plain(cinema, {"MaxScen", "TextScen"}, false);
    cinema.push_back(
        holding("Cut", "SinemaScrept",
                named_alike({"MaxScen", "VideoCamera", "TextScen"}, {{"PlayerCamera", "View1"},
                                                                     {"PlayerCamera1", "View2"},
                                                                     {"PlayerCamera2", "View3"}})));
    json ending = json::array();
    add_plain(ending, {"Photo", "Wenk", "Quessa"});
    add_plain(ending, {"PhotoDell", "Sinema", "StartText", "ENDGame", "DoorClose"}, false);
    ending.push_back(holding("Cut", "WimLevelIntro",
                             named_alike({"Photo", "PhotoDell", "Sinema", "StartText", "ENDGame",
                                          "DoorClose", "Wenk", "Quessa"})));
    const Case cases[] = {
        // Before its dip to black: a run that outlived its scene would darken the next.
        {"the dip to black", json::array({holding("Cut", "CameraMAx", json::object())}), "", 1.0,
         "fadeDir 1"},
        // Between the fade towards black of its ending and the fade back.
        {"the cinema", cinema, "StartScen", 10.25, "off MaxScen"},
        // Long before the chapter's end comes on.
        {"the ending intro", ending, "StartIntro", 50.0, "on ENDGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play_scene(c.objects);
        if (!std::string(c.handler).empty()) {
            invoke("Cut", c.handler);
        }
        run_to(c.switch_at);
        ASSERT_EQ(time_of(c.next), -1.0) << dump_events();
        const std::size_t lines_before = log().lines().size();
        scenes->load_scene("TheEND");
        step();
        ASSERT_EQ(scenes->active_scene_name(), "TheEND") << dump_log();
        switched = events.size();
        run_to(c.switch_at + 120.0);

        // The next scene's fader fades in from black, and the run that was cut says nothing.
        EXPECT_EQ(fade_dir(), -1);
        EXPECT_EQ(since_switch(), std::vector<std::string>{}) << dump_events();
        for (std::size_t i = lines_before; i < log().lines().size(); ++i) {
            EXPECT_LT(log().lines()[i].level, engine::LogLevel::warning) << log().lines()[i].text;
        }
        next_case();
    }
}

} // namespace
} // namespace lowlight::testing
