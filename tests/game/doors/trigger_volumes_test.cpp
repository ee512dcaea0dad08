// The activation relay and the trigger volumes: relays calling handlers when they start, tag
// and swap triggers, spawns, animations and camera effects, the relays of contacts, the delayed
// relay, the damage zones, the teleporter pair and the awaited-object trigger. Walkers are small
// kinematic balls (or a character) moved where the test puts them, one physics step a frame.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/physics/physics.hpp"
#include "game/doors/tag_triggers.hpp"
#include "game/doors/trigger_relays.hpp"
#include "game/register.hpp"
#include "kits/filters/screen_filter.hpp"
#include "tests/game/doors/door_fixture.hpp"

namespace lowlight::testing {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes down the handlers called on it, as "Object.Handler".
class Listener : public engine::Component {
public:
    void Ping() { note("Ping"); }
    // Runs as a routine: the first note is made at once and the second after the wait, so the two
    // entries show whether the caller really started the routine and the world kept resuming it.
    engine::Routine Chime() {
        note("Chime begins");
        co_await engine::wait(0.125f);
        note("Chime ends");
    }
    // The three contact handlers write a null argument as "none", so a relay that passes no
    // collider fails on a readable text instead of crashing the test.
    void Took(engine::Component* c) { note("Took " + (c ? c->game_object().name() : "none")); }
    void Stayed(engine::Component* c) { note("Stayed " + (c ? c->game_object().name() : "none")); }
    void Left(engine::Component* c) { note("Left " + (c ? c->game_object().name() : "none")); }
    // Entries from different objects go into one list, so the object's name is put in front; a
    // Ping on "Ear" is stored as "Ear.Ping". The order of the list is the order of the calls.
    void note(const std::string& what) { heard.push_back(game_object().name() + "." + what); }
    // Static, so one list serves all listeners and can be read without finding a component. It
    // also outlives the world, which is why SetUp has to empty it.
    static inline std::vector<std::string> heard;
};

// Takes the damage message.
class Hurt : public engine::Component {
public:
    // Keeps each blow in order, so a test can check both how many arrived and how strong they
    // were. The list lives in the component and goes away with its world.
    void Damage(const float amount) { amounts.push_back(amount); }
    std::vector<float> amounts;
};

// Built on the first call and then shared by the tests of this fixture. The game's own types are
// registered first and the two test components are added to the same registry, so a scene can mix
// them freely.
const engine::Registry& volumes_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        game::register_everything(r);
        // The names given here are the ones the scenes use under "type", "component" and
        // "handler". Renaming one means changing the scene data and the expected texts too.
        r.add<Listener>("Listener")
            .handler("Ping", &Listener::Ping)
            .handler("Chime", &Listener::Chime)
            .handler("Took", &Listener::Took)
            .handler("Stayed", &Listener::Stayed)
            .handler("Left", &Listener::Left);
        r.add<Hurt>("Hurt").handler("Damage", &Hurt::Damage);
        return r;
    }();
    return registry;
}

// Fixture for scenes with a volume at the origin and visitors that are moved into it. Several
// tests call TearDown and SetUp themselves to get a fresh world for each table row, so anything a
// test relies on must be restored by SetUp.
class Volumes : public DoorWorld {
protected:
    void SetUp() override {
        // Contact counts below rest on this: with one physics step in each frame, a walker gets
        // one enter or stay for each step() it spends inside, and step(9) after an entry gives
        // nine more contacts.
        frame_step = 0.02; // one physics step a frame
        DoorWorld::SetUp();
        // Without this, entries from the previous test, or from the previous row of a loop, would
        // still be in the shared list.
        Listener::heard.clear();
    }
    const engine::Registry& registry() override { return volumes_registry(); }

    // A trigger box 2 m across at the origin carrying `component`.
    static json volume(const std::string& name, const json& component) {
        // The box is centred on its object, so at the origin it reaches from -1 to 1 on each axis.
        // A walker of radius 0.25 at the origin is wholly inside it.
        return {{"name", name},
                {"components",
                 {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}}, component}}};
    }
    // A ball on a kinematic body, parked far away until it walks in.
    static json walker(const std::string& name, const std::string& tag, json more = json::array()) {
        // The body is kinematic, so the walker stays exactly where the test puts it: no gravity,
        // and no push from the other walkers parked at the same spot.
        json components = {{{"type", "SphereCollider"}, {"radius", 0.25}},
                           {{"type", "Rigidbody"}, {"isKinematic", true}}};
        // Appended one by one, because pushing the whole array would nest it as a single element
        // instead of adding its components.
        for (auto& c : more) {
            components.push_back(c);
        }
        // At x = 50 the ball is far outside the volume, whose box ends at x = 1, so no contact
        // exists before walk_in.
        return {{"name", name}, {"tag", tag}, {"position", {50, 0, 0}}, {"components", components}};
    }
    static json hidden(const std::string& name) { return {{"name", name}, {"active", false}}; }

    // Sets the position and runs one frame, so the enter contact has been handled when this
    // returns and the caller can check results at once. Walkers already inside receive a stay in
    // that same frame.
    void walk_in(const std::string& who) {
        find(who).transform().set_position({0, 0, 0});
        step();
    }
    // The counterpart of walk_in, with the exit contact handled on return. A repeated entry needs
    // this call in between; moving a walker that is already inside to the origin again is no new
    // entry.
    void walk_out(const std::string& who) {
        find(who).transform().set_position({50, 0, 0});
        step();
    }
    // Looks at root objects only, so a child object would be reported as missing. The scenes here
    // place their objects at the top level. An inactive root still counts as existing.
    bool exists(const std::string& name) const {
        for (engine::GameObject* root : world_->roots()) {
            if (root->name() == name) {
                return true;
            }
        }
        return false;
    }
    // Spawned copies share one name, so exists() cannot tell one from three; this counts them.
    int count_named(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* root : world_->roots()) {
            n += root->name() == name ? 1 : 0;
        }
        return n;
    }
    bool errors_logged() const { return world_->log().contains("", engine::LogLevel::error); }
};

