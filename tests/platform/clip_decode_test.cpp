// Clips decoded by the game's own OGG decoder into the mixer's format: the samples last as
// long as the file's, keep their channels apart, and anything else (a WAV) still loads the
// mixer's way; several files loaded at once are numbered in list order and play as one
// loaded alone does.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/ClipDecode.h"
#include "tests/platform/WavFile.h"
#include "tests/support/ReadFile.h"
#include "tests/support/TempDir.h"

namespace {

// An OGG Vorbis file of the test tone: `seconds` at `rate`, mono or, with `effects`, what
// sox makes of it ("remix 1 0": the tone on the left, silence on the right).
std::string makeOgg(const testutil::TempDir& dir, const std::string& name, double seconds, int rate,
                    const std::string& effects = "") {
    // Both files share the stem, so each call in a test needs a name of its own or it overwrites
    // an earlier pair in the same folder.
    const std::string wav = dir.file(name + ".wav"), ogg = dir.file(name + ".ogg");
    testutil::writeWav(wav, seconds, rate);
    // The single quotes keep a path with spaces in one piece, while the effects stay bare so the
    // shell splits "remix 1 0" into separate arguments. With -R sox seeds its random numbers the
    // same way each time, so runs are repeatable.
    const std::string cmd = "sox -q -R '" + wav + "' '" + ogg + "' " + effects;
    // ASSERT needs a function returning void, so a failed conversion is recorded here and the path
    // is returned regardless; the decode that follows then fails too.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return ogg;
}

// Owns one decoded chunk. Declare it after the Mixer, so that it is freed before the device goes,
// and don't copy it: both copies would free the same pointer.
struct Chunk {
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// The mixer opened on the dummy driver for the length of a test.
struct Mixer {
    std::string why;
    // Members are initialised in the order they are declared, so the reason string has to stand
    // above the device whose creation is handed it.
    std::unique_ptr<plat::AudioDevice> dev{plat::makeMixerDevice(true, why)};
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Runs once the device exists. If no mixer could be opened the three values stay zero and
    // frameBytes() returns 0, so tests check ok() before dividing by it.
    Mixer() { Mix_QuerySpec(&freq, &format, &channels); }
    // Bytes for one sample of every channel: 16-bit stereo gives 2 * 16 / 8 = 4.
    int frameBytes() const { return channels * SDL_AUDIO_BITSIZE(format) / 8; }
};

TEST(ClipDecode, OggLastsAsLongAsItsFileInTheMixersFormat) {
    testutil::TempDir dir;
    struct Case {
        const char* what;
        double seconds;
        int rate;
        const char* effects;
        bool leftOnly;  // the right channel silent
    };
    const Case cases[] = {
        {"mono at half the mixer's rate", 0.5, 22050, "", false},
        {"mono at the mixer's rate", 0.25, 44100, "", false},
        {"mono at 48 kHz", 0.3, 48000, "", false},
        {"stereo, tone on the left", 0.4, 22050, "remix 1 0", true},
        {"stereo at a quarter of the rate", 1.0, 11025, "channels 2", false},
    };
    std::vector<std::string> files;
    // The name is the count so far ("0", "1", ...), and the file lands at the index of its case,
    // which the loop below relies on to pair them.
    for (const Case& c : cases)
        files.push_back(makeOgg(dir, std::to_string(files.size()), c.seconds, c.rate, c.effects));

    Mixer m;
    ASSERT_TRUE(m.dev->ok()) << m.why;
    ASSERT_EQ(m.format, AUDIO_S16SYS) << "the checks below read 16-bit samples";
    ASSERT_EQ(m.channels, 2);
    for (size_t i = 0; i < files.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        std::string error;
        Chunk ch{plat::decodeOggUnlocked(files[i], error)};
        ASSERT_NE(ch.chunk, nullptr) << error;
        // Half a frame at the end would mean that a channel is missing its last sample.
        EXPECT_EQ(ch.chunk->alen % static_cast<Uint32>(m.frameBytes()), 0u) << "whole frames only";
        const long frames = static_cast<long>(ch.chunk->alen) / m.frameBytes();
        // The source length is cut to whole frames first and then scaled: 0.5 s at 22050 Hz is
        // 11025 frames, which a 44100 Hz mixer plays as 22050. One frame either way is left for
        // the resampler's rounding.
        const long expected =
            static_cast<long>(static_cast<long>(c.seconds * c.rate) * static_cast<double>(m.freq) / c.rate);
        EXPECT_NEAR(frames, expected, 1) << "frames in the chunk";

        const auto* s = reinterpret_cast<const Sint16*>(ch.chunk->abuf);
        int left = 0, right = 0, apart = 0;
        for (long f = 0; f < frames; ++f) {
            // Samples are interleaved, left at 2f and right at 2f + 1. Widening to int first lets
            // -32768 have a positive counterpart.
            left = std::max(left, std::abs(static_cast<int>(s[2 * f])));
            right = std::max(right, std::abs(static_cast<int>(s[2 * f + 1])));
            apart = std::max(apart, std::abs(s[2 * f] - s[2 * f + 1]));
        }
        // The thresholds leave room for a lossy codec and resampling: a peak may drop from 8000 to
        // just over 6000, and noise in a silent channel may reach 199.
        EXPECT_GT(left, 6000) << "the tone (8000) is there";
        if (c.leftOnly) {
            EXPECT_LT(right, 200) << "the silent channel stays silent";
        } else {
            EXPECT_GT(right, 6000);
            EXPECT_LT(apart, 200) << "one channel copied to both";
        }
    }
}

TEST(ClipDecode, OnlyOggVorbisDecodesAndNothingCrashes) {
    testutil::TempDir dir;
    const std::string ogg = makeOgg(dir, "tone", 0.5, 22050);
    const std::string whole = testutil::readFile(ogg);
    std::string error;
    // This has to come before the Mixer below, since it checks the answer given while no mixer is
    // open.
    EXPECT_EQ(plat::decodeOggUnlocked(ogg, error), nullptr) << "no mixer open yet";
    EXPECT_EQ(error, "the mixer is not open");

    testutil::writeWav(dir.file("tone.wav"), 0.1);
    struct Case {
        const char* what;
        std::string path;
    };
    // The 58 bytes of the cut head are a 27-byte page header, one length byte and the 30-byte
    // Vorbis identification header. The headers needed to set up decoding come later in the
    // stream.
    const Case cases[] = {
        {"a WAV", dir.file("tone.wav")},
        {"text", dir.write("text.ogg", "not audio at all")},
        {"an empty file", dir.write("empty.ogg", "")},
        {"only the first page", dir.write("head.ogg", whole.substr(0, 58))},
        {"no such file", dir.file("missing.ogg")},
        {"a folder", dir.path()},
    };
    Mixer m;
    ASSERT_TRUE(m.dev->ok()) << m.why;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the text checked below comes from this case and not from the one before.
        error.clear();
        Chunk ch{plat::decodeOggUnlocked(c.path, error)};
        EXPECT_EQ(ch.chunk, nullptr);
        EXPECT_FALSE(error.empty());
    }
    // A file cut short plays what there is of it, or fails; it never reads past its end.
    Chunk full{plat::decodeOggUnlocked(ogg, error)};
    // The uncut clip sets the upper bound for the cut ones.
    ASSERT_NE(full.chunk, nullptr) << error;
    for (size_t cut : {whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        Chunk ch{plat::decodeOggUnlocked(dir.write("cut.ogg", whole.substr(0, cut)), error)};
        if (ch.chunk) EXPECT_LE(ch.chunk->alen, full.chunk->alen);
    }
}

TEST(ClipDecode, ClipsLoadedTogetherAreNumberedInOrderAndPlayAsOneLoadedAlone) {
    testutil::TempDir dir;
    const std::string a = makeOgg(dir, "a", 0.5, 22050);
    const std::string b = makeOgg(dir, "b", 0.3, 44100, "channels 2");
    const std::string music = makeOgg(dir, "music", 9.0, 22050);  // long enough to stay a stream
    const std::string wav = dir.file("w.wav");
    testutil::writeWav(wav, 0.5);
    const std::string bad = dir.write("bad.ogg", "not audio");

    Mixer m;
    ASSERT_TRUE(m.dev->ok()) << m.why;
    plat::AudioDevice& dev = *m.dev;
    // Both lists start with leftovers: an empty request must empty them, not leave them or append
    // to them.
    std::vector<int> ids = {42};
    std::vector<std::string> errors = {"stale"};
    dev.loadClips({}, ids, errors);
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(errors.empty());

    const int alone = dev.loadClip(a);
    ASSERT_GE(alone, 0);
    const std::vector<std::string> paths = {b, dir.file("missing.ogg"), wav, bad, music, a};
    dev.loadClips(paths, ids, errors);
    ASSERT_EQ(ids.size(), paths.size());
    ASSERT_EQ(errors.size(), paths.size());
    // Failures use up no number: if the clip loaded alone got 0, the list gives 1, -1, 2, -1, 3,
    // 4. The last entry is the same file as that clip and still gets a fresh number.
    const std::vector<int> want = {alone + 1, -1, alone + 2, -1, alone + 3, alone + 4};
    EXPECT_EQ(ids, want);
    for (size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(errors[i].empty(), ids[i] >= 0) << paths[i] << ": '" << errors[i] << "'";
    // Loaded alone straight before loadError() is read, so that the message compared is about this
    // file.
    EXPECT_EQ(dev.loadClip(bad), -1);
    EXPECT_EQ(errors[3], dev.loadError()) << "the same reason as a file loaded alone";

    const int voice = dev.reserveVoice();
    ASSERT_GE(voice, 0);
    auto heard = [&] {
        // Starts below zero, so a listen that leaves it untouched can't pass for silence, which is
        // exactly 0.
        float peak = -1.f;
        EXPECT_TRUE(dev.listen(3, peak));
        return peak;
    };
    struct Clip {
        const char* what;
        int id;
    };
    // The clips take turns on one voice. Each is stopped and heard to be silent before the next
    // starts, so no sound carries over into another's check.
    for (const Clip& c :
         {Clip{"loaded alone", alone}, Clip{"OGG from the list", ids[0]}, Clip{"WAV from the list", ids[2]},
          Clip{"a long clip as a sound", ids[4]}, Clip{"the first file again", ids[5]}}) {
        SCOPED_TRACE(c.what);
        dev.playOn(voice, c.id, true);
        EXPECT_TRUE(dev.voicePlaying(voice));
        EXPECT_GT(heard(), 0.15f);
        dev.stopVoice(voice);
        EXPECT_FALSE(dev.voicePlaying(voice));
        EXPECT_EQ(heard(), 0.f);
    }
    // The same number was played as a sound in the loop, so a long clip has to work both ways.
    dev.playMusic(ids[4], true);
    EXPECT_TRUE(dev.musicPlaying());
    EXPECT_GT(heard(), 0.15f);
    dev.stopMusic();
    // The failed entries have no clip behind them.
    dev.playOn(voice, ids[1], true);
    // The voice was stopped at the end of the loop, so it would be playing here only if the number
    // -1 had started something.
    EXPECT_FALSE(dev.voicePlaying(voice));
}

}  // namespace
