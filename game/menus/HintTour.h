// A hand hint that shows the child every choice of a screen in turn: it rests by each spot
// for a while, glides to the next, and starts over, until the screen hides it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class HintTour : public eng::Component {
    ENG_COMPONENT(HintTour)
public:
    std::vector<eng::Ref<eng::Object>> spots;  // where the hint stands, in order
    float dwell = 1.6f;                        // seconds by each spot
    float glide = 0.45f;                       // seconds from one spot to the next

    // The spot the hint stands by, or glides to, now.
    size_t current() const { return at_; }

    void start() override;
    void update() override;
    void validate(eng::SceneCheck& check) const override;

private:
    size_t at_ = 0;
    float since_ = 0.f;
};
