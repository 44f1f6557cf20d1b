// Something the renderer draws on top of the scene (the ad service's banner and full-screen
// ads), in the order the overlays were added.
#pragma once

#include "platform/Platform.h"

namespace ui {

class Renderer;

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void draw(plat::Video& video, Renderer& r) = 0;
};

}  // namespace ui
