// game/creatures/sensors: the sensor-driven monster, its senses, waypoints and health, the
// stalker and the runner. It may use the engine, kits/fpc, game/creatures and game/doors.
//
// Registers the sensor-driven monster, its senses, waypoints and health, the teleporting
// stalker and the fleeing runner under the names scene data uses.
#include "engine/core/registry.hpp"
#include "game/creatures/sensors/monster_ai.hpp"
#include "game/creatures/sensors/sensors.hpp"
#include "game/creatures/sensors/waypoints_and_health.hpp"
#include "game/creatures/stalker_and_runner.hpp"
#include "game/doors/trigger_relays.hpp"
#include "game/register.hpp"

namespace game {

namespace {

// Binds the component types of the sensor-driven creatures to the strings scene data uses, pairing
// each string with member pointers for its fields and handlers. register_sensors runs four private
// helpers in turn, and their results live in the registry passed in. Most fields go through the
// builder's plain field call, while curve_field supplies its own reader for the two loudness
// curves. Waypoint and RunAwayBehaviour also hand over a function that resets their static state.
// Changing a string here breaks the scene data that uses it, even if the C++ member stays as it
// is.
template <class T>
engine::ClassBuilder<T>& curve_field(engine::ClassBuilder<T>& c, const char* name,
                                     engine::Curve T::*member) {
    // The lambda captures member by value, so the reader stays valid after this function has
    // returned.
    return c.field_with(
        name, "curve",
        [member](T& self, const nlohmann::json& j, engine::FieldContext&) {
            // curve_from_json throws engine::FieldError on keys it cannot read. The assignment
            // then never happens and the curve keeps the value it had.
            self.*member = Sensors::curve_from_json(j);
        },
        member);
}

// The using directive shortens only the C++ names; the "Sensors." prefix in each string still has
// to be written by hand.
void register_senses(engine::Registry& r) {
    using namespace Sensors;
    // No prefix here, in line with the class, which sits in game itself and not in Sensors.
    r.add<Sensor>("Sensor");
    // dataProviders is not bound, because trigger enter and exit fill and empty it while the game
    // runs.
    r.add<AudioSensor>("Sensors.AudioSensor")
        .field("threshold", &AudioSensor::threshold)
        .field("onDetected", &AudioSensor::onDetected);
    // minHole becomes the radius of the sphere cast in VisualSensor::sees, so 0.3 asks for a gap
    // about 0.6 wide before a point behind it counts as seen.
    r.add<VisualSensor>("Sensors.VisualSensor")
        .field("minHole", &VisualSensor::minHole)
        .field("visibilityBlockers", &VisualSensor::visibilityBlockers)
        .field("onBecomeVisible", &VisualSensor::onBecomeVisible)
        .field("onBecomeInvisible", &VisualSensor::onBecomeInvisible);
    r.add<TouchSensor>("Sensors.TouchSensor")
        .field("onTouchStart", &TouchSensor::onTouchStart)
        .field("onTouchEnd", &TouchSensor::onTouchEnd);
    // DamageSensor overrides no trigger callback; HandleDamage is the method that raises onDamage,
    // so it must stay bound for scene events to reach it.
    r.add<DamageSensor>("Sensors.DamageSensor")
        .field("onDamage", &DamageSensor::onDamage)
        .handler("HandleDamage", &DamageSensor::HandleDamage);

    r.add<VisualSensorDataProvider>("Sensors.VisualSensorDataProvider")
        .field("visibilityPoints", &VisualSensorDataProvider::visibilityPoints);
    // curve_field takes the builder by non-const reference, so it needs a named variable to be
    // used for both curves.
    auto loudness = r.add<PlayerAudioSensorDataProvider>("Sensors.PlayerAudioSensorDataProvider");
    curve_field(loudness, "falloff", &PlayerAudioSensorDataProvider::falloff);
    curve_field(loudness, "runVolumeBySpeed", &PlayerAudioSensorDataProvider::runVolumeBySpeed);
    r.add<TouchSensorDataProvider>("Sensors.TouchSensorDataProvider");
    r.add<DamageSensorDataProvider>("Sensors.DamageSensorDataProvider");
}

void register_waypoints_and_health(engine::Registry& r) {
    r.add<AI::Waypoint>("AI.Waypoint");
    // The waypoint list is static and belongs to no single component. Once it is reset, the next
    // lookup scans the world again.
    r.add_static_reset(&AI::Waypoint::reset_statics);

    using Decorations::Destructable;
    // currentHealthPercent is a percentage, not an amount: maxHealth 200 with 50 here means a
    // health of 100.
    r.add<Destructable>("Decorations.Destructable")
        .field("maxHealth", &Destructable::maxHealth)
        .field("currentHealthPercent", &Destructable::currentHealthPercent)
        .field("onDamage", &Destructable::onDamage)
        .field("onDestroyed", &Destructable::onDestroyed)
        .field("onRespawn", &Destructable::onRespawn)
        .handler("Restore", &Destructable::Restore);
    // amount counts health units per second, not percent. With maxHealth 200, an amount of 1 adds
    // half a percent each second.
    r.add<Regenerator>("Regenerator").field("amount", &Regenerator::amount);
}

void register_monster(engine::Registry& r) {
    using AI::MonsterAI;
    // The strings repeat the member names letter for letter, "Patrool" and "presuit" included, so
    // scene data must use the same spelling. movementType is the exception in kind: it is read
    // from a list of names.
    r.add<MonsterAI>("AI.MonsterAI")
        .field("canAttack", &MonsterAI::canAttack)
        .field("initialSpeed", &MonsterAI::initialSpeed)
        .field("currentWaypoint", &MonsterAI::currentWaypoint)
        .field("indexDirection", &MonsterAI::indexDirection)
        .enum_field("movementType", &MonsterAI::movementType, {"Random", "Circular", "PingPong"})
        .field("moveAfterInvisibleMinCount", &MonsterAI::moveAfterInvisibleMinCount)
        .field("moveAfterInvisibleMaxCount", &MonsterAI::moveAfterInvisibleMaxCount)
        .field("moveAfterInvisibleMinTime", &MonsterAI::moveAfterInvisibleMinTime)
        .field("moveAfterInvisibleMaxTime", &MonsterAI::moveAfterInvisibleMaxTime)
        .field("onHit", &MonsterAI::onHit)
        .field("minPatroolDelay", &MonsterAI::minPatroolDelay)
        .field("maxPatroolDelay", &MonsterAI::maxPatroolDelay)
        .field("presuitEndDelay", &MonsterAI::presuitEndDelay)
        .field("invisibleStoppingDistance", &MonsterAI::invisibleStoppingDistance)
        .field("visibleStoppingDistance", &MonsterAI::visibleStoppingDistance)
        .field("retreatAfterHit", &MonsterAI::retreatAfterHit)
        .field("damageDelay", &MonsterAI::damageDelay)
        .field("damage", &MonsterAI::damage)
        .field("patroolingVariation", &MonsterAI::patroolingVariation)
        .field("presuitAdditionalSpeed", &MonsterAI::presuitAdditionalSpeed)
        .field("pursuitVariation", &MonsterAI::pursuitVariation)
        .field("retreatMinTime", &MonsterAI::retreatMinTime)
        .field("retreatMaxTime", &MonsterAI::retreatMaxTime)
        .field("attackDistance", &MonsterAI::attackDistance)
        .field("resumeMovingAfterAttackTime", &MonsterAI::resumeMovingAfterAttackTime)
        .field("panicHealth", &MonsterAI::panicHealth)
        .field("minimumAttackDelay", &MonsterAI::minimumAttackDelay)
        .field("localWaypoints", &MonsterAI::localWaypoints)
        .field("runningAway", &MonsterAI::runningAway)
        .handler("AllowToAttack", &MonsterAI::AllowToAttack);
}

void register_scripted_creatures(engine::Registry& r) {
    // Some of these are working state. Slender::start zeroes attackTimer and turns a coolDown of 0
    // into 20, and each jump picks rand, teg and target afresh.
    r.add<Slender>("Slender")
        .field("NoKill", &Slender::NoKill)
        .field("coolDown", &Slender::coolDown)
        .field("attackTimer", &Slender::attackTimer)
        .field("rand", &Slender::rand)
        .field("teg", &Slender::teg)
        .field("target", &Slender::target)
        .handler("Teleport", &Slender::Teleport);
    // trigger is required, since on_enable throws without it. waypoints are run in the order they
    // are listed.
    r.add<RunAwayBehaviour>("RunAwayBehaviour")
        .field("trigger", &RunAwayBehaviour::trigger)
        .field("waypoints", &RunAwayBehaviour::waypoints)
        .field("startRunDelay", &RunAwayBehaviour::startRunDelay)
        .field("onBecomeVisible", &RunAwayBehaviour::onBecomeVisible)
        .field("onStartRunAway", &RunAwayBehaviour::onStartRunAway)
        .field("onPathFinished", &RunAwayBehaviour::onPathFinished)
        .handler("OnPlayerEnter", &RunAwayBehaviour::OnPlayerEnter);
    r.add_static_reset(&RunAwayBehaviour::reset_statics);
}

} // namespace

// The helpers above can be reached only through this function, so a new group of types stays
// unknown to scene data until its call is added here.
void register_sensors(engine::Registry& registry) {
    register_senses(registry);
    register_waypoints_and_health(registry);
    register_monster(registry);
    register_scripted_creatures(registry);
}

} // namespace game
