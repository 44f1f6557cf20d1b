// The local date and time: the real local clock, or a set start that advances with the frames.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // Seconds since 1970-01-01 00:00:00 of this local date and time (no time zone applied).
    int64_t toSeconds() const;
    static DateTime fromSeconds(int64_t s);
    // "YYYY-MM-DDTHH:MM:SS"; parse returns false on anything else (or an impossible date).
    std::string toIso() const;
    static bool parseIso(const std::string& text, DateTime& out);
};

class LocalClock {
public:
    // Empty: the real local clock. Otherwise "YYYY-MM-DDTHH:MM:SS" at the first frame.
    bool setStart(const std::string& iso);
    void advance(double realSeconds);  // the frame loop
    DateTime now() const;

private:
    bool fixed_ = false;
    int64_t startSeconds_ = 0;
    double elapsed_ = 0.0;
};

}  // namespace eng
