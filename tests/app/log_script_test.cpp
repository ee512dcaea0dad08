// The play log and script on a small scene set of their own: the finale's slow motion, the
// fader's arrivals, switched components and destroyed roots, then the player walked with held
// keys and buttons and turned with a drag through a damage zone, a teleporter pair and a fatal
// pit; and waits that land on the frame nearest the script's own clock.
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>

#include <gmock/gmock.h>

#include "tests/app/play_support.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

json object(const std::string& name, json components = json::array(), json extra = json::object()) {
    json o = extra;
    o["name"] = name;
    o["components"] = std::move(components);
    return o;
}

json box(const std::vector<float>& size, const bool trigger = false) {
    return {{"type", "BoxCollider"}, {"size", size}, {"isTrigger", trigger}};
}

json at(const float x, const float y, const float z, json extra = json::object()) {
    extra["position"] = {x, y, z};
    return extra;
}

// The chapter-11 finale on a tap: cameras and the pause collider off, 3 s of slow motion with
// its three sounds' pitch, the crash, a slow fade, then the roots destroyed and "Dead2" loaded.
json finale_scene() {
    json sounds = object("Sounds");
    for (const auto& [name, volume] : {std::pair{"S1", 0.2}, {"S2", 0.4}, {"S3", 0.6}}) {
        sounds["children"].push_back(object(name, {{{"type", "AudioSource"},
                                                    {"clip", "TapeNoise"},
                                                    {"loop", true},
                                                    {"volume", volume}}}));
    }
    json cams = object("Cams");
    for (const char* name : {"A", "B", "C", "Max"}) {
        cams["children"].push_back(object(name, {{{"type", "Camera"}}}));
    }
    const json inactive{{"active", false}};
    return json::array({
        object("Fader", {{{"type", "FadeInOut"}, {"fadeOutTexture", "black"}}}),
        object("Player", json::array(), {{"tag", "Player"}}),
        object("Hud", json::array(), {{"tag", "Hudo"}}),
        object("Pause", {box({1, 1, 1})}),
        object("Sphere"),
        object("Door"),
        object("Freeze", json::array(), inactive),
        object("Crash", json::array(), inactive),
        object("Cinema", json::array(),
               {{"children",
                 {object("Max", json::array(), inactive),
                  object("Pirate", json::array(), inactive)}}}),
        cams,
        sounds,
        object("Finale",
               {box({1, 1, 1}),
                {{"type", "UIButton"},
                 {"onClick",
                  {{{"target", "Finale"}, {"component", "TheENDLL11"}, {"handler", "Picap"}}}}},
                {{"type", "TheENDLL11"},
                 {"MaxSinema", "Cinema/Max"},
                 {"PirratSinema", "Cinema/Pirate"},
                 {"PlayerCamera", "Cams/A"},
                 {"PlayerCamera1", "Cams/B"},
                 {"PlayerCamera2", "Cams/C"},
                 {"MaxCamera", "Cams/Max"},
                 {"DoorOPEN", "Door"},
                 {"Freez", "Freeze"},
                 {"Player", "Player"},
                 {"PlayerHudo", "Hud"},
                 {"Spher", "Sphere"},
                 {"PirratCrash", "Crash"},
                 {"Saund1", "Sounds/S1"},
                 {"Saund2", "Sounds/S2"},
                 {"Saund3", "Sounds/S3"},
                 {"Pause", "Pause"}}}),
    });
}

// The player rig on a floor, the camcorder's reset marker, a damage zone two metres ahead, a
// teleporter to the right and, beyond the teleporter's partner, a pit that kills.
json walk_scene() {
    return json::array({
        object("Fader", {{{"type", "FadeInOut"}, {"fadeOutTexture", "black"}}}),
        {{"template", "PlayerRig"}},
        object("Floor", {box({80, 1, 80})}, at(0, -0.5f, 0)),
        object("ResetMarker", {{{"type", "ClearData"}}}),
        object("Off", {{{"type", "BoxCollider"}, {"enabled", false}}}),
        object("Zone",
               {box({2, 2, 1}, true),
                {{"type", "AudioSource"}, {"playOnAwake", false}, {"volume", 0.6}, {"pitch", 0.8}},
                {{"type", "Trigger_Damage"},
                 {"DamageHigh", 1},
                 {"VaryDamage", false},
                 {"m_DamageSounds", {"PlayerHurt"}},
                 {"SoundDamagePitch", {1.2, 1.2}}}},
               at(0, 1, 3)),
        object("TeleA",
               {box({1, 2, 2}, true),
                {{"type", "AudioSource"}, {"playOnAwake", false}},
                {{"type", "Teleport"},
                 {"target", "TeleB"},
                 {"TeleportSaund", "click"},
                 {"SaundTeleport", "TeleA"}}},
               at(2.5f, 1, 4)),
        object("TeleB", {box({1, 2, 2}, true), {{"type", "Teleport"}, {"target", "TeleA"}}},
               at(20, 1, 4)),
        object("Pit",
               {box({1, 2, 2}, true),
                {{"type", "Trigger_Damage"}, {"DamageHigh", 100}, {"VaryDamage", false}}},
               at(23, 1, 4)),
    });
}

