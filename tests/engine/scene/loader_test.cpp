// The strict loader: what a scene file sets, references by path, load order, and bad data
// refused whole with errors that name the file, the object and the field.
#include <gmock/gmock.h>

#include "engine/scene/scene_loader.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

namespace lowlight::testing {
namespace {

using engine::GameObject;

// Takes the objects as comma-separated JSON text without the outer brackets, so a test can join
// several. An empty text gives a valid scene with no objects.
std::string scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

class Loading : public SceneTest {};

TEST_F(Loading, SetsObjectsComponentsAndFieldsFromTheFile) {
    // Lamp gives its layer by name and Bulb by number, to cover both forms. "note" is accepted as
    // a key and sets nothing.
    write_set({{"One", scene(R"(
        { "name": "Lamp", "tag": "Sun", "layer": "Weapon", "position": [1, 2, 3],
          "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "components": [ { "type": "Recorder", "count": 7, "speed": 1.5, "label": "hi",
                            "color": "#ff000080" },
                          { "type": "Sound", "enabled": false } ],
          "children": [ { "name": "Bulb", "layer": 4, "active": false,
                          "note": "an author's note, read by nobody" } ] })")}});
    ASSERT_TRUE(install().start());
    GameObject* lamp = world().find("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->tag(), "Sun");
    // The layer table maps the name "Weapon" to 8. Bulb keeps its own 4 and does not take its
    // parent's layer.
    EXPECT_EQ(lamp->layer(), 8);
    EXPECT_NEAR(lamp->transform().position().y, 2.0f, 1e-6f);
    EXPECT_NEAR(lamp->transform().local_euler_angles().y, 90.0f, 1e-3f);
    EXPECT_EQ(lamp->transform().local_scale(), glm::vec3(2.0f));
    auto* rec = lamp->get_component<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->count, 7);
    EXPECT_FLOAT_EQ(rec->speed, 1.5f);
    EXPECT_EQ(rec->label, "hi");
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(rec->color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(lamp->get_component<Sound>()->enabled());
    // Bulb is fetched through its parent because a search from the world passes over inactive
    // objects, as the last check of this test shows.
    GameObject* bulb = lamp->find_child("Bulb");
    ASSERT_NE(bulb, nullptr);
    EXPECT_FALSE(bulb->active_self());
    EXPECT_EQ(bulb->layer(), 4);
    EXPECT_EQ(world().find("Lamp/Bulb"), nullptr); // inactive
}

TEST_F(Loading, ReferencesReachLaterObjectsAndComponentsByPathAndType) {
    // Switch stands before Hall, so none of its targets exist yet when its own components are read
    // in file order. The loader can only fill these references once the objects of the whole file
    // are built.
    write_set({{"One", scene(R"(
        { "name": "Switch",
          "components": [ { "type": "Linker", "other": "Hall/Door",
                            "sound": { "component": "Hall/Door/Sound" },
                            "clip": "click", "mask": ["Default", "Weapon"],
                            "list": ["Hall", "Hall/Door"],
                            "onDone": [ { "target": "Hall/Door", "handler": "SetActive",
                                          "arg": false } ] },
                          { "type": "Linker", "sound": "Hall/Door" } ] },
        { "name": "Hall", "children": [ { "name": "Door", "components": [
            { "type": "Recorder" }, { "type": "Sound", "volume": 0.5 }, { "type": "Sound" } ] } ] })")}});
    ASSERT_TRUE(install().start());
    GameObject* door = world().find("Hall/Door");
    ASSERT_NE(door, nullptr);
    // get_components gives them in file order: the first Linker uses the explicit {"component":
    // path} form, the second a plain object path.
    const auto linkers = world().find("Switch")->get_components<Linker>();
    ASSERT_THAT(linkers, SizeIs(2));
    const Linker& a = *linkers[0];
    EXPECT_EQ(a.other.get(), door);
    EXPECT_EQ(a.sound.get(), door->get_component<Sound>()); // the first Sound
    EXPECT_FLOAT_EQ(a.sound->volume, 0.5f);
    EXPECT_EQ(a.clip.get(), world().assets().find<engine::AudioClip>("click"));
    // The mask was written as layer names. "Weapon" sets bit 8, and a layer that was not named,
    // such as 2, stays out.
    EXPECT_TRUE(a.mask.contains(8));
    EXPECT_FALSE(a.mask.contains(2));
    EXPECT_THAT(a.list, ElementsAre(world().find("Hall"), door));
    // An object path where a component is expected takes that object's first of the type.
    EXPECT_EQ(linkers[1]->sound.get(), door->get_component<Sound>());
    // Runs the bound "SetActive" with its argument false. That the door goes inactive shows that
    // target, handler and argument were all tied together at load.
    a.on_done.invoke(world());
    EXPECT_FALSE(door->active_self());
}

TEST_F(Loading, WakesInFileOrderDepthFirstThenNotifiesThenStartsBeforeTheFirstUpdate) {
    // Three objects wake, and Off does not: it is inactive, so its Recorder must leave no line in
    // the trace. Only B records its updates, which keeps the later frame's trace to one line.
    write_set({{"One", scene(R"(
        { "name": "A", "components": [ { "type": "Recorder" } ],
          "children": [ { "name": "A1", "components": [ { "type": "Recorder" } ] },
                        { "name": "Off", "active": false,
                          "components": [ { "type": "Recorder" } ] } ] },
        { "name": "B", "components": [ { "type": "Recorder", "traceUpdates": true } ] })")}});
    install().start();
    // The order has three passes over the scene. An object's awake and on_enable come together,
    // parent before child and A's whole branch before B; then all hear the load; then all start.
    // Code in on_scene_loaded may therefore count on every active object being awake, but not on
    // any having started.
    EXPECT_THAT(trace, ElementsAre("startup", "A.awake", "A.on_enable", "A1.awake", "A1.on_enable",
                                   "B.awake", "B.on_enable", "A.on_scene_loaded One",
                                   "A1.on_scene_loaded One", "B.on_scene_loaded One", "A.start",
                                   "A1.start", "B.start"));
    // The starts were already done inside start(), so the first frame holds nothing but the
    // update.
    trace.clear();
    step();
    EXPECT_THAT(trace, ElementsAre("B.update"));
}

// Each kind of bad data: the errors name file, object path and field, the scene is refused
// whole (no hook of it ran, no object of it is left) and the running scene goes on.
struct BadCase {
    // Becomes the last part of the test's name through the generator at the end of the
    // instantiation, so it must be unique and made of letters, digits or underscores.
    const char* name;
    std::string objects; // besides a valid "Witness" object that must never wake
    // Each text must occur in some logged error that also names the bad file. Errors beyond these
    // do not fail the case.
    std::vector<std::string> expected;
};

class BadData : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadData, IsRefusedWholeWithErrorsNamingFileObjectAndField) {
    const BadCase& c = GetParam();
    // Witness is valid and comes first, so a loader that spawned objects as it read them would
    // already have woken it before reaching the fault in c.objects.
    write_set(
        {{"Good", scene(R"({ "name": "Resident", "components": [ { "type": "Recorder" } ] })")},
         {"Bad", scene(R"({ "name": "Witness", "components": [ { "type": "Recorder" } ] }, )" +
                       c.objects)}});
    engine::SceneManager& scenes = install();
    ASSERT_TRUE(scenes.start("Good"));
    // Clears what the start of Good left behind, so that the trace and log checked below belong to
    // the failed load alone.
    trace.clear();
    log().clear();
    // Only files the request; the load and its refusal happen at the end of the step.
    scenes.load_scene("Bad");
    step();
    for (const std::string& e : c.expected) {
        EXPECT_THAT(errors(), Contains(AllOf(HasSubstr(scene_path("Bad") + ": "), HasSubstr(e))));
    }
    EXPECT_THAT(errors(), Contains(HasSubstr("scene 'Bad' did not load")));
    EXPECT_EQ(scenes.active_scene_name(), "Good");
    EXPECT_EQ(world().current_scene_name(), "Good");
    EXPECT_THAT(trace, IsEmpty()); // no hook of the bad scene, nothing of the good one destroyed
    // Master comes from the start-up hook and Resident from Good. Witness is absent, so the valid
    // part of the bad file was thrown away too. The second step repeats the check in case
    // something was put off to the next frame.
    EXPECT_THAT(all_paths(), ElementsAre("Master", "Resident"));
    step();
    EXPECT_THAT(all_paths(), ElementsAre("Master", "Resident"));
    // What the running scene creates now still goes with it at the next switch.
    make("Later");
    // Loads the scene that is already running, which is still a full switch. Master and Later go
    // with the old scene, and the Resident left at the end is the one from the new load.
    scenes.load_scene("Good");
    step();
    EXPECT_THAT(all_paths(), ElementsAre("Resident"));
}

// Some expectations depend on the Witness object that the test puts first. It takes index 0, so
// the nameless object is reported as '[1]', and DuplicateRoot clashes with it by name. In
// BadEventTarget the [0] is the position in the event's list instead. The last case holds four
// faults in two objects and expects all four, including 1.5 for an integer, which is refused and
// not rounded.
INSTANTIATE_TEST_SUITE_P(
    Loading, BadData,
    ::testing::Values(
        BadCase{"UnknownType",
                R"({ "name": "Menu", "children": [ { "name": "Start",
                     "components": [ { "type": "Startt" } ] } ] })",
                {"object 'Menu/Start', component Startt: unknown component type"}},
        BadCase{"UnknownField",
                R"({ "name": "A", "components": [ { "type": "Recorder", "cuont": 1 } ] })",
                {"object 'A', component Recorder, field 'cuont': Recorder has no such field"}},
        BadCase{"WrongType",
                R"({ "name": "A", "components": [ { "type": "Recorder", "count": "three" } ] })",
                {"object 'A', component Recorder, field 'count': expected an integer"}},
        BadCase{"MissingComponent",
                R"({ "name": "Menu", "children": [ { "name": "Start", "components": [
                     { "type": "Linker", "sound": { "component": "Menu/Start/Sound" } } ] } ] })",
                {"object 'Menu/Start', component Linker, field 'sound': no component "
                 "'Menu/Start/Sound' in the scene"}},
        BadCase{"MissingObject",
                R"({ "name": "A", "components": [ { "type": "Linker", "other": "Nowhere" } ] })",
                {"object 'A', component Linker, field 'other': no object 'Nowhere' in the scene"}},
        BadCase{"MissingAsset",
                R"({ "name": "A", "components": [ { "type": "Linker", "clip": "boom" } ] })",
                {"object 'A', component Linker, field 'clip': no audio clip 'boom'"}},
        BadCase{"BadEventTarget",
                R"({ "name": "A", "components": [ { "type": "Linker",
                     "onDone": [ { "target": "B", "handler": "SetActive" } ] } ] })",
                {"object 'A', component Linker, field 'onDone': [0]: no object 'B'"}},
        BadCase{"DuplicateChild",
                R"({ "name": "Hall", "children": [ { "name": "Door" },
                     { "name": "Door", "children": [ { "name": "Knob" } ] } ] })",
                {"object 'Hall/Door': another object has the same path"}},
        BadCase{"DuplicateRoot",
                R"({ "name": "Witness" })",
                {"object 'Witness': another object has the same path"}},
        BadCase{"UnknownObjectKey",
                R"({ "name": "A", "postion": [0, 0, 0] })",
                {"object 'A', key 'postion': unknown key"}},
        BadCase{"NoteThatIsNoText",
                R"({ "name": "A", "note": ["stands here"] })",
                {"object 'A', key 'note': expected a text"}},
        BadCase{"UnknownLayer",
                R"({ "name": "A", "layer": "Weapons" })",
                {"object 'A', key 'layer': unknown layer 'Weapons'"}},
        BadCase{"NamelessObject", R"({ "tag": "Door" })", {"object '[1]': \"name\" must be"}},
        BadCase{"AllErrorsOfTheFile",
                R"({ "name": "A", "components": [ { "type": "Nope" },
                     { "type": "Recorder", "count": 1.5, "label": 3 } ] },
                   { "name": "B", "scale": 2 })",
                {"object 'A', component Nope: unknown component type",
                 "object 'A', component Recorder, field 'count': expected an integer",
                 "object 'A', component Recorder, field 'label': expected a string",
                 "object 'B', key 'scale': expected a list of 3 numbers"}}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(Loading, MissingOrMalformedFilesAreRefusedAndTheRunningSceneGoesOn) {
    // Four ways to fail: text that ends too early, a stray top-level key, a "scene" value that
    // differs from the name in the list, and a missing file. Gone is written here so that it gets
    // its list entry.
    write_set({{"Good", scene(R"({ "name": "Resident" })")},
               {"Garbled", R"({"objects": [ { "name": "A" )"},
               {"Stray", R"({"objects": [], "camera": 1})"},
               {"Renamed", R"({"scene": "Other", "objects": []})"},
               {"Gone", "{}"}});
    // Removed after the set is written, so the scene is still listed. The load then fails at
    // opening the file and not as an unknown scene name.
    std::filesystem::remove(set_dir / "scenes" / "Gone.json");
    engine::SceneManager& scenes = install();
    ASSERT_TRUE(scenes.start("Good"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Garbled", scene_path("Garbled") + ": malformed JSON"},
        {"Stray", scene_path("Stray") + ": unknown key 'camera'"},
        {"Renamed", scene_path("Renamed") + ": the file is for scene 'Other'"},
        {"Gone", scene_path("Gone") + ": cannot open the file"}};
    // Good keeps running after each refusal, so one start serves all four cases. The log is
    // cleared every time, or an earlier case's error could satisfy a later check.
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        log().clear();
        scenes.load_scene(name);
        step();
        EXPECT_THAT(errors(), Contains(HasSubstr(expected)));
        EXPECT_EQ(scenes.active_scene_name(), "Good");
        EXPECT_NE(world().find("Resident"), nullptr);
    }
}

