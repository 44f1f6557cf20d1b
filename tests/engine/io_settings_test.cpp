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

namespace fs = std::filesystem;
using eng::Log;
using eng::Settings;
using eng::SettingsStore;

namespace {

// Remembers what each save was given.
class RecordingStore : public SettingsStore {
public:
    struct Save {
        std::map<std::string, Value> changed;
        std::vector<std::string> deleted;
    };
    std::map<std::string, Value> initial;
    std::vector<Save>* saves;
    explicit RecordingStore(std::vector<Save>* s) : saves(s) {}
    bool load(std::map<std::string, Value>& out, Log&) override {
        out = initial;
        return true;
    }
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
    std::unique_ptr<Settings> launch() {
        auto s = std::make_unique<Settings>(log);
        s->open(eng::makeSqliteStore(dir.string()));
        return s;
    }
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
    fs::path dir;
    Log log;
};

}  // namespace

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
    EXPECT_EQ(s.getInt("agreedprivacy", 5), 5);
    s.deleteKey("agreedprivacy");
    EXPECT_FALSE(s.hasKey("agreedprivacy"));
}

TEST(IoSettings, FlushWritesOnlyTheChanges) {
    Log log;
    std::vector<RecordingStore::Save> saves;
    auto store = std::make_unique<RecordingStore>(&saves);
    store->initial = {{"PlayerScore", 40}, {"VAIndex", 2}};
    Settings s(log);
    s.open(std::move(store));
    EXPECT_EQ(s.getInt("PlayerScore"), 40);

    s.flush();
    EXPECT_TRUE(saves.empty()) << "nothing changed, nothing to write";

    s.setInt("PlayerScore", 50);
    s.setInt("PlayerScore", 60);
    s.setString("VAOpened", "2026-12-23T10:00:00");
    s.flush();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].changed.size(), 2u);
    EXPECT_EQ(std::get<int>(saves[0].changed.at("PlayerScore")), 60);
    EXPECT_TRUE(saves[0].deleted.empty());

    s.deleteKey("VAIndex");
    s.setInt("screenShotNumber", 1);
    s.flush();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].changed.size(), 1u);
    EXPECT_TRUE(saves[1].changed.count("screenShotNumber"));
    EXPECT_EQ(saves[1].deleted, std::vector<std::string>{"VAIndex"});

    s.flush();
    EXPECT_EQ(saves.size(), 2u);
}

TEST_F(IoSettingsDisk, ValuesSurviveARelaunch) {
    {
        auto s = launch();
        s->setInt("agreedprivacy", 1);
        s->setString("VAOpened", "2026-12-23T10:00:00");
        s->setInt("PlayerScore", -12);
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
    EXPECT_EQ(s->getString("PlayerScore", "d"), "d");
    EXPECT_EQ(errorsContaining(""), 0);
}

TEST_F(IoSettingsDisk, KeysWithQuotesAndOddTextAreStoredAsTheyAre) {
    const std::string key = "Sprinkle'3\"; DROP TABLE settings; --Panel";
    {
        auto s = launch();
        s->setInt(key, 1);
        s->setString("text", std::string("a\0b", 3));
        s->flush();
    }
    auto s = launch();
    EXPECT_EQ(s->getInt(key), 1);
    EXPECT_EQ(s->getString("text"), std::string("a\0b", 3));
}

TEST_F(IoSettingsDisk, StoredIntegersTheGameNeverWroteReadAsMissing) {
    launch()->setInt("seed", 1);  // makes the file and its table
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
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
    std::string headerThenJunk = std::string("SQLite format 3", 16) + std::string(4080, '\x07');
    const Case cases[] = {
        {"garbage bytes", std::string(4096, '\x5a')},
        {"a database header over junk", headerThenJunk},
        {"a folder in place of the file", ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.bytes.empty())
            fs::create_directories(dir / "settings.db" / "inside");
        else
            std::ofstream(dir / "settings.db", std::ios::binary) << c.bytes;
        const size_t errorsBefore = log.lines().size();

        auto s = launch();
        EXPECT_EQ(s->getInt("agreedprivacy", 0), 0) << c.what;
        std::string moved;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0) moved = e.path().string();
        ASSERT_FALSE(moved.empty()) << c.what;
        EXPECT_EQ(fs::path(moved).filename().string().size(),
                  std::string("settings.db.damaged-20261223-154000").size())
            << c.what;
        // One error line naming the old and the new path.
        EXPECT_EQ(errorsContaining((dir / "settings.db").string(), moved, errorsBefore), 1) << c.what;
        EXPECT_EQ(log.lines().size(), errorsBefore + 1) << c.what;
        if (!c.bytes.empty()) {
            std::ifstream in(moved, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes)
                << c.what << ": the old file is kept as it was";
        }

        // The new file works.
        s->setInt("agreedprivacy", 1);
        s->flush();
        s.reset();
        EXPECT_EQ(launch()->getInt("agreedprivacy"), 1) << c.what;
    }
}

TEST_F(IoSettingsDisk, TwoCopiesOnOneFolderKeepEachOthersKeys) {
    auto first = launch();
    auto second = launch();
    first->setInt("agreedprivacy", 1);
    second->setInt("PlayerScore", 90);
    first->flush();
    second->flush();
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
    if (child == 0) _exit(writeMany("child") == 0 ? 0 : 1);
    const int parentErrors = writeMany("parent");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy logged errors";
    EXPECT_EQ(parentErrors, 0);

    auto s = launch();
    for (int i = 0; i < kFlushes; ++i) {
        EXPECT_EQ(s->getInt("child" + std::to_string(i), -1), i);
        EXPECT_EQ(s->getInt("parent" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(s->getInt("shared", -1), kFlushes - 1);
}

TEST_F(IoSettingsDisk, UnusableFolderKeepsSettingsInMemory) {
    fs::create_directories(dir);
    { std::ofstream(dir / "file") << "x"; }
    const fs::path bad = dir / "file" / "data";  // a folder under a plain file cannot exist
    Settings s(log);
    s.open(eng::makeSqliteStore(bad.string()));
    EXPECT_EQ(errorsContaining(bad.string()), 1);
    s.setInt("agreedprivacy", 1);
    s.flush();
    EXPECT_EQ(s.getInt("agreedprivacy"), 1);
}
