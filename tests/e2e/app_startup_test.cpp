// Start-up and shutdown of the real binary: options, the first screen, quitting with the
// settings written, and a damaged settings file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/support/GameProcess.h"
#include "tests/e2e/support/SceneFile.h"

using e2e::GameProcess;
using testutil::TempDir;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Keeps the log's own order, so callers can compare the result with an ordered list. Searching
// backwards from position 0 can only match at the start of the text, which makes it a prefix test.
// A line without text counts as an empty string.
std::vector<std::string> logTexts(GameProcess& g, const std::string& prefix) {
    std::vector<std::string> out;
    Json log = g.send({{"cmd", "log"}});
    for (const auto& l : log["lines"]) {
        std::string t = l.value("text", "");
        if (t.rfind(prefix, 0) == 0) out.push_back(t);
    }
    return out;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(AppStartup, BadOptionsExitWithStatusTwoAndSayWhy) {
    // The cases mix malformed values, values out of range, missing or empty values in both
    // spellings, and a value given to a plain switch. 2024-02-30 has the right form but names no
    // real day, since February 2024 ends on the 29th.
    const std::vector<std::vector<std::string>> cases = {
        {"--fps", "0"},
        {"--fps", "sixty"},
        {"--size", "1280"},
        {"--size", "0x720"},
        {"--now", "2024-02-30T10:00:00"},
        {"--now", "yesterday"},
        {"--seed", "-1"},
        {"--ads-fill", "some"},
        {"--ads-latency", "-2"},
        {"--data-dir"},
        {"--cache-dir"},
        {"--cache-dir="},
        {"--cache-dir", ""},
        {"--no-such-option"},
        {"--headless=yes"},
        {"--autoplay"},  // the driver plays already
    };
    for (const auto& args : cases) {
        GameProcess g(args);
        EXPECT_EQ(g.wait(), 2) << args[0];
        // The message has to name the option without its value: "--cache-dir=" is looked up as
        // "--cache-dir". Where there is no '=', find gives npos and substr keeps the whole
        // argument.
        EXPECT_NE(g.errors().find(args[0].substr(0, args[0].find('='))), std::string::npos)
            << "the message does not name " << args[0] << ": " << g.errors();
    }
}

TEST(AppStartup, HelpAndVersionPrintAndExit) {
    GameProcess help({"--help"});
    std::string text = help.output();
    EXPECT_EQ(help.wait(), 0);
    for (const char* opt : {"--headless", "--automation", "--autoplay", "--verbose", "--data-dir",
                            "--pictures-dir", "--size", "--fps", "--now", "--seed", "--ads-latency",
                            "--ads-fill", "--assets", "--cache-dir", "muffora.log"})
        EXPECT_NE(text.find(opt), std::string::npos) << opt << " missing from --help";
    GameProcess version({"--version"});
    EXPECT_EQ(version.output().rfind("muffora ", 0), 0u);
    EXPECT_EQ(version.wait(), 0);
}

// Start-up failures end with status 1, which keeps them apart from the status 2 of bad options.
// The message must also name the file or folder at fault.
TEST(AppStartup, SceneOrAssetErrorsRefuseToStart) {
    TempDir assets;
    fs::create_directories(assets.file("scene"));
    fs::create_directories(assets.file("art"));
    fs::create_directories(assets.file("sounds"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game is launched to read it. The text is well-formed JSON; what it gets wrong is
    // the component type.
    std::ofstream(assets.file("scene/scene.json"))
        << R"({"objects":[{"id":"a","name":"A","components":[{"type":"NoSuchComponentClass"}]}]})";
    GameProcess broken({"--assets", assets.path()});
    EXPECT_EQ(broken.wait(), 1);
    EXPECT_NE(broken.errors().find("scene.json"), std::string::npos) << broken.errors();

    GameProcess missing({"--assets", assets.file("nowhere")});
    EXPECT_EQ(missing.wait(), 1);
    EXPECT_NE(missing.errors().find("nowhere"), std::string::npos) << missing.errors();
}

// Drawn art is kept in the folder --cache-dir names (either spelling), and then not in the
// cache folder the game would pick by itself.
TEST(AppStartup, CacheDirHoldsTheArtDrawn) {
    // A path cannot be built from the null pointer getenv returns for an unset variable, hence the
    // empty string in its place.
    const fs::path ownCache =
        fs::path(std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "") / "muffora" / "art";
    // Counts the entries with one extension. With the error_code overload, a folder that does not
    // exist gives an empty range and so a count of 0, where the plain constructor would throw.
    auto kept = [](const fs::path& dir, const std::string& ext) {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) n += e.path().extension() == ext;
        return n;
    };
    for (bool inlineValue : {false, true}) {
        SCOPED_TRACE(inlineValue ? "--cache-dir=DIR" : "--cache-dir DIR");
        // A fresh folder for each spelling, so the second round cannot pass on files the first one
        // left.
        TempDir cache;
        const std::string dir = cache.file("art");
        // The game's own cache may already hold art from other runs, so the check below is for an
        // unchanged count, not for zero.
        const int before = kept(ownCache, ".raster");
        GameProcess g(inlineValue ? std::vector<std::string>{"--cache-dir=" + dir}
                                  : std::vector<std::string>{"--cache-dir", dir});
        EXPECT_EQ(g.send({{"cmd", "advance"}, {"frames", 30}}).value("ok", false), true) << g.errors();
        const Json shot = g.send({{"cmd", "screenshot"}, {"path", cache.file("menu.png")}});
        EXPECT_EQ(shot.value("ok", false), true) << shot.dump();  // a frame drawn
        // The files are counted only after the input is closed and the process has ended, when
        // nothing more can be written.
        g.closeInput();
        EXPECT_EQ(g.wait(), 0) << g.errors();
        EXPECT_GT(kept(dir, ".raster"), 0) << "the main menu's pictures, drawn";
        EXPECT_GT(kept(dir, ".size"), 0) << "the pictures' own sizes, from the check at start";
        EXPECT_EQ(kept(ownCache, ".raster"), before);
    }
}

TEST(AppStartup, FirstScreenIsTheMainMenuWithEveryPanelRegisteredInOrder) {
    std::string error;
    // The expected panels come from the scene file itself, so this test follows along when a panel
    // is added or moved. An empty list stops the test, as it would also equal a log without any
    // such lines.
    auto states = e2e::panelStates(std::string(MUFFORA_SOURCE_ASSETS) + "/scene/scene.json", error);
    ASSERT_FALSE(states.empty()) << error;

    GameProcess g;
    g.send({{"cmd", "advance"}, {"frames", 1}});
    std::vector<std::string> expected;
    for (const auto& s : states) expected.push_back("Creating Menu " + s);
    // Comparing whole vectors checks order and number together: a panel created twice, left out or
    // out of turn fails.
    EXPECT_EQ(logTexts(g, "Creating Menu "), expected);

    Json st = g.send({{"cmd", "state"}});
    EXPECT_EQ(st["stack"], Json::array({"MainMenu"})) << st.dump();
    EXPECT_EQ(st["panels"], Json::array({"MainMenuPanel"})) << st.dump();
    EXPECT_EQ(g.send({{"cmd", "get"}, {"sel", "GameNavigationController.panels"}})["length"], states.size());
}

// Every way a run ends writes the settings and exits with status 0.
TEST(AppStartup, EveryWayOfQuittingWritesTheSettings) {
    // The JSON type of the second member selects the ending: an object is sent as a command, null
    // closes the input, and a number is raised as a signal.
    const std::vector<std::pair<std::string, Json>> endings = {
        {"back key on the main menu", {{"cmd", "key"}, {"key", "back"}}},
        {"quit command", {{"cmd", "quit"}}},
        {"end of input", nullptr},
        {"SIGTERM", SIGTERM},
        {"SIGINT", SIGINT},
    };
    for (const auto& [what, cmd] : endings) {
        TempDir data;
        Json stored;
        {
            // The inner block destroys this process before the next one opens the same data
            // folder. Both launches get the same --now, so a setting stamped from the clock has no
            // new date to differ by.
            GameProcess g({"--now", "2026-05-04T10:00:00"}, data.path());
            g.send({{"cmd", "advance"}, {"seconds", 1}});
            // Read while the game still runs; this snapshot is what the second launch must find on
            // disk.
            stored = g.send({{"cmd", "settings"}})["settings"];
            if (cmd.is_null()) {
                g.closeInput();
            } else if (cmd.is_number()) {
                g.signal(cmd.get<int>());
            } else {
                Json r = g.send(cmd);
                EXPECT_EQ(r.value("ok", false), true) << what << ": " << r.dump();
            }
            EXPECT_EQ(g.wait(), 0) << what << "\n" << g.errors();
        }
        EXPECT_TRUE(fs::exists(data.file("settings.db"))) << what;
        // Without this, two empty sets of settings would compare equal below and prove nothing.
        EXPECT_FALSE(stored.empty()) << what << ": the game stored nothing at start";
        GameProcess again({"--now", "2026-05-04T10:00:00"}, data.path());
        EXPECT_EQ(again.send({{"cmd", "settings"}})["settings"], stored) << what;
    }
}

TEST(AppStartup, DamagedSettingsAreMovedAsideAndTheGameStarts) {
    TempDir data;
    // A long run of one byte serves as a mark by which the damaged file is recognised later,
    // whatever name it has been given.
    const std::string garbage(4096, '\x5a');
    std::ofstream(data.file("settings.db"), std::ios::binary) << "definitely not a database" << garbage;
    GameProcess g({}, data.path());
    g.send({{"cmd", "advance"}, {"frames", 1}});

    bool errorLogged = false;
    Json log = g.send({{"cmd", "log"}});
    for (const auto& l : log["lines"])
        if (l["level"] == "error" && l.value("text", "").find("settings.db") != std::string::npos)
            errorLogged = true;
    EXPECT_TRUE(errorLogged) << log.dump();
    EXPECT_EQ(g.send({{"cmd", "state"}})["stack"], Json::array({"MainMenu"}));

    bool movedAside = false;
    for (const auto& e : fs::directory_iterator(data.path())) {
        std::string name = e.path().filename().string();
        // The name alone is not enough, because a database can have side files such as
        // settings.db-wal that share the prefix. Only the old content proves that the damaged file
        // was kept.
        if (name != "settings.db" && name.rfind("settings.db", 0) == 0 &&
            slurp(e.path()).find(garbage) != std::string::npos)
            movedAside = true;
    }
    EXPECT_TRUE(movedAside) << "the damaged file was not kept beside the new one";
    // The first game must be gone before another opens the same folder.
    g.send({{"cmd", "quit"}});
    EXPECT_EQ(g.wait(), 0) << g.errors();

    // The fresh store opens cleanly the next time.
    GameProcess again({}, data.path());
    Json againLog = again.send({{"cmd", "log"}});
    for (const auto& l : againLog["lines"])
        EXPECT_FALSE(l["level"] == "error" && l.value("text", "").find("settings.db") != std::string::npos)
            << l.dump();
}

// --now sets the local clock the game reads: the first launch stamps its daily-bonus time.
TEST(AppStartup, NowSetsTheLocalClock) {
    GameProcess g({"--now", "2031-07-08T09:10:11"});
    g.send({{"cmd", "advance"}, {"frames", 1}});
    // A missing key gives an empty string, which fails the search. Only the date is compared, as
    // the clock may have moved on from 09:10:11 by the time of the stamp.
    std::string opened = g.send({{"cmd", "settings"}})["settings"].value("VAOpened", "");
    EXPECT_NE(opened.find("2031-07-08"), std::string::npos) << opened;
}

namespace {

// The praise cues that the first three mixing tools draw when they dock, in order.
std::vector<std::string> praiseCues(const std::string& seed) {
    GameProcess g({"--seed", seed, "--ads-fill", "none"});
    auto get = [&](const std::string& sel) { return g.send({{"cmd", "get"}, {"sel", sel}}); };
    auto advance = [&](double s) { g.send({{"cmd", "advance"}, {"seconds", s}}); };
    advance(0.5);
    // The privacy question is answered only if it is there to be tapped.
    if (get("handler:agreetoPrivacy").value("ok", false)) {
        g.send({{"cmd", "tap"}, {"sel", "handler:agreetoPrivacy"}});
        advance(1.0);
    }
    g.send({{"cmd", "tap"}, {"sel", "handler:OnClickPlayButton"}});
    advance(1.0);
    g.send({{"cmd", "tap"}, {"sel", "handler:OnPageClick"}});
    advance(2.5);
    for (int i = 0; i < 3; ++i) {
        const std::string tool = "MixingScene.onScreenItems[" + std::to_string(i) + "]";
        // Waits up to 30 steps of 0.1 s, 3 s of game time, for the tool to become draggable.
        for (int t = 0; t < 30 && !get(tool)["object"].value("colliderEnabled", false); ++t) advance(0.1);
        g.send({{"cmd", "drag"}, {"from", tool}, {"to", "tag:bowl"}, {"frames", 20}});
        // Tool i is done when the item number reaches i + 2: 2 after the first, 4 after the third.
        // The wait gives up after 60 steps of 0.25 s without failing; a cue lost that way shows in
        // the caller's count of three.
        for (int t = 0; t < 60 && get("GameManager.OnMixingItemNumber").value("value", 0) < i + 2; ++t)
            advance(0.25);
    }
    std::vector<std::string> cues;
    for (const auto& e : g.send({{"cmd", "sounds"}})["events"]) {
        std::string clip = e.value("clip", "");
        if (e.value("event", "") == "once" && clip.rfind("welldoneSound", 0) == 0) cues.push_back(clip);
    }
    return cues;
}

}  // namespace

// A given seed repeats the game's random draws run after run, zero included.
TEST(AppStartup, TheSameSeedDrawsTheSamePraiseCues) {
    for (const char* seed : {"0", "12345"}) {
        std::vector<std::string> first = praiseCues(seed);
        // Checked first, since two runs that drew no cues at all would also agree.
        EXPECT_EQ(first.size(), 3u) << "seed " << seed << ": flour, milk and water each praise once";
        EXPECT_EQ(praiseCues(seed), first) << "seed " << seed;
    }
}
