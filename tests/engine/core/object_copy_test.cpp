// Live copies of object trees: fields through the registry, references re-pointed into the copy,
// references outside it kept, the copy's lifecycle, and the refusals.
#include <gmock/gmock.h>

#include "engine/core/object_copy.hpp"
#include "tests/engine/core/probes.hpp"

using ::testing::ElementsAre;

namespace lowlight::testing {
namespace {

using engine::GameObject;
using engine::ObjectRef;

// Copies small object trees with engine::copy_object and compares the result with the source,
// field by field. The component classes here live in a registry of their own, which the fixture
// hands to the world, so the fields listed there decide what a copy carries over. The fixture's
// tests build a tree, copy it or are refused, and then read components, log lines and root counts.
// The last test needs no world and walks the full registry instead.
class Linker : public engine::Component {
public:
    ObjectRef inside;
    ObjectRef outside;
    engine::Ref<Linker> partner;
    std::vector<ObjectRef> list;
    engine::EventList onGo;
    float speed = 1.0f;
    int wakes = 0;
    int starts = 0;
    float unsaved = 0.0f; // not a field: a copy starts from the default

    void awake() override { ++wakes; }
    void start() override { ++starts; }
};

// Its one field is registered without a copy function, so a value set on the source shows whether
// the copy falls back to 0.
class Plain : public engine::Component {
public:
    float value = 0.0f;
};

// The lambda fills the registry on the first call and the static keeps it, so the returned
// reference stays valid between tests. Probe is not added here, and the warning test relies on
// that.
const engine::Registry& copy_registry() {
    static const engine::Registry registry = [] {
        engine::Registry r;
        r.add<Linker>("Linker")
            .field("inside", &Linker::inside)
            .field("outside", &Linker::outside)
            .field("partner", &Linker::partner)
            .field("list", &Linker::list)
            .field("onGo", &Linker::onGo)
            .field("speed", &Linker::speed);
        // A converter without a copy: the copy keeps the default and says so.
        r.add<Plain>("Plain").field_with("value", "float",
                                         [](Plain& p, const nlohmann::json& j,
                                            engine::FieldContext&) { p.value = j.get<float>(); });
        return r;
    }();
    return registry;
}

class ObjectCopy : public EngineTest {
protected:
    // Replaces the probe registry that EngineTest would supply.
    const engine::Registry& registry() override { return copy_registry(); }
};

TEST_F(ObjectCopy, FieldsAreCopiedAndReferencesIntoTheTreeLeadToTheCopies) {
    GameObject& outside = make("Outside");
    GameObject& root = make("Chest");
    root.set_tag("Prop");
    root.transform().set_position({1, 2, 3});
    GameObject& lid = make("Lid", &root);
    lid.transform().set_local_position({0, 0.5f, 0});
    GameObject& gone = make("Gone");
    Linker& at_root = root.add_component<Linker>();
    Linker& at_lid = lid.add_component<Linker>();
    // The enabled state is not among the registered fields, so the copy has to carry it
    // separately.
    at_lid.set_enabled(false);
    at_root.inside = lid.ref();
    at_root.outside = outside.ref();
    at_root.partner = engine::Ref<Linker>(&at_lid);
    // Four kinds of reference: into the tree, out of it, never set, and set to an object that is
    // destroyed before the copy is made.
    at_root.list = {lid.ref(), outside.ref(), ObjectRef(), gone.ref()};
    // Target and constant argument both point into the tree, and both must be re-pointed: the
    // target to the copied lid, the constant to the copied root.
    at_root.onGo.add_entry(
        {lid.ref(), "Probe", "Ping", engine::EventArg::constant, engine::Value(root.ref())});
    at_root.onGo.add_listener([](const engine::Value&) {});
    at_root.speed = 7.0f; // changed at run time: the copy takes the live value
    at_root.unsaved = 5.0f;
    // This frame starts the original, so its start count is already 1 when it is copied and must
    // still be 1 at the end.
    step();
    world().destroy(gone);
    // The second step lets the destruction finish, which leaves the last list entry set but dead.
    step();

    GameObject* copy = engine::copy_object(world(), root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Chest(Clone)");
    EXPECT_EQ(copy->tag(), "Prop");
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    GameObject* copy_lid = copy->find_child("Lid");
    ASSERT_NE(copy_lid, nullptr);
    EXPECT_EQ(copy_lid->transform().local_position(), glm::vec3(0, 0.5f, 0));

    auto* c = copy->get_component<Linker>();
    auto* c_lid = copy_lid->get_component<Linker>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c_lid, nullptr);
    EXPECT_EQ(c->inside.get(), copy_lid);
    EXPECT_EQ(c->outside.get(), &outside);
    EXPECT_EQ(c->partner.get(), c_lid);
    ASSERT_EQ(c->list.size(), 4u);
    EXPECT_EQ(c->list[0].get(), copy_lid);
    EXPECT_EQ(c->list[1].get(), &outside);
    // Unset and dead entries keep their places: the list still has four slots, and a dead
    // reference does not turn into an unset one.
    EXPECT_FALSE(c->list[2].is_set());
    EXPECT_TRUE(c->list[3].is_set());
    EXPECT_FALSE(c->list[3].alive());
    ASSERT_EQ(c->onGo.entries().size(), 1u);
    EXPECT_EQ(c->onGo.entries()[0].target.get(), copy_lid);
    EXPECT_EQ(engine::value_as_object(c->onGo.entries()[0].constant).get(), copy);
    EXPECT_EQ(c->onGo.listener_count(), 0u); // code callbacks belong to the original
    EXPECT_EQ(c->speed, 7.0f);
    EXPECT_EQ(c->unsaved, 0.0f);
    EXPECT_FALSE(c_lid->enabled());

    // The original is untouched.
    EXPECT_EQ(at_root.inside.get(), &lid);
    EXPECT_EQ(at_root.partner.get(), &at_lid);
    EXPECT_EQ(at_root.onGo.entries()[0].target.get(), &lid);

    // Woken during the call, started in the next frame.
    EXPECT_EQ(c->wakes, 1);
    EXPECT_EQ(c->starts, 0);
    step();
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(at_root.starts, 1);
}

TEST_F(ObjectCopy, AnInactiveSourceGivesASleepingCopyUnderTheParentAtTheSameWorldPose) {
    GameObject& holder = make("Holder");
    holder.transform().set_position({10, 0, 0});
    GameObject& shelf = make("Shelf");
    shelf.transform().set_position({0, 5, 0});
    GameObject& ghost = make("Ghost", &holder);
    ghost.transform().set_local_position({1, 0, 0});
    ghost.set_active(false);
    Linker& l = ghost.add_component<Linker>();
    GameObject* copy = engine::copy_object(world(), ghost, &shelf);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &shelf);
    // The holder's 10 plus the local 1 gives x = 11. Had the local pose been carried over instead,
    // the copy would stand at (1, 5, 0) under the shelf.
    EXPECT_EQ(copy->transform().position(), glm::vec3(11, 0, 0));
    EXPECT_FALSE(copy->active_self());
    auto* c = copy->get_component<Linker>();
    // The copy is inactive from the beginning, so awake() waits for its first activation instead
    // of running inside the copy call.
    EXPECT_EQ(c->wakes, 0);
    copy->set_active(true);
    EXPECT_EQ(c->wakes, 1);
    // The source was never active and waking its copy must not wake it.
    EXPECT_EQ(l.wakes, 0);
}

TEST_F(ObjectCopy, ACopyOfAnObjectBeingDestroyedIsRefusedWithOneLine) {
    GameObject& parent = make("Crate");
    GameObject& child = make("Nail", &parent);
    // Only the parent is named, yet the child is refused too: being destroyed covers the whole
    // subtree, even before the next step.
    world().destroy(parent);
    const std::size_t before = log().count(engine::LogLevel::error);
    EXPECT_EQ(engine::copy_object(world(), child), nullptr);
    EXPECT_EQ(log().count(engine::LogLevel::error), before + 1);
    EXPECT_TRUE(log().contains("Crate/Nail: cannot copy an object that is being destroyed",
                               engine::LogLevel::error));
    step(); // nothing of a copy is left behind
    // The copy was asked for without a parent, so a leftover one would show up here as a root.
    EXPECT_EQ(world().roots().size(), 0u);
}

TEST_F(ObjectCopy, WhatCannotBeCopiedIsLeftOutWithAWarningNamingIt) {
    GameObject& source = make("Lamp");
    source.add_component<Plain>().value = 3.0f;
    source.add_component<Probe>(); // not in this registry
    // A component that copies normally, next to two that do not: their warnings must not stop the
    // rest of the object.
    source.add_component<Linker>().speed = 2.0f;
    GameObject* copy = engine::copy_object(world(), source);
    ASSERT_NE(copy, nullptr);
    // The component itself is present; just its value is the default 0 instead of 3.
    EXPECT_EQ(copy->get_component<Plain>()->value, 0.0f);
    EXPECT_EQ(copy->get_component<Probe>(), nullptr);
    EXPECT_EQ(copy->get_component<Linker>()->speed, 2.0f);
    EXPECT_TRUE(
        log().contains("Lamp/Plain: field 'value' cannot be copied", engine::LogLevel::warning));
    EXPECT_TRUE(log().contains("Lamp: a component of C++ type", engine::LogLevel::warning));
}

TEST(ObjectCopyRegistry, EveryFieldOfEveryRegisteredClassCanBeCopied) {
    std::vector<std::string> missing;
    for (const auto& info : full_registry().classes()) {
        for (const engine::FieldInfo& f : info->fields) {
            // Names are gathered as Class.field, so a failure lists every offending field rather
            // than the first one.
            if (!f.copy) {
                missing.push_back(info->name + "." + f.name);
            }
        }
    }
    EXPECT_THAT(missing, ElementsAre());
}

} // namespace
} // namespace lowlight::testing