// ---------------------------------------------------------------- TargetM

TEST_F(Volumes, TargetMCallsItsTargetOnceInItsLifeWhenItStarts) {
    // The receiver carries two listeners to show that the message reaches each component with the
    // handler, not just the first. Both relays begin inactive, so the first frame starts neither
    // of them.
    build({object("Receiver", {{{"type", "Listener"}}, {{"type", "Listener"}}}),
           object("Bystander", {{{"type", "AudioSource"}}}),
           {{"name", "Relay"},
            {"active", false},
            {"components",
             {{{"type", "TargetM"}, {"Target", "Receiver"}, {"TargetMessage", "Ping"}}}}},
           {{"name", "Silent"},
            {"active", false},
            {"components",
             {{{"type", "TargetM"}, {"Target", "Bystander"}, {"TargetMessage", "Ping"}}}}}});
    step();
    EXPECT_THAT(Listener::heard, IsEmpty());
    find("Relay").set_active(true);
    // The call belongs to the relay's start step: the next frame, not the switch itself.
    EXPECT_THAT(Listener::heard, IsEmpty());
    step();
    // One activation, two entries: one from each Listener on the receiver.
    EXPECT_THAT(Listener::heard, ElementsAre("Receiver.Ping", "Receiver.Ping"));
    find("Relay").set_active(false);
    step();
    find("Relay").set_active(true);
    // Switching the relay on a second time must not repeat its start step. Three frames leave room
    // for a late call to show up.
    step(3);
    EXPECT_EQ(Listener::heard.size(), 2u);
    // A target without the handler is left alone, and nothing is reported.
    find("Silent").set_active(true);
    step();
    EXPECT_FALSE(errors_logged());
}

TEST_F(Volumes, TargetMStartsARoutineHandlerOnTheReceiver) {
    // This relay is active from the outset, so the first frame already starts it and the routine
    // runs up to its wait within that frame.
    build({object("Receiver", {{{"type", "Listener"}}}),
           {{"name", "Relay"},
            {"components",
             {{{"type", "TargetM"}, {"Target", "Receiver"}, {"TargetMessage", "Chime"}}}}}});
    step();
    EXPECT_THAT(Listener::heard, ElementsAre("Receiver.Chime begins"));
    // Lets the handler's wait of 0.125 s run out, so the routine is resumed by the world and not
    // merely begun.
    run(0.125);
    EXPECT_THAT(Listener::heard, ElementsAre("Receiver.Chime begins", "Receiver.Chime ends"));
}

TEST_F(Volumes, TargetMWithoutATargetLogsTheField) {
    // The Target field is left out of the data altogether, and the relay is expected to report the
    // field by name when it starts.
    build(
        {{{"name", "Relay"}, {"components", {{{"type", "TargetM"}, {"TargetMessage", "Ping"}}}}}});
    step();
    EXPECT_TRUE(world().log().contains("Target is not set", engine::LogLevel::error));
}

// ---------------------------------------------------------------- tag triggers

// The tag triggers as the designers list them, written apart from the code's own table so that
// a wrong row there shows here.
struct TagMember {
    // The registered type name, used both to look up the class and as the "type" of the component
    // in a scene.
    const char* name;
    const char* tag;
    bool sets;    // has objectsToSet
    bool deletes; // has objectsToDelete
    bool active;  // has the flag active
};
// Each row drives two tests, one on the declared fields and one on behaviour. For example,
// TriggerFomka answers to the tag Lom and has objects to set but none to delete, while
// destroyOnTriggerEnter has the reverse and no active flag.
const TagMember k_tag_members[] = {
    {"TriggerPlayer", "Player", true, true, true},
    {"TriggerMonstr", "Monstr", true, true, true},
    {"TriggerKey", "Key", true, true, true},
    {"TriggerFomka", "Lom", true, false, true},
    {"setActiveOnTriggerEnterI", "Player", true, false, true},
    {"destroyOnTriggerEnter", "Player", false, true, false},
};

