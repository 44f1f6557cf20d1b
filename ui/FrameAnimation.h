// Sprite-frame animation: steps the Picture on its object through `frames` at `fps`.
// Disabling it freezes the picture on the frame reached.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace ui {

class FrameAnimation : public eng::Component {
    ENG_COMPONENT(FrameAnimation)
public:
    std::vector<eng::PictureName> frames;
    float fps = 12.f;
    bool loop = true;
    void play();  // enables and restarts from the first frame
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void validate(eng::SceneCheck& check) const override;
    int frame() const { return frame_; }

private:
    void show();  // puts the current frame on the Picture
    int frame_ = 0;
    float clock_ = 0.f;
};

}  // namespace ui
