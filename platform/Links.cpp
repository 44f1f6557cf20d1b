// Web links: only http and https addresses, handed to the desktop's opener as one argument
// (never through a shell). MUFFORA_URL_OPENER may name another opener program.
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Platform.h"

extern char** environ;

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

// Openers started earlier are collected here, so none lingers as a zombie.
std::vector<pid_t>& children() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapFinished() {
    auto& pids = children();
    for (size_t i = 0; i < pids.size();) {
        int status = 0;
        if (waitpid(pids[i], &status, WNOHANG) != 0)
            pids.erase(pids.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

}  // namespace

void waitForUrlOpeners() {
    for (pid_t pid : children()) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children().clear();
}

bool openUrl(const std::string& url, std::string& error) {
    reapFinished();
    if (!acceptable(url, error)) return false;
    const char* env = std::getenv("MUFFORA_URL_OPENER");
    std::string opener = env && *env ? env : "xdg-open";
    std::vector<char*> argv{opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = "cannot start " + opener + ": " + std::strerror(rc);
        return false;
    }
    children().push_back(pid);
    return true;
}

}  // namespace plat
