// The solidarity fund keeps its first percent; what a high earner pays above that goes to the subsistence account.

#include "policies/social_security/lq67s_contribution/contribution.hpp"

namespace kavro::social_security {

void versiaplicasubsitencia(const Step& step, const Rates& rates) {
    if (!step.sheet.indfondo || step.glo.w_vlr_liq <= 0) return;
    const auto cptsubst = step.keys.text<4>("CptSubst");
    const double porcsubst = positive_or(step.keys.number("PorcSubst") / 100, 1);
    if (cptsubst.blank() || rates.total <= porcsubst) return;

    const double share = rates.on(step.w_bas_liq) - Rates{porcsubst}.on(step.w_bas_liq) - step.sheet.valorsubsant;
    step.trace(" PorcSubst ", porcsubst, " ValorSubsAnt$ ", step.sheet.valorsubsant, " Subsistencia ", share);
    if (share <= 0) return;
    step.post(cptsubst, share);
    add_contribution(step.glo, -share);
}

}  // namespace kavro::social_security
