/*
 * Turns dates into day counts and back, formats and parses them, and tells the local time. Fixing
 * the clock stores a moment as local seconds beside the real time it was set at. From then on Now
 * adds the whole seconds passed and converts back through the day count, so midnight, month ends
 * and leap days roll over by themselves.
 */
#include "engine/platform/Clock.h"

#include <charconv>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

// Civil-calendar conversions (proleptic Gregorian), valid far beyond any date a phone shows.
// Worked in 64 bits, so no year an int can hold overflows the day count.
int64_t DaysFromCivil(int year, int m, int d) {
    // Years are counted from March, which puts the leap day last, where it shifts no other month.
    const int64_t y = int64_t{year} - (m <= 2);
    // Rounds down for negative years too: -1 gives era -1 and yoe 399, keeping yoe in 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, with March as 0: April gives 155 / 5 = 31, May 308 / 5 = 61.
    const int64_t doy = (153 * (int64_t{m} + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

std::string Pad(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

DateTime FromLocalSeconds(int64_t secs) {
    // Rounds down, so the rest is never negative: -1 becomes day -1 with 86399 left, 23:59:59.
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rest = secs - days * 86400;
    DateTime t;
    t.date = Date::FromDayNumber(days);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t ToLocalSeconds(const DateTime& t) {
    return t.date.DayNumber() * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

int64_t Date::DayNumber() const { return DaysFromCivil(year, month, day); }

Date Date::FromDayNumber(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing, so a cycle's last day stays in its year: 146096
    // becomes 145999, and / 365 gives 399, not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    Date d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
    return d;
}

std::string FormatDate(const DateTime& t, std::string_view p) {
    std::string out;
    auto take = [&](std::size_t& i, std::string_view token) {
        if (p.substr(i, token.size()) != token) return false;
        i += token.size();
        return true;
    };
    for (std::size_t i = 0; i < p.size();) {
        // Longer tokens are tried first; otherwise "MM" would match as two "M"s.
        if (take(i, "yyyy")) out += Pad(t.date.year, 4);
        else if (take(i, "MM")) out += Pad(t.date.month, 2);
        else if (take(i, "M")) out += std::to_string(t.date.month);
        else if (take(i, "dd")) out += Pad(t.date.day, 2);
        else if (take(i, "d")) out += std::to_string(t.date.day);
        else if (take(i, "HH")) out += Pad(t.hour, 2);
        else if (take(i, "mm")) out += Pad(t.minute, 2);
        else if (take(i, "ss")) out += Pad(t.second, 2);
        else out += p[i++];
    }
    return out;
}

std::string LocaleShortDate(const Date& d) { return FormatDate({d, 0, 0, 0}, "M/d/yyyy"); }

std::optional<Date> ParseDate(std::string_view text) {
    int parts[3];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        // Padding is not required, so "2024/3/7" parses as well.
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        if (ec != std::errc{} || next == p) return std::nullopt;
        p = next;
        if (i < 2) {
            if (p == end || (*p != '/' && *p != '-')) return std::nullopt;
            ++p;
        }
    }
    if (p != end) return std::nullopt;
    Date d{parts[0], parts[1], parts[2]};
    // A stored stamp with a year off the calendar is no date (the caller's fallback applies).
    if (d.year < kFirstYear || d.year > kLastYear) return std::nullopt;
    // The month is checked before DaysInMonth, which uses it as an index.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

int64_t DaysBetween(const Date& a, const Date& b) { return b.DayNumber() - a.DayNumber(); }

DateTime Clock::DeviceNow() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

DateTime Clock::Now(double realTimeNow) const {
    if (!fixed_) return DeviceNow();
    // Only whole seconds count: 59.9 after fixing still adds 59.
    auto elapsed = static_cast<int64_t>(std::floor(realTimeNow - fixedAtReal_));
    return FromLocalSeconds(fixedSeconds_ + elapsed);
}

void Clock::FixDate(const Date& d, double realTimeNow) {
    // Read before anything is overwritten, so the time of day carries over, even on a clock
    // already fixed.
    DateTime t = Now(realTimeNow);
    t.date = d;
    fixedSeconds_ = ToLocalSeconds(t);
    fixedAtReal_ = realTimeNow;
    fixed_ = true;
}

// Keeps the current date and restarts the seconds at 0. Hours are not range-checked: 24 carries
// into the next day's midnight.
void Clock::FixTime(int hour, int minute, double realTimeNow) {
    DateTime t = Now(realTimeNow);
    t.hour = hour;
    t.minute = minute;
    t.second = 0;
    fixedSeconds_ = ToLocalSeconds(t);
    fixedAtReal_ = realTimeNow;
    fixed_ = true;
}

}  // namespace engine
