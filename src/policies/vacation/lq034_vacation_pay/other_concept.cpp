// The parts of a record that are paid under another concept, now or as a pending novelty.

#include "policies/vacation/lq034_vacation_pay/vacation_pay.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/storing.hpp"

namespace kavro::vacation::lq034_vacation_pay {

// PVacConsOtrCpt "S" moves a whole vacation of an earlier year to the concept OtroCpt. "UN" pays there the hours that
// the day operation set apart, and "PD" does so only once the employee is back.
void VacationPay::pagotrocptcons(const Record& record) {
    const auto rule = keys.text<4>("PVacConsOtrCpt");
    const auto other_concept = keys.text<4>("OtroCpt");
    if (other_concept.blank()) return;

    if (rule.is("S") && record.vac->ano < glo.ano.number()) {
        store_under(other_concept, work_.value, glo.w_hrs_liq);
        glo.w_vlr_liq = 0;
        glo.w_hrs_liq = 0;
    } else if (rule.is("UN", "PD")) {
        const double value = work_.hours_set_apart * glo.w_salh_act;
        if (rule.is("UN") || record.f_reg_r <= glo.f_final) {
            store_under(other_concept, value, work_.hours_set_apart);
        } else if (value > 0) {
            grabar_nvp(other_concept, value, work_.hours_set_apart);
        }
    }
}

// Leaves a pending novelty, in place of the one that an earlier run of the period left for the same day.
void VacationPay::grabar_nvp(const Text<4>& other_concept, double value, double hours) {
    const Day due = work_.last_day_away;
    db.execute(
        "DELETE FROM NVP WHERE EMPLEADO = ? AND TIPO_NOM = ? AND CLASE_NOM = ? AND ANO = ? AND MES = ? AND PERIODO = ? "
        "AND CONCEPTO = ? AND (DATE_OF(F_P_LIQ) = ? OR (F_P_LIQ IS NULL AND ? = 0))",
        emp.empleado, glo.tipo_nom, glo.clase_nom, glo.ano, glo.mes, glo.prd, other_concept, due, due.number());

    // The year in the number is today's, not the period's.
    const Text<12> number =
        number_text(to_number(joined(ctx.host.today().year() % 100, padded_text(vosk::ogencns(ctx, "TNNP"), 6))));
    db.insert(NvpRow{.tipo_nom = glo.tipo_nom,
                     .clase_nom = glo.clase_nom,
                     .numero = number,
                     .ano = glo.ano,
                     .mes = glo.mes,
                     .periodo = glo.prd,
                     .empleado = emp.empleado,
                     .concepto = other_concept,
                     .horas = hours,
                     .valor = value,
                     .f_p_liq = due,
                     .ccosto = emp.ccosto,
                     .n_prestamo = number,
                     .oficio = emp.oficio,
                     .dpto = emp.dpto,
                     .area = emp.area,
                     .grupo = emp.grupo,
                     .subgrupo = emp.subgrupo,
                     .ubicacion = emp.ubicacion});
    trace(" GRABAR_NVP ", number, " Concepto ", other_concept, " Valor ", value, " Horas ", hours, " FregVac$ ", due);
}

// A 31st that was left out of the count is one day at the monthly average. Without an average it is worth nothing.
void VacationPay::liqdia31() {
    if (!work_.owes_day_31) return;
    const double hours = hours_of(1);
    store_under(keys.text<4>("CptDia31"), divide(work_.average, tnm.hors_por_mes) * hours, hours);
}

// Stores an earning through the vacation concept's restriction, and leaves the record's result as it was.
void VacationPay::store_under(const Text<4>& other_concept, double value, double hours) {
    if (value <= 0) return;
    trace(" Concepto ", other_concept, " Valor ", value, " Horas ", hours);
    const OtherConcept other{ctx, other_concept, earning};
    const SavedResult result{ctx, value, hours};
    mvtliq();
}

}  // namespace kavro::vacation::lq034_vacation_pay
