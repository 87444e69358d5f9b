// Recording mode "A": hours reported for an activity are valued at what the employee's liquidated hours cost, overtime
// first, and stored under their own concepts. The formula's own result is dropped.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"

namespace kavro::formula {
namespace {

// A movement whose hours give the rate.
struct LiquidatedHours {
    double rate = 0;     // value of one hour
    double pending = 0;  // hours that no novelty has taken yet
};

// CARGA_QNOV: every novelty row of the grouping's concepts.
std::vector<const NoveltyRow*> carga_qnov(const Formula& f, std::string_view grouping) {
    std::vector<const NoveltyRow*> novelties;
    for (const CadRow& member : vosk::grouping_members(f.ctx, grouping)) {
        for (const NoveltyRow& novelty : f.glo.tab_n) {
            if (novelty.concepto == member.concepto) novelties.push_back(&novelty);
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
void store(const Formula& f, const NoveltyRow& novelty, double value) {
    f.tbn = novelty;
    f.glo.tbw = {novelty.n_prestamo, novelty.cuota_p, novelty.cpto_asoc};
    f.glo.w_ccosto = novelty.ccosto;
    f.post(novelty.concepto, f.tbc.tipo, value, novelty.horas);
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
    for (const NoveltyRow* novelty : novelties) {
        const double value = revisa_mlq(liquidated, novelty->horas);
        if (value > 0) store(formula, *novelty, value);
    }
}

}  // namespace kavro::formula
