// `lowlight check` over good and broken scene sets, and reading the asset table.
#include <gmock/gmock.h>

#include "engine/scene/check.hpp"
#include "engine/scene/scene_set.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace lowlight::testing {
namespace {

// References in this table resolve within it: material Wall finds Diffuse and black, and the
// Candle template's Linker points at Candle itself. The one exception is "next", which names the
// scene Menu, so a set using these assets must list a scene of that name to pass.
const std::string good_assets = R"({
    "audioClips": { "click": 0.25 },
    "textures": { "black": { "color": [0, 0, 0, 1] } },
    "shaders": ["Diffuse"],
    "materials": { "Wall": { "shader": "Diffuse", "textures": { "_MainTex": "black" } } },
    "templates": { "Candle": { "object": { "name": "Candle",
        "components": [ { "type": "Linker", "other": "Candle", "next": "Menu" } ] } } } })";

class Check : public SceneTest {
protected:
    // Menu and Loading name each other, so both scene references have a target in the list. Tests
    // that need a broken set call this first and then overwrite single files, which keeps the rest
    // of the set valid and the expected problems few.
    void write_good_set() {
        write_set({{"Menu", R"({"objects": [ { "name": "Button", "components": [
                        { "type": "Linker", "clip": "click", "next": "Loading" } ] } ]})"},
                   {"Loading", R"({"objects": [ { "name": "L", "components": [
                        { "type": "Loader", "LoadLevel": "Menu" } ] } ]})"}},
                  good_assets);
    }
};

// Needs the full registry, since the project's scenes use the game's own component classes and not
// just the probes. IsEmpty prints the returned problems on failure, so a mistake in the data shows
// up here with its file and field.
TEST_F(Check, TheProjectsOwnDataPasses) {
    EXPECT_THAT(engine::check_scene_set(LOWLIGHT_SOURCE_DATA, full_registry()), IsEmpty());
}

TEST_F(Check, AGoodSetPassesAndRunsNoHook) {
    write_good_set();
    EXPECT_THAT(engine::check_scene_set(set_dir, scene_registry()), IsEmpty());
    // A normal start would put "startup" first in the trace. An empty trace shows that the checker
    // builds and reads the scenes without waking a component or calling what the registry runs at
    // start-up.
    EXPECT_THAT(trace, IsEmpty()); // not even the start-up hook
}

