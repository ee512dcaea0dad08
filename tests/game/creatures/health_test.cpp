// The creature's body: hits and death, damage modifiers, body parts passing hits on, and what a
// dead creature leaves behind.
#include <gmock/gmock.h>

#include "engine/scene/scene_manager.hpp"
#include "game/creatures/creature_eyes.hpp"
#include "game/creatures/creature_health.hpp"
#include "game/creatures/reaction_behaviours.hpp"
#include "tests/game/creatures/creature_fixture.hpp"

namespace lowlight::testing {
namespace {

using game::CreatureHealth;

// Notes every got-damage signal: the amount and whether a target came with it.
class DamageProbe : public engine::Component, public game::IGotDamageSignalHandler {
public:
    // The target is stored as a raw pointer and stays null when the hit came from nothing that
    // carries a CreatureTarget, so tests may compare it but should not keep it past the target's
    // life.
    void OnDamage(const float amount, game::CreatureTarget* target) override {
        hits.push_back({amount, target});
    }
    struct Hit {
        float amount;
        game::CreatureTarget* target;
    };
    std::vector<Hit> hits;
};

// Each test gets a creature that is still switched off with 30 health, and calls wake() when it
// wants the starts to run. Parts such as a camouflage or an arm are added before wake(), so they
// are in place when the creature comes alive.
class Health : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        body = &make("Monstr");
        body->set_active(false);
        probe = &body->add_component<DamageProbe>();
        body->add_component<game::CreatureBrain>();
        health = &body->add_component<CreatureHealth>();
        health->health = 30.0f;
        // The listeners count raised events, not lost health, so a hit that takes nothing away
        // still shows up in the damaged counter.
        health->onDamage.add_listener([&](const engine::Value&) { ++damaged; });
        health->onDeath.add_listener([&](const engine::Value&) { ++died; });
    }
    void wake() {
        body->set_active(true);
        world().run_pending_starts();
    }

    engine::GameObject* body = nullptr;
    DamageProbe* probe = nullptr;
    CreatureHealth* health = nullptr;
    int damaged = 0;
    int died = 0;
};

// Until its start runs, the health counts as dead, and a hit is dropped without an event or a
// signal. The hit of 5 leaves no trace: after wake() the current health is the full 30, not 25.
TEST_F(Health, HitsAreIgnoredUntilTheHealthStarts) {
    EXPECT_TRUE(health->IsDead());
    health->Damage(5.0f, nullptr);
    wake();
    EXPECT_FALSE(health->IsDead());
    EXPECT_FLOAT_EQ(health->currentHealth, 30.0f);
    EXPECT_TRUE(probe->hits.empty());
    EXPECT_EQ(damaged, 0);
}

// 30 - 10 - 20 is exactly 0, which already counts as death. From then on currentHealth reads -1
// instead of 0, and a third hit raises neither event, so the counters stay at 2 and 1.
TEST_F(Health, DamageEqualToWhatIsLeftKillsOnceAndLaterHitsChangeNothing) {
    wake();
    engine::GameObject& player = make("Player");
    auto& target = player.add_component<game::CreatureTarget>();
    health->Damage(10.0f, &player);
    // The rock has no CreatureTarget, so its hit is signalled with a null target, while the
    // player's hit carries the component found on the player.
    health->Damage(20.0f, &make("Rock"));
    EXPECT_FLOAT_EQ(health->currentHealth, -1.0f);
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(damaged, 2);
    EXPECT_EQ(died, 1);
    health->Damage(10.0f, &player);
    EXPECT_EQ(damaged, 2);
    EXPECT_EQ(died, 1);
    ASSERT_EQ(probe->hits.size(), 2u);
    EXPECT_EQ(probe->hits[0].target, &target);
    EXPECT_EQ(probe->hits[1].target, nullptr);
}

