// The real binary under faults: commands that would run for ever, stop signals in the middle
// of a long command, a settings store another program holds, a data folder the game may not
// write, a file-size limit, broken art or sound files, and what a normal run shows on the
// terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/e2e/support/Driver.h"
#include "tests/e2e/support/GameProcess.h"
#include "tests/support/ReadFile.h"
#include "tests/support/StoreLock.h"

using e2e::Driver;
using e2e::GameProcess;
using e2e::Start;
using Launch = e2e::GameProcess::Launch;
using testutil::TempDir;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// How many journalled log lines of `level` hold `text`.
int logged(Driver& d, const std::string& level, const std::string& text) {
    int n = 0;
    const Json reply = d.send({{"cmd", "log"}});
    for (const auto& l : reply["lines"])
        n += l.value("level", "") == level && l.value("text", "").find(text) != std::string::npos;
    return n;
}

// A first launch that answers the privacy question with agreement and quits.
void agreeAndQuit(const std::string& dataDir) {
    GameProcess g({}, dataDir);
    Driver d{g};
    d.advance(0.5);
    d.tap("handler:agreetoPrivacy");
    d.advance(0.5);
    d.send({{"cmd", "quit"}});
    EXPECT_EQ(g.wait(), 0) << g.errors();
}

// Runs the game as an unprivileged user when the tests run as root, who may write anywhere:
// a read-only folder is only read-only to someone else.
Start unprivileged() {
    Start how;
    if (::geteuid() == 0) how.wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    return how;
}

// Waits (for changes to the file's folder, with a generous timeout for a hung game) until
// `file` holds `text`.
bool waitForText(const fs::path& file, const std::string& text) {
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0) return false;
    inotify_add_watch(fd, file.parent_path().c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool found = false;
    while (!(found = testutil::readFile(file).find(text) != std::string::npos) &&
           std::chrono::steady_clock::now() < giveUp) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) > 0) {
            char events[4096];
            (void)!::read(fd, events, sizeof events);
        }
    }
    ::close(fd);
    return found;
}

}  // namespace

TEST(AppFaults, CommandsThatWouldRunForeverAreRefused) {
    GameProcess g;
    Driver d{g};
    d.advance(0.5);
    const long long frame = d.state().value("frame", -1LL);
    struct Case {
        Json cmd;
        std::string error;
    };
    const Case cases[] = {
        {{{"cmd", "drag"},
          {"from", "handler:agreetoPrivacy"},
          {"to", "handler:agreetoPrivacy"},
          {"frames", 1e15}},
         "\"frames\" must be a whole number, not 1e+15"},
        {{{"cmd", "drag"},
          {"from", "handler:agreetoPrivacy"},
          {"to", "handler:agreetoPrivacy"},
          {"frames", 1000000000000000LL}},
         "drag runs at most 10000000 frames at once"},
        {{{"cmd", "drag"},
          {"from", "handler:agreetoPrivacy"},
          {"to", "handler:agreetoPrivacy"},
          {"frames", 18446744073709551615ULL}},
         "drag runs at most 10000000 frames at once"},
        {{{"cmd", "advance"}, {"frames", 10000001}}, "advance runs at most 10000000 frames at once"},
        {{{"cmd", "advance"}, {"seconds", 1e12}}, "advance runs at most 10000000 frames at once"},
    };
    for (const Case& c : cases) {
        const Json r = d.send(c.cmd);
        EXPECT_EQ(r.value("ok", true), false) << c.cmd.dump();
        EXPECT_EQ(r.value("error", ""), c.error) << c.cmd.dump();
    }
    EXPECT_EQ(d.state().value("frame", -2LL), frame) << "a refused command runs no frame";
}

