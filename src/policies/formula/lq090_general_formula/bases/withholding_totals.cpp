// Withholding tax that other concepts have worked out. Where there are two regimes, the transitional and the minimum,
// the month owes the higher; the three methods that compare them differ in how they settle what was withheld before:
//
//                       RETA                  RETP                          RETF
//   withheld before     Agrup_Cpt_Pag         each regime's closed periods  Agrup_Cpt_PagT and Agrup_Cpt_PagM
//   by the loser        counts                refunded when it is the more  refunded
//   too much of it      the concept refunds   a posting refunds             a posting refunds
//   change of procedure ignored               refunded                      ignored

#include <tuple>
#include <utility>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/totals.hpp"

namespace kavro::formula {
namespace {

// One regime's withholding. Only the signs of its grouping count, not the percentages.
struct Regime {
    double closed = 0;      // in the month's closed periods
    double total = 0;       // in those and this one
    double base = 0;        // summed over this period's movements, whatever their sign
    double percentage = 0;  // likewise
};

// How one regime is settled.
struct Side {
    Target withholding;  // the concept under which it is withheld
    Target refund;       // the one under which it is given back
    double withheld;     // earlier in the month
};

class Comparison {
public:
    Comparison(const Formula& formula, const Text<4>& transitional_grouping, const Text<4>& minimum_grouping)
        : f{formula} {
        transitional = base_retencion(transitional_grouping);
        minimum = base_retencion(minimum_grouping);
        f.trace(" Retencion Transitoria ", transitional.total, " Retencion Minima ", minimum.total);
    }

    // A tie goes to the minimum.
    bool transitional_wins() const { return denoised(transitional.total - minimum.total) > 0; }

    // The higher total. Its base and percentage go with the movements stored from now on.
    double take_higher() const {
        const Regime& higher = transitional_wins() ? transitional : minimum;
        f.glo.mlqbase = higher.base;
        f.glo.mlqpro_base = higher.percentage;
        return higher.total;
    }

    // PAGOSACU: the last concept of a grouping that withheld in the month's closed periods.
    Text<4> pagosacu(const Text<4>& grouping) const {
        Text<4> last;
        for (const auto& [concepto, valor] : closed_) {
            for (const CadRow& member : vosk::grouping_members(f.ctx, grouping)) {
                if (member.concepto == concepto && member.signo == "+") last = concepto;
            }
        }
        return last;
    }

    Regime transitional;
    Regime minimum;

private:
    // BASE_RETENCION: a regime from the concepts of its grouping.
    Regime base_retencion(const Text<4>& grouping) const {
        Regime regime;
        for (const CadRow& member : vosk::grouping_members(f.ctx, grouping)) {
            const double sign = member.signo == "+" ? 1 : -1;
            for (const StoredMovement& movement : current_) {
                if (movement.concepto != member.concepto) continue;
                regime.total += sign * movement.valor;
                regime.base += movement.base;
                regime.percentage += movement.por_base;
            }
            for (const auto& [concepto, valor] : closed_) {
                if (concepto == member.concepto) regime.closed += sign * valor;
            }
        }
        regime.total += regime.closed;
        return regime;
    }

    const Formula& f;
    std::vector<StoredMovement> current_ = f.stored_movements();
    std::vector<std::tuple<Text<4>, double>> closed_ = closed_of_month();

