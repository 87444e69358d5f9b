// What one order takes: a share of the earnings above the protected amount, within the caps and the order's balance.

#include <algorithm>

#include "policies/common/minimum_wage_cap.hpp"
#include "policies/rates/lq027_garnishment/garnishment.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::rates {

void Garnishment::liquidarebe(const Order& order) {
    order_ = order.ebe.cnsebe;
    const double garnished = in_period(keys.grouping("Agrup_Cpt_AC"));
    trace(" Total de Base de Embargos ", garnished);

    const double floor = protected_amount();
    trace(" Base (menos) Valor No Embargable ", order.base - floor);
    if (keys.text<5>("Pm1Ps1").is("V")) {
        cuotafijamasvariable();
    } else {
        percentage_above_floor(order, floor);
    }
    trace(" Valor Liquidado ", glo.w_vlr_liq, " Antes de % maximo de Embargos");

    if (const double percent = keys.number("Vlr_1"); percent > 0) {
        cap_all_garnishments(in_period(keys.grouping("Agrup_Cpt_BH")), percent / 100 * order.base);
    }
    if (const int variable = keys.whole("N_Var_Sys"); variable != 0) {
        cap_all_garnishments(garnished, vosk::leervrbsys(ctx, variable) / 100.0 * order.base);
    }
    if (!month_settled_) devolucion();
    limit_to_balance(order);
    trace(" Valor Liquidado ", glo.w_vlr_liq, " Despues de % maximo de Embargos");
}

// The part of the earnings that cannot be garnished. With two brackets it is in hundredths, and never prorated.
double Garnishment::protected_amount() const {
    double floor = keys.number("Vlr_2");
    if (mnjnoemb_.is("CR")) floor /= 100;
    if (mnjnoemb_.is("S")) {
        floor = tope_salarios(ctx);
        trace(" Valor No embargable por SalariosTope  ", keys.text<20>("SalariosTope"), " Valor ", floor, " NSalTope ",
              count_of_minimum_wages(ctx));
    }
    trace(" Valor no Embargable ", floor, " por la Tipo de nanejo MnjNoEmb ", mnjnoemb_);
    return mnjnoemb_.is("CR") ? floor : verpropor(floor);
}

// The floor in proportion to the hours paid: in the month up to a full time ("S"), or in the period ("P").
double Garnishment::verpropor(double floor) const {
    trace("VerPropor Valor no embargable ", floor);
    const auto grouping = keys.text<20>("AgrupTiempo");
    const auto proration = keys.text<4>("NoEmbProp");
    if (floor <= 0 || grouping.blank() || !proration.is("S", "P")) return floor;

    const double full_time = positive_or(keys.number("TiempoTope"), tnm.dias_p * tnm.hrs_dia);
    double hours = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
    if (proration.is("S")) {
        if (glo.f_i < glo.f_inicial) hours += vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f, vosk::Total::hours);
        hours = std::min(hours, full_time);
    }
    const double share = divide(hours, full_time) * floor;
    trace(" Tiempo ", hours, " TiempoTope ", full_time, " Valor No embargable Porporcional ", share);
    return share;
}

void Garnishment::percentage_above_floor(const Order& order, double floor) const {
    const double above_floor = order.base - floor;
    if (above_floor <= 0) {
        // For any other form of order the reported value is an instalment, and it stays.
        if (order.ebe.forma_d == "D") glo.w_vlr_liq = 0;
        return;
    }

    glo.w_vlr_liq = mnjnoemb_.is("CR") ? two_brackets(order.base, above_floor)
                                       : above_floor * positive_or(keys.number("PorcExcEmb"), glo.w_vlr) / 100;
    if (glo.ind_convenio.number() == 1) glo.w_vlr_liq -= vosk::o_baselq(ctx, keys.grouping("Agrup_Emb"));
    const double left = order.maximum - order.taken;
    if (order.maximum > 0 && glo.w_vlr_liq > left) {
        glo.w_vlr_liq = left;
        trace(" Despues de Ver Tope Maximo ", glo.w_vlr_liq);
    }
}

// Above a threshold, a fixed amount and a second percentage of the excess. All its keys are in hundredths.
double Garnishment::two_brackets(double base, double above_floor) const {
    const auto percent = [this](Key key) { return positive_or(keys.number(key) / 100, glo.w_vlr); };
    const double threshold = keys.number("TopeNoEmb") / 100;
    const bool upper = threshold != 0 && base > threshold;
    const double fixed = upper ? keys.number("Vlr_3") / 100 : 0;
    trace(" --TopeNoEmb TopeNoEmb ", threshold, " Base ", base, " Vlr_3 ", fixed);
    if (!upper) return above_floor * percent("PorcExcEmb") / 100;
    return (above_floor - threshold) * percent("PorcExcEmb2") / 100 + fixed;
}

// The reported instalment plus a share of the variable pay; no floor protects it.
void Garnishment::cuotafijamasvariable() const {
    const double percent = keys.number("PorcVariable") / 100;
    if (percent > 0) glo.w_vlr_liq += in_period(keys.grouping("AgrupVariable")) * percent / 100;
}

// What all garnishments together take above their maximum comes off this order, which may leave it negative.
void Garnishment::cap_all_garnishments(double others, double maximum) const {
    const double total = others + glo.w_vlr_liq;
    if (total > maximum) glo.w_vlr_liq = maximum - others;
    trace(" Si el Maximo a Deducir ", maximum, " es menor que Total de EmbARGOS ", total, " el valor a liquidar es ",
          glo.w_vlr_liq);
}

// Takes off what the month's earlier periods deducted. An excess is paid back when there is a concept for it.
void Garnishment::devolucion() {
    trace(" Valor Liquidado ", glo.w_vlr_liq);
    const auto grouping = keys.grouping("Agrup_Cpt_DA");
    const double deducted = grouping.blank() ? 0 : earlier_in_month(grouping);
    if (deducted <= 0) return;

    // A cap may have left the order negative, but no more can be paid back than was deducted.
    glo.w_vlr_liq = std::max(glo.w_vlr_liq, 0.0) - deducted;
    trace(" Nuevo Valor Embargable despues de descuento anterior ", glo.w_vlr_liq);
    if (glo.w_vlr_liq >= 0) return;

    refund_concept_ = keys.text<4>("CptoDev");
    trace(" Valor ", glo.w_vlr_liq, " CptoDev ", refund_concept_, " SALIR# ", refund_concept_.blank());
    if (refund_concept_.blank()) {
        glo.w_vlr_liq = 0;
        return;
    }
    glo.w_vlr_liq = -glo.w_vlr_liq;
    trace(" Nuevo Valor Liquidado ", glo.w_vlr_liq, " Concepto ", refund_concept_);
}

// What earlier periods paid comes from the order, and what this liquidation took from the orders before this one.
void Garnishment::limit_to_balance(const Order& order) const {
    if (order.maximum <= 0) return;
    const double balance = order.maximum - std::max(order.ebe.pag_acm, 0.0) - order.taken;
    glo.w_vlr_liq = std::min(glo.w_vlr_liq, balance);
    trace(" Maximo a Deducir ", order.maximum, " Total acumulado ", order.ebe.pag_acm, " Ya deducido ", order.taken,
          " Saldo ", balance, " el valor a liquidar es ", glo.w_vlr_liq);
}

}  // namespace kavro::rates
