// Keeps a hand hint's pictures in step with what it points at.
#include "game/baking/HandHint.h"

#include "engine/BoxCollider.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "ui/Drag.h"
#include "ui/Picture.h"

ENG_REGISTER(HandHint, eng::Component) {
    r.field("tool", &HandHint::tool);
    r.field("after", &HandHint::after);
}

bool HandHint::pointsAtSomething() const {
    if (tool) {
        if (!tool->activeInHierarchy()) return false;
        auto* box = tool->getComponent<eng::BoxCollider>();
        auto* drag = tool->getComponent<ui::Drag>();
        if (!box || !box->enabled() || !drag || !drag->enabled()) return false;
    }
    return !(after && after->activeInHierarchy());
}

void HandHint::onEnable() { refresh(); }

void HandHint::update() { refresh(); }

void HandHint::refresh() {
    const bool on = pointsAtSomething();
    for (auto& c : object().components())  // walked in place: a steady frame allocates nothing
        if (auto* p = dynamic_cast<ui::Picture*>(c.get()); p && p->enabled() != on) p->setEnabled(on);
}
