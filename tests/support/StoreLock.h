// A second process holding the game's settings store locked, for the tests of a store that
// another program holds.
#pragma once

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace testutil {

// Holds settings.db in `dir` locked from another process until release(): "exclusive" keeps
// every other connection out, "write" lets them read but not write. The holder adds one key
// of its own, committed when it lets go.
class StoreLock {
public:
    StoreLock(const std::filesystem::path& dir, bool exclusive) {
        int ready[2], release[2];
        // Close-on-exec: a game started later must not hold the holder's pipes open.
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            bool ok = sqlite3_open((dir / "settings.db").c_str(), &db) == SQLITE_OK;
            if (exclusive)
                ok = ok && sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) ==
                               SQLITE_OK;
            ok = ok && sqlite3_exec(db, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
            ok = ok && sqlite3_exec(db, "INSERT INTO settings VALUES('fromOther', 0, 5, NULL)", nullptr,
                                    nullptr, nullptr) == SQLITE_OK;
            const char byte = ok ? 'y' : 'n';
            (void)!::write(ready[1], &byte, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1);  // returns when the parent closes its end
            ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(db);
            _exit(ok ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char byte = 'n';
        held_ = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
        ::close(ready[0]);
    }
    ~StoreLock() { release(); }
    bool held() const { return held_; }
    // Lets go (the holder commits its key) and waits for the holder to end; true when it
    // committed cleanly.
    bool release() {
        if (release_ >= 0) ::close(release_);
        release_ = -1;
        if (pid_ <= 0) return false;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

}  // namespace testutil
