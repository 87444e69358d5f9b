/*
 * Turns day counts into calendar dates and back, reads ISO dates from text, and counts days on the
 * 30-day calendar. The conversions go through std::chrono, offset by one fixed starting date. The
 * year, month and day accessors give 0 for "none", and the month functions and 30-day counts build
 * on them. Nothing here changes shared state, so calls may come in any order.
 */
#include "runtime/day.hpp"

#include <chrono>

namespace kavro {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days day_zero = chrono::year{1800} / 12 / 28;

// Callers test for "none" first, as day 0 would come out here as a real date.
chrono::year_month_day calendar_date(Day day) { return day_zero + chrono::days{day.number()}; }

// The number that `count` digits spell from a position on, or -1.
int digits(std::string_view text, std::size_t from, std::size_t count) {
    // The -1 fails the callers' range checks, so a text cut short is refused like one with a
    // letter in it.
    if (from + count > text.size()) return -1;
    int number = 0;
    for (std::size_t at = from; at < from + count; ++at) {
        const char digit = text[at];
        if (digit < '0' || digit > '9') return -1;
        number = 10 * number + (digit - '0');
    }
    return number;
}

// " 08:05" or "T08:05:31"; fractions of a second and what follows them are dropped.
std::optional<int> parse_time(std::string_view text) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return 0;
    if (text.size() < 6 || (text[0] != ' ' && text[0] != 'T') || text[3] != ':') return std::nullopt;
    const int hours = digits(text, 1, 2);
    const int minutes = digits(text, 4, 2);
    // A colon after the minutes demands two digits: " 08:05:3" gives -1 and is refused below.
    const int seconds = text.size() > 6 && text[6] == ':' ? digits(text, 7, 2) : 0;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return std::nullopt;
    return 3600 * hours + 60 * minutes + seconds;
}

}  // namespace

Day Day::of(int year, int month, int day) {
    // Counting months from year 0 makes the roll-over a plain division: month 13 of 2024 is 24300,
    // which is January 2025. The clamp keeps the remainder from going negative and the year within
    // what chrono::year holds.
    const long months = std::clamp(12L * year + month - 1, 0L, 12L * 12'000);
    const auto first = chrono::year{static_cast<int>(months / 12)} / static_cast<int>(months % 12 + 1) / 1;
    return Day{(chrono::sys_days{first} - day_zero).count() + day - 1};
}

int Day::year() const { return *this ? static_cast<int>(calendar_date(*this).year()) : 0; }
int Day::month() const { return *this ? static_cast<int>(static_cast<unsigned>(calendar_date(*this).month())) : 0; }
int Day::day() const { return *this ? static_cast<int>(static_cast<unsigned>(calendar_date(*this).day())) : 0; }

CalendarDate Day::calendar() const {
    if (!*this) return {};
    const chrono::year_month_day date = calendar_date(*this);
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// Without the test "none" would become day 1, since its day() is 0.
Day Day::first_of_month() const { return *this ? *this - (day() - 1) : Day{}; }
// Day 0 of the next month is the last of this one.
Day Day::last_of_month() const { return *this ? of(year(), month() + 1, 0) : Day{}; }

std::optional<DateTime> parse_iso_date(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const auto seconds = text.size() == 10 ? std::optional<int>{0} : parse_time(text.substr(10));  // most are dates
    if (year < 0 || month < 0 || day < 0 || !seconds) return std::nullopt;

    const auto date = chrono::year{year} / month / day;
    // This refuses 29 February 2023, which Day::of would roll over to 1 March.
    if (!date.ok()) return std::nullopt;
    // Servers stand in for "none" with their earliest date, which is before day 0.
    return DateTime{Day{std::max<long>((chrono::sys_days{date} - day_zero).count(), 0)}, *seconds};
}

int commercial_number(Day day, MonthEnd rule) {
    // Under `completed`, 28 February 2023 counts as day 30, but 28 February 2024 stays 28.
    const bool is_day_30 = rule == MonthEnd::always_the_30th || (rule != MonthEnd::as_dated && day.day() == 31)
                        || (rule == MonthEnd::completed && day.is_end_of_february());
    return 360 * day.year() + 30 * day.month() + (is_day_30 ? 30 : day.day());
}

int commercial_difference(Day from, Day to, MonthEnd end) {
    return commercial_number(to, end) - commercial_number(from);
}

int thirty_firsts(Span span) {
    int count = 0;
    for (const Day day : span) count += day.day() == 31 ? 1 : 0;
    return count;
}

int days_february_lacks(Day day) { return day.month() == 2 ? 30 - day.last_of_month().day() : 0; }

}  // namespace kavro
