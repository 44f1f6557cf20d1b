// Texture and sprite pictures: picture name, fill amount, alpha, drawing depth, mirroring,
// size (resize to the picture's pixel size), colour tint.
#pragma once

#include "engine/Component.h"

namespace ui {

class Picture : public eng::Component {
    ENG_COMPONENT(Picture)
public:
    eng::PictureName picture;
    int depth = 0;
    float width = 0.f, height = 0.f;  // layout units; 0 = the picture's own size at load
    bool mirrored = false;            // flips horizontally
    // Fill: kept within 0..1 (rule 10). Direction "horizontal" (from the left), "vertical"
    // (from the bottom).
    std::string fillDirection = "vertical";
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

// Sprite-frame animation: steps the Picture on its object through `frames` at `fps`.
// Disabling it freezes the picture on the frame reached.
class FrameAnimation : public eng::Component {
    ENG_COMPONENT(FrameAnimation)
public:
    std::vector<eng::PictureName> frames;
    float fps = 12.f;
    bool loop = true;
    void play();  // enables and restarts from the first frame
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void validate(eng::SceneCheck& check) const override;
    int frame() const { return frame_; }

private:
    void show();  // puts the current frame on the Picture
    int frame_ = 0;
    float clock_ = 0.f;
};

// A text label drawn with the bundled font.
class Label : public eng::Component {
    ENG_COMPONENT(Label)
public:
    std::string text;
    int fontSize = 32;
    int depth = 0;
    eng::Vec3 color{0.2f, 0.1f, 0.05f};
    bool drawDepth(int& d) const override {
        d = depth;
        return true;
    }
    void validate(eng::SceneCheck& check) const override;
};

}  // namespace ui
