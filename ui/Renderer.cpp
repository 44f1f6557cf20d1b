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
constexpr size_t kTextRoom = 32;                       // characters kept for each cached text
constexpr size_t kTextPixels = 512 * 128;              // a drawn line's pixels kept between texts
constexpr int kMaxPointSize = 512;
constexpr float kUnitScale = 1e-4f;  // a world scale this close to 1 is drawn as 1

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

void Renderer::collect(const eng::Object& o) {
    const eng::ClassInfo& picture = Picture::staticClass();
    const eng::ClassInfo& label = Label::staticClass();
    for (auto& c : o.components()) {
        if (c->classInfo().isA(picture))
            drawables_.push_back(
                {0, drawables_.size(), static_cast<const Picture*>(c.get()), nullptr, {}, false, false});
        else if (c->classInfo().isA(label))
            drawables_.push_back(
                {0, drawables_.size(), nullptr, static_cast<const Label*>(c.get()), {}, false, false});
    }
    for (auto& child : o.children()) collect(*child);
}

void Renderer::refresh(const eng::Scene& scene) {
    if (scene_ == &scene && structure_ == scene.structureVersion()) return;
    scene_ = &scene;
    structure_ = scene.structureVersion();
    drawables_.clear();
    for (auto& root : scene.roots()) collect(*root);
}

