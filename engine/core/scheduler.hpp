// The world's routine scheduler. Waiting routines sit in heaps keyed by (wake time, sequence),
// so a waiting routine costs nothing per frame and equal wake times resume in start order.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

class World;
class Component;

struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    Component* host = nullptr;
    std::string name; // empty unless started by name
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    Routine::Handle root;
    std::coroutine_handle<> current; // innermost frame, the one to resume
    bool running = false;
    bool stop_requested = false;
    bool in_use = false;
    std::exception_ptr error;
    WaitKind wait = WaitKind::none;
    std::uint64_t wait_seq = 0;
    std::function<bool()> condition;
    std::vector<RoutineHandle> waiters;

    RoutineHandle handle() const { return {slot, generation}; }
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. An empty routine returns an unset handle.
    RoutineHandle start(Component& host, Routine routine, std::string name = {});
    void stop(RoutineHandle handle);
    void stop_named(Component& host, std::string_view name);
    void stop_all(Component& host);
    void stop_named_prefix(Component& host, std::string_view prefix);
    bool is_named_running(Component& host, std::string_view name) const;
    bool is_running(RoutineHandle handle) const;
    std::size_t active_count() const { return active_; }

    // Frame phases.
    void resume_timed();
    void resume_end_of_frame();
    // Ends every routine without resuming it (world shutdown).
    void stop_everything();

    // Called by the awaiters.
    void wait_seconds(RoutineTask& task, float seconds, bool realtime);
    void wait_frame(RoutineTask& task, bool end_of_frame);
    void wait_condition(RoutineTask& task, std::function<bool()> condition);
    void wait_routine(RoutineTask& task, RoutineHandle target);
    bool has_ended(RoutineHandle handle) const { return !is_running(handle); }

private:
    struct TimerEntry {
        std::int64_t wake;
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t generation;
        bool operator>(const TimerEntry& o) const {
            return wake != o.wake ? wake > o.wake : seq > o.seq;
        }
    };
    struct ListEntry {
        std::uint64_t seq;
        std::uint32_t slot;
        std::uint32_t generation;
        std::int64_t frame_due;
    };
    using TimerHeap = std::priority_queue<TimerEntry, std::vector<TimerEntry>, std::greater<>>;

    RoutineTask* task_of(std::uint32_t slot, std::uint32_t generation, std::uint64_t seq,
                         WaitKind kind);
    RoutineTask* lookup(RoutineHandle handle) const;
    void resume(RoutineTask& task);
    void finish(RoutineTask& task);
    void pop_due(TimerHeap& heap, std::int64_t now, WaitKind kind);

    World& world_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<std::uint32_t> free_;
    std::size_t active_ = 0;
    std::uint64_t seq_ = 0;
    TimerHeap game_timers_;
    TimerHeap real_timers_;
    std::vector<ListEntry> frame_waits_;
    std::vector<ListEntry> end_of_frame_waits_;
    std::vector<ListEntry> condition_waits_;
};

} // namespace engine
