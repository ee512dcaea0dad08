// Registers how creatures cross off-mesh links, and their steps before an attack closes in,
// under the names scene data uses.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "game/creatures/help_and_follow.hpp"
#include "game/creatures/link_movers.hpp"
#include "game/register.hpp"

namespace game {

namespace {

// Binds a curve member through a custom setter: the parser reports trouble in a string, and a
// non-empty string becomes a FieldError. The member pointer is needed twice, once captured by the
// setter that writes the value and once handed to field_with itself. The builder comes back by
// reference, so calls can be chained.
template <class T>
engine::ClassBuilder<T>& curve_field(engine::ClassBuilder<T>& c, const char* name,
                                     engine::Curve T::*member) {
    return c.field_with(
        name, "curve",
        [member](T& self, const nlohmann::json& j, engine::FieldContext&) {
            std::string error;
            engine::Curve curve = engine::Curve::from_json(j, error);
            if (!error.empty()) {
                throw engine::FieldError(error);
            }
            // Assigned only after the check, so a rejected curve leaves the member with the value
            // it had before.
            self.*member = std::move(curve);
        },
        member);
}

// A rate that must move a crossing on: at 0 or below the creature would hang on its link.
template <class T>
engine::ClassBuilder<T>& positive_field(engine::ClassBuilder<T>& c, const char* name,
                                        float T::*member) {
    // The setter outlives this call, so it captures the member pointer by value and nothing that
    // lives on this stack frame.
    return c.field_with(
        name, "float",
        [member](T& self, const nlohmann::json& j, engine::FieldContext& ctx) {
            const float value = engine::FieldTraits<float>::from_json(j, ctx);
            // Written as a negated "above 0" so that NaN is refused too: NaN > 0 is false, while a
            // test for value <= 0 would let it through. 0.25 passes; 0 and -1 throw.
            if (!(value > 0.0f)) {
                // Quotes the JSON as it was written, so -1 gives "must be above 0, not -1".
                throw engine::FieldError("must be above 0, not " + j.dump());
            }
            self.*member = value;
        },
        member);
}

void register_link_movers(engine::Registry& r) {
    // Kept in a named variable because positive_field and curve_field take the builder by
    // non-const reference.
    auto controller = r.add<OffMeshLinkController>("OffMeshLinkController");
    controller.field("beforeLinkUsageDelay", &OffMeshLinkController::beforeLinkUsageDelay)
        .field("lerpToLinkDuration", &OffMeshLinkController::lerpToLinkDuration)
        .field("onBeforeLinkUsage", &OffMeshLinkController::onBeforeLinkUsage)
        .field("onLinkUsage", &OffMeshLinkController::onLinkUsage)
        .field("onEndOfLinkUsage", &OffMeshLinkController::onEndOfLinkUsage);
    // A scene value of 0 for either rate ends in a FieldError when the field is set, so the
    // controller never receives it from scene data.
    positive_field(controller, "offMeshLinkTraverceSpeed",
                   &OffMeshLinkController::offMeshLinkTraverceSpeed);
    positive_field(controller, "alignRatio", &OffMeshLinkController::alignRatio);
    curve_field(controller, "traverceSpeedOverRatio",
                &OffMeshLinkController::traverceSpeedOverRatio);

    auto path = r.add<OffMeshLinkPath>("OffMeshLinkPath");
    // The string is the key scene data is matched by, so it has to stay as spelled even if the
    // member is renamed.
    curve_field(path, "heightOverTraverce", &OffMeshLinkPath::heightOverTraverce);
}

void register_attack_steps(engine::Registry& r) {
    r.add<CallForHelpBehaviour>("CallForHelpBehaviour")
        .field("callChance", &CallForHelpBehaviour::callChance)
        .field("minumumTimeBeforeCall", &CallForHelpBehaviour::minumumTimeBeforeCall)
        .field("maximumTimeBeforeCall", &CallForHelpBehaviour::maximumTimeBeforeCall)
        .field("callForHelpRadius", &CallForHelpBehaviour::callForHelpRadius)
        .field("waitBeforeCallForHelp", &CallForHelpBehaviour::waitBeforeCallForHelp)
        .field("waitAfterCallForHelp", &CallForHelpBehaviour::waitAfterCallForHelp)
        .field("turnToPlayerWhileCallingForHelp",
               &CallForHelpBehaviour::turnToPlayerWhileCallingForHelp)
        .field("onBeforeCallForHelp", &CallForHelpBehaviour::onBeforeCallForHelp)
        .field("onCallForHelp", &CallForHelpBehaviour::onCallForHelp)
        .field("onAfterCallForHelp", &CallForHelpBehaviour::onAfterCallForHelp);
    // Hands over the function's address; nothing is reset at this point.
    r.add_static_reset(&CallForHelpBehaviour::reset_statics);

    // Binds fields only: unlike CallForHelpBehaviour, this class registers no static reset.
    r.add<FollowTargetBehaviour>("FollowTargetBehaviour")
        .field("lookAtPlayerAtStart", &FollowTargetBehaviour::lookAtPlayerAtStart)
        .field("onStart", &FollowTargetBehaviour::onStart)
        .field("onStop", &FollowTargetBehaviour::onStop)
        .field("onStopFollowingByTimeout", &FollowTargetBehaviour::onStopFollowingByTimeout)
        .field("waitUntillBecomeVisible", &FollowTargetBehaviour::waitUntillBecomeVisible)
        .field("attackDistance", &FollowTargetBehaviour::attackDistance)
        .field("followDistance", &FollowTargetBehaviour::followDistance)
        .field("alignSpeed", &FollowTargetBehaviour::alignSpeed)
        .field("startDelay", &FollowTargetBehaviour::startDelay)
        .field("beforeTimeoutStopDelay", &FollowTargetBehaviour::beforeTimeoutStopDelay)
        .field("maxPerioudOfFollowing", &FollowTargetBehaviour::maxPerioudOfFollowing)
        .field("shouldStopOnStart", &FollowTargetBehaviour::shouldStopOnStart);
}

} // namespace

// The one function here with external linkage. The two helpers sit in an unnamed namespace, so a
// new group of classes takes effect only once it is called from here.
void register_creature_moves(engine::Registry& registry) {
    register_link_movers(registry);
    register_attack_steps(registry);
}

} // namespace game
