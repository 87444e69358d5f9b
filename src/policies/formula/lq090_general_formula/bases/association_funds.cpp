// Contributions to employee funds and associations. The base grouping holds the extra contributions reported.

#include <algorithm>

#include "policies/common/statute.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/salary.hpp"

namespace kavro::formula {
namespace {

double extra_contribution(const Formula& f) { return std::max(f.reported(f.agrup_cpt_ac), 0.0); }

// The current membership's fixed value, and what was reported on top of it.
double contribution(const Formula& f) { return std::max(f.ase.vr_fijo, 0.0) + extra_contribution(f); }

// A fixed value is paid in two halves, unless a period conditioner keeps it for one period.
double instalment(const AseRow& ase) { return std::max(ase.cond_per > 0 ? ase.vr_fijo : ase.vr_fijo / 2, 0.0); }

// Whether more than TopeMes months of 30 days have passed from a day to the period's end.
bool has_matured(const Formula& f, Day since) {
    const Day end = f.glo.f_final;
    int days = end - since + 1;
    if (f.nom.calendario == "C") {
        days = commercial_number(end, MonthEnd::capped) - commercial_number(since, MonthEnd::capped) + 1
             + f.manejofebrero();
    }
    f.trace(" Dias ", days, " desde ", since);
    return days > positive_or(f.keys.number("TopeMes"), 36) * 30;
}

// The benefit is exempt up to Tope UVT for salaries of up to TopeSal UVT; beyond either it goes to OtroCpt. A year
// without UVT has no exemption. Its restriction is to treat the concept as an association's.
void classify_benefit(const Formula& f, double benefit) {
    const double cap = positive_or(f.keys.number("Tope"), statute::food_tickets_a_month(f.glo.f_final)) * f.uvt();
    const double salary_cap =
        positive_or(f.keys.number("TopeSal"), statute::food_tickets_salary(f.glo.f_final)) * f.uvt();
    const double salary = f.salary_of(f.tnm.hors_por_mes * vosk::o_factor(f.ctx));
    f.trace(" Valor ", benefit, " Tope ", cap, " Salario ", salary, " TopeSal ", salary_cap);

    f.tbc.pol_period = "LQ012";
    if (benefit > cap || salary > salary_cap) f.switch_to(f.target("OtroCpt"));
}

}  // namespace

// FOME: the second membership stands in for a first one without value. What is reported counts twice.
Outcome BaseMethods::fund_of_two_memberships() {
    take_association();
    const double extra = extra_contribution(*this);
    if (extra == 0 && !names_membership()) return no_result;

    double fixed = is_member() ? instalment(ase) : 0;
    if (fixed == 0 && find_membership(keys.text<4>("CptAsociacion2"), keys.text<4>("Asociacion2"))) {
        fixed = instalment(ase);
    }
    if (fixed == 0 && extra == 0) return no_result;
    return Base{fixed + 2 * extra};
}

// FOMF: the company matches the percentage Factor of the member's contribution, up to Tope.
Outcome BaseMethods::matched_fund() {
    take_association();
    if (!is_member()) return no_result;
    const double percent = positive_or(keys.number("Factor") / 100, 50);
    const double matched = std::min(contribution(*this) * percent / 100, positive_or(keys.number("Tope"), 40'000));

    if (has_matured(*this, ase.fecha_ini.date)) switch_to(target("OtroCpt"));
    if (matched <= 0) return no_result;
    return Base{matched};
}

// FOMM: the grouping's value, under OtroCpt for a senior employee and under OtroCpt2 for the others.
Outcome BaseMethods::fund_by_seniority() {
    const double value = current(agrup_cpt_ac);
    if (value <= 0) return no_result;

    const bool moved = has_matured(*this, emp.f_antiguedad) && switch_to(target("OtroCpt", "TipoCpt"));
    if (!moved) switch_to(target("OtroCpt2", "TipoCpt2"));
    return Base{value};
}

// ASOC: the grouping's pay only decides whether the member's value is paid.
Outcome BaseMethods::membership_value() {
    take_association();
    if (current(agrup_cpt_ac) <= 0 || !is_member()) return no_result;
    const double value = contribution(*this);
    if (value <= 0) return no_result;

    classify_benefit(*this, value);
    return Base{value};
}

// AUXI: the grouping's pay, classified by what was reported. It looks up no membership, so its restriction reads the
// one that the employee's earlier concepts left.
Outcome BaseMethods::membership_allowance() {
    const double value = current(agrup_cpt_ac);
    const double extra = extra_contribution(*this);
    if (value <= 0 || extra == 0) return no_result;

    classify_benefit(*this, extra);
    return Base{value};
}

}  // namespace kavro::formula
