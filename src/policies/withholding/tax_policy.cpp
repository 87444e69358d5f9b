/*
 * Starts the withheld value from zero or from the reported withholding, and tells whether a tax
 * may be computed at all. start_from_reported has to run before add_informed, which reads the
 * value and hours it saved in members.
 */
#include "policies/withholding/tax_policy.hpp"
#include "policies/withholding/keys.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/novelties.hpp"

KAVRO_KEYS_READ_HERE(tax_policy);

namespace kavro::withholding {

bool TaxPolicy::start_from_reported() {
    glo.w_vlr_liq = 0;
    glo.mlqbase = 0;
    glo.mlqpro_base = 0;
    reported_ = vosk::o_novrep(ctx) > 0;
    informed_value_ = glo.w_vlr_p;
    informed_hours_ = glo.w_hrs_p;
    if (reported_) {
        glo.w_vlr_liq += glo.w_vlr;
        glo.w_hrs_liq += glo.w_hrs;
    }
    return reported_;
}

bool TaxPolicy::is_due() const {
    // What an alias earns is taxed under the person's main code, unless that record is retired.
    if (!emp.idempleadoor.blank() && !keys.text<4>("PagAlias").is("S") && ctx.alias.estadoo != "R") {
        trace(" No liquidado por ser alias de ", emp.idempleadoor);
        return false;
    }
    return passes_conditioner();
}

void TaxPolicy::add_informed() const {
    // The value alone decides: informed hours that come with no positive value are left out too.
    if (!has_informed()) return;
    glo.w_vlr_liq += informed_value_;
    glo.w_hrs_liq += informed_hours_;
}

}  // namespace kavro::withholding
