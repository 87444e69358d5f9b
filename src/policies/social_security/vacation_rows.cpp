/*
 * Reads the employee's VAC rows for the month as a single vacation and counts its days.
 * tomarvacmes filters the rows through qualifies and reduces them to two dates, on which both day
 * counts of MonthLeave then work. The result holds pointers to the rows, not copies, so they must
 * outlive it.
 */
#include "policies/social_security/vacation_rows.hpp"

#include "shared/rows.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"

#include <algorithm>
#include <utility>

namespace kavro::social_security {
namespace {

bool qualifies(const Globals& glo, const VacRow& row, VacationRows which) {
    // A return on the month's first day still qualifies, though it leaves no vacation day in the
    // month.
    if (row.estado < "1" || row.f_reg_r < glo.f_i || row.f_sal_r > glo.f_f) return false;

    // A period that pays a later month's vacation in advance looks at no other.
    const bool leaves_by_month_end = glo.f_sal_r <= glo.f_f;
    switch (which) {
        case VacationRows::approved: return leaves_by_month_end;
        case VacationRows::not_closed: return leaves_by_month_end && row.estado != "3";
        case VacationRows::paid: return leaves_by_month_end && row.estado > "1";
        case VacationRows::to_be_paid: return row.estado == "1";
    }
    return false;
}

}  // namespace

int MonthLeave::days_in_month(const Context& ctx) const {
    return payroll_days(ctx, Span{leaves, back - 1}.within({ctx.glo.f_i, ctx.glo.f_f}));
}

int MonthLeave::days_in_period(const Globals& glo) const {
    const Span period{glo.f_inicial, glo.f_final};
    // In a period from the 1st to the 15th, a departure on the 10th gives 6 days and a return on
    // the 10th gives 9.
    return (period.holds(leaves) ? period.to - leaves + 1 : 0) + (period.holds(back) ? back - period.from : 0);
}

MonthLeave tomarvacmes(const Routine& policy, VacationRows which) {
    MonthLeave vacation{policy.glo.f_sal_r, policy.glo.f_reg_r};
    auto& rows = vacation.rows;
    for (const VacRow& row : rows_of<VacRow>(policy.ctx)) {
        if (qualifies(policy.glo, row, which)) rows.push_back(&row);
    }
    if (rows.empty()) return vacation;

    // The sort below goes by year and number, so its first row need not have the earliest
    // departure.
    const Day earliest = std::ranges::min(rows, {}, &VacRow::f_sal_r)->f_sal_r;
    std::ranges::sort(rows, {}, [](const VacRow* row) { return std::pair{row->ano, row->cns}; });
    vacation.leaves = which == VacationRows::to_be_paid ? rows.back()->f_sal_r : earliest;
    vacation.back = rows.back()->f_reg_r;
    policy.trace(" TOMARVACMES Registros ", rows.size(), " FchSalVac$ ", vacation.leaves, " FchRegVac$ ",
                 vacation.back);
    return vacation;
}

int payroll_days(const Context& ctx, Span span) {
    const bool commercial = ctx.nom.calendario.is("C") || ctx.vsy.s_sys_11.is("C");
    // An empty span goes to days(), so commercial_days only gets dates in order.
    return commercial && !span.empty() ? commercial_days(span.from, span.to) : span.days();
}

}  // namespace kavro::social_security
