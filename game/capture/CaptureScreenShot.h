// The camera button: the click cue, a white flash for 0.2 s and the on-screen buttons hidden;
// the picture is taken the moment the flash goes, and the buttons come back at 0.35 s.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class CaptureScreenShot : public eng::Component {
    ENG_COMPONENT(CaptureScreenShot)
public:
    eng::Ref<eng::Object> cameraFlashObject;
    std::vector<eng::Ref<eng::Object>> buttons;  // hidden while the picture is taken

    void CameraBtnClick();
    void SetCameraFlashOff();
    void EnableButtons();

    void validate(eng::SceneCheck& check) const override;

    static constexpr float kFlashSeconds = 0.2f;
    static constexpr float kButtonsBackSeconds = 0.35f;
};
