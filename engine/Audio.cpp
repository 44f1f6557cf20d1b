// The clip library on the audio device, and audio sources: the main source's music and
// one-shots, one reserved voice for every other source, mute, and the sound journal.
#include "engine/Audio.h"

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RegistryBuilderImpl.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Clip names come from scene data: a name is a plain file stem, never a path.
bool plainName(const std::string& name) {
    // "theme" passes; "", "..", ".theme", "a/b" and "a\b" do not. A NUL is refused because C file
    // calls would end the path there.
    return !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Returns the path of the first match, .ogg before .wav, or an empty string when the name is
// refused or no file fits. The error_code form makes a missing folder count as no file instead of
// throwing.
std::string clipFile(const std::string& folder, const std::string& name) {
    if (!plainName(name)) return {};
    std::error_code ec;
    for (const char* ext : {".ogg", ".wav"}) {
        fs::path p = fs::path(folder) / (name + ext);
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

}  // namespace

Audio::Audio(Log& log) : log_(log) {}

Audio::~Audio() = default;

// A null device means silence by choice and is not logged. A device that is not ok() is kept all
// the same, and logged as a warning if it gives a reason, else as information. Sources keep the
// voice numbers they reserved earlier, so the device should be opened before they awake.
void Audio::open(std::unique_ptr<plat::AudioDevice> device) {
    clips_.clear();  // clip ids belong to the device that loaded them
    if (!device) {
        device_.reset(plat::makeSilentDevice());
        return;
    }
    device_ = std::move(device);
    if (device_->ok()) return;
    std::string reason = device_->reason();
    std::string line = "Audio: no audio device (" + (reason.empty() ? std::string("silent mode") : reason) +
                       "); the game goes on silently";
    if (reason.empty())
        log_.info(line);
    else
        log_.warning(line);
}

void Audio::setClipFolder(std::string folder) {
    // The same name may be another file in another folder, so the remembered ids are dropped;
    // setting the same folder again keeps them.
    if (folder != folder_) clips_.clear();
    folder_ = std::move(folder);
}

// Looks on disk at each call and loads nothing, so a file that exists but cannot be decoded still
// counts.
bool Audio::hasClip(const std::string& name) const { return !clipFile(folder_, name).empty(); }

std::string Audio::noFileWhy(const std::string& name) const {
    return "no sound file for clip " + name + " in " + folder_;
}

std::string Audio::cannotLoadWhy(const std::string& name, const std::string& file,
                                 const std::string& detail) {
    return "cannot load clip " + name + " from " + file + (detail.empty() ? "" : " (" + detail + ")");
}

// Stores the result even when it is -1, which lets clip() warn once about a bad name and then stay
// quiet. `why` is written only on failure.
int Audio::load(const std::string& name, std::string& why) {
    std::string file = clipFile(folder_, name);
    int id = -1;
    if (file.empty()) {
        why = noFileWhy(name);
    } else {
        id = device().loadClip(file);
        if (id < 0) why = cannotLoadWhy(name, file, device().loadError());
    }
    clips_[name] = id;
    return id;
}

// For a missing "pop" the first call warns and stores -1; later calls find that -1 and return it
// without another search or warning. A failure already reported by preload() is not logged again
// here either.
int Audio::clip(const std::string& name) {
    if (name.empty()) return -1;  // an unset clip field: silent, nothing to report
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::string why;
    const int id = load(name, why);
    if (id < 0) log_.warning("Audio: " + why);
    return id;
}

// Hands the reason to the caller instead of the log. An empty name is a failure here, while clip()
// lets it pass in silence.
bool Audio::preload(const std::string& name, std::string& why) {
    if (auto it = clips_.find(name); it != clips_.end()) {
        if (it->second >= 0) return true;
        clips_.erase(it);  // try again, to say why
    }
    return load(name, why) >= 0;
}

void Audio::preload(const std::vector<std::string>& names, std::vector<std::string>& whys) {
    // `wanted` and `files` grow together, so index i means the same clip in both, and in the ids
    // and errors that come back. For {a, b, a, c} with a loaded and b missing, only c is sent to
    // the device.
    std::vector<std::string> seen, wanted, files;
    for (const std::string& name : names) {
        // A name listed twice is one clip: loaded once, and a missing one said once.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        if (auto it = clips_.find(name); it != clips_.end() && it->second >= 0) continue;
        std::string file = clipFile(folder_, name);
        if (file.empty()) {
            clips_[name] = -1;
            // Missing files are reported before the device is asked, so `whys` does not follow the
            // order of `names`.
            whys.push_back(noFileWhy(name));
            continue;
        }
        wanted.push_back(name);
        files.push_back(std::move(file));
    }
    std::vector<int> ids;
    std::vector<std::string> errors;
    device().loadClips(files, ids, errors);
    for (size_t i = 0; i < wanted.size(); ++i) {
        // An answer shorter than the request counts as a failed load for the names left over.
        const int id = i < ids.size() ? ids[i] : -1;
        clips_[wanted[i]] = id;
        if (id < 0) whys.push_back(cannotLoadWhy(wanted[i], files[i], i < errors.size() ? errors[i] : ""));
    }
}

// Falls back to a silent device, so callers need no null check even if open() was never called.
plat::AudioDevice& Audio::device() {
    if (!device_) device_.reset(plat::makeSilentDevice());
    return *device_;
}

// The list holds bare pointers and owns nothing; a source takes itself out in onDestroy(). A
// double entry would journal each mute twice.
void Audio::addSource(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Audio::removeSource(AudioSource* s) { std::erase(sources_, s); }

void Audio::setSilenced(bool on) {
    if (on == silenced_) return;
    // Set before the loop, because applyVolume() reads it back through muted().
    silenced_ = on;
    for (AudioSource* s : sources_) {
        if (s->mute) continue;  // muted on its own: it hears nothing either way
        s->record(on ? "mute" : "unmute", s->clip.name);
        s->applyVolume();
    }
}

const EnumInfo& EnumTraits<AudioChannel>::info() {
    static const EnumInfo words = EnumInfo::of<AudioChannel>({{"", AudioChannel::None},
                                                              {"main", AudioChannel::Main},
                                                              {"loop", AudioChannel::Loop},
                                                              {"shine", AudioChannel::Shine}},
                                                             "channel");
    return words;
}

ENG_REGISTER(AudioSource, Component) {
    r.field("clip", &AudioSource::clip);
    r.field("loop", &AudioSource::loop);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.field("mute", &AudioSource::mute);
    r.field("volume", &AudioSource::volume);
    r.field("channel", &AudioSource::channel);
}

// Main gives "main"; None has the empty word, so the object's own name is used.
std::string AudioSource::sourceName() const {
    const char* word = enumWord(channel);
    return word && *word ? word : object().name;
}

void AudioSource::record(const char* event, const std::string& clipName) {
    engine().audio().record({sourceName(), event, clipName});
}

bool AudioSource::muted() const { return mute || engine().audio().silenced(); }

// The main source plays through the music channel and needs no voice. For the others a voice
// already held is kept, so this can be called before each use.
void AudioSource::ensureVoice() {
    if (isMain() || voice_ >= 0) return;
    Audio& audio = engine().audio();
    voice_ = audio.device().reserveVoice();
    group_ = audio.newGroup();
}

void AudioSource::applyVolume() {
    plat::AudioDevice& dev = engine().audio().device();
    const bool off = muted();
    float v = off ? 0.f : std::clamp(volume, 0.f, 1.f);
    if (isMain())
        dev.setMusicVolume(v);
    else
        dev.setVoiceVolume(voice_, v);
    // The group carries one-shots, which get their volume when they start, so it is only switched
    // on or off. At volume 0.5 the voice is set to 0.5 and the group to 1.
    dev.setGroupVolume(group(), off ? 0.f : 1.f);
}

// Journals the request first, so a play with a missing clip is recorded too, and playing_ becomes
// true all the same.
void AudioSource::play() {
    record("play", clip.name);
    playing_ = true;
    ensureVoice();
    Audio& audio = engine().audio();
    int id = audio.clip(clip.name);
    plat::AudioDevice& dev = audio.device();
    // Set before the clip starts, so a muted source is not heard for a moment.
    applyVolume();
    // Without a usable clip the channel is stopped; otherwise the previous clip would go on under
    // the new name.
    if (isMain()) {
        if (id >= 0)
            dev.playMusic(id, loop);
        else
            dev.stopMusic();
    } else {
        if (id >= 0)
            dev.playOn(voice_, id, loop);
        else
            dev.stopVoice(voice_);
    }
}

// Keeps the voice reserved for the next play(). One-shots already started in the group are not
// stopped.
void AudioSource::stop() {
    record("stop", clip.name);
    playing_ = false;
    plat::AudioDevice& dev = engine().audio().device();
    if (isMain())
        dev.stopMusic();
    else if (voice_ >= 0)
        dev.stopVoice(voice_);
}

// Leaves `clip` and playing_ alone, so it can sound over what the source is playing.
void AudioSource::playOneShot(const ClipName& c) {
    record("once", c.name);
    ensureVoice();
    Audio& audio = engine().audio();
    int id = audio.clip(c.name);
    if (id < 0) return;
    // A muted one-shot is still started, with its group at zero, so unmuting in the middle lets
    // the rest be heard.
    audio.device().setGroupVolume(group(), muted() ? 0.f : 1.f);
    audio.device().playOnce(group(), id, std::clamp(volume, 0.f, 1.f));
}

// Changes only the name; what is playing goes on until the next play().
void AudioSource::setClip(const ClipName& c) {
    clip = c;
    record("clip", c.name);
}

// Journals each call, even one that changes nothing, unlike Audio::setSilenced.
void AudioSource::setMute(bool m) {
    mute = m;
    record(m ? "mute" : "unmute", clip.name);
    ensureVoice();
    applyVolume();
}

void AudioSource::awake() {
    // Joins the list first, so later changes of the global switch reach this source.
    engine().audio().addSource(this);
    ensureVoice();
    if (engine().audio().silenced() && !mute) {
        record("mute", clip.name);  // the switch is off already: it starts silent
        applyVolume();
    }
    // Comes last, so the journal has "mute" before "play" when the game is silenced.
    if (playOnAwake) play();
}

void AudioSource::onDestroy() {
    // Leaves the list before anything else, so setSilenced() cannot reach a destroyed source.
    engine().audio().removeSource(this);
    playing_ = false;
    if (isMain()) {
        engine().audio().device().stopMusic();
        return;
    }
    if (voice_ >= 0) engine().audio().device().releaseVoice(voice_);
    // Forgets the released number, so it cannot be used or released a second time.
    voice_ = -1;
}

}  // namespace eng