// The modifier acts on the health only: 12 becomes 0 there, yet onDamage is raised and the
// handlers are told 12. After MakeDamagable() the same hit counts in full, 30 - 12 = 18.
TEST_F(Health, AnInvincibleCamouflageTakesTheHitToZeroButTheSignalCarriesItWhole) {
    auto& camouflage = body->add_component<game::CamuflageBehaviour>();
    wake();
    camouflage.MakeInvincible();
    health->Damage(12.0f, nullptr);
    EXPECT_FLOAT_EQ(health->currentHealth, 30.0f);
    EXPECT_EQ(damaged, 1);
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_FLOAT_EQ(probe->hits[0].amount, 12.0f);
    camouflage.MakeDamagable();
    health->Damage(12.0f, nullptr);
    EXPECT_FLOAT_EQ(health->currentHealth, 18.0f);
}

// The arm is a child of the body, and its hit of 4 arrives as 4 * 2 = 8, leaving 30 - 8 = 22. The
// signal carries the multiplied amount, and the part reports the death state of the health it
// serves.
TEST_F(Health, ABodyPartPassesTheHitOnTimesItsMultiplier) {
    engine::GameObject& arm = make("Arm", body);
    auto& part = arm.add_component<game::CreatureDamageTransferer>();
    part.damageMultiplier = 2.0f;
    auto& stray = make("Stray").add_component<game::CreatureDamageTransferer>();
    wake();
    step();
    part.Damage(4.0f, nullptr);
    EXPECT_FLOAT_EQ(health->currentHealth, 22.0f);
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_FLOAT_EQ(probe->hits[0].amount, 8.0f);
    EXPECT_FALSE(part.IsDead());
    // With no health above it a part drops the hit.
    stray.Damage(4.0f, nullptr);
    EXPECT_TRUE(stray.IsDead());
    EXPECT_EQ(probe->hits.size(), 1u);
}

// No brain means nobody to pass the signal to, and the hit must still land. The starts have to run
// first, because a health that has not started drops hits.
TEST_F(Health, AHealthWithoutABrainStillLosesHealth) {
    engine::GameObject& lone = make("Lone");
    auto& h = lone.add_component<CreatureHealth>();
    world().run_pending_starts();
    h.Damage(100.0f, nullptr);
    EXPECT_TRUE(h.IsDead());
}

TEST_F(Health, DyingRemovesTheCreatureAndLeavesItsItemsWhereItStood) {
    world().add_system<engine::SceneManager>(world(), engine::SceneSet{});
    // The template's only data is the name, which is what the search among the root objects below
    // goes by.
    world().assets().add<engine::Template>("Key").data = {{"name", "Key"}};
    struct Case {
        const char* name;
        int items;
    };
    for (const Case c : {Case{"Nothing", 0}, Case{"TwoKeys", 2}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject& dead = make(c.name);
        dead.transform().set_position({3, 0, 4});
        auto& handler = dead.add_component<game::DeathHandler>();
        for (int i = 0; i < c.items; ++i) {
            handler.itemsToInstantiate.emplace_back(world().assets().find<engine::Template>("Key"));
        }
        // Death is sent as a message straight to the handler, with no health involved. The object
        // is already marked destroyed when the call returns, before another frame runs.
        world().send_message(dead, "Die");
        EXPECT_TRUE(dead.destroyed());
        const auto roots = world().roots();
        std::vector<engine::GameObject*> keys;
        // Destroyed objects are filtered out, so only living keys are counted against this case's
        // items.
        std::copy_if(roots.begin(), roots.end(), std::back_inserter(keys),
                     [](engine::GameObject* o) { return o->name() == "Key" && !o->destroyed(); });
        ASSERT_EQ(keys.size(), static_cast<std::size_t>(c.items));
        for (engine::GameObject* key : keys) {
            EXPECT_EQ(key->transform().position(), glm::vec3(3, 0, 4));
            EXPECT_EQ(key->parent(), nullptr);
            // The keys are removed and a frame is run so that one case leaves nothing behind for
            // the count of the next.
            world().destroy(*key);
        }
        step();
    }
}

} // namespace
} // namespace lowlight::testing
