// Web links: only http and https reach the opener, which gets the address as one argument
// without a shell in between.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/Platform.h"
#include "tests/support/TempDir.h"

namespace {

struct OpenerEnv {
    explicit OpenerEnv(const std::string& program) { setenv("MUFFORA_URL_OPENER", program.c_str(), 1); }
    ~OpenerEnv() {
        // Waiting comes first so that no opener outlives the test. The script test declares its
        // folder before this guard, so the script has finished when the folder is removed.
        plat::waitForUrlOpeners();
        unsetenv("MUFFORA_URL_OPENER");
    }
};

TEST(OpenUrl, RefusesEverythingButHttpAndHttps) {
    // The program true exits with success and opens nothing, so an accepted address has no effect
    // on the desktop.
    OpenerEnv env("true");
    // Besides other schemes in either case, the list holds white space at the front and inside, a
    // missing host, a single slash, and a scheme that merely begins with https.
    const char* refused[] = {
        "file:///etc/passwd",      "javascript:alert(1)",        "JAVASCRIPT:alert(1)",
        "ftp://example.com/",      "mailto:someone@example.com", "https://example.com/a page",
        "https://example.com/\tx", "https://example.com/\nx",    "http://",
        "https:/example.com",      " https://example.com",       "",
        "httpsx://example.com",
    };
    for (const char* url : refused) {
        std::string error;
        EXPECT_FALSE(plat::openUrl(url, error)) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
    for (const char* url :
         {"https://example.com/privacy", "HTTP://example.com", "HtTpS://example.com/?q=1&r=2"}) {
        std::string error;
        EXPECT_TRUE(plat::openUrl(url, error)) << url << ": " << error;
    }
}

// The game's own pages open by their file address; no other file does.
TEST(OpenUrl, LocalWebPagesThatExistAreOpened) {
    OpenerEnv env("true");
    testutil::TempDir dir;
    dir.write("policy.html", "<p>hi</p>");
    dir.write("a page.html", "<p>hi</p>");
    dir.write("notes.txt", "x");
    // A folder with the right ending shows that the extension alone is not enough.
    std::filesystem::create_directories(dir.file("folder.html"));
    struct Case {
        std::string url;
        bool opened;
    };
    // "%20" must be decoded to find the file with a space in its name, and "%2" is an escape cut
    // short. In the last address "relative" stands where a host would, so it gives no absolute
    // path.
    const Case cases[] = {
        {"file://" + dir.file("policy.html"), true},      {"file://" + dir.path() + "/a%20page.html", true},
        {"FILE://" + dir.file("policy.html"), true},      {"file://" + dir.file("missing.html"), false},
        {"file://" + dir.file("notes.txt"), false},       {"file://" + dir.file("folder.html"), false},
        {"file://" + dir.path() + "/a page.html", false},  // spaces must be escaped
        {"file://" + dir.path() + "/bad%2", false},       {"file://relative/policy.html", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(plat::openUrl(c.url, error), c.opened) << c.url << ": " << error;
        EXPECT_EQ(error.empty(), c.opened) << c.url;
    }
}

TEST(OpenUrl, OpenerGetsTheAddressVerbatimWithoutAShell) {
    testutil::TempDir dir;
    std::string out = dir.file("got.txt");
    // The script records how many arguments it got and the first of them, so an address split in
    // two would show as a count other than 1.
    std::string script = dir.write("opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + "'\n");
    chmod(script.c_str(), 0755);
    OpenerEnv env(script);
    std::string marker = dir.file("ran");
    // A shell would run the touch and create the marker. ${IFS} takes the place of a space,
    // because openUrl() refuses addresses that contain one.
    std::string url = "https://example.com/?a=$(touch${IFS}" + marker + ");b=`id`&c='\"";
    std::string error;
    ASSERT_TRUE(plat::openUrl(url, error)) << error;
    // The opener runs as a process of its own, so its output file can be read only after it has
    // ended.
    plat::waitForUrlOpeners();
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(OpenUrl, AnOpenerThatCannotStartIsAnError) {
    OpenerEnv env("/no/such/opener-program");
    std::string error;
    // The failed start has to come back from the call itself, not from a later wait.
    EXPECT_FALSE(plat::openUrl("https://example.com", error));
    EXPECT_NE(error.find("/no/such/opener-program"), std::string::npos) << error;
}

}  // namespace
