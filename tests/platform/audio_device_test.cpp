// The audio devices: the mixer on SDL's dummy driver (real mixing, no sound card) and the
// silent device that stands in when there is no device at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/AudioDevice.h"
#include "tests/platform/WavFile.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SilentDevice, KeepsPlayingStateUntilStopped) {
    testutil::TempDir dir;
    std::string wav = dir.file("beep.wav");
    testutil::writeWav(wav, 0.05);
    std::unique_ptr<plat::AudioDevice> dev(plat::makeSilentDevice());
    EXPECT_FALSE(dev->ok());
    EXPECT_TRUE(dev->reason().empty());
    EXPECT_EQ(dev->loadClip(dir.file("missing.wav")), -1);
    int clip = dev->loadClip(wav);
    ASSERT_GE(clip, 0);

    int a = dev->reserveVoice(), b = dev->reserveVoice();
    EXPECT_NE(a, b);
    dev->playOn(a, clip, false);  // not looped, yet playing until stopped
    EXPECT_TRUE(dev->voicePlaying(a));
    EXPECT_FALSE(dev->voicePlaying(b));
    dev->playOn(b, -1, true);  // no clip: nothing starts
    EXPECT_FALSE(dev->voicePlaying(b));
    dev->stopVoice(a);
    EXPECT_FALSE(dev->voicePlaying(a));
    dev->playOn(a, clip, true);
    dev->releaseVoice(a);
    EXPECT_FALSE(dev->voicePlaying(a));
    EXPECT_EQ(dev->reserveVoice(), a);  // handed out again

    EXPECT_FALSE(dev->musicPlaying());
    dev->playMusic(clip, false);
    EXPECT_TRUE(dev->musicPlaying());
    dev->stopMusic();
    EXPECT_FALSE(dev->musicPlaying());

    // Bad voice ids are ignored.
    dev->playOn(99, clip, true);
    dev->stopVoice(-5);
    EXPECT_FALSE(dev->voicePlaying(99));
    std::unique_ptr<plat::AudioDevice> why(plat::makeSilentDevice("no sound card"));
    EXPECT_EQ(why->reason(), "no sound card");
}

TEST(MixerDevice, OpensOnTheDummyDriverAndPlaysVoicesAndMusic) {
    testutil::TempDir dir;
    std::string wav = dir.file("tone.wav");
    testutil::writeWav(wav, 30.0);  // far longer than the test runs
    std::string why;
    std::unique_ptr<plat::AudioDevice> dev(plat::makeMixerDevice(true, why));
    ASSERT_TRUE(dev->ok()) << why;
    EXPECT_TRUE(why.empty());

    // Only one mixer at a time: the second is silent and says why.
    std::string why2;
    std::unique_ptr<plat::AudioDevice> second(plat::makeMixerDevice(true, why2));
    EXPECT_FALSE(second->ok());
    EXPECT_FALSE(why2.empty());
    EXPECT_EQ(second->reason(), why2);
    second.reset();

    EXPECT_EQ(dev->loadClip(dir.file("missing.ogg")), -1);
    EXPECT_EQ(dev->loadClip(dir.write("bad.ogg", "not audio")), -1);
    int clip = dev->loadClip(wav);
    ASSERT_GE(clip, 0);

    int loop = dev->reserveVoice(), shine = dev->reserveVoice();
    EXPECT_EQ(loop, 0);  // reserved from channel 0 up
    EXPECT_EQ(shine, 1);
    dev->playOn(loop, clip, true);
    EXPECT_TRUE(dev->voicePlaying(loop));
    EXPECT_FALSE(dev->voicePlaying(shine));
    // One-shots never land on a reserved voice.
    for (int i = 0; i < 10; ++i) dev->playOnce(0, clip, 1.f);
    EXPECT_FALSE(dev->voicePlaying(shine));
    dev->setGroupVolume(0, 0.f);
    dev->stopVoice(loop);
    EXPECT_FALSE(dev->voicePlaying(loop));
    dev->releaseVoice(shine);
    EXPECT_EQ(dev->reserveVoice(), shine);

    dev->playMusic(clip, true);
    EXPECT_TRUE(dev->musicPlaying());
    dev->setMusicVolume(0.f);
    EXPECT_TRUE(dev->musicPlaying());  // muted music keeps running
    dev->stopMusic();
    EXPECT_FALSE(dev->musicPlaying());

    // A silent device has no mixer to listen to.
    std::unique_ptr<plat::AudioDevice> silent(plat::makeSilentDevice());
    float peak = 1.f;
    EXPECT_FALSE(silent->listen(2, peak));
    EXPECT_EQ(peak, 0.f);

    dev.reset();
    std::string again;
    std::unique_ptr<plat::AudioDevice> reopened(plat::makeMixerDevice(true, again));
    EXPECT_TRUE(reopened->ok()) << again;
}

// What leaves the mixer: each way of sounding is heard, and each way of silencing it gives
// samples of exactly zero from the next buffer on.
TEST(MixerDevice, ListeningHearsTheMixAndEverySilencingIsExact) {
    testutil::TempDir dir;
    std::string wav = dir.file("tone.wav");
    testutil::writeWav(wav, 30.0);
    std::string why;
    std::unique_ptr<plat::AudioDevice> dev(plat::makeMixerDevice(true, why));
    ASSERT_TRUE(dev->ok()) << why;
    const int clip = dev->loadClip(wav);
    ASSERT_GE(clip, 0);
    auto heard = [&] {
        float peak = -1.f;
        EXPECT_TRUE(dev->listen(3, peak));
        return peak;
    };
    EXPECT_EQ(heard(), 0.f) << "nothing plays yet";

    struct Way {
        const char* what;
        std::function<void()> sound, silence, stop;
    };
    const int voice = dev->reserveVoice();
    const Way ways[] = {
        {"music", [&] { dev->playMusic(clip, true); }, [&] { dev->setMusicVolume(0.f); },
         [&] {
             dev->stopMusic();
             dev->setMusicVolume(1.f);
         }},
        {"a loop on a voice", [&] { dev->playOn(voice, clip, true); },
         [&] { dev->setVoiceVolume(voice, 0.f); },
         [&] {
             dev->stopVoice(voice);
             dev->setVoiceVolume(voice, 1.f);
         }},
        {"one-shots of a group",
         [&] {
             for (int i = 0; i < 3; ++i) dev->playOnce(5, clip, 1.f);
         },
         [&] { dev->setGroupVolume(5, 0.f); }, [&] {}},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        w.sound();
        EXPECT_GT(heard(), 0.1f);
        w.silence();
        EXPECT_EQ(heard(), 0.f);
        w.stop();
    }
}

}  // namespace
