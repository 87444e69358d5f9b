// The two ways of storing, and the split between exempt and taxable pay.

#include "vosk/storing.hpp"
#include "policies/common/minimum_wage_cap.hpp"
#include "policies/rates/keys.hpp"
#include "policies/rates/lq014_novelty_hours/novelty_hours.hpp"
#include "policies/rates/other_concept.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq014);

namespace kavro::rates {
namespace {

// Unlike the ordinary writer, this takes the novelty's fields even when they are blank.
void charge_to_novelty(MlqRow& row, const NoveltyRow& novelty) {
    row.f_liq.date = novelty.f_novedad;
    row.n_prestamo = novelty.n_prestamo;
    row.cuota_p = novelty.cuota_p;
    row.cpto_asoc = novelty.cpto_asoc;
    row.tasa = novelty.tasa;
    row.dpto = novelty.dpto;
    row.area = novelty.area;
    row.ccosto = novelty.ccosto;
    row.nivel = novelty.nivel;
    row.oficio = novelty.oficio;
    row.grupo = novelty.grupo;
    row.subgrupo = novelty.subgrupo;
    row.ubicacion = novelty.ubicacion;
    row.turno = novelty.turno;
    row.seccion = novelty.seccion;
    row.suc_cia = novelty.suc_cia;
    row.division = novelty.division;
    row.subdivision = novelty.subdivision;
    row.proyecto = novelty.proyecto;
    row.rel_laboral = novelty.rel_laboral;
    row.rel_sindical = novelty.rel_sindical;
    row.producto = novelty.producto;
}

}  // namespace

void NoveltyHours::mvtliq() const {
    if (!passes_restriction()) return;
    trace(" Concepto ", tbc.concepto, " wHrsCpt$ ", hours_, " wVlrCpt$ ", units_);
    vosk::o_mvtliq(ctx);
}

// Writes a result above 0 as the current novelty row's own movement, with no restriction. The registers keep it, so
// that the split finds the last row written.
void NoveltyHours::o_grabmvto() const {
    if (glo.w_vlr_liq > 0) {
        glo.w_vlr_liq = vosk::round_by_code(glo.w_vlr_liq, tbc.redondeo, vosk::BlankCode::units);
        glo.mlqbase = glo.mlqpro_base = glo.mlqsalpro = 0;

        MlqRow row = vosk::basic_movement_row(ctx);
        row.tipo_nom = emp.tipo_nom;
        row.clase_nom = emp.clase_nom;
        row.cantidad = tbc.tiempo;
        row.cnsvorga = whole(tbc.codigo_vorga.number());
        row.codigo_vorga = tbc.codigo_vorga.view();
        charge_to_novelty(row, tbn);
        vosk::store_movement(ctx, row);
        trace(" MLQ:Concepto ", row.concepto, " MLQ:VALOR ", row.valor, " MLQ:HORAS ", row.horas, " Empleado ",
              row.empleado, " Estado ", row.estado, " Tipo_C ", row.tipo_c, " Dpto ", row.dpto, " Fecha ", row.f_liq);
    }
}

// A row valued by itself and written at once leaves nothing to the split.
void NoveltyHours::store_and_clear() const {
    o_grabmvto();
    glo.w_vlr_liq = glo.w_hrs_liq = 0;
}

// Below a salary cap the benefit is exempt, and moves to its own concept. From the cap on, both contributions are
// posted as taxable income and the concept keeps its value.
void NoveltyHours::verificagrabable() {
    const auto wage = keys.text<20>("SalariosTope");
    if (keys.text<4>("VerGrabable").is("N") || wage.blank()) return;

    const double cap = tope_salarios(ctx);
    const auto exempt = keys.text<4>("CptExcento");
    const auto taxable = keys.text<4>("CptGrabable");
    const auto tptope = keys.text<4>("TpTope");
    const auto grouping = keys.text<20>("AgrSalario");
    const double salary = tptope.is("A") ? vosk::o_baselq(ctx, grouping) : salary_;
    trace("Tope Minimo por SalariosTope  ", wage, " Valor ", cap, " NSalTope ", count_of_minimum_wages(ctx), " Base ",
          salary_, " TpTope ", tptope, " CptExcento ", exempt, " CptGrabable ", taxable, " SlrTope$ ", salary,
          " Liquidado ", unstored_, " AporteTrab ", aportetrab_, " AporteEmpr ", aporteempr_, " AgrSalario ", grouping);

    if (salary < cap) {
        verliq(*this, exempt, unstored_);
        unstored_ = 0;
    } else {
        verliq(*this, taxable, aportetrab_ + aporteempr_);
    }
}

}  // namespace kavro::rates
