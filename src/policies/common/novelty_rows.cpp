/*
 * Finds the stretch of loaded novelty rows that belongs to one concept and copies a chosen row
 * into the context's registers for the policies to work on.
 */
#include "policies/common/novelty_rows.hpp"

#include <algorithm>

namespace kavro {

NoveltyRows novelty_rows(const Context& ctx, std::string_view concept_code) {
    const auto& rows = ctx.glo.tab_n;
    const auto of_concept = [&](const NoveltyRow& row) { return row.concepto == concept_code; };
    const auto first = std::find_if(rows.begin(), rows.end(), of_concept);
    // The span ends at the first row of another concept, so later rows of this one are left out;
    // no match gives an empty span.
    return {first, std::find_if_not(first, rows.end(), of_concept)};
}

NoveltyRows novelty_rows(const Context& ctx) { return novelty_rows(ctx, ctx.tbc.concepto); }

void make_current(Context& ctx, const NoveltyRow& row) {
    ctx.tbn = row;
    ctx.glo.w_ccosto = row.ccosto;
    ctx.glo.tbw.n_prestamo = row.n_prestamo;
}

void default_percentage_from_factor(Context& ctx) {
    double& percentage = ctx.tbn.porcentaje;
    // A factor below 1 would give a negative surcharge, so 0.8 yields 0, not -20.
    if (percentage <= 0) percentage = std::max(0.0, denoised((ctx.tbc.factor - 1) * 100));
}

}  // namespace kavro
