// The local date and time: civil-calendar arithmetic, strict ISO text, and the clock that
// either reads the machine's local time or runs from a set start with the frames.
#include "engine/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {

namespace {

// Converts between calendar dates and seconds since 1970, reads and writes strict ISO text, and
// supplies the local time. DateTime goes through a day count in both directions, with floor
// division so that times before 1970 work. LocalClock either asks the system or adds the elapsed
// frame time to a start parsed from ISO text.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Counts years from March, which puts the leap day at the end of the year, where it shifts no
    // later month.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives -400 / 400 = -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 2000-03-01 the era is 5 and the day within it 0, so the result is 5 * 146097 - 719468 =
    // 11017.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they get one added back.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Second -1 must fall on day -1, where plain division gives 0. fromSeconds then has 86399 seconds
// left, which is 23:59:59 on 1969-12-31.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly `n` decimal digits at text[pos].
bool digits(const std::string& text, size_t pos, size_t n, int& out) {
    out = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        // There is no bounds check here: the caller must make sure that pos + n lies within the
        // text, as parseIso does with its length test.
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

int64_t DateTime::toSeconds() const {
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::fromSeconds(int64_t s) {
    DateTime t;
    const int64_t days = floorDiv(s, 86400);
    int64_t rest = s - days * 86400;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    rest %= 3600;
    t.minute = static_cast<int>(rest / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string DateTime::toIso() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

bool DateTime::parseIso(const std::string& text, DateTime& out) {
    // The length is tested first, which makes the fixed positions after it valid to read.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return false;
    DateTime t;
    if (!digits(text, 0, 4, t.year) || !digits(text, 5, 2, t.month) || !digits(text, 8, 2, t.day) ||
        !digits(text, 11, 2, t.hour) || !digits(text, 14, 2, t.minute) || !digits(text, 17, 2, t.second))
        return false;
    // The month is checked before the day because daysInMonth uses it as an array index. Lower
    // limits for the time are not needed, as digits() yields no negative numbers.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return false;
    out = t;
    return true;
}

bool LocalClock::setStart(const std::string& iso) {
    if (iso.empty()) {
        fixed_ = false;
        elapsed_ = 0.0;
        return true;
    }
    DateTime t;
    // Text that does not parse leaves the clock running as before.
    if (!DateTime::parseIso(iso, t)) return false;
    fixed_ = true;
    startSeconds_ = t.toSeconds();
    elapsed_ = 0.0;
    return true;
}

void LocalClock::advance(double realSeconds) {
    // About 30 million years: keeps the seconds arithmetic far from overflow.
    constexpr double kMaxElapsed = 1e15;
    // Zero, negative, infinite and NaN steps are ignored, so a set clock never runs backward.
    if (realSeconds > 0.0 && std::isfinite(realSeconds))
        elapsed_ = std::min(elapsed_ + realSeconds, kMaxElapsed);
}

DateTime LocalClock::now() const {
    if (fixed_) {
        // A tiny tolerance so 60 frames of 1/60 s make a whole second.
        return DateTime::fromSeconds(startSeconds_ + static_cast<int64_t>(std::floor(elapsed_ + 1e-6)));
    }
    const std::time_t raw = std::time(nullptr);
    std::tm local{};
    localtime_r(&raw, &local);
    DateTime t;
    // tm counts years from 1900 and months from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // parseIso refuses second 60, so the clamp keeps the toIso text of this time readable.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // leap second
    return t;
}

}  // namespace eng
