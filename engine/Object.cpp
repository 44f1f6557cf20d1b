// Scene objects: active flags, parenting with world placement, transforms and components.
#include "engine/Object.h"

#include <algorithm>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace eng {

namespace {

// A scale of 0 on an axis cannot be undone; giving 0 keeps infinities and NaNs out of the local
// values.
float safeDiv(float a, float b) { return b == 0.f ? 0.f : a / b; }
Vec3 divided(Vec3 a, Vec3 b) { return {safeDiv(a.x, b.x), safeDiv(a.y, b.y), safeDiv(a.z, b.z)}; }

void setTemplateFlag(Object& o, bool on, void (*set)(Object&, bool)) {
    set(o, on);
    for (auto& c : o.children()) setTemplateFlag(*c, on, set);
}

}  // namespace

Object::Object(std::string n) : name(std::move(n)), life_(std::make_shared<char>(0)) {}

Object::~Object() {
    life_.reset();  // references read empty from here on
    // Children go before this object's own components; left to the order of the members, the
    // components would go first.
    children_.clear();
    components_.clear();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || o->template_) return false;
    return true;
}

// The lifecycle runs only when the state seen through the parents changes: switching on a child of
// an inactive parent sets active_, but `was` and `now` are both false, so neither tree call is
// made.
void Object::setActive(bool on) {
    if (active_ == on) return;
    const bool was = activeInHierarchy();
    active_ = on;
    const bool now = activeInHierarchy();
    if (!was && now)
        Scene::activateTree(*this);
    else if (was && !now)
        Scene::deactivateTree(*this);
}

bool Object::isTemplate() const { return template_; }

void Object::setParent(Object* newParent, bool worldStays) {
    if (newParent == parent_) return;
    // Walking up from the new parent meets this object if the move would close a loop, in which
    // the upward walks of activeInHierarchy() and world() would never end.
    for (const Object* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Scene::logError(this,
                            "Object '" + name + "' cannot become a child of itself or of its own child");
            return;
        }
    }
    Scene* home = scene_ ? scene_ : (newParent ? newParent->scene_ : nullptr);
    // These are read while the old parent is still linked; once parent_ changes they would give
    // the placement under the new one.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    const bool was = activeInHierarchy();

    std::unique_ptr<Object> self;
    if (auto* from = home ? home->containerOf(*this) : nullptr) {
        auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == this; });
        if (it != from->end()) {
            self = std::move(*it);
            from->erase(it);
        }
    }
    // Nothing has been changed yet, so this return leaves the object where it was.
    if (!self) {
        Scene::logError(this, "Object '" + name + "' is not in a scene and cannot be moved");
        return;
    }
    parent_ = newParent;
    home->structureChanged();
    // A moved subtree takes the new parent's template flag; an object made a root keeps its own,
    // which picks the list it joins below.
    const bool templ = newParent ? newParent->template_ : template_;
    setTemplateFlag(*this, templ, [](Object& o, bool t) { o.template_ = t; });
    if (newParent) {
        scene_ = newParent->scene_;
        newParent->children_.push_back(std::move(self));
    } else {
        (templ ? home->templates_ : home->roots_).push_back(std::move(self));
    }
    if (worldStays) {
        setPosition(wp);
        setRotation(wr);
        localScale = parent_ ? divided(ws, parent_->lossyScale()) : ws;
    }
    const bool now = activeInHierarchy();
    if (!was && now)
        Scene::activateTree(*this);
    else if (was && !now)
        Scene::deactivateTree(*this);
}

Object* Object::findChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

namespace {

// Stamps are unique over the whole program, so a child can tell its parent's transform from
// an earlier one, even when a new parent came to live at the address of an old one.
uint64_t nextStamp() {
    // Counting starts at 1, which leaves 0 for a transform that was never made.
    static uint64_t last = 0;
    return ++last;
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

const Object::World& Object::world() const {
    // The parent is brought up to date first, by recursion. If it was rebuilt, its new stamp
    // differs from the parentStamp kept here, so this object is rebuilt too; direct writes to the
    // local fields are caught by comparing them with their copies.
    const World* up = parent_ ? &parent_->world() : nullptr;
    World& w = world_;
    const uint64_t parentStamp = up ? up->stamp : 0;
    if (w.stamp != 0 && w.parent == parent_ && w.parentStamp == parentStamp &&
        sameBits(w.localPosition, localPosition) && sameBits(w.localRotation, localRotation) &&
        sameBits(w.localScale, localScale))
        return w;
    w.localPosition = localPosition;
    w.localRotation = localRotation;
    w.localScale = localScale;
    w.parent = parent_;
    w.parentStamp = parentStamp;
    if (up) {
        // Scale, rotate, then shift: local (1, 0, 0) under a parent at (10, 0, 0) with scale 2,
        // turned 90 degrees about z, becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
        w.position = up->position + up->rotation.rotate(up->scale.scaled(localPosition));
        w.rotation = up->rotation * localRotation;
        w.scale = up->scale.scaled(localScale);
    } else {
        w.position = localPosition;
        w.rotation = localRotation;
        w.scale = localScale;
    }
    w.stamp = nextStamp();
    return w;
}

Vec3 Object::position() const { return world().position; }

void Object::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const World& up = parent_->world();
    // The steps of world() are undone in reverse: with the parent of the example there, (10, 2, 0)
    // goes to (0, 2, 0), then (2, 0, 0), and the division gives (1, 0, 0).
    const Vec3 rel = up.rotation.inverse().rotate(world - up.position);
    localPosition = divided(rel, up.scale);
}

Quat Object::rotation() const { return world().rotation; }

void Object::setRotation(Quat world) {
    // This solves parent * local = world for local; inverse() only flips signs, so the parent's
    // rotation must have unit length.
    localRotation = parent_ ? parent_->rotation().inverse() * world : world;
}

Vec3 Object::lossyScale() const { return world().scale; }

void Object::positionAndScale(Vec3& position, Vec3& scale) const {
    const World& w = world();
    position = w.position;
    scale = w.scale;
}

Vec3 Object::toWorld(Vec3 local) const {
    const World& w = world();
    return w.position + w.rotation.rotate(w.scale.scaled(local));
}

Vec3 Object::toLocal(Vec3 world) const {
    const World& w = this->world();
    return divided(w.rotation.inverse().rotate(world - w.position), w.scale);
}

Component* Object::addComponent(const ClassInfo& cls) {
    std::unique_ptr<Component> made = cls.make ? cls.make() : nullptr;
    if (!made) {
        Scene::logError(
            this, "Component " + cls.name + " cannot be added to '" + name + "': the class is abstract");
        return nullptr;
    }
    Component* c = made.get();
    c->object_ = this;
    components_.push_back(std::move(made));
    if (scene_) scene_->structureChanged();
    // The component is linked and listed before these calls, so it can already reach its object in
    // them. On an inactive object or a template they are not made here.
    if (activeInHierarchy()) Scene::sendAwakeAndEnable(*c);
    return c;
}

Component* Object::getComponent(const ClassInfo& cls) const {
    for (auto& c : components_)
        if (c->classInfo().isA(cls)) return c.get();
    return nullptr;
}

}  // namespace eng