TEST_F(Volumes, EveryTagTriggerHasTheFieldsItsKindNeeds) {
    for (const TagMember& m : k_tag_members) {
        const engine::ClassInfo* info = world().registry().find(m.name);
        // Stops the test here on an unregistered name, because the pointer is used in the lines
        // that follow.
        ASSERT_NE(info, nullptr) << m.name;
        // Presence is compared with the row in both directions, so a field that should not be
        // there fails just as a missing one does.
        EXPECT_EQ(info->find_field("objectsToSet") != nullptr, m.sets) << m.name;
        EXPECT_EQ(info->find_field("objectsToDelete") != nullptr, m.deletes) << m.name;
        EXPECT_EQ(info->find_field("active") != nullptr, m.active) << m.name;
        EXPECT_NE(info->find_field("selfDestroy"), nullptr) << m.name;
    }
}

// Tries six triggers with four tags each, 24 worlds in total, so each trigger meets its own tag
// once and three foreign ones.
TEST_F(Volumes, EveryTagTriggerReactsToItsTagOnly) {
    const std::string tags[] = {"Player", "Monstr", "Key", "Lom"};
    for (const TagMember& m : k_tag_members) {
        for (const std::string& tag : tags) {
            // The framework has already run SetUp for this test, so the world is torn down before
            // a new one is made. That keeps the calls paired, and the framework's final TearDown
            // closes the last world.
            TearDown();
            SetUp();
            json member = {{"type", m.name}};
            // List fields are written only where the row says the type has them, so the scene data
            // holds no field unknown to the component.
            if (m.sets) {
                member["objectsToSet"] = {"Shown"};
            }
            if (m.deletes) {
                member["objectsToDelete"] = {"Gone"};
            }
            // The active and selfDestroy fields are not given, so the checks below also fix their
            // defaults: a matching visit shows the listed object and removes the volume.
            build({volume("Volume", member), hidden("Shown"), object("Gone"),
                   walker("Visitor", tag)});
            step();
            walk_in("Visitor");
            const bool match = tag == m.tag;
            const std::string what = std::string(m.name) + " with " + tag;
            // For example, TriggerFomka with Lom shows "Shown", keeps "Gone" and removes the
            // volume; with Player it changes nothing. A type without a list must leave the
            // matching object as it was, even on its own tag.
            EXPECT_EQ(shown("Shown"), match && m.sets) << what;
            EXPECT_EQ(exists("Gone"), !(match && m.deletes)) << what;
            EXPECT_EQ(exists("Volume"), !match) << what;
        }
    }
}

TEST_F(Volumes, ATagTriggerCanHideAndStayToFireAgain) {
    // With active false the listed objects are hidden instead of shown, and with selfDestroy false
    // the volume remains for a second visit.
    build({volume("Volume", {{"type", "TriggerPlayer"},
                             {"objectsToSet", {"Lamp", "Door"}},
                             {"active", false},
                             {"selfDestroy", false}}),
           object("Lamp"), object("Door"), walker("Player", "Player")});
    step();
    walk_in("Player");
    EXPECT_FALSE(shown("Lamp"));
    EXPECT_FALSE(shown("Door"));
    // The lamp is switched back on so that the second entry has something visible to undo;
    // otherwise a trigger that fired once would pass as well.
    find("Lamp").set_active(true);
    walk_out("Player");
    walk_in("Player");
    EXPECT_FALSE(shown("Lamp"));
    EXPECT_TRUE(exists("Volume"));
}

TEST_F(Volumes, AnObjectAnotherTriggerRemovedIsSkippedAndTheRestStillHappens) {
    // The crate comes first in the list and is removed beforehand, so the barrel only goes if the
    // trigger steps over the dead entry and carries on.
    build({volume("Volume", {{"type", "TriggerPlayer"}, {"objectsToDelete", {"Crate", "Barrel"}}}),
           object("Crate"), object("Barrel"), walker("Player", "Player")});
    step();
    world().destroy(find("Crate"));
    // A whole frame passes between the removal and the visit, so the trigger meets an object that
    // is already gone.
    step();
    walk_in("Player");
    EXPECT_FALSE(exists("Barrel"));
    EXPECT_FALSE(exists("Volume"));
    EXPECT_FALSE(errors_logged());
}

// ---------------------------------------------------------------- one-shot and toggling

// The one-shot swap triggers as the designers list them, apart from the code's own table.
struct SwapMember {
    // The registered type name, also used in the failure messages.
    const char* name;
    const char* tag;
    bool onl1;      // also shows onl1
    bool destroyed; // its object is destroyed; otherwise made inactive
};
// The rows differ in what happens after the swap. TT leaves its object inactive, MonstrDead
// destroys its object, and Trigger2OnOff destroys its object and shows a second one as well.
const SwapMember k_swap_members[] = {
    {"TT", "Player", false, false},
    {"MonstrDead", "Monstr", false, true},
    {"Trigger2OnOff", "Player", true, true},
};

