/*
 * Stores one result as two movements, the part worth the legal minimum and the remainder, or
 * answers false before storing anything.
 */
#include "policies/common/statute.hpp"
#include "policies/ordinary/keys.hpp"
#include "policies/ordinary/ordinary.hpp"
#include "shared/guards.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/storing.hpp"

KAVRO_KEYS_READ_HERE(minimum_wage_split);

namespace kavro::ordinary {

MinimumWageSplit::MinimumWageSplit(const Keys& keys, Rounding rounding)
    : pagar_smin{keys.text<4>("PagarSMin")}, cpto_rmin{keys.text<4>("CptoRMin")}, rounding_{rounding} {}

bool MinimumWageSplit::pagarsmin(Context& ctx, const Tracer& trace, Day period_end) const {
    if (!pagar_smin.is("S") || ctx.vsy.sal_min_lega <= 0 || cpto_rmin.blank()) return false;

    Globals& glo = ctx.glo;
    // A minimum of 1000 over a 200-hour month gives 5 an hour, so 40 hours come to 200. This reads
    // f_final before period_end replaces it below.
    double minimum = ctx.vsy.sal_min_lega / statute::hours_of_a_month(glo.f_final) * glo.w_hrs_liq;
    if (rounding_ == Rounding::units) {
        minimum = round_to(minimum, 1);
        glo.w_vlr_liq = round_to(glo.w_vlr_liq, 1);
    }
    const double remainder = glo.w_vlr_liq - minimum;
    trace(" LOC:MINIMO ", minimum, " LOC:RETOSAL ", remainder);
    if (!exceeds(remainder, 0)) return false;

    glo.f_final = period_end;
    glo.w_vlr_liq = minimum;
    vosk::o_mvtliq(ctx);

    const OtherConcept other{ctx, cpto_rmin};
    glo.w_vlr_liq = remainder;
    // The first movement already carries the hours, so none are counted twice.
    glo.w_hrs_liq = 0;
    vosk::o_mvtliq(ctx);
    return true;
}

}  // namespace kavro::ordinary
