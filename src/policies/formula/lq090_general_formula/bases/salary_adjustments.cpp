// Hours at the average value of other hours, and pay brought up to the salary.

#include "policies/formula/lq090_general_formula/formula.hpp"

namespace kavro::formula {

// COML: working more than Tope hours earns HrsLiq hours at the period's average.
Outcome BaseMethods::compensatory_day() {
    if (denoised(current(agrup_cpt_ac, Total::hours)) <= positive_or(keys.number("Tope"), 4)) return no_result;

    const double hours = current(keys.grouping("Agrup_PromHrs"), Total::hours);
    const double value = current(keys.grouping("Agrup_PromVlr"));
    if (hours <= 0 || value <= 0) return no_result;

    const double earned = positive_or(keys.number("HrsLiq"), 8);
    return Base{value / hours * earned, earned};
}

// INCE
Outcome BaseMethods::hours_at_average_value() {
    const double value = current(agrup_cpt_ac);
    const double hours = current(agrup_cpt_bh, Total::hours);
    const double hours_to_pay = current(keys.grouping("Agrup_Cpt_AH"), Total::hours);
    if (value <= 0 || hours <= 0 || hours_to_pay <= 0) return no_result;
    return Base{value / hours * hours_to_pay};
}

// AJB
Outcome BaseMethods::shortfall_to_monthly_salary() {
    const double pay = to_date(agrup_cpt_ac, period());
    if (pay <= 0 || pay >= monthly_salary()) return no_result;
    return Base{monthly_salary() - pay};
}

// AJS: after a raise, the month's hours are due at the new salary.
Outcome BaseMethods::shortfall_to_hourly_salary() {
    const double pay = month_to_date(agrup_cpt_ac);
    const double due = salary_of(month_to_date(agrup_cpt_bh, Total::hours));
    if (pay <= 0 || pay >= due) return no_result;
    return Base{due - pay};
}

}  // namespace kavro::formula