TEST_F(Volumes, SwapTriggersFireOnceForTheirTagAndThenGoTheirWay) {
    for (const SwapMember& m : k_swap_members) {
        TearDown();
        SetUp();
        const engine::ClassInfo* info = world().registry().find(m.name);
        ASSERT_NE(info, nullptr) << m.name;
        EXPECT_EQ(info->find_field("onl1") != nullptr, m.onl1) << m.name;
        json member = {{"type", m.name}, {"onl", "On"}, {"offl", "Off"}};
        if (m.onl1) {
            member["onl1"] = "On1";
        }
        const std::string tag = m.tag;
        // Picks a tag that this row must ignore: Monstr for the player's triggers and Player for
        // MonstrDead.
        const std::string other = tag == "Player" ? "Monstr" : "Player";
        build({volume("Volume", member), hidden("On"), hidden("On1"), object("Off"),
               walker("Wrong", other), walker("Right", tag)});
        step();
        const std::string name(m.name);
        // The wrong visitor goes first and stays inside, so this also shows that an ignored
        // contact does not use up the single shot.
        walk_in("Wrong");
        EXPECT_FALSE(shown("On")) << name;
        EXPECT_TRUE(shown("Off")) << name;
        walk_in("Right");
        EXPECT_TRUE(shown("On")) << name;
        // "On1" is present in each world, so for the two rows without onl1 this checks that it
        // stays hidden.
        EXPECT_EQ(shown("On1"), m.onl1) << name;
        EXPECT_FALSE(shown("Off")) << name;
        // An inactive volume still exists and a destroyed one does not, which is how the two
        // endings are told apart.
        EXPECT_EQ(exists("Volume"), !m.destroyed) << name;
        if (!m.destroyed) {
            EXPECT_FALSE(find("Volume").active_self()) << name;
        }
    }
}

TEST_F(Volumes, TheLightningTriggerFlipsOnEveryEntry) {
    build({volume("Volume", {{"type", "TriggerMolniya"}, {"onl", "Flash"}, {"offl", "Dark"}}),
           hidden("Flash"), object("Dark"), walker("Player", "Player")});
    step();
    // Three entries are needed: the first shows the flash, the second restores the dark, and the
    // third proves that the trigger is not spent after one full cycle.
    for (const bool flash : {true, false, true}) {
        walk_in("Player");
        EXPECT_EQ(shown("Flash"), flash);
        EXPECT_EQ(shown("Dark"), !flash);
        walk_out("Player");
    }
}

