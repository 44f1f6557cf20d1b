// Picture-name time stamps.
#include "game/capture/TimeStamp.h"

namespace {

// Turns a date into text by walking the pattern from left to right, replacing each token it meets
// and copying other characters. Numbers go through digits(), which drops a minus sign, pads with
// zeros and keeps the last `width` digits: 7 in width 2 gives "07".
std::string digits(int value, int width) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(s.size()) > width) s = s.substr(s.size() - width);
    return std::string(width - s.size(), '0') + s;
}

}  // namespace

std::string formatTimeStamp(const eng::DateTime& when, std::string_view pattern) {
    struct Field {
        std::string_view token;
        int value;
        int width;
    };
    // The first match wins, so "yyyy" must stand before "yy"; the other way round, 2024 would come
    // out as "2424". Case matters: MM is the month, mm the minute.
    const Field fields[] = {{"yyyy", when.year, 4}, {"yy", when.year % 100, 2}, {"MM", when.month, 2},
                            {"dd", when.day, 2},    {"HH", when.hour, 2},       {"mm", when.minute, 2},
                            {"ss", when.second, 2}};
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        bool matched = false;
        for (const Field& f : fields)
            if (pattern.substr(i, f.token.size()) == f.token) {
                out += digits(f.value, f.width);
                i += f.token.size();
                matched = true;
                break;
            }
        if (!matched) out += pattern[i++];
    }
    return out;
}
