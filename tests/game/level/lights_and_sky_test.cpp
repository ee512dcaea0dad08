// The chapters' lamps, lightning and clouds.
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/level/lights_and_sky.hpp"
#include "tests/game/level/level_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;

// Plays small scenes built around the lamp, lightning, cloud and particle scripts and compares
// what they do to lights, objects, colours and rotations with values worked out by hand. A test
// writes its objects as JSON, loads them with play_scene, moves time on with step, run or run_to,
// and then reads either the components or the times in the event record. A test with several cases
// loads a new scene for each and ends it with next_case, so a component reference belongs to the
// case that took it.
class LightsAndSky : public LevelScriptTest {
protected:
    // The object has the fixed name "Script", which light() and the invoke calls look up.
    static json script(json components, const bool active = true) {
        return {{"name", "Script"}, {"active", active}, {"components", std::move(components)}};
    }
    // Call this only after play_scene has loaded a "Script" with a Light, because the component is
    // dereferenced at once. Looking it up on each call keeps it right when the next case loads a
    // new scene.
    engine::Light& light() { return *object("Script").get_component<engine::Light>(); }
};

// Equal lowest and highest speeds fix each half of the blink at 0.25 s, and equal intensities fix
// the brightness at 0.5, so chance plays no part. The looks fall well inside the halves: 0.1 s in
// the first lit one (0 to 0.25), 0.35 s in the dark one (up to 0.5) and 0.6 s in the next lit one
// (up to 0.75).
TEST_F(LightsAndSky, TheFlickerLoopsBlinkTheirLightWithTheModelsOfTheirRow) {
    // Written from the lamps' own description, not from the code's table: the two flickers
    // switch a lit and a dark lamp model with the light, the plain lamp only its light.
    struct Case {
        const char* name;
        // True when the script swaps the Lit and Dark objects with its light; when false, both
        // must stay on through the whole case.
        bool models;
    };
    for (const Case& row :
         {Case{"LightFlicker", true}, Case{"LightFlickerNew", true}, Case{"Lamp", false}}) {
        SCOPED_TRACE(row.name);
        json flicker = {{"type", row.name},
                        {"minFlickerSpeed", 0.25},
                        {"maxFlickerSpeed", 0.25},
                        {"minLightIntensity", 0.5},
                        {"maxLightIntensity", 0.5}};
        if (row.models) {
            flicker["Lamp"] = "Lit";
            flicker["LampOFF"] = "Dark";
        }
        // Both models start on, so a script with models has to switch Dark off itself. The light
        // starts at 3.0, so reading 0.5 later proves that the script wrote it.
        play_scene(json::array({plain("Lit"), plain("Dark"),
                                script({{{"type", "Light"}, {"intensity", 3.0}}, flicker})}));
        run(0.1);
        EXPECT_TRUE(light().enabled());
        EXPECT_FLOAT_EQ(light().intensity, 0.5f);
        EXPECT_EQ(active("Lit"), true);
        EXPECT_EQ(active("Dark"), !row.models);
        run(0.25);
        EXPECT_FALSE(light().enabled());
        EXPECT_EQ(active("Lit"), !row.models);
        EXPECT_TRUE(active("Dark")); // lit by a model-less lamp it is never switched
        run(0.25);
        EXPECT_TRUE(light().enabled());
        EXPECT_FLOAT_EQ(light().intensity, 0.5f);
        next_case();
    }
}

TEST_F(LightsAndSky, AFlickerWithoutALightLogsAnError) {
    play_scene(json::array({script({{{"type", "Lamp"}}})}));
    run(0.1);
    EXPECT_NE(dump_log().find("Light"), std::string::npos) << dump_log();
}

// Both scripts run side by side on one object. LampCrash waits the 1.0 s given as vremya; LampL5
// is given no times and is held to 0.5 s for its first pair and 2.0 s for its second. The
// tolerance is two frames, 2/64 = 0.03125 s, and a switch that never came has the time -1, which
// falls outside it.
TEST_F(LightsAndSky, TheDyingLampsGoOutOnTheirWaits) {
    play_scene(json::array(
        {plain("Gorit"), plain("Off", false), plain("A"), plain("AOff", false), plain("B"),
         plain("BOff", false),
         script(
             {{{"type", "LampCrash"}, {"LampGorit", "Gorit"}, {"LampOFF", "Off"}, {"vremya", 1.0}},
              {{"type", "LampL5"},
               {"L1ON", "A"},
               {"L1OFF", "AOff"},
               {"L2ON", "B"},
               {"L2OFF", "BOff"}}})}));
    run_to(3.0);
    EXPECT_NEAR(time_of("off Gorit"), 1.0, 2 * frame);
    EXPECT_NEAR(time_of("on Off"), 1.0, 2 * frame);
    EXPECT_NEAR(time_of("off A"), 0.5, 2 * frame);
    EXPECT_NEAR(time_of("on AOff"), 0.5, 2 * frame);
    EXPECT_NEAR(time_of("off B"), 2.0, 2 * frame);
    EXPECT_NEAR(time_of("on BOff"), 2.0, 2 * frame);
}

