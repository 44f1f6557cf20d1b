// The round's steps: the privacy question, the main menu, the recipe book and its leaves, the
// mixing table's six tools, the pouring table's bowls, the oven, the cup tray, the cream and
// the sprinkles, the final screen and its photo.
#include "tests/support/Round.h"

#include "app/Automation.h"
#include "app/Game.h"

namespace testutil {

using Json = nlohmann::json;

// Seed and clock are fixed so that each run starts from the same inputs. The pictures and the art
// cache are paths inside `data`, so they vanish with that folder: `data` has to outlive the game
// that uses these options.
app::Options Round::headlessOptions(const TempDir& data) {
    app::Options o;
    o.headless = true;
    o.dataDir = data.path();
    o.picturesDir = data.file("pictures");
    o.cacheDir = data.file("art-cache");  // its own, empty at first: no art drawn by another run
    o.seed = 3;
    o.seedGiven = true;
    o.now = "2026-03-01T12:00:00";
    o.assets = MUFFORA_SOURCE_ASSETS;
    return o;
}

// When boot fails this returns before driver_ and steps_ are set: next() then gives false,
// moments() is empty, and the calls that go through driver_ must not be made. Callers check
// booted() first.
Round::Round(std::function<std::unique_ptr<plat::Video>(std::unique_ptr<plat::Video>)> wrap) {
    app::Options o = headlessOptions(dir_);
    o.automation = true;
    game_ = std::make_unique<app::Game>(o);
    // The wrapping comes before boot(), so the boot already runs with the wrapped video. The
    // default argument is an empty function, which tests false and leaves the video as it is.
    if (wrap) game_->wrapVideo(std::move(wrap));
    std::vector<std::string> errors;
    booted_ = game_->boot(errors);
    for (const auto& e : errors) problem_ += e + "\n";
    if (!booted_) return;
    driver_ = std::make_unique<app::Automation>(*game_);
    game_->setDrawEveryFrame(true);

    // The two helpers differ only in the busy flag, which name() turns into text: "oven at rest /
    // waiting for the tray" against "oven / the countdown running".
    auto rest = [](const char* screen, const char* what, int frames) {
        return Moment{screen, what, frames, false};
    };
    auto busy = [](const char* screen, const char* what, int frames) {
        return Moment{screen, what, frames, true};
    };
    // Each step starts from the state the one before it left, so the order is fixed. The caller
    // may run frames of its own between two steps, which is why the longer waits poll the game for
    // a condition instead of counting on elapsed time.
    steps_ = {
        {rest("privacy question", "waiting for an answer", 120),
         [](Round& r) {
             r.advance(1.0);
             return r.shown("handler:agreetoPrivacy");
         }},
        {rest("main menu", "the banner showing", 120),
         [](Round& r) {
             if (!r.tap("handler:agreetoPrivacy")) return false;
             r.advance(2.5);  // the banner loads a second after its request
             return r.top() == "MainMenu";
         }},
        {rest("recipe book", "waiting for a recipe", 120),
         [](Round& r) {
             if (!r.tap("handler:OnClickPlayButton")) return false;
             r.advance(1.0);
             // The ad is closed between two waits, so the second one runs with the screen free. If
             // no ad came up, the close is refused and nothing is recorded.
             r.closeAd();
             r.advance(1.0);
             return r.top() == "SelectionScene";
         }},
        {busy("recipe book", "a leaf turning", 60),
         [](Round& r) {
             if (!r.tap("handler:OnClickPageLeft")) return false;
             // A short wait on purpose: the moment is the leaf in motion, and a longer one would
             // use up the turn before the caller's frames. The next step waits 1.5 s before it
             // taps again.
             r.advance(0.2);
             return true;
         }},
        {rest("mixing table", "waiting for the first tool", 120),
         [](Round& r) {
             r.advance(1.5);
             if (!r.tap("handler:OnClickPageLeft")) return false;  // back to the first leaf
             r.advance(1.6);
             if (!r.tap("handler:OnPageClick")) return false;
             r.advance(0.8);
             if (r.top() != "MixingScene") return false;
             // Being on the mixing scene is not enough: the first tool can be dragged only once
             // its collider is on. A missing object reads as false, so polling goes on until the
             // limit.
             return r.waitFor(
                 [&] { return r.object("MixingScene.onScreenItems[0]").value("colliderEnabled", false); },
                 4.0);
         }},
    };
    const char* tools[] = {"the flour pouring", "the milk pouring",  "the water pouring",
                           "the egg breaking",  "the fruit falling", "the mixer mixing"};
    // `i` is captured by value because the lambda runs from next(), long after this loop has
    // ended.
    for (int i = 0; i < 6; ++i)
        steps_.push_back({busy("mixing table", tools[i], 40), [i](Round& r) { return r.dragTool(i); }});
    steps_.push_back({rest("pouring table", "a bowl waiting", 90), [](Round& r) {
                          // The counter reads i + 1 once i tools are done, so 7 means that all six
                          // have finished, the mixer included.
                          if (!r.waitFor([&] { return r.mixed() == 7; }, 15.0, 0.25)) return false;
                          if (!r.tap("MixingScene.PuringButton")) return false;
                          r.advance(0.3);
                          r.closeAd();
                          r.advance(0.2);
                          return r.top() == "PouringScreen" &&
                                 r.waitFor([&] { return r.shown("handler:OnParentPress"); }, 2.0);
                      }});
    // The three steps share one function and no index; pourBowl() tells the bowls apart by name
    // through lastBowl_.
    for (int i = 0; i < 3; ++i)
        steps_.push_back({busy("pouring table", i == 0 ? "the first bowl pouring" : "a bowl pouring", 40),
                          [](Round& r) { return r.pourBowl(); }});
    steps_.push_back({rest("oven", "waiting for the tray", 90), [](Round& r) {
                          if (!r.waitFor([&] { return r.shown("handler:OnBakingButtonClick"); }, 4.0))
                              return false;
                          if (!r.tap("handler:OnBakingButtonClick")) return false;
                          r.advance(1.0);
                          return r.top() == "BakingScreen";
                      }});
    steps_.push_back(
        {busy("oven", "the countdown running", 240), [](Round& r) {
             if (!r.tap("BakingScene.doorClosed")) return false;
             r.advance(0.3);
             // The door is tapped before the drag so that it is out of the way of the tray. send()
             // gives an empty object on refusal, which is how a failed drag ends the step.
             if (r.send({{"cmd", "drag"}, {"from", "BakingScene.cakeShaper"}, {"to", "tag:Oven"}}).empty())
                 return false;
             r.advance(1.3);
             if (!r.tap("BakingScene.button1") || !r.tap("BakingScene.button2")) return false;
             r.advance(2.0);
             return r.object("BakingScene.timer").value("active", false);
         }});
    steps_.push_back(
        {rest("cup tray", "waiting for a cup", 90), [](Round& r) {
             // The default here is true, so a timer that cannot be read counts as still running
             // and the wait continues. The check that ends the previous step defaults to false for
             // the matching reason: neither passes on a failed lookup.
             if (!r.waitFor([&] { return !r.object("BakingScene.timer").value("activeSelf", true); }, 20.0,
                            0.5))
                 return false;
             r.advance(0.5);
             if (r.send({{"cmd", "drag"},
                         {"from", "BakingScene.cakeShaper2"},
                         {"to", "tag:CakeShaperPlacement2"}})
                     .empty())
                 return false;
             if (!r.waitFor([&] { return r.shown("handler:OnNextButtonClick"); }, 3.0)) return false;
             if (!r.tap("handler:OnNextButtonClick")) return false;
             r.advance(0.3);
             r.closeAd();
             r.advance(1.0);
             return r.top() == "DecorationScene";
         }});
    steps_.push_back({busy("cup tray", "a cup going onto the cake", 30), [](Round& r) {
                          if (r.send({{"cmd", "drag"}, {"from", "CupOnShelf#2"}, {"to", "tag:Cup"}}).empty())
                              return false;
                          r.advance(0.1);
                          return true;
                      }});
    steps_.push_back({rest("cream screen", "waiting for a cream", 90), [](Round& r) {
                          r.advance(1.5);
                          return r.goOn("handler:Next1ButtonClick", "ToppingScreen");
                      }});
    steps_.push_back({busy("cream screen", "the brush creaming", 60), [](Round& r) {
                          if (!r.tap("handler:OnToppingButtonClick#1")) return false;
                          r.advance(0.5);
                          // The brush is held on the cream; the moment is the creaming under it.
                          return !r.send({{"cmd", "drag"},
                                          {"from", "ToppingBrush"},
                                          {"to", "tag:Topping"},
                                          {"frames", 24},
                                          {"release", false}})
                                      .empty();
                      }});
    steps_.push_back({rest("sprinkles screen", "waiting for sprinkles", 90), [](Round& r) {
                          // The brush is still held down from the previous step while this polls,
                          // so the creaming goes on until the next button becomes active. Only
                          // then is the pointer lifted, and it has to be lifted before goOn()
                          // taps.
                          auto whole = [&] {
                              return r.object("ToppingScreen.nextButton").value("active", false);
                          };
                          if (!r.waitFor(whole, 6.0)) return false;
                          r.releasePointer();
                          r.advance(0.5);
                          if (!r.goOn("ToppingScreen.nextButton", "SprinklesScene")) return false;
                          r.closeAd();
                          r.advance(1.0);
                          return true;
                      }});
    steps_.push_back({busy("sprinkles screen", "sprinkles falling", 30), [](Round& r) {
                          if (!r.tap("handler:OnSprinkleButtonClick#0")) return false;
                          r.advance(0.1);
                          return true;
                      }});
    steps_.push_back({rest("final screen", "the cupcake shown", 90), [](Round& r) {
                          r.advance(1.0);
                          if (!r.tap("handler:OnNextButtonnClick")) return false;
                          r.advance(1.0);
                          r.closeAd();
                          return r.waitFor([&] { return r.shown("handler:CameraBtnClick"); }, 4.0);
                      }});
    steps_.push_back({rest("final screen", "after the photo", 60), [](Round& r) {
                          if (!r.tap("handler:CameraBtnClick")) return false;
                          r.advance(1.5);
                          return true;
                      }});
}

// Both waits have their own limit of 6 s, so a slow button does not eat into the time for the
// navigation. A false leaves the game wherever it got to, and next() reports that screen.
bool Round::goOn(const std::string& sel, const std::string& state) {
    if (!waitFor([&] { return shown(sel); }, 6.0)) return false;
    if (!tap(sel)) return false;
    return waitFor([&] { return top() == state; }, 6.0);
}

// Ends the drag that was sent with release false. The pointer goes up at a fixed spot, not where
// the brush stopped.
void Round::releasePointer() { send({{"cmd", "pointer"}, {"action", "up"}, {"x", 640}, {"y", 700}}); }

// Defined here because the header only forward-declares app::Game and app::Automation, and
// unique_ptr needs the complete types to delete them. Members go in reverse order: the driver
// before the game it refers to, the game before its folder.
Round::~Round() = default;

// An accepted reply holds at least "ok", so it is never empty; callers rely on that and test
// empty() for failure. closeAd() talks to the driver directly, so it neither recurses into this
// nor records its refusals.
Json Round::send(const Json& cmd) {
    // A full-screen ad takes every touch: the player closes it first.
    const std::string name = cmd.value("cmd", "");
    if (name == "tap" || name == "drag") closeAd();
    bool quit = false;
    Json reply = driver_->handle(cmd.dump(), quit);
    if (!reply.value("ok", false)) {
        problem_ += cmd.dump() + ": " + reply.value("error", "no answer") + "\n";
        return Json::object();
    }
    return reply;
}

// at_ moves on before the step is tried, so a failed step is not repeated: another call would try
// the following one from the wrong state. Stop at the first false, and tell the end of the round
// from a failure by problem(). `moment` is written only on success.
bool Round::next(Moment& moment) {
    if (!booted_ || at_ >= steps_.size()) return false;
    Step& step = steps_[at_++];
    if (!step.reach(*this)) {
        problem_ += "could not reach " + step.moment.name() + " (the game is on " + top() + ")\n";
        return false;
    }
    moment = step.moment;
    return true;
}

void Round::frame() { game_->drawnStep(); }

void Round::logicFrame() { game_->logicStep(); }

// The list is filled in the constructor after a successful boot, so it is empty when the boot
// failed.
std::vector<Round::Moment> Round::moments() const {
    std::vector<Moment> out;
    for (const Step& s : steps_) out.push_back(s.moment);
    return out;
}

void Round::advance(double seconds) { send({{"cmd", "advance"}, {"seconds", seconds}}); }

bool Round::tap(const std::string& sel) { return !send({{"cmd", "tap"}, {"sel", sel}}).empty(); }

// Goes to the driver directly and not through send(): while polling, a selector that finds nothing
// is expected and must not end up in problem().
bool Round::shown(const std::string& sel) {
    bool quit = false;
    return driver_->handle(Json{{"cmd", "get"}, {"sel", sel}}.dump(), quit).value("ok", false);
}

// Like shown(), keeps failed lookups out of problem(). The result is an object in every case,
// since value() throws on a null Json and callers chain it straight onto this.
Json Round::object(const std::string& sel) {
    bool quit = false;
    Json o = driver_->handle(Json{{"cmd", "get"}, {"sel", sel}}.dump(), quit).value("object", Json());
    return o.is_object() ? o : Json::object();
}

// The last entry of the stack is the current screen. A refused command gives an empty string,
// which equals none of the screen names compared here.
std::string Round::top() {
    const Json stack = send({{"cmd", "state"}}).value("stack", Json::array());
    return stack.empty() ? "" : stack.back().get<std::string>();
}

// -1 stands for a play state without the counter, and matches none of the values waited for.
int Round::mixed() { return send({{"cmd", "state"}})["play"].value("OnMixingItemNumber", -1); }

template <class F>
bool Round::waitFor(F done, double limit, double step) {
    for (double t = 0; t < limit; t += step) {
        if (done()) return true;
        advance(step);
    }
    return done();
}

// The tool on the table goes to the bowl; the moment is its work there, after the drop.
bool Round::dragTool(int i) {
    const std::string tool = "MixingScene.onScreenItems[" + std::to_string(i) + "]";
    // Tool i may start only when the one before it is done: for i = 2 the counter must read 3. The
    // first tool skips this, as the mixing table's step has already waited for it.
    if (i > 0 && !waitFor([&] { return mixed() == i + 1; }, 15.0, 0.25)) return false;
    if (!waitFor([&] { return object(tool).value("colliderEnabled", false); }, 4.0)) return false;
    advance(0.2);
    if (send({{"cmd", "drag"}, {"from", tool}, {"to", "tag:bowl"}, {"frames", 20}}).empty()) return false;
    advance(0.7);
    return true;
}

// The one bowl on the table goes onto the mould once it has slid in; the moment is its pour.
bool Round::pourBowl() {
    const std::string bowl = "handler:OnParentPress";
    // The bowl just poured may still answer to the same selector, so a new name is what marks the
    // next one. lastBowl_ starts empty, which lets the first bowl through. The short 0.05 step
    // notices the arrival early.
    if (!waitFor([&] { return shown(bowl) && object(bowl).value("name", "") != lastBowl_; }, 4.0, 0.05))
        return false;
    lastBowl_ = object(bowl).value("name", "");
    // The name shows up before the bowl has finished sliding in, and the drag should start from
    // its resting place.
    advance(0.7);
    if (send({{"cmd", "drag"}, {"from", bowl}, {"to", "tag:CakeShaper"}, {"frames", 20}}).empty())
        return false;
    advance(0.3);
    return true;
}

// Safe to call on the chance of an ad, as the reply is ignored and problem() stays untouched.
void Round::closeAd() {
    bool quit = false;
    driver_->handle(Json{{"cmd", "ad"}, {"action", "close"}}.dump(), quit);  // refused when none is up
}

}  // namespace testutil
