// Bases whose rate grows with the years of service (TAG).

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/averages.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

// The key TablaAntg replaces the payroll class's table for the rest of the concept.
const TagRow* seniority_row(const Formula& f, Day on) {
    if (const auto table = f.keys.text<4>("TablaAntg"); !table.blank()) f.glo.clase_antg = table;
    const int days_a_year = whole(positive_or(f.keys.number("Dias_antg"), 360));
    const TagRow* row = vosk::o_tbantg(f.ctx, on, f.emp.f_antiguedad, days_a_year);
    f.trace(" Tabla Antiguedad ", f.glo.clase_antg, " al ", on, " Valor ", row != nullptr ? row->var_antg_01 : 0);
    return row;
}

// ACUMULADOS_MEX: the year is six blocks of two months. These are the dates of the ordinary periods of the block before
// this one; an empty span when it has none.
Span previous_two_months(const Formula& f) {
    const auto block_of = [](const Text<4>& year, const Text<2>& month) {
        return 6 * whole(year.number()) + (whole(month.number()) - 1) / 2;
    };
    const int block = block_of(f.glo.ano, f.glo.mes) - 1;

    std::optional<Span> dates;
    for (const CalendarRow& row : f.glo.qcpr) {
        if (!row.tipo.is(f.emp.tipo_nom) || !row.clase.is(f.emp.clase_nom) || !row.tipoperiodo.blank()) continue;
        if (block_of(row.ano, row.mes) != block) continue;
        dates =
            dates ? Span{std::min(dates->from, row.f_ini), std::max(dates->to, row.f_fin)} : Span{row.f_ini, row.f_fin};
    }
    return dates.value_or(Span{Day{1}, Day{}});
}

// The anniversary when the period holds it, so that the service is a whole number of years; else the period's end.
Day anniversary_or_end(Day seniority, Span period) {
    const bool in_months = period.from.month() <= seniority.month() && seniority.month() <= period.to.month();
    const bool in_days = period.from.day() <= seniority.day() && seniority.day() <= period.to.day();
    return in_months && in_days ? Day::of(period.to.year(), seniority.month(), seniority.day()) : period.to;
}

// A member's own percentage is held between TopeMin and TopeMax, and is never more than the table allows.
double member_percentage(const Formula& f, double of_table) {
    if (!f.is_member() || f.ase.porcent <= 0) return of_table;

    const double raised = std::max(f.ase.porcent, positive_or(f.keys.number("TopeMin"), 5));
    return std::min({raised, positive_or(f.keys.number("TopeMax"), 7), of_table});
}

}  // namespace

// TAG
Outcome BaseMethods::seniority_share_of_reported() {
    const double value = reported(agrup_cpt_ac);
    if (value <= 0) return no_result;
    const TagRow* row = seniority_row(*this, glo.f_final);
    if (row == nullptr) return no_result;
    return Base{value * row->var_antg_01 / 100};
}

// BDM: the table gives days, each worth the salary plus the previous two months' pay over Factor.
Outcome BaseMethods::seniority_days_of_two_months() {
    const TagRow* row = seniority_row(*this, glo.f_final);
    if (row == nullptr) return no_result;
    const double pay = monthly_salary() + paid(agrup_cpt_ac, previous_two_months(*this));
    return Base{pay / positive_or(keys.number("Factor") / 100, 30) * row->var_antg_01};
}

// FOMR: a percentage of the salary of the period ("P") or of the month ("M").
Outcome BaseMethods::seniority_share_of_salary() {
    take_association();
    const TagRow* row = seniority_row(*this, anniversary_or_end(emp.f_antiguedad, period()));
    if (row == nullptr) return no_result;
    const double percent = member_percentage(*this, row->var_antg_01);

    auto tp_prim = keys.text<4>("Tp_Prim");
    if (tp_prim.blank()) tp_prim = row->tp_prim;
    if (!tp_prim.is("P", "M") || percent <= 0) return no_result;

    const double hours = tp_prim.is("P") ? period_hours() : tnm.hors_por_mes;
    return Base{salary_of(hours * vosk::o_factor(ctx)) * percent / 100};
}

}  // namespace kavro::formula
