// Component basics: enable switches, timed calls by name, upward messages and routines.
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace eng {

// Timed calls and routines are forwarded to the scheduler of the owning object's scene, and those
// requests quietly do nothing while the component has no object or its object has no scene. The
// constructor makes the life token, of which other code keeps weak copies to test before touching
// a component that a handler may have destroyed. Enable switches and upward messages run handlers
// directly, so control can come back into the component before the call returns.
Component::Component() : life_(std::make_shared<char>(0)) {}

Component::~Component() {
    // Given up before the scheduler is told, so weak copies of the token already read as expired
    // during forget.
    life_.reset();
    if (object_ && object_->scene_) object_->scene_->scheduler().forget(*this);
}

const ClassInfo& Component::staticClass() {
    static ClassInfo info = [] {
        ClassInfo c;
        c.name = "Component";
        return c;
    }();
    return info;
}

Engine& Component::engine() const {
    if (object_ && object_->scene_) return object_->scene_->engine();
    // Without a scene this falls back to the current context's engine, and current() throws when
    // there is none.
    return current();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive object only the flag changes and no notice goes out.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (on) {
        Scene::sendAwakeAndEnable(*this);
    } else if (enableSent_) {
        // Cleared before the notice, so code run from onDisable already finds the earlier enable
        // closed.
        enableSent_ = false;
        Scene::notify(*this, "onDisable", &Component::onDisable);
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

// A null result makes the typed templates in the header do nothing; the error line appears only
// when there is a scene to log through.
const OpInfo* Component::typedOp(const OpKey& key, const char* what) const {
    if (const OpInfo* o = classInfo().findOp(key)) return o;
    if (object_ && object_->scene_)
        Scene::logError(object_, std::string(what) + " on " + classInfo().name + " of '" + object_->name +
                                     "': the operation is not registered with the class");
    return nullptr;
}

void Component::invoke(std::string_view op, float delay) {
    if (object_ && object_->scene_) object_->scene_->scheduler().add(*this, op, delay);
}

bool Component::isInvoking(std::string_view op) const {
    return object_ && object_->scene_ && object_->scene_->scheduler().isPending(*this, op);
}

void Component::cancelInvoke(std::string_view op) {
    if (object_ && object_->scene_) object_->scene_->scheduler().cancel(*this, op);
}

void Component::cancelInvoke() {
    if (object_ && object_->scene_) object_->scene_->scheduler().cancelAll(*this);
}

void Component::sendMessageUpwards(std::string_view op) {
    if (!object_) return;
    bool reached = false;
    std::weak_ptr<void> selfLife = life_;
    for (Object* o = object_; o; o = o->parent_) {
        // An inactive object is passed over, but the walk still goes on to its parent.
        if (!o->activeInHierarchy()) continue;
        std::weak_ptr<void> objLife = o->lifeToken();
        // A copy of the list with life tokens, since a handler may add or destroy components
        // during the loop.
        std::vector<std::pair<Component*, std::weak_ptr<void>>> comps;
        for (auto& c : o->components_) comps.emplace_back(c.get(), c->life_);
        for (auto& [c, life] : comps) {
            if (life.expired()) continue;
            const OpInfo* info = c->classInfo().findOp(op);
            if (!info || info->sig != OpInfo::Sig::None) continue;
            // Set before the call, so an operation that throws still counts as reached.
            reached = true;
            try {
                info->call(*c, {});
            } catch (const std::exception& e) {
                Scene::logError(o, "Message '" + std::string(op) + "' to " + c->classInfo().name + " on '" +
                                       o->name + "' failed: " + e.what());
            }
        }
        if (objLife.expired()) return;  // the chain went away under the message
    }
    if (!reached && !selfLife.expired())
        engine().log().warning("Message '" + std::string(op) + "' from " + classInfo().name + " on '" +
                               object_->name + "' reached no operation");
}

void Component::startRoutine(Routine routine) {
    if (object_ && object_->scene_) object_->scene_->scheduler().start(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    if (object_ && object_->scene_) object_->scene_->scheduler().stop(*this);
}

}  // namespace eng
