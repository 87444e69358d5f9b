// The recording modes of the key VlrInformado. A mode stores its own movements and leaves in the registers what is
// still to be recorded. Every movement that a mode derives from the result carries the result's full hours.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::formula {
namespace {

class Recording : Formula {
public:
    explicit Recording(const Formula& formula) : Formula{formula} {}

    void run() {
        if (vlrinformado.is("S")) informado();
        if (vlrinformado.is("C")) calculado();
        if (vlrinformado.is("D")) distribuir();
        if (vlrinformado.is("O")) switch_to(target("OtroCpt", "TipoCpt"));
        if (vlrinformado.is("F")) split_by_factor();
        if (vlrinformado.is("DA")) distribuirase();
        if (has_result()) vosk::o_mvtliq(ctx);
    }

private:
    // INFORMADO: the value is not paid, but left for a later concept of the employee.
    void informado() {
        glo.valor_a = glo.w_vlr_liq;
        glo.w_vlr_liq = 0;
    }

    // The concept keeps the percentage Factor of the value, in whole units, and OtroCpt gets the rest.
    void split_by_factor() {
        if (keys.text<4>("Distribuir") != "S") return;
        tbc.factor = keys.number("Factor") / 100;
        const Target other = target("OtroCpt");
        if (tbc.factor <= 0 || other.code.blank()) return;

        const double kept = round_to(glo.w_vlr_liq * tbc.factor / 100, 1);
        post(tbc.concepto, tbc.tipo, kept, glo.w_hrs_liq);
        glo.w_vlr_liq = std::max(glo.w_vlr_liq - kept, 0.0);
        switch_to(other);
    }

    // CALCULADO: the value is a rate, to be paid for the hours of the grouping AgrupPaga. An incomplete setting leaves
    // the concept to be recorded as it is.
    void calculado() {
        const auto paid_grouping = keys.grouping("AgrupPaga");
        const auto tpfactor = keys.text<4>("TpFactor");
        if (paid_grouping.blank() || tpfactor.blank()) return;

        const double received = glo.w_vlr_liq;
        const double hours = tpfactor.is("S", "H") ? tnm.hrs_dia : current(paid_grouping, Total::hours);
        const std::optional<double> rate = hourly_rate(tpfactor, received);
        if (!rate) return;

        if (tpfactor.is("T")) glo.w_hrs_liq = hours;
        glo.w_vlr_liq = *rate * hours;
        if (glo.w_vlr_liq <= 0) return;

        vosk::o_mvtliq(ctx);
        // What is spread is the value received, not the rate made of it, unless it is a monthly one.
        distribuye((tpfactor.is("M") ? *rate : received) * hours);
        glo.w_vlr_liq = 0;
    }

    std::optional<double> hourly_rate(const Text<4>& tpfactor, double value) const {
        if (tpfactor.is("T")) {
            const TimRow* row = range_row(keys.text<12>("TablaImpto"), value, " Para Valor ");
            return row != nullptr ? std::optional{row->var_imp_01 / 100} : std::nullopt;
        }
        if (tpfactor.is("M")) return divide(value, tnm.hors_por_mes);
        if (!tpfactor.is("S", "L", "H")) return value;

        const double hours =
            tpfactor.is("S") ? keys.number("HrsDiv") / 100 : current(keys.grouping("AgrupPagaDiv"), Total::hours);
        return hours > 0 ? std::optional{value / hours} : std::nullopt;
    }

    // DISTRIBUIR: the value is spread, and the concept keeps it too unless NPagCptO says otherwise.
    void distribuir() {
        distribuye(glo.w_vlr_liq / positive_or(keys.number("FactorInv") / 100, 1));
        if (keys.text<1>("NPagCptO").is("S")) glo.w_vlr_liq = 0;
    }

    // DISTRIBUYE: each concept of the grouping gets its percentage, whatever its sign there and its own type.
    void distribuye(double amount) const {
        for (const CadRow& member : vosk::grouping_members(ctx, keys.grouping("AgrupDistribuir"))) {
            const double share = amount * member.porcent / 100;
            if (share > 0) post(member.concepto, tbc.tipo, share, glo.w_hrs_liq);
        }
    }

    // DISTRIBUIRASE: the value goes to the employee's first deduction in the association; a negative one to the last.
    void distribuirase() {
        if (tbc.asociacion.blank()) tbc.asociacion = keys.text<4>("Asociacion");
        if (tbc.asociacion.blank()) return;

        ase = AseRow{};
        for (const AseRow& membership : rows_of<AseRow>(ctx)) {
            if (membership.asociacion != tbc.asociacion || !is_deduction(membership.concepto)) continue;
            ase = membership;
            tbc.concepto = membership.concepto;
            if (glo.w_vlr_liq > 0) return;
        }
    }

    bool is_deduction(const Text<4>& code) const {
        const CptRow* found = find_row(all_rows<CptRow>(ctx), [&](const CptRow& row) { return row.concepto == code; });
        return found != nullptr && found->tipo != earning;
    }
};

}  // namespace

void record(const Formula& formula) {
    if (!formula.passes_restriction()) return;
    if (formula.vlrinformado.is("A")) return agrupacion(formula);
    Recording{formula}.run();
}

}  // namespace kavro::formula