// All four files of the good set are overwritten, with eight separate faults spread over the list,
// the scenes, the assets and the registry. A checker that stopped at the first fault, or at the
// first bad file, would fail here.
TEST_F(Check, ABrokenCopyHasEachProblemNamed) {
    write_good_set();
    // These labels are built from the same directory the checker is given, so the expected texts
    // hold the whole path and not just a file name. A problem reported against the wrong file does
    // not match.
    const std::string list = (set_dir / "scenes.json").string();
    const std::string assets = (set_dir / "assets.json").string();
    // Two faults: "first" names a scene that has no entry, and Ghost has an entry whose file is
    // never written. Menu and Loading stay listed so that their contents are still checked.
    write("scenes.json", R"({"first": "Intro", "scenes": [
        { "name": "Menu", "file": "scenes/Menu.json" },
        { "name": "Loading", "file": "scenes/Loading.json" },
        { "name": "Ghost", "file": "scenes/Ghost.json" } ]})");
    // The new asset table below has no "audioClips" at all, so 'clack' cannot be found. The
    // unknown type Nope comes second in the same object and must be reported as well, so one bad
    // component does not end the check of its object.
    write("scenes/Menu.json", R"({"objects": [ { "name": "Button", "components": [
        { "type": "Linker", "clip": "clack" }, { "type": "Nope" } ] } ]})");
    write("scenes/Loading.json", R"({"objects": [ { "name": "L", "components": [
        { "type": "Loader", "LoadLevel": "Nowhere" } ] } ]})");
    // The material asks for 'white' while the table holds just 'black', and the template gives an
    // integer field the text "x". Template objects are thus checked even though no scene uses
    // them.
    write("assets.json", R"({
        "textures": { "black": { "color": [0, 0, 0, 1] } },
        "shaders": ["Diffuse"],
        "materials": { "Wall": { "shader": "Diffuse", "textures": { "_MainTex": "white" } } },
        "templates": { "Bad": { "object": { "name": "Bad",
            "components": [ { "type": "Recorder", "count": "x" } ] } } } })");
    // A registry of its own, because Roller must be added to it. Roller's scene is declared on the
    // class with loads_scene and appears in no data file, so its problem names the class instead
    // of an object and field.
    engine::Registry registry;
    add_scene_probes(registry);
    class Roller : public engine::Component {};
    registry.add<Roller>("Roller").loads_scene("Credits");

    // The matcher ignores order but pairs each problem with exactly one expected text. A ninth
    // problem, a missing one or the same one reported twice fails the test, so a new rule in the
    // checker may need a new line here.
    EXPECT_THAT(
        engine::check_scene_set(set_dir, registry),
        UnorderedElementsAre(
            HasSubstr(list + ": the first scene 'Intro' is not in the list"),
            HasSubstr(list + ": scene 'Ghost': no file"),
            HasSubstr(assets + ": material 'Wall', key 'textures': '_MainTex': no texture 'white'"),
            HasSubstr(scene_path("Menu") +
                      ": object 'Button', component Linker, field 'clip': no audio clip 'clack'"),
            HasSubstr(scene_path("Menu") + ": object 'Button', component Nope: unknown component"),
            HasSubstr(scene_path("Loading") +
                      ": object 'L', component Loader, field 'LoadLevel': "
                      "scene 'Nowhere' is not in " +
                      list),
            HasSubstr(assets + ": template 'Bad': object 'Bad', component Recorder, field "
                               "'count': expected an integer"),
            HasSubstr("class Roller loads scene 'Credits', which is not in " + list)));
}

// Values that would silently change what the game does: each is a problem naming the file,
// the object, the component and the field, with the number the file holds.
TEST_F(Check, ValuesThatWouldChangeBehaviourSilentlyAreNamed) {
    // The component is raw JSON, pasted as the sole entry of an object's "components" list. The
    // expected text starts at the component's name; the file and object parts are matched
    // separately in the loop.
    struct Case {
        const char* component;
        const char* expected;
    };
    // Zero is refused as well as negative sizes, and a vector's problem gives the index of the bad
    // axis: [1, 0, 1] fails at [1]. The value 1e39 fits a double, so it parses, but it is above
    // the largest float, about 3.4e38, and would turn into infinity if converted. Curve keys count
    // from 0, so key 1 is the pair [1, 1e39].
    const Case cases[] = {
        {R"({ "type": "SphereCollider", "isTrigger": true, "radius": -3 })",
         "component SphereCollider, field 'radius': must be above 0, not -3"},
        {R"({ "type": "BoxCollider", "size": [1, 0, 1] })",
         "component BoxCollider, field 'size': must be above 0 on every axis, not 0 at [1]"},
        {R"({ "type": "BoxCollider", "size": [1, 1e39, 1] })",
         "component BoxCollider, field 'size': [1]: 1e+39 does not fit a float"},
        {R"({ "type": "CapsuleCollider", "height": 0 })",
         "component CapsuleCollider, field 'height': must be above 0, not 0"},
        {R"({ "type": "CharacterController", "radius": -0.5 })",
         "component CharacterController, field 'radius': must be above 0, not -0.5"},
        {R"({ "type": "NavMeshAgent", "radius": 0 })",
         "component NavMeshAgent, field 'radius': must be above 0, not 0"},
        {R"({ "type": "Sensors.PlayerAudioSensorDataProvider", "falloff": [[0, 1], [1, 1e39]] })",
         "component Sensors.PlayerAudioSensorDataProvider, field 'falloff': curve key 1: value "
         "is not a finite number: 1e+39"},
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so without this a failure would not tell which
        // component caused it.
        SCOPED_TRACE(c.component);
        write_set({{"Menu", std::string(R"({"objects": [ { "name": "Thing", "components": [ )") +
                                c.component + " ] } ]}"}});
        // Besides the full game's classes loading scenes this small set does not hold.
        EXPECT_THAT(engine::check_scene_set(set_dir, full_registry()),
                    Contains(AllOf(HasSubstr(scene_path("Menu") + ": object 'Thing', "),
                                   HasSubstr(c.expected))));
    }
}

