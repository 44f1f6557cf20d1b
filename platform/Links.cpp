// Web links: only http and https addresses, handed to the desktop's opener as one argument
// (never through a shell). MUFFORA_URL_OPENER may name another opener program.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Platform.h"

extern char** environ;

namespace plat {

namespace {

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
    if (!checkWebAddress(url, error)) return false;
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
