// Audio sources on the platform's audio device: music and one-shots on a source, a loop
// channel, a shine channel, mute. Every event is recorded for the automation driver.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/AudioDevice.h"
#include "platform/Journal.h"

namespace eng {

class Log;
class AudioSource;
using AudioDevice = plat::AudioDevice;

struct SoundEvent {
    std::string source;  // the channel's scene word ("main"), else the source's object name
    std::string event;   // "once", "play", "stop", "clip", "mute", "unmute"
    std::string clip;
};

// Owns the device and the clip library (OGG files in assets/sounds named after their clip).
class Audio {
public:
    explicit Audio(Log& log);
    ~Audio();
    // Opens the device (null: the silent device, quietly). A device that is not ok is a log
    // line; the game goes on silently.
    void open(std::unique_ptr<plat::AudioDevice> device);
    void setClipFolder(std::string folder);
    bool hasClip(const std::string& name) const;  // a file for it exists
    // The device's clip for `name` (NAME.ogg, else NAME.wav), loaded once; -1 when there is
    // none (a warning the first time a named clip is missing).
    int clip(const std::string& name);
    // Loads the clip now (the scene check at start); false with `why` naming the file when
    // there is none or the device cannot decode it. A clip loaded here is not loaded again.
    bool preload(const std::string& name, std::string& why);
    // preload() for several clips at once, their files opened side by side; one line in
    // `whys` for each clip that has no file or cannot be decoded.
    void preload(const std::vector<std::string>& names, std::vector<std::string>& whys);
    // A fresh one-shot group for a source other than the main one (group 0).
    int newGroup() { return nextGroup_++; }
    plat::AudioDevice& device();
    void record(SoundEvent e) { events_.push(std::move(e)); }
    // The sound journal: event i is events()[i] while it is kept (events().first() on).
    const plat::Journal<SoundEvent>& events() const { return events_; }
    void keepEvents(size_t capacity) { events_.setCapacity(capacity); }

    // The game's sound switch: silences every source at once (music, cues, loops, the shine
    // and any other), over and above each source's own mute, and gives them back when
    // cleared. Each source whose hearing changes journals "mute" or "unmute"; a source that
    // starts while silenced starts silent.
    void setSilenced(bool on);
    bool silenced() const { return silenced_; }
    void addSource(AudioSource* s);
    void removeSource(AudioSource* s);

private:
    Log& log_;
    std::unique_ptr<plat::AudioDevice> device_;
    std::string folder_;
    plat::Journal<SoundEvent> events_;
    // Loads `name` into clips_ (once); -1 with `why` filled when it cannot.
    int load(const std::string& name, std::string& why);
    // The lines that say why a clip is missing or cannot be loaded.
    std::string noFileWhy(const std::string& name) const;
    static std::string cannotLoadWhy(const std::string& name, const std::string& file,
                                     const std::string& detail);
    std::map<std::string, int> clips_;
    std::vector<AudioSource*> sources_;  // every source that has woken and not been destroyed
    bool silenced_ = false;
    int nextGroup_ = 1;
};

// Which device voice a source drives: Main (music and one-shots), Loop, Shine; None: an
// ordinary source with a voice of its own, named after its object in the journal. The journal
// names the others by their scene word.
enum class AudioChannel { None, Main, Loop, Shine };

template <>
struct EnumTraits<AudioChannel> {
    static const EnumInfo& info();
};

class AudioSource : public Component {
    ENG_COMPONENT(AudioSource)
public:
    ClipName clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1.f;
    AudioChannel channel = AudioChannel::None;

    void play();  // from the start of `clip` (restarts if playing)
    void stop();
    void playOneShot(const ClipName& c);  // overlaps, never cuts a running sound
    void setClip(const ClipName& c);      // records "clip"; does not start playback
    void setMute(bool m);                 // records "mute"/"unmute"
    // Playing from play() until stop(), whether or not the device could load the clip and
    // however long the clip is: the game's flow must not hang on wall-clock audio or on files.
    bool isPlaying() const { return playing_; }
    std::string sourceName() const;
    // Silent now: muted itself, or the whole game is silenced.
    bool muted() const;

    void awake() override;
    void onDestroy() override;

private:
    friend class Audio;
    bool isMain() const { return channel == AudioChannel::Main; }
    // Non-main sources hold one reserved voice, taken on awake (or the first play before it).
    void ensureVoice();
    void applyVolume();
    void record(const char* event, const std::string& clipName);
    int group() const { return isMain() ? 0 : group_; }
    bool playing_ = false;
    int voice_ = -1;
    int group_ = 0;
};

}  // namespace eng
