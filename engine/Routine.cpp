// Routine handles and their waits; the scene steps them in the frame loop.
#include "engine/Routine.h"

#include <atomic>
#include <new>

namespace eng {

namespace {

// Ended routines' frames, by size in steps of 64 bytes, in singly linked lists threaded
// through the free blocks themselves. The lists never free their blocks (a few dozen at
// most) and need no destructor, so a frame may end at any time, even at exit.
struct FramePool {
    static constexpr std::size_t kStep = 64, kClasses = 64, kKeep = 32;
    struct Block {
        Block* next;
    };
    Block* free[kClasses];
    unsigned count[kClasses];
    std::atomic_flag busy;
};
constinit FramePool gFrames{};

std::size_t sizeClass(std::size_t size) { return (size + FramePool::kStep - 1) / FramePool::kStep; }

struct PoolLock {
    PoolLock() {
        while (gFrames.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~PoolLock() { gFrames.busy.clear(std::memory_order_release); }
};

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t k = sizeClass(size);
    if (k < FramePool::kClasses) {
        PoolLock lock;
        if (FramePool::Block* b = gFrames.free[k]) {
            gFrames.free[k] = b->next;
            --gFrames.count[k];
            return b;
        }
    }
    return ::operator new(k* FramePool::kStep);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t k = sizeClass(size);
    if (k < FramePool::kClasses) {
        PoolLock lock;
        if (gFrames.count[k] < FramePool::kKeep) {
            auto* b = static_cast<FramePool::Block*>(p);
            b->next = gFrames.free[k];
            gFrames.free[k] = b;
            ++gFrames.count[k];
            return;
        }
    }
    ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() { error = std::current_exception(); }

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wake = Wake::Time;
    waitSeconds = w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitEndOfFrame) {
    wake = Wake::EndOfFrame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitNextFrame) {
    wake = Wake::NextFrame;
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

}  // namespace eng
