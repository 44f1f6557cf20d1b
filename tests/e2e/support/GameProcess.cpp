// Launching the real binary with posix_spawn and talking to it over pipes.
#include "tests/e2e/support/GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Starts the game with pipes as its standard input and output, then exchanges newline-ended lines
// with it. Commands go out through writeAll; replies come back through readLine, whose leftover
// bytes stay in buffer_ for next, output and wait to share. After post, next must be called once
// for each command before another send, or send would return an older reply. Shutting down closes
// the input first, then drains the output and collects the exit status.
extern char** environ;

namespace e2e {

namespace {
// Generous: a sanitizer build on a busy machine is slow to boot, and a hung game must fail
// the test rather than the whole run.
constexpr int kReplyTimeoutMs = 120000;
}  // namespace

// The default data folder is built from own_, which works because own_ is declared before dataDir_
// and so exists first.
GameProcess::GameProcess(const std::vector<std::string>& extra, const std::string& dataDir, Launch launch,
                         const std::string& picturesDir, const Start& start)
    : dataDir_(dataDir.empty() ? own_.path() + "/data" : dataDir) {
    // The wrapper's words come first, so with a wrapper argv[0] is the wrapper and the game binary
    // is one of its arguments.
    std::vector<std::string> args = start.wrapper;
    for (const std::string& a :
         {start.binary.empty() ? std::string(MUFFORA_BINARY) : start.binary, std::string("--headless"),
          std::string("--data-dir"), dataDir_, std::string("--pictures-dir"),
          picturesDir.empty() ? own_.path() + "/pictures" : picturesDir})
        args.push_back(a);
    if (launch == Launch::Automation) args.push_back("--automation");
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.push_back(*e);
    envText.insert(envText.end(), start.env.begin(), start.env.end());
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    int inPipe[2], outPipe[2];
    // Close-on-exec keeps the test's pipe ends out of the game; a game holding the write end of
    // its own input would never see it end. The dup2 copies made below do not carry the flag.
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    std::string errFile = own_.path() + "/stderr.txt";
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    int rc = posix_spawnp(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // The game has its own copies by now. Keeping outPipe[1] open here would stop readLine from
    // ever seeing the end of output.
    close(inPipe[0]);
    close(outPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + args[0]);
    }
    // Writing to a game that has ended then fails with an error, which writeAll returns as false,
    // instead of killing the test process.
    std::signal(SIGPIPE, SIG_IGN);
}

// The input closes first so that the game can see its end and quit; out_ closes last because wait
// still reads from it. After an earlier wait, pid_ is -1 and the second one is skipped.
GameProcess::~GameProcess() {
    closeInput();
    if (pid_ > 0) wait();
    if (out_ >= 0) close(out_);
}

nlohmann::json& GameProcess::send(const nlohmann::json& cmd) { return sendLine(cmd.dump()); }

namespace {
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A pipe may take only part of the text, so each pass continues after the bytes already
        // written.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

nlohmann::json& GameProcess::sendLine(const std::string& line) {
    // Cleared before writing, so a failed write returns null and not the previous reply.
    reply_ = nullptr;
    if (in_ < 0 || !writeAll(in_, line + "\n")) return reply_;
    return next();
}

bool GameProcess::post(const std::vector<nlohmann::json>& cmds) {
    std::string text;
    for (const auto& c : cmds) text += c.dump() + "\n";
    return in_ >= 0 && writeAll(in_, text);
}

nlohmann::json& GameProcess::next() {
    reply_ = nullptr;
    std::string reply;
    if (readLine(reply, kReplyTimeoutMs) != 1) return reply_;
    // With exceptions off, a line that is not JSON gives a discarded value, which is not null;
    // null is left for no line at all.
    reply_ = nlohmann::json::parse(reply, nullptr, false);
    return reply_;
}

// Serves buffered lines before touching the pipe: a chunk holding one and a half lines returns the
// first and keeps the half for the next call. The timeout applies to each poll, so it limits
// silence, not the total time for a line.
int GameProcess::readLine(std::string& line, int timeoutMs) {
    while (true) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return 1;
        }
        pollfd p{out_, POLLIN, 0};
        int r = poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return -1;
        if (r < 0) return 0;
        char chunk[4096];
        ssize_t n = read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

std::string GameProcess::output() {
    std::string all, line;
    while (readLine(line, kReplyTimeoutMs) == 1) all += line + "\n";
    all += buffer_;
    buffer_.clear();
    return all;
}

void GameProcess::closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

void GameProcess::signal(int sig) {
    // The guard matters: kill with -1 would signal every process the user may signal.
    if (pid_ > 0) kill(pid_, sig);
}

int GameProcess::wait() {
    if (pid_ <= 0) return status_;
    // The game closes its end of the reply pipe when it exits; anything still written there
    // is drained so it cannot block on a full pipe.
    std::string ignored;
    int r = 1;
    while (r == 1) r = readLine(ignored, kReplyTimeoutMs);
    if (r < 0) kill(pid_, SIGKILL);  // hung: it fails the test instead of the whole run
    int st = 0;
    while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
    }
    // Only a normal exit after the end of output gives the exit code. The status is kept, so later
    // calls return it without waiting again.
    status_ = r == 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    pid_ = -1;
    return status_;
}

std::string GameProcess::errors() const {
    std::ifstream f(own_.path() + "/stderr.txt");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace e2e