// What the looks expectations read: a shade that burns away by itself, dust in the sun's colour,
// a brick fallen onto a mesh ledge, the shadow distance the frame-rate applier sets, the
// resolution the phone table gives the 1280 x 720 screen, a cloud turning at 45 degrees a
// second, HUD labels and a charge bar, an animator's parameters and a swinging lamp.
json looks_scene() {
    return json::array({
        object("Sun", {{{"type", "Light"}, {"color", {0.2, 0.4, 0.6, 1}}}}, {{"tag", "Sun"}}),
        object("Dust", {{{"type", "ParticleSystem"}, {"startColor", {1, 1, 1, 0.5}}},
                        {{"type", "ParticlesAutoColor"}}}),
        object("Shade", {{{"type", "MeshRenderer"}, {"materials", {"CreatureShade"}}},
                         {{"type", "DSAvto"},
                          {"dissolveShader", "Custom/Dissolve"},
                          {"dissolvePattern", "DissolveNoise"}}}),
        object("Heap", {{{"type", "MeshCollider"},
                         {"vertices", {{-1, 0.25, -1}, {1, 0.25, -1}, {1, 0.25, 1}, {-1, 0.25, 1}}},
                         {"triangles", {0, 2, 1, 0, 3, 2}}}}),
        object("Brick", {box({0.2f, 0.1f, 0.1f}), {{"type", "Rigidbody"}}}, at(0, 1, 0)),
        object("Rates", {{{"type", "FPSLevel"}}}),
        object("Screen", {{{"type", "ResolAND"}}}),
        object("Cloud", {{{"type", "Clouds_Rotation"}, {"Speed", 45}}}),
        object("Hud", json::array(),
               {{"children",
                 {object("Battery Count", {{{"type", "UILabel"}, {"text", " 2"}}}),
                  object("Charge", {{{"type", "UISprite"}, {"fillAmount", 0.35}}}),
                  object("Shakes", {{{"type", "Text"}, {"text", "Shakes: 3"}}})}}}),
        object("Legs", {{{"type", "Animator"},
                         {"controller",
                          {{"states", {{{"name", "Walk"}}}},
                           {"parameters",
                            {{{"name", "Speed"}, {"type", "float"}, {"default", 1.5}},
                             {{"name", "Steps"}, {"type", "int"}, {"default", 4}},
                             {{"name", "Dead"}, {"type", "bool"}, {"default", true}}}}}}}}),
        // A camera tinted by the colour-level filter, and one whose filter is switched off.
        object("Eye", {{{"type", "Camera"}}, {{"type", "RegularPost"}, {"MagentaLevel", 0.25}}}),
        object("Lens", {{{"type", "Camera"}}, {{"type", "RegularPost"}, {"enabled", false}}}),
        // A lamp swinging from the start, and one whose swing waits for a call.
        object("Swing", {{{"type", "Animation"}, {"clip", "LampSwing"}}}),
        object("Hung",
               {{{"type", "Animation"}, {"clip", "LampSwing"}, {"playAutomatically", false}}}),
        // Never active, so its animator never wakes: it reads its controller's defaults.
        object("Sleeper",
               {{{"type", "Animator"},
                 {"controller",
                  {{"parameters", {{{"name", "Speed"}, {"type", "float"}, {"default", 2}}}}}}}},
               {{"active", false}}),
    });
}

