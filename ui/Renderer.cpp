// Draws the live scene's pictures and labels by depth into the letterboxed 1280x720 layout,
// then the overlays on top.
#include "ui/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "ui/Label.h"
#include "ui/Picture.h"

namespace ui {

namespace {

constexpr float kLayoutW = 1280.f, kLayoutH = 720.f;
constexpr float kPi = 3.14159265358979f;
constexpr uint8_t kBarR = 18, kBarG = 12, kBarB = 10;  // the dark letterbox
constexpr size_t kTextCacheMax = 256;                  // labels that count change every second
constexpr int kMaxPointSize = 512;

uint8_t channel(float v) {
    if (!(v >= 0.f)) return 0;
    return static_cast<uint8_t>(std::lround(std::min(v, 1.f) * 255.f));
}

float unit(float v) {
    if (!(v >= 0.f)) return 0.f;
    return std::min(v, 1.f);
}

// A scene can scale a picture to any size; the software renderer makes a buffer of the whole
// destination for a turned picture, so absurd sizes (and non-numbers) are not drawn.
bool drawable(const plat::DrawCmd& c, float screenW, float screenH) {
    const float limit = 8.f * std::max(screenW, screenH);
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.angle) && c.w > 0.f && c.h > 0.f &&
           c.w <= limit && c.h <= limit;
}

// How an object's transform lands on the screen plane: the turn of its up axis, and its
// width and height factors in that turned frame (a negative width factor mirrors it).
// Turns about x or y (a leaf flipping over) narrow or mirror the picture.
struct Placement {
    float cx = 0.f, cy = 0.f;  // world centre
    float angle = 0.f;         // screen degrees, clockwise
    float sx = 1.f, sy = 1.f;
};

Placement placementOf(const eng::Object& o) {
    Placement p;
    const eng::Vec3 c = o.position();
    const eng::Vec3 ax = o.toWorld({1.f, 0.f, 0.f}) - c;
    const eng::Vec3 ay = o.toWorld({0.f, 1.f, 0.f}) - c;
    p.cx = c.x;
    p.cy = c.y;
    const float up = std::hypot(ay.x, ay.y);
    const float phi = up > 1e-6f ? std::atan2(-ay.x, ay.y) : std::atan2(ax.y, ax.x);
    p.sy = up;
    p.sx = ax.x * std::cos(phi) + ax.y * std::sin(phi);
    p.angle = -phi * 180.f / kPi;
    return p;
}

}  // namespace

Renderer::Renderer(plat::Video& video, ArtLibrary& art) : video_(video), art_(art) {}

void Renderer::collect(const eng::Object& o, std::vector<Item>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* p = dynamic_cast<const Picture*>(c.get()))
            out.push_back({p->depth, out.size(), p, nullptr});
        else if (auto* l = dynamic_cast<const Label*>(c.get()))
            out.push_back({l->depth, out.size(), nullptr, l});
    }
    for (auto& child : o.children()) collect(*child, out);
}

Renderer::~Renderer() {
    for (auto& [key, t] : textCache_)
        if (t.id >= 0) video_.destroyTexture(t.id);
}

int Renderer::preloadArt() {
    std::error_code ec;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(art_.folder(), ec)) {
        if (entry.path().extension() != ".svg") continue;
        if (art_.texture(video_, entry.path().stem().string(), scale()) >= 0) ++loaded;
    }
    return loaded;
}

float Renderer::scale() const {
    const float w = static_cast<float>(video_.width()), h = static_cast<float>(video_.height());
    const float s = std::min(w / kLayoutW, h / kLayoutH);
    return s > 0.f ? s : 1.f;
}

float Renderer::offsetX() const { return (static_cast<float>(video_.width()) - kLayoutW * scale()) * 0.5f; }
float Renderer::offsetY() const { return (static_cast<float>(video_.height()) - kLayoutH * scale()) * 0.5f; }
float Renderer::screenX(float layoutX) const {
    return static_cast<float>(video_.width()) * 0.5f + layoutX * scale();
}
float Renderer::screenY(float layoutY) const {
    return static_cast<float>(video_.height()) * 0.5f - layoutY * scale();
}

void Renderer::addOverlay(Overlay* o) {
    if (o && std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end()) overlays_.push_back(o);
}

void Renderer::removeOverlay(Overlay* o) { std::erase(overlays_, o); }

void Renderer::draw(const eng::Scene& scene) {
    video_.clear(kBarR, kBarG, kBarB);
    drawScene(scene);
    fillBars();
    // An overlay may remove itself while drawing.
    const std::vector<Overlay*> overlays = overlays_;
    for (Overlay* o : overlays)
        if (std::find(overlays_.begin(), overlays_.end(), o) != overlays_.end()) o->draw(video_, *this);
    video_.present();
}

void Renderer::drawSceneOnly(const eng::Scene& scene) {
    video_.clear(kBarR, kBarG, kBarB);
    drawScene(scene);
    fillBars();
}

