// The live scene and the template set: lifecycle notices, first runs, updates, deferred
// destroys, template copies and look-ups.
#include "engine/Scene.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/Engine.h"

namespace eng {

namespace {

using Snapshot = std::vector<std::pair<Component*, std::weak_ptr<void>>>;

// The snapshot pairs each raw pointer with the component's life token, so a caller can run notices
// that add or remove components and still tell which entries are alive. Check the token before
// touching the pointer.
Snapshot componentsOf(const Object& o) {
    Snapshot s;
    s.reserve(o.components().size());
    for (auto& c : o.components()) s.emplace_back(c.get(), c->lifeToken());
    return s;
}

std::vector<std::pair<Object*, std::weak_ptr<void>>> childrenOf(const Object& o) {
    std::vector<std::pair<Object*, std::weak_ptr<void>>> s;
    s.reserve(o.childCount());
    for (auto& c : o.children()) s.emplace_back(c.get(), c->lifeToken());
    return s;
}

std::string where(const Component& c) { return c.classInfo().name + " on '" + c.object().name + "'"; }

}  // namespace

Scene::Scene(Engine& engine) : engine_(engine), scheduler_(engine.time(), engine.log()) {}

// Teardown here sends no onDisable or onDestroy itself: it drops the routine frames and then frees
// the trees. Notices go out only through destroyNow, which destroyAll uses for live roots.
Scene::~Scene() {
    scheduler_.clear();  // routine frames go before the objects they may point into
    roots_.clear();
    templates_.clear();
}

// ---- creation -------------------------------------------------------------------------------

Object* Scene::createObject(std::string name) {
    auto o = std::make_unique<Object>(std::move(name));
    o->scene_ = this;
    Object* raw = o.get();
    roots_.push_back(std::move(o));
    structureChanged();
    return raw;
}

// Templates sit in their own list. Updates, look-ups and loads walk only roots_, so they never
// reach an object placed here.
Object* Scene::createTemplate(std::string name) {
    auto o = std::make_unique<Object>(std::move(name));
    o->scene_ = this;
    o->template_ = true;
    Object* raw = o.get();
    templates_.push_back(std::move(o));
    return raw;
}

// A child is owned by its parent's list; an object without a parent has to be searched for in both
// top-level lists. Null means no list owns it, and destroyNow then frees nothing.
std::vector<std::unique_ptr<Object>>* Scene::containerOf(const Object& o) {
    if (o.parent_) return &o.parent_->children_;
    for (auto* list : {&roots_, &templates_})
        for (auto& p : *list)
            if (p.get() == &o) return list;
    return nullptr;
}

// ---- lifecycle ------------------------------------------------------------------------------

void Scene::logError(const Object* o, const std::string& text) {
    // The object's own scene is preferred, then the current scene, then stderr, so an error from
    // an object without a scene is still reported somewhere.
    if (o && o->scene_)
        o->scene_->engine_.log().error(text);
    else if (hasCurrent())
        current().log().error(text);
    else
        std::fprintf(stderr, "[error] %s\n", text.c_str());
}

// Exceptions stop here, so one failing component does not cut short the walk that is notifying the
// others. The callback may also destroy the component or its object, which is why callers hold a
// life token and test it after this returns.
void Scene::notify(Component& c, const char* what, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        logError(c.object_, where(c) + ": " + what + " failed: " + e.what());
    } catch (...) {
        logError(c.object_, where(c) + ": " + what + " failed");
    }
}

// firstRunQueued_ keeps a component from being queued twice when it is turned off and on before
// its first run. runFirstRuns clears it when it takes the entry, which lets a component that was
// inactive at that moment queue again later.
void Scene::queueFirstRun(Component& c) {
    if (c.started_ || c.firstRunQueued_) return;
    Scene* s = c.object_ ? c.object_->scene_ : nullptr;
    if (!s) return;
    c.firstRunQueued_ = true;
    s->firstRuns_.push_back({&c, c.life_});
}

