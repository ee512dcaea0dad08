// Coroutine frames come from the engine pool; the awaiters' hand-off to the scheduler.
#include "engine/core/routine.hpp"

#include "engine/core/pool.hpp"
#include "engine/core/scheduler.hpp"

namespace engine {

namespace detail {
void* allocate_frame(const std::size_t size) {
    return pool_allocate(size);
}
void free_frame(void* block, const std::size_t size) {
    pool_free(block, size);
}
} // namespace detail

// Runs when a routine's body is over. The parent handle is returned so that it resumes at once in
// place of the finished child, and becomes current so later waits belong to it. With no parent, or
// with an error stored, the noop handle returns control to the scheduler's resume, so no parent
// runs on after a failed child.
std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && p.task && !p.task->error) {
        p.task->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // The first error is kept; resume reports it once control is back in the scheduler.
    if (task && !task->error) {
        task->error = std::current_exception();
    }
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    // The child shares its parent's task, so a wait at any depth suspends the whole chain as one
    // routine.
    cp.task = parent.promise().task;
    cp.continuation = parent;
    if (cp.task) {
        cp.task->current = child;
    }
    return child;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineTask* t = h.promise().task;
    // Records the innermost suspended frame, because the scheduler resumes current and not root.
    t->current = h;
    t->scheduler->wait_seconds(*t, seconds, realtime);
}

void WaitFrame::await_suspend(Routine::Handle h) const {
    RoutineTask* t = h.promise().task;
    t->current = h;
    t->scheduler->wait_frame(*t, end_of_frame);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineTask* t = h.promise().task;
    t->current = h;
    t->scheduler->wait_condition(*t, std::move(condition));
}

bool WaitRoutine::await_ready() const noexcept {
    return !scheduler || scheduler->has_ended(target);
}

void WaitRoutine::await_suspend(Routine::Handle h) const {
    RoutineTask* t = h.promise().task;
    t->current = h;
    t->scheduler->wait_routine(*t, target);
}

} // namespace engine
