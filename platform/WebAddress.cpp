// Which web addresses the game may hand on: http and https with a host, nothing that a
// shell or a browser could read as more than one address.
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

}  // namespace

bool checkWebAddress(const std::string& url, std::string& error) {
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

}  // namespace plat
