// The engine log: info, warning and error lines. Each line goes to standard error from a
// chosen level up, to the log file when one is set, and into a bounded journal that the
// automation driver reads by index.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/Journal.h"

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogFile;

// Where a log's lines go; the app sets it from the command line, tests keep the default.
struct LogSetup {
    bool echo = true;                                        // copy lines to standard error
    LogLevel echoFrom = LogLevel::Info;                      // the lowest level copied there
    size_t keep = plat::Journal<LogLine>::kDefaultCapacity;  // journal lines kept (0: none)
    std::string file;                                        // the log file ("" for none)
};

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Applies `setup`; a log file that cannot be opened is a warning on standard error, and
    // the log goes on without it.
    void configure(const LogSetup& setup);

    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    // The journal: line i is lines()[i] while it is kept (lines().first() on).
    const plat::Journal<LogLine>& lines() const { return lines_; }
    // Kept lines matching `text` exactly (tests and the driver).
    int count(const std::string& text) const;
    bool echo = true;  // copy each line to standard error
    LogLevel echoFrom = LogLevel::Info;

private:
    plat::Journal<LogLine> lines_;
    std::unique_ptr<LogFile> file_;
};

const char* levelName(LogLevel level);

}  // namespace eng
