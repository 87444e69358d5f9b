// Average salaries and the seniority table.
#pragma once

#include <string_view>

#include "shared/average_keys.hpp"
#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vosk {

// The employee's average salary as the keys describe it, unrounded: monthly, or daily or hourly by CLASESAL; 0 when
// there is nothing to average. It includes the current period when due, and leaves the days worked in glo.qgcig.
double o_promsal(Context& ctx, const AverageKeys& keys);

// The seniority row of class glo.clase_antg that holds the years of service from `start` to `end`; null when none does.
// Mind the order: the end comes first. With 360 days a year (or 0 or less) the days are those of the 30-day calendar.
const TagRow* o_tbantg(Context& ctx, Day end, Day start, int days_per_year);

// What o_tbtag needs to tell whether an anniversary is due.
struct AnniversarySearch {
    Day period_end{};                 // last day of the period
    Day count_from{};                 // the years of service count from this day's year
    Day anniversary_base{};           // its month and day are the anniversary's
    Day search_from{};                // an anniversary before this day is no longer due...
    Day vacation_end{};               // an anniversary up to this day has been reached too
    bool paid_with_vacation = false;  // ...unless the bonus is paid with the vacation
};

// The seniority row of the class for the anniversary that is due now; null when none is due or no row holds it.
const TagRow* o_tbtag(Context& ctx, std::string_view seniority_class, const AnniversarySearch& search);

}  // namespace kavro::vosk
