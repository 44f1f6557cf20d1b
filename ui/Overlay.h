// Something the renderer draws on top of the scene (the ad service's banner and full-screen
// ads), in the order the overlays were added.
#pragma once

#include <vector>

#include "platform/Platform.h"
#include "ui/ArtLibrary.h"

namespace ui {

class Renderer;

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void draw(plat::Video& video, Renderer& r) = 0;
    // The pictures it draws and their sizes in layout units, to be rasterised ahead.
    struct Picture {
        const char* name;
        float width, height;
    };
    virtual void pictures(std::vector<Picture>& /*out*/) const {}
};

}  // namespace ui
