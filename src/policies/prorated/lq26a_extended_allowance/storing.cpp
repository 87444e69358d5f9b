// Storing the extended allowance, its refund and a second allowance.

#include "vosk/storing.hpp"
#include "policies/prorated/lq26a_extended_allowance/allowance.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::prorated {

void ExtendedAllowance::store() {
    if (glo.w_vac != VacationState::none) {
        trace(" TBC:POL_PERIOD ", tbc.pol_period, " TBC:POL_RESTRIC ", tbc.pol_restric);
    }
    if (!passes_restriction()) return;

    if (ver_sal_bas_.is("O")) switch_to_other_concept();
    reliquida();
    if (glo.w_vlr_liq > 0) inhibit_payment(*this);
    if (glo.w_vlr_liq <= 0) return;

    if (!grb_horas_) glo.w_hrs_liq = 0;
    vosk::o_mvtliq(ctx);

    // Here the second allowance is a day's value, paid for the same share of the period as the first.
    if (!cpt_otro_subsidio_.blank() && otro_subsidio_ > 0 && vlr_sub_ != 0) {
        post(cpt_otro_subsidio_, tbc.tipo, otro_subsidio_ * glo.w_vlr_liq * tnm.dias_p / vlr_sub_, 0);
    }
}

// Above the cap the allowance goes to CptOtro. The keys that the following steps read are then that concept's.
void ExtendedAllowance::switch_to_other_concept() {
    const auto show = [&] {
        trace(" VerSalBas ", ver_sal_bas_, " LOC:PAGOTRO ", pays_other_, " Valor ", glo.w_vlr_liq, " CptOtro ",
              cpt_otro_, " Concepto ", tbc.concepto);
    };
    show();
    if (pays_other_ && !cpt_otro_.blank()) tbc.concepto = cpt_otro_;
    show();
}

// Takes an overpayment back as a deduction, when there is a concept for it. Either way the period pays nothing.
void ExtendedAllowance::devolucion(double value) {
    if (!cpto_dev_.blank()) {
        trace(" Devolucion por el concepto  ", cpto_dev_, " GLO:W_VLR_LIQ ", value);
        post(cpto_dev_, deduction, value, glo.w_hrs_liq);
    }
    glo.w_vlr_liq = 0;
}

}  // namespace kavro::prorated
