// Pointer and back-key input: the letterboxed screen mapping, the hit test, and the press,
// drag and click notices sent to the object that took the touch.
#include "engine/Input.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace eng {

namespace {

constexpr float kLayoutW = 1280.f, kLayoutH = 720.f;

// Runs `fn` on every component of `obj`, skipping any a previous call destroyed. A handler
// that throws is logged and the others still hear of the touch, so a press is never left
// half delivered.
template <class Fn>
void eachComponent(Object& obj, Fn fn) {
    std::vector<std::pair<Component*, std::weak_ptr<void>>> comps;
    for (auto& c : obj.components()) comps.emplace_back(c.get(), c->lifeToken());
    for (auto& [c, life] : comps) {
        if (life.expired()) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            if (Scene* s = c->object().scene())
                s->engine().log().error(c->classInfo().name + " on '" + c->object().name +
                                        "': pointer notice failed: " + e.what());
        }
    }
}

struct Best {
    Object* obj = nullptr;
    int depth = INT_MIN;
};

void hitWalk(Object& o, Vec3 world, Best& best) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) {
        auto* box = dynamic_cast<BoxCollider*>(c.get());
        if (!box || !box->enabled() || !box->touchable || !box->contains(world)) continue;
        const int d = drawDepthOf(o);
        if (!best.obj || d >= best.depth) best = {&o, d};  // later in hierarchy order wins ties
        break;
    }
    for (auto& child : o.children()) hitWalk(*child, world, best);
}

}  // namespace

int drawDepthOf(const Object& obj) {
    bool any = false;
    int best = 0;
    for (auto& c : obj.components()) {
        int d = 0;
        if (c->drawDepth(d) && (!any || d > best)) {
            best = d;
            any = true;
        }
    }
    return best;
}

Object* hitTest(const Scene& scene, Vec3 world) {
    Best best;
    for (auto& root : scene.roots()) hitWalk(*root, world, best);
    return best.obj;
}

void Input::Held::set(Object* o) {
    obj = o;
    life = o ? std::weak_ptr<void>(o->lifeToken()) : std::weak_ptr<void>();
}

Object* Input::pressedObject() const { return pressed_.get(); }
Object* Input::lastHit() const { return lastHit_.get(); }

void Input::setScreen(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
}

float Input::scale() const { return std::min(width_ / kLayoutW, height_ / kLayoutH); }

Vec3 Input::screenToWorld(float sx, float sy) const {
    const float s = scale();
    return {(sx - width_ * 0.5f) / s, (height_ * 0.5f - sy) / s, 0.f};
}

void Input::worldToScreen(Vec3 world, float& sx, float& sy) const {
    const float s = scale();
    sx = width_ * 0.5f + world.x * s;
    sy = height_ * 0.5f - world.y * s;
}

void Input::dropStalePress() {
    Object* p = pressed_.get();
    if (pressed_.obj && (!p || !p->activeInHierarchy())) {
        pressed_.set(nullptr);  // destroyed or hidden while held: no more notices
    }
}

void Input::latchKeys() {
    backDown_ = backQueued_ && !(backFilter && backFilter());
    backQueued_ = false;
}

void Input::beginFrame(Scene& scene) {
    std::vector<PointerEvent> events;
    events.swap(queued_);  // handlers may queue more; those wait for the next frame
    dropStalePress();
    for (const PointerEvent& e : events) {
        // No screen has such a point: a drag by it would carry its object off to nowhere.
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) continue;
        const Vec3 world = screenToWorld(e.x, e.y);
        if (pointerFilter && pointerFilter(e, world)) {
            if (e.kind == PointerEvent::Kind::Down) lastHit_.set(nullptr);  // the scene took no press
            // A press the scene took ends under the overlay: released, never clicked, so the
            // next touch cannot end it over the old spot.
            if (e.kind == PointerEvent::Kind::Up && held_) cancelPress(world);
            continue;
        }
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                down(scene, world);
                break;
            case PointerEvent::Kind::Move:
                move(scene, world);
                break;
            case PointerEvent::Kind::Up:
                up(scene, world);
                break;
        }
    }
}

void Input::down(const Scene& scene, Vec3 world) {
    if (held_) up(scene, pointerWorld_);  // a second down without an up: end the first press
    held_ = true;
    pointerWorld_ = world;
    updateHover(scene);  // a held pointer hovers nothing
    Object* hit = hitTest(scene, world);
    pressed_.set(hit);
    lastHit_.set(hit);
    if (hit) eachComponent(*hit, [](Component& c) { c.onPointerPress(true); });
}

void Input::updateHover(const Scene& scene) {
    Object* now = hoverEnabled_ && !held_ ? hitTest(scene, pointerWorld_) : nullptr;
    Object* was = hovered_.get();
    if (now == was) return;
    hovered_.set(now);
    if (was && was->activeInHierarchy()) eachComponent(*was, [](Component& c) { c.onPointerHover(false); });
    if (Object* n = hovered_.get()) eachComponent(*n, [](Component& c) { c.onPointerHover(true); });
}

void Input::move(const Scene& scene, Vec3 world) {
    const Vec3 delta = world - pointerWorld_;
    pointerWorld_ = world;
    if (!held_) {
        updateHover(scene);
        return;
    }
    dropStalePress();
    if (Object* p = pressed_.get()) eachComponent(*p, [delta](Component& c) { c.onPointerDrag(delta); });
}

void Input::up(const Scene& scene, Vec3 world) {
    pointerWorld_ = world;
    if (!held_) return;
    held_ = false;
    release(scene, world);
    updateHover(scene);
}

void Input::cancelPress(Vec3 world) {
    held_ = false;
    pointerWorld_ = world;
    dropStalePress();
    Object* p = pressed_.get();
    pressed_.set(nullptr);
    if (p) eachComponent(*p, [](Component& c) { c.onPointerPress(false); });
}

void Input::release(const Scene& scene, Vec3 world) {
    dropStalePress();
    Object* p = pressed_.get();
    pressed_.set(nullptr);
    if (!p) return;
    const std::weak_ptr<void> life = p->lifeToken();
    eachComponent(*p, [](Component& c) { c.onPointerPress(false); });
    if (life.expired() || !p->activeInHierarchy()) return;
    if (hitTest(scene, world) == p) eachComponent(*p, [](Component& c) { c.onPointerClick(); });
}

}  // namespace eng
