// Short formulas on the value that the base grouping has in this liquidation.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"

namespace kavro::formula {
namespace {

// The flexible part that is a percentage of the whole, when only the other part is known.
double flexible_part(double salary_part, double percent) { return divide(salary_part * percent, 100 - percent); }

}  // namespace

// TIC: a percentage of the salary, by its level in minimum wages. The grouping only decides whether it is paid.
Outcome BaseMethods::salary_share_by_level() {
    if (current(agrup_cpt_ac) <= 0) return no_result;

    const double salary = round_to(monthly_salary(), 1);
    const TimRow* row = range_row(tablaimp(), divide(salary, vsy.sal_min_lega), " Para Salarios Minimos ");
    if (row == nullptr || row->var_imp_01 <= 0) return no_result;
    return Base{salary * row->var_imp_01 / 100};
}

// FLEX: a salary that is not flexible has the percentage 100.
Outcome BaseMethods::flexible_share_of_plan() {
    if (glo.hslporcdesal <= 0 || glo.hslporcdesal >= 100) return no_result;
    return Base{flexible_part(current(agrup_cpt_ac), glo.hslporcdesal)};
}

// FLE: the percentage is that of the employee's membership.
Outcome BaseMethods::flexible_share_of_membership() {
    const double pay = current(agrup_cpt_ac);
    take_association();
    if (!names_membership() || pay <= 0) return no_result;

    if (!is_member()) {
        trace(" Asociacion No encontrada  ", membership_concept(), " Empleado ", emp.empleado);
        return no_result;
    }
    const double share = flexible_part(pay, ase.porcent);
    if (share <= 0) return no_result;
    return Base{share};
}

// IBCM: the grouping holds the value of one day.
Outcome BaseMethods::value_times_days() {
    const double hours = respetarnvn.is("V") ? glo.w_hrs_liq : current(agrup_cpt_bh, Total::hours);
    if (hours <= 0) return no_result;
    return Base{current(agrup_cpt_ac) * divide(hours, tnm.hrs_dia)};
}

// DIFM
Outcome BaseMethods::excess_over_uvt() {
    const double unit = uvt();
    if (unit <= 0) {
        trace_always("   Tabla ESSO ValorUVT No encontrado , para el AÑO ", glo.ano);
        return no_result;
    }
    const double cap = positive_or(keys.number("Tope") / 100, 3) * unit;
    return Base{std::max(current(agrup_cpt_ac) - cap, 0.0)};
}

}  // namespace kavro::formula
