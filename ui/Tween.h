// Position, rotation, scale and alpha tweens (rule 9). From, to, duration, delay and curve
// come from the scene; each object's tweens of one kind are addressed by index in scene order.
#pragma once

#include <vector>

#include "engine/Binding.h"
#include "engine/Component.h"

namespace ui {

// How a tween's factor becomes the applied value (scene words and curves in Tween.cpp).
enum class TweenCurve { Linear, EaseIn, EaseOut, EaseInOut };
// What a play does at its end: Once stops there, Loop starts over, PingPong turns back.
enum class TweenStyle { Once, Loop, PingPong };

class Tween : public eng::Component {
    ENG_COMPONENT(Tween)
public:
    float duration = 1.f;
    float delay = 0.f;
    TweenCurve curve = TweenCurve::Linear;
    TweenStyle style = TweenStyle::Once;
    std::vector<eng::Binding> onFinished;  // run when a "once" play reaches its end

    // Runs from the current point toward the end (forward) or the start (reverse) and
    // enables the tween.
    void playForward();
    void playReverse();
    void play(bool forward) { forward ? playForward() : playReverse(); }
    // Puts the tween at its start (factor 0 forward, 1 reverse) and applies it.
    void resetToBeginning();
    // Jumps to a factor and applies it.
    void sample(float factor);
    float factor() const { return factor_; }
    bool forward() const { return forward_; }

    void start() override;
    void update() override;  // advances with game time
    void validate(eng::SceneCheck& check) const override;

protected:
    virtual void apply(float eased) = 0;
    float factor_ = 0.f;
    bool forward_ = true;
    float delayLeft_ = 0.f;

private:
    void advance(float dt);
    void finish();                // end of a "once" play: end value, disable, finished bindings
    bool playRequested_ = false;  // told to play before its first run
    bool started_ = false;        // the delay has been taken since the last reset
};

class TweenPosition : public Tween {
    ENG_COMPONENT(TweenPosition)
public:
    eng::Vec3 from, to;
    bool worldSpace = false;

protected:
    void apply(float t) override;
};

// The position tween moveTo() starts: a position tween of its own class, so it keeps out of
// the numbering of the object's position tweens. It works in world space unless told otherwise.
class MoveTween : public TweenPosition {
    ENG_COMPONENT(MoveTween)
public:
    MoveTween() { worldSpace = true; }
};

class TweenRotation : public Tween {
    ENG_COMPONENT(TweenRotation)
public:
    eng::Vec3 from, to;  // Euler degrees
protected:
    void apply(float t) override;
};

class TweenScale : public Tween {
    ENG_COMPONENT(TweenScale)
public:
    eng::Vec3 from{1, 1, 1}, to{1, 1, 1};

protected:
    void apply(float t) override;
};

class TweenAlpha : public Tween {
    ENG_COMPONENT(TweenAlpha)
public:
    float from = 1.f, to = 1.f;
    void validate(eng::SceneCheck& check) const override;

protected:
    void apply(float t) override;  // the Picture on the same object
};

// The tween of kind T at `index` among the object's tweens of that kind (scene order), or
// null with an error line in the log.
template <class T>
T* tweenAt(eng::Object& obj, int index);

// Starts a position tween of `obj` from where it is to `target` over `duration` seconds
// (world space when `worldSpace`). It lives beside the indexed tweens without taking an index.
void moveTo(eng::Object& obj, eng::Vec3 target, float duration, bool worldSpace = true);

}  // namespace ui

template <>
struct eng::EnumTraits<ui::TweenCurve> {
    static const eng::EnumInfo& info();
};
template <>
struct eng::EnumTraits<ui::TweenStyle> {
    static const eng::EnumInfo& info();
};
