// The engine log: lines echoed to standard error from a level up, written to the log file
// and kept in a bounded journal.
#include "engine/Log.h"

#include <cstdio>

#include "engine/LogFile.h"

namespace eng {

// Each log line can go to standard error, to the log file and to the bounded journal. A file that
// cannot be opened or written is dropped with a warning if echo is on, and logging goes on without
// it.
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

Log::Log() = default;
Log::~Log() = default;

void Log::configure(const LogSetup& setup) {
    echo = setup.echo;
    echoFrom = setup.echoFrom;
    lines_.setCapacity(setup.keep);
    // The previous file is let go first, so an empty name leaves the log without one.
    file_.reset();
    if (setup.file.empty()) return;
    std::string why;
    file_ = LogFile::open(setup.file, why);
    if (!file_ && echo)
        std::fprintf(stderr, "[warning] Log: %s; the log goes on without a file\n", why.c_str());
}

void Log::write(LogLevel level, std::string text) {
    if (echo && level >= echoFrom) std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
    if (file_ && !file_->write(levelName(level), text)) {
        if (echo)
            std::fprintf(stderr, "[warning] Log: cannot write %s any more; the log goes on without it\n",
                         file_->path().c_str());
        // Dropped after its path was printed, so the warning comes once, not on each later line.
        file_.reset();
    }
    // Moved last, because the echo and the file still read the text.
    lines_.push({level, std::move(text)});
}

int Log::count(const std::string& text) const {
    int n = 0;
    // Matches whole lines exactly, among those the journal still holds.
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace eng
