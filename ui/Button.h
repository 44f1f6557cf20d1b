// Buttons with normal, hover, pressed and disabled picture names: the Picture on the same
// object shows the name of the button's state. Bindings on the same object do the work.
#pragma once

#include <string>

#include "engine/Component.h"

namespace ui {

class Button : public eng::Component {
    ENG_COMPONENT(Button)
public:
    eng::PictureName normalSprite, hoverSprite, pressedSprite, disabledSprite;
    bool isEnabled = true;  // a disabled button shows disabledSprite and ignores taps

    void onPointerPress(bool down) override;
    void onPointerHover(bool over) override;
    void onDisable() override;
    void start() override;
    void update() override;
    void validate(eng::SceneCheck& check) const override;
    void refresh();  // shows the picture of the current state

private:
    const std::string& currentName() const;
    bool pressed_ = false, hover_ = false;
    std::string shown_;  // the state name shown last
};

}  // namespace ui
