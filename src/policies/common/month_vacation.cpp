/*
 * Folds the vacation rows that overlap the month into one record, with the departure of the
 * earliest and the return and pay period of the last, and looks up the dates of that pay period.
 */
#include "policies/common/month_vacation.hpp"

#include <tuple>

#include "shared/guards.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "vosk/calendar.hpp"

namespace kavro {

MonthVacation tomarvacmesa(Context& ctx) { return tomarvacmesa(ctx, ctx.glo.f_i); }

MonthVacation tomarvacmesa(Context& ctx, Day earliest_return) {
    const VacRow* first = nullptr;
    const VacRow* last = nullptr;
    for (const VacRow& row : rows_of<VacRow>(ctx)) {
        // f_reg_r is the first day back, yet a vacation whose return falls exactly on
        // earliest_return is still taken.
        if (row.estado < "1" || row.f_reg_r < earliest_return || row.f_sal_r > ctx.glo.f_f) continue;
        if (first == nullptr || row.f_sal_r < first->f_sal_r) first = &row;
        // Year goes before number: number 2 of 2023 is later than number 9 of 2022.
        if (last == nullptr || std::tie(row.ano, row.cns) > std::tie(last->ano, last->cns)) last = &row;
    }
    if (last == nullptr) return {};
    return {first->f_sal_r, last->f_reg_r, last->anop, last->mesp, last->prdp};
}

Span pay_period_of(Context& ctx, const MonthVacation& vacation) {
    // The period is looked up under the payroll type and class in glo, so the employee's own stand
    // there until this function ends.
    const Restore type{ctx.glo.tipo_nom, ctx.emp.tipo_nom};
    const Restore payroll_class{ctx.glo.clase_nom, ctx.emp.clase_nom};
    const CprRow* period = vosk::find_period(ctx, vacation.anop, vacation.mesp, vacation.prdp);
    return period != nullptr ? Span{period->f_ini, period->f_fin} : Span{Day{1}, Day{}};
}

}  // namespace kavro
