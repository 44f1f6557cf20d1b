// The log: its bounded journal keeps indexes through the oldest lines' going, the terminal
// shows lines from a level up, and the log file is rotated before it passes its size and
// given up, not fatal, when it cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/LogFile.h"
#include "tests/support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

struct LogDir {
    LogDir() {
        path = fs::temp_directory_path() / ("io_log_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
    }
    ~LogDir() { fs::remove_all(path); }
    fs::path path;
};

}  // namespace

TEST(IoLog, TheJournalKeepsItsNewestLinesUnderTheirFirstIndexes) {
    eng::Log log;
    log.configure({false, eng::LogLevel::Info, 3, ""});
    for (int i = 0; i < 5; ++i) log.info("line " + std::to_string(i));
    EXPECT_EQ(log.lines().size(), 5u) << "the index the next line gets";
    EXPECT_EQ(log.lines().first(), 2u);
    EXPECT_EQ(log.lines()[2].text, "line 2");
    EXPECT_EQ(log.lines()[4].text, "line 4");
    EXPECT_EQ(log.lines().back().text, "line 4");
    std::vector<std::string> kept;
    for (const auto& l : log.lines()) kept.push_back(l.text);
    EXPECT_EQ(kept, (std::vector<std::string>{"line 2", "line 3", "line 4"}));
    EXPECT_EQ(log.count("line 0"), 0) << "gone with the oldest";
    EXPECT_EQ(log.count("line 3"), 1);

    // Keeping nothing still counts the lines.
    eng::Log none;
    none.configure({false, eng::LogLevel::Info, 0, ""});
    for (int i = 0; i < 1000; ++i) none.warning("w");
    EXPECT_TRUE(none.lines().empty());
    EXPECT_EQ(none.lines().size(), 1000u);
    EXPECT_EQ(none.lines().first(), 1000u);
}

TEST(IoLog, EveryLineGoesToTheFileWithItsLevel) {
    LogDir dir;
    const fs::path file = dir.path / "state" / "muffora" / "muffora.log";
    {
        eng::Log log;
        log.configure({false, eng::LogLevel::Warning, 0, file.string()});
        log.info("Creating Menu MainMenu");
        log.warning("Audio: no audio device");
        log.error("Settings: cannot write");
    }
    const std::string text = testutil::readFile(file);
    for (const char* line : {" info: Creating Menu MainMenu\n", " warning: Audio: no audio device\n",
                             " error: Settings: cannot write\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_LT(text.find("info: Creating"), text.find("error: Settings")) << "in the order written";
    // A second run appends.
    {
        eng::Log log;
        log.configure({false, eng::LogLevel::Warning, 0, file.string()});
        log.info("second run");
    }
    EXPECT_EQ(testutil::readFile(file).rfind(text, 0), 0u);
    EXPECT_NE(testutil::readFile(file).find(" info: second run\n"), std::string::npos);
}

TEST(IoLog, TheFileIsRotatedSoItAndItsOlderCopyStayUnderTheAllowance) {
    LogDir dir;
    fs::create_directories(dir.path);
    const fs::path file = dir.path / "muffora.log";
    std::string why;
    auto log = eng::LogFile::open(file.string(), why, 1000);
    ASSERT_TRUE(log) << why;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(log->write("info", "line number " + std::to_string(i)));
    EXPECT_LE(fs::file_size(file), 1000u);
    EXPECT_LE(fs::file_size(dir.path / "muffora.log.1"), 1000u);
    EXPECT_NE(testutil::readFile(file).find("line number 199\n"), std::string::npos)
        << "the newest line is in the file";
    EXPECT_EQ(testutil::readFile(file).find("line number 0\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path / "muffora.log.2")) << "one older copy only";
    // A runaway line is cut, so it cannot take the whole allowance.
    auto big = eng::LogFile::open((dir.path / "big.log").string(), why);
    ASSERT_TRUE(big);
    ASSERT_TRUE(big->write("info", std::string(100000, 'x')));
    EXPECT_LT(fs::file_size(dir.path / "big.log"), 9000u);
}

// A log file that cannot be made, or that hits a file-size limit, is a note on the terminal
// and the end of the file's use; the log itself goes on.
TEST(IoLog, AFileThatCannotBeWrittenIsGivenUpNotFatal) {
    LogDir dir;
    fs::create_directories(dir.path);
    std::ofstream(dir.path / "plain") << "x";
    std::string why;
    EXPECT_FALSE(eng::LogFile::open((dir.path / "plain" / "muffora.log").string(), why));
    EXPECT_NE(why.find("plain"), std::string::npos) << why;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // as the game does
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        eng::Log log;
        log.configure({false, eng::LogLevel::Info, 10, (dir.path / "limited.log").string()});
        for (int i = 0; i < 200; ++i) log.info("a line of about forty characters " + std::to_string(i));
        _exit(log.lines().size() == 200 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the log stopped with its file";
    EXPECT_LE(fs::file_size(dir.path / "limited.log"), 4096u);
}