void Renderer::drawScene(const eng::Scene& scene) {
    std::vector<Item>& items = items_;
    items.clear();
    for (auto& root : scene.roots()) collect(*root, items);
    // The scene order breaks ties; a plain sort on both keys needs no buffer, unlike a stable one.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    const float s = scale();
    for (const Item& item : items) {
        const eng::Object& obj = item.picture ? item.picture->object() : item.label->object();
        const Placement at = placementOf(obj);
        plat::DrawCmd cmd;
        float w = 0.f, h = 0.f;
        float ox = 0.f, oy = 0.f;  // where a cropped fill's centre sits, before the turn
        if (item.picture) {
            const Picture& p = *item.picture;
            const std::string& name = p.pictureName();
            if (name.empty()) continue;
            float ow = 0.f, oh = 0.f;
            const bool own = art_.size(name, ow, oh);
            w = p.width > 0.f ? p.width : ow;
            h = p.height > 0.f ? p.height : oh;
            if (!own) {
                art_.reportMissing(name);
                continue;
            }
            const float fill = p.fillAmount();
            if (!(fill > 0.f) || !(w > 0.f && h > 0.f)) continue;
            if ((cmd.texture = art_.texture(video_, name, s)) < 0) continue;
            w *= std::fabs(at.sx) * s;
            h *= at.sy * s;
            cmd.flipX = p.mirrored != (at.sx < 0.f);
            if (fill < 1.f && p.fillDirection == FillDirection::Horizontal) {
                cmd.srcW = fill;
                ox = (cmd.flipX ? 1.f : -1.f) * w * (1.f - fill) * 0.5f;
                w *= fill;
            } else if (fill < 1.f) {
                cmd.srcY = 1.f - fill;
                cmd.srcH = fill;
                oy = h * (1.f - fill) * 0.5f;
                h *= fill;
            }
            cmd.alpha = unit(p.alpha());
            cmd.r = channel(p.color.x);
            cmd.g = channel(p.color.y);
            cmd.b = channel(p.color.z);
        } else {
            const Label& l = *item.label;
            if (l.text.empty()) continue;
            const int pt = std::clamp(static_cast<int>(std::lround(static_cast<float>(l.fontSize) * s)), 1,
                                      kMaxPointSize);
            const TextTexture& t =
                text(l.text, pt, channel(l.color.x), channel(l.color.y), channel(l.color.z));
            if (t.id < 0) continue;
            cmd.texture = t.id;
            w = static_cast<float>(t.width) * std::fabs(at.sx);
            h = static_cast<float>(t.height) * at.sy;
            cmd.flipX = at.sx < 0.f;
        }
        const float rad = at.angle * kPi / 180.f;
        const float cx = screenX(at.cx) + ox * std::cos(rad) - oy * std::sin(rad);
        const float cy = screenY(at.cy) + ox * std::sin(rad) + oy * std::cos(rad);
        cmd.x = cx - w * 0.5f;
        cmd.y = cy - h * 0.5f;
        cmd.w = w;
        cmd.h = h;
        cmd.angle = at.angle;
        if (drawable(cmd, static_cast<float>(video_.width()), static_cast<float>(video_.height())))
            video_.draw(cmd);
    }
    items.clear();  // the pictures may be gone by the next frame; only the room is kept
}

void Renderer::fillBars() {
    const float W = static_cast<float>(video_.width()), H = static_cast<float>(video_.height());
    const float x = offsetX(), y = offsetY();
    if (x > 0.f) {
        video_.fillRect(0.f, 0.f, x, H, kBarR, kBarG, kBarB, 255);
        video_.fillRect(W - x, 0.f, x, H, kBarR, kBarG, kBarB, 255);
    }
    if (y > 0.f) {
        video_.fillRect(0.f, 0.f, W, y, kBarR, kBarG, kBarB, 255);
        video_.fillRect(0.f, H - y, W, y, kBarR, kBarG, kBarB, 255);
    }
}

const Renderer::TextTexture& Renderer::text(const std::string& str, int pointSize, uint8_t r, uint8_t g,
                                            uint8_t b) {
    const TextKeyView key{pointSize, (uint32_t{r} << 16) | (uint32_t{g} << 8) | b, str};
    auto it = textCache_.find(key);
    if (it != textCache_.end()) return it->second;
    if (textCache_.size() >= kTextCacheMax) {
        for (auto& [k, t] : textCache_)
            if (t.id >= 0) video_.destroyTexture(t.id);
        textCache_.clear();
    }
    TextTexture t;
    plat::Image img;
    std::string error;
    if (plat::renderText(str, pointSize, r, g, b, img, error)) {
        t.id = video_.createTexture(img);
        t.width = img.width;
        t.height = img.height;
    } else if (!textFailed_ && eng::hasCurrent()) {
        textFailed_ = true;  // one line: without a font every label would repeat it
        eng::current().log().error("Cannot draw text: " + error);
    }
    return textCache_.emplace(TextKey{key.size, key.rgb, str}, t).first->second;
}

void Renderer::drawPicture(const std::string& name, float cx, float cy, float w, float h, float alpha) {
    const float s = scale();
    plat::DrawCmd cmd;
    if (!(w > 0.f && h > 0.f) || (cmd.texture = art_.texture(video_, name, s)) < 0) return;
    cmd.w = w * s;
    cmd.h = h * s;
    cmd.x = screenX(cx) - cmd.w * 0.5f;
    cmd.y = screenY(cy) - cmd.h * 0.5f;
    cmd.alpha = unit(alpha);
    video_.draw(cmd);
}

void Renderer::drawText(const std::string& str, float cx, float cy, int size, uint8_t r, uint8_t g,
                        uint8_t b) {
    if (str.empty()) return;
    const int pt =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * scale())), 1, kMaxPointSize);
    const TextTexture& t = text(str, pt, r, g, b);
    if (t.id < 0) return;
    plat::DrawCmd cmd;
    cmd.texture = t.id;
    cmd.w = static_cast<float>(t.width);
    cmd.h = static_cast<float>(t.height);
    cmd.x = screenX(cx) - cmd.w * 0.5f;
    cmd.y = screenY(cy) - cmd.h * 0.5f;
    video_.draw(cmd);
}

}  // namespace ui
