/*
 * Keeps the entity, service and "U" mark read once from a concept's keys, and matches them against
 * either the loaded affiliations or the ESE rows.
 */
#include "policies/common/wanted_affiliation.hpp"

#include "policies/common/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/social_security.hpp"

KAVRO_KEYS_READ_HERE(wanted_affiliation);

namespace kavro {

WantedAffiliation::WantedAffiliation(const Keys& keys)
    : essepr_{keys.text<Entity::width>("EssEpr")},
      esssrv_{keys.text<Service::width>("EssSrv")},
      tpplt_{keys.text<1>("TpPlt")} {}

const AffiliationRow* WantedAffiliation::matricula(const Context& ctx) const {
    return find_row(ctx.qese, [this](const AffiliationRow& row) {
        // "U" waives only the entity; the service has to match in both cases.
        return row.servicio.is(esssrv_) && (tpplt_.is("U") || row.emp_ss.is(essepr_));
    });
}

bool WantedAffiliation::is_in_ese(Context& ctx) const {
    // Compares with ==, not with is() as matricula does, so the same keys can fit there and fail
    // here.
    return std::ranges::any_of(rows_of<EseRow>(ctx), [this](const EseRow& row) {
        return row.servicio == esssrv_ && (tpplt_ == "U" || row.emp_ss == essepr_);
    });
}

}  // namespace kavro
