// The creature brain's switching and signals, and the master mind's registry and routines.
#include "game/creatures/creature_brain.hpp"

#include <algorithm>

#include "engine/core/error.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/creatures/creature_eyes.hpp"

namespace game {

namespace {

// Matches by address, so two handles to the same object count as one item, and a handle whose
// object is gone resolves to null and matches nothing.
template <class T>
bool contains(const std::vector<engine::Ref<T>>& items, const T& item) {
    return std::any_of(items.begin(), items.end(),
                       [&](const engine::Ref<T>& r) { return r.get() == &item; });
}

// Keeps the list a set in joining order: enabling a brain twice still gives it one update per
// frame.
template <class T>
void add_once(std::vector<engine::Ref<T>>& items, T& item) {
    if (!contains(items, item)) {
        items.emplace_back(&item);
    }
}

// Also drops handles whose target is gone.
template <class T>
void remove(std::vector<engine::Ref<T>>& items, const T& item) {
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const engine::Ref<T>& r) { return !r || r.get() == &item; }),
                items.end());
}

// For the paths that cannot go on without a master mind. Leaving paths such as on_disable test for
// null themselves and return quietly, since there is then nothing to leave.
CreatureMasterMind& master_mind_of(const engine::Component& brain) {
    CreatureMasterMind* master = CreatureMasterMind::MasterMind();
    if (!master) {
        throw engine::EngineError(
            "there is no creature master mind (its start-up hook has not run): " +
            brain.game_object().path() + " cannot think");
    }
    return *master;
}

// Keeps the engine's world-frame destroy notices coming to the master mind: a behaviour's routine
// runs on the master mind, so it must stop in the call that destroys the behaviour.
class CreatureDestroyWatch final : public engine::System {
public:
    void object_destroyed(engine::GameObject& object) override {
        CreatureMasterMind* master = CreatureMasterMind::MasterMind();
        if (!master) {
            return;
        }
        // Each component is offered in turn, because the object may carry both the brain and
        // several behaviours with a recorded routine.
        for (const auto& component : object.components()) {
            master->forget_destroyed(*component);
        }
    }
    void component_destroyed(engine::Component& component) override {
        if (CreatureMasterMind* master = CreatureMasterMind::MasterMind()) {
            master->forget_destroyed(component);
        }
    }
};

} // namespace

// ---------------------------------------------------------------- CreatureBrain

void CreatureBrain::on_enable() {
    CreatureMasterMind& master = master_mind_of(*this);
    master.RegisterCreature(*this);
    if (!isInitialized) {
        gather_and_prepare();
    }
    // On a later enabling the behaviour that was current when the brain was disabled is still
    // current, so it is only put back into the cycles. Initialize is not called again, and its
    // UpdateCoroutine starts from the beginning.
    CreatureBehaviour* current = currentBehaviour.get();
    if (dynamic_cast<IUpdatableBehaviour*>(current)) {
        master.AddBrainToUpdateCycle(*this);
    }
    if (auto* routine = dynamic_cast<ICoroutineUpdatableBehaviour*>(current)) {
        master.AddCoroutineUpdatableBehaviour(*routine);
    }
}

void CreatureBrain::gather_and_prepare() {
    behaviours.clear();
    for (const auto& component : game_object().components()) {
        behaviours.emplace_back(component.get());
    }
    // Set before the preparing loop, so that a PrepareBehaviour which leads back into on_enable
    // does not gather and prepare a second time.
    isInitialized = true;
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        if (auto* preparable = dynamic_cast<IPreparableBehaviour*>(behaviours[i].get())) {
            preparable->PrepareBehaviour();
        }
    }
}

void CreatureBrain::start() {
    CreatureEyes* eyes = game_object().get_component<CreatureEyes>();
    if (!eyes) {
        return;
    }
    // Kept so that on_destroy can disconnect the two tokens from the same eyes, if those still
    // exist by then.
    eyes_ = eyes;
    // The eyes may outlive a brain component destroyed on its own: listen through a handle.
    const engine::Ref<CreatureBrain> self(this);
    spotted_token_ = eyes->OnEnemySpotted.connect([self](CreatureTarget& enemy) {
        if (CreatureBrain* brain = self.get()) {
            brain->RaiseSignal<ISeeEnemySignalListener>(
                [&](ISeeEnemySignalListener& l) { l.OnSeeEnemy(*brain, enemy); });
        }
    });
    lost_token_ = eyes->OnEnemyLost.connect([self](CreatureTarget& enemy) {
        if (CreatureBrain* brain = self.get()) {
            brain->RaiseSignal<IStopVisualContactWithEnemySignalListener>(
                [&](IStopVisualContactWithEnemySignalListener& l) {
                    l.OnLostEnemySight(*brain, enemy);
                });
        }
    });
}

