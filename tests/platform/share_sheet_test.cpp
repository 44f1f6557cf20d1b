// The share sheet: every request is kept; the mail handoff gets each value right after its
// option, as one argument each, without a shell; a missing handoff is an error, not a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ShareSheet.h"
#include "platform/Spawn.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

TEST(PlatformShareSheet, ArgumentsPairEveryValueWithItsOptionAndLeaveOutEmptyOnes) {
    struct Case {
        plat::ShareRequest r;
        Args args;
    };
    const Case cases[] = {
        {{"Test text", "/data/a.png", "", "Test subject.", "image/png", true, "Select sharing app"},
         {"--utf8", "--subject", "Test subject.", "--body", "Test text", "--attach", "/data/a.png"}},
        {{"screenshot.png", "/data/screenshot.png", "", "", "image/png", true, ""},
         {"--utf8", "--body", "screenshot.png", "--attach", "/data/screenshot.png"}},
        {{"", "/data/a.png", "https://example.com/cake", "", "image/png", false, ""},
         {"--utf8", "--body", "https://example.com/cake", "--attach", "/data/a.png"}},
        {{"Look", "/data/../data/./a.png", "https://example.com", "", "image/png", false, ""},
         {"--utf8", "--body", "Look\nhttps://example.com", "--attach", "/data/a.png"}},
        // Values that look like options stay values: each follows its own option.
        {{"--attach", "/data/a.png", "", "--to", "image/png", true, ""},
         {"--utf8", "--subject", "--to", "--body", "--attach", "--attach", "/data/a.png"}},
        {{"", "", "", "", "", false, ""}, {"--utf8"}},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ShareSheet::arguments(c.r), c.args) << c.r.text;

    // A relative file goes as an absolute path, so "-x.png" can never read as an option.
    const Args rel = plat::ShareSheet::arguments({"", "-x.png", "", "", "image/png", false, ""});
    ASSERT_EQ(rel.size(), 3u);
    EXPECT_EQ(rel[2], (std::filesystem::current_path() / "-x.png").string());
}

TEST(PlatformShareSheet, TheHandoffGetsTheValuesVerbatimWithoutAShell) {
    testutil::TempDir dir;
    const std::string out = dir.file("args.txt");
    const std::string marker = dir.file("ran");
    // Writes each argument on a line of its own.
    const std::string script = dir.write(
        "fake-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n");
    chmod(script.c_str(), 0755);
    const std::string file = dir.write("a b.png", "png");
    plat::ShareSheet sheet(script);
    const plat::ShareRequest r{
        "$(touch " + marker + ")", file, "", "`touch " + marker + "`; rm -rf /", "image/png", true,
        "Select sharing app"};
    std::string error;
    ASSERT_TRUE(sheet.share(r, error)) << error;
    plat::waitForPrograms();
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(),
              "--utf8\n--subject\n" + r.subject + "\n--body\n" + r.text + "\n--attach\n" + file + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    ASSERT_EQ(sheet.requests().size(), 1u);
    EXPECT_EQ(sheet.requests()[0].title, "Select sharing app");
}

TEST(PlatformShareSheet, AMissingHandoffIsAnErrorAndTheRequestIsKept) {
    for (const char* program : {"muffora-no-such-mail-program", "/no/such/xdg-email"}) {
        plat::ShareSheet sheet(program);
        std::string error;
        EXPECT_FALSE(sheet.share({"t", "/data/a.png", "", "s", "image/png", true, ""}, error));
        EXPECT_EQ(error, std::string(program) + " is not installed");
        ASSERT_EQ(sheet.requests().size(), 1u);
        EXPECT_EQ(sheet.requests()[0].file, "/data/a.png");
    }
    std::string found;
    EXPECT_TRUE(plat::findProgram("sh", found));
    EXPECT_EQ(found.back(), 'h');
    EXPECT_FALSE(plat::findProgram("", found));
}

}  // namespace
