// The walk over the concept's novelty rows, and what each group of them adds up to.

#include <algorithm>
#include <optional>
#include <utility>

#include "policies/novelty/lq003_reported_novelties/reported_novelties.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty::reported {

void ReportedNovelties::run(NoveltyRows rows) {
    if (tipcld_.blank()) tipcld_ = nom.calendario;
    if (tracing()) {
        trace(" Para la poltica Lq003 ManejConPer ", keys.raw("ManejConPer"), " N_Con_Per ", n_con_per, " RestVac ",
              keys.raw("RestVac"), " SinRmpto ", keys.raw("SinRmpto"), " LiqIndv ", keys.raw("LiqIndv"), " TipCld ",
              tipcld_, " GLO:INDRET ", glo.indret);
        const NoveltyRow& first = rows.front();
        trace(" INICIA POSICION COLA ", rows.data() - glo.tab_n.data() + 1, " TBN:N_Prestamo ", first.n_prestamo,
              " TBN:Valor ", first.valor, " TBN:CONVENIO ", first.convenio, " GLO:CONVENIO ", glo.convenio);
    }
    if (!is_due()) return;

    const Restore salary_change{glo.w_f_cambio};  // the proration looks it up afresh
    liquida(rows);
    conceptosasociados(rows);
    glo.tbw.cpto_asoc = {};
}

bool ReportedNovelties::is_due() const {
    if (npag()) {
        trace(" Concepto ", tbc.concepto, " no Liquidado  por Npag ", keys.raw("Npag"), " Politica lq003 ");
        return false;
    }
    // "IP" is the aid review's code. The vacation filter does not know it, so it must not read it as "I".
    const bool unknown_filter = count_characters(keys.text<4>("RestVac")) > 1;
    return !is_conditioned_on_request() || unknown_filter || passes_conditioner();
}

void ReportedNovelties::liquida(NoveltyRows rows) {
    const bool row_by_row = keys.text<5>("LiqIndv").is("", "S");
    const bool any_loan = keys.text<4>("SinRmpto").is("S") && keys.text<4>("LiqDistrib").is("S");
    // A group prorated by days is charged to the employee's own cost centre, and hands it on: the next group takes
    // the rows that follow only while they are of that cost centre.
    std::optional<Text<20>> handed_on;
    const auto belongs = [&](const NoveltyRow& first, const NoveltyRow& row) {
        return !row_by_row && row.ccosto == handed_on.value_or(first.ccosto) && row.cuota_p == first.cuota_p
            && (any_loan || row.n_prestamo == first.n_prestamo);
    };
    for_each_run(rows, belongs, [&](NoveltyRows group) {
        liquidate_group(group, handed_on.value_or(group.front().ccosto));
        handed_on = std::exchange(charged_own_cost_centre_, false) ? std::optional{emp.ccosto} : std::nullopt;
    });
}

void ReportedNovelties::start_group(const NoveltyRow& first) {
    glo.w_vlr_liq = glo.w_hrs_liq = glo.w_vlr_p = glo.w_hrs_p = 0;
    glo.tbw = {first.n_prestamo, first.cuota_p, first.cpto_asoc};
    glo.w_ccosto = first.ccosto;
    glo.mlqbase = first.tasa > 0 && keys.text<5>("GrabaBase").is("S") ? first.tasa : 0;
    // In the agreement cycle this outlasts the concept; outside it the concept loop blanks the agreement again.
    if (keys.text<5>("LIQ:MNJTERCERO") == "S") glo.convenio = first.convenio;
}

