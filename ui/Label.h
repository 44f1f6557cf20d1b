// A text label drawn with the bundled font: words, font size, drawing depth and colour.
#pragma once

#include <string>

#include "engine/Component.h"

namespace ui {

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
