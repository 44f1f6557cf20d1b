// Stored settings: memory values, flushes of changes only, the SQLite file across relaunches,
// damaged files, two copies of the game on one folder, and a folder that cannot be used.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/support/StoreLock.h"

namespace fs = std::filesystem;
using eng::Log;
using eng::Settings;
using eng::SettingsStore;

namespace {

// Remembers what each save was given.
class RecordingStore : public SettingsStore {
public:
    // The arguments of one `save` call, copied, so they stay as they were when later changes are
    // made.
    struct Save {
        std::map<std::string, Value> changed;
        std::vector<std::string> deleted;
    };
    // What the store pretends to hold at launch. `save` does not write back to it, so it stays as
    // the test set it.
    std::map<std::string, Value> initial;
    // Belongs to the test, because the store itself is handed over to `Settings`. It must outlive
    // that `Settings`, which may still save when it is destroyed, so the tests declare the vector
    // first.
    std::vector<Save>* saves;
    explicit RecordingStore(std::vector<Save>* s) : saves(s) {}
    bool load(std::map<std::string, Value>& out, Log&) override {
        out = initial;
        return true;
    }
    // Returning true tells `Settings` that the changes are stored, after which they must not be
    // passed in again.
    bool save(const std::map<std::string, Value>& changed, const std::vector<std::string>& deleted,
              Log&) override {
        saves->push_back({changed, deleted});
        return true;
    }
};

class IoSettingsDisk : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("io_settings_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        log.echo = false;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Stands for one start of the game on the test's folder. Destroying the result is the end of
    // that run and writes what is left, and keeping two alive stands for two copies running at
    // once.
    std::unique_ptr<Settings> launch() {
        auto s = std::make_unique<Settings>(log);
        s->open(eng::makeSqliteStore(dir.string()));
        return s;
    }
    // An empty text is found in all lines, so `errorsContaining("")` counts the errors of any
    // kind. `from` leaves out lines logged before a given moment.
    int errorsContaining(const std::string& a, const std::string& b = "", size_t from = 0) const {
        int n = 0;
        for (size_t i = from; i < log.lines().size(); ++i) {
            const eng::LogLine& l = log.lines()[i];
            if (l.level == eng::LogLevel::Error && l.text.find(a) != std::string::npos &&
                l.text.find(b) != std::string::npos)
                ++n;
        }
        return n;
    }
    int linesContaining(eng::LogLevel level, const std::string& a, size_t from = 0) const {
        int n = 0;
        // Begins no lower than `first()`, the lowest index the log still offers, so an older
        // `from` does not reach for a line that is gone.
        for (size_t i = std::max(from, log.lines().first()); i < log.lines().size(); ++i)
            n += log.lines()[i].level == level && log.lines()[i].text.find(a) != std::string::npos;
        return n;
    }
    fs::path dir;
    Log log;
};

}  // namespace

// A key holds one value of one kind. Asking for the other kind gives the caller's default, without
// converting: "True" read as an int is the -3 passed in.
TEST(IoSettings, TypedReadsAndDefaults) {
    Log log;
    Settings s(log);
    s.open(eng::makeMemoryStore());
    s.setInt("agreedprivacy", 1);
    s.setString("IsPlayerScoreSet", "True");
    EXPECT_EQ(s.getInt("agreedprivacy"), 1);
    EXPECT_EQ(s.getString("IsPlayerScoreSet"), "True");
    EXPECT_EQ(s.getInt("missing", 7), 7);
    EXPECT_EQ(s.getString("missing", "x"), "x");
    // The other kind reads as the default.
    EXPECT_EQ(s.getInt("IsPlayerScoreSet", -3), -3);
    EXPECT_EQ(s.getString("agreedprivacy", "none"), "none");
    // A key changes kind when set with the other kind.
    s.setString("agreedprivacy", "yes");
    // The earlier 1 is gone, not kept beside the string, so the int read falls back to 5.
    EXPECT_EQ(s.getInt("agreedprivacy", 5), 5);
    s.deleteKey("agreedprivacy");
    EXPECT_FALSE(s.hasKey("agreedprivacy"));
}

