// The brain of a brain-driven creature and the one master mind over all of them. The brain owns
// the creature's behaviours: one is current, it switches on request and passes the creature's
// signals to every component of its object that listens. The master mind, on the kept object
// "Creature master mind" made before the first scene, keeps the enabled brains and hosts the
// routine of every current behaviour.
//
// Scene data: {"type": "CreatureBrain", "defaultBehaviour": {"component": "Monstr/Patrol..."},
//   "currentBehaviour": {"component": "Monstr/PatroolCreatureBehaviour"}}
//
// What they promise:
// - The brain gathers the components of its own object once, at its first enabling, in
//   component order, and prepares them; signals walk that list (disabled components included,
//   destroyed ones skipped; a component added later is never reached).
// - A brain is registered exactly while enabled. Enabling (re)starts the current behaviour's
//   routine from its beginning without Initialize; disabling stops it and keeps it current.
// - The master mind records at most one routine per brain, and removing a brain's entries stops
//   their routines. A behaviour or brain that is destroyed has its routine stopped at once, in
//   the call that destroys it, not at the end of the frame: nothing of it runs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "game/creatures/behaviour_interfaces.hpp"

namespace engine {
class World;
class Registry;
} // namespace engine

namespace game {

class CreatureEyes;

class CreatureBrain : public engine::Component {
public:
    static inline int MaxHistorySize = 50;
    static void reset_statics() { MaxHistorySize = 50; }

    // Behaviours switched away from, oldest first.
    std::deque<engine::Ref<CreatureBehaviour>> behavioursHistory;
    engine::Ref<CreatureBehaviour> defaultBehaviour;
    engine::Ref<CreatureBehaviour> currentBehaviour;
    // Every component of the brain's own object, gathered once.
    std::vector<engine::Ref<engine::Component>> behaviours;
    bool isInitialized = false;

    void on_enable() override;
    void start() override;
    void on_disable() override;
    void on_destroy() override;

    // Scene-bindable.
    void StartBehaviour(CreatureBehaviour* behaviour);
    void StartDefaultBehaviour();

    // The current behaviour is a T or derived from one; false with none.
    template <class T>
    bool IsCurrentBehaviour() const {
        return dynamic_cast<const T*>(currentBehaviour.get()) != nullptr;
    }

    // Calls action on every gathered component that implements T, in component order.
    template <class T>
    void RaiseSignal(const std::function<void(T&)>& action) const {
        if (!action) {
            return;
        }
        // By index: the list never changes once gathered, and a listener may destroy a component.
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            if (T* listener = dynamic_cast<T*>(behaviours[i].get())) {
                action(*listener);
            }
        }
    }

    void UpdateBrain();

    // For the master mind: the brain or its object is being destroyed.
    void forget_destroyed();

private:
    void gather_and_prepare();
    void remember(CreatureBehaviour& behaviour);

    engine::Ref<CreatureEyes> eyes_;
    std::uint64_t spotted_token_ = 0;
    std::uint64_t lost_token_ = 0;
};

class CreatureMasterMind : public engine::Component {
public:
    static inline engine::Ref<CreatureMasterMind> masterMind;
    // Scratch list of RemoveUpdatablesFor.
    static inline std::vector<CreatureBehaviour*> tempBehavioursList;
    static void reset_statics();

    // The instance; null before Init or once its world is gone.
    static CreatureMasterMind* MasterMind() { return masterMind.get(); }
    // The start-up hook: makes the kept object "Creature master mind" with the instance.
    static void Init(engine::World& world);

    // Sets in the order brains joined them.
    std::vector<engine::Ref<CreatureBrain>> creatures;
    std::vector<engine::Ref<CreatureBrain>> brainsToUpdate;
    // The routine run for each current behaviour; serial tells runs of one behaviour apart.
    struct Updatable {
        ICoroutineUpdatableBehaviour* behaviour = nullptr;
        engine::RoutineHandle routine;
        std::uint64_t serial = 0;
    };
    std::vector<Updatable> updatables;

    void update() override;

    void RegisterCreature(CreatureBrain& brain);
    void UnregisterCreature(CreatureBrain& brain);
    void AddBrainToUpdateCycle(CreatureBrain& brain);
    void RemoveBrainFromUpdateCycle(CreatureBrain& brain);
    void AddCoroutineUpdatableBehaviour(ICoroutineUpdatableBehaviour& behaviour);
    void RemoveCoroutineUpdatableBehaviour(ICoroutineUpdatableBehaviour& behaviour);
    void RemoveUpdatablesFor(CreatureBrain* brain);

    void ForeachCreature(const std::function<void(CreatureBrain&)>& action) const;
    CreatureBrain* FindCreature(const std::function<bool(CreatureBrain&)>& predicate) const;
    void FindCreatures(std::vector<CreatureBrain*>* result,
                       const std::function<bool(CreatureBrain&)>& predicate) const;

    // The routine recorded for the behaviour (unset when none), for tests and the brain.
    engine::RoutineHandle routine_of(const ICoroutineUpdatableBehaviour& behaviour) const;
    // A component of a creature is being destroyed: stop what the master mind runs for it.
    void forget_destroyed(engine::Component& component);

private:
    std::uint64_t next_serial_ = 0;
};

} // namespace game
