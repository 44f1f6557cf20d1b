// The drag component: follows the pointer in world space, under any turned or scaled parent.
#include "ui/Drag.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"

namespace ui {

ENG_REGISTER(Drag, eng::Component) {}

void Drag::onPointerDrag(eng::Vec3 worldDelta) {
    if (!isActiveAndEnabled()) return;
    eng::Object& obj = object();
    obj.setPosition(obj.position() + worldDelta);
}

}  // namespace ui