TEST(IoSettings, FlushWritesOnlyTheChanges) {
    Log log;
    std::vector<RecordingStore::Save> saves;
    auto store = std::make_unique<RecordingStore>(&saves);
    // These come in through `load`, and loaded values are not changes, so the first flush below
    // has nothing to save.
    store->initial = {{"PlayerScore", 40}, {"VAIndex", 2}};
    Settings s(log);
    s.open(std::move(store));
    EXPECT_EQ(s.getInt("PlayerScore"), 40);

    s.flush();
    EXPECT_TRUE(saves.empty()) << "nothing changed, nothing to write";

    s.setInt("PlayerScore", 50);
    // Two sets of one key before a flush make one entry with the last value, 60. The expected two
    // changes are this key and "VAOpened", while the untouched "VAIndex" is not sent.
    s.setInt("PlayerScore", 60);
    s.setString("VAOpened", "2026-12-23T10:00:00");
    s.flush();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].changed.size(), 2u);
    EXPECT_EQ(std::get<int>(saves[0].changed.at("PlayerScore")), 60);
    EXPECT_TRUE(saves[0].deleted.empty());

    // A deletion travels in its own list. Merely leaving the key out of `changed` would look the
    // same as not having touched it, and the store would keep it.
    s.deleteKey("VAIndex");
    s.setInt("screenShotNumber", 1);
    s.flush();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].changed.size(), 1u);
    EXPECT_TRUE(saves[1].changed.count("screenShotNumber"));
    EXPECT_EQ(saves[1].deleted, std::vector<std::string>{"VAIndex"});

    // The successful save emptied both lists, so flushing again does not reach the store.
    s.flush();
    EXPECT_EQ(saves.size(), 2u);
}

TEST_F(IoSettingsDisk, ValuesSurviveARelaunch) {
    {
        auto s = launch();
        s->setInt("agreedprivacy", 1);
        s->setString("VAOpened", "2026-12-23T10:00:00");
        s->setInt("PlayerScore", -12);
        // Flushed first and deleted afterwards, so the deletion has to reach the file. A key
        // deleted before any flush would not prove that.
        s->setInt("gone", 3);
        s->flush();
        s->deleteKey("gone");
        s->setInt("screenShotNumber", 4);
        // Not flushed by hand: the end of the application writes too.
    }
    auto s = launch();
    EXPECT_EQ(s->getInt("agreedprivacy"), 1);
    EXPECT_EQ(s->getString("VAOpened"), "2026-12-23T10:00:00");
    EXPECT_EQ(s->getInt("PlayerScore"), -12);
    EXPECT_EQ(s->getInt("screenShotNumber"), 4);
    EXPECT_FALSE(s->hasKey("gone"));
    // The kind is stored with the value: -12 comes back as an int and does not read as the text
    // "-12".
    EXPECT_EQ(s->getString("PlayerScore", "d"), "d");
    EXPECT_EQ(errorsContaining(""), 0);
}

TEST_F(IoSettingsDisk, KeysWithQuotesAndOddTextAreStoredAsTheyAre) {
    // The quotes would end a text literal and the rest would run as a statement if the key were
    // pasted into SQL. It has to be passed as a value.
    const std::string key = "Sprinkle'3\"; DROP TABLE settings; --Panel";
    {
        auto s = launch();
        s->setInt(key, 1);
        // The length is given because a C string would end at the zero byte. Stored as text
        // without a length, "a\0b" would come back as "a".
        s->setString("text", std::string("a\0b", 3));
        s->flush();
    }
    auto s = launch();
    EXPECT_EQ(s->getInt(key), 1);
    EXPECT_EQ(s->getString("text"), std::string("a\0b", 3));
}

