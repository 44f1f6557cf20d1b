// The game clock: frame time times clock speed.
#include "engine/Time.h"

#include <cmath>

namespace eng {

void Time::beginFrame(float dt) {
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;  // a bad frame time never runs the clock back
    unscaled_ = dt;
    delta_ = dt * scale_;
    if (!std::isfinite(delta_)) delta_ = 0.f;  // an endless speed: the clock cannot jump to infinity
    time_ += delta_;
    realTime_ += dt;
    ++frames_;
}

}  // namespace eng
