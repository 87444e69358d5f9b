// The vacations that touch the period's month, taken as one: the days between two of them count as vacation too.
#pragma once

#include "shared/context.hpp"

namespace kavro {

struct MonthVacation {
    Day leaves{};    // the earliest departure
    Day returns{};   // first day back from the last vacation
    Text<4> anop{};  // year of the pay period of that last vacation
    Text<2> mesp{};  // its month
    Text<2> prdp{};  // its period

    // False too when no vacation touches the month.
    bool has_pay_period() const { return !anop.blank() || !mesp.blank() || !prdp.blank(); }

    // The vacation days of the month. A return after the month counts up to its end.
    Span days_in(Span month) const { return Span{leaves, returns - 1}.within(month); }
};

// The employee's vacations, paid or to be paid, that touch glo.f_i..f_f. "Last" is by year earned and number.
MonthVacation tomarvacmesa(Context& ctx);

// The same without those whose first day back is before a given day.
MonthVacation tomarvacmesa(Context& ctx, Day earliest_return);

// The dates of that pay period in the employee's payroll; an empty span when the calendar lacks it.
Span pay_period_of(Context& ctx, const MonthVacation& vacation);

}  // namespace kavro
