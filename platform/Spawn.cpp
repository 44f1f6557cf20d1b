// Desktop programs started with posix_spawnp and an argument vector; the children are reaped
// as new ones start, so none lingers as a zombie.
#include "platform/Spawn.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Finds desktop programs and runs them in the background. The pid of a started child goes into one
// list shared by the whole process; each later start first sweeps that list without blocking, and
// waitForPrograms drains it by blocking. Nothing here locks the list, so calls from several
// threads need their own ordering.
extern char** environ;

namespace plat {

namespace {

std::vector<pid_t>& children() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapFinished() {
    auto& pids = children();
    for (size_t i = 0; i < pids.size();) {
        int status = 0;
        // With WNOHANG, 0 means still running. A pid (ended) or -1 (cannot be waited for) drops
        // the entry, and i stays put because the next pid moves into its slot.
        if (waitpid(pids[i], &status, WNOHANG) != 0)
            pids.erase(pids.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

bool executable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool findProgram(const std::string& name, std::string& path) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) {
        if (!executable(name)) return false;
        path = name;
        return true;
    }
    const char* env = std::getenv("PATH");
    const std::string dirs = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty PATH entry means the current directory. "/bin:" has size 5, so the loop runs
        // once more with start 5 and tries ".".
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + name;
        if (executable(candidate)) {
            path = candidate;
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool spawnProgram(const std::string& program, const std::vector<std::string>& args, std::string& error) {
    reapFinished();
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(owned.size() + 1);
    // These pointers lead into the strings of owned, which must stay unchanged until the spawn
    // call returns.
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so rc is read here and not errno.
        error = "cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    children().push_back(pid);
    return true;
}

void waitForPrograms() {
    for (pid_t pid : children()) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children().clear();
}

}  // namespace plat
