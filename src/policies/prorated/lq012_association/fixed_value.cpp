// The employee's association row, and its amount when that is a fixed value.

#include "policies/common/day31_control.hpp"
#include "policies/prorated/lq012_association/association.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

// The row stays the current ASE row: the restriction reads its conditioner.
void Association::lqaso() {
    Text<4> concept_code = keys.text<4>("OtroCpto");
    if (concept_code.blank()) concept_code = keys.text<4>("CptAsoEQ");
    if (concept_code.blank()) concept_code = tbc.concepto;
    if (!find_association(ctx, concept_code, tbc.asociacion)) {
        trace(" no uBICADA Asociacion ", tbc.asociacion, " Concepto ", tbc.concepto, " Empleado ", emp.empleado);
        return;
    }
    row_conditioner = ase.cond_per;
    if (!row_applies()) return;

    fact_ = vosk::o_factor(ctx);
    if (ase.porcent > 0) {
        porcentaje();
    } else if (ase.vr_fijo > 0) {
        valorfijo();
    }
    trace(" ASE:PORCENT ", ase.porcent, " ASE:VR_FIJO ", ase.vr_fijo, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
    prorate_by_hours();
}

bool Association::row_applies() {
    if (row_conditioner > 0 && !vosk::o_conper(ctx, row_conditioner) && !restricciovac()) return false;

    // A row without an end date never passes this test.
    if (keys.text<4>("LiqFechas") == "S" && (ase.fecha_ini.date > glo.f_final || ase.fecha_fin.date < glo.f_inicial)) {
        trace(" No Liquidado por LiqFechas Desde ", ase.fecha_ini, " Hasta ", ase.fecha_fin);
        return false;
    }

    if (glo.ind_convenio.number() != 1 || ase.convenio.blank()) return true;
    if (ase.convenio == glo.convenio && (ase.cnsempz <= 0 || ase.cnsempz == ctx.empz.cnsempz)) return true;
    trace(" No Liquidado por ASE:CONVENIO ", ase.convenio, " ASE:CNSEMPZ ", ase.cnsempz);
    return false;
}

// In proportion to the hours of the grouping Agrup_Cpt_BH.
void Association::prorate_by_hours() {
    const auto grouping = keys.grouping("Agrup_Cpt_BH");
    if (grouping.blank()) return;

    // A row that is liquidated only in some periods answers for the whole month.
    const bool monthly_row = row_conditioner > 0 && vosk::o_conper(ctx, row_conditioner);
    const auto basis = monthly_row ? Text<1>{"M"} : keys.text<1>("PromHrs");

    double hours = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
    double full = tbc.tiempo;
    if (basis.is("P", "T")) {
        full = tnm.dias_p * tnm.hrs_dia * fact_;
    } else if (basis.is("M")) {
        full = positive_or(keys.number("Tiempo"), tnm.hors_por_mes * fact_);
        hours += vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f, vosk::Total::hours);
    } else if (basis.is("F")) {
        full = positive_or(keys.number("Tiempo"), 1);
    }
    if (full <= 0) return;

    hours -= ctroldia31(*this, fact_, tipcld_);
    if (hours < full || (hours > full && !keys.text<5>("TipoTiempo").is("Menor"))) {
        glo.w_vlr_liq = glo.w_vlr_liq * hours / full;
    }
    trace(" PromHrs ", basis, " w_Base_H$ ", hours, " LOC:TIEMPO ", full, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
}

void Association::valorfijo() {
    const auto kind = keys.text<4>("TpVlrFijo");
    if (kind.is("M")) {
        glo.w_vlr_liq += fijomes(ase.vr_fijo);
    } else if (kind.is("J") && glo.f_final.day() == 31) {
        glo.w_vlr_liq += divide((tnm.dias_p + 1) * ase.vr_fijo, tnm.dias_p);
    } else {
        glo.w_vlr_liq += ase.vr_fijo;
    }

    const auto proration = keys.text<1>("RestAusIncVac");
    if (proration.is("S", "P", "T")) restausincvac(proration);
    if (proration.is("A", "M")) fijo_base_horas(proration.is("M"));
    if (keys.text<4>("RftePromedio").is("S")) verpromedioarit(keys.text<4>("CptGrabado"));
}

// The row's whole value, in proportion to the hours of Agrup_Cpt_BA in the period or in the month so far.
void Association::fijo_base_horas(bool over_the_month) {
    const auto grouping = keys.grouping("Agrup_Cpt_BA");
    if (grouping.blank()) return;
    paid_in_month = vosk::o_salpro(ctx, agrup_pago, glo.f_i, glo.f_inicial);

    double hours = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
    double full = tnm.hrs_dia * tnm.dias_p;
    if (over_the_month) {
        hours += periodoanterior(grouping);
        if (!keys.text<5>("TipoCUOTA").is("P")) full = tnm.hors_por_mes;
    }
    glo.w_vlr_liq = divide(ase.vr_fijo * hours, full);
    trace(" Agrup_Cpt_BA ", grouping, " w_Base_H$ ", hours, " HorasDiv$ ", full, " Wvlrpagado$ ", paid_in_month);
}

// What the month's earlier periods paid of a grouping: its values (BscPrdAntes "S") or its hours ("H").
double Association::periodoanterior(const Text<4>& grouping) const {
    const auto total = keys.text<4>("BscPrdAntes");
    if (glo.f_i >= glo.f_inicial || !total.is("S", "H")) return 0;
    return vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_final,
                          total.is("H") ? vosk::Total::hours : vosk::Total::values);
}

}  // namespace kavro::prorated
