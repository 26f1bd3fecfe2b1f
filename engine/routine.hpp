#pragma once
#include <cassert>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/thread_check.hpp"

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineState;

// A timed routine: a C++20 coroutine that awaits wait(t), nextFrame(), endOfFrame() or
// until(condition). Created suspended; starting it on a script runs it at once up to its
// first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

enum class WaitKind { None, Time, NextFrame, EndOfFrame, Until };

// The shared state of a started routine. A handle keeps its place when stopped; starting
// the same handle again resumes it at once.
struct RoutineState {
    explicit RoutineState(Routine r, const char* n);
    ~RoutineState();
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;

    bool done() const { return !h || h.done(); }
    bool isScheduled() const { return scheduled; }

    Routine::Handle h;
    // A literal, or other text that outlives the routine: a start copies no name.
    const char* name = "";
    Behaviour* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double dueTime = 0;
    uint64_t startFrame = 0;
    uint64_t dueFrame = 0;
    std::function<bool()> condition;
    bool scheduled = false;  // wants resuming (started and not stopped)
    // Once stopped: the scheduler's lastDueFrame() at the stop.
    static constexpr uint64_t kRunning = static_cast<uint64_t>(-1);
    uint64_t stopDueFrame = kRunning;
    bool inList = false;     // held by the scheduler's list
    bool running = false;    // a step is executing now
    // Links among the routines ever started on `scheduler` (so unloading can destroy them).
    RoutineState* knownPrev = nullptr;
    RoutineState* knownNext = nullptr;
    // Destroys the coroutine frame without resuming it.
    void destroyFrame();

private:
    friend class RoutineHandle;
    unsigned handles_ = 0;  // a routine lives while a handle holds it; not atomic: main thread only
    [[no_unique_address]] ThreadCheck thread_;
};

// A counted reference to a routine's state (scripts, the scheduler's list and routines
// themselves hold them; the state goes with the last one).
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(std::nullptr_t) {}
    explicit RoutineHandle(RoutineState* s) : s_(s) { hold(); }
    RoutineHandle(const RoutineHandle& o) : s_(o.s_) { hold(); }
    RoutineHandle(RoutineHandle&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    RoutineHandle& operator=(RoutineHandle o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    ~RoutineHandle() { release(); }

    RoutineState* get() const { return s_; }
    RoutineState* operator->() const { return s_; }
    RoutineState& operator*() const { return *s_; }
    explicit operator bool() const { return s_ != nullptr; }
    // A routine is under way while it is scheduled: one that has ended or been stopped is not.
    bool underWay() const { return s_ && s_->isScheduled(); }
    void reset() { RoutineHandle().swap(*this); }
    void swap(RoutineHandle& o) noexcept { std::swap(s_, o.s_); }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.s_ == b.s_; }
    friend bool operator==(const RoutineHandle& a, std::nullptr_t) { return a.s_ == nullptr; }

private:
    void hold() {
        if (!s_) return;
        assert(s_->thread_.onOwnThread() && "routine handles are used on the thread that made the routine");
        ++s_->handles_;
    }
    void release() {
        if (!s_) return;
        assert(s_->thread_.onOwnThread() && "routine handles are used on the thread that made the routine");
        if (--s_->handles_ == 0) delete s_;
        s_ = nullptr;
    }
    RoutineState* s_ = nullptr;
};

// Wraps a not-yet-started routine in a handle that can be started, stopped and resumed.
// `name` must outlive the routine (names are literals).
RoutineHandle makeRoutine(Routine r, const char* name = "");

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Gives a routine its own handle without suspending it: `auto self = co_await thisRoutine();`.
struct ThisRoutineAwaiter {
    RoutineState* state = nullptr;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept {
        state = h.promise().state;
        return false;
    }
    RoutineHandle await_resume() const { return RoutineHandle(state); }
};
inline ThisRoutineAwaiter thisRoutine() { return {}; }

// Resumes in the first later frame whose time has reached now + seconds.
inline WaitAwaiter wait(float seconds) { return {WaitKind::Time, static_cast<double>(seconds), {}}; }
// The same for a span known to the last place of a double (a frame's time worked out ahead).
inline WaitAwaiter waitPrecisely(double seconds) { return {WaitKind::Time, seconds, {}}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// Resumes at the end of the current frame, after every update and due routine.
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Resumes in the first frame (checked each frame after the platform pumps) in which the condition holds.
inline WaitAwaiter until(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

}  // namespace engine
