// The oven: tap the door open, slide the tray in (the door then shuts by itself), turn knob
// 1, turn knob 2 (oven sound and countdown), wait, drag the baked tray out, press next. Each
// step's colliders are switched on only by the step before.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "game/shell/BasePanel.h"

namespace ui {
class Texture;
}

class BakingScene : public BasePanel {
    ENG_COMPONENT(BakingScene)
public:
    eng::Ref<eng::Object> cakeShaper;  // the first tray's tool object
    eng::Ref<eng::Object> doorOpen;
    eng::Ref<eng::Object> doorClosed;
    eng::Ref<eng::Object> doorgesture;
    eng::Ref<eng::Object> shapeMakerGesture;
    eng::Ref<eng::Object> button1Gesture;
    eng::Ref<eng::Object> button2Gesture;
    std::vector<eng::Ref<ui::Texture>> ItemToFadeOut;  // the unbaked look, gone when baked
    std::vector<eng::Ref<ui::Texture>> ItemsToFadeIn;  // the baked look
    eng::Ref<eng::Object> cakeShaper2;                 // the second tray's tool object
    eng::Ref<eng::Object> CAKE2Placement;              // where the second tray goes
    eng::Ref<eng::Object> timer;
    eng::Ref<eng::Object> button1;
    eng::Ref<eng::Object> button2;

    void DoorOpenClicked();
    void DoorClosed();
    void ActiveButton1();
    void ovenButton1(eng::Object* obj);
    void ActiveButton2();
    void ovenButton2(eng::Object* obj);
    void BakedItem();
    void OnNextButtonClick();
    void OnBakingButtonClick();

    void start() override;
    // Leaving the oven while it bakes (the book, home or back button) stops the oven sound,
    // so it does not hum on over the next screen.
    void onDisable() override;
    void validate(eng::SceneCheck& check) const override;

private:
    bool ovenOn_ = false;  // the oven sound runs: from knob 2 to the end of the bake
    // A knob turns once: its box and button go off and its turn plays.
    static void turnKnob(eng::Object* knob);
};
