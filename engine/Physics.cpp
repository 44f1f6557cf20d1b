// The contact pass: every trigger collider against every other live collider, once per
// 0.02 s of game time. Handlers may switch colliders off, hide or destroy objects, so each
// pass works on the colliders switched on when it began and checks liveness before every
// notice. The colliders of the scene are kept in hierarchy order between passes, and the
// contact tables keep their room, so a steady pass allocates nothing.
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace eng {

namespace {

// Accumulated float frame times land a hair short of a whole step; this keeps 0.02 s frames
// at one pass each.
constexpr double kStep = Time::physicsStep;
constexpr double kTolerance = 1e-6;
// Five seconds of steps; no real frame is longer.
constexpr int kMaxPassesPerFrame = 250;

bool sameTarget(const std::weak_ptr<void>& w, const std::shared_ptr<void>& s) {
    return !w.expired() && !w.owner_before(s) && !s.owner_before(w);
}

}  // namespace

bool Physics::Entry::alive() const { return !life.expired() && collider->live(); }

void Physics::step(Scene& scene, float gameDt) {
    // Clock speed 0 (or a bad frame time): contacts stand still.
    if (!(gameDt > 0.f) || !std::isfinite(gameDt)) return;
    clock_ += gameDt;
    int passes = 0;
    while (clock_ >= kStep - kTolerance) {
        if (++passes > kMaxPassesPerFrame) {
            clock_ = 0.0;  // a frame of several seconds (a stall): let the rest go
            break;
        }
        clock_ -= kStep;
        pass(scene);
    }
}

void Physics::forget(const BoxCollider* c) {
    std::erase_if(touching_, [c](const Contact& k) { return k.key.first == c || k.key.second == c; });
}

bool Physics::lasted(const Key& key, const BoxCollider& trigger, const BoxCollider& other) const {
    auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                               [](const Contact& c, const Key& k) { return c.key < k; });
    if (it == touching_.end() || it->key != key) return false;
    return sameTarget(it->trigger, trigger.lifeToken()) && sameTarget(it->other, other.lifeToken()) &&
           it->triggerEpoch == trigger.contactEpoch() && it->otherEpoch == other.contactEpoch();
}

void Physics::collect(const Object& o) {
    const ClassInfo& box = BoxCollider::staticClass();
    for (auto& c : o.components())
        if (c->classInfo().isA(box)) entries_.push_back({static_cast<BoxCollider*>(c.get()), c->lifeToken()});
    for (auto& child : o.children()) collect(*child);
}

void Physics::refresh(Scene& scene) {
    if (scene_ == &scene && structure_ == scene.structureVersion()) return;
    scene_ = &scene;
    structure_ = scene.structureVersion();
    entries_.clear();
    for (auto& root : scene.roots()) collect(*root);
}

// Tells every component of `receiver`'s object about `other`, as long as both still exist.
void Physics::notify(const Entry& receiver, const Entry& other, Notice kind) {
    if (receiver.life.expired() || other.life.expired()) return;
    receivers_.clear();
    for (auto& c : receiver.collider->object().components()) receivers_.emplace_back(c.get(), c->lifeToken());
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Component* c = receivers_[i].first;
        if (receivers_[i].second.expired() || other.life.expired()) continue;
        // A handler that throws is logged; the pass goes on, so the contact table stays true.
        try {
            if (kind == Notice::Enter)
                c->onTriggerEnter(*other.collider);
            else
                c->onTriggerStay(*other.collider);
        } catch (const std::exception& e) {
            if (Scene* s = c->object().scene())
                s->engine().log().error(c->classInfo().name + " on '" + c->object().name +
                                        "': contact notice failed: " + e.what());
        }
    }
    receivers_.clear();
}

void Physics::pass(Scene& scene) {
    refresh(scene);
    // Colliders a handler switches on during the pass wait for the next one. Each box is read
    // once here; until a handler runs nothing can move, switch off or go, so the checks
    // below use what was read. After one has run, every check looks again.
    for (Entry& e : entries_) {
        e.live = e.alive();
        if (e.live) e.collider->worldBounds(e.x0, e.y0, e.x1, e.y1);
    }
    bool handled = false;
    now_.clear();
    // Handlers cannot reach this list (the scene's structure may change under them, which
    // only the next pass sees), so it is walked by index without a copy.
    const size_t n = entries_.size();
    for (size_t ti = 0; ti < n; ++ti) {
        const Entry& t = entries_[ti];
        if (!t.live || (handled && !t.alive()) || !t.collider->isTrigger) continue;
        for (size_t oi = 0; oi < n; ++oi) {
            const Entry& o = entries_[oi];
            if (handled && !t.alive()) break;  // a handler switched this trigger off
            if (oi == ti || !o.live || (handled && !o.alive()) ||
                &o.collider->object() == &t.collider->object())
                continue;
            const bool meet = handled ? t.collider->overlaps(*o.collider)
                                      : BoxCollider::overlap(t.x0, t.y0, t.x1, t.y1, o.x0, o.y0, o.x1, o.y1);
            if (!meet) continue;
            const Key key{t.collider, o.collider};
            const bool stay = lasted(key, *t.collider, *o.collider);
            notify(t, o, stay ? Notice::Stay : Notice::Enter);
            handled = true;
            // Record the contact as it stands after the handlers ran: a collider they switched
            // off has a new epoch, so the contact begins again once it is back.
            if (t.alive() && o.alive())
                now_.push_back({key, t.life, o.life, t.collider->contactEpoch(), o.collider->contactEpoch()});
        }
    }
    std::sort(now_.begin(), now_.end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });
    touching_.swap(now_);
    now_.clear();
}

}  // namespace eng