// SIGTERM or SIGINT in the middle of a command of ten million frames ends it at once: the
// command is answered as stopped, the settings are written and the game exits with 0.
TEST(AppFaults, AStopSignalEndsALongCommandWithTheSettingsWritten) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDir data;
        {
            GameProcess first({"--now", "2030-01-01T10:00:00"}, data.path());
            first.send({{"cmd", "advance"}, {"frames", 1}});
        }
        // Two days on, the daily bonus is renewed in memory only: the end of the game writes it.
        GameProcess g({"--now", "2030-01-03T10:00:00"}, data.path());
        // Both lines in one write: once the first is answered the second is read, and every
        // line read is answered.
        ASSERT_TRUE(g.post({{{"cmd", "state"}}, {{"cmd", "advance"}, {"frames", 10000000}}}));
        ASSERT_FALSE(g.next().is_null()) << g.errors();
        g.signal(sig);
        const Json r = g.next();
        EXPECT_EQ(r.value("ok", true), false) << r.dump();
        EXPECT_NE(r.value("error", "").find("stopped by a signal"), std::string::npos) << r.dump();
        EXPECT_EQ(g.wait(), 0) << g.errors();
        GameProcess again({"--now", "2030-01-03T10:00:00"}, data.path());
        EXPECT_EQ(again.send({{"cmd", "settings"}})["settings"].value("VAOpened", ""), "2030-01-03 10:00:00");
    }
}

// Another program holds the store exclusively: the game starts anyway (on defaults, with a
// warning), and what the player does meanwhile reaches the store once the lock is gone.
TEST(AppFaults, AStoreLockedByAnotherProgramDelaysTheStartBrieflyAndLosesNothing) {
    TempDir data;
    { GameProcess first({}, data.path()); }  // makes the store
    testutil::StoreLock lock(data.path(), true);
    ASSERT_TRUE(lock.held());
    {
        GameProcess g({}, data.path());
        Driver d{g};
        d.advance(0.5);
        EXPECT_EQ(logged(d, "warning", "is locked by another program"), 1);
        EXPECT_TRUE(d.shown("name:PrivacyMenu"));
        EXPECT_EQ(d.hit("handler:agreetoPrivacy"), "AgreeButton");
        d.advance(1.0);
        EXPECT_EQ(logged(d, "error", "Settings"), 0);
        ASSERT_TRUE(lock.release());
        d.advance(2.0);  // the pending answer is tried again within a second or so of frames
        EXPECT_EQ(logged(d, "info", "is written again"), 1);
        // Killed now, with no orderly end: the answer must already be on disk.
        g.signal(SIGKILL);
        g.wait();
    }
    GameProcess again({}, data.path());
    Driver d{again};
    d.advance(0.5);
    EXPECT_EQ(d.settings().value("agreedprivacy", -1), 1);
    EXPECT_EQ(d.settings().value("fromOther", -1), 5) << "the other program's write is kept";
    EXPECT_FALSE(d.shown("name:PrivacyMenu"));
}

// A data folder the game may not write, holding a good store: the stored answer is used (the
// question is not asked again) and the store is left as it was.
TEST(AppFaults, AReadOnlyDataFolderKeepsTheStoredAnswer) {
    TempDir root;
    const std::string data = root.file("data");
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    agreeAndQuit(data);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(data + "/settings.db",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data, readOnly);
    const std::string before = testutil::readFile(data + "/settings.db");
    {
        GameProcess g({}, data, Launch::Automation, "", unprivileged());
        Driver d{g};
        d.advance(1.0);
        EXPECT_FALSE(d.shown("name:PrivacyMenu")) << g.errors();
        EXPECT_EQ(d.settings().value("agreedprivacy", -1), 1);
        EXPECT_EQ(logged(d, "warning", "cannot be written; using the stored settings"), 1);
        EXPECT_GE(d.adCount("request", "banner"), 1) << "the stored agreement starts the ads";
        d.send({{"cmd", "quit"}});
        EXPECT_EQ(g.wait(), 0) << g.errors();
    }
    EXPECT_EQ(testutil::readFile(data + "/settings.db"), before);
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
}

// A data folder that cannot be made (here: under a plain file) is no reason to refuse a game:
// it plays on memory, says so once, and quits cleanly.
TEST(AppFaults, ADataFolderThatCannotBeMadePlaysOnMemory) {
    TempDir root;
    root.write("plain", "x");
    GameProcess g({}, root.file("plain/data"));
    Driver d{g};
    d.advance(0.5);
    EXPECT_EQ(d.stack(), Json::array({"MainMenu"})) << g.errors();
    EXPECT_EQ(logged(d, "warning", "cannot create the data folder " + root.file("plain/data")), 1);
    EXPECT_EQ(d.hit("handler:agreetoPrivacy"), "AgreeButton");
    EXPECT_EQ(d.settings().value("agreedprivacy", -1), 1) << "kept for the session";
    d.send({{"cmd", "quit"}});
    EXPECT_EQ(g.wait(), 0) << g.errors();
}

