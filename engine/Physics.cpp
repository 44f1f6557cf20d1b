// The contact pass: every trigger collider against every other live collider, once per
// 0.02 s of game time. Handlers may switch colliders off, hide or destroy objects, so each
// pass works on a snapshot and checks liveness before every notice.
#include "engine/Physics.h"

#include <cmath>
#include <vector>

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

using Entry = Physics::Entry;

bool sameTarget(const std::weak_ptr<void>& w, const std::shared_ptr<void>& s) {
    return !w.expired() && !w.owner_before(s) && !s.owner_before(w);
}

void collect(Object& o, std::vector<Entry>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
        if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->enabled())
            out.push_back({box, box->lifeToken()});
    for (auto& child : o.children()) collect(*child, out);
}

enum class Notice { Enter, Stay };

// Tells every component of `receiver`'s object about `other`, as long as both still exist.
void notify(const Entry& receiver, const Entry& other, Notice kind) {
    if (receiver.life.expired() || other.life.expired()) return;
    std::vector<std::pair<Component*, std::weak_ptr<void>>> comps;
    for (auto& c : receiver.collider->object().components()) comps.emplace_back(c.get(), c->lifeToken());
    for (auto& [c, life] : comps) {
        if (life.expired() || other.life.expired()) continue;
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
    for (auto it = touching_.begin(); it != touching_.end();)
        it = (it->first.first == c || it->first.second == c) ? touching_.erase(it) : std::next(it);
}

bool Physics::lasted(const Key& key, const BoxCollider& trigger, const BoxCollider& other) const {
    auto it = touching_.find(key);
    if (it == touching_.end()) return false;
    const Contact& was = it->second;
    return sameTarget(was.trigger, trigger.lifeToken()) && sameTarget(was.other, other.lifeToken()) &&
           was.triggerEpoch == trigger.contactEpoch() && was.otherEpoch == other.contactEpoch();
}

void Physics::pass(Scene& scene) {
    std::vector<Entry> all;
    all.swap(entries_);
    all.clear();
    for (auto& root : scene.roots()) collect(*root, all);

    std::map<Key, Contact> now;
    for (const Entry& t : all) {
        if (!t.alive() || !t.collider->isTrigger) continue;
        for (const Entry& o : all) {
            if (!t.alive()) break;  // a handler switched this trigger off
            if (&o == &t || !o.alive() || &o.collider->object() == &t.collider->object()) continue;
            if (!t.collider->overlaps(*o.collider)) continue;
            const Key key{t.collider, o.collider};
            const bool stay = lasted(key, *t.collider, *o.collider);
            notify(t, o, stay ? Notice::Stay : Notice::Enter);
            // Record the contact as it stands after the handlers ran: a collider they switched
            // off has a new epoch, so the contact begins again once it is back.
            if (t.alive() && o.alive())
                now[key] = {t.life, o.life, t.collider->contactEpoch(), o.collider->contactEpoch()};
        }
    }
    touching_ = std::move(now);
    all.clear();
    entries_.swap(all);
}

}  // namespace eng
