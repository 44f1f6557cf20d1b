// Audio sources on the silent device: the sound journal the driver reads, the playing state,
// one-shots, mute, and clips that are missing from the sound folder.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "tests/platform/WavFile.h"
#include "tests/support/TempDir.h"

namespace {

// Drives audio sources through a whole engine on the silent device and checks them by their
// playing state and the sound journal. Each test gets a new folder with four short clips and an
// engine that looks for its clips there. A test builds its sources on inactive objects, wakes
// them, calls them and compares the journal, flattened to "source event clip", with the expected
// order. The device test uses a log of its own, and the field tests go through the class
// information by which fields are found by name.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        eng::EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine =
            std::make_unique<eng::Engine>(cfg, std::unique_ptr<plat::AudioDevice>(plat::makeSilentDevice()));
        engine->log().echo = false;
        std::string sounds = dir.file("sounds");
        // The clip files can only be written once their folder is there.
        std::filesystem::create_directories(sounds);
        for (const char* name : {"buttonClickSound", "menuBGSound", "PouringSound", "shine"})
            testutil::writeWav(sounds + "/" + name + ".wav", 0.05);
        engine->audio().setClipFolder(sounds);
    }

    // A source whose fields are set before it wakes, as the scene loader does.
    eng::AudioSource* source(const std::string& objectName, eng::AudioChannel channel,
                             const std::string& clip = "", bool playOnAwake = false) {
        eng::Object* obj = engine->scene().createObject(objectName);
        obj->setActive(false);
        auto* s = obj->addComponent<eng::AudioSource>();
        s->channel = channel;
        s->clip = eng::ClipName{clip};
        s->playOnAwake = playOnAwake;
        // The source wakes here, with its fields in place. Play on awake takes effect at this
        // point, and so does the mute when the game's sound is off.
        obj->setActive(true);
        return s;
    }

    std::vector<std::string> journal() const {
        std::vector<std::string> out;
        // A source without a clip leaves a space at the end of its entry, as in "Late mute ", and
        // the expected lists must have it too.
        for (const auto& e : engine->audio().events()) out.push_back(e.source + " " + e.event + " " + e.clip);
        return out;
    }

    // Declared before the engine, so the folder is there when the engine is built and is removed
    // only after the engine has gone.
    testutil::TempDir dir;
    std::unique_ptr<eng::Engine> engine;
};

// The game's sound switch: every source that hears journals its mute and its unmute, a source
// muted on its own stays muted through it, and a source that wakes meanwhile starts silent.
TEST_F(AudioSourceTest, SilencingTheGameMutesEverySourceAndGivesBackOnlyWhatItTook) {
    auto* main = source("Sound", eng::AudioChannel::Main, "menuBGSound");
    auto* loop = source("Loop", eng::AudioChannel::Loop, "PouringSound");
    auto* shine = source("Shine", eng::AudioChannel::Shine, "shine");
    auto* own = source("Radio", eng::AudioChannel::None);
    // This mute is journalled before the mark below, so it is not among the compared entries.
    own->setMute(true);
    main->play();
    loop->play();
    // Entries up to here come from the set-up; what follows the mark belongs to the silencing
    // alone.
    const size_t mark = engine->audio().events().size();
    engine->audio().setSilenced(true);
    engine->audio().setSilenced(true);  // already silent: nothing more
    // muted() covers both causes, the source's own mute and the game's silence, while the mute
    // field holds only the first.
    for (auto* s : {main, loop, shine, own}) EXPECT_TRUE(s->muted()) << s->sourceName();
    EXPECT_FALSE(main->mute) << "the source's own mute is left alone";
    // Waking during the silence gives this source a mute entry of its own, and it has an unmute
    // entry later like the sources that were there before.
    auto* late = source("Late", eng::AudioChannel::None);
    EXPECT_TRUE(late->muted());
    engine->audio().setSilenced(false);
    // Radio has no entry after the mark, as its state never changed. That leaves eight: three
    // mutes, the late one, then four unmutes.
    EXPECT_TRUE(own->muted());
    for (auto* s : {main, loop, shine, late}) EXPECT_FALSE(s->muted()) << s->sourceName();
    const std::vector<std::string> all = journal();
    const std::vector<std::string> after(all.begin() + static_cast<long>(mark), all.end());
    EXPECT_EQ(after,
              (std::vector<std::string>{"main mute menuBGSound", "loop mute PouringSound", "shine mute shine",
                                        "Late mute ", "main unmute menuBGSound", "loop unmute PouringSound",
                                        "shine unmute shine", "Late unmute "}));
}

