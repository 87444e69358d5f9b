// How numbers, dates and times are written in texts.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "runtime/day.hpp"

namespace kavro {

std::string number_text(double number);                  // 1300000, 0.04: 15 digits at most, no separators
std::string grouped_text(double number, int width = 0);  // whole units, right-aligned: "   -60,000"
std::string padded_text(long number, int digits);        // 04
std::string date_text(Day day, char separator = '.');    // 31.01.2024; empty for "none"
std::string time_text(int hundredths_since_midnight);    // 08.05.31
std::string iso_text(Day day);                           // 2024-01-31
std::string iso_text(DateTime moment);                   // 2024-01-31 08:05:31; at midnight, the date alone

// One value of a message or a trace line. It is only turned into text when the line is written.
class Piece {
public:
    template <std::convertible_to<std::string_view> AnyText>
    Piece(const AnyText& text) : value_{std::string_view{text}} {}
    template <class Number>
    requires std::is_arithmetic_v<Number> || std::is_enum_v<Number> Piece(Number number)
        : value_{static_cast<double>(number)} {}
    Piece(char letter) : value_{letter} {}
    Piece(Day day) : value_{day} {}
    Piece(DateTime moment) : value_{moment.date} {}

    void append_to(std::string& line) const;

private:
    std::variant<std::string_view, char, double, Day> value_;
};

std::string join_pieces(std::initializer_list<Piece> pieces);

// `joined("Concepto ", tbc.concepto, " al ", glo.f_final)` is "Concepto 1001 al 30.04.2024".
template <class... Values>
std::string joined(const Values&... values) {
    return join_pieces({Piece{values}...});
}

}  // namespace kavro
