// Position, rotation, scale and alpha tweens driven by game time, the indexed look-up of an
// object's tweens and the glide used to move objects to a spot.
#include "ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "ui/Bindings.h"
#include "ui/Picture.h"

const eng::EnumInfo& eng::EnumTraits<ui::TweenCurve>::info() {
    using ui::TweenCurve;
    static const EnumInfo words = EnumInfo::of<TweenCurve>({{"linear", TweenCurve::Linear},
                                                            {"easeIn", TweenCurve::EaseIn},
                                                            {"easeOut", TweenCurve::EaseOut},
                                                            {"easeInOut", TweenCurve::EaseInOut}},
                                                           "curve");
    return words;
}

const eng::EnumInfo& eng::EnumTraits<ui::TweenStyle>::info() {
    using ui::TweenStyle;
    static const EnumInfo words = EnumInfo::of<TweenStyle>(
        {{"once", TweenStyle::Once}, {"loop", TweenStyle::Loop}, {"pingPong", TweenStyle::PingPong}},
        "style");
    return words;
}

namespace ui {

namespace {

// Float steps of dt / duration rarely add up to exactly 1: this much of the way counts as
// arrived, so a 0.5 s tween at 60 frames a second ends on its 30th frame.
constexpr float kArrived = 1e-5f;

// The curves in the order of TweenCurve.
using Ease = float (*)(float);
constexpr Ease kEase[] = {
    [](float t) { return t; },
    [](float t) { return t * t; },
    [](float t) { return 1.f - (1.f - t) * (1.f - t); },
    [](float t) { return t * t * (3.f - 2.f * t); },
};

static_assert(std::size(kEase) == static_cast<size_t>(TweenCurve::EaseInOut) + 1, "one curve per TweenCurve");

float ease(TweenCurve curve, float t) {
    const auto i = static_cast<size_t>(curve);
    return i < std::size(kEase) ? kEase[i](t) : t;
}

float clampUnit(float f) {
    if (!(f >= 0.f)) return 0.f;
    return std::min(f, 1.f);
}

}  // namespace

ENG_REGISTER_ABSTRACT(Tween, eng::Component) {
    r.field("duration", &Tween::duration);
    r.field("delay", &Tween::delay);
    r.field("curve", &Tween::curve);
    r.field("style", &Tween::style);
    r.field("onFinished", &Tween::onFinished);
    r.op("playForward", &Tween::playForward);
    r.op("playReverse", &Tween::playReverse);
    r.op("resetToBeginning", &Tween::resetToBeginning);
}

ENG_REGISTER(TweenPosition, Tween) {
    r.field("from", &TweenPosition::from);
    r.field("to", &TweenPosition::to);
    r.field("worldSpace", &TweenPosition::worldSpace);
}

ENG_REGISTER(TweenRotation, Tween) {
    r.field("from", &TweenRotation::from);
    r.field("to", &TweenRotation::to);
}

ENG_REGISTER(TweenScale, Tween) {
    r.field("from", &TweenScale::from);
    r.field("to", &TweenScale::to);
}

ENG_REGISTER(TweenAlpha, Tween) {
    r.field("from", &TweenAlpha::from);
    r.field("to", &TweenAlpha::to);
}

ENG_REGISTER(MoveTween, TweenPosition) {}

void Tween::playForward() {
    playRequested_ = true;
    forward_ = true;
    setEnabled(true);
}

void Tween::playReverse() {
    playRequested_ = true;
    forward_ = false;
    setEnabled(true);
}

void Tween::resetToBeginning() {
    started_ = false;
    sample(forward_ ? 0.f : 1.f);
}

void Tween::sample(float factor) {
    factor_ = clampUnit(factor);
    apply(ease(curve, factor_));
}

// A tween left enabled in the scene plays forward from its start when its object first runs;
// one that was told to play before that keeps the direction and point it was given.
void Tween::start() {
    if (playRequested_) return;
    factor_ = 0.f;
    forward_ = true;
    started_ = false;
}

void Tween::update() {
    float dt = engine().time().deltaTime();
    // A stopped clock holds every tween, even one without a duration that would otherwise jump.
    if (!(dt > 0.f)) return;
    if (!started_) {
        started_ = true;
        delayLeft_ = delay > 0.f ? delay : 0.f;
    }
    if (delayLeft_ > 0.f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.f) return;
        dt = -delayLeft_;
        delayLeft_ = 0.f;
    }
    advance(dt);
}