// The collider on Pick acts as the lock: it goes off with the tap and is back on within 0.3 s,
// when lampclose has also taken its new value, false after lighting and true after putting out.
// The test checks that the collider is on again before it invokes the second tap.
TEST_F(LightsAndSky, TheTappedLampSwitchesOnThenOffAndIgnoresTapsWhileSwitching) {
    play_scene(json::array({with("Root", {"AudioSource"}), with("Pick", {"BoxCollider"}),
                            plain("Off"), plain("On", false),
                            script({{{"type", "LampaConfig"},
                                     {"LampRoot", "Root"},
                                     {"LampOFFpicap", "Pick"},
                                     {"openSound", "open"},
                                     {"closeSound", "close"},
                                     {"openvolum", 1.0},
                                     {"closevolum", 1.0},
                                     {"LampOFF", "Off"},
                                     {"LampON", "On"}}})}));
    auto& lamp = *object("Script").get_component<game::LampaConfig>();
    invoke("Script", "Picap");
    step();
    EXPECT_FALSE(collider_on("Pick"));
    EXPECT_TRUE(active("On"));
    EXPECT_FALSE(active("Off"));
    // A sound that never started has the time -1, so any time from 0 up means it was heard.
    EXPECT_GE(time_of("sound open"), 0.0);
    run(0.3);
    EXPECT_FALSE(lamp.lampclose);
    EXPECT_TRUE(collider_on("Pick"));
    invoke("Script", "Picap");
    step();
    EXPECT_FALSE(collider_on("Pick"));
    EXPECT_GE(time_of("sound close"), 0.0);
    run(0.3);
    EXPECT_TRUE(lamp.lampclose);
    EXPECT_TRUE(collider_on("Pick"));
    EXPECT_TRUE(active("Off"));
    EXPECT_FALSE(active("On"));
    EXPECT_GE(since(), 0.6);
}

// The waits are random, so the test checks limits, not exact times: the first flash between 5 and
// 30 s, the thunder at least 0.25 s into it, the end at least 0.05 s after the thunder, and the
// whole flash no longer than 2.1 s. The added or subtracted frames allow for waits that end on
// frame boundaries.
TEST_F(LightsAndSky, LightningFlashesAfterFiveSecondsAtTheEarliestWithThunderBeforeItEnds) {
    play_scene(json::array(
        {plain("Flash", false),
         script({{{"type", "AudioSource"}},
                 {{"type", "Lightning"}, {"lightning", "Flash"}, {"Thunder", {"scare"}}}})}));
    run_to(4.99);
    EXPECT_FALSE(active("Flash"));
    // The latest first flash allowed, at about 30 s, would be over by about 32.2 s, so 70 s is
    // long enough to hold a whole one.
    run_to(70.0);
    const std::vector<double> on = times_of("on Flash");
    const std::vector<double> off = times_of("off Flash");
    const std::vector<double> thunder = times_of("sound scare");
    // These stop the test before the [0] reads below, which have no meaning on an empty list.
    ASSERT_FALSE(on.empty());
    ASSERT_FALSE(off.empty());
    ASSERT_FALSE(thunder.empty());
    EXPECT_GE(on[0], 5.0);
    EXPECT_LE(on[0], 30.0 + 2 * frame);
    EXPECT_GT(thunder[0], on[0] + 0.25 - frame);
    EXPECT_GE(off[0], thunder[0] + 0.05 - frame);
    EXPECT_LE(off[0] - on[0], 2.1 + 3 * frame);
}