TEST_F(AudioSourceTest, EveryCallIsJournalledInOrder) {
    eng::AudioSource* main = source("SoundManager", eng::AudioChannel::Main);
    main->setClip(eng::ClipName{"menuBGSound"});
    EXPECT_FALSE(main->isPlaying());  // a clip alone does not start the music
    main->play();
    EXPECT_TRUE(main->isPlaying());
    // A one-shot is journalled with the clip it was given, not the one the source holds, and a
    // repeat gets its own entry.
    main->playOneShot(eng::ClipName{"buttonClickSound"});
    main->playOneShot(eng::ClipName{"buttonClickSound"});
    // The entry names the clip the source holds, the menu music, even though the click was the
    // last clip played.
    main->setMute(true);
    EXPECT_TRUE(main->isPlaying());  // muted music keeps running
    main->setMute(false);
    main->stop();
    main->stop();  // stopping twice is journalled twice
    EXPECT_FALSE(main->isPlaying());
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "main clip menuBGSound",
                             "main play menuBGSound",
                             "main once buttonClickSound",
                             "main once buttonClickSound",
                             "main mute menuBGSound",
                             "main unmute menuBGSound",
                             "main stop menuBGSound",
                             "main stop menuBGSound",
                         }));
}

// A source with a channel goes by the channel's word and its object's name is not used; Oven has
// no channel and keeps the object's name.
TEST_F(AudioSourceTest, SourcesAreNamedByChannelElseByObjectAndPlayIndependently) {
    eng::AudioSource* main = source("SoundManager", eng::AudioChannel::Main, "menuBGSound");
    eng::AudioSource* loop = source("LoopSource", eng::AudioChannel::Loop, "PouringSound");
    eng::AudioSource* shine = source("Shine", eng::AudioChannel::Shine, "shine");
    eng::AudioSource* other = source("Oven", eng::AudioChannel::None, "PouringSound");
    EXPECT_EQ(main->sourceName(), "main");
    EXPECT_EQ(loop->sourceName(), "loop");
    EXPECT_EQ(shine->sourceName(), "shine");
    EXPECT_EQ(other->sourceName(), "Oven");

    loop->play();
    shine->play();
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(shine->isPlaying());
    EXPECT_FALSE(main->isPlaying());
    // Oven holds the same clip as the loop, which is playing, so this shows that the playing state
    // belongs to the source and not to the clip.
    EXPECT_FALSE(other->isPlaying());
    loop->stop();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_TRUE(shine->isPlaying());
    other->play();
    // Only the calls to play and stop appear. The clips were set as fields before waking, which is
    // not journalled, unlike setClip().
    EXPECT_EQ(journal(), (std::vector<std::string>{"loop play PouringSound", "shine play shine",
                                                   "loop stop PouringSound", "Oven play PouringSound"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectFirstWakes) {
    eng::AudioSource* main = source("SoundManager", eng::AudioChannel::Main, "menuBGSound", true);
    EXPECT_TRUE(main->isPlaying());
    EXPECT_EQ(journal(), std::vector<std::string>{"main play menuBGSound"});
    eng::AudioSource* quiet = source("Quiet", eng::AudioChannel::Loop, "PouringSound", false);
    EXPECT_FALSE(quiet->isPlaying());
    // Waking without play on awake adds no entry, so the count is still the one from the first
    // source.
    EXPECT_EQ(journal().size(), 1u);
}

TEST_F(AudioSourceTest, MissingClipsAreSilentWithOneWarningEach) {
    eng::Audio& audio = engine->audio();
    EXPECT_TRUE(audio.hasClip("shine"));
    // Only a plain name inside the clip folder counts. "../sounds/shine" is refused although that
    // path leads to a file that exists.
    for (const char* name : {"", "nope", "../sounds/shine", "/etc/passwd", ".hidden"})
        EXPECT_FALSE(audio.hasClip(name)) << name;

    eng::AudioSource* main = source("SoundManager", eng::AudioChannel::Main);
    // Five calls follow: three one-shots, a setClip() and a play(). Four of them concern "nope",
    // yet it is warned about once, while the journal gets an entry for every call.
    main->playOneShot(eng::ClipName{"nope"});
    main->playOneShot(eng::ClipName{"nope"});
    main->playOneShot(eng::ClipName{""});
    main->setClip(eng::ClipName{"nope"});
    main->play();
    const std::string warning = "Audio: no sound file for clip nope in " + dir.file("sounds");
    EXPECT_EQ(engine->log().count(warning), 1);
    // Counting all warnings that begin with "Audio:" also shows that the empty name caused none,
    // which the count of the one known text could not.
    int audioLines = 0;
    for (const auto& line : engine->log().lines())
        audioLines += line.level == eng::LogLevel::Warning && line.text.rfind("Audio:", 0) == 0;
    EXPECT_EQ(audioLines, 1);         // the empty name is an unset clip, not a fault
    EXPECT_EQ(journal().size(), 5u);  // still journalled for the driver
}

TEST_F(AudioSourceTest, ADeviceThatIsNotThereIsOneLogLine) {
    // A separate log keeps lines from the fixture's engine out of the counts.
    eng::Log log;
    log.echo = false;
    eng::Audio quiet(log);
    quiet.open(nullptr);  // silent by choice: nothing to report
    EXPECT_TRUE(log.lines().empty());
    // Opening again replaces the silent device. This one carries a reason, and that reason is what
    // gets logged, in the brackets of the line.
    quiet.open(std::unique_ptr<plat::AudioDevice>(plat::makeSilentDevice("no sound card")));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "Audio: no audio device (no sound card); the game goes on silently");
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Warning);
}

TEST_F(AudioSourceTest, FieldsAreKnownToTheSceneByName) {
    // The class information is read without making a source.
    const eng::ClassInfo& cls = eng::AudioSource::staticClass();
    EXPECT_EQ(cls.name, "AudioSource");
    struct Case {
        const char* name;
        eng::FieldKind kind;
    } cases[] = {{"clip", eng::FieldKind::Clip},        {"loop", eng::FieldKind::Bool},
                 {"playOnAwake", eng::FieldKind::Bool}, {"mute", eng::FieldKind::Bool},
                 {"volume", eng::FieldKind::Float},     {"channel", eng::FieldKind::Enum}};
    for (const auto& c : cases) {
        const eng::FieldInfo* f = cls.findField(c.name);
        // An unknown name gives null, so the test stops here before reading the kind.
        ASSERT_NE(f, nullptr) << c.name;
        EXPECT_EQ(f->kind, c.kind) << c.name;
    }
}

// The scene names a channel by its word; an ordinary source leaves it empty, and a word that
// is no channel is refused with the list of channels.
TEST_F(AudioSourceTest, ChannelsAreReadFromTheirWords) {
    // Setting a field takes a resolver for references to objects. A channel is a plain word, so a
    // resolver that finds nothing is enough.
    struct NoRefs : eng::RefResolver {
        eng::Object* resolve(const std::string&) override { return nullptr; }
    } refs;
    const eng::FieldInfo* f = eng::AudioSource::staticClass().findField("channel");
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* word;
        const char* error;  // empty: read, and rendered back as the same word
    } cases[] = {{"main", ""},
                 {"loop", ""},
                 {"shine", ""},
                 {"", ""},
                 {"voice", "unknown channel 'voice' (\"\", main, loop or shine)"},
                 {"Main", "unknown channel 'Main'"}};
    for (const Case& c : cases) {
        // Each source starts on the loop channel, so a refused word can be seen to change nothing
        // and the words "main", "shine" and "" can be seen to take effect.
        eng::AudioSource* s = source(std::string("Source-") + c.word, eng::AudioChannel::Loop);
        std::string error;
        const bool ok = f->set(*s, eng::Json(c.word), refs, error);
        if (!*c.error) {
            EXPECT_TRUE(ok) << c.word << ": " << error;
            EXPECT_EQ(f->get(*s), eng::Json(c.word));
            // With the empty word the source has no channel and falls back on its object's name,
            // which is "Source-" with nothing after it.
            EXPECT_EQ(s->sourceName(), *c.word ? c.word : "Source-");
        } else {
            EXPECT_FALSE(ok) << c.word;
            // Only the start of the message is compared, so the "Main" case can leave out the list
            // of channels. That case also shows that capitals matter.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_EQ(s->channel, eng::AudioChannel::Loop) << "a refused word leaves the channel as it was";
        }
    }
}

}  // namespace
