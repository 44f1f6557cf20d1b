// Stepped routines as C++20 coroutines (rule 5). A routine is owned by the component that
// started it; it stops when that component's object is deactivated or destroyed.
//
//   eng::Routine Flour::flourFilling() {
//       while (true) {
//           if (isToolDone) co_return;
//           ...
//           co_await eng::WaitSeconds{0.01f};
//       }
//   }
//   startRoutine(flourFilling());
#pragma once

#include <cstddef>
#include <exception>

#include "engine/Coro.h"

namespace eng {

// Resumes at the first frame at which `seconds` game seconds have passed since the wait
// began (so at most one step a frame).
struct WaitSeconds {
    float seconds;
};
// Resumes after the frame is drawn.
struct WaitEndOfFrame {};
// Resumes in the next frame's routine phase.
struct WaitNextFrame {};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    struct promise_type {
        enum class Wake { Time, EndOfFrame, NextFrame } wake = Wake::NextFrame;
        float waitSeconds = 0.f;  // the last WaitSeconds asked for
        double wakeAt = 0.0;      // game time (set by the scene when the routine suspends)
        long long waitFrame = 0;  // frame in which the wait began
        bool done = false;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
        // Routine frames come from blocks kept for reuse once a routine of their size has
        // ended, so starting a routine in a frame allocates nothing after the first of its kind.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitEndOfFrame);
        std::suspend_always await_transform(WaitNextFrame);
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Handle handle() const { return h_; }
    Handle release() {
        auto h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

}  // namespace eng