TEST_F(Volumes, TheSpawnTriggerMakesACreatureAtItsPointOnEveryWalkThrough) {
    world().add_system<engine::SceneManager>(world(), engine::SceneSet{});
    // The template's data is a bare object of the same name, so the copies it makes can be counted
    // by that name among the roots.
    world().assets().add<engine::Template>("Creature").data = {{"name", "Creature"}};
    // AIup names the template to spawn, while AIdell and PlayerS name objects in the scene: the
    // one to hide and the one that marks the place.
    build({volume("Volume", {{"type", "TriggerAIup"},
                             {"AIup", "Creature"},
                             {"AIdell", "Sleeper"},
                             {"PlayerS", "Spawn"}}),
           object("Sleeper"),
           {{"name", "Spawn"}, {"position", {4, 0, 7}}, {"rotation", {0, 90, 0}}},
           walker("Player", "Player")});
    step();
    for (int i = 0; i < 3; ++i) {
        walk_in("Player");
        walk_out("Player");
    }
    EXPECT_EQ(count_named("Creature"), 3);
    EXPECT_FALSE(shown("Sleeper"));
    // Finds one of three copies; which one does not matter, since each was made at the same point.
    const engine::GameObject& creature = find("Creature");
    EXPECT_EQ(creature.transform().position(), glm::vec3(4, 0, 7));
    // The quaternion is written with w first, so this is no rotation. The spawn point is turned 90
    // degrees about y, so the creature takes its position but not its rotation.
    EXPECT_EQ(creature.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(Volumes, TheAnimationTriggerPlaysOnceWithItsSoundWhereTheAnimationIs) {
    for (const bool with_sound : {true, false}) {
        TearDown();
        SetUp();
        json member = {
            {"type", "TriggerAnimation"}, {"AnimationObject", "Shelf"}, {"Volume", 0.75}};
        // In the second pass the sound field is absent, and the animation still has to play.
        if (with_sound) {
            member["AnimationSound"] = "thud";
        }
        // The clip does not play automatically, so any start that is counted comes from the
        // trigger. The shelf stands away from the volume so that the place of the sound can be
        // told from the trigger's own.
        build({volume("Volume", member),
               {{"name", "Shelf"},
                {"position", {3, 1, 0}},
                {"components",
                 {{{"type", "Animation"}, {"clip", "slam"}, {"playAutomatically", false}}}}},
               walker("Player", "Player")});
        step();
        walk_in("Player");
        walk_out("Player");
        walk_in("Player");
        // The player entered twice, but the clip and its sound may start only on the first entry.
        EXPECT_EQ(clip_starts("slam"), 1) << with_sound;
        EXPECT_EQ(plays("thud"), with_sound ? 1 : 0);
        if (with_sound) {
            const engine::AudioPlay& p = last_play();
            EXPECT_TRUE(p.at_point);
            // The sound is placed at the shelf, not at the volume, which is at the origin.
            EXPECT_EQ(p.position, glm::vec3(3, 1, 0));
            EXPECT_FLOAT_EQ(p.volume, 0.75f);
        }
    }
}

TEST_F(Volumes, TheEffectTriggerBlursThePlayerCameraWhileThePlayerIsInside) {
    // The filter starts disabled and the heart hidden, so both changes must come from the trigger.
    build({volume("Volume",
                  {{"type", "TriggerEffect"}, {"PlayerCamera", "Camera"}, {"Serdce", "Heart"}}),
           object("Camera", {{{"type", "BlurFilter"}, {"enabled", false}}}), hidden("Heart"),
           walker("Monster", "Monstr"), walker("Player", "Player")});
    step();
    const auto blurred = [&] { return component<kits::BlurFilter>("Camera").enabled(); };
    walk_in("Monster");
    EXPECT_FALSE(blurred());
    EXPECT_FALSE(shown("Heart"));
    walk_in("Player");
    EXPECT_TRUE(blurred());
    EXPECT_TRUE(shown("Heart"));
    // The monster leaves while the player is still inside. The exit has to be checked for the tag
    // too, or this step would switch the blur off early.
    walk_out("Monster");
    EXPECT_TRUE(blurred());
    walk_out("Player");
    EXPECT_FALSE(blurred());
    EXPECT_FALSE(shown("Heart"));
}

// ---------------------------------------------------------------- relays

TEST_F(Volumes, EachRelayPassesTheContactsOfItsTagWithTheCollider) {
    const std::string tags[] = {"Player", "Monstr", "CameraT", "CameraTOFF", "Untagged"};
    // The relays and their filters as the designers list them; "" lets every collider through.
    struct Relay {
        std::string name;
        std::string tag;
    };
    const Relay relays[] = {
        {"Utility.Trigger", ""},
        {"Utility.PlayerTrigger", "Player"},
        {"Utility.MMonstrTrigger", "Monstr"},
        {"Utility.PlayerCameraT", "CameraT"},
        {"Utility.PlayerCameraTOFF", "CameraTOFF"},
    };
    for (const Relay& row : relays) {
        TearDown();
        SetUp();
        // Builds the listener list for one event. With passArg set, the collider is handed to the
        // handler, so the entry names the visitor and the test can see that the right contact was
        // passed on.
        const auto entry = [](const std::string& handler) {
            return json::array({{{"target", "Ear"},
                                 {"component", "Listener"},
                                 {"handler", handler},
                                 {"passArg", true}}});
        };
        json scene = {volume("Volume", {{"type", row.name},
                                        {"onEnter", entry("Took")},
                                        {"onStay", entry("Stayed")},
                                        {"onExit", entry("Left")}}),
                      object("Ear", {{{"type", "Listener"}}})};
        // One walker for each tag, all in the same world and named after the tag, such as
        // "PlayerWalker". They visit one at a time.
        for (const std::string& tag : tags) {
            scene.push_back(walker(tag + "Walker", tag));
        }
        build(scene);
        step();
        for (const std::string& tag : tags) {
            Listener::heard.clear();
            // Three frames give three contacts: walk_in the enter, the extra step a stay and
            // walk_out the exit. The exact list below also rules out a stay in the frame of the
            // entry or of the exit.
            walk_in(tag + "Walker");
            step();
            walk_out(tag + "Walker");
            const std::string who = tag + "Walker";
            const bool passes = row.tag.empty() || row.tag == tag;
            if (passes) {
                EXPECT_THAT(Listener::heard,
                            ElementsAre("Ear.Took " + who, "Ear.Stayed " + who, "Ear.Left " + who))
                    << row.name << " with " << tag;
            } else {
                EXPECT_THAT(Listener::heard, IsEmpty()) << row.name << " with " << tag;
            }
        }
    }
}

TEST_F(Volumes, PlayerEnterTriggerRaisesItsListForThePlayerAndCodeListenersComeAndGo) {
    // This entry has no passArg, which suits Ping, a handler that takes no argument.
    build({volume("Volume",
                  {{"type", "PlayerEnterTrigger"},
                   {"onPlayerEnter",
                    {{{"target", "Ear"}, {"component", "Listener"}, {"handler", "Ping"}}}}}),
           object("Ear", {{{"type", "Listener"}}}), walker("Monster", "Monstr"),
           walker("Player", "Player")});
    step();
    int heard_in_code = 0;
    auto& trigger = component<game::PlayerEnterTrigger>("Volume");
    // The token is what identifies this listener for removal later. The callback counts into a
    // local variable by reference, so it must not be called after the test body ends.
    const auto token =
        trigger.OnPlayerEnter().add_listener([&](const engine::Value&) { ++heard_in_code; });
    walk_in("Monster");
    EXPECT_THAT(Listener::heard, IsEmpty());
    walk_in("Player");
    EXPECT_THAT(Listener::heard, ElementsAre("Ear.Ping"));
    EXPECT_EQ(heard_in_code, 1);
    walk_out("Player");
    trigger.OnPlayerEnter().remove_listener(token);
    walk_in("Player");
    // The list from the scene hears the second entry as well, making two pings, while the removed
    // code listener stays at one call. Removing one must not disturb the other.
    EXPECT_EQ(Listener::heard.size(), 2u);
    EXPECT_EQ(heard_in_code, 1);
}

TEST_F(Volumes, TheDelayedInvokerFiresOncePerInvokeAfterTheDelayOfThatCall) {
    build({object("Relay",
                  {{{"type", "Utility.DelayedInvoker"},
                    {"delay", 0.5},
                    {"events",
                     {{{"target", "Ear"}, {"component", "Listener"}, {"handler", "Ping"}}}}}}),
           object("Ear", {{{"type", "Listener"}}})});
    step();
    const double start = now();
    // First of two overlapping calls: made at 0 s with a delay of 0.5 s, it is due at 0.5 s. The
    // second, made at 0.2 s, is due at 0.7 s, and neither replaces the other.
    send("Relay", "Invoke");
    run(0.2);
    send("Relay", "Invoke");
    // Changed while both calls are pending. Their due times must stay put, because the delay that
    // counts is the one in force when Invoke was called.
    world().call_handler(component<game::Utility::DelayedInvoker>("Relay"), "SetDelay", 2.0f);
    std::vector<double> fired;
    while (now() - start < 1.0) {
        // Advances a single frame and compares the size of the list, so the time noted is the end
        // of the frame in which the handler ran.
        const std::size_t before = Listener::heard.size();
        step();
        if (Listener::heard.size() > before) {
            fired.push_back(now() - start);
        }
    }
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[0], 0.5, 1e-6);
    EXPECT_NEAR(fired[1], 0.7, 1e-6);
    send("Relay", "Invoke");
    // The new delay of 2 s holds for this call: nothing has happened after 1.98 s, and after 2.02
    // s the third ping is there.
    run(1.98);
    EXPECT_EQ(Listener::heard.size(), 2u);
    run(0.04);
    EXPECT_EQ(Listener::heard.size(), 3u);
}

// ---------------------------------------------------------------- damage zones

TEST_F(Volumes, TheDamageZoneHurtsOnEntryAndEveryStepWithinItsBounds) {
    build({volume("Zone", {{"type", "Trigger_Damage"}, {"DamageLow", 1.0}, {"DamageHigh", 2.0}}),
           walker("Victim", "Player", {{{"type", "Hurt"}}})});
    step();
    walk_in("Victim");
    // The entry gives one blow and these nine frames inside give nine more, ten in all.
    step(9);
    const auto& amounts = component<Hurt>("Victim").amounts;
    // Stops the test on a wrong count, since the first, second and last amounts are read directly
    // below.
    ASSERT_EQ(amounts.size(), 10u);
    for (const float a : amounts) {
        EXPECT_GE(a, 1.0f);
        EXPECT_LE(a, 2.0f);
    }
    // Two blows in a row differ, so the amount is drawn anew each time and not once for the whole
    // visit.
    EXPECT_NE(amounts[0], amounts[1]);
    // The zone keeps the amount it last sent in its public field.
    EXPECT_EQ(component<game::Trigger_Damage>("Zone").Damage, amounts.back());
    EXPECT_EQ(plays("bang"), 0); // no clips: no sound

    // The same seed draws the same blows.
    const std::vector<float> first_run = amounts;
    TearDown();
    SetUp();
    build({volume("Zone", {{"type", "Trigger_Damage"}, {"DamageLow", 1.0}, {"DamageHigh", 2.0}}),
           walker("Victim", "Player", {{{"type", "Hurt"}}})});
    step();
    walk_in("Victim");
    step(9);
    EXPECT_EQ(component<Hurt>("Victim").amounts, first_run);
}

TEST_F(Volumes, AFixedDamageZoneSendsItsHighBoundAndSparesTheIgnoredLayer) {
    // With VaryDamage off nothing is drawn and DamageHigh is sent as it stands, so each blow can
    // be compared exactly with 3.5.
    build({volume("Zone", {{"type", "Trigger_Damage"},
                           {"VaryDamage", false},
                           {"DamageHigh", 3.5},
                           {"ignoreMask", {9}},
                           {"m_DamageSounds", {"bang"}}}),
           walker("Victim", "Player", {{{"type", "Hurt"}}}),
           walker("Ghost", "Monstr", {{{"type", "Hurt"}}}), walker("Crate", "Untagged")});
    step();
    find("Ghost").set_layer(9);
    // All three are placed before a frame runs, so they enter together. Calling walk_in for each
    // would run a frame in between and give the victim extra blows.
    for (const char* who : {"Victim", "Ghost", "Crate"}) {
        find(who).transform().set_position({0, 0, 0});
    }
    // One entry and three stays make the four blows expected of the victim.
    step(4);
    EXPECT_THAT(component<Hurt>("Victim").amounts, ElementsAre(3.5f, 3.5f, 3.5f, 3.5f));
    EXPECT_THAT(component<Hurt>("Ghost").amounts, IsEmpty());
    EXPECT_FALSE(errors_logged()); // the crate has no receiver and is simply unaffected
    EXPECT_EQ(plays("bang"), 0);   // clips but no source of its own: silent, still hurting
}

TEST_F(Volumes, TheHurtSoundPlaysEveryBlowAtAPitchThatFollowsTheTimeScale) {
    // The zone is written out here because it needs an AudioSource beside the damage component,
    // and volume() adds just one component to the box.
    build({{{"name", "Zone"},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
              {{"type", "AudioSource"}, {"playOnAwake", false}},
              {{"type", "Trigger_Damage"}, {"m_DamageSounds", {"bang", "scream"}}}}}},
           walker("Victim", "Player", {{{"type", "Hurt"}}})});
    step();
    world().set_time_scale(0.3);
    find("Victim").transform().set_position({0, 0, 0});
    run(0.2); // ten physics steps, a frame of 0.006 s of game time each
    const auto& amounts = component<Hurt>("Victim").amounts;
    int blows_heard = 0;
    for (const engine::AudioPlay& p : engine::audio(world()).plays()) {
        ++blows_heard;
        EXPECT_TRUE(p.clip == "bang" || p.clip == "scream");
        EXPECT_TRUE(p.one_shot);
        // The pitch is drawn between 1.0 and 1.5 and multiplied by the time scale, so at 0.3 it
        // lies between 0.30 and 0.45. The small margin covers float rounding.
        EXPECT_GE(p.pitch, 0.3f * 1.0f - 1e-6f);
        EXPECT_LE(p.pitch, 0.3f * 1.5f + 1e-6f);
    }
    // Guards the comparison below, which would also hold if there were no blows and no sounds at
    // all.
    EXPECT_GE(blows_heard, 2);
    EXPECT_EQ(static_cast<std::size_t>(blows_heard), amounts.size());
}

