// Tap and press bindings: the pointer's events run the bindings of their object, each one's
// operation resolved when the scene loaded.
#include "ui/Bindings.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Message.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "ui/Button.h"
#include "ui/Picture.h"

namespace ui {

namespace {

void logError(const eng::Binding& b, const std::string& text) {
    if (eng::hasCurrent()) eng::current().log().error("Binding " + b.label() + ": " + text);
}

}  // namespace

ENG_REGISTER(Bindings, eng::Component) { r.field("bindings", &Bindings::bindings); }

void runBinding(const eng::Binding& b, eng::Component& owner, bool flag) {
    if (b.message) {
        owner.sendMessageUpwards(*b.message);
        return;
    }
    if (!b.target) {
        logError(b, "the target object is missing");
        return;
    }
    std::string error;
    eng::Binding made;  // a binding set up in code has not met the scene loader
    const eng::Binding* bound = &b;
    if (!b.resolved()) {
        made = b;
        if (!eng::resolveBinding(made, error)) {
            logError(b, error);
            return;
        }
        bound = &made;
    }
    eng::Component* comp = eng::boundComponent(*bound, error);
    if (!comp) {
        logError(b, error);
        return;
    }
    bound->boundOp->call(*comp, eng::OpArgs{b.arg.get(), flag, b.number});
}

bool Bindings::isButton() const {
    for (const eng::Binding& b : bindings)
        if (b.event == eng::BindingEvent::Click) return true;
    return false;
}

void Bindings::squeeze(bool down) {
    auto* picture = object().getComponent<Picture>();
    if (down) {
        if (squeezed_ || !picture || !isActiveAndEnabled() || !isButton()) return;
        if (const Button* b = object().getComponent<Button>();
            b && b->enabled() && b->pressedSprite.name != b->normalSprite.name)
            return;  // the press picture answers the finger
        restW_ = picture->width;
        restH_ = picture->height;
        picture->width = restW_ * kSqueeze;
        picture->height = restH_ * kSqueeze;
        squeezed_ = true;
        return;
    }
    if (!squeezed_) return;
    squeezed_ = false;
    // Given back only if nothing else has resized the picture meanwhile.
    if (picture && picture->width == restW_ * kSqueeze && picture->height == restH_ * kSqueeze) {
        picture->width = restW_;
        picture->height = restH_;
    }
}

void Bindings::onDisable() { squeeze(false); }

void Bindings::onPointerPress(bool down) {
    squeeze(down);
    fire(eng::BindingEvent::Press, down);
    fire(down ? eng::BindingEvent::Down : eng::BindingEvent::Up, down);
}

void Bindings::onPointerClick() { fire(eng::BindingEvent::Click); }

void Bindings::awake() { firing_ = bindings; }

void Bindings::fire(eng::BindingEvent event, bool flag) {
    if (!isActiveAndEnabled()) return;
    if (const Button* button = object().getComponent<Button>(); button && !button->isEnabled) return;
    // An operation may change this list or destroy this component: run from a copy and stop
    // once the component is gone. The outermost fire copies into kept room.
    std::vector<eng::Binding> nested;
    std::vector<eng::Binding>& list = firingDepth_ == 0 ? firing_ : nested;
    list.assign(bindings.begin(), bindings.end());
    const std::weak_ptr<void> life = lifeToken();
    struct Depth {
        int& depth;
        const std::weak_ptr<void>& life;
        ~Depth() {
            if (!life.expired()) --depth;  // a component that has gone keeps no count
        }
    } depth{++firingDepth_, life};
    for (const eng::Binding& b : list) {
        if (life.expired()) return;  // this component is gone, and its room with it
        if (b.event == event) runBinding(b, *this, flag);
    }
}

}  // namespace ui
