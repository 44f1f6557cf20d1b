// Draws the live scene: pictures and labels by depth (then hierarchy order), with rotation,
// scale, alpha, fill and mirroring, the 1280x720 layout scaled and letterboxed into the screen.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "ui/ArtLibrary.h"
#include "ui/Overlay.h"

namespace eng {
class Scene;
class Object;
}  // namespace eng

namespace ui {

class Picture;
class Label;

class Renderer {
public:
    Renderer(plat::Video& video, ArtLibrary& art);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    void draw(const eng::Scene& scene);  // clears, draws, presents
    // Clears and draws the scene alone, without the overlays and without presenting: the
    // frame as a capture of the game sees it (no ad over the picture).
    void drawSceneOnly(const eng::Scene& scene);
    // Rasterises every picture of the art folder at the screen's scale now, so a window shows
    // each screen's art without a pause the first time it appears. Returns how many loaded.
    int preloadArt();
    // Asks the art library to rasterise, ahead and in the background, every picture the scene
    // and the overlays can show at the size they show it: what is on screen now first, then
    // every picture of the scene and its templates, the pictures its components name (frames
    // of an animation, a recipe's fruit) and the rest of their numbered families.
    void prefetch(const eng::Scene& scene);
    void addOverlay(Overlay* o);
    void removeOverlay(Overlay* o);
    // Layout-to-screen mapping (scale and letterbox offsets).
    float scale() const;
    float offsetX() const;
    float offsetY() const;
    plat::Video& video() { return video_; }
    ArtLibrary& library() { return art_; }
    // Overlay helpers in layout units, the scene's own (origin at the layout's centre, y up):
    // one picture by name in a rectangle (centre cx, cy; size w, h), and a line of text
    // centred at cx, cy with a point size in layout units.
    void drawPicture(const std::string& name, float cx, float cy, float w, float h, float alpha = 1.f);
    void drawText(std::string_view text, float cx, float cy, int size, uint8_t r = 255, uint8_t g = 255,
                  uint8_t b = 255);

    // Screen pixels of a layout point (y up, origin at the layout's centre).
    float screenX(float layoutX) const;
    float screenY(float layoutY) const;

private:
    struct TextTexture {
        int id = -1;
        int width = 0, height = 0;
    };
    const TextTexture& text(std::string_view text, int pointSize, uint8_t r, uint8_t g, uint8_t b);
    // A drawn text by size, colour and words. The cache is a fixed set of slots whose room is
    // kept: a text not drawn before takes the slot used longest ago, so a label that counts
    // down draws each new number without allocating.
    struct TextSlot {
        uint64_t hash = 0;
        int size = 0;
        uint32_t rgb = 0;
        std::string text;
        TextTexture texture;
        uint64_t used = 0;
    };
    // One picture or label to draw, in depth order, then scene order on equal depths.
    // A picture's drawn size in layout units and in pixels.
    struct Sized {
        float w = 0.f, h = 0.f;
        int pw = 0, ph = 0;
    };
    struct Item {
        int depth = 0;
        size_t order = 0;
        const Picture* picture = nullptr;
        const Label* label = nullptr;
        Sized size;            // a picture's, found once a frame
        bool sized = false;    // it draws something
        bool unknown = false;  // it draws nothing because the picture is unknown
    };
    // The scene's pictures and labels in scene order, found again only when the scene's
    // structure changes (engine/Scene.h); each frame takes those switched on from it.
    void refresh(const eng::Scene& scene);
    void collect(const eng::Object& o);
    static constexpr size_t kUploadBudget = 8u << 20;  // bytes of finished rasters made textures a frame
    void drawScene(const eng::Scene& scene);
    // A picture's drawn size; false when it draws nothing (`unknown` when that is because the
    // picture is unknown).
    bool sizeOf(const Picture& p, float s, Sized& out, bool& unknown) const;
    void fillBars();

    plat::Video& video_;
    ArtLibrary& art_;
    std::vector<Overlay*> overlays_;
    std::vector<Overlay*> overlaysDrawn_;  // this frame's overlays; its room is kept
    std::vector<TextSlot> textCache_;
    uint64_t textClock_ = 0;
    std::string textLine_;   // the text being drawn, as the font library takes it
    plat::Image textImage_;  // its pixels; the room is kept
    bool textFailed_ = false;
    const eng::Scene* scene_ = nullptr;
    uint64_t structure_ = 0;
    std::vector<Item> drawables_;  // every picture and label of the scene, in scene order
    std::vector<Item> items_;      // kept between frames so a steady scene draws without allocating
};

}  // namespace ui
