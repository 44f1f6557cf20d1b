// Texture and sprite pictures: picture name, fill amount and direction, alpha, drawing depth,
// mirroring, size (resize to the picture's pixel size), colour tint.
#pragma once

#include "engine/Component.h"

namespace ui {

// Which way a part fill grows: Vertical from the bottom, Horizontal from the left.
enum class FillDirection { Vertical, Horizontal };

class Picture : public eng::Component {
    ENG_COMPONENT(Picture)
public:
    eng::PictureName picture;
    int depth = 0;
    float width = 0.f, height = 0.f;  // layout units; 0 = the picture's own size at load
    bool mirrored = false;            // flips horizontally
    // Fill: kept within 0..1 (rule 10).
    FillDirection fillDirection = FillDirection::Vertical;
    eng::Vec3 color{1.f, 1.f, 1.f};

    // The fill in 0..1 (a scene file's out-of-range "fill" reads clamped as well).
    float fillAmount() const;
    void setFillAmount(float f);
    // Stored as set (may leave 0..1); drawn clamped.
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    void setPicture(const std::string& name);
    const std::string& pictureName() const { return picture.name; }
    // Sets width and height to the picture's own size.
    void makePixelPerfect();

    bool drawDepth(int& d) const override {
        d = depth;
        return true;
    }
    void awake() override;
    void validate(eng::SceneCheck& check) const override;

    // Registered as fields "fill" and "alpha" (so copies and scene files carry them).
    float fill_ = 1.f;
    float alpha_ = 1.f;
};

// A texture picture (a whole image) and a sprite picture (an image of the art atlas):
// the same drawing, two classes because the scene and the game's fields name them apart.
class Texture : public Picture {
    ENG_COMPONENT(Texture)
};
class Sprite : public Picture {
    ENG_COMPONENT(Sprite)
};

}  // namespace ui

template <>
struct eng::EnumTraits<ui::FillDirection> {
    static const eng::EnumInfo& info();
};
