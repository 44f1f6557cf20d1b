// The round the game plays by itself: each stage as a player would play it, through the
// automation commands, so every touch takes the real input path.
#include "app/Autoplay.h"

#include <algorithm>

#include "app/Game.h"
#include "engine/Engine.h"
#include "game/ads/AdsRuntime.h"
#include "platform/Gallery.h"

namespace app {

namespace {

// At 60 fps one step is six frames, and a wait of kPatience makes about 300 looks before it gives
// up.
constexpr double kStep = 0.1;       // seconds between looks while waiting
constexpr double kPatience = 30.0;  // seconds of game time a stage may wait for one thing

}  // namespace

// All random choices come from the one generator seeded here, so the same seed gives the same
// sequence of picks as long as the game offers the same choices.
Autoplay::Autoplay(Game& game, unsigned seed, std::ostream& out, std::ostream& err)
    : game_(game), driver_(game), random_(seed), out_(out), err_(err) {}

// The order is fixed: most stages end by waiting for the screen the next one starts on. A stage
// that cannot go on throws Stuck, which skips all the later ones. Returns 1 only for a round that
// got stuck by itself.
int Autoplay::run() {
    // The stage lines say what happens; of the engine log only warnings and errors are echoed
    // (the game boots with its echo off).
    game_.engine().log().echo = false;
    int status = 0;
    try {
        privacy();
        mainMenu();
        recipeBook();
        mixing();
        pouring();
        oven();
        cupTray();
        cream();
        sprinkles();
        const std::string path = photo();
        out_ << "autoplay: photo: " << path << std::endl;
    } catch (const Stuck& s) {
        // A stop also arrives as Stuck, thrown by tryCommand(), so the flags are asked again to
        // tell it from a real failure. A stopped round keeps status 0.
        if (stopRequested() || game_.engine().quitRequested()) {
            out_ << "autoplay: stopped" << std::endl;
        } else {
            err_ << "autoplay: stuck: " << s.what << std::endl;
            status = 1;
        }
    }
    game_.shutdown();
    // Called once more after the shutdown, so that warnings logged while shutting down are printed
    // too.
    echoProblems();
    return status;
}

// logSeen_ is kept between calls, so a line is printed at most once. Info lines move it on without
// being printed.
void Autoplay::echoProblems() {
    const auto& lines = game_.engine().log().lines();
    // The journal is bounded: lines older than the oldest it keeps are gone.
    for (logSeen_ = std::max(logSeen_, lines.first()); logSeen_ < lines.size(); ++logSeen_)
        if (lines[logSeen_].level != eng::LogLevel::Info)
            err_ << "[" << eng::levelName(lines[logSeen_].level) << "] " << lines[logSeen_].text << "\n";
    err_.flush();
}

// Returns false when the driver refuses the command, and throws only when the run is being
// stopped. The `quit` result can be ignored, because the next call asks the same flags before it
// sends anything.
bool Autoplay::tryCommand(const Json& cmd, Json& reply) {
    if (stopRequested() || game_.engine().quitRequested()) throw Stuck{"the game was stopped"};
    bool quit = false;
    reply = driver_.handleCommand(cmd, quit);
    echoProblems();
    return reply.value("ok", false);
}

// For commands that must work: a refusal ends the round, with the command and its error in the
// message. Use tryCommand() where a refusal is an expected answer, as object() does.
Autoplay::Json Autoplay::send(const Json& cmd) {
    Json reply;
    if (!tryCommand(cmd, reply))
        throw Stuck{cmd.dump() + ": " + reply.value("error", std::string("refused"))};
    return reply;
}

// Looks for an ad after each stretch of time, so the waits built on this also clear ads that come
// up while they wait.
void Autoplay::advance(double seconds) {
    send({{"cmd", "advance"}, {"seconds", seconds}});
    closeAdIfShown();
}

// The condition is tested before the first step, so a wait for something already true takes no
// game time. `limit` counts only the steps made here, not frames run while closing an ad.
template <class F>
void Autoplay::waitFor(F done, double limit, const std::string& what) {
    for (double waited = 0.0; !done(); waited += kStep) {
        if (waited >= limit) throw Stuck{what};
        advance(kStep);
    }
}

// Returns an empty object when the selector fails or designates something else. Callers can
// therefore read any key with value() and a default, and test for absence with empty().
Autoplay::Json Autoplay::object(const std::string& sel) {
    Json reply;
    if (!tryCommand({{"cmd", "get"}, {"sel", sel}}, reply)) return Json::object();
    const Json o = reply.value("object", Json());
    return o.is_object() ? o : Json::object();
}

// At rest means the same position in two looks one step apart, compared exactly, so at least one
// step runs. An object that cannot be found reads as null both times and counts as settled.
void Autoplay::waitSettled(const std::string& sel) {
    Json before = object(sel).value("position", Json());
    for (double waited = 0.0;; waited += kStep) {
        if (waited >= kPatience) throw Stuck{sel + " never came to rest"};
        advance(kStep);
        const Json now = object(sel).value("position", Json());
        if (now == before) return;
        before = now;
    }
}

bool Autoplay::shown(const std::string& sel) { return object(sel).value("active", false); }

// The last entry of the navigation stack is the current screen; an empty stack gives an empty
// string, which matches no screen name.
std::string Autoplay::top() {
    const Json stack = send({{"cmd", "state"}}).value("stack", Json::array());
    return stack.empty() ? std::string() : stack.back().get<std::string>();
}

// Asks for #0, #1 and so on until one is refused: with three matches, #3 fails and the result is
// 3. No frames run, so the scene does not move during the count.
int Autoplay::count(const std::string& selector) {
    int n = 0;
    while (!object(selector + "#" + std::to_string(n)).empty()) ++n;
    return n;
}

void Autoplay::tap(const std::string& sel) {
    closeAdIfShown();
    send({{"cmd", "tap"}, {"sel", sel}});
}

// `release` false leaves the pointer pressed on the target, and releasePointer() must follow
// before the next touch.
void Autoplay::drag(const std::string& from, const std::string& to, bool release) {
    closeAdIfShown();
    send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", 24}, {"release", release}});
}

// Ends a drag made with `release` false. The point is given in world units and converted, so it
// does not depend on the screen size.
void Autoplay::releasePointer() {
    float x = 0.f, y = 0.f;
    game_.engine().input().worldToScreen({0.f, -340.f, 0.f}, x, y);
    send({{"cmd", "pointer"}, {"action", "up"}, {"x", x}, {"y", y}});
}

// Keeps its own count of ads on screen from the journal: "show" adds one, "closed" takes one away,
// and kinds other than interstitial and rewarded are ignored. adsSeen_ is the place in the journal
// up to which events were counted.
void Autoplay::closeAdIfShown() {
    const Json events = send({{"cmd", "ads"}, {"since", adsSeen_}});
    for (const Json& e : events.value("events", Json::array())) {
        const std::string kind = e.value("kind", ""), event = e.value("event", "");
        if (kind != "interstitial" && kind != "rewarded") continue;
        if (event == "show") ++adsOnScreen_;
        if (event == "closed" && adsOnScreen_ > 0) --adsOnScreen_;
    }
    // Moved on before the touches below, so the call at the end reads only new events and counts
    // none twice.
    adsSeen_ = events.value("next", adsSeen_);
    if (adsOnScreen_ == 0) return;
    float x = 0.f, y = 0.f;
    game_.engine().input().worldToScreen({AdOverlay::kCloseX, AdOverlay::kCloseY, 0.f}, x, y);
    // The ad is closed by a touch on its close button, like any other touch in the round, and not
    // through the "ad" command.
    send({{"cmd", "pointer"}, {"action", "down"}, {"x", x}, {"y", y}});
    send({{"cmd", "pointer"}, {"action", "up"}, {"x", x}, {"y", y}});
    // Sent directly and not through advance(), which would call this method again before the
    // frame's events are read.
    send({{"cmd", "advance"}, {"frames", 1}});
    closeAdIfShown();  // the close notice is in the journal now
}

// An object that does not exist yet counts as locked, so this also waits for it to appear.
void Autoplay::waitUnlocked(const std::string& sel, const std::string& what) {
    waitFor([&] { return object(sel).value("colliderEnabled", false); }, kPatience, what);
}

// Waits for the button, taps it, then waits until `state` is on top of the stack. `what` goes into
// both failure texts: "oven button" gives "no oven button" or "the oven button did not lead on to
// BakingScreen".
void Autoplay::goOn(const std::string& sel, const std::string& state, const std::string& what) {
    waitFor([&] { return shown(sel); }, kPatience, "no " + what);
    tap(sel);
    waitFor([&] { return top() == state; }, kPatience, "the " + what + " did not lead on to " + state);
}

// The distribution includes both ends, hence n - 1. With one choice or none it returns 0 without
// drawing a number, so callers must rule out an empty list themselves.
int Autoplay::pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }

