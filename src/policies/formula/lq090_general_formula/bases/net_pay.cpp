// Bases on the net pay so far, and on the difference or the multiple of a grouping.

#include <algorithm>

#include "policies/common/statute.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"

namespace kavro::formula {

// NET: a negative net is recorded, as a positive amount, under the concept that covers it.
Outcome BaseMethods::net_pay() {
    const double net = glo.w_t_dev;
    if (denoised(net) >= 0) return Base{net};

    const Target cover = target("OtroCpt", "TipoCpt");
    if (switch_to(cover)) return Base{-net};
    report_missing(cover, -net);
    return no_result;
}

// SEG: what the month's pay lacks to cover health and pension on the minimum wage, by real days.
Outcome BaseMethods::shortfall_to_contribution() {
    const Day first = month().holds(emp.f_antiguedad) ? emp.f_antiguedad : glo.f_i;
    const double days = positive_or(glo.f_f - first + 1, tnm.dias_p);
    const double contribution = vsy.sal_min_lega / 30 * days * statute::employee_health_and_pension_share(glo.f_final);

    const double deducted = std::max(paid(keys.grouping("CptoPago"), month()), 0.0);
    const double pay = glo.w_t_dev + paid(agrup_cpt_ac, month());
    trace(" Aporte Minimo ", contribution, " Dias ", days, " Pago del Mes ", pay);
    return Base{std::max(contribution - deducted - pay, 0.0)};
}

// NE
Outcome BaseMethods::current_less_deductions() {
    const double value = current(agrup_cpt_ac);
    const auto deductions = keys.grouping("CptoPago");
    if (value <= 0 || deductions.blank()) return no_result;
    return Base{std::max(value - current(deductions), 0.0)};
}

// FI: the employee's variable holds the factor in millionths.
Outcome BaseMethods::equality_factor() {
    const auto name = keys.text<20>("Liq:PorcIgual");
    if (name.blank()) return no_result;

    const EmvRow* factor = employee_variable(name);
    if (factor == nullptr) {
        trace_always(" EMPLEADO ", emp.empleado, " SIN VARIABLE DE USUARIO PARA FACTOR DE IGUALDAD REVISE ");
        return no_result;
    }
    return Base{current(agrup_cpt_ac) * factor->dato.number() / 1'000'000};
}

}  // namespace kavro::formula