// Creation notice once, then the enable notice when enabled; the caller has checked that the
// object is active in the hierarchy.
void Scene::sendAwakeAndEnable(Component& c) {
    // Both notices may destroy the component, so the token is taken first and tested after each
    // one. The flags are set before the calls, so re-entering from inside a notice does not send
    // the same one again. A disabled component still gets awake, but no onEnable and no first run
    // until it is enabled.
    std::weak_ptr<void> life = c.life_;
    if (!c.awoken_) {
        c.awoken_ = true;
        if (c.object_->scene_) ++c.object_->scene_->awakeCount_;
        notify(c, "awake", &Component::awake);
        if (life.expired() || !c.object_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enableSent_) {
        c.enableSent_ = true;
        notify(c, "onEnable", &Component::onEnable);
        if (life.expired()) return;
        if (c.enabled_ && c.object_->activeInHierarchy()) queueFirstRun(c);
    }
}

// A subtree's components and children, held through their life tokens while a lifecycle
// walk goes over them (its notices may change the lists). They sit on stacks the scene keeps,
// one stretch per level of the walk, so turning an object on or off allocates nothing once
// the stacks have grown.
struct Scene::Stretch {
    // The entries from base up to end belong to this level. Deeper levels push above end and pop
    // their own entries before returning, so the indices stay valid. With 5 entries on the stack
    // and a list of 3, base is 5 and end is 8.
    template <class List>
    Stretch(Walk& walk, const List& list) : stack(walk), base(stack.size()) {
        for (auto& p : list) stack.push_back({p.get(), p->life_});
        end = stack.size();
    }
    // Popping in the destructor also covers the early returns in the walks. Stretches must end in
    // the reverse order of their creation, because this cuts off everything from base upwards.
    ~Stretch() { stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(base), stack.end()); }
    Stretch(const Stretch&) = delete;
    Stretch& operator=(const Stretch&) = delete;
    bool gone(size_t i) const { return stack[i].life.expired(); }
    Walk& stack;
    size_t base, end;
};

// An object without a scene has no shared stack, so the caller's local one is used for that level.
Scene::Walk& Scene::walkOf(Object& o, Walk& own) { return o.scene_ ? o.scene_->walk_ : own; }

// Components are notified before children, so a parent is awake before its descendants. Any notice
// may destroy the object or turn it off, hence the test before each step; the rest of the walk is
// then dropped.
void Scene::activateTree(Object& o) {
    std::weak_ptr<void> life = o.life_;
    Walk own;
    Walk& walk = walkOf(o, own);
    {
        Stretch comps(walk, o.components_);
        for (size_t i = comps.base; i < comps.end; ++i) {
            if (life.expired() || !o.activeInHierarchy()) return;
            // The entry is looked up by index each time rather than held by reference, since a
            // nested walk may grow the stack and move its storage.
            if (!comps.gone(i)) sendAwakeAndEnable(*static_cast<Component*>(walk[i].item));
        }
    }
    Stretch children(walk, o.children_);
    for (size_t i = children.base; i < children.end; ++i) {
        if (life.expired() || !o.activeInHierarchy()) return;
        auto* child = static_cast<Object*>(walk[i].item);
        // A child that an earlier notice moved to another parent is skipped, because it no longer
        // belongs to this walk. A child switched off itself keeps its whole subtree dormant.
        if (!children.gone(i) && child->active_ && child->parent_ == &o) activateTree(*child);
    }
}

