// The SDL2_mixer audio device: reserved channels for the voices (from channel 0 up), the
// other channels for one-shots with a volume per group, and Mix_Music for the music.
#include <SDL.h>
#include <SDL_mixer.h>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/ClipDecode.h"
#include "platform/Parallel.h"

namespace plat {

namespace {

constexpr int startChannels = 32;
constexpr int maxChannels = 256;
bool mixerInUse = false;  // SDL_mixer is one global device

// The ALSA library writes its own lines to standard error while SDL looks for a sound card
// ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'", eight of them on a machine
// without one); the warning the game logs says the same thing once, in its own words.
#ifdef __linux__  // ALSA is Linux's alone (and a browser build loads no libraries)
extern "C" void quietAlsaLine(const char*, int, const char*, int, const char*, ...) {}
#endif

void quietAlsa() {
#ifdef __linux__
    static bool done = false;
    if (done) return;
    done = true;
    // The library SDL loads is the same one: opened here first, it keeps the quiet handler.
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;  // no ALSA on this machine: nothing to quiet
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(quietAlsaLine);
#endif
}

// Starts SDL's audio and opens the mixer on it; false with `why` filled, everything undone.
bool openMixer(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("cannot start audio: ") + SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder; a missing OGG decoder shows when a clip loads
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int mixVolume(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

class MixerDevice : public AudioDevice {
public:
    // `silentReason` set: the mixer runs on SDL's dummy driver because no real device opened;
    // everything works (clips decode, voices play) and nothing is heard.
    explicit MixerDevice(std::string silentReason = {}) : silentReason_(std::move(silentReason)) {
        mixerInUse = true;
        channels_ = Mix_AllocateChannels(startChannels);
        shots_.resize(static_cast<size_t>(channels_));
        Mix_SetPostMix(&MixerDevice::heard, this);
    }

    ~MixerDevice() override {
        {
            std::lock_guard<std::mutex> lock(decodeMutex_);
            stopDecoding_ = true;
        }
        decoded_.notify_all();
        for (std::thread& t : decoders_) t.join();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& c : clips_) {
            if (c.music) Mix_FreeMusic(c.music);
            if (c.chunk) Mix_FreeChunk(c.chunk);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerInUse = false;
    }

    bool ok() const override { return silentReason_.empty(); }
    std::string reason() const override { return silentReason_; }
    std::string loadError() const override { return loadError_; }

    // A clip is opened and checked here (its stream's headers, a fraction of a millisecond),
    // and decoded ahead on a thread of the device's own, so neither the load nor its first
    // play stalls a frame. A clip as long as music is only streamed when it plays as music,
    // never decoded whole; it is decoded only if it is ever played as a sound.
    int loadClip(const std::string& path) override {
        Mix_Music* stream = Mix_LoadMUS(path.c_str());
        if (!stream) {
            loadError_ = Mix_GetError();
            return -1;
        }
        return add(path, stream);
    }

    // The files are opened side by side (opening one reads its headers and sets up its
    // decoder, about a millisecond each); the clips are then numbered in the list's order.
    void loadClips(const std::vector<std::string>& paths, std::vector<int>& ids,
                   std::vector<std::string>& errors) override {
        ids.assign(paths.size(), -1);
        errors.assign(paths.size(), {});
        std::vector<Mix_Music*> streams(paths.size(), nullptr);
        auto open = [&](size_t i) {
            streams[i] = Mix_LoadMUS(paths[i].c_str());
            if (!streams[i]) errors[i] = Mix_GetError();  // SDL keeps errors per thread
        };
        // The first file on this thread: the mixer sets up each decoder library on first use.
        if (!paths.empty()) open(0);
        if (paths.size() > 1) forEachParallel(paths.size() - 1, kOpenThreads, [&](size_t i) { open(i + 1); });
        for (size_t i = 0; i < paths.size(); ++i)
            if (streams[i]) ids[i] = add(paths[i], streams[i]);
    }

    int reserveVoice() override {
        if (!freeVoices_.empty()) {
            int v = freeVoices_.back();
            freeVoices_.pop_back();
            return v;
        }
        if (reserved_ + 8 > channels_ && !grow()) return -1;
        int v = reserved_;
        Mix_HaltChannel(v);  // a one-shot may still be running on the channel taken over
        reserved_ = Mix_ReserveChannels(reserved_ + 1);
        voiceVolume_.resize(static_cast<size_t>(reserved_), 1.f);
        return v < reserved_ ? v : -1;
    }

    void releaseVoice(int voice) override {
        if (!isVoice(voice)) return;
        Mix_HaltChannel(voice);
        freeVoices_.push_back(voice);
    }

    void playOn(int voice, int clip, bool loop) override {
        Mix_Chunk* chunk = chunkOf(clip);
        if (!isVoice(voice) || !chunk) return;
        Mix_Volume(voice, mixVolume(voiceVolume_[static_cast<size_t>(voice)]));
        Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
    }

    void stopVoice(int voice) override {
        if (isVoice(voice)) Mix_HaltChannel(voice);
    }

    bool voicePlaying(int voice) const override { return isVoice(voice) && Mix_Playing(voice) != 0; }

    void setVoiceVolume(int voice, float volume) override {
        if (!isVoice(voice)) return;
        voiceVolume_[static_cast<size_t>(voice)] = volume;
        Mix_Volume(voice, mixVolume(volume));
    }

    // Picks a free one-shot channel itself, so the volume is set before the first sample.
    void playOnce(int group, int clip, float volume) override {
        Mix_Chunk* chunk = chunkOf(clip);
        if (!chunk) return;
        int ch = freeShotChannel();
        if (ch < 0) return;  // every channel busy: this cue is dropped, nothing is cut
        shots_[static_cast<size_t>(ch)] = {group, volume};
        Mix_Volume(ch, mixVolume(groupVolume(group) * volume));
        Mix_PlayChannel(ch, chunk, 0);
    }

    // Applies at once to the group's running one-shots too (mute silences them).
    void setGroupVolume(int group, float volume) override {
        groups_[group] = volume;
        for (int ch = reserved_; ch < channels_; ++ch) {
            const Shot& s = shots_[static_cast<size_t>(ch)];
            if (s.group == group && Mix_Playing(ch)) Mix_Volume(ch, mixVolume(volume * s.volume));
        }
    }

    void playMusic(int clip, bool loop) override {
        std::unique_lock<std::mutex> lock(decodeMutex_);
        if (clip < 0 || static_cast<size_t>(clip) >= clips_.size()) return;
        Clip& c = clips_[static_cast<size_t>(clip)];
        lock.unlock();
        if (!c.music && !c.musicFailed) {
            c.music = Mix_LoadMUS(c.path.c_str());
            c.musicFailed = c.music == nullptr;
        }
        if (!c.music) return;
        Mix_VolumeMusic(mixVolume(musicVolume_));
        Mix_PlayMusic(c.music, loop ? -1 : 1);
    }

    void stopMusic() override { Mix_HaltMusic(); }
    bool musicPlaying() const override { return Mix_PlayingMusic() != 0; }

    void setMusicVolume(float volume) override {
        musicVolume_ = volume;
        Mix_VolumeMusic(mixVolume(volume));
    }

    bool listen(int buffers, float& peak) override {
        peak = 0.f;
        if (buffers < 1) return true;
        std::unique_lock<std::mutex> lock(ear_.m);
        // The buffer being mixed now may hold samples from before the call: it is not counted.
        ear_.from = ear_.mixed + 1;
        ear_.to = ear_.from + static_cast<uint64_t>(buffers);
        ear_.peak = 0;
        // The mixer runs on its own thread at the sound card's pace; a stalled one is not
        // waited on for ever.
        const bool done =
            ear_.cv.wait_for(lock, std::chrono::seconds(10), [&] { return ear_.mixed >= ear_.to; });
        ear_.to = 0;
        peak = static_cast<float>(ear_.peak) / 32768.f;
        return done;
    }

private:
    // The mixer thread's report of every buffer it mixed (16-bit samples, as opened).
    struct Ear {
        std::mutex m;
        std::condition_variable cv;
        uint64_t mixed = 0, from = 0, to = 0;
        int peak = 0;
    };
    static void heard(void* self, Uint8* stream, int len) {
        Ear& ear = static_cast<MixerDevice*>(self)->ear_;
        int loudest = 0;
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        for (int i = 0; i < len / 2; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        std::lock_guard<std::mutex> lock(ear.m);
        ++ear.mixed;
        if (ear.mixed > ear.from && ear.mixed <= ear.to) ear.peak = std::max(ear.peak, loudest);
        if (ear.mixed == ear.to) ear.cv.notify_all();
    }

    enum class State { Queued, Decoding, Decoded, Streamed };
    struct Clip {
        std::string path;
        Mix_Chunk* chunk;
        Mix_Music* music;
        bool musicFailed;
        State state;
    };
    static constexpr double kMusicSeconds = 8.0;
    static constexpr unsigned kOpenThreads = 8;  // files opened side by side by loadClips
    static constexpr unsigned kDecoders = 6;     // threads decoding clips ahead of their use
    struct Shot {
        int group = -1;
        float volume = 1.f;
    };

    bool isVoice(int voice) const { return voice >= 0 && voice < reserved_; }

    // The clip's sound, decoded: ready at once when a decoder has been there, waited for when
    // one is at it, else decoded here at once rather than behind the others (a clip streamed
    // as music until now, or one a round played faster than real time reaches first).
    Mix_Chunk* chunkOf(int clip) {
        std::unique_lock<std::mutex> lock(decodeMutex_);
        if (clip < 0 || static_cast<size_t>(clip) >= clips_.size()) return nullptr;
        Clip& c = clips_[static_cast<size_t>(clip)];
        if (c.state == State::Streamed || c.state == State::Queued) {
            c.state = State::Decoding;
            lock.unlock();
            Mix_Chunk* chunk = decodeWhole(c.path);
            lock.lock();
            c.chunk = chunk;
            c.state = State::Decoded;
            decoded_.notify_all();
        }
        decoded_.wait(lock, [&] { return c.state == State::Decoded || stopDecoding_; });
        return c.chunk;
    }

    // A clip's samples in the mixer's format: an OGG file by our own decoder, which holds no
    // lock; anything else by SDL_mixer's.
    static Mix_Chunk* decodeWhole(const std::string& path) {
        std::string why;
        if (Mix_Chunk* chunk = decodeOggUnlocked(path, why)) return chunk;
        return Mix_LoadWAV(path.c_str());
    }

    // A clip from its opened stream: a long one stays a stream (music), a short one is
    // decoded whole by the decoder threads.
    int add(const std::string& path, Mix_Music* stream) {
        const bool music = Mix_MusicDuration(stream) > kMusicSeconds;
        std::lock_guard<std::mutex> lock(decodeMutex_);
        clips_.push_back(
            {path, nullptr, music ? stream : nullptr, false, music ? State::Streamed : State::Queued});
        if (!music) {
            Mix_FreeMusic(stream);
            startDecoders();
        }
        decoded_.notify_all();
        return static_cast<int>(clips_.size()) - 1;
    }

    // A few threads decode the queued clips in the order they were loaded (none on a platform
    // without threads: each clip is then decoded as it is loaded).
    void startDecoders() {
        if (!decoders_.empty()) return;
        if (!noThreads_) {
            try {
                for (unsigned i = 0; i < kDecoders; ++i) decoders_.emplace_back([this] { decode(); });
            } catch (const std::system_error&) {
                noThreads_ = decoders_.empty();
            }
        }
        if (noThreads_)
            for (Clip& c : clips_)
                if (c.state == State::Queued) {
                    c.chunk = decodeWhole(c.path);
                    c.state = State::Decoded;
                }
    }

    void decode() {
        std::unique_lock<std::mutex> lock(decodeMutex_);
        for (;;) {
            auto next = clips_.end();
            decoded_.wait(lock, [&] {
                next = std::find_if(clips_.begin(), clips_.end(),
                                    [](const Clip& c) { return c.state == State::Queued; });
                return stopDecoding_ || next != clips_.end();
            });
            if (stopDecoding_) return;
            Clip& c = *next;  // the deque keeps its elements in place as it grows
            c.state = State::Decoding;
            const std::string path = c.path;
            lock.unlock();
            Mix_Chunk* chunk = decodeWhole(path);
            lock.lock();
            c.chunk = chunk;
            c.state = State::Decoded;
            decoded_.notify_all();
        }
    }

    float groupVolume(int group) const {
        auto it = groups_.find(group);
        return it == groups_.end() ? 1.f : it->second;
    }

    bool grow() {
        if (channels_ >= maxChannels) return false;
        int before = channels_;
        channels_ = Mix_AllocateChannels(std::min(maxChannels, channels_ + 16));
        shots_.resize(static_cast<size_t>(channels_));
        return channels_ > before;
    }

    int freeShotChannel() {
        for (;;) {
            for (int ch = reserved_; ch < channels_; ++ch)
                if (!Mix_Playing(ch)) return ch;
            if (!grow()) return -1;
        }
    }

    std::string silentReason_;
    std::string loadError_;
    std::deque<Clip> clips_;  // guarded by decodeMutex_ where the decoder reaches them
    std::mutex decodeMutex_;
    std::condition_variable decoded_;
    std::vector<std::thread> decoders_;
    bool stopDecoding_ = false;
    bool noThreads_ = false;
    std::vector<Shot> shots_;
    std::vector<float> voiceVolume_;
    std::vector<int> freeVoices_;
    std::map<int, float> groups_;
    float musicVolume_ = 1.f;
    Ear ear_;
    int channels_ = 0;
    int reserved_ = 0;
};

}  // namespace

AudioDevice* makeMixerDevice(bool headless, std::string& why) {
    if (mixerInUse) {
        why = "the audio device is already in use";
        return makeSilentDevice(why);
    }
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::strcmp(driver, "dummy") != 0) quietAlsa();
    if (openMixer(why)) return new MixerDevice;
    // No sound card: the same mixer on SDL's dummy driver, so the clips still decode and the
    // game runs as it would with sound; the reason is kept for the warning.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyWhy;
    const bool dummy = openMixer(dummyWhy);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (dummy) return new MixerDevice(why);
    return makeSilentDevice(why);
}

}  // namespace plat