// Takes the brain out of the registry and both cycles but leaves currentBehaviour set and does not
// call Deinitialize; on_enable relies on that to resume.
void CreatureBrain::on_disable() {
    CreatureMasterMind* master = CreatureMasterMind::MasterMind();
    if (!master) {
        return;
    }
    master->UnregisterCreature(*this);
    master->RemoveBrainFromUpdateCycle(*this);
    if (auto* routine = dynamic_cast<ICoroutineUpdatableBehaviour*>(currentBehaviour.get())) {
        master->RemoveCoroutineUpdatableBehaviour(*routine);
    }
}

void CreatureBrain::forget_destroyed() {
    on_disable();
}

void CreatureBrain::on_destroy() {
    if (CreatureEyes* eyes = eyes_.get()) {
        eyes->OnEnemySpotted.disconnect(spotted_token_);
        eyes->OnEnemyLost.disconnect(lost_token_);
    }
}

// Order matters here: the old behaviour leaves the update cycle, is deinitialized, loses its
// routine and enters the history before the new one becomes current and is initialized. Starting
// the behaviour that is already current does nothing, so it is not restarted. Null leaves the
// brain without a behaviour.
void CreatureBrain::StartBehaviour(CreatureBehaviour* behaviour) {
    CreatureBehaviour* current = currentBehaviour.get();
    if (behaviour == current) {
        return;
    }
    CreatureMasterMind* master = CreatureMasterMind::MasterMind();
    if (master) {
        master->RemoveBrainFromUpdateCycle(*this);
    }
    if (current) {
        if (auto* leaving = dynamic_cast<IDeinitializableBehaviour*>(current)) {
            leaving->Deinitialize();
        }
        if (auto* routine = dynamic_cast<ICoroutineUpdatableBehaviour*>(current);
            routine && master) {
            master->RemoveCoroutineUpdatableBehaviour(*routine);
        }
        remember(*current);
    }
    // Assigned before Initialize runs, so a nested StartBehaviour made from there sees this
    // behaviour as the one to leave and deinitializes it properly.
    currentBehaviour = behaviour;
    if (!behaviour) {
        return;
    }
    if (auto* entering = dynamic_cast<IInitializableBehaviour*>(behaviour)) {
        entering->Initialize();
    }
    // Initialize may itself have switched the brain on: the newest switch stands.
    if (currentBehaviour.get() != behaviour) {
        return;
    }
    master = &master_mind_of(*this);
    if (dynamic_cast<IUpdatableBehaviour*>(behaviour)) {
        master->AddBrainToUpdateCycle(*this);
    }
    if (auto* routine = dynamic_cast<ICoroutineUpdatableBehaviour*>(behaviour)) {
        master->AddCoroutineUpdatableBehaviour(*routine);
    }
}

void CreatureBrain::remember(CreatureBehaviour& behaviour) {
    behavioursHistory.emplace_back(&behaviour);
    // With a limit of 3 and three entries held, the new one makes four and the oldest is dropped
    // from the front. A limit of zero or below keeps no history. The same behaviour may appear
    // more than once.
    while (static_cast<int>(behavioursHistory.size()) > std::max(0, MaxHistorySize)) {
        behavioursHistory.pop_front();
    }
}

void CreatureBrain::StartDefaultBehaviour() {
    StartBehaviour(defaultBehaviour.get());
}

void CreatureBrain::UpdateBrain() {
    // The cast is made afresh on each call, so a brain that has switched to a behaviour without
    // per-frame updates, or to none, simply does nothing.
    if (auto* updatable = dynamic_cast<IUpdatableBehaviour*>(currentBehaviour.get())) {
        updatable->UpdateBehaviour();
    }
}

// ---------------------------------------------------------------- CreatureMasterMind

void CreatureMasterMind::reset_statics() {
    masterMind.reset();
    tempBehavioursList.clear();
}

void CreatureMasterMind::Init(engine::World& world) {
    engine::GameObject& holder = world.create_object("Creature master mind");
    // The registry has to outlast the scene it was created in, hence the keep.
    world.keep(holder);
    masterMind = &holder.add_component<CreatureMasterMind>();
    // Init may run again in a world that already has the watch; a second one would deliver each
    // destroy notice twice.
    if (!world.system<CreatureDestroyWatch>()) {
        world.add_system<CreatureDestroyWatch>();
    }
}

void CreatureMasterMind::update() {
    // A brain may leave the cycle while it is walked.
    const std::vector<engine::Ref<CreatureBrain>> brains = brainsToUpdate;
    for (const engine::Ref<CreatureBrain>& brain : brains) {
        if (CreatureBrain* b = brain.get()) {
            b->UpdateBrain();
        }
    }
}

void CreatureMasterMind::RegisterCreature(CreatureBrain& brain) {
    add_once(creatures, brain);
}

void CreatureMasterMind::UnregisterCreature(CreatureBrain& brain) {
    remove(creatures, brain);
}

void CreatureMasterMind::AddBrainToUpdateCycle(CreatureBrain& brain) {
    add_once(brainsToUpdate, brain);
}

void CreatureMasterMind::RemoveBrainFromUpdateCycle(CreatureBrain& brain) {
    remove(brainsToUpdate, brain);
}

