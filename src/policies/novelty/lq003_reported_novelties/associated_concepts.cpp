// An instalment or a saving may be charged against one earning, such as a bonus, instead of the ordinary pay.

#include <algorithm>

#include "policies/novelty/lq003_reported_novelties/reported_novelties.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/loans.hpp"

namespace kavro::novelty::reported {
namespace {

struct AssociatedPay {
    double paid = 0;  // in this period
    double left = 0;  // after what other concepts have charged against it
};

AssociatedPay ve_cpto_asoc(Context& ctx, const Text<4>& associated) {
    double paid = 0;
    double charged = 0;
    for (const PeriodMovement& movement : period_movements(ctx)) {
        if (movement.concepto == associated) {
            paid += movement.valor;
        } else if (movement.cpto_asoc == associated && movement.estado.blank()) {
            charged += movement.valor;
        }
    }
    return {paid, std::max(0.0, paid - charged)};
}

// The loan's instalment that the row stands for, unless it is already paid.
const LibRow* hallarasclib(Context& ctx, const NoveltyRow& row) {
    return find_row(rows_of<LibRow>(ctx), [&](const LibRow& instalment) {
        const bool paid = instalment.acum_pag > 0 && instalment.acum_pag >= instalment.valor;
        return instalment.n_prestamo == row.n_prestamo && instalment.cuota_p.number() == row.cuota_p.number()
            && instalment.cpto_asoc == row.cpto_asoc && !paid;
    });
}

bool is_savings_concept(Context& ctx) {
    const CptRow* row =
        find_row(all_rows<CptRow>(ctx), [&](const CptRow& cpt) { return cpt.concepto == ctx.tbc.concepto; });
    return row != nullptr && row->mod_ahorro == "S";
}

}  // namespace

double associated_value(const Routine& policy, const NoveltyRow& row) {
    const AssociatedPay pay = ve_cpto_asoc(policy.ctx, row.cpto_asoc);
    if (pay.left <= 0) return 0;

    if (policy.tbc.mod_prest != "S") {
        const bool percentage = policy.keys.text<4>("AhePorc").is("S") && is_savings_concept(policy.ctx);
        return percentage ? pay.left * row.valor / 100 : row.valor;
    }
    const LibRow* instalment = hallarasclib(policy.ctx, row);
    const bool percentage = instalment != nullptr && instalment->val_por == "P";
    return std::min(pay.left, percentage ? pay.paid * positive_or(row.valor, instalment->porcent) / 100 : row.valor);
}

}  // namespace kavro::novelty::reported
