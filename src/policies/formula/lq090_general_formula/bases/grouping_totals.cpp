// Bases that are a plain total of the base grouping, as it is or at the hourly salary.

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::formula {

// The base of an unknown or blank code. It is history, so it never counts this run's movements.
Outcome BaseMethods::paid_in_period() { return Base{paid(agrup_cpt_ac, period())}; }

// L
Outcome BaseMethods::current_value() { return Base{current(agrup_cpt_ac)}; }

// N
Outcome BaseMethods::reported_value() { return Base{reported(agrup_cpt_ac)}; }

// NH: the hours are the base, and replace those of the result.
Outcome BaseMethods::reported_hours() {
    glo.w_hrs_liq = reported(agrup_cpt_ac, Total::hours);
    return Base{glo.w_hrs_liq};
}

// DL: the span ends NDiasLab days after the period's first day, so it holds one day more.
Outcome BaseMethods::working_days() {
    const auto day_types = keys.text<12>("DiasLab");
    if (day_types.blank()) return no_result;
    const Day end = glo.f_inicial + whole(positive_or(keys.number("NDiasLab"), tnm.dias_p));
    return Base{vosk::o_diaslbnet(ctx, glo.f_inicial, end, day_types)};
}

// A: value and hours, once the hours reach TopeHoras.
Outcome BaseMethods::value_from_hours_threshold() {
    const Base base{current(agrup_cpt_ac), current(agrup_cpt_ac, Total::hours)};
    const double threshold = keys.number("TopeHoras");
    return threshold > 0 && denoised(base.hours) < threshold ? Base{} : base;
}

// NB
Outcome BaseMethods::reported_hours_at_salary() { return Base{reported(agrup_cpt_ac, Total::hours) * glo.w_salh_act}; }

// NH1: the same, and the movement shows the hours.
Outcome BaseMethods::reported_hours_at_salary_kept() {
    const double hours = reported(agrup_cpt_ac, Total::hours);
    return Base{hours * glo.w_salh_act, hours};
}

// HS: the hours paid in the whole service, or in the month.
Outcome BaseMethods::paid_hours_at_salary() {
    const Day since = keys.text<5>("TipAcu").is("M") ? glo.f_i : emp.f_antiguedad;
    const double hours = paid(agrup_cpt_ac, {since, glo.f_final}, Total::hours);
    return Base{glo.w_salh_act * hours * tbc.factor, hours};
}

// HB
Outcome BaseMethods::current_hours_at_salary() {
    const double hours = current(agrup_cpt_ac, Total::hours);
    return Base{hours * glo.w_salh_act, hours};
}

// NL: what was reported and has not been liquidated.
Outcome BaseMethods::reported_less_current() { return Base{reported(agrup_cpt_ac) - current(agrup_cpt_ac)}; }

}  // namespace kavro::formula