// The largest double is about 1.8e308, so 1e400 already fails in the JSON parser, before any field
// or object is known. That is why the message gives a position and no object path, unlike the 1e39
// cases.
TEST_F(Check, ANumberBeyondADoubleNamesTheFileLineAndColumn) {
    write_good_set();
    write("scenes/Menu.json",
          "{\"objects\": [\n  { \"name\": \"B\", \"scale\": [1e400, 1, 1] } ]}");
    // Column 28 is the 1 of 1e400, counting from 1 on the second line. Exactly one problem is
    // expected: Loading still finds Menu in the list, although Menu's own file cannot be read.
    EXPECT_THAT(engine::check_scene_set(set_dir, scene_registry()),
                ElementsAre(scene_path("Menu") + ": malformed JSON: parse error at line 2, "
                                                 "column 28: number overflow parsing '1e400'"));
}

// A file name the file system refuses is that entry's problem; the rest is checked.
TEST_F(Check, AnEntryWhoseFileNameIsTooLongIsItsOwnProblem) {
    write_good_set();
    const std::string list = (set_dir / "scenes.json").string();
    // With 5000 characters the name passes the 255 that common file systems allow. Asking about
    // such a path gives an error rather than a plain "not found", and the checker has to turn both
    // into the same 'no file' problem.
    const std::string long_name = "scenes/" + std::string(5000, 'x') + ".json";
    write("scenes.json", R"({"first": "Menu", "scenes": [
        { "name": "Menu", "file": "scenes/Menu.json" },
        { "name": "Long", "file": ")" +
                             long_name + R"(" },
        { "name": "Loading", "file": "scenes/Loading.json" } ]})");
    // This fault sits in the entry after Long. It is reported only if the checker goes on past the
    // refused name.
    write("scenes/Loading.json", R"({"objects": [ { "name": "L", "components": [
        { "type": "Loader", "LoadLevel": "Nowhere" } ] } ]})");
    EXPECT_THAT(engine::check_scene_set(set_dir, scene_registry()),
                UnorderedElementsAre(HasSubstr(list + ": scene 'Long': no file"),
                                     HasSubstr(scene_path("Loading") +
                                               ": object 'L', component Loader, field "
                                               "'LoadLevel': scene 'Nowhere' is not in")));
}

TEST_F(Check, AMissingOrMalformedListIsTheOneProblem) {
    // No file has been written by this test at this point, and exactly one problem is expected.
    // The missing list is not followed by further complaints about what it would have named.
    EXPECT_THAT(engine::check_scene_set(set_dir, scene_registry()),
                UnorderedElementsAre(HasSubstr("scenes.json: cannot open the file")));
    // One mistake gives two problems. The entry lacks "file" and so does not count as a scene,
    // which leaves "first" naming a scene that is not in the list.
    write("scenes.json", R"({"first": "A", "scenes": [ { "name": "A" } ]})");
    write("assets.json", "{}");
    EXPECT_THAT(
        engine::check_scene_set(set_dir, scene_registry()),
        UnorderedElementsAre(HasSubstr("scenes[0]: expected {\"name\": ..., \"file\": ...}"),
                             HasSubstr("the first scene 'A' is not in the list")));
}