TEST_F(IoSettingsDisk, StoredIntegersTheGameNeverWroteReadAsMissing) {
    // The temporary is destroyed at the end of this statement, which writes the value, so the
    // table exists before the test opens the file directly.
    launch()->setInt("seed", 1);  // makes the file and its table
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    // Puts in values an int cannot hold: 1099511627776 is 2 to the power 40, and -3000000000 lies
    // below -2147483648. The others are text, a fraction and a null, which SQLite takes in the
    // same column. 2147483647 is the largest int and must still be read.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO settings VALUES('PlayerScore', 0, 1099511627776, NULL);"
                           "INSERT INTO settings VALUES('low', 0, -3000000000, NULL);"
                           "INSERT INTO settings VALUES('VAIndex', 0, 'three', NULL);"
                           "INSERT INTO settings VALUES('half', 0, 2.5, NULL);"
                           "INSERT INTO settings VALUES('none', 0, NULL, NULL);"
                           "INSERT INTO settings VALUES('edge', 0, 2147483647, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto s = launch();
    // Missing, not cut to fit: the low 32 bits of 2 to the power 40 are 0, and 2.5 would become 2,
    // both of which would pass for real values.
    for (const char* key : {"PlayerScore", "low", "VAIndex", "half", "none"}) {
        EXPECT_FALSE(s->hasKey(key)) << key;
        EXPECT_EQ(s->getInt(key, 7), 7) << key;
    }
    EXPECT_EQ(s->getInt("edge"), 2147483647);
    EXPECT_EQ(s->getInt("seed"), 1);
}

TEST_F(IoSettingsDisk, DamagedFileIsMovedAsideAndDefaultsUsed) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: a folder where the file should be
    };
    // The length 16 takes in the zero byte after the 15 letters, which completes the mark SQLite
    // looks for at the start of a file. With 4080 more bytes the file is 4096 long, so it passes a
    // look at its start and fails only when more of it is read.
    std::string headerThenJunk = std::string("SQLite format 3", 16) + std::string(4080, '\x07');
    const Case cases[] = {
        {"garbage bytes", std::string(4096, '\x5a')},
        {"a database header over junk", headerThenJunk},
        {"a folder in place of the file", ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The folder has another one inside, so it is not empty and cannot be removed like a plain
        // file. Renaming it works as it does for a file.
        if (c.bytes.empty())
            fs::create_directories(dir / "settings.db" / "inside");
        else
            std::ofstream(dir / "settings.db", std::ios::binary) << c.bytes;
        // The log is shared by the cases, so the counts below start from here.
        const size_t errorsBefore = log.lines().size();

        auto s = launch();
        EXPECT_EQ(s->getInt("agreedprivacy", 0), 0) << c.what;
        std::string moved;
        // `rfind` with position 0 matches only at the start of the name, so the new "settings.db"
        // beside it is not taken for the moved one.
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) moved = e.path().string();
        ASSERT_FALSE(moved.empty()) << c.what;
        // The stamp depends on the clock, so only the length is compared: eight digits of date, a
        // dash and six of time.
        EXPECT_EQ(fs::path(moved).filename().string().size(),
                  std::string("settings.db.damaged-20261223-154000").size())
            << c.what;
        // One error line naming the old and the new path.
        EXPECT_EQ(errorsContaining((dir / "settings.db").string(), moved, errorsBefore), 1) << c.what;
        // One line in all, so no further warning or notice comes with the error.
        EXPECT_EQ(log.lines().size(), errorsBefore + 1) << c.what;
        if (!c.bytes.empty()) {
            std::ifstream in(moved, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes)
                << c.what << ": the old file is kept as it was";
        }

        // The new file works.
        s->setInt("agreedprivacy", 1);
        s->flush();
        // Ends this run before the next launch, so the value is read from the file and not from a
        // copy still in use.
        s.reset();
        EXPECT_EQ(launch()->getInt("agreedprivacy"), 1) << c.what;
    }
}

