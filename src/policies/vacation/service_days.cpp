/*
 * Counts days between dates on either the real calendar or the 30-day one, and gathers the days
 * that earlier jobs and absences contribute to vacation and bonus routines. The small date
 * functions take the calendar as an argument and keep no state. The routines below them read the
 * choice from the keys, walk the employee's rows and pass each pair of dates to days_between. That
 * function leaves out one end, so a caller that wants both ends adds the day itself.
 */
#include "policies/vacation/service_days.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/parameters.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"

#include <algorithm>
#include <tuple>
#include "policies/vacation/keys.hpp"

KAVRO_KEYS_READ_HERE(service_days);

namespace kavro::vacation {

Text<1> tipcld(const Routine& policy) {
    const auto calendar = policy.keys.text<1>("TipCld");
    return calendar.blank() ? policy.nom.calendario : calendar;
}

int days_between(Day from, Day to, Calendar calendar) {
    return calendar == Calendar::commercial ? commercial_difference(from, to) : to - from;
}

int days_served(Day from, Day to, Calendar calendar, MonthEnd end) {
    return calendar == Calendar::commercial ? commercial_days(from, to, end) : to - from + 1;
}

// On the commercial calendar, 360 days back is asked of VOSK as 361 with '-', while -5 becomes 5
// with '+'. Zero returns early, since it would otherwise take the '+' branch.
Day days_before(Day day, int days, Calendar calendar) {
    if (calendar == Calendar::real || days == 0) return day - days;
    // Going back, VOSK counts the day itself among the days.
    return days > 0 ? vosk::o_fchcomercial(day, days + 1, '-') : vosk::o_fchcomercial(day, -days, '+');
}

// The fraction is dropped after the subtraction: day number 1000 less 2.5 is 997.5, which gives
// 997.
Day days_before(Day day, double days) { return Day{whole(day.number() - days)}; }

Day anniversary(Day day, int year) { return day ? Day::of(year, day.month(), day.day()) : Day{}; }

Day end_of_previous_month(Day day, Calendar calendar) {
    if (!day) return {};
    const Day end = day.first_of_month() - 1;
    // Only a 31st moves: from 15 April, 31 March becomes 30 March, but a February end stays on the
    // 28th or 29th.
    return calendar == Calendar::commercial && end.day() == 31 ? end - 1 : end;
}

Span calendar_year(int year) { return {Day::of(year, 1, 1), Day::of(year, 12, 31)}; }

// Leaving on the 10th and back on the 15th gives the 10th to the 14th. Without both dates the span
// ends before it begins, which makes it empty.
Span days_away(Day leaves, Day back) { return leaves && back ? Span{leaves, back - 1} : Span{leaves, leaves - 1}; }

int february_days(Span away, int year) {
    // Day 0 of March is the last day of February, the 28th or 29th, so no leap-year test is
    // needed.
    const Day end_of_february = Day::of(year, 3, 0);
    return away.holds(end_of_february) ? days_february_lacks(end_of_february) : 0;
}

std::vector<std::reference_wrapper<const VacRow>> vacations_by_year(Context& ctx) {
    const auto& rows = rows_of<VacRow>(ctx);
    // These are references to the context's rows, not copies, so the result must not outlive them.
    std::vector<std::reference_wrapper<const VacRow>> ordered{rows.begin(), rows.end()};
    std::ranges::sort(ordered, {}, [](const VacRow& vac) { return std::tuple{vac.ano, vac.cns}; });
    return ordered;
}

int earlier_service(const Routine& policy) {
    const auto& settings = all_rows<VldRow>(policy.ctx);
    const int retirement_day = !settings.empty() && settings.front().f_ret_incl == "S" ? 1 : 0;
    const auto calendar_code = policy.keys.text<1>("TipCldEMR");
    const Calendar calendar = commercial_if(calendar_code == "C");
    const bool counts_all = policy.keys.text<4>("TodosEMR") == "S";
    policy.trace(" FILTRADO EMR ", policy.emp.empleado);

    int days = 0;
    for (const EmrRow& earlier : rows_of<EmrRow>(policy.ctx)) {
        // This ends the loop rather than skipping the row, so the rows must come in order of start
        // date for every earlier job to count.
        if (!counts_all && earlier.f_antiguedad >= policy.emp.f_antiguedad) break;
        int february = 0;
        if (calendar == Calendar::commercial && earlier.f_retiro.is_end_of_february()) {
            policy.trace("-- En febrero  DayF$ ", earlier.f_retiro.day());
            february = days_february_lacks(earlier.f_retiro);
        }
        // For 1 to 30 April this adds 29, or 30 when the retirement day is included.
        days += days_between(earlier.f_antiguedad, earlier.f_retiro, calendar) + february + retirement_day;
        policy.trace(" EMR:F_Antiguedad ", earlier.f_antiguedad, " EMR:F_Retiro ", earlier.f_retiro, " DiaTrb$ ", days,
                     " Tbc:TipCldEMR ", calendar_code, " DIASFEB# ", february);
    }
    return days;
}

EarlierEmployments earlier_employments(const Routine& policy, Day period_start, Day cut_off) {
    const Calendar calendar = commercial_if(policy.keys.text<1>("TipCldEMR") == "C");
    EarlierEmployments found;
    for (const EmrRow& earlier : rows_of<EmrRow>(policy.ctx)) {
        // Tested before the break, so that the row of the current employment can hold the cut-off
        // too.
        if (cut_off && Span{earlier.f_antiguedad, earlier.f_retiro}.holds(cut_off)) found.held_cut_off = true;
        if (earlier.f_antiguedad >= policy.emp.f_antiguedad) break;
        if (earlier.f_retiro < period_start) continue;
        // Days before the period are cut off by the later of the two starts. Unlike
        // earlier_service, this adds neither the retirement day nor the days February lacks.
        found.days += days_between(std::max(earlier.f_antiguedad, period_start), earlier.f_retiro, calendar);
    }
    found.days = std::max(found.days, 0);
    return found;
}

Absences review_absences(const Routine& policy, Span window) {
    const Keys& keys = policy.keys;
    const auto kinds = keys.text<4>("TipAu");
    if (kinds.blank()) return {};

    const auto grouping = keys.grouping("Agrup_Cpt_AU");
    // Only the total is limited to the employee's start date; last_year keeps the window as given,
    // whatever Fi_Au and Ff_Au say.
    const Day from = std::max(Day{positive_or(keys.whole("Fi_Au"), window.from.number())}, policy.emp.f_antiguedad);
    const Day to{positive_or(keys.whole("Ff_Au"), window.to.number())};
    const Absences absences{.total = vosk::o_revape(policy.ctx, kinds, from, to, grouping),
                            .last_year = vosk::o_revape(policy.ctx, kinds, window.from, window.to, grouping)};
    policy.trace(" AUSENCIAS TOTALES ", absences.total, " del ", from, " al ", to);
    policy.trace(" AUSENCIAS ANO ", window.from, " al ", window.to);
    policy.trace(" Dias de Ausencia Ultimo Ano ", absences.last_year);
    return absences;
}

}  // namespace kavro::vacation
