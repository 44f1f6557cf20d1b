// Draws the live scene: pictures and labels by depth (then hierarchy order), with rotation,
// scale, alpha, fill and mirroring, the 1280x720 layout scaled and letterboxed into the screen.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace eng { class Scene; }

namespace ui {

// Pictures by name: assets/art/NAME.svg rasterised once at the screen's scale.
class ArtLibrary {
public:
    explicit ArtLibrary(std::string folder);
    bool exists(const std::string& name) const;
    // The picture's own size in layout units (from the SVG), false if unknown.
    bool size(const std::string& name, float& w, float& h) const;
    // The renderer's texture for the picture (rasterised on first use), -1 on failure.
    int texture(plat::Video& video, const std::string& name, float scale);
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::map<std::string, int> textures_;
    mutable std::map<std::string, std::pair<float, float>> sizes_;
};

// The art library the game uses (set by the app; tests may set their own).
ArtLibrary* art();
void setArt(ArtLibrary* lib);

// Something drawn on top of the scene (the ad service's banner and full-screen ads).
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void draw(plat::Video& video, class Renderer& r) = 0;
};

class Renderer {
public:
    Renderer(plat::Video& video, ArtLibrary& art);
    void draw(const eng::Scene& scene);  // clears, draws, presents
    void addOverlay(Overlay* o);
    void removeOverlay(Overlay* o);
    // Layout-to-screen mapping (scale and letterbox offsets).
    float scale() const;
    float offsetX() const;
    float offsetY() const;
    plat::Video& video() { return video_; }
    ArtLibrary& library() { return art_; }
    // Draws one picture by name at a layout rectangle (centre x, y; size w, h) - overlays use it.
    void drawPicture(const std::string& name, float cx, float cy, float w, float h, float alpha = 1.f);
    void drawText(const std::string& text, float cx, float cy, int size);

private:
    plat::Video& video_;
    ArtLibrary& art_;
    std::vector<Overlay*> overlays_;
    std::map<std::string, int> textCache_;
};

}  // namespace ui
