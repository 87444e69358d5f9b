// LQ022: the reported value is a rate for each hour, or each Vlr_1 hours, of a grouping. No restriction applies.

#include "policies/policy.hpp"
#include "policies/rates/keys.hpp"
#include "vosk/novelties.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq022);

namespace kavro::rates {

void lq022(Context& ctx) {
    if (vosk::o_novrep(ctx) <= 0) return;
    const Policy policy{ctx};
    if (!policy.passes_conditioner()) return;

    Globals& glo = ctx.glo;
    const double hours = vosk::o_baselq(ctx, policy.keys.grouping("Agrup_CPT_BH"), vosk::Total::hours);
    glo.w_vlr_liq = glo.w_vlr * hours / positive_or(policy.keys.number("Vlr_1"), 1) + glo.w_vlr_p;
    if (glo.w_vlr_liq > 0) vosk::o_mvtliq(ctx);
}

}  // namespace kavro::rates
