// Texture and sprite pictures: their fields, the fill clamp and the picture look-ups against
// the art library.
#include "ui/Picture.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "ui/Renderer.h"

const eng::EnumInfo& eng::EnumTraits<ui::FillDirection>::info() {
    // Built on the first call and kept until exit, so the returned reference stays valid for later
    // callers.
    static const EnumInfo words = EnumInfo::of<ui::FillDirection>(
        {{"vertical", ui::FillDirection::Vertical}, {"horizontal", ui::FillDirection::Horizontal}},
        "fill direction");
    return words;
}

namespace ui {

namespace {

// NaN would slip through a plain clamp and then poison every later step of a fill.
float clampUnit(float f) {
    // A negated test, because NaN fails every comparison: NaN and -0.2 both give 0, while 1.7 goes
    // on to the min and gives 1.
    if (!(f >= 0.f)) return 0.f;
    return std::min(f, 1.f);
}

}  // namespace

// Clamps on each read, since fill_ is public and registered as a field and can be written without
// passing setFillAmount().
float Picture::fillAmount() const { return clampUnit(fill_); }

void Picture::setFillAmount(float f) { fill_ = clampUnit(f); }

void Picture::awake() { fill_ = clampUnit(fill_); }

// An unknown name is stored and then reported; an empty one is stored silently. width and height
// keep their values.
void Picture::setPicture(const std::string& name) {
    picture.name = name;
    if (ArtLibrary* lib = art(); lib && !name.empty() && !lib->exists(name)) lib->reportMissing(name);
}

// All or nothing: without a library, a name or a known size, width and height both stay as they
// were.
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

}  // namespace ui
