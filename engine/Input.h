// Pointer input (mouse and touch as one pointer) and the device back key. Events are queued
// by the platform or the automation driver and take effect in the next frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Object;
class Scene;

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
    // The object that took the last press (kept until the next press goes down), or null.
    Object* lastHit() const;

    // Screen mapping of the 1280x720 layout into the screen (letterboxed, centred).
    // Sizes below one pixel are ignored.
    void setScreen(int width, int height);
    Vec3 screenToWorld(float sx, float sy) const;
    void worldToScreen(Vec3 world, float& sx, float& sy) const;
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Hover notices (onPointerHover) for the object under a free pointer: window mode only,
    // off by default so headless and automation runs never see them.
    void setHoverEnabled(bool on) { hoverEnabled_ = on; }

    // The frame loop, first of all: the back key's state for this frame, so even a first run
    // before the touches reads this frame's key.
    void latchKeys();
    // The frame loop: applies the queued events in order (hit tests, press, drag, click).
    void beginFrame(Scene& scene);

    // While it answers true, a pointer event goes to it instead of the scene: something drawn
    // over the whole game (a full-screen ad) takes the touches. `world` is the event's point.
    std::function<bool(const PointerEvent& e, Vec3 world)> pointerFilter;
    // The same for the back key: while it answers true for a back press, the game never sees
    // that press (a full-screen ad closes on it, as a phone's back closes one).
    std::function<bool()> backFilter;

private:
    // An object held through its life token, so a destroyed one reads as null.
    struct Held {
        Object* obj = nullptr;
        std::weak_ptr<void> life;
        Object* get() const { return life.expired() ? nullptr : obj; }
        void set(Object* o);
    };
    void down(const Scene& scene, Vec3 world);
    void move(const Scene& scene, Vec3 world);
    void up(const Scene& scene, Vec3 world);
    void release(const Scene& scene, Vec3 world);
    void cancelPress(Vec3 world);
    void dropStalePress();
    void updateHover(const Scene& scene);
    float scale() const;

    std::vector<PointerEvent> queued_;
    bool backQueued_ = false, backDown_ = false, held_ = false;
    Vec3 pointerWorld_;
    Held pressed_, lastHit_, hovered_;
    bool hoverEnabled_ = false;
    int width_ = 1280, height_ = 720;
};

// Hit test: the topmost enabled collider that takes touches under a world point (rule 8):
// highest drawing depth first, later in hierarchy order on ties.
Object* hitTest(const Scene& scene, Vec3 world);
// An object's drawing depth: the largest any of its components reports, else 0.
int drawDepthOf(const Object& obj);

}  // namespace eng
