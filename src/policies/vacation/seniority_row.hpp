// The seniority table (TAG): finding the row for a service time, and turning it into money.
#pragma once

#include <optional>
#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vacation {

// The row of a class that holds the years of service in a span; null when none does.
const TagRow* seniority_row(Context& ctx, std::string_view seniority_class, Span service, int days_per_year);

// What a row is valued with.
struct SeniorityBase {
    double hourly = 0;       // salary of an hour
    double share_paid = 1;   // kinds "F" and "CS": the share of the bonus days that is paid
    double share_taken = 1;  // kind "E": the vacation days over the bonus days
};

struct SeniorityPay {
    double value = 0;
    double hours = 0;
};

// What a row's figure pays, by kind: "V" a value; "P", "M" and "F" a percentage of the salary of a period, a month and
// a day; "E" is "P" by the days taken; "D" and "CS" days of salary. Nothing for any other kind.
std::optional<SeniorityPay> seniority_pay(const Context& ctx, const Text<4>& kind, double figure,
                                          const SeniorityBase& base);

}  // namespace kavro::vacation
