// The deductions that an employee declares in worker variables, each as a month's amount.

#include <algorithm>

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/parameters.hpp"

namespace kavro::withholding {
namespace {

bool is_over_cap(double amount, double cap) { return cap > 0 && amount > cap; }

}  // namespace

// Interest on a housing or a student loan. It is prorated even when its cap has cut it.
Declared Withholding::interest_deduction(int variable, Key cap_key) const {
    Declared declared{variable, vosk::leervrbtrb(ctx, variable)};
    if (declared.amount <= 0) return declared;
    const double amount = proyecta_valor(declared.amount);
    const double cap = proyecta_tope(uvt_cap(cap_key, statute::loan_interest_a_month(glo.f_final)));
    declared.applied = prorated_declared(is_over_cap(amount, cap) ? cap : amount);
    return declared;
}

Declared Withholding::prepaid_health_deduction() {
    Declared declared{ctx.prf.vrb_sld, vosk::leervrbtrb(ctx, ctx.prf.vrb_sld)};
    if (declared.variable <= 0) return declared;

    double amount = declared.amount;
    // The mandatory contribution then shares this cap, and is no longer deducted on its own.
    if (keys.text<5>("TipVarSal").is("I") && health.declared > 0) {
        amount += health.declared;
        health.deduction = 0;
    }
    if (amount <= 0) return declared;

    amount = proyecta_valor(amount);
    const double cap = second_stage(proyecta_tope(uvt_cap("TopSalud", statute::prepaid_health_a_month(glo.f_final))));
    declared.applied = is_over_cap(amount, cap) ? cap : prorated_declared(amount);
    return declared;
}

Declared Withholding::dependents_deduction() const {
    const int variable = keys.whole("PRF:Vrb_Dep");
    const double declared = vosk::leervrbtrb(ctx, variable);
    if (declared <= 0) return {variable};

    const bool old_rule = under_rules_of_2022() || keys.text<4>("DepResAnt").is("S");
    const Capped monthly = old_rule ? dependents_to_2022(declared) : dependents_from_2023(declared);
    const double hours = spread == Spread::by_all_hours ? month.hours_paid : hours_up_to_a_month();
    const double cap = second_stage(proyecta_tope(monthly.cap, hours));

    if (is_over_cap(monthly.amount, cap)) return {variable, monthly.amount, cap};
    const bool is_amount = keys.text<5>("TipValorDep").is("V");
    return {variable, monthly.amount, is_amount ? prorated_declared(monthly.amount) : monthly.amount};
}

// A share of the gross income. Unless it holds an amount, the variable only says that there are dependents.
Capped Withholding::dependents_to_2022(double declared) const {
    const double share = positive_or(keys.number("PorcDep") / 100, statute::dependents_share(glo.f_final));
    return {.amount = keys.text<5>("TipValorDep").is("V") ? declared : income.gross * share,
            .cap = uvt_cap("TopDepend", statute::dependents_a_month(glo.f_final))};
}

// So much for each dependent. An amount of 32 UVT is the earlier flat one, whatever their number.
Capped Withholding::dependents_from_2023(double declared) const {
    const double a_month = statute::one_dependent_a_month(glo.f_final);
    const double each =
        positive_or(keys.number("TopDepend"), keys.text<4>("TopDepAnual").is("S") ? a_month / 12 : a_month);
    const bool flat = each == statute::dependents_a_month(glo.f_final);
    const double amount = (flat ? 1 : std::min(declared, statute::most_dependents(glo.f_final))) * each * uvt;
    const double share = positive_or(keys.number("PorcDep") / 100, 1);
    return {.amount = amount, .cap = share == 1 ? amount : income.gross * share};
}

// The second stage of the health and dependents caps.
double Withholding::second_stage(double cap) const {
    const bool skipped =
        spread == Spread::by_hours_closed || spread == Spread::by_all_hours || spread == Spread::by_all_hours_once;
    return skipped && options.single_stage_caps ? cap : proyecta_tope_dep(cap);
}

// The period's share of an amount that has been through its cap.
double Withholding::prorated_declared(double monthly) const {
    switch (spread) {
        case Spread::by_hours:
        case Spread::by_hours_closed: return prorated(monthly, hours_up_to_a_month());
        case Spread::by_month_hours: return for_month_so_far(monthly);
        case Spread::whole_for_table: return by_table() ? monthly : prorated(monthly, month.hours_paid);
        case Spread::none: return 0;
        case Spread::by_position: return prorated_by_position(monthly);
        default: return monthly;  // not spread, or spread before the cap
    }
}

void Withholding::summarise_declared() {
    summarise(" Vivienda ", housing.applied, housing.variable);
    summarise(" Salud ", prepaid_health.applied, prepaid_health.variable);
    summarise(" Dependientes ", dependents.applied, dependents.variable);
}

// The research benefit has no cap of its own, and stays outside the overall one.
void RecordedWithholding::varinvest() {
    research.amount = vosk::leervrbtrb(ctx, keys.whole("PRF:Vrb_Invest"));
    if (research.amount > 0) research.applied = prorated_declared(research.amount);
}

void RecordedWithholding::vartrabajador() {
    if (!takes_declared()) return;
    housing = interest_deduction(ctx.prf.n_var_trab, "TopVivienda");
    grabar_acu_var(housing, "CptVarVivi", "CptDevVarVivi", "AgrupVarVivi");
    prepaid_health = prepaid_health_deduction();
    grabar_acu_var(prepaid_health, "CptVarSal", "CptDevVarSal", "AgrupVarSal");
    dependents = dependents_deduction();
    grabar_acu_var(dependents, "CptVarDep", "CptDevVarDep", "AgrupVarDep");
    student_loan = interest_deduction(keys.whole("PRF:Vrb_Icetex"), "TopIcetex");
    grabar_acu_var(student_loan, "CptVarIcetex", "CptDevVarIcetex", "AgrupVarIcetex");

    recorded.research = research.applied;
    summarise_declared();
    summarise(" Icetex ", student_loan.applied, student_loan.variable);
}

// Brings the month's postings of a deduction to what was applied. It takes all three keys.
void RecordedWithholding::grabar_acu_var(const Declared& declared, Key code, Key refund_code, Key grouping) const {
    if (declared.applied <= 0) return;
    const Text<4> posting = keys.text<4>(code);
    const Text<4> refund = keys.text<4>(refund_code);
    const Text<20> posted = keys.text<20>(grouping);
    if (posting.blank() || refund.blank() || posted.blank()) return;
    post_difference(declared.applied - posted_in_month(posted), deduction, posting, refund);
}

}  // namespace kavro::withholding
