// What a raise adds to the days of a benefit that accrued at the old salary.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

// The day from which the benefit accrues: severance ("C"), the service bonus ("S") or vacation ("V"). None for any
// other, which accrues for the whole service.
Day accrual_start(const Formula& f) {
    const auto tipo_cpt = f.keys.text<5>("Tipo_Cpt");
    if (tipo_cpt.is("", "C")) return Day::of(f.year(), 1, 1);
    if (tipo_cpt.is("S")) return Day::of(f.year(), f.glo.mes > "06" ? 7 : 1, 1);
    if (tipo_cpt.is("V")) return Day::of(f.year() - 1, f.emp.f_antiguedad.month(), f.emp.f_antiguedad.day());
    return {};
}

}  // namespace

// RETR: only in the period of the raise. A first salary is no raise.
Outcome BaseMethods::retroactive_raise() {
    if (!period().holds(emp.f_ult_salar)) return no_result;
    const Day eve = emp.f_ult_salar - 1;
    const HslRow* before = vosk::salary_row_on(ctx, eve);
    if (before == nullptr || (before->salario == 0 && !glo.w_f_cambio)) return no_result;

    const double daily_raise = (glo.w_salh_act - divide(before->salario, period_hours())) * tnm.hrs_dia;
    if (daily_raise <= 0) return no_result;

    const Day from = std::max(accrual_start(*this), emp.f_antiguedad);
    const int days = commercial_days(from, eve, MonthEnd::capped);
    trace(" Salario Anterior ", before->salario, " Diferencia Dia ", daily_raise, " desde ", from, " Dias ", days);
    return Base{daily_raise * std::max(days, 0)};
}

}  // namespace kavro::formula