void Scene::deactivateTree(Object& o) {
    std::weak_ptr<void> life = o.life_;
    Walk own;
    Walk& walk = walkOf(o, own);
    {
        Stretch comps(walk, o.components_);
        for (size_t i = comps.base; i < comps.end; ++i) {
            if (life.expired() || o.activeInHierarchy()) return;
            if (comps.gone(i)) continue;
            auto* c = static_cast<Component*>(walk[i].item);
            // Routines stop before onDisable is sent, and also for components that are disabled,
            // since it is the object going inactive that ends them. The enableSent_ test below
            // pairs each onDisable with an earlier onEnable.
            if (o.scene_) o.scene_->scheduler_.stop(*c);
            if (c->enableSent_) {
                c->enableSent_ = false;
                notify(*c, "onDisable", &Component::onDisable);
            }
        }
    }
    Stretch children(walk, o.children_);
    for (size_t i = children.base; i < children.end; ++i) {
        if (life.expired() || o.activeInHierarchy()) return;
        auto* child = static_cast<Object*>(walk[i].item);
        if (!children.gone(i) && child->parent_ == &o) deactivateTree(*child);
    }
}

// ---- frame phases ---------------------------------------------------------------------------

void Scene::runFirstRuns() {
    // A first run may enable or create more components; they run in this same pass.
    for (int pass = 0; !firstRuns_.empty(); ++pass) {
        // Passes 0 to 10000 run; after that the queue is left as it is, so its entries are taken
        // up by the next call.
        if (pass > 10000) {
            engine_.log().error("First runs keep queueing more first runs; the rest wait a frame");
            return;
        }
        // The queue and the batch trade their room, so queueing first runs allocates nothing
        // once both have grown.
        std::vector<FirstRun> batch;
        batch.swap(firstRunBatch_);
        batch.clear();
        // The entries move to a local vector before any of them runs, so a start that queues more
        // work appends to firstRuns_ without disturbing the loop. GiveBack hands the room back at
        // the end of the pass, however the loop is left, keeping the larger of the two buffers.
        batch.swap(firstRuns_);
        struct GiveBack {
            std::vector<FirstRun>& from;
            std::vector<FirstRun>& to;
            ~GiveBack() {
                from.clear();
                if (to.capacity() < from.capacity()) to.swap(from);
            }
        } giveBack{batch, firstRunBatch_};
        for (auto& f : batch) {
            if (f.life.expired()) continue;
            Component& c = *f.c;
            c.firstRunQueued_ = false;
            if (c.started_ || !c.isActiveAndEnabled()) continue;  // queued again when enabled
            // An object already marked for destroy (a reloaded scene's second manager removes
            // itself on creation) goes at the end of the frame without ever running.
            if (c.object_->destroyPending_) continue;
            // This is set before the call, so a start that throws is logged once and not retried,
            // and the component still takes part in updates.
            c.started_ = true;
            notify(c, "start", &Component::start);
        }
    }
}

// The update list is gathered with plain recursion into room kept between frames: a
// self-calling std::function per object would cost a call through it for every object.
void Scene::gatherUpdates(const Object& o, Snapshot& out) {
    // Stopping at the first inactive object leaves out its whole subtree, so there is no need to
    // climb the parents of each component.
    if (!o.active_) return;
    for (auto& c : o.components_)
        if (c->started_ && c->enabled_ && c->classInfo().updates) out.emplace_back(c.get(), c->life_);
    for (auto& child : o.children_) gatherUpdates(*child, out);
}

// The list is fixed before the first update runs: components that become ready during the pass
// wait for the next one. Those destroyed or disabled by an earlier update are caught by the second
// check just before their call.
void Scene::runUpdates() {
    Snapshot list;
    list.swap(updateScratch_);  // a nested pass (none today) would simply start empty
    list.clear();
    for (auto& r : roots_) gatherUpdates(*r, list);
    for (auto& [c, life] : list)
        if (!life.expired() && c->started_ && c->isActiveAndEnabled())
            notify(*c, "update", &Component::update);
    list.clear();
    updateScratch_.swap(list);
}

// ---- destroys -------------------------------------------------------------------------------

void Scene::destroy(Object* obj) {
    // Only the flag and the queue entry are set here; the object stays in the tree, with its
    // notices unsent, until flushDestroys. The flag also keeps a second request for the same
    // object out of the queue.
    if (!obj || obj->destroyPending_) return;
    if (obj->scene_ && obj->scene_ != this) {
        obj->scene_->destroy(obj);
        return;
    }
    obj->destroyPending_ = true;
    pendingDestroy_.push_back({obj, obj->life_});
}

