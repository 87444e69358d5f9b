/*
 * Adds up the loaded novelty rows of one concept into the glo.w_* totals, keeping reported and
 * informed rows apart and counting only the reported ones; the form without a code passes the
 * current concept row's.
 */
#include "vosk/novelties.hpp"

namespace kavro::vosk {

int o_novrep(Context& ctx, std::string_view concept_code) {
    auto& glo = ctx.glo;
    glo.w_vlr = glo.w_hrs = glo.w_vlr_p = glo.w_hrs_p = glo.w_hrs_basa = glo.w_hrs_basd = 0;

    const Text<4> code = concept_code;
    int reported = 0;
    for (const auto& row : glo.tab_n) {
        if (row.concepto != code) continue;
        if (row.is_reported()) {
            ++reported;
            glo.w_vlr += row.valor;
            glo.w_hrs += row.horas;
            // An undated row, like one dated on the change day, goes to w_hrs_basd.
            const bool before_change = row.f_novedad && row.f_novedad < glo.w_f_cambio;
            (before_change ? glo.w_hrs_basa : glo.w_hrs_basd) += row.horas;
        } else if (row.is_informed()) {
            glo.w_vlr_p += row.valor;
            glo.w_hrs_p += row.horas;
        }
    }
    return reported;
}

int o_novrep(Context& ctx) { return o_novrep(ctx, ctx.tbc.concepto); }

}  // namespace kavro::vosk
