// Buttons: the Picture on the button's object shows the name of the button's state.
#include "ui/Button.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "ui/Picture.h"

namespace ui {

ENG_REGISTER(Button, eng::Component) {
    r.field("normalSprite", &Button::normalSprite);
    r.field("hoverSprite", &Button::hoverSprite);
    r.field("pressedSprite", &Button::pressedSprite);
    r.field("disabledSprite", &Button::disabledSprite);
    r.field("isEnabled", &Button::isEnabled);
}

void Button::start() { refresh(); }

// isEnabled and the state names are plain fields the game sets at will, so the picture
// follows them here; it is only touched when the state or its name changed, which leaves
// pictures the game sets itself alone between changes.
void Button::update() {
    if (currentName() != shown_) refresh();
}

void Button::onPointerPress(bool down) {
    if (!enabled() || (down && !isEnabled)) return;
    pressed_ = down;
    refresh();
}

void Button::onPointerHover(bool over) {
    if (!enabled()) return;
    hover_ = over;
    refresh();
}

void Button::onDisable() {
    pressed_ = hover_ = false;
    refresh();
}

const std::string& Button::currentName() const {
    if (!isEnabled) return disabledSprite.name;
    if (pressed_) return pressedSprite.name;
    if (hover_) return hoverSprite.name;
    return normalSprite.name;
}

void Button::validate(eng::SceneCheck& check) const {
    const std::pair<const char*, const eng::PictureName*> names[] = {{"normalSprite", &normalSprite},
                                                                     {"hoverSprite", &hoverSprite},
                                                                     {"pressedSprite", &pressedSprite},
                                                                     {"disabledSprite", &disabledSprite}};
    for (const auto& [field, name] : names)
        if (!name->name.empty() && check.pictureExists && !check.pictureExists(name->name))
            check.error(*this, field, "unknown picture '" + name->name + "'");
}

void Button::refresh() {
    const std::string& name = currentName();
    shown_ = name;
    if (name.empty()) return;
    if (Picture* pic = object().getComponent<Picture>(); pic && pic->pictureName() != name)
        pic->setPicture(name);
}

}  // namespace ui