TEST_F(LightsAndSky, TheCloudsTurnAboutTheWorldUpAxis) {
    for (const float speed : {0.0f, 90.0f}) {
        SCOPED_TRACE(speed);
        play_scene(json::array({script({{{"type", "Clouds_Rotation"}, {"Speed", speed}}})}));
        auto& t = object("Script").transform();
        // Tipping the object first makes the world's up axis differ from its own. With both turns
        // at 90 degrees, turning about its own axis would give a dot product of 0.5 below instead
        // of 1.
        t.set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        const glm::quat before = t.rotation();
        run(1.0);
        // The turn stands on the left of the old rotation, which applies it in world space. Speed
        // is in degrees per second, so one second at 90 makes a quarter turn and 0 leaves the
        // object as it was.
        const glm::quat expected = glm::angleAxis(glm::radians(speed), glm::vec3(0, 1, 0)) * before;
        // A quaternion and its negative are the same rotation, hence the absolute value. The
        // tolerance of 1e-3 allows about 5 degrees, more than the 1.4 degrees that one frame adds
        // at speed 90.
        EXPECT_NEAR(glm::abs(glm::dot(t.rotation(), expected)), 1.0f, 1e-3f);
        next_case();
    }
}

// The sun's alpha is 0.1 and the effect's own is 0.6, so the expected (1, 0.5, 0.25, 0.6) shows
// which part came from where. With playOnAwake off, a playing system can only have been started by
// the script.
TEST_F(LightsAndSky, ParticlesTakeTheSunsColourWithTheirOwnAlphaAndPlayAgain) {
    const json sun = {{"name", "SunLight"},
                      {"tag", "Sun"},
                      {"components", {{{"type", "Light"}, {"color", {1, 0.5, 0.25, 0.1}}}}}};
    const auto effect = [](const bool use_sun) {
        return json{{"name", "Sparks"},
                    {"components",
                     {{{"type", "ParticleSystem"},
                       {"startColor", {0.2, 0.2, 0.2, 0.6}},
                       {"playOnAwake", false}},
                      {{"type", "ParticlesAutoColor"}, {"UseSunColor", use_sun}}}}};
    };
    struct Case {
        const char* what;
        bool with_sun;
        bool use_sun;
        glm::vec4 colour;
        // Also the expected state of the script's Sun reference: it is set only when a sun exists
        // and its colour is asked for.
        bool playing;
    };
    for (const Case c : {Case{"sun", true, true, {1, 0.5f, 0.25f, 0.6f}, true},
                         Case{"no sun", false, true, {0.2f, 0.2f, 0.2f, 0.6f}, false},
                         Case{"sun colour off", true, false, {0.2f, 0.2f, 0.2f, 0.6f}, false}}) {
        SCOPED_TRACE(c.what);
        json objects = json::array({effect(c.use_sun)});
        if (c.with_sun) {
            objects.insert(objects.begin(), sun);
        }
        play_scene(objects);
        const auto& ps = *object("Sparks").get_component<engine::ParticleSystem>();
        const auto& tint = *object("Sparks").get_component<game::ParticlesAutoColor>();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(ps.startColor[i], c.colour[i], 1e-6f) << i;
        }
        EXPECT_EQ(ps.is_playing(), c.playing);
        EXPECT_TRUE(ps.emissionEnabled);
        EXPECT_EQ(tint.Sun.is_set(), c.playing);
        next_case();
    }
}

// The sun is present here, so the particle system is the one thing Dust lacks, and the message has
// to give object, script and field.
TEST_F(LightsAndSky, ParticlesWithoutAParticleSystemSayWhichFieldIsMissing) {
    play_scene(
        json::array({{{"name", "SunLight"}, {"tag", "Sun"}, {"components", {{{"type", "Light"}}}}},
                     {{"name", "Dust"}, {"components", {{{"type", "ParticlesAutoColor"}}}}}}));
    step();
    EXPECT_NE(dump_log().find("Dust/ParticlesAutoColor: field '_particleSys'"), std::string::npos)
        << dump_log();
}

// The wavering light and the ray meshes draw on materials the test adds to the renderers.
class LightMaterials : public LightsAndSky {
protected:
    // The base set-up comes first, then one material that all cases of a test share. Its two
    // colours are the values a renderer must still show when a script leaves it alone.
    void SetUp() override {
        LightsAndSky::SetUp();
        engine::Material& m = assets.add<engine::Material>("Glow");
        m.colors["_EmissionColor"] = {0.5f, 0.25f, 1.0f, 1.0f};
        m.colors["_Color"] = {0.0f, 0.0f, 1.0f, 1.0f};
        glow = &m;
    }
    // Call this after play_scene, when the object exists, and before the script under test is
    // switched on, so that the script finds a material to work with.
    engine::MeshRenderer& renderer(const std::string& path) {
        auto& r = *object(path).get_component<engine::MeshRenderer>();
        r.materials = {engine::AssetRef<engine::Material>(glow)};
        return r;
    }
    static json lamp_mesh(const std::string& name) {
        return {{"name", name}, {"components", {{{"type", "MeshRenderer"}}}}};
    }