// Neither copy sees the other's keys in memory, since both loaded before anything was written.
// They survive because a flush sends its own changes; writing out the whole map would wipe the
// other's keys.
TEST_F(IoSettingsDisk, TwoCopiesOnOneFolderKeepEachOthersKeys) {
    auto first = launch();
    auto second = launch();
    first->setInt("agreedprivacy", 1);
    second->setInt("PlayerScore", 90);
    first->flush();
    second->flush();
    // The first copy writes again after the second has, and still does not know of "PlayerScore".
    // A store that replaced all its contents would lose the 90 here.
    first->setInt("VAIndex", 3);
    first->flush();

    auto third = launch();
    EXPECT_EQ(third->getInt("agreedprivacy"), 1);
    EXPECT_EQ(third->getInt("PlayerScore"), 90);
    EXPECT_EQ(third->getInt("VAIndex"), 3);
    EXPECT_EQ(errorsContaining(""), 0);
}

TEST_F(IoSettingsDisk, TwoRunningProcessesFlushingAtOnceLoseNothing) {
    constexpr int kFlushes = 40;
    // Makes its own log and opens its own store, so it can run on both sides of the fork. An
    // SQLite connection must not be carried into a child process, so none is opened before
    // forking.
    auto writeMany = [&](const std::string& who) {
        Log quiet;
        quiet.echo = false;
        Settings s(quiet);
        s.open(eng::makeSqliteStore(dir.string()));
        for (int i = 0; i < kFlushes; ++i) {
            s.setInt(who + std::to_string(i), i);
            s.setInt("shared", i);
            s.flush();
        }
        int errors = 0;
        for (auto& l : quiet.lines()) errors += l.level == eng::LogLevel::Error;
        return errors;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // `_exit` leaves at once, without running the fixture's `TearDown`, which would delete the
    // folder the parent is still writing to. The exit status is the child's only report, 0 when it
    // logged no errors.
    if (child == 0) _exit(writeMany("child") == 0 ? 0 : 1);
    const int parentErrors = writeMany("parent");
    int status = 0;
    // Waits before reading anything, as the child may still have flushes to do when the parent is
    // through.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy logged errors";
    EXPECT_EQ(parentErrors, 0);

    auto s = launch();
    for (int i = 0; i < kFlushes; ++i) {
        EXPECT_EQ(s->getInt("child" + std::to_string(i), -1), i);
        EXPECT_EQ(s->getInt("parent" + std::to_string(i), -1), i);
    }
    // Which process writes last is open, but both write rising numbers that end at 39, so the last
    // write is 39 in either case.
    EXPECT_EQ(s->getInt("shared", -1), kFlushes - 1);
}

TEST_F(IoSettingsDisk, UnusableFolderKeepsSettingsInMemory) {
    fs::create_directories(dir);
    { std::ofstream(dir / "file") << "x"; }
    const fs::path bad = dir / "file" / "data";  // a folder under a plain file cannot exist
    Settings s(log);
    s.open(eng::makeSqliteStore(bad.string()));
    // Opening must say once which folder it could not use, or the player's lost settings would
    // have no explanation.
    EXPECT_EQ(linesContaining(eng::LogLevel::Warning, bad.string()), 1);
    EXPECT_EQ(errorsContaining(""), 0) << "the game plays on: a warning, not an error";
    s.setInt("agreedprivacy", 1);
    // With no usable folder the flush must neither log an error nor drop the value, which is read
    // again below.
    s.flush();
    EXPECT_EQ(s.getInt("agreedprivacy"), 1);
}

namespace {

// Fails its first `failures` saves, then remembers what each save was given.
class FlakyStore : public SettingsStore {
public:
    int failures;
    // Counts the failed saves too, so a test can see when a try was made and not only when one
    // succeeded.
    int calls = 0;
    std::vector<std::map<std::string, Value>>* written;
    FlakyStore(int f, std::vector<std::map<std::string, Value>>* w) : failures(f), written(w) {}
    bool load(std::map<std::string, Value>& out, Log&) override {
        out.clear();
        return true;
    }
    // Counts before comparing: with 2 failures the first and second calls are refused and the
    // third is recorded.
    bool save(const std::map<std::string, Value>& changed, const std::vector<std::string>&, Log&) override {
        ++calls;
        if (calls <= failures) return false;
        written->push_back(changed);
        return true;
    }
};

}  // namespace

TEST(IoSettings, FlushesInsideABatchAreWrittenOnceWhenItEnds) {
    Log log;
    std::vector<RecordingStore::Save> saves;
    Settings s(log);
    s.open(std::make_unique<RecordingStore>(&saves));
    {
        Settings::Batch outer(s);
        s.setInt("PlayerScore", 0);
        // Inside a batch a flush is only noted. Written at once, it could leave a new score in the
        // file without the flag that belongs to it.
        s.flush();
        {
            Settings::Batch inner(s);
            s.setString("IsPlayerScoreSet", "True");
            s.flush();
        }
        EXPECT_TRUE(saves.empty()) << "the inner batch's end leaves the write to the outer one";
        // Set after the last flush, yet part of the write, because the outer batch saves all that
        // has changed when it ends. That makes three keys in one save.
        s.setInt("VAIndex", 2);
    }
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].changed.size(), 3u);
    // A batch without a flush writes nothing at its end.
    {
        // The end of a batch carries out a flush that was asked for and does not ask for one
        // itself, so the change stays in memory.
        Settings::Batch quiet(s);
        s.setInt("VAIndex", 3);
    }
    EXPECT_EQ(saves.size(), 1u);
    // Pending means changed and not yet stored. It does not need a failed write.
    EXPECT_TRUE(s.pending());
}

