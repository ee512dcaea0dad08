// game/creatures: the brain-driven creatures, their behaviours, eyes, health and looks, and the
// off-mesh link movers. It may use the engine and game/doors (the runner's trigger).
//
// Registers the brain-driven creatures' classes under the names scene data uses, the master
// mind's start-up hook and the statics a fresh run resets.
#include <algorithm>

#include "engine/core/registry.hpp"
#include "game/creatures/attack_behaviour.hpp"
#include "game/creatures/creature_brain.hpp"
#include "game/creatures/creature_eyes.hpp"
#include "game/creatures/creature_health.hpp"
#include "game/creatures/creature_looks.hpp"
#include "game/creatures/material_set_changer.hpp"
#include "game/creatures/patrol_behaviour.hpp"
#include "game/creatures/reaction_behaviours.hpp"
#include "game/register.hpp"

namespace game {

namespace {

// Patrol values that cannot be negative are raised to 0 as scene data sets them.
engine::ClassBuilder<PatroolCreatureBehaviour>&
non_negative(engine::ClassBuilder<PatroolCreatureBehaviour>& c, const char* name,
             float PatroolCreatureBehaviour::*member) {
    // Goes through field_with because a plain field binding has no place for the clamp. The lambda
    // captures the member pointer by value, so one helper serves several float members.
    return c.field_with(
        name, "float",
        [member](PatroolCreatureBehaviour& p, const nlohmann::json& j, engine::FieldContext& ctx) {
            // A negative value is corrected silently rather than refused: -3 is stored as 0, while
            // 2.5 stays 2.5. The argument order matters for NaN: std::max returns its first
            // argument when the comparison is false, so NaN also becomes 0.
            p.*member = std::max(0.0f, engine::FieldTraits<float>::from_json(j, ctx));
        },
        member);
}

// Registers the brain together with the classes that carry static state for it. A field pairs a
// scene key with a data member, a handler pairs a name with a method; both strings are matched as
// text, so renaming the C++ member must not change them.
void register_brain(engine::Registry& r) {
    r.add<CreatureBrain>("CreatureBrain")
        .field("defaultBehaviour", &CreatureBrain::defaultBehaviour)
        .field("currentBehaviour", &CreatureBrain::currentBehaviour)
        .handler("StartBehaviour", &CreatureBrain::StartBehaviour)
        .handler("StartDefaultBehaviour", &CreatureBrain::StartDefaultBehaviour);
    // Statics outlive the objects of a run, so without this reset a fresh run would start with
    // what the previous one left in the brain's statics.
    r.add_static_reset(&CreatureBrain::reset_statics);

    r.add<MaterialSetChanger>("MaterialSetChanger")
        .field("set", &MaterialSetChanger::set)
        .field("meshRenderer", &MaterialSetChanger::meshRenderer)
        .handler("SetMaterialSet", &MaterialSetChanger::SetMaterialSet)
        .handler("SetInitialMaterials", &MaterialSetChanger::SetInitialMaterials);
    // No field or handler is bound, so scene data has nothing to set on this class. What it needs
    // from the registry is the reset and the start-up hook below.
    r.add<CreatureMasterMind>("CreatureMasterMind");
    r.add_static_reset(&CreatureMasterMind::reset_statics);
    // Only the address of Init is stored here; the call itself comes at start-up, not during
    // registration.
    r.add_startup_hook(&CreatureMasterMind::Init);
}

// Covers what a creature perceives, how it takes damage and dies, and how it is animated. The
// classes are registered independently of one another, so their order in this function carries no
// data.
void register_senses_and_body(engine::Registry& r) {
    r.add<CreatureTarget>("CreatureTarget")
        .field("lookTransform", &CreatureTarget::lookTransform)
        .field("lookAngle", &CreatureTarget::lookAngle);
    r.add<CreatureEyes>("CreatureEyes")
        .field("lostOfTrackPerioud", &CreatureEyes::lostOfTrackPerioud)
        .field("visibilityBlockingMask", &CreatureEyes::visibilityBlockingMask)
        .field("raycastPosition", &CreatureEyes::raycastPosition);

    r.add<CreatureHealth>("CreatureHealth")
        .field("health", &CreatureHealth::health)
        .field("onDamage", &CreatureHealth::onDamage)
        .field("onDeath", &CreatureHealth::onDeath);
    // CreatureHealth is the only class in this group with statics to clear; a class added here
    // that keeps static state needs a line of its own like this one.
    r.add_static_reset(&CreatureHealth::reset_statics);
    r.add<CreatureDamageTransferer>("CreatureDamageTransferer")
        .field("damageMultiplier", &CreatureDamageTransferer::damageMultiplier);
    // Die is exposed as a handler besides the item list, so it can be reached by its name and not
    // only from C++ code.
    r.add<DeathHandler>("DeathHandler")
        .field("itemsToInstantiate", &DeathHandler::itemsToInstantiate)
        .handler("Die", &DeathHandler::Die);

    r.add<AnimationController>("AnimationController")
        .field("crossFade", &AnimationController::crossFade)
        .field("speedDampTime", &AnimationController::speedDampTime)
        .field("speedFactorScaller", &AnimationController::speedFactorScaller)
        .handler("Play", &AnimationController::Play)
        .handler("SetCrossFade", &AnimationController::SetCrossFade);
    r.add<MonsterAnimatorController>("MonsterAnimatorController")
        .field("velocityName", &MonsterAnimatorController::velocityName);
}

// The min and max members of these behaviours are bound as separate fields and nothing here
// compares them, so keeping each pair in order is up to the scene data.
void register_behaviours(engine::Registry& r) {
    r.add<BasicAttackCreatureBehaviour>("BasicAttackCreatureBehaviour")
        .field("attackMovementSpeed", &BasicAttackCreatureBehaviour::attackMovementSpeed)
        .field("attackStoppingDistance", &BasicAttackCreatureBehaviour::attackStoppingDistance)
        .field("damageMessageName", &BasicAttackCreatureBehaviour::damageMessageName)
        .field("maxAttackDistance", &BasicAttackCreatureBehaviour::maxAttackDistance)
        .field("minDamageAmount", &BasicAttackCreatureBehaviour::minDamageAmount)
        .field("maxDamageAmount", &BasicAttackCreatureBehaviour::maxDamageAmount)
        .field("alignDuration", &BasicAttackCreatureBehaviour::alignDuration)
        .field("beforeAttackDelay", &BasicAttackCreatureBehaviour::beforeAttackDelay)
        .field("afterAttackDelay", &BasicAttackCreatureBehaviour::afterAttackDelay)
        .field("onBeforeAttack", &BasicAttackCreatureBehaviour::onBeforeAttack)
        .field("onAttack", &BasicAttackCreatureBehaviour::onAttack)
        .field("onAfterAttack", &BasicAttackCreatureBehaviour::onAfterAttack)
        .field("runAwayAfterAttack", &BasicAttackCreatureBehaviour::runAwayAfterAttack)
        .field("runAwayAfterAttackRadius", &BasicAttackCreatureBehaviour::runAwayAfterAttackRadius)
        .field("runAwayDuration", &BasicAttackCreatureBehaviour::runAwayDuration);

    // Held in a variable because three of the fields go through non_negative, which takes the
    // builder by non-const reference and so cannot be part of the member-call chain.
    auto patrol = r.add<PatroolCreatureBehaviour>("PatroolCreatureBehaviour");
    // The mode names are listed without values beside them, so their order has to follow the
    // enumerators of the mode's type: inserting or reordering one there means the same change
    // here.
    patrol.field("stoppingChance", &PatroolCreatureBehaviour::stoppingChance)
        .enum_field("mode", &PatroolCreatureBehaviour::mode, {"Forward", "Backward", "Random"})
        .field("onStart", &PatroolCreatureBehaviour::onStart)
        .field("patroolPoints", &PatroolCreatureBehaviour::patroolPoints);
    // Each of the three values is clamped alone, with no look at the others: a minimum of 4 and a
    // maximum of -1 are stored as 4 and 0.
    non_negative(patrol, "minStoppingTime", &PatroolCreatureBehaviour::minStoppingTime);
    non_negative(patrol, "maxStoppingTime", &PatroolCreatureBehaviour::maxStoppingTime);
    non_negative(patrol, "randomPatroolRadius", &PatroolCreatureBehaviour::randomPatroolRadius);

    // Has no settings, but it still has to be registered for scene data to be able to name it.
    r.add<StayStillCreatureBehaviour>("StayStillCreatureBehaviour");

    r.add<StunBehaviour>("StunBehaviour")
        .field("onStun", &StunBehaviour::onStun)
        .field("onStunFinished", &StunBehaviour::onStunFinished)
        .field("stunDelay", &StunBehaviour::stunDelay)
        .field("beforeStunDelay", &StunBehaviour::beforeStunDelay)
        .field("damageThreshold", &StunBehaviour::damageThreshold)
        .field("damageReduceSpeed", &StunBehaviour::damageReduceSpeed)
        .field("stunChance", &StunBehaviour::stunChance)
        .field("minDelayBetweenStuns", &StunBehaviour::minDelayBetweenStuns)
        .field("maxDelayBetweenStuns", &StunBehaviour::maxDelayBetweenStuns);

    // The two handlers give named access to both directions of the switch, beside the events and
    // the period limits that are plain fields.
    r.add<CamuflageBehaviour>("CamuflageBehaviour")
        .field("onBecomeInvincible", &CamuflageBehaviour::onBecomeInvincible)
        .field("onBecomeUsual", &CamuflageBehaviour::onBecomeUsual)
        .field("minCamuflagedPerioud", &CamuflageBehaviour::minCamuflagedPerioud)
        .field("maxCamuflagedPerioud", &CamuflageBehaviour::maxCamuflagedPerioud)
        .field("minUncamuflagedPerioud", &CamuflageBehaviour::minUncamuflagedPerioud)
        .field("maxUncamuflagedPerioud", &CamuflageBehaviour::maxUncamuflagedPerioud)
        .handler("MakeInvincible", &CamuflageBehaviour::MakeInvincible)
        .handler("MakeDamagable", &CamuflageBehaviour::MakeDamagable);
}

} // namespace

// Entry point for this group, and the only function here visible to other translation units. Each
// helper touches only the registry and different classes, so a helper added to the unnamed
// namespace does nothing until it is called here.
void register_creatures(engine::Registry& registry) {
    register_brain(registry);
    register_senses_and_body(registry);
    register_behaviours(registry);
}

} // namespace game