// Leaves at most one routine per brain by first removing those of all behaviours on the owner's
// object. The second removal covers a behaviour whose Owner() is still null.
void CreatureMasterMind::AddCoroutineUpdatableBehaviour(ICoroutineUpdatableBehaviour& behaviour) {
    RemoveUpdatablesFor(behaviour.Owner());
    RemoveCoroutineUpdatableBehaviour(behaviour);
    // Recorded before the routine starts, because its first step may already switch the brain
    // away (and even back again, recording a newer run).
    const std::uint64_t serial = ++next_serial_;
    updatables.push_back({&behaviour, engine::RoutineHandle{}, serial});
    const engine::RoutineHandle handle = start_routine(behaviour.UpdateCoroutine());
    // The entry is looked up anew because the first step may have added or erased entries.
    // Example: this run is recorded as serial 7, and its first step switches away and back, which
    // records serial 8. No entry with 7 remains, so the handle goes to none and the older run is
    // stopped below.
    for (Updatable& entry : updatables) {
        if (entry.behaviour == &behaviour && entry.serial == serial) {
            entry.routine = handle;
            return;
        }
    }
    // Its first step switched the brain away from it: this run must not go on.
    stop_routine(handle);
}

void CreatureMasterMind::RemoveCoroutineUpdatableBehaviour(
    ICoroutineUpdatableBehaviour& behaviour) {
    const auto it = std::find_if(updatables.begin(), updatables.end(), [&](const Updatable& entry) {
        return entry.behaviour == &behaviour;
    });
    if (it == updatables.end()) {
        return;
    }
    // Copied out before the erase invalidates the iterator. An unset handle means the routine is
    // still inside its first step; AddCoroutineUpdatableBehaviour then misses the entry and stops
    // the run itself.
    const engine::RoutineHandle handle = it->routine;
    updatables.erase(it);
    if (handle.is_set()) {
        stop_routine(handle);
    }
}

void CreatureMasterMind::RemoveUpdatablesFor(CreatureBrain* brain) {
    if (!brain) {
        return;
    }
    // A shared scratch list, filled and emptied within this call; nothing may rely on its contents
    // afterwards.
    tempBehavioursList = brain->game_object().get_components<CreatureBehaviour>();
    for (CreatureBehaviour* behaviour : tempBehavioursList) {
        if (auto* routine = dynamic_cast<ICoroutineUpdatableBehaviour*>(behaviour)) {
            RemoveCoroutineUpdatableBehaviour(*routine);
        }
    }
    tempBehavioursList.clear();
}

void CreatureMasterMind::ForeachCreature(const std::function<void(CreatureBrain&)>& action) const {
    if (!action) {
        return;
    }
    // Walks a copy, so the action may enable, disable or destroy creatures. One destroyed on the
    // way is skipped through its handle, and one registered on the way is not visited.
    const std::vector<engine::Ref<CreatureBrain>> brains = creatures;
    for (const engine::Ref<CreatureBrain>& brain : brains) {
        if (CreatureBrain* b = brain.get()) {
            action(*b);
        }
    }
}

CreatureBrain*
CreatureMasterMind::FindCreature(const std::function<bool(CreatureBrain&)>& predicate) const {
    if (!predicate) {
        return nullptr;
    }
    // Creatures are tried in the order they registered, and the first match ends the search.
    const std::vector<engine::Ref<CreatureBrain>> brains = creatures;
    for (const engine::Ref<CreatureBrain>& brain : brains) {
        if (CreatureBrain* b = brain.get(); b && predicate(*b)) {
            return b;
        }
    }
    return nullptr;
}

void CreatureMasterMind::FindCreatures(std::vector<CreatureBrain*>* result,
                                       const std::function<bool(CreatureBrain&)>& predicate) const {
    if (!result) {
        return;
    }
    // Cleared before the predicate is tested, so a missing predicate gives an empty result rather
    // than leftovers from an earlier search.
    result->clear();
    if (!predicate) {
        return;
    }
    const std::vector<engine::Ref<CreatureBrain>> brains = creatures;
    for (const engine::Ref<CreatureBrain>& brain : brains) {
        if (CreatureBrain* b = brain.get(); b && predicate(*b)) {
            result->push_back(b);
        }
    }
}

// An empty handle is returned both for a behaviour with no recorded run and for one whose first
// step has not yet returned.
engine::RoutineHandle
CreatureMasterMind::routine_of(const ICoroutineUpdatableBehaviour& behaviour) const {
    for (const Updatable& entry : updatables) {
        if (entry.behaviour == &behaviour) {
            return entry.routine;
        }
    }
    return {};
}

void CreatureMasterMind::forget_destroyed(engine::Component& component) {
    if (auto* brain = dynamic_cast<CreatureBrain*>(&component)) {
        brain->forget_destroyed();
    }
    // Needed apart from the brain's case, since a behaviour can be destroyed while its brain lives
    // on. The entries hold plain pointers, so one left behind would dangle.
    if (auto* routine = dynamic_cast<ICoroutineUpdatableBehaviour*>(&component)) {
        RemoveCoroutineUpdatableBehaviour(*routine);
    }
}

} // namespace game