TEST(IoSettings, AFailedWriteIsTriedAgainEveryFewFramesUntilItGoesThrough) {
    Log log;
    log.echo = false;
    std::vector<std::map<std::string, SettingsStore::Value>> written;
    auto flaky = std::make_unique<FlakyStore>(2, &written);
    // Kept for reading the call count after ownership moves to `Settings`. It is valid as long as
    // `s` holds the store.
    FlakyStore* store = flaky.get();
    Settings s(log);
    s.open(std::move(flaky));
    // Stands for frames passing with nothing to do. Retrying is tied to a failed write, not to the
    // frame count alone.
    for (int i = 0; i < 5; ++i) s.retryPending();
    EXPECT_EQ(store->calls, 0) << "nothing failed, nothing to retry";

    s.setInt("agreedprivacy", 1);
    s.flush();
    EXPECT_EQ(store->calls, 1);
    EXPECT_TRUE(s.pending());
    // Starts at 1, so it makes one call fewer than `kRetryFrames`. The single call further down is
    // the one that reaches the limit.
    for (int i = 1; i < Settings::kRetryFrames; ++i) s.retryPending();
    EXPECT_EQ(store->calls, 1) << "no retry before " << Settings::kRetryFrames << " frames";
    s.setInt("PlayerScore", 7);  // made meanwhile: goes with the next try
    s.retryPending();
    EXPECT_EQ(store->calls, 2);
    // The second try failed as well, so the wait starts over and takes a full `kRetryFrames` calls
    // before the third.
    for (int i = 0; i < Settings::kRetryFrames; ++i) s.retryPending();
    EXPECT_EQ(store->calls, 3);
    ASSERT_EQ(written.size(), 1u);
    // The change from the failed flush was kept and joined by the later one, so a single write
    // brings both.
    EXPECT_EQ(written[0].size(), 2u);
    EXPECT_FALSE(s.pending());
    for (int i = 0; i < 3 * Settings::kRetryFrames; ++i) s.retryPending();
    EXPECT_EQ(store->calls, 3) << "once written, nothing is retried";
}

