// The install: `cmake --install` into one prefix, the prefix moved elsewhere, and the game
// started from there finds its own assets (scene, art, sounds, privacy page) beside its
// executable and shows the main menu; the desktop entry and the icon are where desktops look.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/support/Driver.h"
#include "tests/e2e/support/GameProcess.h"

extern char** environ;

using e2e::Driver;
using e2e::GameProcess;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Runs a program (no shell) with its output thrown away; its exit status, or -1.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(AppInstall, AMovedInstallStartsOnTheMainMenuWithItsOwnAssets) {
    testutil::TempDir root;
    const fs::path first = fs::path(root.path()) / "first",
                   moved = fs::path(root.path()) / "elsewhere" / "game";
    ASSERT_EQ(run({MUFFORA_CMAKE, "--install", MUFFORA_BUILD_DIR, "--prefix", first.string()}), 0);
    fs::create_directories(moved.parent_path());
    fs::rename(first, moved);

    for (const char* file :
         {"bin/muffora", "share/applications/muffora.desktop",
          "share/icons/hicolor/scalable/apps/muffora.svg", "share/muffora/assets/scene/scene.json",
          "share/muffora/assets/sounds/shine.ogg", "share/muffora/assets/privacy/policy.html"})
        EXPECT_TRUE(fs::is_regular_file(moved / file)) << file << " is not installed";
    std::ifstream desktop(moved / "share/applications/muffora.desktop");
    std::stringstream entry;
    entry << desktop.rdbuf();
    for (const char* line : {"[Desktop Entry]\n", "Exec=muffora\n", "Icon=muffora\n", "Type=Application\n"})
        EXPECT_NE(entry.str().find(line), std::string::npos) << line;

    e2e::Start installed;
    installed.binary = (moved / "bin" / "muffora").string();
    GameProcess g({}, "", GameProcess::Launch::Automation, "", installed);
    Driver d{g};
    d.advance(0.5);
    EXPECT_EQ(d.stack(), Json::array({"MainMenu"})) << g.errors();
    const std::string assets = (moved / "share" / "muffora" / "assets").string();
    EXPECT_EQ(d.logCount("muffora " + std::string(MUFFORA_VERSION_TEXT) + " starting (assets " + assets +
                         ", data " + g.dataDir() + ")"),
              1)
        << g.errors();
    EXPECT_EQ(d.hit("handler:OpenLink"), "PrivacyPolicyButton");
    EXPECT_EQ(d.send({{"cmd", "urls"}})["urls"], Json::array({"file://" + assets + "/privacy/policy.html"}));
    d.send({{"cmd", "quit"}});
    EXPECT_EQ(g.wait(), 0) << g.errors();
}