void ReportedNovelties::liquidate_group(NoveltyRows rows, const Text<20>& cost_centre) {
    start_group(rows.front());
    NoveltyAmount group;
    for (const NoveltyRow& row : rows) {
        make_current(ctx, row);
        if (row.is_informed()) glo.w_vlr_p += row.valor;
        if (row.is_reported()) valorize(group);
    }
    glo.w_ccosto = cost_centre;
    glo.w_vlr_liq = group.value + glo.w_vlr_p;
    glo.w_hrs_liq = group.hours;
    clt_si_paga();

    tbn.porcentaje = std::max(0.0, tbn.porcentaje);
    trace(" ANTES DE IR A GRABAR Horas ", glo.w_hrs_liq, " Valor ", glo.w_vlr_liq, " TBN:FECHA_INICIO ",
          tbn.fecha_inicio, " TBN:FECHA_FINAL ", tbn.fecha_final);
    const bool positive = glo.w_vlr_liq > 0 || glo.w_hrs_liq > 0;
    const bool negative = glo.w_vlr_liq < 0 || glo.w_hrs_liq < 0;
    if (positive || (negative && keys.text<4>("ProcNeg").is("S"))) store();
    trace(" --DESPUES DE LIQUIDAR TBN:Concepto ", tbn.concepto);
}

// Adds the current row to its group.
void ReportedNovelties::valorize(NoveltyAmount& group) {
    if (tbn.horas == 0 && tbn.valor == 0) return;
    trace(" ANTES DE valorize concepto ", tbc.concepto, " Horas ", tbn.horas, " Valor ", tbn.valor);
    if (tbn.valor <= 0 && keys.text<4>("Valorice").is("S")) tbn.valor = tbn.horas * glo.w_salh_act;
    trace(" EN valorize concepto ", tbc.concepto, " Horas ", tbn.horas, " Valor ", tbn.valor);

    NoveltyAmount amount = with_payment_factor({tbn.horas, tbn.valor});
    if (deducts_absences_ && !emp.estado.is("R") && austotales_ == 0) amount = buscarausprd(amount);
    group.hours += amount.hours;
    group.value += amount.value;

    // An aid is one monthly amount, so the last one reported stands for the whole group.
    if (tbn.valor > 0 && is_aid(*this)) group.value = auxilio(*this, tbn.valor);
}

NoveltyAmount ReportedNovelties::with_payment_factor(NoveltyAmount amount) const {
    const double percentage = keys.number("FactorPag") / 100;  // the key is in hundredths of a percent
    if (percentage <= 0) return amount;
    const auto applies_to = keys.text<1>("AplFactorPag");
    if (applies_to.is("A", "H")) amount.hours = amount.hours * percentage / 100;
    if (applies_to.is("A", "V", "")) amount.value = amount.value * percentage / 100;
    return amount;
}

// A concept that depends on a grouping is paid only when that grouping was, and at most as much if it so asks.
void ReportedNovelties::clt_si_paga() {
    const auto grouping = keys.grouping("Agrup_SiPaga");
    if (grouping.blank()) return;
    const double paid = vosk::o_baselq(ctx, grouping);
    if (paid <= 0) {
        glo.w_vlr_liq = glo.w_hrs_liq = 0;
        trace(" No Paga el TBC:Concepto ", tbc.concepto, " Porque no hay base de Agrup_SiPaga ", grouping);
    } else if (keys.text<5>("ProporAlPago").is("S")) {
        glo.w_vlr_liq = std::min(glo.w_vlr_liq, paid);
    }
}

// Rows charged against another concept come after the groups, and go to the cost centre of the concept's last row.
void ReportedNovelties::conceptosasociados(NoveltyRows rows) {
    start_group(rows.back());
    for (const NoveltyRow& row : rows) {
        if (row.operacion != novelty_operation::associated || row.cpto_asoc.blank()) continue;
        tbn = row;
        glo.tbw = {row.n_prestamo, row.cuota_p, row.cpto_asoc};
        glo.w_vlr_liq = glo.w_hrs_liq = 0;
        glo.w_vlr_aso = associated_value(*this, row);
        if (glo.w_vlr_aso > 0) store();
    }
}

}  // namespace kavro::novelty::reported

namespace kavro::novelty {

void lq003(Context& ctx) {
    const NoveltyRows rows = novelty_rows(ctx);
    if (!rows.empty()) reported::ReportedNovelties{ctx}.run(rows);
}

}  // namespace kavro::novelty
