// Hours that are earned, or valued, in proportion to others.

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::formula {

// PH: a full period earns HrsProp hours.
Outcome BaseMethods::proportional_hours() {
    const double of_full_period = keys.number("HrsProp");
    if (of_full_period <= 0) return Base{};
    const double worked = current(agrup_cpt_ac, Total::hours) - reported(keys.grouping("AgrupHrsDed"), Total::hours);
    if (worked <= 0) return Base{0, worked};

    const double hours = divide(worked * of_full_period, period_hours());
    return Base{hours * glo.w_salh_act * tbc.factor, hours};
}

// DPR: Sunday hours at the average value of the hours paid.
Outcome BaseMethods::proportional_sunday() {
    const double hours = current(agrup_cpt_ac, Total::hours);
    const double hours_paid = current(keys.grouping("AgrupHrsPag"), Total::hours);
    if (hours <= 0 || hours_paid <= 0) return Base{0, hours};
    return Base{hours * current(keys.grouping("AgrupVlrPag")) / hours_paid, hours};
}

// NLC: the base grouping is a month's pay. Hours that have not been liquidated are taken from the novelties.
Outcome BaseMethods::hours_of_monthly_base() {
    double hours = current(agrup_cpt_bh, Total::hours);
    if (hours == 0) hours = reported(agrup_cpt_bh, Total::hours);
    if (keys.text<4>("PagoMes") == "S") hours += paid(agrup_cpt_bh, month(), Total::hours);

    const double monthly = current(agrup_cpt_ac);
    if (monthly <= 0 || hours <= 0) return no_result;
    return Base{divide(hours * monthly, tnm.hors_por_mes), hours};
}

}  // namespace kavro::formula
