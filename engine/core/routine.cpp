// Coroutine frame pool and the awaiters' hand-off to the scheduler.
#include "engine/core/routine.hpp"

#include <array>
#include <new>

#include "engine/core/scheduler.hpp"

namespace engine {

namespace detail {
namespace {
// Frames are rounded up to 64-byte classes; each class keeps a free list per thread. The
// engine runs on one thread, so the pool needs no locks.
constexpr std::size_t k_block = 64;
constexpr std::size_t k_classes = 32; // frames up to 2 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

struct FramePool {
    std::array<FreeBlock*, k_classes> heads{};
    ~FramePool() {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

FramePool& pool() {
    thread_local FramePool p;
    return p;
}
} // namespace

void* allocate_frame(const std::size_t size) {
    const std::size_t cls = (size + k_block - 1) / k_block;
    if (cls == 0 || cls > k_classes) {
        return ::operator new(size);
    }
    FreeBlock*& head = pool().heads[cls - 1];
    if (head) {
        FreeBlock* b = head;
        head = b->next;
        return b;
    }
    return ::operator new(cls* k_block);
}

void free_frame(void* block, const std::size_t size) {
    const std::size_t cls = (size + k_block - 1) / k_block;
    if (cls == 0 || cls > k_classes) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    FreeBlock*& head = pool().heads[cls - 1];
    b->next = head;
    head = b;
}
} // namespace detail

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
    if (task && !task->error) {
        task->error = std::current_exception();
    }
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    cp.task = parent.promise().task;
    cp.continuation = parent;
    if (cp.task) {
        cp.task->current = child;
    }
    return child;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineTask* t = h.promise().task;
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