void Autoplay::stage(const std::string& name, const std::string& detail) {
    out_ << "autoplay: " << name << ": " << detail << std::endl;
}

void Autoplay::privacy() {
    advance(0.5);
    if (shown("handler:disagreetoPrivacy")) {
        tap("handler:disagreetoPrivacy");
        advance(1.0);
        stage("privacy", "answered No (no personalised ads)");
    } else {
        stage("privacy", "answered before");
    }
}

void Autoplay::mainMenu() {
    goOn("handler:OnClickPlayButton", "SelectionScene", "Play button on the main menu");
    stage("main menu", "Play");
}

void Autoplay::recipeBook() {
    advance(0.5);
    const int recipes = count("handler:OnPageClick");
    if (recipes == 0) throw Stuck{"the recipe book shows no recipe"};
    const std::string recipe = "handler:OnPageClick#" + std::to_string(pick(recipes));
    // Read before the tap, because the button may be gone once the next screen is up.
    const std::string name = object(recipe).value("name", "?");
    goOn(recipe, "MixingScene", "recipe " + name);
    stage("recipe book", name);
}

void Autoplay::mixing() {
    auto handedOut = [&] { return send({{"cmd", "state"}})["play"].value("OnMixingItemNumber", 0); };
    for (int i = 0; i < 6; ++i) {
        const std::string tool = "MixingScene.onScreenItems[" + std::to_string(i) + "]";
        waitUnlocked(tool, "tool " + std::to_string(i) + " of the mixing table never became draggable");
        drag(tool, "tag:bowl");
        // The counter has to reach i + 2: 2 after the first tool (i = 0) and 7 after the sixth (i
        // = 5). Only then is the next tool tried.
        waitFor([&] { return handedOut() >= i + 2; }, kPatience,
                "tool " + std::to_string(i) + " of the mixing table never finished");
    }
    goOn("MixingScene.PuringButton", "PouringScreen", "button on to pouring");
    stage("mixing table", "six tools in the bowl");
}

