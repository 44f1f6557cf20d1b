// The hand hint's tour of a screen's choices.
#include "game/menus/HintTour.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "ui/Tween.h"

// Moves its own object from spot to spot on a timer. The timer restarts when a glide begins, so
// one round of dwell plus glide covers both the move and the rest after it.
ENG_REGISTER(HintTour, eng::Component) {
    r.field("spots", &HintTour::spots);
    r.field("dwell", &HintTour::dwell);
    r.field("glide", &HintTour::glide);
}

void HintTour::start() {
    at_ = 0;
    since_ = 0.f;
    if (!spots.empty() && spots[0]) object().setPosition(spots[0]->position());
}

void HintTour::update() {
    // One spot needs no tour, and an empty list must not reach the modulo below.
    if (spots.size() < 2) return;
    since_ += engine().time().deltaTime();
    // With the defaults a glide starts every 2.05 seconds: 0.45 moving, then 1.6 at rest. The
    // first spot gets the full 2.05, since start() places the hint there at once.
    if (since_ < dwell + glide) return;
    since_ = 0.f;
    at_ = (at_ + 1) % spots.size();
    // An empty entry still uses up its turn; the hint waits where it is.
    if (spots[at_]) ui::moveTo(object(), spots[at_]->position(), glide, true);
}

void HintTour::validate(eng::SceneCheck& check) const {
    for (size_t i = 0; i < spots.size(); ++i)
        if (!spots[i]) check.error(*this, "spots", "entry " + std::to_string(i) + " names no object");
    // Written as negated comparisons so that a NaN is reported too.
    if (!(dwell > 0.f) || !(glide >= 0.f))
        check.error(*this, "dwell", "dwell must be above 0 and glide at least 0");
}