TEST_F(Loading, CheckOnlyBuildsRunNoHookAndLeaveNothingBehind) {
    // Works on the loader directly, without install(). No manager and no start-up hook take part,
    // which is why the world must end up with no objects at all, not even Master.
    engine::SceneLoader loader(world(), engine::LayerTable());
    const nlohmann::json file = nlohmann::json::parse(
        scene(R"({ "name": "A", "components": [ { "type": "Recorder" } ] })"));
    // The second argument is just the label for error messages; nothing is read from disk.
    const engine::BuildResult built = loader.build_scene(file, "mem.json", "Mem");
    ASSERT_TRUE(built.ok());
    ASSERT_THAT(built.roots, SizeIs(1));
    EXPECT_EQ(world().find("A"), nullptr); // kept out of finds until spawned
    // Built roots are in nobody's scene until they are spawned, so a caller that only checks has
    // to hand them back here.
    loader.discard(built);
    // Two frames give a late start or on_destroy the chance to show. The Recorder would trace
    // either.
    step(2);
    EXPECT_THAT(trace, IsEmpty());
    EXPECT_THAT(all_paths(), IsEmpty());
}

} // namespace
} // namespace lowlight::testing

namespace lowlight::testing {
namespace {

TEST_F(Loading, ATemplateCopyStandsInPlaceAndTheSceneReachesIntoIt) {
    const std::string assets = R"({"audioClips": {"click": 0.25}, "templates": {
        "Rig": {"object": {"name": "Rig", "position": [0, 5, 0],
                           "children": [{"name": "Eye", "components": [{"type": "Sound"}]}]}}}})";
    // The entry's name replaces the template's, so paths go through Player and not Rig. Switch
    // refers to Eye, which appears nowhere in the scene file, so templates must be expanded before
    // references are resolved.
    write_set({{"One", scene(R"(
        { "template": "Rig", "name": "Player", "position": [1, 0, 0] },
        { "name": "Switch", "components": [ { "type": "Linker", "other": "Player/Eye",
                                              "sound": { "component": "Player/Eye/Sound" } } ] })")}},
              assets);
    ASSERT_TRUE(install().start());
    GameObject* eye = world().find("Player/Eye");
    ASSERT_NE(eye, nullptr);
    // The entry's position replaces the template's [0, 5, 0] and is not added to it, which would
    // give (1, 5, 0).
    EXPECT_EQ(world().find("Player")->transform().position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(world().find("Switch")->get_component<Linker>()->other.get(), eye);
}

TEST_F(Loading, ABadTemplateCopyIsRefusedWithItsReason) {
    struct Case {
        const char* object;
        const char* message;
    };
    // Three cases are faults of the scene entry: an unknown name, a name that is no text, and a
    // key that a copy may not set. Loop is a fault of the table: the template is a copy of itself,
    // so expanding it would never end without the loader's depth limit.
    const Case cases[] = {
        {R"({ "template": "Nothing" })", "no template 'Nothing'"},
        {R"({ "template": 3 })", "must be a template's name"},
        {R"({ "template": "Rig", "components": [] })", "not 'components'"},
        {R"({ "template": "Loop" })", "nests too deep"},
    };
    for (const Case& c : cases) {
        // Gives each case a new fixture state, since start() works once per manager. The test
        // framework makes its own SetUp and TearDown calls around the body as well, so both must
        // bear being called twice in a row.
        SetUp();
        write_set({{"One", scene(c.object)}},
                  R"({"templates": {"Rig": {"object": {"name": "Rig"}},
                                    "Loop": {"object": {"template": "Loop"}}}})");
        // start() reports a refused first scene by returning false. The start-up hook has run by
        // then, so its object is there although no scene is.
        EXPECT_FALSE(install().start()) << c.object;
        EXPECT_THAT(errors(), Contains(HasSubstr(c.message))) << c.object;
        EXPECT_THAT(all_paths(), ElementsAre("Master"))
            << c.object; // the start-up hook's object only
        TearDown();
    }
}

} // namespace
} // namespace lowlight::testing
