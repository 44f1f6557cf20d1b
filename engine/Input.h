// Pointer input (mouse and touch as one pointer) and the device back key. Events are queued
// by the platform or the automation driver and take effect in the next frame.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace eng {

class Object;

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    float x = 0.f, y = 0.f;  // screen pixels from the top-left corner
};

class Input {
public:
    void queuePointer(PointerEvent e) { queued_.push_back(e); }
    void queueBackKey() { backQueued_ = true; }

    // This frame's state (valid during the frame).
    bool backKeyDown() const { return backDown_; }
    bool pointerHeld() const { return held_; }
    Vec3 pointerWorld() const { return pointerWorld_; }
    Object* pressedObject() const;  // the object that took the current press, or null
    // The object that took the last press of the previous or current frame (driver "hit").
    Object* lastHit() const;

    // Screen mapping of the 1280x720 layout into the screen (letterboxed, centred).
    void setScreen(int width, int height);
    Vec3 screenToWorld(float sx, float sy) const;
    void worldToScreen(Vec3 world, float& sx, float& sy) const;
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // The frame loop: applies the queued events (hit tests, press, drag, click).
    void beginFrame(class Scene& scene);

private:
    std::vector<PointerEvent> queued_;
    bool backQueued_ = false, backDown_ = false, held_ = false;
    Vec3 pointerWorld_;
    struct Hold;  // implementation detail
    void* pressed_ = nullptr;
    void* lastHit_ = nullptr;
    int width_ = 1280, height_ = 720;
};

// Hit test: the topmost enabled collider that takes touches under a world point (rule 8):
// highest drawing depth first, later in hierarchy order on ties.
Object* hitTest(const class Scene& scene, Vec3 world);

}  // namespace eng
