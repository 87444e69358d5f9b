// A month's pay, with its vacation days valued as if they had been worked.

#include <algorithm>

#include "policies/common/month_vacation.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

// BASE_VAC: the month's vacation days, at the daily variable pay of the period that paid the vacation.
Base base_vac(const Formula& f) {
    if (f.agrup_cpt_bh.blank()) return {};
    const MonthVacation vacation = tomarvacmesa(f.ctx);
    if (!vacation.has_pay_period()) return {};

    const Span pay_period = pay_period_of(f.ctx, vacation);
    const double variable_pay = f.paid(f.agrup_cpt_bh, pay_period);
    const double hours_a_day = f.tnm.hrs_dia * vosk::o_factor(f.ctx);
    const double days_worked = divide(std::max(f.paid(f.agrup_cpt_bh, pay_period, Total::hours), 0.0), hours_a_day);
    if (variable_pay <= 0 || days_worked <= 0) return {};

    const int days = vacation.days_in(f.month()).days();
    return {variable_pay / days_worked * days, days * hours_a_day};
}

}  // namespace

// BM
Outcome BaseMethods::month_with_vacation() {
    const Base vacation = base_vac(*this);
    trace(" Valor Vacaciones ", vacation.value, " Horas Vacaciones ", vacation.hours);
    hrsvac = vacation.hours;
    return Base{month_to_date(agrup_cpt_ac) + vacation.value};
}

}  // namespace kavro::formula
