// The oven countdown: one step a frame on the game clock, the label, and "BakedItem" once.
#include "game/baking/Timer.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/common/Messages.h"
#include "game/shell/GameManager.h"
#include "ui/Label.h"

ENG_REGISTER(Timer, eng::Component) {
    r.field("leveltimer", &Timer::leveltimer);
    r.field("GameTimer", &Timer::GameTimer);
    r.op("DisplayText", &Timer::DisplayText);
}

Timer* Timer::Instance() {
    if (!instance && eng::hasCurrent()) instance.reset(eng::current().scene().findObjectOfType<Timer>());
    return instance.get();
}

void Timer::start() { leveltimer = kBakeSeconds; }

void Timer::update() {
    GameManager* gm = Singleton<GameManager>::Instance();
    if (!gm || gm->isGameOver) return;
    leveltimer -= engine().time().deltaTime();
    DisplayText();
    if (leveltimer < kDone && !gm->isGameOver) {
        // The oven panel hears of it while the flag is still clear.
        sendMessageUpwards(msg::BakedItem);
        gm->isGameOver = true;
    }
}

namespace {
// A whole number as the clock shows it: no decimals (a value past what fits shows as it is).
std::string wholeNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}
}  // namespace

std::string Timer::TextFor(float t) {
    const float minutes = t / 60.f;
    const float seconds = std::fmod(t, 60.f);  // keeps the sign of t
    const std::string m = wholeNumber(std::floor(minutes));
    const std::string s = wholeNumber(std::floor(seconds));
    return (minutes < 10 ? "0" + m : m) + (seconds < 10 ? ":0" : ":") + s;
}

void Timer::DisplayText() {
    if (GameTimer) GameTimer->text = TextFor(leveltimer);
}

void Timer::validate(eng::SceneCheck& check) const {
    if (!GameTimer) check.error(*this, "GameTimer", "must name the clock's Label");
}
