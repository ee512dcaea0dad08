// Routine bookkeeping: tasks live in reusable slots whose generation makes old handles and old
// heap entries harmless.
#include "engine/core/scheduler.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

RoutineScheduler::RoutineScheduler(World& world) : world_(world) {}

// Finishing a task edits its host's routine list, so hosts of live routines must still exist here.
RoutineScheduler::~RoutineScheduler() {
    stop_everything();
}

// Takes over the frame, claims a slot and runs the body up to its first wait before returning. A
// rejected routine yields an unset handle, and its frame is destroyed with the parameter.
RoutineHandle RoutineScheduler::start(Component& host, Routine routine, std::string name) {
    if (!routine.valid()) {
        return {};
    }
    if (host.destroyed_ || !host.game_object().active_in_hierarchy() ||
        host.game_object().destroyed()) {
        world_.log().warnf("{}/{}: cannot start routine '{}' on an inactive object",
                           host.game_object().path(), host.type_name(), name);
        return {};
    }
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(tasks_.size());
        // Tasks are held by pointer, so references to them stay valid when a routine starts
        // another one and the vector grows.
        tasks_.push_back(std::make_unique<RoutineTask>());
        tasks_.back()->generation = 0;
    }
    RoutineTask& t = *tasks_[slot];
    // Reset in place: the name's and the waiters' buffers are reused across runs.
    t.scheduler = this;
    t.host = &host;
    t.name = std::move(name);
    t.slot = slot;
    // The first run in a slot gets generation 1, which leaves 0 to mean an unset handle. A handle
    // from run 1 no longer matches once the slot is reused as run 2.
    t.generation += 1;
    t.running = false;
    t.stop_requested = false;
    t.in_use = true;
    t.error = nullptr;
    t.wait = WaitKind::none;
    t.waiters.clear();
    t.root = routine.release();
    // Must be set before the first resume, since the awaiters reach the scheduler through the
    // promise's task.
    t.root.promise().task = &t;
    t.current = t.root;
    ++active_;
    // Listed before the body runs, so the body can already find or stop itself by name.
    host.routines_.push_back(t.handle());
    // Copied before resuming: the routine may end inside that call, and its slot may then be
    // reused under a new generation.
    const RoutineHandle handle = t.handle();
    resume(t);
    return handle;
}

RoutineTask* RoutineScheduler::lookup(const RoutineHandle handle) const {
    if (!handle.is_set() || handle.slot >= tasks_.size()) {
        return nullptr;
    }
    RoutineTask* t = tasks_[handle.slot].get();
    return t->in_use && t->generation == handle.generation ? t : nullptr;
}

bool RoutineScheduler::is_running(const RoutineHandle handle) const {
    const RoutineTask* t = lookup(handle);
    return t && !t->stop_requested;
}

// A suspended routine is finished here. A running one is only flagged, because its frame can't be
// destroyed while it executes; resume finishes it at the next suspension.
void RoutineScheduler::stop(const RoutineHandle handle) {
    RoutineTask* t = lookup(handle);
    if (!t || t->stop_requested) {
        return;
    }
    t->stop_requested = true;
    if (!t->running) {
        finish(*t);
    }
}

void RoutineScheduler::stop_named(Component& host, const std::string_view name) {
    // Works on a copy, since stopping a routine erases its handle from the host's list.
    const auto handles = host.routines_;
    for (const RoutineHandle h : handles) {
        if (const RoutineTask* t = lookup(h); t && !t->name.empty() && t->name == name) {
            stop(h);
        }
    }
}

void RoutineScheduler::stop_named_prefix(Component& host, const std::string_view prefix) {
    const auto handles = host.routines_;
    for (const RoutineHandle h : handles) {
        // An empty prefix matches every routine of the host, unnamed ones included, whereas
        // stop_named skips unnamed ones.
        if (const RoutineTask* t = lookup(h); t && t->name.starts_with(prefix)) {
            stop(h);
        }
    }
}

bool RoutineScheduler::is_named_running(Component& host, const std::string_view name) const {
    for (const RoutineHandle h : host.routines_) {
        if (const RoutineTask* t = lookup(h); t && !t->stop_requested && t->name == name) {
            return true;
        }
    }
    return false;
}

