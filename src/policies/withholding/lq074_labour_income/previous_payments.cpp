// The tax is that of the month so far. The period withholds what is still missing, or gives back the excess.

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "runtime/sql/database.hpp"
#include "shared/paid_apart.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::withholding {

void Withholding::settle() {
    if (month.hours_worked > 0) glo.w_vlr_liq = prorated(glo.w_vlr_liq, month.hours_worked);
    if (!tbc.redondeo.is("T")) glo.w_vlr_liq = round_to(glo.w_vlr_liq, 1);
    month_tax = glo.w_vlr_liq;
    if (month.gathered) pagos_anter(ubicarrftprd());
}

// The withholding reported as paid apart from the payroll. The run does not load those novelties, but mostly reads
// them with the others.
double Withholding::ubicarrftprd() const {
    if (const auto kept = paid_apart_total(ctx, emp.empleado, {emp.tipo_nom, emp.clase_nom, glo.ano, glo.mes, glo.prd},
                                           tbc.concepto)) {
        return *kept;
    }
    return db.value<double>(
        "SELECT SUM(VALOR) FROM NVN WHERE EMPLEADO = ? AND ANO = ? AND MES = ? AND PERIODO = ? AND TIPO_NOM = ? "
        "AND CLASE_NOM = ? AND CONCEPTO = ? AND OPERACION = ?",
        emp.empleado, glo.ano, glo.mes, glo.prd, emp.tipo_nom, emp.clase_nom, tbc.concepto,
        novelty_operation::already_paid);
}

// Takes off what has been withheld. An excess turns the concept row into that of the refund.
void Withholding::pagos_anter(double paid_apart) {
    if (groupings.cpt_rft.blank()) {
        trace_always(options.trace_indent, "Falta Agrupacion de Ref.Fuente en variable Cpt_Rft ");
    }
    withheld_in_month = period_total(groupings.cpt_rft) + earlier_total(groupings.cpt_rft, {glo.f_i, glo.f_f});
    if (mnjanticipos.is("S")) {
        withheld_in_month += vosk::o_salpro(ctx, keys.grouping("Cpt_RftAnt"), glo.f_i, month.gathered_to);
    }
    glo.w_vlr_liq -= withheld_in_month + paid_apart;
    still_to_withhold = glo.w_vlr_liq;
    trace(" LOC:PAGOANT ", withheld_in_month, " Pagado en el periodo ", paid_apart, " LOC:DESFINAL ", glo.w_vlr_liq);
    if (glo.w_vlr_liq >= 0) return;

    const Text<4> refund_code = keys.text<4>("Campo_2");
    if (refund_code.blank()) {
        vosk::o_creamg(ctx, joined("Devolucion de Retencion Fuente", glo.w_vlr_liq));
        return;
    }
    // From here on the record and the storing step read the refund concept's keys.
    withholding_row = tbc;
    tbc.concepto = refund_code;
    tbc.tipo = earning;
    glo.w_vlr_liq = -glo.w_vlr_liq;
}

}  // namespace kavro::withholding
