// Spring-back of a draggable tool: while the tool is not held it glides 8% of the remaining
// way home each frame and takes its captured rest rotation at once.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class ToolController : public eng::Component {
    ENG_COMPONENT(ToolController)
public:
    eng::Vec3 initialPosition;
    eng::Quat initialRotation{0.f, 0.f, 0.f, 0.f};  // all zeros until the first capture
    eng::Vec3 startPos;
    bool isPress = true;  // held from the start, so nothing glides before a first release
    bool initial_pos_flag = false;

    void OnPress(bool isPressed) { isPress = isPressed; }
    void SeeToolInitialPosition();
    void SetStartPosition() { startPos = initialPosition; }

    void start() override;
    void update() override;

    // The glide factor per frame; deliberately not scaled by frame time.
    static constexpr float kGlide = 0.08f;

private:
    void capturePose();
};