void RoutineScheduler::stop_all(Component& host) {
    const auto handles = host.routines_;
    for (const RoutineHandle h : handles) {
        stop(h);
    }
}

void RoutineScheduler::stop_everything() {
    for (auto& t : tasks_) {
        if (t->in_use) {
            t->stop_requested = true;
            if (!t->running) {
                finish(*t);
            }
        }
    }
}

// Runs the task until it next suspends, then settles the outcome: an error is reported and ends
// it, a finished root or a pending stop ends it, and otherwise the wait it has just registered
// stands.
void RoutineScheduler::resume(RoutineTask& task) {
    if (task.stop_requested) {
        finish(task);
        return;
    }
    // Clearing the wait makes any leftover queue entry for it fail the check in task_of.
    task.wait = WaitKind::none;
    task.condition = nullptr;
    // While this is set, stop only flags the task and task_of refuses it, so it is neither
    // destroyed nor re-entered from its own body.
    task.running = true;
    task.current.resume();
    task.running = false;
    if (task.error) {
        try {
            // Rethrowing is how the message is read out of the stored exception pointer. The
            // report comes before finish, while the task still holds its name and host.
            std::rethrow_exception(task.error);
        } catch (const std::exception& e) {
            world_.report_error(
                task.host, &task.host->game_object(),
                "routine " + (task.name.empty() ? std::string("(unnamed)") : "'" + task.name + "'"),
                e.what());
        } catch (...) {
            world_.report_error(task.host, &task.host->game_object(), "routine", "unknown error");
        }
        finish(task);
        return;
    }
    if (task.root.done() || task.stop_requested) {
        finish(task);
    }
}

// Releases the slot, destroys the frame and then wakes the routines waiting on this one. The
// in_use check makes a repeated call do nothing.
void RoutineScheduler::finish(RoutineTask& task) {
    if (!task.in_use) {
        return;
    }
    const RoutineHandle handle = task.handle();
    task.in_use = false;
    task.stop_requested = true;
    auto& list = task.host->routines_;
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    // The root and the waiters move into locals because the slot is freed below: destructors in
    // the frame or a woken waiter may start a routine that reuses this task.
    const Routine::Handle root = std::exchange(task.root, {});
    task.current = {};
    task.condition = nullptr;
    std::vector<RoutineHandle> waiters = std::move(task.waiters);
    task.waiters.clear();
    --active_;
    free_.push_back(task.slot);
    if (root) {
        // Nested routines held as temporaries in the awaiting frames are destroyed along with the
        // root.
        root.destroy();
    }
    for (const RoutineHandle w : waiters) {
        // Looked up again for each waiter, since resuming an earlier one may have stopped it or
        // moved it on to a different wait.
        if (RoutineTask* waiter = lookup(w);
            waiter && waiter->wait == WaitKind::routine && !waiter->running) {
            resume(*waiter);
        }
    }
}

void RoutineScheduler::wait_seconds(RoutineTask& task, const float seconds, const bool realtime) {
    // A zero or negative wait becomes a frame wait, so it still suspends and can't resume within
    // the same frame.
    if (seconds <= 0.0f) {
        wait_frame(task, false);
        return;
    }
    task.wait = realtime ? WaitKind::realtime : WaitKind::time;
    // Each wait gets a new number, which tells its queue entry apart from those of earlier waits
    // in the same run.
    task.wait_seq = ++seq_;
    const Time& time = world_.time();
    const std::int64_t now = realtime ? time.real_time_us : time.time_us;
    const TimerEntry e{now + seconds_to_us(seconds), task.wait_seq, task.slot, task.generation};
    (realtime ? real_timers_ : game_timers_).push(e);
}

void RoutineScheduler::wait_frame(RoutineTask& task, const bool end_of_frame) {
    task.wait = end_of_frame ? WaitKind::end_of_frame : WaitKind::frame;
    task.wait_seq = ++seq_;
    // A wait registered in frame 10 is due in frame 11. Only the frame list checks this value; the
    // end-of-frame list ignores it.
    const ListEntry e{task.wait_seq, task.slot, task.generation, world_.time().frame + 1};
    (end_of_frame ? end_of_frame_waits_ : frame_waits_).push_back(e);
}

