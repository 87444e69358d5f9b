// The pieces from which the run puts its statements together.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "runtime/sql/database.hpp"
#include "shared/context.hpp"

namespace kavro::run {

// A statement, or a piece of one, with the values of its `?`. It borrows their texts.
struct Sql {
    Sql(const char* words) : text{words} {}
    explicit Sql(std::string words, SqlValues bound = {}) : text{std::move(words)}, values{std::move(bound)} {}

    // With the values written in, for a trace line.
    std::string shown() const;

    std::string text;
    SqlValues values;
};

Sql operator+(Sql first, const Sql& rest);

// Both conditions.
inline Sql operator&(Sql first, const Sql& second) { return std::move(first) + " AND " + second; }

inline Sql subquery(const Sql& select) { return "(" + select + ")"; }

// The rows of a pay period in MLQ, NVN, MEFT or TEV.
Sql of_period(std::string_view table, const PeriodKey& period);

// The rows of one employee.
Sql of_employee(std::string_view table, const Text<20>& employee);

// The rows of those employees. A statement takes at most this many of their codes, well within what every database
// binds, so a longer list goes a statement's worth at a time.
inline constexpr std::size_t codes_a_statement = 500;
Sql of_employees(std::string_view table, std::span<const std::string> employees);

template <class Each>
void by_statements(std::span<const std::string> employees, Each each) {
    for (std::size_t from = 0; from < employees.size(); from += codes_a_statement)
        each(employees.subspan(from, std::min(codes_a_statement, employees.size() - from)));
}

// The movements that neither accounting nor finance has taken yet.
Sql not_passed_to_accounting();

// Those of them that are not pending either.
inline Sql open_movements() { return not_passed_to_accounting() & "IS_BLANK(MLQ.ESTADO)"; }

// A novelty that was paid apart is never liquidated.
inline Sql novelties_to_pay(const PeriodKey& period) {
    return of_period("NVN", period) & "TEXT_OF(NVN.OPERACION) <> '5'";
}

}  // namespace kavro::run
