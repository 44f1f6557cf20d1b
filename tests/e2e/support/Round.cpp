// The stages of a whole round through the driver.
#include "tests/e2e/support/Round.h"

namespace e2e {

using Json = nlohmann::json;

// Plays a round in stages, each of which sends taps and drags by selector and then advances the
// game until the expected sign appears, mostly a new name on top of the navigation stack. The
// stages must run in order, since each starts on the screen the one before it reached.
// toToppingScreen chains them with &&, so the first failure stops the round on the screen where it
// happened, and top() can then name it.
bool Round::panelShown(const std::string& cls) {
    const Json panels = state()["panels"];
    for (auto& p : panels)
        if (p == cls) return true;
    return false;
}

// A field the game does not report reads as -1, which keeps it apart from a real 0.
int Round::play(const char* field) { return state()["play"].value(field, -1); }

// Compares positions 0.1 seconds apart, for at most 100 steps or 10 seconds. A missing object has
// a null position both times and so counts as still: true does not prove that the object exists.
bool Round::settle(const std::string& sel) {
    Json before = object(sel)["position"];
    for (int i = 0; i < 100; ++i) {
        advance(0.1);
        const Json now = object(sel)["position"];
        if (now == before) return true;
        before = now;
    }
    return false;
}

Json Round::drag(const std::string& from, const std::string& to, bool release) {
    // With release false the pointer stays down after the last frame, and the caller has to send
    // the "up" itself.
    return send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", 24}, {"release", release}});
}

bool Round::answerPrivacy() {
    advance(0.5);
    if (!shown("handler:agreetoPrivacy")) return false;
    tap("handler:agreetoPrivacy");
    advance(1.0);
    return true;
}

bool Round::toRecipeBook() {
    if (!waitFor([&] { return shown("handler:OnClickPlayButton"); }, 5.0)) return false;
    tap("handler:OnClickPlayButton");
    return waitFor([&] { return top() == "SelectionScene"; }, 3.0);
}

bool Round::chooseRecipe() {
    advance(0.5);
    if (!shown("handler:OnPageClick")) return false;
    tap("handler:OnPageClick");
    return waitFor([&] { return top() == "MixingScene"; }, 3.0);
}

bool Round::mix() {
    for (int i = 0; i < 6; ++i) {
        const std::string tool = "MixingScene.onScreenItems[" + std::to_string(i) + "]";
        if (!waitFor([&] { return object(tool).value("colliderEnabled", false); }, 5.0)) return false;
        drag(tool, "tag:bowl");
        // The number must pass this tool before the next one is tried: at least 2 after i = 0, and
        // 7 after i = 5.
        if (!waitFor([&] { return play("OnMixingItemNumber") >= i + 2; }, 20.0, 0.25)) return false;
    }
    if (!waitFor([&] { return shown("MixingScene.PuringButton"); }, 3.0)) return false;
    tap("MixingScene.PuringButton");
    return waitFor([&] { return top() == "PouringScreen"; }, 3.0);
}

bool Round::pour() {
    advance(1.0);
    // Pours bowl after bowl until the baking button shows. The count stops a round that never gets
    // there: after seven bowls, 0 to 6, the next pass gives up.
    for (int bowls = 0; !shown("handler:OnBakingButtonClick"); ++bowls) {
        if (bowls > 6 || !shown("PouringBowl")) return false;
        // The selector stays the same from bowl to bowl, so a changed name is what tells that this
        // one is done. A bowl that has vanished reads as "" and also ends the wait; the loop head
        // then decides what comes next.
        const std::string name = object("PouringBowl").value("name", "");
        if (!settle("PouringBowl")) return false;
        drag("PouringBowl", "tag:CakeShaper");
        if (!waitFor(
                [&] {
                    return object("PouringBowl").value("name", "") != name ||
                           shown("handler:OnBakingButtonClick");
                },
                20.0))
            return false;
    }
    tap("handler:OnBakingButtonClick");
    return waitFor([&] { return top() == "BakingScreen"; }, 3.0);
}

bool Round::bake() {
    if (!waitFor([&] { return shown("handler:DoorClosed"); }, 3.0)) return false;
    tap("handler:DoorClosed");
    if (!waitFor([&] { return object("BakingScene.cakeShaper").value("colliderEnabled", false); }, 3.0))
        return false;
    // The result is not needed: the wait only lets the shaper come to rest before the drag, and a
    // failed drag shows up in the waits below.
    settle("BakingScene.cakeShaper");
    drag("BakingScene.cakeShaper", "tag:Oven");
    // The second knob is tried only after the first was tapped, and each must have its collider on
    // before its tap.
    for (const char* knob : {"BakingScene.button1", "BakingScene.button2"}) {
        if (!waitFor([&] { return object(knob).value("colliderEnabled", false); }, 5.0)) return false;
        tap(knob);
    }
    if (!waitFor([&] { return object("BakingScene.cakeShaper2").value("active", false); }, 25.0, 0.5))
        return false;
    settle("BakingScene.cakeShaper2");
    drag("BakingScene.cakeShaper2", "tag:CakeShaperPlacement2");
    if (!waitFor([&] { return shown("handler:OnNextButtonClick"); }, 5.0)) return false;
    tap("handler:OnNextButtonClick");
    return waitFor([&] { return top() == "DecorationScene"; }, 3.0);
}

bool Round::chooseCup(int index) {
    advance(1.0);
    const std::string cup = "CupOnShelf#" + std::to_string(index);
    if (!shown(cup)) return false;
    settle(cup);
    drag(cup, "tag:Cup");
    advance(1.5);
    tap("handler:Next1ButtonClick");
    return waitFor([&] { return top() == "ToppingScreen"; }, 3.0);
}

bool Round::cream(const std::string& name) {
    advance(0.5);
    tap("handler:OnToppingButtonClick@" + name);
    advance(0.5);
    // The brush is held down, not released, while the wait below advances the game.
    drag("ToppingBrush", "tag:Topping", false);
    const bool whole =
        waitFor([&] { return object("ToppingScreen.nextButton").value("active", false); }, 5.0);
    // Sent whether or not the wait succeeded, so the pointer is not left down for later steps;
    // that is why the result is stored first.
    send({{"cmd", "pointer"}, {"action", "up"}, {"x", 640}, {"y", 700}});
    return whole;
}

bool Round::toSprinkles() {
    tap("ToppingScreen.nextButton");
    return waitFor([&] { return top() == "SprinklesScene"; }, 3.0);
}

bool Round::toToppingScreen(int cup) {
    // The cup is the last choice before the cream, so its index is passed only to the final stage.
    return answerPrivacy() && toRecipeBook() && chooseRecipe() && mix() && pour() && bake() && chooseCup(cup);
}

}  // namespace e2e
