// A whole round through the driver, stage by stage, as the end-to-end tests of the later
// screens need it: each stage plays as a player does (taps, drags, waits) and says whether it
// reached the next screen.
#pragma once

#include <string>

#include "tests/e2e/support/Driver.h"

namespace e2e {

struct Round : Driver {
    using Driver::Driver;

    bool panelShown(const std::string& cls);
    int play(const char* field);
    // Waits until the object stands still (a tool that glides onto the table).
    bool settle(const std::string& sel);
    Json drag(const std::string& from, const std::string& to, bool release = true);

    // Each stage, from the screen before it to the screen after it.
    bool answerPrivacy();
    bool toRecipeBook();
    bool chooseRecipe();
    bool mix();
    bool pour();
    bool bake();
    bool chooseCup(int index);
    // Picks cream `name` and holds the brush on the cupcake until the next button shows.
    bool cream(const std::string& name);
    bool toSprinkles();
    // From the first tap to the cream screen: false when a screen of the way is missing.
    bool toToppingScreen(int cup = 0);
};

}  // namespace e2e