class LogScript : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        write_scene_set(dir / "finale", {{"Finale", finale_scene()}, {"Dead2", json::array()}});
        write_scene_set(dir / "walk", {{"Walk", walk_scene()}, {"Dead", json::array()}});
        write_scene_set(dir / "still", {{"Still", json::array({object("Fader")})}});
        write_scene_set(dir / "looks", {{"Looks", looks_scene()}});
    }
    Played play(const std::string& set, const std::string& script, const std::string& store = "{}",
                const std::optional<double> until = {}) {
        write_file(dir / "script.txt", script);
        write_file(dir / "store.json", store);
        app::PlayOptions options;
        options.scenes = dir / set;
        options.script = (dir / "script.txt").string();
        options.prefs = dir / "store.json";
        options.until = until;
        return play_in_process(options);
    }
};

TEST_F(LogScript, TheFinaleShowsItsFadesSlowMotionSwitchesAndDestroyedRoots) {
    const Played p = play("finale", R"(wait 0.5
expect fade between 0.6 0.8
expect sound TapeNoise volume 0.6
wait 1.5
expect fade clear
tap Finale
expect disabled Cams/A Camera
expect disabled Pause BoxCollider
expect enabled Cams/Max Camera
wait 1.1
expect timescale 0.3
wait 3
expect timescale 1
expect active Crash
wait 6.1
expect fade black
wait 1.5
expect scene Dead2
expect missing Finale
expect missing Player
)");
    ASSERT_EQ(p.status, 0) << p.out << p.err;
    for (const char* line :
         {"] fade clear\n", "] disable Cams/A Camera\n", "] disable Cams/B Camera\n",
          "] disable Pause BoxCollider\n", "] set timeScale = 0.3\n", "] pitch Sounds/S1 = 0.3\n",
          "] pitch Sounds/S3 = 0.3\n", "] set timeScale = 1\n", "] pitch Sounds/S2 = 1\n",
          "] fade black\n", "] disable Cams/Max Camera\n", "] destroy Player\n", "] destroy Hud\n",
          "] sound TapeNoise on Sounds/S2 volume 0.4 pitch 1\n"}) {
        EXPECT_THAT(p.out, HasSubstr(line));
    }
    // The fader arrives once per fade; the scene switch's unload is no game code's destroy.
    const std::string finale = p.out.substr(0, p.out.find("scene Dead2"));
    EXPECT_EQ(count(finale, "] fade clear\n"), 1u) << finale;
    EXPECT_EQ(count(finale, "] fade black\n"), 1u) << finale;
    EXPECT_THAT(p.out, Not(HasSubstr("destroy Finale")));
}

TEST_F(LogScript, HeldKeysAndButtonsWalkAndADragTurnsThePlayer) {
    // Two seconds at walking pace (2 m/s) lead through the zone; a quarter turn to the right
    // (0.43 degrees a pixel) and the forward button lead into the teleporter, which puts the
    // player at its partner, facing the pit.
    const Played p = play("walk", R"(wait 0.2
hold W 2
expect sound PlayerHurt volume 0.6
expect health below 70
expect health above 30
drag 640 360 849.3 360 0.5
hold PlayerRig/Hudo/Forward 1.5
expect missing TeleA
expect missing TeleB
expect health above 30
hold W 1.5
expect health 0
wait 2.5
expect scene Dead
)",
                          R"({"ints": {"BatteryCount": 2}, "floats": {"Time": 5}})");
    ASSERT_EQ(p.status, 0) << p.out << p.err;
    for (const char* line :
         {"] pref BatteryCount deleted\n", "] pref Time deleted\n", "] destroy ResetMarker\n",
          "] damage 1 on PlayerRig/Main Player health 99\n", "] pitch Zone = 1.2\n",
          "] sound PlayerHurt on Zone volume 0.6 pitch 1.2\n", "] sound click on TeleA",
          "] destroy TeleB\n", "] destroy TeleA\n", "] death PlayerRig/Main Player\n",
          "] destroy PlayerRig/Main Player\n", "] destroy PlayerRig/Hudo\n"}) {
        EXPECT_THAT(p.out, HasSubstr(line)) << p.out;
    }
    // What scene data sets as a scene loads is no game code's switch or pitch.
    EXPECT_THAT(p.out, Not(HasSubstr("disable Off")));
    EXPECT_THAT(p.out, Not(HasSubstr("pitch Zone = 0.8")));
    // The pit's one blow takes what health is left.
    EXPECT_THAT(line_with(p.out, "] damage 100 on"), HasSubstr("health 0"));
}

