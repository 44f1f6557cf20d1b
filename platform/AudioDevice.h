// The audio device interface: the SDL2_mixer device and the silent one implement it.
#pragma once

#include <string>
#include <vector>

namespace plat {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool ok() const = 0;  // false: silent (no device); calls still succeed
    // Why the device is silent (empty when it is silent by choice or not silent at all).
    virtual std::string reason() const { return {}; }
    // Loads an OGG/WAV file; returns a clip id (>= 0) or -1.
    virtual int loadClip(const std::string& path) = 0;
    // Why the last loadClip failed (empty when the device cannot tell).
    virtual std::string loadError() const { return {}; }
    // Loads several files at once (side by side where the device can): `ids[i]` is the clip
    // of `paths[i]`, or -1 with `errors[i]` saying why.
    virtual void loadClips(const std::vector<std::string>& paths, std::vector<int>& ids,
                           std::vector<std::string>& errors) {
        ids.assign(paths.size(), -1);
        errors.assign(paths.size(), {});
        for (size_t i = 0; i < paths.size(); ++i)
            if ((ids[i] = loadClip(paths[i])) < 0) errors[i] = loadError();
    }
    // Voices: a voice plays one clip; reserved voices are addressed by id from reserve().
    virtual int reserveVoice() = 0;
    // Gives a reserved voice back (its sound stops); a later reserveVoice may hand it out again.
    virtual void releaseVoice(int /*voice*/) {}
    virtual void playOn(int voice, int clip, bool loop) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual bool voicePlaying(int voice) const = 0;
    virtual void setVoiceVolume(int voice, float volume) = 0;
    // One-shots on free voices of a group (the group shares mute and volume).
    virtual void playOnce(int group, int clip, float volume) = 0;
    virtual void setGroupVolume(int group, float volume) = 0;
    // Music (the main source's clip).
    virtual void playMusic(int clip, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    // What actually leaves the mixer: waits until `buffers` whole buffers have been mixed
    // after the call (the one under way is skipped) and gives their loudest sample, 0 to 1.
    // False on a device that mixes nothing (the silent one), or when the mixer has stopped.
    virtual bool listen(int /*buffers*/, float& peak) {
        peak = 0.f;
        return false;
    }
};

// SDL2_mixer device (headless runs use SDL's dummy driver, which mixes in silence). When no
// sound card opens, `why` says why and the mixer runs on the dummy driver (not ok(), with
// that reason); only when even that fails is the device the silent one.
// One mixer device at a time: a second one, while the first lives, is silent.
AudioDevice* makeMixerDevice(bool headless, std::string& why);
// Plays nothing. A voice or the music counts as playing from its play call until it is
// stopped, even for a clip that is not looped: nothing here knows how long a clip lasts.
AudioDevice* makeSilentDevice(const std::string& reason = {});

}  // namespace plat
