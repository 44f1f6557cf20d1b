// The shine burst: found lazily, restarts its sound, and every burst's own stop stands.
#include "engine/Audio.h"
#include "engine/SceneLoader.h"
#include "game/mixing/EmitShineParticles.h"
#include "tests/game/mixing_fixture.h"

namespace {

// Checks how the shine burst is looked up, how long its sound plays and what its validation asks
// for. makeShine puts a sound source and a burst on one scene object, and the tests then step
// frames and read the source's state and the sound journal. Instance is a static lookup, so
// destroying and rebuilding the object is what exercises it.
class ShineTest : public MixingFixture {
protected:
    eng::Object* shineObject = nullptr;
    eng::AudioSource* source = nullptr;
    EmitShineParticles* burst = nullptr;

    void makeShine() {
        shineObject = scene().createObject("Shine");
        source = shineObject->addComponent<eng::AudioSource>();
        source->channel = eng::AudioChannel::Shine;
        source->clip = eng::ClipName{"shine"};
        burst = shineObject->addComponent<EmitShineParticles>();
    }
};

TEST_F(ShineTest, InstanceIsFoundBeforeTheFirstRunAndAgainAfterADestroy) {
    makeShine();
    EXPECT_EQ(EmitShineParticles::Instance(), burst) << "found in the scene before its first run";
    eng::destroy(shineObject);
    frames(1);
    EXPECT_EQ(EmitShineParticles::Instance(), nullptr);
    makeShine();
    EXPECT_EQ(EmitShineParticles::Instance(), burst) << "looked up again after the destroy";
}

TEST_F(ShineTest, HiddenBurstIsNotFound) {
    makeShine();
    frames(1);
    // Removes the burst that has already run, leaving the hidden one as the sole candidate for the
    // lookup.
    eng::destroy(shineObject);
    frames(1);
    makeShine();
    shineObject->setActive(false);
    EXPECT_EQ(EmitShineParticles::Instance(), nullptr);
}

TEST_F(ShineTest, BurstPlaysForTwoSeconds) {
    makeShine();
    frames(1);
    burst->EmitTheParticles();
    EXPECT_TRUE(source->isPlaying());
    seconds(1.95);
    EXPECT_TRUE(source->isPlaying());
    seconds(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(sounds("shine"), (std::vector<std::string>{"play:shine", "stop:shine"}));
}

TEST_F(ShineTest, EarlierStopIsNotCancelledByALaterBurst) {
    makeShine();
    frames(1);
    burst->EmitTheParticles();
    // The first stop is due at 2.0 s and the second at 3.5 s, counted from the first burst. The
    // checks fall at 1.95 s, 2.05 s and 3.55 s.
    seconds(1.5);
    burst->EmitTheParticles();  // restarts the sound
    seconds(0.45);
    EXPECT_TRUE(source->isPlaying());
    seconds(0.1);
    EXPECT_FALSE(source->isPlaying()) << "the first burst's stop ends the second";
    EXPECT_TRUE(burst->isInvoking("StopEmittingParticles")) << "the second stop is still due";
    seconds(1.5);
    EXPECT_FALSE(burst->isInvoking("StopEmittingParticles"));
    EXPECT_FALSE(source->isPlaying());
    // The restart adds a play without a stop before it, and the second stop is journalled although
    // the sound has already ended.
    const std::vector<std::string> expected{"play:shine", "play:shine", "stop:shine", "stop:shine"};
    EXPECT_EQ(sounds("shine"), expected);
}

TEST_F(ShineTest, ValidateWantsTheAudioSourceOnTheSameObject) {
    makeShine();
    eng::SceneCheck ok;
    burst->validate(ok);
    EXPECT_TRUE(ok.ok());
    // Has the burst but no AudioSource, which must give exactly one error.
    eng::Object* bare = scene().createObject("BareShine");
    auto* silent = bare->addComponent<EmitShineParticles>();
    eng::SceneCheck check;
    silent->validate(check);
    EXPECT_EQ(check.errors().size(), 1u);
}

}  // namespace
