// Texture and sprite pictures and text labels: their fields, the fill clamp and the picture
// look-ups against the art library.
#include "ui/Picture.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "ui/Renderer.h"

namespace ui {

namespace {

// NaN would slip through a plain clamp and then poison every later step of a fill.
float clampUnit(float f) {
    if (!(f >= 0.f)) return 0.f;
    return std::min(f, 1.f);
}

}  // namespace

float Picture::fillAmount() const { return clampUnit(fill_); }

void Picture::setFillAmount(float f) { fill_ = clampUnit(f); }

void Picture::awake() { fill_ = clampUnit(fill_); }

void Picture::setPicture(const std::string& name) {
    picture.name = name;
    if (ArtLibrary* lib = art(); lib && !name.empty() && !lib->exists(name)) lib->reportMissing(name);
}

void Picture::makePixelPerfect() {
    ArtLibrary* lib = art();
    float w = 0.f, h = 0.f;
    if (!lib || picture.name.empty() || !lib->size(picture.name, w, h)) return;
    width = w;
    height = h;
}

void Picture::validate(eng::SceneCheck& check) const {
    if (!picture.name.empty() && check.pictureExists && !check.pictureExists(picture.name))
        check.error(*this, "picture", "unknown picture '" + picture.name + "'");
    if (fillDirection != "vertical" && fillDirection != "horizontal")
        check.error(*this, "fillDirection",
                    "unknown fill direction '" + fillDirection + "' (vertical or horizontal)");
}

void Label::validate(eng::SceneCheck& check) const {
    if (fontSize < 1 || fontSize > 512) check.error(*this, "fontSize", "must be 1 to 512");
}

ENG_REGISTER(Picture, eng::Component) {
    r.field("picture", &Picture::picture);
    r.field("depth", &Picture::depth);
    r.field("width", &Picture::width);
    r.field("height", &Picture::height);
    r.field("mirrored", &Picture::mirrored);
    r.field("fillDirection", &Picture::fillDirection);
    r.field("color", &Picture::color);
    r.field("fill", &Picture::fill_);
    r.field("alpha", &Picture::alpha_);
}

ENG_REGISTER(Texture, Picture) {}

ENG_REGISTER(Sprite, Picture) {}

ENG_REGISTER(Label, eng::Component) {
    r.field("text", &Label::text);
    r.field("fontSize", &Label::fontSize);
    r.field("depth", &Label::depth);
    r.field("color", &Label::color);
}

}  // namespace ui
