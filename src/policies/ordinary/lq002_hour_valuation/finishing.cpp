// From a result in the registers to its movements.

#include "policies/common/proportional_pay.hpp"
#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/salary.hpp"
#include "vosk/storing.hpp"

namespace kavro::ordinary::hour_valuation {

void HourValuation::store() {
    if (!passes_restriction()) return;
    if (nopaghrs_.is("S")) glo.w_hrs_liq = 0;
    trace(" Concepto ", tbc.concepto, " GLO:w_Hrs_Liq ", glo.w_hrs_liq, " GLO:w_Vlr_Liq ", glo.w_vlr_liq, " NoPagHrs ",
          nopaghrs_, " Reliquida ", queues_results_ ? "S" : "");
    if (queues_results_) {
        qrel_.push_back({tbn, {glo.w_hrs_liq, glo.w_vlr_liq}});
    } else {
        finish();
    }
}

// The two parts of a minimum-wage split are stored unprorated. The proration still runs after one, because flexible pay
// goes on from the hours and the cost centre that it leaves.
void HourValuation::finish() {
    const bool stored = minimum_wage_split_.pagarsmin(ctx, trace, glo.f_final);
    proporcional();
    if (!stored) vosk::o_mvtliq(ctx);
}

void HourValuation::proporcional() {
    const bool always = proporcional_.is("S");
    const bool by_structure = propdtrv_.is("S") && glo.inddtrv != 0;
    if (emp.estado == "R" || !(always || by_structure)) return;

    const auto start = always && whole_period_searched_ ? CountFrom::period_start : CountFrom::seniority_date;
    const DaysInPeriod paid = days_in_period(ctx, trace, start, tipcld_);
    prorate(ctx, trace, paid);
    charge_to_own_structure(ctx);
    if (!always) return;

    charge_to_own_cost_centre(ctx);
    if (keys.text<4>("CtrFCambio") == "S") {
        vosk::o_chgsal(ctx, glo.f_inicial - 1, glo.f_final);
        change_day_ = glo.w_f_cambio;  // it also splits the rows that are still to be valued
        pay_days_around_salary_change(ctx, trace, paid, base_.previous);
    }
}

}  // namespace kavro::ordinary::hour_valuation
