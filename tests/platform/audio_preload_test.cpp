// Loading the scene's clips at start in one go: one line for each clip without a file or
// that cannot be decoded, each clip loaded once, and the ids given in the list's order.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "tests/platform/WavFile.h"
#include "tests/support/TempDir.h"

namespace {

// The mixer on the dummy driver, with every file the library asks it for written down.
class RecordingDevice : public plat::AudioDevice {
public:
    // The list belongs to the caller and is held by reference, so it must outlive the device. The
    // reason for a failed opening is dropped here; a test that depends on the mixer asks ok()
    // instead.
    explicit RecordingDevice(std::vector<std::string>& asked) : asked_(asked) {
        std::string why;
        inner_.reset(plat::makeMixerDevice(true, why));
    }
    bool ok() const override { return inner_->ok(); }
    int loadClip(const std::string& path) override {
        // The path is written down before the load is tried, so failed loads are in the list as
        // well.
        asked_.push_back(path);
        return inner_->loadClip(path);
    }
    std::string loadError() const override { return inner_->loadError(); }
    void loadClips(const std::vector<std::string>& paths, std::vector<int>& ids,
                   std::vector<std::string>& errors) override {
        // A batch is noted path by path, in the order given, so the list reads the same whether
        // the library loads clips singly or together.
        asked_.insert(asked_.end(), paths.begin(), paths.end());
        inner_->loadClips(paths, ids, errors);
    }
    int reserveVoice() override { return inner_->reserveVoice(); }
    void playOn(int voice, int clip, bool loop) override { inner_->playOn(voice, clip, loop); }
    void stopVoice(int voice) override { inner_->stopVoice(voice); }
    bool voicePlaying(int voice) const override { return inner_->voicePlaying(voice); }
    void setVoiceVolume(int voice, float volume) override { inner_->setVoiceVolume(voice, volume); }
    void playOnce(int group, int clip, float volume) override { inner_->playOnce(group, clip, volume); }
    void setGroupVolume(int group, float volume) override { inner_->setGroupVolume(group, volume); }
    void playMusic(int clip, bool loop) override { inner_->playMusic(clip, loop); }
    void stopMusic() override { inner_->stopMusic(); }
    bool musicPlaying() const override { return inner_->musicPlaying(); }
    void setMusicVolume(float volume) override { inner_->setMusicVolume(volume); }

private:
    std::vector<std::string>& asked_;
    std::unique_ptr<plat::AudioDevice> inner_;
};

// The order of the members matters. The sound folder's path is built from dir, and audio uses the
// log and, through its device, the asked list. Members are destroyed in reverse, so audio goes
// first and the folder last.
struct Library {
    testutil::TempDir dir;
    std::string sounds = dir.file("sounds");
    std::vector<std::string> asked;
    eng::Log log;
    eng::Audio audio{log};
    Library() {
        // The folder has to exist before the clips are written, since opening a file stream does
        // not create folders.
        std::filesystem::create_directories(sounds);
        for (const char* name : {"a", "b", "c", "d"}) testutil::writeWav(file(name, ".wav"), 0.05);
        // This file is found by name but cannot be decoded, which sets it apart from a clip that
        // has no file.
        dir.write("sounds/bad.ogg", "not audio");
        audio.open(std::make_unique<RecordingDevice>(asked));
        audio.setClipFolder(sounds);
    }
    std::string file(const std::string& name, const char* ext) const { return sounds + "/" + name + ext; }
    // Gives the paths the device should have been asked for, in the order of the names; "bad" is
    // the one clip stored as .ogg.
    std::vector<std::string> files(const std::vector<std::string>& names) const {
        std::vector<std::string> out;
        for (const std::string& n : names) out.push_back(file(n, n == "bad" ? ".ogg" : ".wav"));
        return out;
    }
};

TEST(AudioPreload, OneLineForEachClipThatCannotBeHadNamingIt) {
    Library lib;
    ASSERT_TRUE(lib.audio.device().ok());
    std::vector<std::string> whys = {"a line from before"};
    // Eight names give four new lines. "a" and "b" load, and the repeats of "nope" and "bad" add
    // nothing. The three names without a file come first, in list order, and the decoding failure
    // follows, although "bad" stands before two of them in the list.
    lib.audio.preload({"a", "nope", "bad", "b", "../sounds/a", "", "nope", "bad"}, whys);
    ASSERT_EQ(whys.size(), 5u) << "one line each, after what was there: " << ::testing::PrintToString(whys);
    EXPECT_EQ(whys[0], "a line from before");
    EXPECT_EQ(whys[1], "no sound file for clip nope in " + lib.sounds);
    EXPECT_EQ(whys[2], "no sound file for clip ../sounds/a in " + lib.sounds);
    EXPECT_EQ(whys[3], "no sound file for clip  in " + lib.sounds);
    const std::string bad = "cannot load clip bad from " + lib.file("bad", ".ogg");
    // Only the start is compared, because the rest of the line carries the device's own reason.
    EXPECT_EQ(whys[4].substr(0, bad.size()), bad);
    EXPECT_EQ(whys[4].back(), ')') << "with the device's reason: " << whys[4];

    // The same lines as the one-clip form gives.
    for (const std::string name : {"nope", "bad"}) {
        std::string why;
        EXPECT_FALSE(lib.audio.preload(name, why));
        EXPECT_EQ(why, name == "nope" ? whys[1] : whys[4]);
    }
}

TEST(AudioPreload, EachClipIsLoadedOnceAndTheIdsFollowTheList) {
    Library lib;
    std::vector<std::string> whys;
    lib.audio.preload({"c", "a", "c", "b"}, whys);
    EXPECT_TRUE(whys.empty()) << ::testing::PrintToString(whys);
    EXPECT_EQ(lib.asked, lib.files({"c", "a", "b"})) << "once each, in the list's order";
    const int c = lib.audio.clip("c");
    // The first id is taken as it comes and the others are checked relative to it, so the test
    // does not depend on where the device starts counting.
    ASSERT_GE(c, 0);
    EXPECT_EQ(lib.audio.clip("a"), c + 1);
    EXPECT_EQ(lib.audio.clip("b"), c + 2);
    EXPECT_EQ(lib.asked.size(), 3u) << "clip() finds them loaded";

    // Loaded ones are not loaded again, whichever way they were loaded; a failed one is tried
    // again (and says why again).
    lib.asked.clear();
    // "d" was not preloaded, so clip() loads it now and it gets the next id.
    EXPECT_EQ(lib.audio.clip("d"), c + 3);
    std::string why;
    EXPECT_TRUE(lib.audio.preload("a", why));
    EXPECT_EQ(lib.asked, lib.files({"d"}));
    lib.asked.clear();
    lib.audio.preload({"a", "d", "bad", "b", "c"}, whys);
    // Four of the five names are loaded already, so only the failed one reaches the device. Its
    // line is the first in a list that was empty until now.
    EXPECT_EQ(lib.asked, lib.files({"bad"}));
    EXPECT_EQ(whys.size(), 1u);
    lib.asked.clear();
    lib.audio.preload({"bad"}, whys);
    EXPECT_EQ(lib.asked, lib.files({"bad"}));
    EXPECT_EQ(whys.size(), 2u);

    // Nothing to load: the device is not asked at all, or asked for nothing.
    lib.asked.clear();
    lib.audio.preload({}, whys);
    lib.audio.preload({"a", "b"}, whys);
    // A batch call with no paths would leave the list empty too, so either way of doing nothing
    // passes.
    EXPECT_TRUE(lib.asked.empty());
    EXPECT_EQ(whys.size(), 2u);
}

}  // namespace
