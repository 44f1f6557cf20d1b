// Which addresses the game may open: http and https ones with a host, and the game's own
// local web pages (file:// addresses of .html files that exist), nothing with spaces or
// control characters in it. The desktop's opener and the browser's share this check.
#include <sys/stat.h>

#include <cctype>
#include <cstring>

#include "platform/Platform.h"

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

}  // namespace

std::string fileUrlPath(const std::string& url) {
    if (!startsWithNoCase(url, "file://")) return {};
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

namespace {

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}  // namespace

bool checkUrl(const std::string& url, std::string& error) {
    if (!plainText(url, error)) return false;
    if (startsWithNoCase(url, "file://")) {
        // The pages the game ships (its privacy policy): a local web page that is there.
        const std::string path = fileUrlPath(url);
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

}  // namespace plat
