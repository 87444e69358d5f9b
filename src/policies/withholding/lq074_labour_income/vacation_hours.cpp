// Vacation time is paid time, so the month counts its hours.

#include <algorithm>
#include <utility>

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::withholding {
namespace {

struct TakenVacations {
    int days_carried_in = 0;           // days of this month in the vacations that began before it
    const VacRow* in_month = nullptr;  // the last one that lies inside the month, by year earned and number
};

// The vacations already paid, as the month sees them.
TakenVacations tomarvacmes(Context& ctx) {
    const auto& glo = ctx.glo;
    const auto order = [](const VacRow& row) { return std::pair{row.ano, row.cns}; };
    TakenVacations taken;
    for (const VacRow& row : rows_of<VacRow>(ctx)) {
        if (row.estado <= "1") continue;
        if (row.f_sal_r < glo.f_i && row.f_reg_r > glo.f_i) taken.days_carried_in += row.f_reg_r - glo.f_i;
        const bool inside = row.f_sal_r >= glo.f_i && row.f_reg_r <= glo.f_f;
        if (inside && (taken.in_month == nullptr || order(row) > order(*taken.in_month))) taken.in_month = &row;
    }
    return taken;
}

}  // namespace

// The vacation hours of the month run from its first day to the return.
void Withholding::buscarvacmes() {
    if (keys.text<1>("IndVac").is("", "N") || (!glo.f_sal_r && !glo.f_reg_r)) return;
    const int length = glo.f_reg_r - glo.f_sal_r;
    if (glo.w_vac == VacationState::leaves) month.hours_paid += length * tnm.hrs_dia;

    const TakenVacations taken = tomarvacmes(ctx);
    const Day leaves = taken.in_month != nullptr ? taken.in_month->f_sal_r : glo.f_sal_r;
    const Day returns = taken.in_month != nullptr ? taken.in_month->f_reg_r : glo.f_reg_r;
    int days = length + glo.f_sal_r.day() - taken.days_carried_in;
    if (leaves >= glo.f_i && returns <= glo.f_f && buscarpagvac()) days -= returns - leaves;

    month.vacation_hours = std::max(whole(days * tnm.hrs_dia), 0);
    trace(" LOC:DIAVAC ", month.vacation_hours, " wHrsPgd$ ", month.hours_paid);
}

// Whether the vacation was paid in the month before. Only the employee's oldest vacation payment is looked at.
bool Withholding::buscarpagvac() const {
    const auto payments = db.query<Text<4>, Text<2>>(
        "SELECT ANO, MES FROM ACU WHERE EMPLEADO = ? AND CONCEPTO = ? ORDER BY ANO, MES, PERIODO, CNSACU", emp.empleado,
        keys.text<4>("CptVac"));
    if (payments.empty()) return false;
    const auto& [paid_year, paid_month] = payments.front();
    const Day before = Day::of(whole(glo.ano.number()), whole(glo.mes.number()), 1) - 1;
    return paid_year.number() == before.year() && paid_month.number() == before.month();
}

}  // namespace kavro::withholding