// Another program holding the file: the game starts (with what it can read), keeps its
// changes, says so once, and writes them at the first flush after the lock is gone.
TEST_F(IoSettingsDisk, AStoreLockedByAnotherProgramIsWrittenOnceTheLockIsGone) {
    // An exclusive SQLite lock shuts out readers as well as writers, while a write lock still lets
    // others read. The start therefore differs between the two cases, and the end must not.
    struct Case {
        const char* what;
        bool exclusive;
        int scoreAtStart;  // the stored 40 cannot be read past an exclusive lock
    };
    const Case cases[] = {{"exclusive lock", true, 0}, {"write lock", false, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        {
            // The end of this block stores the 40 before the lock is taken, so there is something
            // to be read or missed.
            auto s = launch();
            s->setInt("PlayerScore", 40);
        }
        testutil::StoreLock holder(dir, c.exclusive);
        ASSERT_TRUE(holder.held());
        const size_t from = log.lines().size();
        auto s = launch();
        EXPECT_EQ(s->getInt("PlayerScore"), c.scoreAtStart);
        // The exclusive lock is already noticed while loading. Under the write lock the load
        // succeeds, and the first sign of trouble is the flush below.
        EXPECT_EQ(linesContaining(eng::LogLevel::Warning, "locked by another program", from),
                  c.exclusive ? 1 : 0);
        s->setInt("agreedprivacy", 1);
        s->flush();
        s->setInt("VAIndex", 2);
        // A second failed flush adds its key to the waiting ones and stays silent, so the count is
        // one in both cases, wherever the warning came from.
        s->flush();
        EXPECT_TRUE(s->pending());
        EXPECT_EQ(linesContaining(eng::LogLevel::Warning, "locked by another program", from), 1)
            << "said once, not at every flush";
        EXPECT_EQ(errorsContaining("", "", from), 0);

        ASSERT_TRUE(holder.release());
        // A flush asked for by the game tries at once and does not wait for the frames that
        // `retryPending` counts.
        s->flush();
        EXPECT_FALSE(s->pending());
        EXPECT_EQ(linesContaining(eng::LogLevel::Info, "written again", from), 1);
        s.reset();
        auto again = launch();
        EXPECT_EQ(again->getInt("agreedprivacy"), 1);
        EXPECT_EQ(again->getInt("VAIndex"), 2);
        // In the exclusive case the session saw 0 here. It must not have written that back, as
        // reading a default is not a change.
        EXPECT_EQ(again->getInt("PlayerScore"), 40);
        EXPECT_EQ(again->getInt("fromOther"), 5) << "the other program's key is kept";
    }
}

// First-launch defaults set while the store was locked at start (and so read as empty) fill
// only keys the store does not hold: the player's stored score and dates survive, while what
// the player did in the meantime is written over the stored value.
TEST_F(IoSettingsDisk, DefaultsFromALockedStartNeverOverwriteStoredValues) {
    {
        auto s = launch();
        s->setInt("PlayerScore", 40);
        s->setString("VAOpened", "2026-01-02 03:04:05");
        s->setInt("agreedprivacy", 0);
    }
    testutil::StoreLock holder(dir, true);
    ASSERT_TRUE(holder.held());
    auto s = launch();
    ASSERT_FALSE(s->hasKey("PlayerScore")) << "an exclusive lock reads as an empty store";
    // Recorded as weaker than a set: it counts for this session, but when it is stored an existing
    // value wins. A plain `setInt` here would replace the stored 40 with 0.
    s->setDefaultInt("PlayerScore", 0);
    s->setDefaultString("VAOpened", "2026-12-23 10:00:00");
    s->setDefaultString("IsPlayerScoreSet", "True");
    // A real change, made the ordinary way, so it replaces the stored 0 later on. The same flush
    // carries both kinds and has to keep them apart.
    s->setInt("agreedprivacy", 1);
    EXPECT_EQ(s->getInt("PlayerScore", -1), 0) << "the session plays with the defaults";
    // Still locked, so nothing is stored, and the defaults must stay marked as defaults while they
    // wait.
    s->flush();
    ASSERT_TRUE(s->pending());
    ASSERT_TRUE(holder.release());
    // Now the store can be reached and the two kinds part: the score and the date are already
    // there and stay, the absent "IsPlayerScoreSet" is added, and "agreedprivacy" goes from 0 to
    // 1.
    s->flush();
    EXPECT_FALSE(s->pending());
    s.reset();
    auto again = launch();
    EXPECT_EQ(again->getInt("PlayerScore", -1), 40);
    EXPECT_EQ(again->getString("VAOpened"), "2026-01-02 03:04:05");
    EXPECT_EQ(again->getString("IsPlayerScoreSet"), "True") << "an absent key takes its default";
    EXPECT_EQ(again->getInt("agreedprivacy"), 1) << "a real change replaces the stored value";
    // A later real change of a key first set as a default is written as a change.
    again->setDefaultInt("VAIndex", 2);
    again->setInt("VAIndex", 5);
    again->flush();
    again.reset();
    EXPECT_EQ(launch()->getInt("VAIndex"), 5);
}

// A folder (and file) the game may not write: the stored values are read and used, changes
// live for the session, and the file is left as it was. Run as an unprivileged user, since
// root may write anywhere.
TEST_F(IoSettingsDisk, AReadOnlyFolderIsReadAndUsed) {
    {
        auto s = launch();
        s->setInt("agreedprivacy", 1);
        s->setString("SprinkleItemPanel", "x");
    }
    fs::permissions(dir / "settings.db",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Execute permission stays, because without it the file inside could not be opened at all.
    // Taking write permission from the folder matters as well as from the file, since SQLite makes
    // its journal there.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, as after giving up root the process may no longer change it.
        // 100 lies outside the sums of the fault bits, which end at 15, so a failed switch is not
        // mistaken for a fault.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(100);
        Log quiet;
        quiet.echo = false;
        // One bit for each check, because a failed expectation in the child would not reach the
        // parent's results. A status of 5, for example, means the values were not read and the
        // warning count was wrong.
        int faults = 0;
        {
            // Lives in its own block, so that what it logs while ending is in the log before the
            // lines are counted.
            Settings s(quiet);
            s.open(eng::makeSqliteStore(dir.string()));
            if (s.getInt("agreedprivacy") != 1 || s.getString("SprinkleItemPanel") != "x") faults |= 1;
            s.setInt("agreedprivacy", 0);
            s.flush();
            if (s.getInt("agreedprivacy") != 0) faults |= 2;
        }
        int warned = 0, errors = 0;
        for (auto& l : quiet.lines()) {
            warned +=
                l.level == eng::LogLevel::Warning && l.text.find("cannot be written") != std::string::npos;
            errors += l.level == eng::LogLevel::Error;
        }
        if (warned != 1) faults |= 4;
        if (errors != 0) faults |= 8;
        // Skips the fixture's cleanup, as in the two-process test: the folder belongs to the
        // parent.
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to take apart, so this is checked before the
    // bits are read.
    ASSERT_TRUE(WIFEXITED(status));
    const int faults = WEXITSTATUS(status);
    EXPECT_NE(faults, 100) << "cannot become an unprivileged user";
    EXPECT_EQ(faults & 1, 0) << "the stored values were not read";
    EXPECT_EQ(faults & 2, 0) << "a change made in the session was lost";
    EXPECT_EQ(faults & 4, 0) << "not one warning saying the folder cannot be written";
    EXPECT_EQ(faults & 8, 0) << "a read-only folder is no error";
    // Adds the owner's rights back to the folder, since its files can be deleted in `TearDown`
    // only if the folder may be written.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    // The child set this key to 0 for its own session, so a 1 shows that the change did not reach
    // the file.
    EXPECT_EQ(launch()->getInt("agreedprivacy"), 1) << "the file was changed";
}
