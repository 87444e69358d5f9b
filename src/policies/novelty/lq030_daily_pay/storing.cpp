// The ways in which the concept is stored, and the stored movements that the walks read.

#include <algorithm>

#include "policies/common/novelty_rows.hpp"
#include "policies/novelty/lq030_daily_pay/daily_pay.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "vosk/storing.hpp"

namespace kavro::novelty::daily {

// With Novedad_Ind a reported concept is stored row by row or, with TotCpt, by runs of one cost centre.
bool DailyPay::novedad() {
    if (!reported_ || !keys.text<4>("Novedad_Ind").is("S")) return false;
    const bool totalled = keys.text<4>("TotCpt").is("S");
    const auto belongs = [&](const NoveltyRow& first, const NoveltyRow& row) {
        return totalled && first.ccosto == row.ccosto;
    };
    for_each_run(novelty_rows(ctx), belongs, [this](NoveltyRows rows) {
        glo.w_vlr_liq = glo.w_hrs_liq = 0;
        for (const NoveltyRow& row : rows) {
            glo.w_hrs_liq += row.horas;
            glo.w_vlr_liq += row.valor > 0 ? row.valor : row.horas * tipo_cambio(row.f_p_liq);
        }
        trace(" GLO:w_F_Cambio ", glo.w_f_cambio, " w_Sal_Hr$ ", rate_, " Valor ", glo.w_vlr_liq);
        tbn = rows.back();
        glo.w_ccosto = tbn.ccosto;
        store(Informed::stored_as_rows);
    });
    return true;
}

void DailyPay::store(Informed informed) {
    if (glo.w_vlr_liq <= 0) return;
    glo.horas_dfs += glo.w_hrs_liq;
    if (!passes_restriction()) return;

    const auto liqsolhrs = keys.text<4>("LiqSolHrs");
    const bool hours_only = liqsolhrs == "S";
    trace(" Antes LiqSolHrs ", liqsolhrs, " Valor ", glo.w_vlr_liq, " Horas ", glo.w_hrs_liq);
    if (hours_only) glo.w_vlr_liq = 0;
    trace(" LiqSolHrs ", liqsolhrs, " Valor ", glo.w_vlr_liq, " Horas ", glo.w_hrs_liq);

    // The result started from the informed amounts, so they are added only where they have been replaced.
    const auto sumvlrpen = keys.text<4>("SumVlrPen");
    trace(" Antes de Sumar Pendientes SumVlrPen ", sumvlrpen, " GLO:w_Vlr_P ", glo.w_vlr_p, " GLO:w_Hrs_P ",
          glo.w_hrs_p);
    if (sumvlrpen.is("S") && informed == Informed::may_be_added) {
        if (revalued_ || hours_only) glo.w_vlr_liq += glo.w_vlr_p;
        if (revalued_) glo.w_hrs_liq += glo.w_hrs_p;
    }
    trace(" Despues de Sumar Pendientes SumVlrPen ", sumvlrpen, " Valor ", glo.w_vlr_liq, " Horas ", glo.w_hrs_liq);
    vosk::o_mvtliq(ctx);
}

// The hours of the lost Sundays show on the payslip, without value.
void DailyPay::grabarcpt() const {
    const auto code = keys.text<4>("Grab_Cpt");
    if (code.blank() || hrsnoliq_ <= 0) return;
    trace(" Grabar Dominca perdido por otro concepto ", code, " tipo ", earning, " Valor ", 0, " Horas ", hrsnoliq_);
    post(code, earning, 0, hrsnoliq_);
}

// Stores one day's pay for one cost centre, with no restriction. Without a rounding code it is in whole units.
void DailyPay::o_grabmvto(Day day, const Text<20>& cost_centre, double value, double hours) {
    MlqRow row = vosk::basic_movement_row(ctx);
    row.valor = vosk::round_by_code(value, tbc.redondeo, vosk::BlankCode::units);
    row.horas = hours;
    row.f_liq.date = day;
    row.ccosto = cost_centre;
    row.estado = " ";
    row.cantidad = tbc.tiempo;
    row.porcentaje = positive_or(tbc.porcentaje, tbn.porcentaje);
    row.cnsvorga = tbc.cns_vorga;
    row.codigo_vorga = tbc.codigo_vorga;
    trace(" En crea_mlq Concepto ", row.concepto, " QLAB:CCOSTO ", cost_centre, " MLQ:CCOSTO ", row.ccosto,
          " EMP:CCOSTO ", emp.ccosto, " ubicacion ", row.ubicacion, " MLQ:F_LIQ_DATE ", row.f_liq, " QLAB:Fecha ", day);

    vosk::store_movement(ctx, row);
    if (stored_) stored_->push_back({day, row.concepto, row.ccosto, row.horas, row.valor});
    trace(" POLITICA LQ030 CreaQmlq mlq:concepto ", row.concepto, " mlq:horas ", row.horas, " mlq:valor ", row.valor,
          " emp:empleado ", emp.empleado);
    trace("SE GRABAN O_grabmvto Para el Concepto ", row.concepto, " Valor ", row.valor, " Horas ", row.horas,
          " Empleado ", emp.empleado, " MLQ:ESTADO ", row.estado, " MLQ:TIPO_C ", row.tipo_c, " MLQ:DPTO ", row.dpto);
}

// Read once, from the earliest day that a walk can ask about, and kept up to date by o_grabmvto.
const std::vector<DatedMovement>& DailyPay::stored_movements() {
    if (stored_) return *stored_;
    Day earliest = search_span().from - diashabsem_;
    if (!ctx.qdomingo.empty()) earliest = std::min(earliest, ctx.qdomingo.front().fdomingo);

    std::vector<DatedMovement>& movements = stored_.emplace();
    for (const auto& [moment, code, cost_centre, hours, value] : db.query<DateTime, Text<4>, Text<20>, double, double>(
             "SELECT F_LIQ, CONCEPTO, CCOSTO, HORAS, VALOR FROM MLQ WHERE EMPLEADO = ? AND TIPO_NOM = ?"
             " AND CLASE_NOM = ? AND DATE_OF(F_LIQ) >= ? ORDER BY CNSMLQ",
             emp.empleado, glo.tipo_nom, glo.clase_nom, earliest)) {
        movements.push_back({moment.date, code, cost_centre, hours, value});
    }
    return movements;
}

void add_to(CostCentreTotals& totals, const DatedMovement& movement) {
    auto total = std::ranges::find_if(totals, [&](const auto& other) { return other.ccosto >= movement.ccosto; });
    if (total == totals.end() || total->ccosto != movement.ccosto) total = totals.insert(total, {movement.ccosto});
    total->horas += movement.horas;
    total->valor += movement.valor;
}

}  // namespace kavro::novelty::daily
