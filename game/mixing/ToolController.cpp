// Spring-back of a draggable tool and the capture of its start pose.
#include "game/mixing/ToolController.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"

ENG_REGISTER(ToolController, eng::Component) {
    r.field("initialPosition", &ToolController::initialPosition);
    r.field("initialRotation", &ToolController::initialRotation);
    r.field("startPos", &ToolController::startPos);
    r.field("isPress", &ToolController::isPress);
    r.field("initial_pos_flag", &ToolController::initial_pos_flag);
    r.op("OnPress", &ToolController::OnPress);
    r.op("SeeToolInitialPosition", &ToolController::SeeToolInitialPosition);
    r.op("SetStartPosition", &ToolController::SetStartPosition);
}

void ToolController::capturePose() {
    initialPosition = object().localPosition;
    initialRotation = object().localRotation;
}

void ToolController::start() {
    if (!initial_pos_flag) return;
    capturePose();
    invoke(&ToolController::SetStartPosition, 1.f);
}

void ToolController::SeeToolInitialPosition() {
    capturePose();
    invoke(&ToolController::SetStartPosition, 2.f);
}

void ToolController::update() {
    if (isPress) return;
    eng::Vec3 p = object().localPosition;
    p.x = p.x + (startPos.x - p.x) * kGlide;
    p.y = p.y + (startPos.y - p.y) * kGlide;
    object().localPosition = p;
    // An all-zero rest rotation means nothing was ever captured; it is no rotation at all,
    // so the tool keeps the one it has.
    const eng::Quat& q = initialRotation;
    if (q.x != 0.f || q.y != 0.f || q.z != 0.f || q.w != 0.f) object().localRotation = q;
}