// The number of bowls is not fixed here: the loop pours whichever bowl is active until the oven
// button shows. `waited` grows by one step per pass, however long the pouring in that pass takes.
void Autoplay::pouring() {
    advance(1.0);  // the first bowl comes onto the table
    int poured = 0;
    for (double waited = 0.0; !shown("handler:OnBakingButtonClick"); waited += kStep) {
        if (waited >= 4 * kPatience) throw Stuck{"the pouring table never showed the oven button"};
        const Json bowl = object("PouringBowl");
        if (!bowl.empty() && bowl.value("active", false)) {
            waitSettled("PouringBowl");
            drag("PouringBowl", "tag:CakeShaper");
            ++poured;
            waitFor(
                [&] {
                    // The same selector finds the next bowl once this one is done, so a changed
                    // name means it was poured. After the last bowl the oven button can be the
                    // sign instead.
                    return object("PouringBowl").value("name", "") != bowl.value("name", "") ||
                           shown("handler:OnBakingButtonClick");
                },
                kPatience, "a bowl never finished pouring");
        } else {
            advance(kStep);
        }
    }
    goOn("handler:OnBakingButtonClick", "BakingScreen", "oven button");
    stage("pouring table", std::to_string(poured) + " bowls poured");
}

void Autoplay::oven() {
    waitFor([&] { return shown("handler:DoorClosed"); }, kPatience, "no closed oven door");
    tap("handler:DoorClosed");
    waitUnlocked("BakingScene.cakeShaper", "the tray never became draggable");
    // drag() measures its start point once, so the tray has to stand still or the press could miss
    // it.
    waitSettled("BakingScene.cakeShaper");
    drag("BakingScene.cakeShaper", "tag:Oven");
    // The knobs go in this order, and each is waited for separately, since the second may still be
    // locked when the first is tapped.
    for (const char* knob : {"BakingScene.button1", "BakingScene.button2"}) {
        waitUnlocked(knob, std::string(knob) + " never unlocked");
        tap(knob);
    }
    waitFor([&] { return shown("BakingScene.cakeShaper2"); }, kPatience,
            "the cupcakes never finished baking");
    waitSettled("BakingScene.cakeShaper2");
    drag("BakingScene.cakeShaper2", "tag:CakeShaperPlacement2");
    goOn("handler:OnNextButtonClick", "DecorationScene", "next button after baking");
    stage("oven", "baked");
}

