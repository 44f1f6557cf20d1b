// The oven clock: counts down from 17 s once its object is first shown, shows minutes and
// seconds, and tells the oven panel the cupcakes are baked when less than 1 s is left.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/PerContext.h"
#include "engine/Ref.h"

namespace ui {
class Label;
}

class Timer : public eng::Component {
    ENG_COMPONENT(Timer)
public:
    // The one clock, found in the live scene on first use (or after it was destroyed).
    static Timer* Instance();
    static void Instance(Timer* value) { instance.reset(value); }

    float leveltimer = 0.f;  // seconds left
    eng::Ref<ui::Label> GameTimer;

    void DisplayText();
    // The label text for `t` seconds left: "MM:SS", minutes and seconds each floored.
    static std::string TextFor(float t);

    void start() override;
    void update() override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr float kBakeSeconds = 17.f;
    static constexpr float kDone = 1.f;  // strictly less than this is done

private:
    static inline eng::ContextRef<Timer> instance;  // the current run's
};
