// The game clock (rule 6): frame time times clock speed.
#pragma once

#include <cstdint>

namespace eng {

class Time {
public:
    float deltaTime() const { return delta_; }  // game seconds of this frame
    float unscaledDeltaTime() const { return unscaled_; }
    double time() const { return time_; }          // game seconds since launch
    double realTime() const { return realTime_; }  // real seconds since launch
    float timeScale() const { return scale_; }
    // Below 0, or not a number at all, stops the clock: a NaN speed would poison every time after it.
    void setTimeScale(float s) { scale_ = s >= 0.f ? s : 0.f; }
    int64_t frameCount() const { return frames_; }
    static constexpr float physicsStep = 0.02f;

    // The frame loop: starts a frame of `dt` real seconds.
    void beginFrame(float dt);

private:
    float delta_ = 0.f, unscaled_ = 0.f, scale_ = 1.f;
    double time_ = 0.0, realTime_ = 0.0;
    int64_t frames_ = 0;
};

}  // namespace eng
