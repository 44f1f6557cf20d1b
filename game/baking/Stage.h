// What the pouring, oven and cup-tray panels share: the click cue and the two navigation
// calls of their buttons, and the scene check that a part sits below its panel.
#pragma once

#include "game/shell/GameNavigationController.h"

namespace eng {
class Object;
}

namespace stage {

void clickSound();
void pushPanel(GameState g);
void popMenuToState(GameState g);
// Whether `part` lies somewhere below `panel`, so its upward messages reach the panel.
bool isBelow(const eng::Object& part, const eng::Object& panel);

}  // namespace stage
