// The game's folders on the desktop: XDG data and state homes, the user's pictures folder,
// and making folders on demand.
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Platform.h"
#include "platform/RasterCache.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// An unset HOME and an empty one are treated alike: both fall through to the password entry of the
// real user id, and then to /tmp when there is no entry.
std::string homeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// XDG variables count only when they hold an absolute path.
std::string xdgDir(const char* var, const char* fallbackUnderHome) {
    // Testing the first character also turns down an empty variable, whose first character is the
    // terminator.
    if (const char* v = std::getenv(var); v && v[0] == '/') return v;
    return homeDir() + "/" + fallbackUnderHome;
}

// Reads XDG_PICTURES_DIR="$HOME/..." (or an absolute path) from a user-dirs.dirs file.
std::string picturesFromUserDirs(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        // The key must start at the first non-blank character and run straight into its equals
        // sign, so a line commented out with # does not match.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // Trailing blanks go first because the quote test below looks at the very last character;
        // getline removes only the newline, so a CRLF file leaves a carriage return here.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Drops the five characters of $HOME: "$HOME/Pics" with the home /home/u becomes
        // /home/u/Pics.
        if (value.rfind("$HOME", 0) == 0) value = homeDir() + value.substr(5);
        // A relative or empty value does not end the search, so the first usable line wins. A file
        // that cannot be opened yields no lines and gives the empty result.
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

std::string defaultDataDir() { return xdgDir("XDG_DATA_HOME", ".local/share") + "/muffora"; }

std::string defaultStateDir() { return xdgDir("XDG_STATE_HOME", ".local/state") + "/muffora"; }

std::string defaultArtCacheDir() {
#ifdef __EMSCRIPTEN__
    return {};  // the page's files are gone with the page
#else
    return xdgDir("XDG_CACHE_HOME", ".cache") + "/muffora/art";
#endif
}

std::string defaultPicturesDir() {
    std::string dirs = xdgDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs";
    std::string pictures = picturesFromUserDirs(dirs);
    return pictures.empty() ? homeDir() + "/Pictures" : pictures;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // Nothing was written when the call was interrupted, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part of the text; the next round starts after the bytes taken.
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string executableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool ensureDir(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no folder given";
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // Makes missing parents too, and replaces whatever the check above left in ec.
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        error = "cannot make the folder " + path + (ec ? ": " + ec.message() : ": a file is in the way");
        return false;
    }
    return true;
}

}  // namespace plat
