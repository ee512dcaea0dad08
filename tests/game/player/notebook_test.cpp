// The notebook: its pages, tabs, found-note list and drawings, and the photo, note and demo
// objects of the chapters.
#include <gmock/gmock.h>

#include <string>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game/player/notebook.hpp"
#include "tests/support/fixture.hpp"

namespace lowlight::testing {
namespace {

// Builds small notebook scenes from JSON and drives them the way buttons do, by sending a handler
// name as a message. book() spawns a root called Book holding the component under test and flat
// children its fields point to by path, then call() triggers a handler. The result is read back
// from which children are active, from the audio play log and from the stored preferences. The
// helpers look the root up as Book, so a test has to build its tree before it uses call() or
// shown().
class NotebookTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The scenes name these clips in their sound fields, and sounds() later tells them apart
        // by the same names.
        for (const char* clip : {"tab", "page", "option", "flash"}) {
            world().assets().add<engine::AudioClip>(clip).length = 0.1f;
        }
    }
    // A tree of objects named in `children` under the root "Book", plus the given component.
    engine::GameObject& book(const std::vector<std::string>& names, const std::string& component) {
        std::string children;
        for (const std::string& n : names) {
            // The comma goes in front of each entry except the first, so the list stays valid
            // JSON. Names A and B become {"name": "A"}, {"name": "B"}.
            children += (children.empty() ? "" : ", ") + std::string(R"({"name": ")") + n + "\"}";
        }
        const std::string json = R"({"name": "Book", "components": [{"type": "AudioSource",
            "playOnAwake": false}, )" +
                                 component + R"(], "children": [)" + children + "]}";
        engine::SceneLoader loader(world(), engine::LayerTable());
        const engine::BuildResult built =
            loader.build_tree(nlohmann::json::parse(json), "book.json");
        if (!built.ok()) {
            ADD_FAILURE() << built.errors.front();
            // The function returns a reference, so a gtest ASSERT, which needs a void function,
            // can't leave it. The throw ends the test before front() is used on a failed build.
            throw std::runtime_error("bad test scene data");
        }
        loader.spawn(built);
        // A frame passes before the caller gets the tree, so the first shown() already reflects
        // what the component does when it starts.
        step();
        return *built.roots.front().object;
    }
    // The names of the book's shown children, in order.
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        // Looks at direct children and their own active flag. The order is that of the names given
        // to book(), which the ElementsAre checks rely on.
        for (const engine::GameObject* c : world().find("Book")->children()) {
            if (c->active_self()) {
                out.push_back(c->name());
            }
        }
        return out;
    }
    void call(const char* handler) {
        world().send_message(*world().find("Book"), handler, {}, true);
    }
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        // The log is read from the beginning each time, so an expected list has to name each clip
        // played since the world was set up, in order.
        for (const engine::AudioPlay& p : engine::audio(*world_).plays()) {
            out.push_back(p.clip);
        }
        return out;
    }
    // `Prefix1` ... `PrefixN` as fields naming children "Book/PrefixK", and the names.
    static std::string fields(const std::string& prefix, const int n,
                              std::vector<std::string>& names) {
        std::string out;
        for (int i = 1; i <= n; ++i) {
            const std::string name = prefix + std::to_string(i);
            names.push_back(name);
            // Each field starts with a comma, so the text must follow at least one other field.
            // For ZamOK and n = 2 it gives , "ZamOK1": "Book/ZamOK1", "ZamOK2": "Book/ZamOK2".
            out += ", \"" + name + "\": \"Book/" + name + "\"";
        }
        return out;
    }
};

using ::testing::ElementsAre;

