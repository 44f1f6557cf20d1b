// Web links: only http and https addresses, handed to the desktop's opener as one argument
// (never through a shell). MUFFORA_URL_OPENER may name another opener program.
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

bool acceptable(const std::string& url, std::string& error) {
    size_t schemeLen = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (schemeLen == 0) {
        error = "only http and https addresses are opened";
        return false;
    }
    if (url.size() == schemeLen) {
        error = "the address has no host";
        return false;
    }
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) {
            error = "the address holds spaces or control characters";
            return false;
        }
    return true;
}

}  // namespace

void waitForUrlOpeners() { waitForPrograms(); }

bool openUrl(const std::string& url, std::string& error) {
    if (!acceptable(url, error)) return false;
    const char* env = std::getenv("MUFFORA_URL_OPENER");
    const std::string opener = env && *env ? env : "xdg-open";
    return spawnProgram(opener, {url}, error);
}

}  // namespace plat
