// game/doors: the door family, keys and blockers, the activation relay, trigger volumes and
// relays, damage zones and teleports. It may use the engine, kits/filters and game/player (the
// rig the scare door switches).
//
// Registers the activation relay, the trigger volumes and the relays under the names and fields
// scene data uses; the families register one name per row of their tables.
#include "engine/core/registry.hpp"
#include "game/doors/tag_triggers.hpp"
#include "game/doors/trigger_relays.hpp"
#include "game/register.hpp"

namespace game {

// The string given to field or handler is the key scene data uses, and the pointer beside it is
// the member it reaches. A C++ member can be renamed freely while its string stays; changing a
// string breaks the link with scenes that use the old one.
void register_doors(engine::Registry& registry) {
    registry.add<TargetM>("TargetM")
        .field("Target", &TargetM::Target)
        .field("TargetMessage", &TargetM::TargetMessage);

    // The factory runs long after this loop has ended, yet may hold row by reference: row names an
    // element of a constexpr table with static storage, and TagTrigger keeps a pointer to that
    // same element. Looping over copies would leave both dangling.
    for (const TagTriggerRow& row : k_tag_trigger_rows) {
        auto c = registry.add<TagTrigger>(std::string(row.name),
                                          [&row] { return std::make_unique<TagTrigger>(row); });
        // An optional field is registered only where the row has it. TriggerFomka gets
        // objectsToSet and active but no objectsToDelete; destroyOnTriggerEnter gets
        // objectsToDelete alone of the three. TagTrigger::on_trigger_enter tests the same two list
        // flags, so a flag changes both the accepted data and the reaction.
        if (row.objects_to_set) {
            c.field("objectsToSet", &TagTrigger::objectsToSet);
        }
        if (row.objects_to_delete) {
            c.field("objectsToDelete", &TagTrigger::objectsToDelete);
        }
        if (row.active) {
            c.field("active", &TagTrigger::active);
        }
        // No column for this one: each row has it, and it starts true, so a trigger goes after its
        // first match unless the scene says otherwise.
        c.field("selfDestroy", &TagTrigger::selfDestroy);
    }

    for (const SwapTriggerRow& row : k_swap_trigger_rows) {
        // SwapTrigger also keeps a pointer to its row, so the table must outlive each trigger made
        // here.
        auto c = registry.add<SwapTrigger>(std::string(row.name),
                                           [&row] { return std::make_unique<SwapTrigger>(row); });
        c.field("onl", &SwapTrigger::onl);
        // Of the three rows only Trigger2OnOff has this second object to show.
        if (row.has_onl1) {
            c.field("onl1", &SwapTrigger::onl1);
        }
        // triggerEnter is the flag the trigger sets once it has fired; a scene that sets it true
        // gets a trigger that is already spent.
        c.field("offl", &SwapTrigger::offl).field("triggerEnter", &SwapTrigger::triggerEnter);
    }
    // dclosed picks the side the first entry shows: true shows onl and hides offl, false does the
    // reverse.
    registry.add<TriggerMolniya>("TriggerMolniya")
        .field("onl", &TriggerMolniya::onl)
        .field("offl", &TriggerMolniya::offl)
        .field("triggerEnter", &TriggerMolniya::triggerEnter)
        .field("dclosed", &TriggerMolniya::dclosed);
    registry.add<TriggerAIup>("TriggerAIup")
        .field("AIup", &TriggerAIup::AIup)
        .field("AIdell", &TriggerAIup::AIdell)
        .field("PlayerS", &TriggerAIup::PlayerS)
        .field("triggerEnter", &TriggerAIup::triggerEnter);
    registry.add<TriggerAnimation>("TriggerAnimation")
        .field("AnimationObject", &TriggerAnimation::AnimationObject)
        .field("AnimationSound", &TriggerAnimation::AnimationSound)
        .field("Volume", &TriggerAnimation::Volume)
        .field("isPlayed", &TriggerAnimation::isPlayed);
    registry.add<TriggerEffect>("TriggerEffect")
        .field("PlayerCamera", &TriggerEffect::PlayerCamera)
        .field("Serdce", &TriggerEffect::Serdce);

    // One class serves each relay name; what the row changes at run time is the tag that
    // TriggerRelay::pass filters by.
    for (const Utility::RelayRow& row : Utility::k_relay_rows) {
        registry
            .add<Utility::TriggerRelay>(
                std::string(row.name),
                [&row] { return std::make_unique<Utility::TriggerRelay>(row); })
            .field("onEnter", &Utility::TriggerRelay::onEnter)
            .field("onStay", &Utility::TriggerRelay::onStay)
            .field("onExit", &Utility::TriggerRelay::onExit);
    }
    registry.add<PlayerEnterTrigger>("PlayerEnterTrigger")
        .field("onPlayerEnter", &PlayerEnterTrigger::onPlayerEnter);
    // "DoInvoke" is also the name that DelayedInvoker::Invoke passes to invoke, so the two strings
    // have to change together.
    registry.add<Utility::DelayedInvoker>("Utility.DelayedInvoker")
        .field("delay", &Utility::DelayedInvoker::delay)
        .field("events", &Utility::DelayedInvoker::events)
        .handler("Invoke", &Utility::DelayedInvoker::Invoke)
        .handler("DoInvoke", &Utility::DelayedInvoker::DoInvoke)
        .handler("SetDelay", &Utility::DelayedInvoker::SetDelay);

    // Registers the five damage fields both zones share. The second argument is an empty value
    // that only carries the zone's type, from which Zone is read back for the member pointers.
    const auto damage_fields = [](auto&& c, auto zone) {
        using Zone = typename decltype(zone)::type;
        c.field("DamageHigh", &Zone::DamageHigh)
            .field("DamageLow", &Zone::DamageLow)
            .field("Damage", &Zone::Damage)
            .field("DamageMethodName", &Zone::DamageMethodName)
            .field("VaryDamage", &Zone::VaryDamage);
    };
    auto zone = registry.add<Trigger_Damage>("Trigger_Damage");
    damage_fields(zone, std::type_identity<Trigger_Damage>{});
    // An m_Audio set by the scene lasts only until Trigger_Damage::start, which replaces it with
    // the source on the zone's own object.
    zone.field("m_Audio", &Trigger_Damage::m_Audio)
        .field("m_DamageSounds", &Trigger_Damage::m_DamageSounds)
        .field("SoundDamagePitch", &Trigger_Damage::SoundDamagePitch)
        .field("ignoreMask", &Trigger_Damage::ignoreMask);
    auto player_zone = registry.add<Trigger_Damage1>("Trigger_Damage1");
    damage_fields(player_zone, std::type_identity<Trigger_Damage1>{});
    player_zone.field("ignoreMask", &Trigger_Damage1::ignoreMask)
        .field("Serdce", &Trigger_Damage1::Serdce)
        .field("PlayerCamera", &Trigger_Damage1::PlayerCamera);

    // A pad whose teleported is set true by the scene ignores the player, but can still serve as
    // the target of another pad.
    registry.add<Teleport>("Teleport")
        .field("teleported", &Teleport::teleported)
        .field("target", &Teleport::target)
        .field("TeleportSaund", &Teleport::TeleportSaund)
        .field("SaundTeleport", &Teleport::SaundTeleport);
    // count and tim are running state that a scene may preset. With count 1, update counts down
    // from the start without waiting for an exit; with TimeDestroy 5 and tim 3, about two seconds
    // remain.
    registry.add<EventTrig>("EventTrig")
        .field("NachObject", &EventTrig::NachObject)
        .field("Trigger", &EventTrig::Trigger)
        .field("DestroyYesNo", &EventTrig::DestroyYesNo)
        .field("TimeDestroy", &EventTrig::TimeDestroy)
        .field("count", &EventTrig::count)
        .field("tim", &EventTrig::tim);
}

} // namespace game