TEST_F(LogScript, WaitsLandOnTheFrameNearestTheScriptsClock) {
    // Frames of 1/30 s are 33333 us; the stamps have three decimals.
    struct Case {
        std::string script;
        std::optional<double> until;
        double end; // the game time the run ends at
    };
    std::string ten_waits;
    for (int i = 0; i < 10; ++i) {
        ten_waits += "wait 1\n";
    }
    const double frame = 1.0 / 30.0;
    for (const Case& c : {
             Case{ten_waits, {}, 10.0},
             // Three frames, not four: the tap is stamped in the frame after them.
             Case{"wait 0.1\ntapat 1 1\n", {}, 0.133},
             Case{"wait 0.0333333\nwait 0.0333333\nwait 0.0333333\n", {}, 0.1},
             // The frames of a key and a touch count on the script's clock.
             Case{"key W\ntouch 5 5\nwait 0.9\n", {}, 1.0},
             Case{"hold W 0.5\ndrag 1 1 9 9 0.5\n", {}, 1.0},
             // --until stops on the frame nearest its time, even inside a wait.
             Case{"wait 60\n", 2.5, 2.5},
             Case{"wait 1\n", 2.0, 2.0},
         }) {
        const Played p = play("still", c.script, "{}", c.until);
        ASSERT_EQ(p.status, 0) << c.script << p.out << p.err;
        const std::string end = line_with(p.out, "] end in Still");
        ASSERT_FALSE(end.empty()) << p.out;
        EXPECT_NEAR(stamp_of(end), c.end, frame / 2) << c.script << p.out;
        const std::string tap = line_with(p.out, "] tap at");
        if (!tap.empty()) {
            EXPECT_NEAR(stamp_of(tap), 0.1, 0.0005) << p.out;
        }
    }
}

TEST_F(LogScript, TheLooksExpectationsReadMaterialsParticlesPlacesLabelsAndSettings) {
    // The shade's power starts at 0.65 and falls by 0.0783 a second; at 2 s it is near 0.493.
    const std::string store = R"({"ints": {"shadow": 1}})";
    const Played p = play("looks", R"(wait 2
expect material Shade _DissolvePower between 0.48 0.5
expect particles Dust colour 0.2 0.4 0.6 0.5
expect height Brick between 0.28 0.32
expect setting shadowDistance 60
expect setting resolution 1024x576
expect near Brick 0 0.3 0 within 0.05
expect facing Cloud 1 0 0 within 1
expect text Hud/Battery Count " 2"
expect text Hud/Shakes "Shakes: 3"
expect fill Hud/Charge between 0.34 0.36
expect animator Legs Speed between 1.5 1.5
expect animator Legs Steps between 4 4
expect animator Legs Dead between 1 1
expect animator Sleeper Speed between 2 2
expect playing Swing LampSwing
expect material Eye _MagentaLevel between 0.25 0.25
expect material Eye _CyanLevel between 0.029 0.031
)",
                          store);
    ASSERT_EQ(p.status, 0) << p.out << p.err;
    struct Case {
        std::string line;
        std::string found; // what the failure says it found
    };
    for (const Case& c : {
             Case{"expect material Shade _DissolvePower between 0.6 0.7", "it is 0.49"},
             Case{"expect material Dust _DissolvePower between 0 1", "no MeshRenderer"},
             Case{"expect material Nowhere _DissolvePower between 0 1", "no such object"},
             Case{"expect material Eye _YellowLevel between 0.5 1", "it is 0.01"},
             Case{"expect material Lens _YellowLevel between 0 1", "has drawn no picture yet"},
             Case{"expect particles Dust colour 1 1 1 0.5", "emitting in colour 0.2 0.4 0.6 0.5"},
             Case{"expect particles Shade colour 1 1 1 1", "no ParticleSystem"},
             Case{"expect height Brick between 0.9 1.1", "it is at 0.2999"},
             Case{"expect setting shadowDistance 0", "it is 60"},
             Case{"expect setting fogColour 0", "no such setting"},
             Case{"expect setting resolution 1280x720", "it is 1024x576"},
             Case{"expect near Brick 0 1 0 within 0.5", "(0.7"},
             Case{"expect near Nowhere 0 0 0 within 1", "no such object"},
             Case{"expect facing Cloud 0 0 1 within 10", "(89.9"},
             Case{"expect facing Cloud 0 0 0 within 10", "the direction has no length"},
             Case{"expect text Hud/Battery Count \"2\"", "it reads \" 2\""},
             Case{"expect text Hud/Charge \"2\"", "no UILabel or Text"},
             Case{"expect fill Hud/Charge between 0.9 1", "it is filled 0.35"},
             Case{"expect fill Hud/Shakes between 0 1", "no UISprite"},
             Case{"expect animator Legs Speed between 0 1", "it is 1.5"},
             Case{"expect animator Legs Dead between 0 0", "it is 1"},
             Case{"expect animator Legs Jump between 0 1", "no parameter Jump"},
             Case{"expect animator Hud Speed between 0 1", "no Animator"},
             Case{"expect playing Hung LampSwing", "it is not playing it"},
             Case{"expect playing Swing DoorOpen", "it is not playing it"},
             Case{"expect playing Hud LampSwing", "no Animation"},
         }) {
        const Played f = play("looks", "wait 2\n" + c.line + "\n", store);
        EXPECT_EQ(f.status, 1) << c.line << f.out;
        EXPECT_THAT(line_with(f.out, "expectation failed"), HasSubstr(c.found)) << c.line << f.out;
    }
}

