// Concepts that are paid in some periods only: how far back they look, and what the month has already paid.

#include "policies/prorated/day_proration/day_proration.hpp"
#include "policies/prorated/keys.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(day_proration);

namespace kavro::prorated {

void DayProration::condicionador() {
    if (n_con_per == 0 && row_conditioner <= 0) return;
    const int conditioner = n_con_per != 0 ? n_con_per : row_conditioner;
    const auto check = keys.text<4>("VerificaConper");
    const bool holds = vosk::o_conper(ctx, conditioner);
    trace(" LOC:CONDPER ", conditioner, " VerificaConper ", check, " O_CONPER ", holds);

    // "N" widens the search in every period, and "E" in those where the conditioner fails.
    bool widens = true;
    if (check.is("E")) {
        widens = !holds;
    } else if (!check.is("N")) {
        widens = holds || (rules_.conditioner_restricts && restricciovac());
    }
    if (widens) window = widened_search(*this, window);
}

bool DayProration::revisames() {
    refund_due = false;
    if (!review.is("M")) return true;

    paid_in_month = vosk::o_salpro(ctx, agrup_pago, glo.f_i, glo.f_inicial);
    window = month_of(glo);
    buscarausvacinc();
    refund_due = not_paid.total() > 0;

    const bool goes_on = paid_in_month > 0 && refund_due;
    trace(" Revisames ", review, " AgrupPago ", agrup_pago, " Wvlrpagado$ ", paid_in_month, " RstDia# ",
          not_paid.total(), " exit# ", !goes_on, " DEVOL# ", refund_due);
    return goes_on;
}

}  // namespace kavro::prorated
