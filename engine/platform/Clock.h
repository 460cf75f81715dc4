#pragma once
// The local date and time the app sees. The device clock by default; tests and scripts fix it,
// after which it moves on with the app's real time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // Days since 1970-01-01 (negative before).
    int64_t DayNumber() const;
    static Date FromDayNumber(int64_t days);
    bool operator==(const Date&) const = default;
};

struct DateTime {
    Date date;
    int hour = 0, minute = 0, second = 0;
};

// "yyyy/MM/dd" style patterns: yyyy, MM, M, dd, d, HH, mm, ss; other characters are copied.
std::string FormatDate(const DateTime& t, std::string_view pattern);
// The short date of the device's locale; this build uses the month/day/year form (3/7/2024).
std::string LocaleShortDate(const Date& d);
// The years a date may have: four digits, as the day stamps write them.
inline constexpr int kFirstYear = 1;
inline constexpr int kLastYear = 9999;
// Parses "yyyy/MM/dd" (also "yyyy-MM-dd"); nothing for anything else, an impossible date or a
// year outside kFirstYear..kLastYear.
std::optional<Date> ParseDate(std::string_view text);
// Whole days from a to b (b - a).
int64_t DaysBetween(const Date& a, const Date& b);

class Clock {
public:
    // The local date and time now: the device's, or the fixed one plus the real time since fixing.
    DateTime Now(double realTimeNow) const;

    void FixDate(const Date& d, double realTimeNow);
    void FixTime(int hour, int minute, double realTimeNow);
    bool fixed() const { return fixed_; }

private:
    DateTime DeviceNow() const;
    bool fixed_ = false;
    int64_t fixedSeconds_ = 0;  // local seconds since 1970 at the moment of fixing
    double fixedAtReal_ = 0.0;
};

}  // namespace engine
