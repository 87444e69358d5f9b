// A fund is deducted on a projected base, so a month may have deducted more than its contribution return then declared.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/social_security.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {

void verifiqueama(const Step& step) {
    Globals& glo = step.glo;
    glo.qgcig = 0;
    const AffiliationRow& affiliation = step.sheet.affiliation;
    if (!step.sheet.indfondo || affiliation.servicio.blank()) return;
    if (!vosk::o_conper(step.ctx, step.keys.whole("NConPerFnd"))) return;
    const auto cptreintegro = step.keys.text<4>("CptReintegro");
    const Text<4> agrupreintegro = step.keys.grouping("AgrupReintegro");
    if (cptreintegro.blank() || agrupreintegro.blank()) return;

    const Span last_month{(glo.f_i.first_of_month() - 1).first_of_month(), glo.f_i - 1};
    const double deducted = vosk::o_salpro(step.ctx, agrupreintegro, last_month.from, last_month.to);

    // The look-up leaves the declared value in qgcig: 0 for a month without a return, which is refunded in full.
    const EseRow* record = affiliation_record(step);
    vosk::o_ibcama(step.ctx, step.emp.docto_ident, affiliation.emp_ss, record != nullptr ? record->sucursal.view() : "",
                   affiliation.servicio, last_month.from, vosk::BasePer::day);
    step.trace(" Fondo del ", last_month.from, " al ", last_month.to, " Descontado ", deducted, " Autoliquidado ",
               glo.qgcig);
    if (deducted > glo.qgcig) step.policy.post(cptreintegro, earning, deducted - glo.qgcig, glo.w_hrs_liq);
}

}  // namespace kavro::social_security