    // The month's history goes by the period that it belongs to, and not by its pay date. An earlier period of the
    // month that is not closed yet is missing from it, which the run's report tells.
    std::vector<std::tuple<Text<4>, double>> closed_of_month() const {
        f.ctx.report.read_month_history();
        return f.db.query<Code<4>, double>(
            "SELECT CONCEPTO, VALOR FROM ACU WHERE EMPLEADO = ? AND ANO = ? AND MES = ? ORDER BY CNSACU",
            f.emp.empleado, f.glo.ano, f.glo.mes);
    }
};

Outcome withhold(double amount) { return amount > 0 ? Outcome{Base{amount}} : no_result; }

// What is still to withhold; nothing when too much was withheld, which is refunded at once.
std::optional<double> net_of(const Formula& f, double total, double withheld, const Target& refund) {
    const double balance = denoised(total - withheld);
    if (balance >= 0) return balance;
    f.post_to(refund, -balance);
    return std::nullopt;
}

// DEV_RET: refunds what the other procedure withheld, if the employee changed procedure in the month. The refund keys
// are those of the new procedure's concept. True when it did.
bool dev_ret(const Formula& f, const Text<4>& withheld_under, const Text<4>& procedure_1, const Text<4>& procedure_2,
             double withheld) {
    if (withheld_under.blank() || withheld_under == f.tbc.concepto) return false;
    const bool left_1 = withheld_under == procedure_1 && f.tbc.concepto == procedure_2;
    const bool left_2 = withheld_under == procedure_2 && f.tbc.concepto == procedure_1;
    if (left_1) f.post_to(f.refund_target("CptDevPr1"), withheld);
    if (left_2) f.post_to(f.refund_target("CptDevPr2"), withheld);
    return left_1 || left_2;
}

}  // namespace

// RET: the period's largest movement of the grouping, with its base and percentage.
Outcome BaseMethods::largest_withholding() {
    std::optional<StoredMovement> largest;
    for (const StoredMovement& movement : stored_movements()) {
        if (!vosk::in_grouping(ctx, agrup_cpt_ac, movement.concepto)) continue;
        if (!largest || movement.valor > largest->valor) largest = movement;
    }
    if (!largest) return no_result;
    glo.mlqbase = largest->base;
    glo.mlqpro_base = largest->por_base;
    return withhold(largest->valor);
}

// RETA: the refund key CptDev is that of the winner's concept.
Outcome BaseMethods::higher_withholding() {
    const auto minimum = keys.grouping("Agrup_Cpt_Min");
    const auto withheld = keys.grouping("Agrup_Cpt_Pag");
    if (minimum.blank() || withheld.blank()) return no_result;

    const Comparison regimes{*this, agrup_cpt_ac, minimum};
    const double total = regimes.take_higher();
    switch_to(regimes.transitional_wins() ? target("Cpt_Tra") : target("Cpt_Min"));
    if (total <= 0) return no_result;

    const double balance = denoised(total - paid(withheld, month()));
    return Base{balance < 0 ? as_refund(balance) : balance};
}

// RETP: the transitional withholding has a concept for each procedure.
Outcome BaseMethods::higher_withholding_by_procedure() {
    const auto transitional = keys.grouping("Agrup_Cpt_Tra");
    const auto minimum = keys.grouping("Agrup_Cpt_Min");
    if (transitional.blank() || minimum.blank()) return no_result;

    const Comparison regimes{*this, transitional, minimum};
    const Text<4> withheld_under = regimes.pagosacu(keys.grouping("Agrup_Cpt_Pag"));
    const Target procedure_1 = target("Cpt_Pro1");
    const Target procedure_2 = target("Cpt_Pro2");
    const bool under_2 = emp.procedimto == "2";

    const Side by_minimum{target("Cpt_Min"), refund_target("CptDevMin"), regimes.minimum.closed};
    const Side by_procedure{
        under_2 ? procedure_2 : procedure_1,
        !under_2 && regimes.transitional.closed > 0 ? refund_target("CptDevPr1") : refund_target("CptDevPr2"),
        regimes.transitional.closed};
    const Side& winner = regimes.transitional_wins() ? by_procedure : by_minimum;
    const Side& loser = regimes.transitional_wins() ? by_minimum : by_procedure;

    const double total = regimes.take_higher();
    if (winner.withheld < loser.withheld) {
        post_to(loser.refund, loser.withheld);
        switch_to(winner.withholding);
        return withhold(total);
    }
    const std::optional<double> balance = net_of(*this, total, winner.withheld, winner.refund);
    if (!balance) return no_result;

    switch_to(winner.withholding);
    const bool starts_over = regimes.transitional_wins()
                          && dev_ret(*this, withheld_under, procedure_1.code, procedure_2.code, winner.withheld);
    return withhold(starts_over ? total : *balance);
}

// RETF
Outcome BaseMethods::higher_withholding_by_regime() {
    const auto minimum = keys.grouping("Agrup_Cpt_Min");
    const auto withheld_transitional = keys.grouping("Agrup_Cpt_PagT");
    const auto withheld_minimum = keys.grouping("Agrup_Cpt_PagM");
    if (minimum.blank() || withheld_transitional.blank() || withheld_minimum.blank()) return no_result;

    const Comparison regimes{*this, agrup_cpt_ac, minimum};
    Side winner{target("Cpt_Tra"), refund_target("CptDevTra"), paid(withheld_transitional, month())};
    Side loser{target("Cpt_Min"), refund_target("CptDevMin"), paid(withheld_minimum, month())};
    if (!regimes.transitional_wins()) std::swap(winner, loser);

    if (loser.withheld > 0) post_to(loser.refund, loser.withheld);
    const double total = regimes.take_higher();
    switch_to(winner.withholding);
    return withhold(net_of(*this, total, winner.withheld, winner.refund).value_or(0));
}

}  // namespace kavro::formula
