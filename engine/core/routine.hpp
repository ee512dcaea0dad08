// Timed routines: C++20 coroutines that a component hosts.
//
//   engine::Routine Door::open() {
//       play_clip();
//       co_await engine::wait(clip_length);   // game seconds
//       co_await engine::next_frame();
//       co_await engine::until([&] { return ready; });
//       co_await close();                     // a nested routine runs inside this one
//   }
//   start_routine("AutoCloseF", open());
//
// Promises (pinned by tests):
// - Starting runs the body at once up to its first wait.
// - wait(t) resumes in the first frame whose game time is at least start + t; t <= 0 resumes
//   in the next frame. Time, real-time, frame and condition waits resume after update and
//   before late_update; end_of_frame() resumes after the GUI passes.
// - A condition is first tested at the next resume phase, never inside the starting call: one
//   awaited inside a resume phase (after a timer, a frame or another condition resumed) is
//   first tested in the next frame's.
// - Waiting on a started routine that has already ended goes on at once.
// - Stopping a routine that is running ends it at its next suspension; a stopped routine never
//   resumes, even in the tick its wait elapsed.
// - An exception inside a routine is logged with the host's object and component and ends it.
// Coroutine frames come from a per-thread pool of fixed-size blocks.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineTask;

namespace detail {
void* allocate_frame(std::size_t size);
void free_frame(void* block, std::size_t size);
} // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        static void* operator new(const std::size_t size) { return detail::allocate_frame(size); }
        static void operator delete(void* block, const std::size_t size) {
            detail::free_frame(block, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(const Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested inside the awaiting one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{handle_}; }

private:
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// A handle to a started routine; stale handles are harmless.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool is_set() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t {
    none,
    time,
    realtime,
    frame,
    end_of_frame,
    condition,
    routine
};

// Awaiters. Each registers the suspended routine with its scheduler.
struct WaitSeconds {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool end_of_frame;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitRoutine {
    RoutineScheduler* scheduler;
    RoutineHandle target;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(const float seconds) {
    return {seconds, false};
}
inline WaitSeconds wait_realtime(const float seconds) {
    return {seconds, true};
}
inline WaitFrame next_frame() {
    return {false};
}
inline WaitFrame end_of_frame() {
    return {true};
}
inline WaitUntil until(std::function<bool()> condition) {
    return {std::move(condition)};
}
inline WaitUntil while_true(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

} // namespace engine
