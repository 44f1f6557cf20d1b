// The first tray's own step: the door shuts and stays shut, oven button 1 comes alive.
#include "game/baking/CakeShaper.h"

#include "engine/BoxCollider.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/common/Messages.h"

// Docking in the shared tray code ends by calling scheduleFirstStep, which here delays
// CloseTheDoor by kFirstStepDelay. That step swaps the open door for the closed one, then tells
// the panel above to make the first knob usable and shows the hint over it.
ENG_REGISTER(CakeShaper, CakeTray) {
    r.field("doorOpen", &CakeShaper::doorOpen);
    r.field("doorClosed", &CakeShaper::doorClosed);
    r.field("buttonGesture1", &CakeShaper::buttonGesture1);
    r.op("CloseTheDoor", &CakeShaper::CloseTheDoor);
}

namespace {
// An empty reference or an object without a BoxCollider is skipped silently.
void setBoxEnabled(const eng::Ref<eng::Object>& o, bool on) {
    if (o)
        if (auto* box = o->getComponent<eng::BoxCollider>()) box->setEnabled(on);
}
}  // namespace

void CakeShaper::scheduleFirstStep() { invoke(&CakeShaper::CloseTheDoor, kFirstStepDelay); }

void CakeShaper::CloseTheDoor() {
    setShown(doorClosed, true);
    // Both doors lose their boxes, so neither answers a touch once the tray is inside.
    setBoxEnabled(doorClosed, false);
    setBoxEnabled(doorOpen, false);
    setShown(doorOpen, false);
    sendMessageUpwards(msg::ActiveButton1);
    setShown(buttonGesture1, true);
}

void CakeShaper::validate(eng::SceneCheck& check) const {
    CakeTray::validate(check);
    validateRef(check, doorOpen, "doorOpen");
    validateRef(check, doorClosed, "doorClosed");
    validateRef(check, buttonGesture1, "buttonGesture1");
}
