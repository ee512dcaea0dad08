// Messages by name, event lists and registry field conversion.
#include <fstream>

#include <gmock/gmock.h>

#include "engine/core/event.hpp"
#include "tests/engine/core/probes.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace lowlight::testing {
namespace {

using engine::GameObject;

// Components built through the registry so that their handlers are known.
class Messages : public EngineTest {
protected:
    // Attaches an instance made from the registered class, together with its hook mask and class
    // info. The type name must be registered, since the lookup result is used unchecked, and T
    // must be the class behind that name, because static_cast does not verify it.
    template <class T>
    T& add(GameObject& o, const char* type) {
        const engine::ClassInfo* info = registry().find(type);
        return static_cast<T&>(o.attach(info->make(), info->hooks, info));
    }
};

TEST_F(Messages, AMessageReachesEveryComponentWithTheHandlerDisabledOnesIncludedInOrder) {
    GameObject& o = make("Door");
    auto& first = add<Probe>(o, "Probe");
    add<Quiet>(o, "Quiet-1");
    add<Probe>(o, "Probe");
    first.set_enabled(false);
    trace.clear();
    world().send_message(o, "Ping");
    // The two probes write identical lines, so the Quiet line between them is what shows
    // attachment order, and the first line shows that the disabled probe was reached.
    EXPECT_THAT(trace, ElementsAre("Door.Ping", "Door.quiet_Ping", "Door.Ping"));
}

TEST_F(Messages, NoReceiverIsSilentUnlessRequiredAndAnEmptyNameDoesNothing) {
    GameObject& o = make("Box");
    add<Probe>(o, "Probe");
    trace.clear();
    world().send_message(o, "Nobody");
    EXPECT_EQ(log().count(engine::LogLevel::error), 0u);
    // The last argument demands a receiver, which turns the silent case above into a logged error.
    world().send_message(o, "Nobody", {}, true);
    EXPECT_TRUE(log().contains("message 'Nobody' to Box has no receiver", engine::LogLevel::error));
    world().send_message(o, "");
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(Messages, InactiveOrDestroyedObjectsReceiveNothing) {
    GameObject& off = make("Off");
    add<Probe>(off, "Probe");
    off.set_active(false);
    GameObject& gone = make("Gone");
    add<Probe>(gone, "Probe");
    world().destroy(gone);
    trace.clear();
    world().send_message(off, "Ping");
    // No frame has run since the destroy, so the object still awaits its removal and the reference
    // can be used, but messages are already withheld.
    world().send_message(gone, "Ping");
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(Messages, ArgumentsConvertAndAMismatchIsLoggedWithoutStoppingOthers) {
    GameObject& o = make("Target");
    add<Probe>(o, "Probe");
    add<Probe>(o, "Probe");
    trace.clear();
    world().send_message(o, "Take", 12.5f);
    world().send_message(o, "Take", 3);
    world().send_message(o, "Take", std::string("twelve"));
    // Each message reaches both probes. The int 3 is converted to the float the handler takes, and
    // 12.5 shows up as 12 in the trace line.
    EXPECT_THAT(trace,
                ElementsAre("Target.Take 12", "Target.Take 12", "Target.Take 3", "Target.Take 3"));
    // One error for each probe: the mismatch on the first does not keep the message from being
    // tried on the second.
    EXPECT_EQ(log().count(engine::LogLevel::error), 2u);
    EXPECT_TRUE(
        log().contains("Target/Probe.Take: handler expects a float", engine::LogLevel::error));
}

// Scene data names objects; a handler that takes a component gets the object's first one of
// its type, as a component field given an object path does.
TEST_F(Messages, AnObjectGivenToAComponentHandlerStandsForItsComponentOfThatType) {
    GameObject& o = make("Lamp");
    add<Probe>(o, "Probe");
    GameObject& friend_object = make("Friend");
    add<Quiet>(friend_object, "Quiet-1");
    GameObject& stranger = make("Stranger");
    trace.clear();
    engine::EventList list;
    list.add_entry({o.ref(), "Probe", "Meet", engine::EventArg::constant, friend_object.ref()});
    // This object has no Quiet, so the handler is still called but finds nobody to meet, and that
    // is not an error.
    list.add_entry({o.ref(), "Probe", "Meet", engine::EventArg::constant, stranger.ref()});
    list.add_entry({o.ref(), "Probe", "Meet", engine::EventArg::constant,
                    engine::Ref<engine::Component>(friend_object.get_component<Quiet>())});
    list.invoke(world());
    EXPECT_THAT(trace, ElementsAre("Lamp.Meet Friend", "Lamp.Meet nobody", "Lamp.Meet Friend"));
    EXPECT_EQ(log().count(engine::LogLevel::error), 0u);
}

TEST_F(Messages, EventListsCallSceneEntriesThenListenersOverASnapshot) {
    GameObject& o = make("Lamp");
    add<Probe>(o, "Probe");
    GameObject& panel = make("Panel");
    trace.clear();
    engine::EventList list;
    list.add_entry({o.ref(), "Probe", "Ping", engine::EventArg::none, {}});
    // A constant entry ignores the value given to invoke, so it shows 7 in both runs, while the
    // passed entry below shows 9 and then 1.
    list.add_entry({o.ref(), "Probe", "Take", engine::EventArg::constant, 7});
    list.add_entry({o.ref(), "Probe", "Take", engine::EventArg::passed, {}});
    // Entries can also address the object itself instead of one of its components; the panel has
    // none attached here.
    list.add_entry({panel.ref(), "GameObject", "SetActive", engine::EventArg::constant, false});
    // Declared ahead of the first listener, which captures it by reference, because the id only
    // exists once the second listener has been added.
    std::uint64_t second = 0;
    list.add_listener([&](const engine::Value&) {
        trace.push_back("listener 1");
        list.remove_listener(second); // removed before its turn: not called
        list.add_listener([](const engine::Value&) { trace.push_back("added during"); });
    });
    second = list.add_listener([](const engine::Value&) { trace.push_back("listener 2"); });
    list.invoke(world(), 9);
    // The listener added during the call is missing because it was not in the snapshot. A removal
    // does take effect at once, so listener 2 is missing too.
    EXPECT_THAT(trace, ElementsAre("Lamp.Ping", "Lamp.Take 7", "Lamp.Take 9", "listener 1"));
    EXPECT_FALSE(panel.active_self());
    trace.clear();
    // The listener added in the first run now takes part. Listener 1 adds another one during this
    // run, which again has to wait, so "added during" appears only once.
    list.invoke(world(), 1);
    EXPECT_THAT(trace, ElementsAre("Lamp.Ping", "Lamp.Take 7", "Lamp.Take 1", "listener 1",
                                   "added during"));
}

TEST_F(Messages, AFailingListenerIsLoggedAndTheRestRun) {
    engine::EventList list;
    list.add_listener([](const engine::Value&) { throw std::runtime_error("listener broke"); });
    list.add_listener([](const engine::Value&) { trace.push_back("second"); });
    list.invoke(world());
    // The first listener throws, and the error is caught per listener, so the second still gets
    // its turn.
    EXPECT_THAT(trace, ElementsAre("second"));
    EXPECT_TRUE(log().contains("listener broke", engine::LogLevel::error));
}

// A field context over a handful of named objects.
class TableContext : public engine::FieldContext {
public:
    // Holds the world by reference, so the world must outlive the context.
    explicit TableContext(engine::World& w) : w(w) {}
    GameObject* resolve_object(std::string_view path) override {
        for (GameObject* o : objects) {
            if (o->path() == path) {
                return o;
            }
        }
        return nullptr;
    }
    engine::Component* resolve_component(std::string_view path_and_type) override {
        // Object paths contain slashes themselves, so only the last one separates the type:
        // "Lamp/Probe" splits into the object "Lamp" and the type "Probe".
        const auto slash = path_and_type.rfind('/');
        GameObject* o = resolve_object(path_and_type.substr(0, slash));
        return o ? o->get_component(path_and_type.substr(slash + 1)) : nullptr;
    }
    // -1 stands for an unknown name, which the mask conversion reports as an error.
    int layer_by_name(std::string_view name) const override { return name == "Weapon" ? 8 : -1; }
    engine::World& world() override { return w; }
    const engine::AssetTable& world_assets() override { return w.assets(); }
    engine::World& w;
    std::vector<GameObject*> objects;
};

// Has one member for each kind of value the conversion handles, and the defaults differ from the
// values set below, so a skipped conversion shows up.
struct Fields : engine::Component {
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string name;
    glm::vec3 where{0};
    engine::Color tint{0};
    engine::ObjectRef target;
    engine::Ref<Probe> probe;
    std::vector<engine::ObjectRef> list;
    engine::LayerMask mask;
    engine::EventList on_done;
    int mode = 0;
};

TEST_F(Messages, FieldsConvertFromSceneDataAndRejectWrongValues) {
    engine::Registry reg;
    // Only Ping is registered, which is why the entry naming Pong is rejected further down.
    reg.add<Probe>("Probe").handler("Ping", &Probe::Ping);
    auto b = reg.add<Fields>("Fields-1");
    b.field("count", &Fields::count)
        .field("speed", &Fields::speed)
        .field("flag", &Fields::flag)
        .field("name", &Fields::name)
        .field("where", &Fields::where)
        .field("tint", &Fields::tint)
        .field("target", &Fields::target)
        .field("probe", &Fields::probe)
        .field("list", &Fields::list)
        .field("mask", &Fields::mask)
        .field("onDone", &Fields::on_done)
        .enum_field("mode", &Fields::mode, {"full", "minimal", "cancelOnTap"});
    engine::World w(reg);
    GameObject& lamp = w.create_object("Lamp");
    lamp.add_component<Probe>();
    GameObject& host = w.create_object("Host");
    Fields f;
    TableContext ctx(w);
    ctx.objects = {&lamp, &host};
    const engine::ClassInfo& info = *reg.find("Fields-1");
    // Converts one JSON value into a field of f through the registered setter. The field name must
    // exist, because the lookup result is used without a check.
    const auto set = [&](const char* field, const nlohmann::json& j) {
        info.find_field(field)->set(f, j, ctx);
    };
    set("count", 3);
    set("speed", 0.5);
    set("flag", true);
    set("name", "Level01");
    set("where", nlohmann::json::array({1, 2, 3}));
    set("tint", "#ff000080");
    set("target", "Lamp");
    set("probe", {{"component", "Lamp/Probe"}});
    set("list", nlohmann::json::array({"Lamp", "Host"}));
    set("mask", nlohmann::json::array({"Weapon", 0}));
    set("onDone",
        nlohmann::json::parse(R"([{"target": "Lamp", "component": "Probe", "handler": "Ping"}])"));
    set("mode", "cancelOnTap");
    EXPECT_EQ(f.count, 3);
    EXPECT_FLOAT_EQ(f.speed, 0.5f);
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.name, "Level01");
    EXPECT_EQ(f.where, glm::vec3(1, 2, 3));
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(f.tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(f.target.get(), &lamp);
    EXPECT_EQ(f.probe.get(), lamp.get_component<Probe>());
    EXPECT_EQ(f.list.size(), 2u);
    // The mask mixes a name and a plain number: "Weapon" resolves to layer 8 and sets bit 8, and
    // the number 0 sets bit 0.
    EXPECT_EQ(f.mask.bits, (1u << 8) | 1u);
    EXPECT_EQ(f.on_done.entries().size(), 1u);
    // Enum values are positions in the list of registered names, so "cancelOnTap", the third,
    // becomes 2; 7 lies outside the list and is refused below.
    EXPECT_EQ(f.mode, 2);

    struct Bad {
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    const Bad bad[] = {
        {"count", 1.5, "expected an integer"},
        {"speed", "fast", "expected a number"},
        {"flag", 2, "expected true or false"},
        {"where", nlohmann::json::array({1, 2}), "expected a list of 3 numbers"},
        {"target", "Nowhere", "no object 'Nowhere'"},
        {"probe", {{"component", "Host/Probe"}}, "no component 'Host/Probe'"},
        {"list", nlohmann::json::array({"Lamp", 4}), "[1]: expected an object path"},
        {"mask", nlohmann::json::array({"Sky"}), "unknown layer"},
        {"onDone",
         nlohmann::json::parse(R"([{"target": "Lamp", "component": "Probe", "handler": "Pong"}])"),
         "has no handler 'Pong'"},
        {"mode", 7, "out of range"},
        {"tint", "#zz0000", "bad colour"},
    };
    for (const Bad& b : bad) {
        try {
            set(b.field, b.value);
            // Reached only if the conversion returned normally, so a wrong value that is silently
            // accepted fails the test by name.
            ADD_FAILURE() << b.field << " accepted " << b.value.dump();
        } catch (const engine::FieldError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(b.message)) << b.field;
        }
    }
}

TEST_F(Messages, RegistryKeepsNamesAsWrittenAndRefusesDuplicates) {
    engine::Registry reg;
    reg.add<Quiet>("LevelWinS-1").loads_scene("Load3");
    EXPECT_NE(reg.find("LevelWinS-1"), nullptr);
    // A name can be taken only once, even when the same class is registered again.
    EXPECT_THROW(reg.add<Quiet>("LevelWinS-1"), engine::EngineError);
    EXPECT_THAT(reg.scenes_loaded(), ElementsAre("Load3"));
    int resets = 0;
    reg.add_static_reset([&] { ++resets; });
    reg.reset_statics();
    // Registering the callback does not run it; the single reset_statics call does.
    EXPECT_EQ(resets, 1);
}

TEST_F(Messages, PreferencesFlushAtTheEndOfAFrameThatChangedAKey) {
    prefs().set_int("Level", 3);
    // Changing a key touches only memory; the file first appears once a frame has ended.
    EXPECT_FALSE(std::filesystem::exists(prefs_path));
    step();
    engine::Preferences reread(prefs_path);
    ASSERT_TRUE(reread.load().ok);
    EXPECT_EQ(reread.get_int("Level"), 3);
}

TEST_F(Messages, ACorruptPreferencesFileIsKeptAsideAndTheRunGoesOn) {
    // The running world is torn down before the file is overwritten, and relaunch then builds a
    // new one that meets the broken text at load.
    world_.reset();
    {
        std::ofstream out(prefs_path);
        out << "{ not json";
    }
    relaunch();
    EXPECT_TRUE(log().contains("prefs.json", engine::LogLevel::error));
    // Nothing could be read, so the key falls back to its default of 0.
    EXPECT_EQ(prefs().get_int("Level"), 0);
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        // The unreadable file must survive in the same directory under a name containing "broken",
        // so its contents are not lost.
        kept = kept || e.path().filename().string().find("broken") != std::string::npos;
    }
    EXPECT_TRUE(kept);
}

TEST_F(Messages, FixedStepsFollowGameTimeAndTheTimeScale) {
    struct Counter : engine::Component {
        void fixed_update() override {
            ++steps;
            // Read inside the fixed step, so it records the fixed step's length and not that of
            // the frame.
            dt = time().delta_time();
        }
        int steps = 0;
        float dt = 0;
    };
    auto& c = make("C").add_component<Counter>();
    run(1.0);
    // One second divided into steps of 0.02 gives 50.
    EXPECT_EQ(c.steps, 50);
    EXPECT_FLOAT_EQ(c.dt, 0.02f);
    world().set_frame_step(1.0 / 32.0); // halves stay whole microseconds
    world().set_time_scale(0.5);
    run(1.0); // one second of game time, two of real time
    // At half speed, 64 frames of 31250 real microseconds each add 15625 of game time, one second
    // in total, which is 50 more steps. Game time thus ends at 2 seconds and real time at 1 + 2 =
    // 3.
    EXPECT_EQ(c.steps, 100);
    EXPECT_EQ(world().time().time_us, 2'000'000);
    EXPECT_EQ(world().time().real_time_us, 3'000'000);
}

} // namespace
} // namespace lowlight::testing
