// Day types and pay periods.
#pragma once

#include <span>
#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vosk {

// The type of a day on the employee's calendar: that of its DNH row, else the ordinary type VSY.CLASE_DIA.
Text<1> o_tomtip(Context& ctx, Day day);

// The holiday flag (DNH.IND_FEST) that goes with o_tomtip's answer; blank on an ordinary day.
Text<1> ind_fest(Context& ctx, Day day);

// The same two for a walk over many days of the employee's calendar, which is found once for all of them.
class EmployeeCalendar {
public:
    explicit EmployeeCalendar(Context& ctx);

    Text<1> type_of(Day day) const;       // as o_tomtip
    Text<1> holiday_flag(Day day) const;  // as ind_fest

private:
    std::span<const DnhRow* const> non_working_;
    Text<1> ordinary_type_;
};

// The DNH row of a day, on the employee's calendar or on that of a class (its first two characters); null when none.
const DnhRow* non_working_day(Context& ctx, Day day);
const DnhRow* non_working_day(Context& ctx, std::string_view calendar_class, Day day);

// Days of glo.f_inicial..f_final whose type is one of the letters; blank gives 0.
int o_dia_fd(Context& ctx, std::string_view types);

// The length of the day's month, 28 to 31.
int o_lastday(Day day);

// On the 30-day calendar: '+' moves n days forward, and '-' gives the first of the n days that end on that day.
// An n of 0 or less changes nothing.
Day o_fchcomercial(Day day, int n, char sign);

// Sets glo.f_i and f_f to the period's month, prdact and prdmes to its rank among and the number of that month's
// ordinary periods, and f_cierre. It never changes the period's key, f_inicial or f_final.
void o_prdact(Context& ctx);

// The same as o_prdact; it undoes o_perant.
void o_peract(Context& ctx);

// Sets glo.f_i and f_f to the dates of the ordinary period before this one (no dates when there is none).
void o_perant(Context& ctx);

// The latest end before that day among the ordinary periods that end before glo.f_inicial; else the day before.
Day o_prdult(Context& ctx, Day day);

// Fills glo.qcpr afresh with the calendar periods of every payroll.
void o_cargarcpr(Context& ctx);

// Fills glo.qcad afresh with the members of every grouping.
void o_cargarcad(Context& ctx);

// The ordinary periods (blank TIPOPERIODO) of a payroll, or of the period's payroll, in order of F_INI.
std::span<const CprRow> ordinary_periods(Context& ctx, std::string_view type, std::string_view payroll_class);
std::span<const CprRow> ordinary_periods(Context& ctx);

// The calendar row, ordinary or special, of a period of the period's payroll; null when there is none.
const CprRow* find_period(Context& ctx, std::string_view year, std::string_view month, std::string_view period);

}  // namespace kavro::vosk
