// muffora --headless --autoplay: a whole round by itself for several seeds, one after the
// other on one data folder, each ending with a new picture in the album whose number goes on
// counting from the launch before.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "platform/Platform.h"
#include "tests/e2e/support/GameProcess.h"
#include "tests/support/TempDir.h"

using e2e::GameProcess;
using testutil::TempDir;
namespace fs = std::filesystem;

namespace {

// A missing album gives an empty set, which is what the first round needs if no picture has been
// saved yet. The loop advances with increment(ec) because the ++ of a range-for would throw on an
// error.
std::set<std::string> pictures(const std::string& album) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(album, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        out.insert(it->path().string());
    return out;
}

TEST(Autoplay, AWholeRoundPerSeedEachEndingWithTheNextPictureInTheAlbum) {
    TempDir dir;
    const std::string album = dir.file("pictures/Vavovezid");
    const char* seeds[] = {"1", "2", "3", "11"};
    // Counts the rounds across seeds. They share one data folder, so the number in the file name
    // must keep step with it.
    int number = 0;
    for (const char* seed : seeds) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const auto before = pictures(album);
        GameProcess run({"--autoplay", "--seed", seed}, dir.file("data"), GameProcess::Launch::Alone,
                        dir.file("pictures"));
        const std::string out = run.output();
        ASSERT_EQ(run.wait(), 0) << out << run.errors();
        const auto after = pictures(album);
        // Exactly one more picture, so the search below has a single new path to find.
        ASSERT_EQ(after.size(), before.size() + 1) << out;
        std::string added;
        for (const auto& p : after)
            if (!before.count(p)) added = p;
        ++number;
        // In the third round the name must end like "_3_09-10-11.png". The underscore before the
        // number keeps 13 from passing for 3.
        EXPECT_TRUE(
            std::regex_search(added, std::regex("_" + std::to_string(number) + R"(_\d\d-\d\d-\d\d\.png$)")))
            << added;
        EXPECT_NE(out.find("autoplay: seed " + std::string(seed)), std::string::npos) << out;
        // The closing newline makes the printed path match to its very end.
        EXPECT_NE(out.find("autoplay: photo: " + added + "\n"), std::string::npos) << out;
        // Each stage has to be reported, but their order is not checked.
        for (const char* stage : {"privacy", "recipe book", "mixing table", "pouring table", "oven",
                                  "cup tray", "cream", "sprinkles"})
            EXPECT_NE(out.find(std::string("autoplay: ") + stage + ": "), std::string::npos) << stage << "\n"
                                                                                             << out;
        plat::Image img;
        std::string error;
        ASSERT_TRUE(plat::readPng(added, img, error)) << error;
        EXPECT_EQ(img.width, 1280);
        EXPECT_EQ(img.height, 720);
    }
}

}  // namespace