TEST_F(Check, TheAssetTableHoldsEveryKind) {
    write("templates/Candle.json", R"({ "name": "Candle" })");
    // Shows the accepted spellings: a clip is a bare length or an object with "length", a color is
    // a hex text or a list, and a template is a file path relative to the set directory or an
    // inline object.
    write("assets.json", R"({
        "audioClips": { "click": 0.25, "door": { "length": 1.5 } },
        "animationClips": { "Open": 2 },
        "movies": { "intro.mp4": { "length": 30 } },
        "textures": { "black": { "color": "#000000", "size": [4, 2] } },
        "shaders": ["Diffuse"],
        "materials": { "Wall": { "shader": "Diffuse", "colors": { "_Color": [1, 0, 0] },
                                 "floats": { "_Gloss": 0.5 }, "textures": { "_MainTex": "black" },
                                 "offset": [0.5, 0] } },
        "templates": { "Candle": { "file": "templates/Candle.json" },
                       "Roach": { "object": { "name": "Roach" } } } })");
    const engine::AssetsRead read = engine::read_assets(set_dir);
    // Fatal on purpose: the lookups below are dereferenced at once, and find returns null for an
    // entry that was left out.
    ASSERT_THAT(read.errors, IsEmpty());
    const engine::AssetTable& t = read.table;
    EXPECT_FLOAT_EQ(t.find<engine::AudioClip>("click")->length, 0.25f);
    EXPECT_FLOAT_EQ(t.find<engine::AudioClip>("door")->length, 1.5f);
    EXPECT_FLOAT_EQ(t.find<engine::AnimationClip>("Open")->length, 2.0f);
    EXPECT_FLOAT_EQ(t.find<engine::Movie>("intro.mp4")->length, 30.0f);
    const engine::Texture* black = t.find<engine::Texture>("black");
    // "#000000" carries no alpha and comes out opaque, with alpha 1. The material's three-number
    // color [1, 0, 0] is completed in the same way.
    EXPECT_EQ(black->color, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(black->width, 4);
    EXPECT_EQ(black->height, 2);
    const engine::Material* wall = t.find<engine::Material>("Wall");
    // Compares with the table's own entry, not with a name: the material refers to the very shader
    // that find returns. The texture check below does the same.
    EXPECT_EQ(wall->shader, t.find<engine::Shader>("Diffuse"));
    EXPECT_EQ(wall->colors.at("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(wall->floats.at("_Gloss"), 0.5f);
    EXPECT_EQ(wall->textures.at("_MainTex"), black);
    EXPECT_EQ(wall->texture_offset, glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(t.find<engine::Template>("Candle")->data["name"], "Candle");
    EXPECT_EQ(read.templates, (std::vector<std::string>{"Candle", "Roach"}));
}

TEST_F(Check, BadAssetEntriesAreNamedAndLeftOut) {
    // Seven entries, one fault in each. The length 4e38 is just above the float limit of about
    // 3.4e38, and "fonts" is a fault although it is empty, because the key itself is unknown.
    write("assets.json", R"({
        "audioClips": { "click": -1, "long": 1e39 },
        "materials": { "Wall": { "floats": { "_Gloss": 1e39 } } },
        "movies": { "intro.mp4": { "length": 4e38 } },
        "textures": { "black": { "colour": [0, 0, 0] } },
        "templates": { "T": { "file": "templates/None.json" } },
        "fonts": {} })");
    const engine::AssetsRead read = engine::read_assets(set_dir);
    const std::string label = (set_dir / "assets.json").string();
    EXPECT_THAT(read.errors,
                UnorderedElementsAre(
                    HasSubstr(label + ": unknown key 'fonts'"),
                    HasSubstr(label + ": audio clip 'click': expected a length in seconds"),
                    HasSubstr(label + ": audio clip 'long': expected a length in seconds (a "
                                      "number, 0 or more), not 1e+39"),
                    HasSubstr(label + ": material 'Wall', key 'floats': 1e+39 does not fit a "
                                      "float"),
                    HasSubstr(label + ": movie 'intro.mp4': expected a length"),
                    HasSubstr(label + ": texture 'black', key 'colour': unknown key"),
                    HasSubstr(label + ": template 'T': ")));
    // A refused entry must not stay in the table with a default value, or a scene naming it would
    // load and behave wrongly without a word.
    EXPECT_EQ(read.table.find<engine::AudioClip>("click"), nullptr);
    EXPECT_EQ(read.table.find<engine::AudioClip>("long"), nullptr);
    EXPECT_EQ(read.table.find<engine::Texture>("black"), nullptr);
}

} // namespace
} // namespace lowlight::testing