TEST_F(NotebookTest, MenuButtonsShowTheirPage) {
    const std::vector<std::string> pages = {"Menu",    "Zametki", "Rasledovanie",
                                            "Options", "Risunki", "MainMenu"};
    std::string f;
    for (const std::string& p : pages) {
        f += ", \"" + p + "\": \"Book/" + p + "\"";
    }
    book(pages, R"({"type": "BlocnotHudo", "touchSound": "tab", "touchSound1": "page",
        "touchSound2": "option", "Sound": "Book")" +
                    f + "}");
    // Risunki is still shown next to Menu at the start and goes with the first page button.
    // MainMenu stays up on each page.
    EXPECT_THAT(shown(), ElementsAre("Menu", "Risunki", "MainMenu"));
    call("GetRasledovanie");
    EXPECT_THAT(shown(), ElementsAre("Rasledovanie", "MainMenu"));
    call("GetOptions");
    EXPECT_THAT(shown(), ElementsAre("Options", "MainMenu"));
    call("GetZametki");
    EXPECT_THAT(shown(), ElementsAre("Zametki", "MainMenu"));
    call("BackMenu");
    EXPECT_THAT(shown(), ElementsAre("Menu", "MainMenu"));
    call("SetUltra");
    EXPECT_THAT(shown(), ElementsAre("Menu", "MainMenu"));
    // The clip tells the kinds of button apart: the three page buttons play touchSound, BackMenu
    // plays touchSound1 and SetUltra plays touchSound2.
    EXPECT_THAT(sounds(), ElementsAre("tab", "tab", "tab", "page", "option"));
}

TEST_F(NotebookTest, TabThreeListsTheNotesFoundSoFar) {
    std::vector<std::string> names;
    const std::string f =
        fields("ZamOK", 8, names) + fields("Zapiska", 6, names) + fields("Risunok", 6, names);
    names.push_back("RisunokMenu");
    names.push_back("Rasledovanie");
    engine::GameObject& b = book(names, R"({"type": "HudoRasledovDD", "touchSound": "tab",
        "touchSound1": "page", "Sound": "Book", "RisunokMenu": "Book/RisunokMenu",
        "Rasledovanie": "Book/Rasledovanie")" +
                                            f + "}");
    // Hidden here so that its being shown after RIS4 is the handler's work.
    b.find_child("RisunokMenu")->set_active(false);
    // Set after the component has started, so entries 2 and 5 prove that the handlers read the
    // preferences when a tab is tapped.
    prefs().set_int("ZapR2", 1);
    prefs().set_int("ZapR5", 1);
    // The drawings start shown in this scene; tab 3's highlight is left as the scene has it.
    const std::vector<std::string> drawings = {"Risunok1", "Risunok2", "Risunok3",
                                               "Risunok4", "Risunok5", "Risunok6"};
    auto with = [&](std::vector<std::string> first) {
        for (const std::string& d : drawings) {
            first.push_back(d);
        }
        return first;
    };
    std::vector<std::string> at_start = with({"ZamOK3"});
    at_start.insert(at_start.end(), {"Rasledovanie"});
    EXPECT_THAT(shown(), ::testing::UnorderedElementsAreArray(at_start));
    call("Z1");
    // Tab 3 has to switch off the highlight of tab 1: ZamOK1 is missing from the expected list.
    call("Z3");
    std::vector<std::string> expected = {"ZamOK3", "Zapiska2", "Zapiska5"};
    for (const std::string& d : drawings) {
        expected.push_back(d);
    }
    expected.push_back("Rasledovanie");
    EXPECT_THAT(shown(), ::testing::UnorderedElementsAreArray(expected));
    prefs().set_int("ZapR1", 1); // found while the page is open: shown at the next tap of tab 3
    call("Z8");
    EXPECT_FALSE(b.find_child("Zapiska1")->active_self());
    EXPECT_TRUE(b.find_child("ZamOK8")->active_self());
    EXPECT_TRUE(b.find_child("Zapiska2")->active_self()); // a tab never hides an entry
    call("Z3");
    EXPECT_TRUE(b.find_child("Zapiska1")->active_self());

    call("RIS4");
    // All six drawings began shown, so RIS4 has to hide the other five as well as keep its own.
    for (const std::string& d : drawings) {
        EXPECT_EQ(b.find_child(d)->active_self(), d == "Risunok4") << d;
    }
    EXPECT_TRUE(b.find_child("RisunokMenu")->active_self());
    EXPECT_FALSE(b.find_child("Rasledovanie")->active_self());
    EXPECT_THAT(sounds(), ElementsAre("tab", "tab", "tab", "tab", "page"));
}