void RoutineScheduler::wait_condition(RoutineTask& task, std::function<bool()> condition) {
    task.wait = WaitKind::condition;
    task.wait_seq = ++seq_;
    task.condition = std::move(condition);
    condition_waits_.push_back({task.wait_seq, task.slot, task.generation, 0});
}

void RoutineScheduler::wait_routine(RoutineTask& task, const RoutineHandle target) {
    RoutineTask* other = lookup(target);
    task.wait = WaitKind::routine;
    task.wait_seq = ++seq_;
    if (!other) {
        // Ended meanwhile: go on in the next resume phase.
        wait_frame(task, false);
        return;
    }
    other->waiters.push_back(task.handle());
}

// Turns a queue entry back into its task, or null if the entry is stale. Entries aren't removed
// when a routine stops; they are dropped here because the slot is free, has a newer generation, or
// the task is in another wait.
RoutineTask* RoutineScheduler::task_of(const std::uint32_t slot, const std::uint32_t generation,
                                       const std::uint64_t seq, const WaitKind kind) {
    if (slot >= tasks_.size()) {
        return nullptr;
    }
    RoutineTask* t = tasks_[slot].get();
    if (!t->in_use || t->generation != generation || t->wait != kind || t->wait_seq != seq ||
        t->running) {
        return nullptr;
    }
    return t;
}

void RoutineScheduler::pop_due(TimerHeap& heap, const std::int64_t now, const WaitKind kind) {
    while (!heap.empty() && heap.top().wake <= now) {
        // Copied and popped before resuming, as the routine may push a new timer onto this same
        // heap. A wake of 2500000 is taken when now is 2500000, but not at 2499999.
        const TimerEntry e = heap.top();
        heap.pop();
        if (RoutineTask* t = task_of(e.slot, e.generation, e.seq, kind)) {
            resume(*t);
        }
    }
}

void RoutineScheduler::resume_timed() {
    const Time& time = world_.time();
    // Taken before anything resumes: a condition awaited in this phase, after a timer, a frame
    // or another condition, is first tested in the next frame.
    std::vector<ListEntry> conditions = std::move(condition_waits_);
    condition_waits_.clear();
    pop_due(game_timers_, time.time_us, WaitKind::time);
    pop_due(real_timers_, time.real_time_us, WaitKind::realtime);

    // Moved out only after the timers ran, so it may hold waits they have just registered; the
    // due-frame test puts those back. Resumed routines append to the emptied member list, not the
    // one being walked.
    std::vector<ListEntry> frames = std::move(frame_waits_);
    frame_waits_.clear();
    for (const ListEntry& e : frames) {
        if (e.frame_due > time.frame) {
            frame_waits_.push_back(e);
        } else if (RoutineTask* t = task_of(e.slot, e.generation, e.seq, WaitKind::frame)) {
            resume(*t);
        }
    }

    for (const ListEntry& e : conditions) {
        // Checked at its turn, because a routine resumed earlier in this phase may have stopped
        // this one.
        RoutineTask* t = task_of(e.slot, e.generation, e.seq, WaitKind::condition);
        if (!t) {
            continue;
        }
        bool ready = false;
        try {
            ready = t->condition();
        } catch (const std::exception& ex) {
            world_.report_error(t->host, &t->host->game_object(), "routine condition", ex.what());
            // A condition that throws ends its routine without resuming the body.
            finish(*t);
            continue;
        }
        if (ready) {
            resume(*t);
        } else {
            // The entry goes back unchanged: the task is still in the same wait, so its number
            // matches next frame.
            condition_waits_.push_back(e);
        }
    }
}

void RoutineScheduler::resume_end_of_frame() {
    // Waits registered earlier in this frame resume now. One registered during this loop lands in
    // the emptied list and is held for the next call.
    std::vector<ListEntry> waits = std::move(end_of_frame_waits_);
    end_of_frame_waits_.clear();
    for (const ListEntry& e : waits) {
        if (RoutineTask* t = task_of(e.slot, e.generation, e.seq, WaitKind::end_of_frame)) {
            resume(*t);
        }
    }
}

} // namespace engine
