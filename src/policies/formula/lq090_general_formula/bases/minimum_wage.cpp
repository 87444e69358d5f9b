// Bases that measure the pay against the legal minimum wage.

#include <algorithm>

#include "policies/common/statute.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

// The month's hours as those of a full working day. Without any, those of the days employed, the 31st left out.
double full_time_hours(const Formula& f) {
    const double hours = f.month_to_date(f.agrup_cpt_bh, Total::hours) / positive_or(vosk::o_factor(f.ctx), 1);
    if (hours > 0) return hours;
    if (!f.month().holds(f.emp.f_antiguedad)) return 30 * f.tnm.hrs_dia;

    const Day last = f.glo.f_f.day() == 31 ? f.glo.f_f - 1 : f.glo.f_f;
    return Span{f.emp.f_antiguedad, last}.days() * f.tnm.hrs_dia;
}

// The year's transport allowance, or 0 when a key leaves it out. Nothing when it is wanted and the year lacks it.
std::optional<double> transport_allowance(const Formula& f) {
    if (f.keys.text<4>("PagarSub") == "N") return 0;
    const double allowance = vosk::leeresso_p(f.ctx, f.glo.ano, "SUBTRANSP");
    if (allowance <= 0) {
        f.trace_always(" Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO ", f.glo.ano);
        return std::nullopt;
    }
    return f.keys.text<4>("N_Pag_sub") == "S" ? 0 : allowance;
}

// TOPE_VARSYS: the highest salary that gets the allowance; 0 for none.
double tope_varsys(const Formula& f) { return vosk::leervrbsys(f.ctx, f.keys.whole("N_Var_Sys")) * f.vsy.sal_min_lega; }

}  // namespace

// AJM: adjustments paid earlier in the month count, and come back when they turn out too high. A contract that expires
// in the month is not adjusted.
Outcome BaseMethods::shortfall_to_minimum_wage() {
    if (waits_for_month_end() || month().holds(emp.f_vcmt_contr)) return no_result;

    const double minimum = round_to(divide(vsy.sal_min_lega, tnm.hors_por_mes) * full_time_hours(*this), 1);
    trace(" Minimo ", minimum);
    const double shortfall = std::max(minimum - month_to_date(agrup_cpt_ac), 0.0);
    const double balance = shortfall - month_to_date(keys.grouping("CptoPago"));
    return Base{balance > 0 ? balance : as_refund(balance)};
}

// SPC: the greatest of the salary, last month's pay for 240 hours and the minimum wage, each with its allowance.
Outcome BaseMethods::comparative_salary() {
    tbc.factor = keys.number("Factor") / 100;
    if (agrup_cpt_bh.blank()) return no_result;
    const std::optional<double> allowance = transport_allowance(*this);
    if (!allowance) return no_result;

    const double cap = tope_varsys(*this);
    const auto with_allowance = [&](double pay) { return cap > 0 && denoised(pay) <= cap ? pay + *allowance : pay; };

    double pay = paid(agrup_cpt_ac, previous_month());
    if (tbc.factor > 0) pay = pay * tbc.factor / 100;
    const double hours = paid(agrup_cpt_bh, previous_month(), Total::hours);
    const double average = pay > 0 ? with_allowance(divide(pay, hours) * statute::hours_of_a_month(glo.f_final)) : 0;
    trace(" Promedio Mes Anterior ", average, " Subsidio ", *allowance, " Tope ", cap);
    return Base{std::max({with_allowance(monthly_salary()), average, vsy.sal_min_lega + *allowance})};
}

}  // namespace kavro::formula
