// The drag component: moves its object by the pointer's world motion while it is pressed.
#pragma once

#include "engine/Component.h"

namespace ui {

class Drag : public eng::Component {
    ENG_COMPONENT(Drag)
public:
    void onPointerDrag(eng::Vec3 worldDelta) override;
};

}  // namespace ui
