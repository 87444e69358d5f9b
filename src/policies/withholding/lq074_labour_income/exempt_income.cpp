// The exempt part of labour income: the company's percentage of what the deductions leave, up to a cap.

#include <algorithm>

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::withholding {
// True when the percentage was applied. With ExcFijo the whole cap comes off the base instead, and nothing is recorded.
bool Withholding::apply_exempt_income(double cap) {
    exempt.cap = cap;
    if (keys.text<4>("ExcFijo").is("S")) {
        if (cap > 0) base = std::max(base - cap, 0.0);
        return false;
    }
    salarioexcento();
    return true;
}

// The percentage rule.
void Withholding::salarioexcento() {
    exempt.base = base;
    exempt.uncapped = base * (1 - taxed_share);

    if (month.hours_paid == 0 && own_keys.text<4>("ProyTopSExc").is("CD")) month.hours_paid = tnm.dias_p * tnm.hrs_dia;
    // The other codes of the first stage prorate by hours, which the second stage does too.
    exempt.cap = proyecta_tope_dep(spread == Spread::by_periods ? proyecta_tope(exempt.cap) : exempt.cap);
    exempt.applied = std::min(exempt.uncapped, exempt.cap);
    if (options.exempt_leaves_base) base -= exempt.applied;

    trace(" SlrExc$ ", exempt.applied, " Tope ", exempt.cap);
    add_summary_line({" Salario Excento ", "", "", exempt.applied});
}

void RecordedWithholding::mantopemaxexc() {
    if (!keys.text<1>("MnjTopExc").is("", "S")) return;
    const bool yearly = tipded.is_exactly("TA", "E");
    // The earlier rules' cap is a month's, which a yearly cap takes as it stands; that of 2023 is a year's.
    const Day day = day_of_rules();
    const double since_2023 = yearly ? statute::exempt_a_year(day) : statute::exempt_a_year(day) / 12;
    const double full = uvt_cap("TopeExc", under_rules_of_2022() ? statute::exempt_a_month(day) : since_2023);
    const Cap cap = yearly ? left_of_year(full, "Agrup_Cpt_Exc") : Cap{full};

    if (apply_exempt_income(cap.amount)) {
        post_auxiliary(keys.text<4>("Grab_Exento"), deduction, exempt.applied - cap.posted_in_month);
    } else {
        exempt = {};
    }
}

}  // namespace kavro::withholding