TEST_F(Volumes, ThePlayersDamageZoneWobblesTheViewWhileThePlayerIsInside) {
    // Layer 9 is ignored for damage, and the player is moved onto it later, so that the view
    // effects can be checked apart from the blows.
    build({volume("Zone", {{"type", "Trigger_Damage1"},
                           {"VaryDamage", false},
                           {"DamageHigh", 1.0},
                           {"ignoreMask", {9}},
                           {"PlayerCamera", "Camera"},
                           {"Serdce", "Heart"}}),
           object("Camera", {{{"type", "DrunkWobbleFilter"}, {"enabled", false}}}), hidden("Heart"),
           walker("Player", "Player", {{{"type", "Hurt"}}}),
           walker("Monster", "Monstr", {{{"type", "Hurt"}}})});
    step();
    const auto wobbling = [&] { return component<kits::DrunkWobbleFilter>("Camera").enabled(); };
    walk_in("Monster");
    EXPECT_FALSE(wobbling());
    EXPECT_THAT(component<Hurt>("Monster").amounts, IsEmpty()); // entries hurt the player only
    step();
    EXPECT_EQ(component<Hurt>("Monster").amounts.size(), 1u); // stays hurt anyone
    // Put on the ignored layer before entering: the wobble and the heart must still come on,
    // because the layer mask holds back the damage only.
    find("Player").set_layer(9);
    walk_in("Player");
    EXPECT_TRUE(wobbling());
    EXPECT_TRUE(shown("Heart"));
    EXPECT_THAT(component<Hurt>("Player").amounts, IsEmpty());
    // The monster's exit must not end an effect that belongs to the player, who is still inside.
    walk_out("Monster");
    EXPECT_TRUE(wobbling());
    EXPECT_TRUE(shown("Heart"));
    walk_out("Player");
    EXPECT_FALSE(wobbling());
    EXPECT_FALSE(shown("Heart"));
    EXPECT_THAT(component<Hurt>("Player").amounts, IsEmpty());
}