// With `ulimit -f 16` every write past 16 KB fails: the game says so and plays on, a picture
// is refused whole, and quitting still ends with status 0.
TEST(AppFaults, AFileSizeLimitFailsWritesInsteadOfKillingTheGame) {
    TempDir data;
    Start limited;
    limited.wrapper = {"prlimit", "--fsize=16384", "--"};
    GameProcess g({}, data.path(), Launch::Automation, "", limited);
    Driver d{g};
    d.advance(0.5);
    EXPECT_EQ(d.hit("handler:agreetoPrivacy"), "AgreeButton");
    d.advance(1.0);
    EXPECT_FALSE(d.shown("name:PrivacyMenu"));
    EXPECT_TRUE(d.shown("handler:OnClickPlayButton"));
    const Json shot = d.send({{"cmd", "screenshot"}, {"path", data.file("menu.png")}});
    EXPECT_EQ(shot.value("ok", true), false) << shot.dump();
    for (const auto& e : fs::directory_iterator(data.path()))
        EXPECT_EQ(e.path().filename().string().find("menu.png"), std::string::npos)
            << "part of a picture was left";
    d.send({{"cmd", "quit"}});
    EXPECT_EQ(g.wait(), 0) << g.errors();
}

// Each picture the scene names must be an SVG that parses and each clip must decode, also
// headless: a broken file stops the start with status 1 and is named by its path.
TEST(AppFaults, ABrokenPictureOrClipStopsTheStartNamingTheFile) {
    TempDir copy;
    const fs::path assets = fs::path(copy.path()) / "assets";
    fs::copy(MUFFORA_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    struct Case {
        const char* file;
        std::string bytes;
        const char* says;
    };
    const std::string svg = testutil::readFile(assets / "art" / "menu_bg.svg");
    const Case cases[] = {
        {"art/btn_play.svg", "", "cannot read SVG"},
        {"art/menu_bg.svg", svg.substr(0, svg.size() / 2), "cannot read SVG"},
        {"art/lock.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "has neither a size nor a view box"},
        {"sounds/shine.ogg", "OggS but not really", "cannot load clip shine"},
        {"art/ad_close.svg", "<svg", "cannot read SVG"},  // drawn by the ads, not named in the scene
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = assets / c.file;
        const std::string good = testutil::readFile(file);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        GameProcess g({"--assets", assets.string()});
        EXPECT_EQ(g.wait(), 1);
        const std::string errors = g.errors();
        EXPECT_NE(errors.find(file.string()), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    }
    GameProcess fine({"--assets", assets.string()});
    EXPECT_EQ(fine.send({{"cmd", "state"}})["stack"], Json::array({"MainMenu"})) << fine.errors();
}

// A normal headless run shows only warnings and errors on the terminal (and no line of the
// sound library's own, even looking for a sound card that is not there) and keeps the whole
// log in the log file; --verbose shows the info lines too.
TEST(AppTerminal, ANormalRunShowsWarningsAndLogsEverythingToTheFile) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        TempDir state;
        fs::create_directories(state.file("muffora"));
        const fs::path logFile = state.file("muffora/muffora.log");
        Start plain;
        plain.env = {"XDG_STATE_HOME=" + state.path(), "SDL_AUDIODRIVER=alsa"};
        GameProcess g(verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{}, "",
                      Launch::Alone, "", plain);
        ASSERT_TRUE(waitForText(logFile, "Running headless at")) << testutil::readFile(logFile) << g.errors();
        g.signal(SIGTERM);
        EXPECT_EQ(g.wait(), 0);
        const std::string terminal = g.errors(), file = testutil::readFile(logFile);
        EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
        EXPECT_EQ(terminal.find("[info] Creating Menu MainMenu") != std::string::npos, verbose) << terminal;
        EXPECT_EQ(terminal.find("[info]") != std::string::npos, verbose) << terminal;
        for (const char* line :
             {" info: Creating Menu MainMenu\n", " info: 0\n", " info: Running headless at "})
            EXPECT_NE(file.find(line), std::string::npos) << line << " missing from the log file:\n" << file;
    }
}
