// Sprite-frame animation: steps the Picture on its object through its frames with game time.
#include "ui/FrameAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "ui/Picture.h"

namespace ui {

ENG_REGISTER(FrameAnimation, eng::Component) {
    r.field("frames", &FrameAnimation::frames);
    r.field("fps", &FrameAnimation::fps);
    r.field("loop", &FrameAnimation::loop);
    r.op("play", &FrameAnimation::play);
}

void FrameAnimation::play() {
    frame_ = 0;
    clock_ = 0.f;
    show();
    setEnabled(true);
}

void FrameAnimation::start() { show(); }

void FrameAnimation::onEnable() {}

// Nothing to undo: the picture keeps the frame reached, and enabling again goes on from it.
void FrameAnimation::onDisable() {}

void FrameAnimation::update() {
    const int count = static_cast<int>(frames.size());
    if (count == 0 || !(fps > 0.f) || !std::isfinite(fps)) return;
    if (!loop && frame_ >= count - 1) return;
    clock_ += engine().time().deltaTime();
    const float step = 1.f / fps;
    if (clock_ < step) return;
    // A scene may give an absurd rate: a billion frames at once is as good as any more, and
    // the count stays within what a whole number holds.
    const double steps = std::min(static_cast<double>(std::floor(clock_ / step)), 1e9);
    clock_ -= static_cast<float>(steps) * step;
    if (clock_ < 0.f) clock_ = 0.f;
    const long long next = frame_ + static_cast<long long>(steps);
    if (loop) {
        frame_ = static_cast<int>(next % count);
    } else if (next >= count - 1) {
        frame_ = count - 1;
        clock_ = 0.f;
    } else {
        frame_ = static_cast<int>(next);
    }
    show();
}

void FrameAnimation::show() {
    if (frame_ < 0 || frame_ >= static_cast<int>(frames.size())) return;
    Picture* pic = object().getComponent<Picture>();
    if (pic && pic->pictureName() != frames[frame_].name) pic->setPicture(frames[frame_].name);
}

void FrameAnimation::validate(eng::SceneCheck& check) const {
    if (!object().getComponent<Picture>())
        check.error(*this, "", "needs a Texture or Sprite on the same object");
    if (frames.empty()) check.error(*this, "frames", "has no frames");
    if (!(fps > 0.f) || !std::isfinite(fps)) check.error(*this, "fps", "must be above 0");
    for (size_t i = 0; i < frames.size(); ++i)
        if (check.pictureExists && !check.pictureExists(frames[i].name))
            check.error(*this, "frames",
                        "frame " + std::to_string(i) + ": unknown picture '" + frames[i].name + "'");
}

}  // namespace ui
