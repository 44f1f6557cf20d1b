// The shine burst: one component in the scene whose audio source sparkles for 2 s on request.
#pragma once

#include "engine/Component.h"
#include "engine/PerContext.h"

class EmitShineParticles : public eng::Component {
    ENG_COMPONENT(EmitShineParticles)
public:
    // The one burst, found in the live scene on first use (or after it was destroyed).
    static EmitShineParticles* Instance();
    static void Instance(EmitShineParticles* value) { instance.reset(value); }

    // Restarts the sparkle sound; every call schedules its own stop 2 s later.
    void EmitTheParticles();
    void StopEmittingParticles();

    void start() override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr float kBurstSeconds = 2.f;

private:
    static inline eng::ContextRef<EmitShineParticles> instance;  // the current run's
};