// The whole subtree is flagged before any notice goes out, so further destroy requests for its
// members are ignored and their queued first runs are dropped.
void Scene::markDestroying(Object& o) {
    o.destroying_ = true;
    o.destroyPending_ = true;
    for (auto& c : o.children_) markDestroying(*c);
}

// Children are notified before their parent. Within one object every onDisable goes out before the
// first onDestroy, and the component list is taken afresh in between because onDisable may have
// changed it. Components that never awoke get no onDestroy.
void Scene::destroyNotices(Object& o) {
    for (auto& [child, life] : childrenOf(o))
        if (!life.expired()) destroyNotices(*child);
    for (auto& [c, life] : componentsOf(o)) {
        if (life.expired()) continue;
        scheduler_.stop(*c);
        if (c->enableSent_) {
            c->enableSent_ = false;
            notify(*c, "onDisable", &Component::onDisable);
        }
    }
    for (auto& [c, life] : componentsOf(o)) {
        if (life.expired() || !c->awoken_) continue;
        c->awoken_ = false;
        notify(*c, "onDestroy", &Component::onDestroy);
    }
}

void Scene::destroyNow(Object* obj) {
    if (!obj) return;
    std::weak_ptr<void> life = obj->life_;
    markDestroying(*obj);
    destroyNotices(*obj);
    structureChanged();
    // A notice may already have freed the object through a nested destroy, so obj must not be
    // touched before this test.
    if (life.expired()) return;
    std::unique_ptr<Object> holder;
    if (auto* list = containerOf(*obj)) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == obj; });
        if (it != list->end()) {
            // Ownership leaves the list before the object is freed, so destructors that run during
            // the reset do not find a half-erased entry in it.
            holder = std::move(*it);
            list->erase(it);
        }
    }
    holder.reset();
}

void Scene::flushDestroys() {
    for (int pass = 0; !pendingDestroy_.empty(); ++pass) {
        if (pass > 10000) {
            engine_.log().error("Destroys keep queueing more destroys; the rest wait a frame");
            return;
        }
        std::vector<Held> batch;
        batch.swap(pendingDestroy_);
        // The full batch is marked before the first object goes, so a notice from one sees the
        // others as being destroyed too. If a parent and its child are both queued, parent first,
        // the child is freed along with it and its expired token skips the second destroy.
        for (auto& h : batch)
            if (!h.life.expired()) markDestroying(*h.obj);
        for (auto& h : batch)
            if (!h.life.expired()) destroyNow(h.obj);
    }
}

void Scene::destroyAll() {
    for (auto& r : roots_) markDestroying(*r);
    // Objects created by destroy notices go too, in later rounds (a bounded number of them).
    std::vector<std::pair<Object*, std::weak_ptr<void>>> list;
    // Rounds 0 to 100 make at most 101 sweeps, so notices that keep creating roots cannot hold
    // this loop forever.
    for (int round = 0; !roots_.empty() && round <= 100; ++round) {
        list.clear();
        for (auto& r : roots_) list.emplace_back(r.get(), r->life_);
        for (auto& [o, life] : list)
            if (!life.expired()) destroyNow(o);
    }
    pendingDestroy_.clear();
    firstRuns_.clear();
}

void destroy(Object* obj) {
    if (obj && obj->scene()) obj->scene()->destroy(obj);
}

// ---- template copies ------------------------------------------------------------------------

