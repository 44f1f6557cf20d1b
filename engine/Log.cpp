// The engine log: lines kept in memory and echoed to standard error.
#include "engine/Log.h"

#include <cstdio>

namespace eng {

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

void Log::write(LogLevel level, std::string text) {
    if (echo) std::fprintf(stderr, "[%s] %s\n", levelName(level), text.c_str());
    lines_.push_back({level, std::move(text)});
}

int Log::count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace eng
