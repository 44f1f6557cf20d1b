// Routine handles and their waits; the scene steps them in the frame loop.
#include "engine/Routine.h"

namespace eng {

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