// ---------------------------------------------------------------- teleport

TEST_F(Volumes, ATeleporterPutsThePlayerAtItsPartnerAndBothGo) {
    // The two gates name each other, and the sound is played through the player's own source. The
    // floor's top is at -1.5 + 0.5 = -1, which is just where the feet of a character 2 m tall
    // stand when its centre is at 0.
    build({{{"name", "Gate"},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
              {{"type", "Teleport"},
               {"target", {{"component", "Exit/Teleport"}}},
               {"TeleportSaund", "unlock"},
               {"SaundTeleport", {{"component", "Player/AudioSource"}}}}}}},
           {{"name", "Exit"},
            {"position", {20, 0, 0}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
              {{"type", "Teleport"}, {"target", {{"component", "Gate/Teleport"}}}}}}},
           object("Floor",
                  {{{"type", "BoxCollider"}, {"center", {0, -1.5, 0}}, {"size", {100, 1, 100}}}}),
           {{"name", "Player"},
            {"tag", "Player"},
            {"position", {-5, 0, 0}},
            {"components",
             {{{"type", "CharacterController"}, {"height", 2.0}, {"radius", 0.4}},
              {{"type", "AudioSource"}, {"playOnAwake", false}}}}}});
    step();
    auto& controller = component<engine::CharacterController>("Player");
    // Moves the character from x = -5 to the origin, into the first gate, by its controller and
    // not by setting its position.
    controller.move({5, 0, 0});
    step();
    EXPECT_EQ(find("Player").transform().position(), glm::vec3(20, 0, 0));
    // The player lands inside the exit's own trigger box. With both gates gone after the jump, the
    // exit cannot send the player back.
    EXPECT_FALSE(exists("Gate"));
    EXPECT_FALSE(exists("Exit"));
    EXPECT_EQ(plays("unlock"), 1);
    // The move after the jump starts where it landed.
    controller.move({1, 0, 0});
    // Shows that the controller took over the new position: 20 + 1 = 21. A controller still
    // holding its old place would move from near the origin.
    EXPECT_NEAR(find("Player").transform().position().x, 21.0f, 1e-4f);
}

