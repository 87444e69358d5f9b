// Totals of the month held to a cap. The base grouping is the earnings.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/common/statute.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/withholding.hpp"

namespace kavro::formula {
namespace {

// A percentage as a fraction: the key's, else the withholding profile's, else the whole.
double share_of(double key_percent, double profile_percent) {
    return positive_or(key_percent, positive_or(profile_percent, 100)) / 100;
}

}  // namespace

// DED
Outcome BaseMethods::capped_deductions() {
    const double deductions = month_to_date(keys.grouping("Agrup_Cpt_DED"));
    if (deductions <= 0) return no_result;
    const double share = share_of(keys.number("PorcDed"), ctx.prf.prc_obl);
    return Base{std::min(deductions, month_to_date(agrup_cpt_ac) * share)};
}

// BONO: all of the bonus for whoever earns more than TopeSal, else what exceeds TopeBon.
Outcome BaseMethods::taxable_bonus() {
    const double salary_cap = keys.number("TopeSal");
    const double bonus_cap = keys.number("TopeBon");
    if (salary_cap <= 0 || bonus_cap <= 0) return no_result;

    const double earnings =
        without_benefits(month_to_date(agrup_cpt_ac),
                         positive_or(prestational_factor(ctx), statute::integral_prestational_factor(glo.f_final)));
    const double bonus = month_to_date(keys.grouping("Agrup_Cpt_BON"));
    if (earnings <= 0 || bonus <= 0) return no_result;
    return Base{earnings > salary_cap ? bonus : std::max(bonus - bonus_cap, 0.0)};
}

// EXCE
Outcome BaseMethods::exempt_share() {
    const auto deductions = keys.grouping("Agrup_Cpt_DED");
    const double cap = keys.number("TopeExc");
    if (deductions.blank() || cap <= 0) return no_result;

    const double taxable = month_to_date(agrup_cpt_ac) - month_to_date(deductions);
    return Base{std::min(taxable * share_of(keys.number("PorcExc"), ctx.prf.prc_ded), cap)};
}

}  // namespace kavro::formula
