// Days, on the real calendar and on the 30-day one that payroll counts by.
#pragma once

#include <algorithm>
#include <compare>
#include <optional>
#include <string_view>

namespace kavro {

// A day's year, month and day of the month.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// A date as the number of days since Sunday 28 December 1800. Day 0 is "none", and is before every date.
class Day {
public:
    constexpr Day() = default;
    constexpr explicit Day(long number) : number_{static_cast<int>(std::clamp(number, -last, last))} {}

    // A day or month out of range rolls over: 29 February 2023 is 1 March, and month 0 is the December before.
    static Day of(int year, int month, int day);

    constexpr int number() const { return number_; }
    constexpr explicit operator bool() const { return number_ > 0; }

    // All three are 0 for "none".
    int year() const;
    int month() const;
    int day() const;
    CalendarDate calendar() const;  // the three at once

    constexpr int weekday() const { return (number_ % 7 + 7) % 7; }  // 0 is Sunday
    constexpr bool is_sunday() const { return weekday() == 0; }
    Day first_of_month() const;
    Day last_of_month() const;
    bool is_end_of_february() const { return month() == 2 && *this == last_of_month(); }

    constexpr Day operator+(int days) const { return Day{long{number_} + days}; }
    constexpr Day operator-(int days) const { return Day{long{number_} - days}; }
    constexpr int operator-(Day earlier) const { return number_ - earlier.number_; }
    constexpr Day& operator+=(int days) { return *this = *this + days; }
    constexpr Day& operator-=(int days) { return *this = *this - days; }
    constexpr Day& operator++() { return step(1); }
    constexpr Day& operator--() { return step(-1); }
    constexpr auto operator<=>(const Day&) const = default;

private:
    // A little beyond the year 9999: far enough for a walk to pass any date, and no count of days can overflow.
    static constexpr long last = 3'000'000;

    // A single step may pass that limit, so that a walk up to it still ends.
    constexpr Day& step(int direction) {
        number_ += direction;
        return *this;
    }

    int number_ = 0;
};

// A date with its time of day. Rules compare the date only; the time is carried along.
struct DateTime {
    Day date;
    int seconds = 0;  // since midnight

    bool operator==(const DateTime&) const = default;
};

// "2024-04-30", optionally followed by a time; nothing when the text is no date.
std::optional<DateTime> parse_iso_date(std::string_view text);

// The days from one to another, both included. A span that ends before it starts is empty.
// `for (Day day : Span{from, to})` walks it.
struct Span {
    Day from;
    Day to;

    constexpr bool empty() const { return to < from; }
    constexpr int days() const { return empty() ? 0 : to - from + 1; }
    constexpr bool holds(Day day) const { return from <= day && day <= to; }
    constexpr Span within(Span other) const { return {std::max(from, other.from), std::min(to, other.to)}; }
    constexpr bool overlaps(Span other) const { return !within(other).empty(); }

    struct Iterator {
        int number;

        constexpr Day operator*() const { return Day{number}; }
        constexpr void operator++() { ++number; }
        constexpr bool operator==(const Iterator&) const = default;
    };
    constexpr Iterator begin() const { return {from.number()}; }
    constexpr Iterator end() const { return {from.number() + days()}; }
};

// The 30-day calendar: 360 days a year and 30 a month. Its counts differ in how they read the end of a month.
enum class MonthEnd {
    as_dated,        // the 31st is day 31, and February ends on day 28 or 29
    capped,          // the 31st is day 30
    completed,       // the 31st and the last of February are day 30
    always_the_30th  // any day is its month's 30th
};

// 360 x year + 30 x month + day.
int commercial_number(Day day, MonthEnd rule = MonthEnd::as_dated);

// The days from one date to another, with no day added: 1 to 30 April is 29. The rule reads the later date.
int commercial_difference(Day from, Day to, MonthEnd end = MonthEnd::as_dated);

// The same with both ends included: 1 to 30 April is 30.
inline int commercial_days(Day from, Day to, MonthEnd end = MonthEnd::as_dated) {
    return commercial_difference(from, to, end) + 1;
}

// How many days of a span are a 31st, which the 30-day calendar does not pay.
int thirty_firsts(Span span);

// The days that a day's month lacks to have 30: 2 or 1 in February, else 0.
int days_february_lacks(Day day);

}  // namespace kavro