TEST_F(Volumes, OnlyThePlayerUsesATeleporter) {
    // The exit needs neither a collider nor a target here; it serves just as the destination of
    // the gate.
    build({volume("Gate", {{"type", "Teleport"}, {"target", {{"component", "Exit/Teleport"}}}}),
           {{"name", "Exit"}, {"position", {20, 0, 0}}, {"components", {{{"type", "Teleport"}}}}},
           walker("Monster", "Monstr")});
    step();
    walk_in("Monster");
    EXPECT_EQ(find("Monster").transform().position(), glm::vec3(0, 0, 0));
    EXPECT_TRUE(exists("Gate"));
    EXPECT_TRUE(exists("Exit"));
}

TEST_F(Volumes, UnsetSoundsNeitherStopTheBlowNorTheTeleport) {
    // A zone without a source of its own, a zone whose sound list has an empty entry, and a
    // teleporter pair without a sound: each still does its work, and nothing is reported.
    const auto quiet = [&] { return !world().log().contains("", engine::LogLevel::warning); };
    build({volume("Silent", {{"type", "Trigger_Damage"},
                             {"VaryDamage", false},
                             {"DamageHigh", 2.0},
                             {"m_DamageSounds", {"bang"}}}),
           walker("Victim", "Untagged", {{{"type", "Hurt"}}})});
    step();
    walk_in("Victim");
    EXPECT_THAT(component<Hurt>("Victim").amounts, ElementsAre(2.0f));
    EXPECT_EQ(plays("bang"), 0);
    EXPECT_TRUE(quiet());

    TearDown();
    SetUp();
    // This zone does have a source, and its sound list holds one null entry, so the gap is met at
    // the choice of clip rather than at the missing source.
    build({{{"name", "Gapped"},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 2}}},
              {{"type", "AudioSource"}, {"playOnAwake", false}},
              {{"type", "Trigger_Damage"},
               {"VaryDamage", false},
               {"DamageHigh", 2.0},
               {"m_DamageSounds", {nullptr}}}}}},
           walker("Victim", "Untagged", {{{"type", "Hurt"}}})});
    step();
    walk_in("Victim");
    // One blow on entry and two from these frames make the three expected.
    step(2);
    EXPECT_THAT(component<Hurt>("Victim").amounts, ElementsAre(2.0f, 2.0f, 2.0f));
    EXPECT_THAT(engine::audio(world()).plays(), IsEmpty());
    EXPECT_TRUE(quiet());

    TearDown();
    SetUp();
    // The player is a plain kinematic ball here, without a character controller, so the jump must
    // work for such an object too.
    build({volume("Gate", {{"type", "Teleport"}, {"target", {{"component", "Exit/Teleport"}}}}),
           {{"name", "Exit"},
            {"position", {20, 0, 0}},
            {"components", {{{"type", "Teleport"}, {"target", {{"component", "Gate/Teleport"}}}}}}},
           walker("Player", "Player")});
    step();
    walk_in("Player");
    EXPECT_EQ(find("Player").transform().position(), glm::vec3(20, 0, 0));
    EXPECT_FALSE(exists("Gate"));
    EXPECT_FALSE(exists("Exit"));
    EXPECT_THAT(engine::audio(world()).plays(), IsEmpty());
    EXPECT_TRUE(quiet());
}

// ---------------------------------------------------------------- EventTrig

TEST_F(Volumes, EventTrigWaitsForTheNamedObjectAndClearsBothAwayAfterItsTimer) {
    // The doll and the decoy carry the same tag, so the trigger can tell them apart only by the
    // object it was given.
    build({volume("Volume", {{"type", "EventTrig"},
                             {"NachObject", "Ghost"},
                             {"Trigger", "Doll"},
                             {"TimeDestroy", 0.5}}),
           hidden("Ghost"), walker("Doll", "Untagged"), walker("Decoy", "Untagged")});
    step();
    walk_in("Decoy");
    walk_out("Decoy");
    EXPECT_FALSE(shown("Ghost"));
    // Twice the length of the timer. The ghost is still there, so neither the start of the scene
    // nor the decoy's visit set the timer going.
    run(1.0);
    EXPECT_TRUE(exists("Ghost"));
    walk_in("Doll");
    EXPECT_TRUE(shown("Ghost"));
    walk_out("Doll");
    // The count stands at 1 while the timer runs, and the doll's leaving does not cancel it.
    EXPECT_EQ(component<game::EventTrig>("Volume").count, 1);
    // With the frame of walk_out this comes to at least 0.46 s since the entry, still short of 0.5
    // s; the next 0.08 s goes past it.
    run(0.44);
    EXPECT_TRUE(exists("Doll"));
    run(0.08);
    EXPECT_FALSE(exists("Doll"));
    EXPECT_FALSE(exists("Ghost"));
    // The count is back at 0 after the clearing, and the volume itself is still there to be asked.
    EXPECT_EQ(component<game::EventTrig>("Volume").count, 0);
}

} // namespace
} // namespace lowlight::testing
