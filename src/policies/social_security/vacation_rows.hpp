// The vacation of the month as the employee's VAC rows have it, whichever period pays it.
#pragma once

#include <vector>

#include "shared/routine.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::social_security {

// Which of the rows that touch the month a policy reads.
enum class VacationRows {
    approved,    // ESTADO "1" or above
    not_closed,  // the same without ESTADO "3"
    paid,        // ESTADO above "1"
    to_be_paid   // ESTADO "1"; the last row alone gives both dates
};

// The rows of a month read as one vacation, so the days between two of them count too.
struct MonthLeave {
    Day leaves;                         // the earliest leave day
    Day back;                           // the last row's first day back
    std::vector<const VacRow*> rows{};  // by year and number

    bool touches_month(const Globals& glo) const { return glo.f_i <= back && leaves <= glo.f_f; }

    // Its days that fall in the month.
    int days_in_month(const Context& ctx) const;

    // Its days that the period itself covers, counted from a departure or up to a return inside the period.
    int days_in_period(const Globals& glo) const;
};

// TOMARVACMES. Without a row the dates are those of the employee's current vacation.
MonthLeave tomarvacmes(const Routine& policy, VacationRows which);

// The days of a span, on the 30-day calendar if the payroll or the system uses it. An empty span has none on either.
int payroll_days(const Context& ctx, Span span);

}  // namespace kavro::social_security
