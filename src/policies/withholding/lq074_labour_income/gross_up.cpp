// When the employer bears the tax.

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/totals.hpp"

namespace kavro::withholding {

// An allowance that covers the tax is itself taxable. The tax is computed again, once, on the base with the allowance
// and the first tax, and the increase is paid as more allowance. False when there is nothing to gross up.
bool Withholding::grossup() {
    if (is_reported()) return false;  // it comes without a base, so only the allowance would be taxed
    const Text<4> allowance_code = keys.text<4>("CptAuxilio");
    if (allowance_code.blank()) return false;
    const double allowance = vosk::o_baselq(ctx, keys.grouping("AgrupCptAuxilio"));
    if (allowance <= 0) return false;

    const double first_tax = glo.w_vlr_liq;
    base = glo.mlqbase + allowance + first_tax;
    salarioexcento();
    const std::optional<double> tax = tax_on_enlarged_base();
    // A tax that cannot be computed again stands as it was.
    glo.w_vlr_liq = tax.value_or(first_tax);
    if (!tax) return false;

    glo.mlqbase = base;
    if (*tax > 0) store_rounded();
    glo.mlqbase = 0;
    glo.mlqpro_base = 0;
    post_auxiliary(allowance_code, earning, *tax - first_tax);
    glo.w_vlr_liq = 0;
    return true;
}

// Also sets the rate that is stored with it. Earlier withholdings and the tax on bonuses play no part.
std::optional<double> Withholding::tax_on_enlarged_base() {
    if (by_percentage()) {
        glo.mlqpro_base = emp.porc_rfte;
        return base * emp.porc_rfte / 100;
    }
    glo.w_vlr_liq = 0;
    if (!uses_ordinary_table() || !tablaproce1(base)) return std::nullopt;
    glo.mlqpro_base = marginal_rate;
    return glo.w_vlr_liq;
}

// The assumed withholding: an earning of the amount just withheld. Its grouping only switches it on.
void Withholding::rfteasumida() const {
    if (!keys.grouping("AgrupRtfAsum").blank()) post_auxiliary(keys.text<4>("CptRtfAsum"), earning, glo.w_vlr_liq);
}

}  // namespace kavro::withholding
