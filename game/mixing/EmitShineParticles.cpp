// The shine burst: restarts its own audio source and stops it 2 s after each request.
#include "game/mixing/EmitShineParticles.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"

// Gives the scene one shared burst whose sound is started on request and stopped by a timer.
// start() records the component in instance, and Instance() searches the live scene only when that
// reference is empty, so callers can reach the burst before start() has run.
ENG_REGISTER(EmitShineParticles, eng::Component) {
    r.op("EmitTheParticles", &EmitShineParticles::EmitTheParticles);
    r.op("StopEmittingParticles", &EmitShineParticles::StopEmittingParticles);
}

EmitShineParticles* EmitShineParticles::Instance() {
    // With no current context the search is skipped. The result can be null then, or when the
    // scene holds no such component, so callers must test it.
    if (!instance && eng::hasCurrent())
        instance.reset(eng::current().scene().findObjectOfType<EmitShineParticles>());
    return instance.get();
}

void EmitShineParticles::start() { instance.reset(this); }

void EmitShineParticles::EmitTheParticles() {
    if (auto* source = object().getComponent<eng::AudioSource>())
        source->play();
    else
        engine().log().error("EmitShineParticles on '" + object().name + "' has no audio source");
    // Scheduled even when no source was found; the stop tests for one again and does nothing
    // without it.
    invoke(&EmitShineParticles::StopEmittingParticles, kBurstSeconds);
}

void EmitShineParticles::StopEmittingParticles() {
    if (auto* source = object().getComponent<eng::AudioSource>()) source->stop();
}

void EmitShineParticles::validate(eng::SceneCheck& check) const {
    if (!object().getComponent<eng::AudioSource>())
        check.error(*this, "", "the shine sound needs an AudioSource on '" + object().name + "'");
}
