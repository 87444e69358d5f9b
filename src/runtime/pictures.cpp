/*
 * Writes numbers, dates and times as text, and joins mixed pieces into one line. Doubles go
 * through std::to_chars, which ignores the locale. Padding fills on the left and never cuts a text
 * that is too long.
 */
#include "runtime/pictures.hpp"

#include <charconv>
#include <cmath>

#include "runtime/number.hpp"

namespace kavro {
namespace {

std::string digits_of(double number, std::chars_format format, int precision) {
    char text[320];  // the largest double has 309 digits
    return {text, std::to_chars(std::begin(text), std::end(text), number, format, precision).ptr};
}

std::string right_aligned(std::string text, int width, char fill) {
    if (std::ssize(text) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), fill);
    return text;
}

std::string clock_text(int seconds, char separator) {
    return padded_text(seconds / 3600, 2) + separator + padded_text(seconds / 60 % 60, 2) + separator
         + padded_text(seconds % 60, 2);
}

}  // namespace

// The test also catches negative zero, which would print as "-0". Fifteen significant digits hide
// binary noise: 0.1 + 0.2 gives 0.3.
std::string number_text(double number) { return number == 0 ? "0" : digits_of(number, std::chars_format::general, 15); }

std::string grouped_text(double number, int width) {
    const double units = round_to(number, 1);
    std::string text = digits_of(std::abs(units), std::chars_format::fixed, 0);
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567, then
    // 1,234,567. The sign comes afterwards, or -123 would become -,123.
    for (auto at = std::ssize(text) - 3; at > 0; at -= 3) text.insert(static_cast<std::size_t>(at), 1, ',');
    return right_aligned(units < 0 ? '-' + text : text, width, ' ');
}

std::string padded_text(long number, int digits) {
    // A negative number gets no zeros, which would land before its sign.
    return right_aligned(std::to_string(number), number < 0 ? 0 : digits, '0');
}

std::string date_text(Day day, char separator) {
    if (!day) return {};
    return padded_text(day.day(), 2) + separator + padded_text(day.month(), 2) + separator + padded_text(day.year(), 4);
}

std::string time_text(int hundredths_since_midnight) { return clock_text(hundredths_since_midnight / 100, '.'); }

std::string iso_text(Day day) {
    // Statements bind dates all the time, so this one is written in place.
    static const Day last = Day::of(9999, 12, 31);
    std::string text = "0000-00-00";
    // A Day can lie past the year 9999, and a fifth digit would not fit.
    const CalendarDate date = std::min(day, last).calendar();
    int digits = 10'000 * date.year + 100 * date.month + date.day;
    // Positions 4 and 7 are skipped to keep the hyphens. "None" leaves all zeros.
    for (const std::size_t at : {9, 8, 6, 5, 3, 2, 1, 0}) {
        text[at] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return text;
}

std::string iso_text(DateTime moment) {
    // Midnight is written as a bare date, which parse_iso_date reads back as 0 seconds.
    if (moment.seconds == 0) return iso_text(moment.date);
    return iso_text(moment.date) + ' ' + clock_text(moment.seconds, ':');
}

void Piece::append_to(std::string& line) const {
    if (const auto* text = std::get_if<std::string_view>(&value_)) line += *text;
    if (const auto* letter = std::get_if<char>(&value_)) line += *letter;
    if (const auto* number = std::get_if<double>(&value_)) line += number_text(*number);
    if (const auto* day = std::get_if<Day>(&value_)) line += date_text(*day);
}

std::string join_pieces(std::initializer_list<Piece> pieces) {
    std::string line;
    for (const Piece& piece : pieces) piece.append_to(line);
    return line;
}

}  // namespace kavro
