// Time that a novelty reports but the employee did not work, and what it does to his Sundays.
#pragma once

#include <string_view>

#include "shared/context.hpp"
#include "shared/guards.hpp"

namespace kavro {

// The time off on one day. A kind that was not asked for is 0.
struct TimeOff {
    double absence_hours = 0;
    int incapacity_days = 0;
    int vacation_days = 0;
    double hours = 0;  // all of it, as hours to take off a novelty

    bool any() const { return absence_hours + incapacity_days + vacation_days > 0; }
};

// The sum of a count over the employee's vacation segments, or that count on his only vacation.
template <class Count>
int sum_over_segments(Context& ctx, Count count) {
    if (ctx.glo.w_vac != VacationState::several) return count();
    int days = 0;
    for ([[maybe_unused]] const VacationSegment& segment : SegmentWalk{ctx}) days += count();
    return days;
}

// The vacation days of a type in a span, over all the employee's segments.
int vacation_days_in(Context& ctx, Span span, std::string_view day_type);

// Whether a 31st inside a vacation is a vacation day (the key Ver31Vac).
enum class VacationOn31st { counts, only_as_leave_day };

// The time off on a day, of the kinds that the key TipAus names: "A" absences, "I" incapacities, "V" vacations and "T"
// all three. Each letter adds on its own, so "AT" counts absences twice.
TimeOff rev_nov(Context& ctx, const Tracer& trace, Day day, const Text<8>& tipaus,
                VacationOn31st day31 = VacationOn31st::counts);

// The days of the period before the hire date, for an employee who has never been paid.
int days_before_hire(const Context& ctx);

// The hours and value that a novelty row contributes.
struct NoveltyAmount {
    double hours = 0;
    double value = 0;
};

// Takes hours off an amount, and value in proportion; a value without hours stands for one day. It may end negative.
NoveltyAmount less_time_off(const Context& ctx, NoveltyAmount amount, double hours_off);

// Whether those hours cover the whole period, which leaves no Sunday to lose.
bool absent_whole_period(const Context& ctx, double hours_off);

// The days whose Sundays belong to this period: its own or, with the parameter Liq:FecTiempo, its shift dates.
// The Sunday list starts two months earlier.
Span sunday_window(const Context& ctx);

// The row of the Sunday list for a day; null when the day is not one of its Sundays.
SundayRow* sunday_on(Context& ctx, Day day);

// Stores the hours marked as lost in a week, without value and under the marked concept, unless that was done before.
void post_lost_sunday(Context& ctx, SundayRow& week);

enum class UnpaidSunday { silent, traced };

// Pays a day under the concept CptDiaRdom, at that concept's factor, for each Sunday of the period that was not lost
// and that the concept has not paid yet.
void pagarecargosdom(Context& ctx, const Tracer& trace, UnpaidSunday unpaid);

}  // namespace kavro
