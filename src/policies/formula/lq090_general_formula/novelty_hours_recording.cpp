// Recording mode "A": hours reported for an activity are valued at what the employee's liquidated hours cost, overtime
// first, and stored under their own concepts. The formula's own result is dropped.

#include <algorithm>

#include "policies/common/novelty_rows.hpp"
#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/tables/concepts.hpp"
#include "vosk/totals.hpp"

namespace kavro::formula {
namespace {

// A movement whose hours give the rate.
struct LiquidatedHours {
    double rate = 0;     // value of one hour
    double pending = 0;  // hours that no novelty has taken yet
};

// A reported row to value, and the loan, instalment and associated concept that its movement is charged to.
struct ReportedHours {
    const NoveltyRow* row;
    const NoveltyRow* charged_to;
};

// CARGA_QNOV: for each concept of the grouping, its first row and those that follow it with the same loan, instalment
// and cost centre. Rows past a change are not valued. Each collected row is charged as the first one is.
std::vector<ReportedHours> carga_qnov(const Formula& f, std::string_view grouping) {
    const auto same_charge = [](const NoveltyRow& first, const NoveltyRow& row) {
        return same_cost_centre_and_loan(first, row) && first.cuota_p == row.cuota_p;
    };
    std::vector<ReportedHours> novelties;
    for (const CadRow& member : vosk::grouping_members(f.ctx, grouping)) {
        const NoveltyRows rows = novelty_rows(f.ctx, member.concepto);
        for (const NoveltyRow& row : rows) {
            if (!same_charge(rows.front(), row)) break;
            novelties.push_back({&row, &rows.front()});
        }
    }
    return novelties;
}

// CARGA_QAGR: the movements with hours of each grouping in turn, by concept.
std::vector<LiquidatedHours> carga_qagr(const Formula& f, std::initializer_list<Text<4>> groupings) {
    const std::vector<StoredMovement> movements = f.stored_movements();
    std::vector<LiquidatedHours> liquidated;
    for (const Text<4>& grouping : groupings) {
        for (const CadRow& member : vosk::grouping_members(f.ctx, grouping)) {
            for (const StoredMovement& movement : movements) {
                if (movement.concepto != member.concepto || movement.horas <= 0) continue;
                liquidated.push_back({movement.valor / movement.horas, movement.horas});
            }
        }
    }
    return liquidated;
}

// REVISA_MLQ: the value of some hours, which are used up. Hours beyond all those liquidated are worth nothing.
double revisa_mlq(std::vector<LiquidatedHours>& liquidated, double hours) {
    double value = 0;
    for (LiquidatedHours& source : liquidated) {
        if (hours <= 0) break;
        const double taken = std::min(source.pending, hours);
        value += source.rate * taken;
        source.pending -= taken;
        hours -= taken;
    }
    return value;
}

// The writer takes dates and organisational fields from the current novelty row.
void store(const Formula& f, const ReportedHours& novelty, double value) {
    const NoveltyRow& first = *novelty.charged_to;
    f.tbn = *novelty.row;
    f.glo.tbw = {first.n_prestamo, first.cuota_p, first.cpto_asoc};
    f.glo.w_ccosto = first.ccosto;
    f.post(novelty.row->concepto, f.tbc.tipo, value, novelty.row->horas);
}

}  // namespace

void agrupacion(const Formula& formula) {
    formula.glo.w_vlr_liq = 0;
    formula.glo.w_hrs_liq = 0;
    const auto overtime = formula.keys.grouping("AgrupDisHEXT");
    const auto novelties = carga_qnov(formula, formula.keys.grouping("AgrupNovedades"));
    if (overtime.blank() || novelties.empty()) return;

    auto liquidated = carga_qagr(formula, {overtime, formula.keys.grouping("AgrupDisORD")});
    if (liquidated.empty()) formula.trace(" NO EXISTEN CONCEPTOS DE HORAS EXTRAS U ORDINARIO LIQUIDADOS");
    for (const ReportedHours& novelty : novelties) {
        const double value = revisa_mlq(liquidated, novelty.row->horas);
        if (value > 0) store(formula, novelty, value);
    }
}

}  // namespace kavro::formula
