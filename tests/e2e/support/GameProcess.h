// Runs the real muffora binary under automation for end-to-end tests: one JSON line out,
// one reply line back, over pipes; standard error goes to a file for failure messages.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace e2e {

// How the game is started beyond its options.
struct Start {
    // A command the game runs under, as its first words (a user switch, a file-size limit).
    std::vector<std::string> wrapper;
    // Extra environment entries, NAME=value.
    std::vector<std::string> env;
    std::string binary;  // the game binary; empty: the one built with the tests
};

class GameProcess {
public:
    // Automation: the driver plays; Alone: no --automation: the game runs on its own (it plays
    // a round with --autoplay in `extra`), and output() reads what it prints.
    enum class Launch { Automation, Alone };

    // Starts `muffora --headless --automation --data-dir DATA --pictures-dir PICTURES` plus
    // `extra` (without --automation when Alone); DATA is `dataDir`, or a fresh temporary
    // folder when empty, and PICTURES `picturesDir`, or "pictures" in the temporary folder.
    explicit GameProcess(const std::vector<std::string>& extra = {}, const std::string& dataDir = "",
                         Launch launch = Launch::Automation, const std::string& picturesDir = "",
                         const Start& start = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Sends one command and waits for its reply (null when the game gave none in time).
    // The reply is kept until the next send, so `for (auto& e : g.send(c)["events"])` is safe.
    nlohmann::json& send(const nlohmann::json& cmd);
    // Sends a raw line (which need not be JSON).
    nlohmann::json& sendLine(const std::string& line);
    // Writes lines in one go without waiting for their replies; next() reads them in order.
    bool post(const std::vector<nlohmann::json>& cmds);
    // The next reply (null when the game gave none in time or ended).
    nlohmann::json& next();
    // Everything the game writes to standard output until it ends (for runs without replies).
    std::string output();
    // Closes the game's standard input (end of input).
    void closeInput();
    // Sends a signal to the game (SIGTERM, SIGINT).
    void signal(int sig);
    // Waits for the game to end; its exit status, or -1 when it was killed or timed out.
    int wait();
    bool running() const { return pid_ > 0; }

    const std::string& dataDir() const { return dataDir_; }
    std::string errors() const;  // what the game wrote to standard error so far

private:
    // 1: a line; 0: end of output; -1: nothing within the timeout.
    int readLine(std::string& line, int timeoutMs);
    testutil::TempDir own_;
    std::string dataDir_;
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    int status_ = -1;
    std::string buffer_;
    nlohmann::json reply_;
};

}  // namespace e2e