TEST_F(NotebookTest, TheBackButtonBringsThePageBackAndLeavesTheDrawing) {
    book({"Rasledovanie", "RisunokMenu"}, R"({"type": "CloseRis", "touchSound": "tab",
        "Sound": "Book", "Rasledovanie": "Book/Rasledovanie", "RisunokMenu": "Book/RisunokMenu"})");
    // The page starts hidden and RisunokMenu shown, the state while a drawing is open. TouchP must
    // swap both, as the check finds the page alone.
    world().find("Book/Rasledovanie")->set_active(false);
    call("TouchP");
    EXPECT_THAT(shown(), ElementsAre("Rasledovanie"));
    EXPECT_THAT(sounds(), ElementsAre("tab"));
}

TEST_F(NotebookTest, TheNotesPageLightsOneTab) {
    std::vector<std::string> names;
    const std::string f = fields("ZamOK", 7, names);
    book(names, R"({"type": "Hudonotes", "touchSound": "tab", "Sound": "Book")" + f + "}");
    EXPECT_TRUE(shown().empty());
    // Z6 then Z2 shows that lighting a tab also puts out the one lit before.
    call("Z6");
    EXPECT_THAT(shown(), ElementsAre("ZamOK6"));
    call("Z2");
    EXPECT_THAT(shown(), ElementsAre("ZamOK2"));
}

TEST_F(NotebookTest, ThePhotoIsTakenOnce) {
    engine::GameObject& b = book({"CameraOFF", "Photo01", "SMS"}, R"({"type": "CameraFoto",
        "CameraOFF": "Book/CameraOFF", "Photo01": "Book/Photo01", "SMS": "Book/SMS",
        "Camera": "Book", "openSound": "flash", "Zapiska": "ZapR4"})");
    b.find_child("Photo01")->set_active(false);
    b.find_child("SMS")->set_active(false);
    call("opendoor");
    EXPECT_THAT(shown(), ElementsAre("Photo01", "SMS"));
    // The component's Zapiska field holds the name of the key to store, here ZapR4.
    EXPECT_EQ(prefs().get_int("ZapR4"), 1);
    // Clearing the key and showing CameraOFF again removes traces of the first photo. A second
    // opendoor that still worked would write the key back and log another flash.
    prefs().delete_key("ZapR4");
    b.find_child("CameraOFF")->set_active(true);
    call("opendoor");
    EXPECT_FALSE(prefs().has("ZapR4"));
    EXPECT_THAT(sounds(), ElementsAre("flash"));
    call("Protected");
    EXPECT_FALSE(b.find_child("CameraOFF")->active_self());
}

TEST_F(NotebookTest, TheNoteDescriptionTogglesAndTheDemoRevealsItsObjects) {
    engine::GameObject& b = book({"Zapiska1", "Buttn", "OBJECT", "OBJECT2"},
                                 R"({"type": "Opisanie1Level1", "Zapiska1": "Book/Zapiska1"},
        {"type": "BoxCollider"}, {"type": "Demo", "Buttn": "Book/Buttn", "OBJECT": "Book/OBJECT",
         "OBJECT2": "Book/OBJECT2", "touchSound": "tab", "Sound": "Book"})");
    for (const char* n : {"Zapiska1", "OBJECT", "OBJECT2"}) {
        b.find_child(n)->set_active(false);
    }
    // Three calls show that the handler toggles. They end on shown, so Zapiska1 is among the
    // children expected after the tap.
    for (const bool expected : {true, false, true}) {
        call("opendoor");
        EXPECT_EQ(b.find_child("Zapiska1")->active_self(), expected);
    }
    // The tap is aimed at the root, which carries the BoxCollider and the Demo component, and is
    // handled in the next frame. Buttn disappears as the two objects appear.
    engine::input(world()).tap_object(b);
    step();
    EXPECT_THAT(shown(), ElementsAre("Zapiska1", "OBJECT", "OBJECT2"));
    EXPECT_THAT(sounds(), ElementsAre("tab"));
}

} // namespace
} // namespace lowlight::testing
