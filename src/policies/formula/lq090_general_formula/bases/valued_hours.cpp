// Bases that put a price on the hours of the base grouping.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::formula {

// AUXC: at least HrsFijo hours are paid, but the movement shows those reported.
Outcome BaseMethods::guaranteed_hours() {
    const double hours = reported(agrup_cpt_ac, Total::hours);
    const double guaranteed = keys.number("HrsFijo");
    const double rate = keys.number("VlrFijo");
    if (guaranteed <= 0 || rate <= 0) return no_result;

    double days = tnm.dias_p;
    if (const auto day_types = keys.text<12>("DiasLab"); !day_types.blank()) {
        days = std::min(days, vosk::o_diaslbnet(ctx, glo.f_inicial, glo.f_final, day_types));
    }
    return Base{divide(rate * std::max(hours, guaranteed) * days, tnm.dias_p), hours};
}

// NV
Outcome BaseMethods::hours_at_fixed_value() {
    const double rate = keys.number("VlrFijo");
    if (rate <= 0) return no_result;
    const double hours = current(agrup_cpt_ac, Total::hours);
    return Base{hours * rate, hours};
}

// NVF: the same for the union relations listed in RestRelSin. With Tipo_Sal "P" the value is that of a whole period.
Outcome BaseMethods::union_hours_at_fixed_value() {
    Outcome base = hours_at_fixed_value();
    if (!base || base->hours <= 0) return no_result;

    const auto relations = keys.text<100>("RestRelSin");
    if (!relations.blank() && !contains(relations.upper(), emp.rel_sindical.upper())) return no_result;
    if (keys.text<1>("Tipo_Sal") == "P") base->value = divide(base->value, period_hours());
    return base;
}

// THN: the table gives the hours to pay, in hundredths, for the hours liquidated.
Outcome BaseMethods::table_hours_at_salary() {
    const double liquidated = current(agrup_cpt_ac, Total::hours);
    if (liquidated <= 0) return no_result;
    const TimRow* row = range_row(tablaimp(), liquidated, "Para Nro de Horas ");
    if (row == nullptr) return no_result;

    const double hours = row->var_imp_01 / 100;
    return Base{glo.w_salh_act * hours, hours};
}

}  // namespace kavro::formula