std::unique_ptr<Object> Scene::cloneTree(const Object& src,
                                         std::vector<std::pair<const Object*, Object*>>& objects,
                                         std::vector<std::pair<const Component*, Component*>>& comps) {
    // Only the structure and the object's own values are copied here; component fields follow in
    // instantiate, once every pair is known. The raw pointers recorded in the pairs stay valid
    // when the owning pointers are moved into the tree.
    auto copy = std::make_unique<Object>(src.name);
    copy->scene_ = this;
    copy->template_ = true;  // dormant until the copy is complete and placed
    copy->tag = src.tag;
    copy->active_ = src.active_;
    copy->localPosition = src.localPosition;
    copy->localRotation = src.localRotation;
    copy->localScale = src.localScale;
    objects.emplace_back(&src, copy.get());
    for (auto& c : src.components_) {
        const ClassInfo& cls = c->classInfo();
        std::unique_ptr<Component> made = cls.make ? cls.make() : nullptr;
        if (!made) {
            engine_.log().error("Component " + cls.name + " of '" + src.name + "' cannot be copied");
            // The skipped component gets no pair, so the later copying steps pass over it while
            // the rest of the tree is still copied.
            continue;
        }
        made->object_ = copy.get();
        made->enabled_ = c->enabled_;
        comps.emplace_back(c.get(), made.get());
        copy->components_.push_back(std::move(made));
    }
    for (auto& child : src.children_) {
        auto cc = cloneTree(*child, objects, comps);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

// The order matters: fields are copied first, then references are redirected, then afterCopy runs,
// and only then is the copy placed and activated. An awake in the copy therefore sees a finished
// tree.
Object* Scene::instantiate(const Object& source, Object* parent, bool worldStays) {
    std::vector<std::pair<const Object*, Object*>> objects;
    std::vector<std::pair<const Component*, Component*>> comps;
    std::unique_ptr<Object> copy = cloneTree(source, objects, comps);

    for (auto& [from, to] : comps)
        for (const FieldInfo* f : from->classInfo().allFields()) {
            if (!f->copy) continue;
            try {
                f->copy(*from, *to);
            } catch (const std::exception& e) {
                engine_.log().error("Copying " + from->classInfo().name + "." + f->name +
                                    " failed: " + e.what());
            }
        }

    std::unordered_map<const Object*, Object*> map(objects.begin(), objects.end());
    for (auto& [from, to] : comps)
        for (const FieldInfo* f : to->classInfo().allFields()) {
            if (!f->forEachRef) continue;
            f->forEachRef(*to, [&](RefBase& r) {
                auto it = map.find(r.targetObject());
                // References to objects inside the source tree are turned to their counterparts in
                // the copy. Those pointing outside it, or at nothing, are not in the map and stay
                // as copied.
                if (it != map.end()) r.retarget(it->second, r.targetComponent());
            });
        }

    for (auto& [from, to] : comps) {
        try {
            to->afterCopy(*from);
        } catch (const std::exception& e) {
            logError(to->object_, where(*to) + ": afterCopy failed: " + e.what());
        }
    }

    Object* raw = copy.get();
    structureChanged();
    const Vec3 wp = source.position();
    const Quat wr = source.rotation();
    const Vec3 ws = source.lossyScale();
    std::function<void(Object&)> wake = [&](Object& o) {
        o.template_ = false;
        for (auto& c : o.children_) wake(*c);
    };
    // A copy placed under a template stays a template itself, and one without a parent always goes
    // live.
    const bool live = parent ? !parent->template_ : true;
    if (live) wake(*raw);
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(copy));
    else
        (live ? roots_ : templates_).push_back(std::move(copy));
    // The world placement is written after the parent is set, so it is worked out against the new
    // parent. Scale is divided per axis: a source scale of 2 under a parent scale of 4 gives a
    // local 0.5, and a parent scale of 0 gives 0 instead of a division by zero.
    if (worldStays) {
        raw->setPosition(wp);
        raw->setRotation(wr);
        const Vec3 ps = parent ? parent->lossyScale() : Vec3{1.f, 1.f, 1.f};
        auto div = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
        raw->localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    if (raw->activeInHierarchy()) activateTree(*raw);
    return raw;
}

// ---- look-ups -------------------------------------------------------------------------------

void Scene::forEach(const std::function<void(Object&)>& fn) const {
    // The callback may destroy objects, so each is tested by token before the walk goes on.
    // Children are listed after the callback has run on their parent, so ones it adds are visited;
    // roots added during the walk are not. Inactive objects are visited too.
    std::function<void(Object&)> walk = [&](Object& o) {
        std::weak_ptr<void> life = o.life_;
        fn(o);
        if (life.expired()) return;
        for (auto& [child, clife] : childrenOf(o))
            if (!clife.expired()) walk(*child);
    };
    std::vector<std::pair<Object*, std::weak_ptr<void>>> roots;
    for (auto& r : roots_) roots.emplace_back(r.get(), r->life_);
    for (auto& [r, life] : roots)
        if (!life.expired()) walk(*r);
}

// Look-ups walk with plain recursion: game code may look things up every frame, and a
// self-calling std::function would allocate on each call.
Component* Scene::findIn(const Object& o, const ClassInfo& cls, bool includeInactive) {
    // Activity here means the object's own flag, tested on the way down; a component's enabled
    // flag is not considered. The first match in depth-first order wins, with an object's own
    // components ahead of its children's.
    if (!includeInactive && !o.active_) return nullptr;
    for (auto& c : o.components_)
        if (c->classInfo().isA(cls)) return c.get();
    for (auto& child : o.children_)
        if (Component* found = findIn(*child, cls, includeInactive)) return found;
    return nullptr;
}

Component* Scene::findObjectOfType(const ClassInfo& cls, bool includeInactive) const {
    for (auto& r : roots_)
        if (Component* found = findIn(*r, cls, includeInactive)) return found;
    return nullptr;
}

// An object with two matching components appears twice in the result. The pointers carry no life
// token, so they hold only until something destroys their components.
std::vector<Component*> Scene::findObjectsOfType(const ClassInfo& cls, bool includeInactive) const {
    std::vector<Component*> out;
    std::function<void(const Object&)> walk = [&](const Object& o) {
        if (!includeInactive && !o.active_) return;
        for (auto& c : o.components_)
            if (c->classInfo().isA(cls)) out.push_back(c.get());
        for (auto& child : o.children_) walk(*child);
    };
    for (auto& r : roots_) walk(*r);
    return out;
}

int Scene::countWithTag(const std::string& tag) const {
    // Inactive objects count. One that is merely queued for destroy still counts as well, because
    // destroying_ is not set until the flush begins.
    int n = 0;
    forEach([&](Object& o) {
        if (!o.destroying_ && o.tag == tag) ++n;
    });
    return n;
}

Object* Scene::firstActiveIn(Object& o, const std::function<bool(const Object&)>& match) {
    // An inactive object hides its whole subtree, even where a descendant's own flag is on. A
    // parent is tried before its children.
    if (!o.active_) return nullptr;
    if (match(o)) return &o;
    for (auto& c : o.children_)
        if (Object* found = firstActiveIn(*c, match)) return found;
    return nullptr;
}

Object* Scene::findFirstActive(const std::function<bool(const Object&)>& match) const {
    for (auto& r : roots_)
        if (Object* found = firstActiveIn(*r, match)) return found;
    return nullptr;
}

Object* Scene::findWithTag(const std::string& tag) const {
    return findFirstActive([&](const Object& o) { return o.tag == tag; });
}

Object* Scene::findByName(const std::string& name) const {
    return findFirstActive([&](const Object& o) { return o.name == name; });
}

// ---- scene loads ----------------------------------------------------------------------------

void Scene::load(const std::function<void(Scene&)>& build) {
    std::vector<std::pair<Object*, std::weak_ptr<void>>> list;
    // The keep flag is read on roots only; setting it on a child does not save that child when its
    // root goes.
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad) list.emplace_back(r.get(), r->life_);
    for (auto& [o, life] : list)
        if (!life.expired()) markDestroying(*o);
    for (auto& [o, life] : list)
        if (!life.expired()) destroyNow(o);
    // The new content is built after the old roots are gone, so look-ups made while building find
    // only kept objects and ones created since the list was taken.
    if (build) build(*this);
}

}  // namespace eng