void Autoplay::cupTray() {
    advance(1.0);
    const int cups = count("CupOnShelf");
    if (cups == 0) throw Stuck{"the cup tray has no cups"};
    const std::string cup = "CupOnShelf#" + std::to_string(pick(cups));
    waitSettled(cup);
    drag(cup, "tag:Cup");
    advance(1.5);
    // Read back from the game only for the stage line; -1 means the state had no such key.
    const int chosen = send({{"cmd", "state"}})["play"].value("cupNumber", -1);
    goOn("handler:Next1ButtonClick", "ToppingScreen", "next button of the cup tray");
    stage("cup tray", "cup " + std::to_string(chosen));
}

void Autoplay::cream() {
    advance(0.5);
    const int creams = count("handler:OnToppingButtonClick");
    if (creams == 0) throw Stuck{"the cream screen has no creams"};
    const std::string button = "handler:OnToppingButtonClick#" + std::to_string(pick(creams));
    const std::string name = object(button).value("name", "?");
    tap(button);
    advance(0.5);
    // The brush is held on the cream until the cream is whole (100 physics steps: 2 s).
    drag("ToppingBrush", "tag:Topping", false);
    waitFor([&] { return shown("ToppingScreen.nextButton"); }, kPatience, "the cream never became whole");
    // The drag above left the pointer down, so it is lifted before the next button is tapped.
    releasePointer();
    advance(0.5);
    goOn("ToppingScreen.nextButton", "SprinklesScene", "next button of the cream screen");
    stage("cream", "cream " + name);
}

void Autoplay::sprinkles() {
    advance(0.5);
    std::vector<std::string> kinds;
    for (int i = 0; i < count("handler:OnSprinkleButtonClick"); ++i) {
        const std::string name =
            object("handler:OnSprinkleButtonClick#" + std::to_string(i)).value("name", "");
        // The bin is among the same buttons as the sprinkles but adds nothing, so it is kept out
        // of the choices.
        if (name != "Bin") kinds.push_back(name);
    }
    if (kinds.empty()) throw Stuck{"the sprinkles screen has no sprinkles"};
    // pick(3) gives 0 to 2, so two to four sprinkles are added. The same kind can come up more
    // than once.
    const int n = 2 + pick(3);
    std::string added;
    for (int i = 0; i < n; ++i) {
        const std::string kind = kinds[static_cast<size_t>(pick(static_cast<int>(kinds.size())))];
        tap("handler:OnSprinkleButtonClick@" + kind);
        advance(0.3);
        added += (added.empty() ? "" : ", ") + kind;
    }
    if (pick(2) == 1) {  // changes its mind about the last one
        tap("handler:OnSprinkleButtonClick@Bin");
        advance(0.3);
        added += " (the last one binned)";
    }
    // The double n is part of this handler's name; the button after baking uses OnNextButtonClick,
    // with one n fewer.
    tap("handler:OnNextButtonnClick");
    advance(1.0);
    closeAdIfShown();
    waitFor([&] { return shown("handler:CameraBtnClick"); }, kPatience, "the final screen has no camera");
    stage("sprinkles", added);
}

std::string Autoplay::photo() {
    // Counted before the tap, so a photo from an earlier round is not taken for this one. Once the
    // wait ends the list has at least one entry, which makes back() valid.
    const size_t before = game_.gallery().saved().size();
    tap("handler:CameraBtnClick");
    waitFor([&] { return game_.gallery().saved().size() > before; }, kPatience, "the photo was not saved");
    advance(0.5);
    return game_.gallery().saved().back();
}

}  // namespace app
