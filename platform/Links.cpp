// Web links: http and https addresses and the game's own local pages, handed to the
// desktop's opener (or the first browser found) as one argument, never through a shell.
// MUFFORA_URL_OPENER may name another opener program.
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"
#include "platform/Spawn.h"

namespace plat {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool plainText(const std::string& url, std::string& error) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) {
            error = "the address holds spaces or control characters";
            return false;
        }
    return true;
}

// The path of a file:// address, with its %XX escapes decoded; empty when it is malformed.
std::string localPath(const std::string& url) {
    std::string path;
    for (size_t i = 7; i < url.size(); ++i) {
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
            return {};
        path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return {};
    return path;
}

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

bool checkUrl(const std::string& url, std::string& error) {
    if (!plainText(url, error)) return false;
    if (startsWithNoCase(url, "file://")) {
        // The pages the game ships (its privacy policy): a local web page that is there.
        const std::string path = localPath(url);
        struct stat st {};
        if (path.empty() || !(endsWith(path, ".html") || endsWith(path, ".htm")) ||
            ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            error = "a file address must name a web page that exists on this machine";
            return false;
        }
        return true;
    }
    size_t schemeLen = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeLen == 0) {
        error = "only http, https and local web page addresses are opened";
        return false;
    }
    if (url.size() == schemeLen) {
        error = "the address has no host";
        return false;
    }
    return true;
}

void waitForUrlOpeners() { waitForPrograms(); }

bool openUrl(const std::string& url, std::string& error) {
    if (!checkUrl(url, error)) return false;
    // The desktop's own opener first, then the browsers Debian knows of; MUFFORA_URL_OPENER
    // names the only one to use.
    std::vector<std::vector<std::string>> openers;
    if (const char* env = std::getenv("MUFFORA_URL_OPENER"); env && *env)
        openers.push_back({env});
    else
        openers = {{"xdg-open"},      {"gio", "open"}, {"sensible-browser"},
                   {"x-www-browser"}, {"firefox"},     {"chromium"}};
    std::string tried;
    for (auto& opener : openers) {
        std::vector<std::string> args(opener.begin() + 1, opener.end());
        args.push_back(url);
        std::string why;
        if (spawnProgram(opener[0], args, why)) return true;
        tried += (tried.empty() ? "" : "; ") + why;
    }
    error = "no program to open web pages with: " + tried;
    return false;
}

}  // namespace plat
