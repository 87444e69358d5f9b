// Bases made of a percentage, a quantity, a value or hours that were reported in the base grouping.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"

namespace kavro::formula {
namespace {

double round_halves_down(double amount, double step) {
    const double nearest = round_to(amount, step);
    return denoised(nearest - amount) >= step / 2 ? nearest - step : nearest;
}

}  // namespace

// PD: the reported value is a percentage of the grouping CptoPago.
Outcome BaseMethods::reported_percentage() {
    const double pay = current(keys.grouping("CptoPago"));
    if (pay <= 0) return no_result;
    return Base{pay * reported(agrup_cpt_ac) / 100};
}

// VFN: the reported hours are units, each worth ValorFijo.
Outcome BaseMethods::reported_units_less_paid() {
    const double unit_value = keys.number("ValorFijo") / 100;
    const auto payments = keys.grouping("CptoPago");
    if (unit_value <= 0 || payments.blank()) return no_result;
    return Base{std::max(reported(agrup_cpt_ac, Total::hours) * unit_value - current(payments), 0.0)};
}

// DA
Outcome BaseMethods::reported_less_paid() {
    const double due = reported(agrup_cpt_ac);
    const auto payments = keys.grouping("CptoPago");
    if (due <= 0 || payments.blank()) return no_result;

    const double balance = due - current(payments);
    if (balance <= 0) return no_result;
    return Base{balance};
}

// PP: the reported hours of a month that has FACTOR hours.
Outcome BaseMethods::reported_hours_of_month() {
    const double hours = reported(agrup_cpt_ac, Total::hours);
    const double month_hours = keys.number("FACTOR") / 100;
    if (hours <= 0 || month_hours <= 0) return no_result;

    const double value = hours * monthly_salary() / month_hours;
    const auto rounding = keys.text<4>("RedondeoB");
    if (rounding.is("T")) return Base{value};
    return Base{round_halves_down(value, rounding.is("M") ? 1000 : 1)};
}

}  // namespace kavro::formula
