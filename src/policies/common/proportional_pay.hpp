// Ways of paying a share of a result: by a table of salary ranges, or by the days that the employee was in the period.
// All of them work on the result registers, and read their keys under the concept row's current code.
#pragma once

#include <string_view>

#include "shared/context.hpp"

namespace kavro {

// Revalues the result's hours, times `factor`, at the percentage of the salary that the range table TablaPorc gives.
// With AjustMin "S" that share is never below the year's minimum wage. Without a table the result stays as it is.
void propor_bristen(Context& ctx, const Tracer& trace, double factor = 1);

// The days that complete February to 30, for a concept with PagaDiasFeb in a period that ends with February; else 0.
// Only the 30-day calendar, "C", has them. A caller that does not care which calendar it is on passes none.
int manejofebrero(Context& ctx, const Tracer& trace, std::string_view calendar = "C");

// The days of the period that a proration pays.
struct DaysInPeriod {
    Day from;
    int days = 0;  // real days and February's complement; at least 1
};

// Where a proration starts: a result from which the days before hire were already taken starts with the period.
enum class CountFrom { period_start, seniority_date };

DaysInPeriod days_in_period(Context& ctx, const Tracer& trace, CountFrom start, std::string_view calendar);

// Scales value and hours by those days over the days of a full period, so a month of 31 days pays 31/30.
void prorate(Context& ctx, const Tracer& trace, DaysInPeriod paid);

// When the salary changed (glo.w_f_cambio) after the first of those days, discards the result and pays the days
// themselves: those before the change at the hourly amount given, the rest at the current salary.
void pay_days_around_salary_change(Context& ctx, const Tracer& trace, DaysInPeriod paid, double previous_hourly);

// A prorated amount belongs to the employee's own area, department and subgroup, whatever the current novelty says.
void charge_to_own_structure(Context& ctx);

// The same for his cost centre.
void charge_to_own_cost_centre(Context& ctx);

}  // namespace kavro
