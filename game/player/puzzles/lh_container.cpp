// The lock container's use, unlock and fail calls.
#include "game/player/puzzles/lh_container.hpp"

#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object_copy.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_manager.hpp"

namespace game {

// Runs a container from its use to the messages it sends. At start it finds the player and takes
// the required tool from the lock object, if that has a known lock kind. Using it while locked
// puts a copy of the lock object at the player's position, links that copy back to the container
// and switches the player off; using it unlocked sends the activate list instead. The rig goes off
// at the beginning of each use and comes back through separate calls, so a change to one path has
// to keep that pairing in mind.
int LHcontainer::picksLeft = 20;

namespace {

// The requiredTool a lock kind on the template's root object would have: its own field when
// the template sets it, else the kind's default.
bool template_required_tool(const engine::World& world, const engine::Template& lock,
                            std::string& tool) {
    const nlohmann::json& components = lock.data.value("components", nlohmann::json::array());
    // Kinds form the outer loop, so the order of k_lock_kinds decides, not the order of the
    // components. A template listing LHsafeLock before LHpickLock still yields the LHpickLock
    // tool.
    for (const std::string_view kind : k_lock_kinds) {
        for (const nlohmann::json& c : components) {
            if (!c.is_object() || c.value("type", std::string()) != kind) {
                continue;
            }
            if (c.contains("requiredTool") && c["requiredTool"].is_string()) {
                tool = c["requiredTool"].get<std::string>();
                return true;
            }
            if (const engine::ClassInfo* info = world.registry().find(kind)) {
                // The default is read from a temporary instance of the class, so it follows the
                // class's own initial value and needs no second list here. If the kind is
                // unregistered or is no LockKind, the search goes on.
                const std::unique_ptr<engine::Component> fresh = info->make();
                if (const auto* as_lock = dynamic_cast<const kits::LockKind*>(fresh.get())) {
                    tool = as_lock->requiredTool;
                    return true;
                }
            }
        }
    }
    return false;
}

// Searches a live object in the same kind order as the template search, so the tool and the linked
// lock come from the same choice.
kits::LockKind* first_lock_kind(const engine::GameObject& lock) {
    for (const std::string_view kind : k_lock_kinds) {
        if (auto* found = dynamic_cast<kits::LockKind*>(lock.get_component(kind))) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// Either key may be missing: the field then stays empty and send_all skips the entry. An unknown
// key throws, so a misspelt one does not pass silently.
MessageEntry MessageEntry::field_from_json(const nlohmann::json& j, engine::FieldContext& ctx) {
    if (!j.is_object()) {
        throw engine::FieldError("expected {\"receiver\": path, \"method\": name}");
    }
    MessageEntry entry;
    for (const auto& [key, value] : j.items()) {
        if (key == "receiver") {
            entry.receiver = engine::FieldTraits<engine::ObjectRef>::from_json(value, ctx);
        } else if (key == "method") {
            entry.method = engine::FieldTraits<std::string>::from_json(value, ctx);
        } else {
            throw engine::FieldError("unknown key '" + key +
                                     "' (a message entry has receiver "
                                     "and method)");
        }
    }
    return entry;
}

LockObject LockObject::field_from_json(const nlohmann::json& j, engine::FieldContext& ctx) {
    LockObject lock;
    // The JSON type alone picks the form: an object becomes a scene reference, anything else is
    // read as a template, so only one of the two fields is filled.
    if (j.is_object()) {
        lock.object = engine::FieldTraits<engine::ObjectRef>::from_json(j, ctx);
    } else {
        lock.asset = engine::FieldTraits<engine::AssetRef<engine::Template>>::from_json(j, ctx);
    }
    return lock;
}

void LHcontainer::start() {
    thisTransform = &transform();
    controlsType = "android";
    if (engine::GameObject* found = world().find_with_tag(activatorTag)) {
        activator = found->ref();
    }
    if (lockobj.asset) {
        // The result can be ignored because the tool is written only on a match; otherwise
        // requiredTool keeps its value from scene data. The template is tested before the scene
        // object, as in Activate.
        template_required_tool(world(), *lockobj.asset, requiredTool);
    } else if (const engine::GameObject* lock = lockobj.object.get()) {
        if (const kits::LockKind* kind = first_lock_kind(*lock)) {
            requiredTool = kind->requiredTool;
        }
    }
}

void LHcontainer::Activate() {
    rig.set_on(false);
    if (!locked) {
        send_all(activateFunctions);
        return;
    }
    if (!lockobj) {
        rig.set_on(true);
        play_once(soundLocked, "soundLocked");
        return;
    }
    activatorDetected = false;
    engine::GameObject* player = activator.get();
    if (!player || !player->active_in_hierarchy()) {
        return;
    }
    if (!CheckRequiredTool()) {
        return;
    }
    const glm::vec3 at = player->transform().position();
    // The identity rotation (w = 1): the copy takes the player's position but not the direction
    // the player faces.
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    engine::GameObject* copy = nullptr;
    if (lockobj.asset) {
        copy = scenes().instantiate(*lockobj.asset, at, upright);
    } else if (const engine::GameObject* source = lockobj.object.get()) {
        // The source object itself is left untouched, so a later use can copy it again.
        copy = engine::copy_object(world(), *source);
        if (copy) {
            copy->transform().set_position(at);
            copy->transform().set_rotation(upright);
        }
    }
    if (!copy) {
        return; // the loader or the copy has logged what is wrong, or the object is gone
    }
    if (kits::LockKind* lock = first_lock_kind(*copy)) {
        // The links are set before a scene object's copy is switched on below. A copy without a
        // known lock kind keeps the references it already has.
        lock->lockParent = game_object().ref();
        lock->activator = activator;
    }
    // Comes after the checks for a missing copy, so a failed copy does not take the player out of
    // play.
    player->set_active(false);
    if (lockobj.object) {
        copy->set_active(true); // a scene object kept switched off comes into play as its copy
    }
}

void LHcontainer::FailActivate() {
    send_all(failFunctions);
}

void LHcontainer::LockLeft() {
    rig.set_on(true);
}

void LHcontainer::AnimateContainer() {
    // Done before the early return, so the controls come back even when there is no animation or
    // one is already playing; the sound is skipped in those cases.
    rig.set_on(true);
    auto* animation = game_object().get_component<engine::Animation>();
    if (!animation || animation->is_playing()) {
        return;
    }
    if (activateAnimation.empty()) {
        animation->play();
    } else {
        animation->play(activateAnimation);
    }
    if (soundActivate) {
        play_once(soundActivate, "soundActivate");
    }
}

void LHcontainer::ManualActivate() {
    activatorDetected = true;
}

// There is no inventory: with a lock object set, no tool is ever missing.
bool LHcontainer::CheckRequiredTool() const {
    if (requiredTool.empty()) {
        return true;
    }
    return static_cast<bool>(lockobj);
}

void LHcontainer::send_all(const std::vector<MessageEntry>& entries) const {
    for (const MessageEntry& entry : entries) {
        // Each receiver is resolved just before its own message, and one that is unset or gone is
        // passed over without stopping the rest of the list.
        engine::GameObject* receiver = entry.receiver.get();
        if (!receiver || entry.method.empty()) {
            continue;
        }
        world().send_message(*receiver, entry.method, {}, true);
    }
}

void give_container_rig_back(const engine::ObjectRef& lock_parent) {
    if (const engine::GameObject* parent = lock_parent.get()) {
        if (const auto* container = parent->get_component<LHcontainer>()) {
            container->rig.set_on(true);
        }
    }
}

void LHcontainer::play_once(const engine::AssetRef<engine::AudioClip>& clip,
                            const std::string_view field) const {
    // An unset clip returns before the source is looked up, so the warning appears only when there
    // is a sound to play.
    if (!clip) {
        return;
    }
    auto* source = game_object().get_component<engine::AudioSource>();
    if (!source) {
        log().warnf("{}/LHcontainer: {} needs an AudioSource on the container",
                    game_object().path(), field);
        return;
    }
    source->play_one_shot(&*clip);
}

} // namespace game