Renderer::~Renderer() {
    for (const TextSlot& slot : textCache_)
        if (slot.texture.id >= 0) video_.destroyTexture(slot.texture.id);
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

namespace {

// What the scene can show, gathered for the art library: each picture at its drawn size.
class Wants {
public:
    Wants(ArtLibrary& art, float scale) : art_(art), scale_(scale) {}

    void object(const eng::Object& o, bool live) {
        const bool shown = live && o.activeInHierarchy();
        float ownW = 0.f, ownH = 0.f;  // the size of the object's own picture, when it has one
        const eng::ClassInfo& pictureClass = Picture::staticClass();
        for (auto& c : o.components()) {
            if (!c->classInfo().isA(pictureClass)) continue;
            const auto& p = static_cast<const Picture&>(*c);
            float w = 0.f, h = 0.f;
            if (!art_.size(p.pictureName(), w, h) && !(p.width > 0.f && p.height > 0.f)) continue;
            ownW = p.width > 0.f ? p.width : w;
            ownH = p.height > 0.f ? p.height : h;
            add(p.pictureName(), ownW, ownH, shown && p.enabled());
        }
        // Pictures named in fields (the frames of an animation, a recipe's fruit) may be put on
        // this object's picture, or shown at their own size elsewhere.
        for (auto& c : o.components()) {
            if (c->classInfo().isA(pictureClass)) continue;  // its own picture is in already
            for (const eng::FieldInfo* f : c->classInfo().allFields()) {
                const eng::FieldKind kind = f->kind == eng::FieldKind::Array ? f->element : f->kind;
                if (kind != eng::FieldKind::Picture || !f->get) continue;
                nlohmann::json v;
                try {
                    v = f->get(*c);
                } catch (const std::exception&) {
                    continue;
                }
                auto named = [&](const nlohmann::json& n) {
                    if (!n.is_string()) return;
                    float w = 0.f, h = 0.f;
                    if (!art_.size(n.get<std::string>(), w, h)) return;
                    add(n.get<std::string>(), w, h, false);
                    if (ownW > 0.f) add(n.get<std::string>(), ownW, ownH, false);
                };
                if (v.is_array())
                    for (auto& e : v) named(e);
                else
                    named(v);
            }
        }
        for (auto& child : o.children()) object(*child, live);
    }

    void add(const std::string& name, float w, float h, bool first) {
        if (name.empty() || !(w > 0.f && h > 0.f)) return;
        ArtLibrary::Want want{name, ArtLibrary::pixels(w, scale_), ArtLibrary::pixels(h, scale_)};
        for (const auto& list : {&first_, &later_})
            for (const auto& x : *list)
                if (x.name == want.name && x.width == want.width && x.height == want.height) return;
        (first ? first_ : later_).push_back(std::move(want));
    }

    // A numbered picture ("fruit_main_2") brings the rest of its family at the same size: the
    // game picks among them by number as it plays.
    void families() {
        const std::vector<ArtLibrary::Want> found = later_;
        std::vector<ArtLibrary::Want> all = first_;
        all.insert(all.end(), found.begin(), found.end());
        for (const ArtLibrary::Want& w : all) {
            const size_t stem = w.name.find_last_not_of("0123456789");
            if (stem == std::string::npos || stem + 1 == w.name.size()) continue;
            const std::string prefix = w.name.substr(0, stem + 1);
            for (const std::string& n : art_.names())
                if (n.size() > prefix.size() && n.compare(0, prefix.size(), prefix) == 0 &&
                    n.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
                    addPixels(n, w.width, w.height);
        }
    }

    void addPixels(const std::string& name, int w, int h) {
        for (const auto& list : {&first_, &later_})
            for (const auto& x : *list)
                if (x.name == name && x.width == w && x.height == h) return;
        later_.push_back({name, w, h});
    }

    std::vector<ArtLibrary::Want> all() const {
        std::vector<ArtLibrary::Want> out = first_;
        out.insert(out.end(), later_.begin(), later_.end());
        return out;
    }

private:
    ArtLibrary& art_;
    float scale_;
    std::vector<ArtLibrary::Want> first_, later_;
};

}  // namespace

void Renderer::prefetch(const eng::Scene& scene) {
    Wants wants(art_, scale());
    for (auto& root : scene.roots()) wants.object(*root, true);
    for (auto& root : scene.templates()) wants.object(*root, false);
    std::vector<Overlay::Picture> drawn;
    for (const Overlay* o : overlays_) o->pictures(drawn);
    for (const Overlay::Picture& p : drawn) wants.add(p.name, p.width, p.height, false);
    wants.families();
    art_.prefetch(wants.all(), scale());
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
    art_.beginFrame();
    art_.upload(video_, kUploadBudget);
    video_.clear(kBarR, kBarG, kBarB);
    drawScene(scene);
    fillBars();
    // An overlay may remove itself while drawing.
    overlaysDrawn_.assign(overlays_.begin(), overlays_.end());
    for (Overlay* o : overlaysDrawn_)
        if (std::find(overlays_.begin(), overlays_.end(), o) != overlays_.end()) o->draw(video_, *this);
    overlaysDrawn_.clear();
    video_.present();
}

void Renderer::drawSceneOnly(const eng::Scene& scene) {
    video_.clear(kBarR, kBarG, kBarB);
    drawScene(scene);
    fillBars();
}

bool Renderer::sizeOf(const Picture& p, float s, Sized& out, bool& unknown) const {
    unknown = false;
    const std::string& name = p.pictureName();
    if (name.empty()) return false;
    float ow = 0.f, oh = 0.f;
    if (!art_.size(name, ow, oh)) {
        unknown = true;
        return false;
    }
    out.w = p.width > 0.f ? p.width : ow;
    out.h = p.height > 0.f ? p.height : oh;
    if (!(p.fillAmount() > 0.f) || !(out.w > 0.f && out.h > 0.f)) return false;
    // Rasterised at the size it is drawn at; an object at its own scale is drawn at exactly
    // that size, so the picture is copied without scaling.
    out.pw = ArtLibrary::pixels(out.w, s);
    out.ph = ArtLibrary::pixels(out.h, s);
    return true;
}

void Renderer::drawScene(const eng::Scene& scene) {
    refresh(scene);
    std::vector<Item>& items = items_;
    items.clear();
    // What is drawn: enabled pictures and labels on objects whose every ancestor is active.
    for (const Item& d : drawables_) {
        const eng::Component& c = d.picture ? static_cast<const eng::Component&>(*d.picture) : *d.label;
        if (!c.enabled() || !c.object().activeInHierarchy()) continue;
        items.push_back(
            {d.picture ? d.picture->depth : d.label->depth, d.order, d.picture, d.label, {}, false, false});
    }
    // The scene order breaks ties; a plain sort on both keys needs no buffer, unlike a stable one.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    const float s = scale();
    for (Item& item : items)
        if (item.picture) item.sized = sizeOf(*item.picture, s, item.size, item.unknown);
    // Pictures still being rasterised ahead are made first, side by side, so the frame waits
    // for the slowest of them rather than for each in turn.
    if (art_.mayWait())
        for (const Item& item : items)
            if (item.sized) art_.hurry(item.picture->pictureName(), s, item.size.pw, item.size.ph);
    for (const Item& item : items) {
        const eng::Object& obj = item.picture ? item.picture->object() : item.label->object();
        const Placement at = placementOf(obj);
        plat::DrawCmd cmd;
        float w = 0.f, h = 0.f;
        float ox = 0.f, oy = 0.f;  // where a cropped fill's centre sits, before the turn
        if (item.picture) {
            const Picture& p = *item.picture;
            const std::string& name = p.pictureName();
            if (!item.sized) {
                if (item.unknown) art_.reportMissing(name);
                continue;
            }
            const float fill = p.fillAmount();
            const int pw = item.size.pw, ph = item.size.ph;
            w = item.size.w;
            h = item.size.h;
            if ((cmd.texture = art_.texture(video_, name, s, pw, ph)) < 0) continue;
            if (std::fabs(std::fabs(at.sx) - 1.f) < kUnitScale && std::fabs(at.sy - 1.f) < kUnitScale) {
                w = static_cast<float>(pw);
                h = static_cast<float>(ph);
            } else {
                w *= std::fabs(at.sx) * s;
                h *= at.sy * s;
            }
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

const Renderer::TextTexture& Renderer::text(std::string_view str, int pointSize, uint8_t r, uint8_t g,
                                            uint8_t b) {
    const uint32_t rgb = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    const uint64_t hash =
        std::hash<std::string_view>{}(str) ^ (uint64_t{rgb} << 20) ^ static_cast<uint64_t>(pointSize);
    TextSlot* oldest = nullptr;
    for (TextSlot& slot : textCache_) {
        if (slot.used != 0 && slot.hash == hash && slot.size == pointSize && slot.rgb == rgb &&
            slot.text == str) {
            slot.used = ++textClock_;
            return slot.texture;
        }
        if (!oldest || slot.used < oldest->used) oldest = &slot;
    }
    if (textCache_.empty()) {  // every slot and its room, made once
        textCache_.resize(kTextCacheMax);
        for (TextSlot& s : textCache_) s.text.reserve(kTextRoom);
        textImage_.rgba.reserve(kTextPixels * 4);
        oldest = &textCache_.front();
    }
    TextSlot* slot = oldest;
    if (slot->texture.id >= 0) video_.destroyTexture(slot->texture.id);
    slot->hash = hash;
    slot->size = pointSize;
    slot->rgb = rgb;
    slot->text.assign(str);
    slot->used = ++textClock_;
    slot->texture = {};
    std::string error;
    textLine_.assign(str);
    if (plat::renderText(textLine_, pointSize, r, g, b, textImage_, error)) {
        slot->texture.id = video_.createTexture(textImage_);
        slot->texture.width = textImage_.width;
        slot->texture.height = textImage_.height;
    } else if (!textFailed_ && eng::hasCurrent()) {
        textFailed_ = true;  // one line: without a font every label would repeat it
        eng::current().log().error("Cannot draw text: " + error);
    }
    return slot->texture;
}

void Renderer::drawPicture(const std::string& name, float cx, float cy, float w, float h, float alpha) {
    const float s = scale();
    plat::DrawCmd cmd;
    if (!(w > 0.f && h > 0.f)) return;
    const int pw = ArtLibrary::pixels(w, s), ph = ArtLibrary::pixels(h, s);
    if ((cmd.texture = art_.texture(video_, name, s, pw, ph)) < 0) return;
    cmd.w = static_cast<float>(pw);
    cmd.h = static_cast<float>(ph);
    cmd.x = screenX(cx) - cmd.w * 0.5f;
    cmd.y = screenY(cy) - cmd.h * 0.5f;
    cmd.alpha = unit(alpha);
    video_.draw(cmd);
}

void Renderer::drawText(std::string_view str, float cx, float cy, int size, uint8_t r, uint8_t g, uint8_t b) {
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
