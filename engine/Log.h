// The engine log: info, warning and error lines, written to standard error and kept in
// memory for the automation driver.
#pragma once

#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }
    void write(LogLevel level, std::string text);

    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines matching `text` exactly (tests and the driver).
    int count(const std::string& text) const;
    bool echo = true;  // copy each line to standard error

private:
    std::vector<LogLine> lines_;
};

const char* levelName(LogLevel level);

}  // namespace eng
