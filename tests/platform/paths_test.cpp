// The game's folders: XDG data home, the pictures folder from user-dirs.dirs, and making
// folders on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/Platform.h"
#include "tests/support/TempDir.h"

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    void set(const char* name, const char* value) {
        // Just the first call for a name stores its value. The data folder test sets XDG_DATA_HOME
        // three times, and a later save would keep a test value as the original.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The value is copied at once, since the text getenv() points to may change when the
            // variable is set below. A variable that was unset is kept as nullopt, which differs
            // from an empty one.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Variables that did not exist before are removed again, not left behind as empty strings.
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Folders, DataFolderFollowsXdgDataHome) {
    EnvGuard env;
    env.set("HOME", "/home/kid");
    env.set("XDG_DATA_HOME", "/data/here");
    EXPECT_EQ(plat::defaultDataDir(), "/data/here/muffora");
    env.set("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
    EXPECT_EQ(plat::defaultDataDir(), "/home/kid/.local/share/muffora");
    // Null takes the variable away altogether, which must give the same fallback as a relative
    // path.
    env.set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(plat::defaultDataDir(), "/home/kid/.local/share/muffora");
}

TEST(Folders, PicturesFolderFromUserDirs) {
    testutil::TempDir dir;
    EnvGuard env;
    env.set("HOME", "/home/kid");
    // The lookup reads user-dirs.dirs from this folder, so the settings of whoever runs the test
    // play no part.
    env.set("XDG_CONFIG_HOME", dir.path().c_str());
    // The cases cover $HOME being expanded, an absolute path taken as it is, and blanks and a
    // carriage return around the entry being dropped. A relative path or a commented-out entry
    // falls back to Pictures in the home folder.
    struct Case {
        const char* file;  // null: no user-dirs.dirs
        const char* expected;
    } cases[] = {
        {nullptr, "/home/kid/Pictures"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/kid/Bilder"},
        {"XDG_PICTURES_DIR=\"/mnt/photos\"\n", "/mnt/photos"},
        {"  XDG_PICTURES_DIR=\"$HOME/With Space\"  \r\n", "/home/kid/With Space"},
        {"XDG_PICTURES_DIR=\"relative\"\n", "/home/kid/Pictures"},
        {"#XDG_PICTURES_DIR=\"$HOME/Hidden\"\n", "/home/kid/Pictures"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case wrote, so a case without a file really has none. Removing
        // a file that isn't there is no error, which the first round needs.
        std::filesystem::remove(dir.file("user-dirs.dirs"));
        if (c.file) dir.write("user-dirs.dirs", c.file);
        EXPECT_EQ(plat::defaultPicturesDir(), c.expected) << (c.file ? c.file : "(none)");
    }
}

TEST(Folders, EnsureDirMakesNestedFoldersAndRefusesAFileInTheWay) {
    testutil::TempDir dir;
    std::string error;
    std::string nested = dir.file("a/b/c");
    EXPECT_TRUE(plat::ensureDir(nested, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // Callers may ask again for a folder that exists; that counts as success.
    EXPECT_TRUE(plat::ensureDir(nested, error));  // already there
    std::string file = dir.write("plain", "x");
    EXPECT_FALSE(plat::ensureDir(file, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // Here the file blocks a parent of the wanted folder, not the folder itself.
    EXPECT_FALSE(plat::ensureDir(file + "/below", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(plat::ensureDir("", error));
}

}  // namespace