    engine::AssetTable assets;
    // Points into `assets`, which holds the material for the length of the test.
    const engine::Material* glow = nullptr;
};

TEST_F(LightMaterials, TheWaveringLightStaysJustBelowItsStartAndCarriesTheGlowAlong) {
    struct Case {
        float random_intensity;
        bool meshes;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.0f, true}, Case{0.2f, false}}) {
        SCOPED_TRACE(std::to_string(c.random_intensity) + (c.meshes ? " meshes" : " none"));
        json wave = {{"type", "LightAnimation"}, {"_randomIntensity", c.random_intensity}};
        if (c.meshes) {
            wave["EmissiveObjects"] = {"Mesh1", "Mesh2"};
        }
        play_scene(json::array({lamp_mesh("Mesh1"), lamp_mesh("Mesh2"),
                                script({{{"type", "Light"}, {"intensity", 2.0}}, wave}, false)}));
        engine::MeshRenderer& mesh1 = renderer("Mesh1");
        engine::MeshRenderer& mesh2 = renderer("Mesh2");
        // The script waits on an inactive object until both renderers have their material.
        object("Script").set_active(true);
        // Each starts at the far end of the range, so the first step replaces highest and any dip
        // replaces lowest. With 2.0 and a random part of 0.2, the readings must stay between 1.8
        // and 2.0.
        float lowest = 2.0f;
        float highest = 0.0f;
        for (int i = 0; i < 64; ++i) {
            step();
            lowest = std::min(lowest, light().intensity);
            highest = std::max(highest, light().intensity);
        }
        EXPECT_LE(highest, 2.0f + 1e-6f);
        EXPECT_GE(lowest, 2.0f - c.random_intensity - 1e-6f);
        if (c.random_intensity == 0.0f) {
            EXPECT_FLOAT_EQ(lowest, 2.0f);
        }
        const glm::vec4 glow1 = mesh1.material().color("_EmissionColor");
        if (c.meshes) {
            EXPECT_GT(glow1.x, 0.5f); // the gamma value of an intensity near 2 is above 1
            // One factor scales all channels: 0.5 and 0.25 times the same number keep green at
            // half of red.
            EXPECT_FLOAT_EQ(glow1.y, glow1.x / 2.0f);
            EXPECT_EQ(mesh2.material().color("_EmissionColor"), glow1);
        } else {
            // This case runs after two that changed the glow, so it also shows that the scripts do
            // not write into the shared material.
            EXPECT_EQ(glow1, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
        }
        next_case();
    }
}

// The sun is turned 60 degrees about y and the rays 30 about x; the dot product of the two is
// about 0.84, so the check below cannot take one for the other. Without a sun the rays keep their
// own turn and the material's blue, though GetColorFromSun stays on.
TEST_F(LightMaterials, TheRaysTurnToTheSunInItsColourAndAlwaysGetANoiseOffset) {
    for (const bool sun : {true, false}) {
        SCOPED_TRACE(sun);
        json objects = json::array(
            {{{"name", "Rays"},
              {"active", false},
              {"components",
               {{{"type", "MeshRenderer"}}, {{"type", "LightRays"}, {"GetColorFromSun", true}}}}}});
        if (sun) {
            objects.push_back({{"name", "SunLight"},
                               {"tag", "Sun"},
                               {"components", {{{"type", "Light"}, {"color", {1, 0.5, 0, 1}}}}}});
        }
        play_scene(objects);
        engine::MeshRenderer& rays = renderer("Rays");
        const glm::quat own = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
        object("Rays").transform().set_rotation(own);
        const glm::quat sun_turn = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));
        if (sun) {
            object("SunLight").transform().set_rotation(sun_turn);
        }
        object("Rays").set_active(true);
        step();
        const glm::quat turned = object("Rays").transform().rotation();
        EXPECT_NEAR(glm::abs(glm::dot(turned, sun ? sun_turn : own)), 1.0f, 1e-4f);
        EXPECT_EQ(rays.material().color("_Color"),
                  sun ? glm::vec4(1, 0.5f, 0, 1) : glm::vec4(0, 0, 1, 1));
        const glm::vec2 noise = rays.material().texture_offset("_Noise");
        EXPECT_GE(noise.x, 0.0f);
        EXPECT_LE(noise.x, 1.0f);
        EXPECT_GE(noise.y, 0.0f);
        EXPECT_LE(noise.y, 1.0f);
        // A pair of zeros is taken as no offset having been written; the limits above would let it
        // through.
        EXPECT_NE(noise, glm::vec2(0.0f));
        next_case();
    }
}

} // namespace
} // namespace lowlight::testing