TEST_F(LogScript, MovedComparesWithWhereTheLastMovedOnThatPathFoundTheObject) {
    // The brick falls from 1 m for about 0.4 s, then rests on the ledge; the cloud turns in
    // place, so its position never changes.
    const Played p = play("looks", "expect moved Brick\nwait 0.1\nexpect moved Brick\n"
                                   "expect moved Cloud\nwait 1\nexpect moved Brick\n");
    ASSERT_EQ(p.status, 0) << p.out << p.err;
    struct Case {
        std::string script;
        std::string found;
    };
    for (const Case& c : {
             Case{"wait 2\nexpect moved Brick\nwait 1\nexpect moved Brick\n", "it is still at"},
             Case{"expect moved Cloud\nwait 1\nexpect moved Cloud\n", "it is still at 0 0 0"},
             Case{"expect moved Nowhere\n", "no such object"},
         }) {
        const Played f = play("looks", c.script);
        EXPECT_EQ(f.status, 1) << c.script << f.out;
        EXPECT_THAT(line_with(f.out, "expectation failed"), HasSubstr(c.found))
            << c.script << f.out;
    }
}

TEST_F(LogScript, AFirstSceneThatCannotLoadPutsItsCauseOnStandardError) {
    write_scene_set(
        dir / "broken",
        {{"Broken",
          json::array({object("Speaker", {{{"type", "AudioSource"}, {"volume", "loud"}}})})}});
    const Played p = play("broken", "wait 1\n");
    EXPECT_EQ(p.status, 1);
    const std::string cause = line_with(p.err, "Broken.json");
    EXPECT_THAT(cause, HasSubstr("Speaker")) << p.err;
    EXPECT_THAT(cause, HasSubstr("volume")) << p.err;
    EXPECT_THAT(p.err, HasSubstr("the first scene could not be loaded"));
}

// Records what was written and how much of it had been flushed when each line began.
class FlushWatch : public std::streambuf {
public:
    std::string text;
    std::size_t unflushed_lines = 0;

protected:
    int overflow(const int c) override {
        if (!text.empty() && text.back() == '\n' && flushed_ < text.size()) {
            ++unflushed_lines;
        }
        text.push_back(static_cast<char>(c));
        return c;
    }
    int sync() override {
        flushed_ = text.size();
        return 0;
    }

private:
    std::size_t flushed_ = 0;
};

TEST_F(LogScript, EveryLogLineIsFlushedAsItIsWritten) {
    write_file(dir / "script.txt", "wait 2\ntap Nothing\n");
    app::PlayOptions options;
    options.scenes = dir / "still";
    options.script = (dir / "script.txt").string();
    options.prefs = dir / "store.json";
    FlushWatch watch;
    std::ostream out(&watch);
    std::ostringstream err;
    EXPECT_EQ(app::play(options, out, err), 1); // there is nothing to tap
    EXPECT_GT(count(watch.text, "\n"), 3u) << watch.text;
    EXPECT_EQ(watch.unflushed_lines, 0u) << watch.text;
}

} // namespace
} // namespace lowlight::testing
