// The silent audio device: accepts every call and keeps only the playing state, so the game
// and its journal behave the same with or without a sound card.
#include <filesystem>
#include <vector>

#include "platform/AudioDevice.h"

namespace plat {

namespace {

class SilentDevice : public AudioDevice {
public:
    explicit SilentDevice(std::string reason) : reason_(std::move(reason)) {}
    bool ok() const override { return false; }
    std::string reason() const override { return reason_; }

    // A clip "loads" when its file is there, so a missing file behaves as with the mixer.
    int loadClip(const std::string& path) override {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return -1;
        return clips_++;
    }

    int reserveVoice() override {
        if (!free_.empty()) {
            int v = free_.back();
            free_.pop_back();
            return v;
        }
        playing_.push_back(false);
        return static_cast<int>(playing_.size()) - 1;
    }
    void releaseVoice(int voice) override {
        if (!valid(voice)) return;
        playing_[static_cast<size_t>(voice)] = false;
        free_.push_back(voice);
    }
    void playOn(int voice, int clip, bool) override {
        if (valid(voice) && clip >= 0 && clip < clips_) playing_[static_cast<size_t>(voice)] = true;
    }
    void stopVoice(int voice) override {
        if (valid(voice)) playing_[static_cast<size_t>(voice)] = false;
    }
    bool voicePlaying(int voice) const override {
        return valid(voice) && playing_[static_cast<size_t>(voice)];
    }
    void setVoiceVolume(int, float) override {}
    void playOnce(int, int, float) override {}
    void setGroupVolume(int, float) override {}
    void playMusic(int clip, bool) override {
        if (clip >= 0 && clip < clips_) music_ = true;
    }
    void stopMusic() override { music_ = false; }
    bool musicPlaying() const override { return music_; }
    void setMusicVolume(float) override {}

private:
    bool valid(int voice) const { return voice >= 0 && static_cast<size_t>(voice) < playing_.size(); }
    std::string reason_;
    int clips_ = 0;
    std::vector<bool> playing_;
    std::vector<int> free_;
    bool music_ = false;
};

}  // namespace

AudioDevice* makeSilentDevice(const std::string& reason) { return new SilentDevice(reason); }

}  // namespace plat