void Tween::advance(float dt) {
    const bool jump = !(duration > 0.f) || !std::isfinite(duration);
    const float step = jump ? 1.f : dt / duration;
    float f = factor_ + (forward_ ? step : -step);
    if (!std::isfinite(f)) f = forward_ ? 1.f : 0.f;
    if (style == TweenStyle::Loop) {
        if (jump)
            f = forward_ ? 1.f : 0.f;
        else if (f > 1.f || f < 0.f)
            f -= std::floor(f);
    } else if (style == TweenStyle::PingPong) {
        // The phase runs 0..2 one way and back; the direction is the half it lands in.
        float phase = forward_ ? factor_ : 2.f - factor_;
        phase += jump ? 1.f : step;
        phase = std::fmod(phase, 2.f);
        if (!(phase >= 0.f)) phase = 0.f;
        forward_ = phase < 1.f;
        f = forward_ ? phase : 2.f - phase;
    } else if (jump || (forward_ && f >= 1.f - kArrived) || (!forward_ && f <= kArrived)) {
        finish();
        return;
    }
    factor_ = clampUnit(f);
    apply(ease(curve, factor_));
}

void Tween::finish() {
    factor_ = forward_ ? 1.f : 0.f;
    apply(ease(curve, factor_));
    setEnabled(false);
    // A finished binding may play this tween again or destroy it: run from a copy.
    const std::vector<eng::Binding> list = onFinished;
    const std::weak_ptr<void> life = lifeToken();
    for (const eng::Binding& b : list) {
        if (life.expired()) return;
        runBinding(b, *this, forward_);
    }
    if (life.expired()) return;
    if (Bindings* own = object().getComponent<Bindings>()) own->fire(eng::BindingEvent::Finished, forward_);
}

void Tween::validate(eng::SceneCheck& check) const {
    if (!std::isfinite(duration) || duration < 0.f) check.error(*this, "duration", "must be 0 or more");
    if (!std::isfinite(delay) || delay < 0.f) check.error(*this, "delay", "must be 0 or more");
}

void TweenPosition::apply(float t) {
    const eng::Vec3 p = eng::Vec3::lerp(from, to, t);
    if (worldSpace)
        object().setPosition(p);
    else
        object().localPosition = p;
}

void TweenRotation::apply(float t) {
    object().localRotation = eng::Quat::fromEuler(eng::Vec3::lerp(from, to, t));
}

void TweenScale::apply(float t) { object().localScale = eng::Vec3::lerp(from, to, t); }

void TweenAlpha::apply(float t) {
    if (Picture* pic = object().getComponent<Picture>()) pic->setAlpha(from + (to - from) * t);
}

void TweenAlpha::validate(eng::SceneCheck& check) const {
    Tween::validate(check);
    if (!object().getComponent<Picture>())
        check.error(*this, "", "needs a Texture or Sprite on the same object");
}

template <class T>
T* tweenAt(eng::Object& obj, int index) {
    int seen = 0;
    // Exact class only: a glide's MoveTween or any other subclass keeps out of the numbering.
    for (auto& c : obj.components())
        if (&c->classInfo() == &T::staticClass() && seen++ == index) return static_cast<T*>(c.get());
    if (eng::hasCurrent())
        eng::current().log().error("No " + T::staticClass().name + " " + std::to_string(index) + " on '" +
                                   obj.name + "'");
    return nullptr;
}

template TweenPosition* tweenAt<TweenPosition>(eng::Object&, int);
template TweenRotation* tweenAt<TweenRotation>(eng::Object&, int);
template TweenScale* tweenAt<TweenScale>(eng::Object&, int);
template TweenAlpha* tweenAt<TweenAlpha>(eng::Object&, int);

void moveTo(eng::Object& obj, eng::Vec3 target, float duration, bool worldSpace) {
    MoveTween* m = nullptr;
    for (auto& c : obj.components())
        if (&c->classInfo() == &MoveTween::staticClass()) {
            m = static_cast<MoveTween*>(c.get());
            break;
        }
    if (!m) m = obj.addComponent<MoveTween>();
    if (!m) return;
    m->worldSpace = worldSpace;
    m->from = worldSpace ? obj.position() : obj.localPosition;
    m->to = target;
    m->duration = duration;
    m->delay = 0.f;
    m->curve = TweenCurve::Linear;
    m->style = TweenStyle::Once;
    m->playForward();
    m->resetToBeginning();
}

}  // namespace ui
