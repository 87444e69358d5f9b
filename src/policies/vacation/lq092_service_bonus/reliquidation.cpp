// Liquidating a bonus again: only the difference from what was paid is due.

#include <algorithm>

#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq092_service_bonus/service_bonus.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq092);

namespace kavro::vacation::lq092_service_bonus {

// An overpayment is deducted whole under the concept CPto_RLq, unless it is within TopeVlrRlq. The hours stay those of
// the bonus either way.
void ServiceBonus::reliquidate() {
    auto [from, to] = earlier_payments_;
    if (from) from = std::max(from, emp.f_antiguedad);
    const double paid = vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_RlqP"), from, to);
    trace(" Reliquida GLO:w_Vlr_Liq ", glo.w_vlr_liq, " Pagado ", paid, " del ", from, " al ", to);
    if (paid <= 0) return;

    // The same bonus worked out twice may differ in its last bits, and that is no movement.
    glo.w_vlr_liq = denoised(glo.w_vlr_liq - paid);
    const auto deduction_concept = keys.text<4>("CPto_RLq");
    if (glo.w_vlr_liq >= 0 || deduction_concept.blank()) return;

    const double overpaid = -glo.w_vlr_liq;
    if (overpaid <= keys.number("TopeVlrRlq")) {
        trace(" Valor ", overpaid, " No pagado por tbc:TopeVlrRlq");
        glo.w_vlr_liq = 0;
        return;
    }
    glo.w_vlr_liq = overpaid;
    tbc.tipo = deduction;  // for the storing step
    tbc.concepto = deduction_concept;
}

}  // namespace kavro::vacation::lq092_service_bonus
