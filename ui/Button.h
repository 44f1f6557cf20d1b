// Buttons with normal, hover, pressed and disabled picture names: the Picture on the same
// object shows the name of the button's state. Bindings on the same object do the work.
#pragma once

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

// Tap and press bindings to named operations (see eng::Binding): runs them on the events of
// its own object. The automation driver's "handler:Op" selector reads these.
class Bindings : public eng::Component {
    ENG_COMPONENT(Bindings)
public:
    std::vector<eng::Binding> bindings;
    void onPointerPress(bool down) override;
    void onPointerClick() override;
    void validate(eng::SceneCheck& check) const override;
    // Runs every binding of `event` (also used by tweens' "finished").
    void fire(const std::string& event, bool flag = false);
};

// Runs one binding now (logs an error and skips on a missing target or operation).
void runBinding(const eng::Binding& b, bool flag);
void validateBinding(const eng::Binding& b, const eng::Component& owner, const std::string& field,
                     eng::SceneCheck& check);

// The drag component: moves its object by the pointer's world motion while it is pressed.
class Drag : public eng::Component {
    ENG_COMPONENT(Drag)
public:
    void onPointerDrag(eng::Vec3 worldDelta) override;
};

}  // namespace ui
