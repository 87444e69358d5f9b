// From a group's value to its movements.

#include <algorithm>
#include <utility>

#include "policies/novelty/lq003_reported_novelties/reported_novelties.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"

namespace kavro::novelty::reported {

void ReportedNovelties::store() {
    if (!may_be_stored()) return;

    const PaidHours share = verprop();
    trace("Despues de VerProp GLO:w_vlr_liq ", glo.w_vlr_liq, " wHrsPgd$ ", share.paid, " whrsPro$ ", share.full);
    glo.w_vlr_liq = divide(glo.w_vlr_liq, share.full) * share.paid;
    trace(" Despues de hacer Prop GLO:w_vlr_liq ", glo.w_vlr_liq);
    if (glo.w_vlr_aso > 0) glo.w_vlr_liq += std::exchange(glo.w_vlr_aso, 0);
    distribuirint();
    if (!glo.tbw.n_prestamo.blank()) control_balance(*this);

    const auto suminformado = keys.text<4>("SumInformado");
    trace(" Antes de Sunar Informado tbc:SumInformado ", suminformado, " GLO:w_vlr_liq ", glo.w_vlr_liq);
    if (suminformado.is("S")) glo.w_vlr_liq += glo.valor_a;
    trace(" Despues de Sumar Valor Informado Glo:Valor_a ", glo.valor_a, " GLO:w_vlr_liq ", glo.w_vlr_liq);

    const double unprorated_hours = glo.w_hrs_liq;
    prorate_and_write();
    valoricebas(unprorated_hours);
}

// The aid's conditioner, then the vacation restriction. Either may change the result.
bool ReportedNovelties::may_be_stored() {
    const auto controlaxe = keys.text<5>("CONTROLAXE");
    trace(" **MvtLiq, GLO:w_Vac ", glo.w_vac, " Tbc:Pol_Restric ", tbc.pol_restric, " GLO:w_vlr_liq ", glo.w_vlr_liq,
          " GLO:w_Hrs_liq ", glo.w_hrs_liq, " CONTROLAXE ", controlaxe, " Tbw:N_Prestamo ", glo.tbw.n_prestamo);

    const Restore policy_code{tbc.pol_period};
    if (glo.tbw.n_prestamo.blank()) {
        if (controlaxe.is("S")) return true;
    } else if (controlaxe.is("S", "C")) {
        const AidReview review = rev_cond();
        if (review != AidReview::undecided) return review == AidReview::paid_unrestricted;
    }
    if (!is_restricted()) return true;
    const bool passes = passes_restriction();
    trace(" DESPUES RCALL Glo:String ", glo.string, " GLO:w_vlr_liq ", glo.w_vlr_liq, " GLO:w_Hrs_liq ", glo.w_hrs_liq);
    return passes;
}

// An aid whose class names a conditioner is paid in the periods that have it, up to the return from a vacation.
ReportedNovelties::AidReview ReportedNovelties::rev_cond() {
    if (keys.text<5>("RevCondic") != "S") return AidReview::undecided;
    const AxeRow* aid = find_row(ctx.qaxe, [&](const AxeRow& row) { return row.n_auxilio == glo.tbw.n_prestamo; });
    if (aid == nullptr) return AidReview::undecided;
    const AxtRow* aid_class = find_row(ctx.qaxt, [&](const AxtRow& row) { return row.auxilio == aid->auxilio; });
    if (aid_class == nullptr) {
        trace_always(" ERROR ABRIENDO QAXT ", "no existe el tipo ", aid->auxilio, " - ", aid->n_auxilio, " - ", "AXT");
        return AidReview::undecided;
    }
    const int conditioner = aid_class->cond_per;
    if (conditioner == 0) return AidReview::undecided;

    if (vosk::o_conper(ctx, conditioner)) {
        // A vacation that is paid late may have ended before the month, which has no days up to that return.
        const bool no_vacation = glo.w_vac == VacationState::none || glo.f_reg_r < glo.f_i;
        const bool in_full = no_vacation || (conditioner == 1 && glo.f_reg_r - 1 <= glo.f_f);
        if (!in_full) glo.w_vlr_liq = glo.w_vlr_liq / 30 * (glo.f_reg_r - glo.f_i);
        trace(" Liquidar ", glo.w_vlr_liq, " por Condicionador ", conditioner);
        return AidReview::paid_unrestricted;
    }

    // "IP" lets the restriction advance the aid to an employee who leaves now and is not back in time for it.
    const bool advanced = keys.text<4>("RestVac").is("IP") && glo.w_vac == VacationState::leaves && conditioner != 1
                       && glo.f_reg_r > std::min(glo.f_f, glo.f_final);
    const AidReview review = advanced ? AidReview::undecided : AidReview::not_paid;
    trace(" SALIRPORVAC# ", review);

    // The restrictions know conditioners only for association concepts, so the aid poses as one.
    tbc.pol_period = "LQ012";
    ase.cond_per = conditioner;
    ase.concepto = tbc.concepto;
    ase.fecha_ini = {aid->f_ini};
    ase.fecha_fin = {aid->f_fin};
    if (!advanced) {
        glo.w_vlr_liq = 0;
        trace(" No Liquidado por Condicionador ", conditioner);
    }
    return review;
}

// With an integral salary, the prestational part of the value goes to a concept of its own.
void ReportedNovelties::distribuirint() {
    if (keys.text<4>("DistriInteg") != "S" || emp.rel_laboral != vsy.rel_salin || glo.w_vlr_liq <= 0) return;
    const auto code = keys.text<4>("Cpto_Prest");
    const double part = round_to(vsy.porc_sal_int / 100 * glo.w_vlr_liq, 1);
    if (code.blank() || part <= 0) return;
    post(code, tbc.tipo, part, glo.w_hrs_liq);
    glo.w_vlr_liq = std::max(0.0, glo.w_vlr_liq - part);
}

void ReportedNovelties::prorate_and_write() {
    proporcional();
    if (takes_settlement_base_ && glo.indret == 1) buscar_lqd();
    vosk::o_mvtliq(ctx);
}

// A retired employee's movement carries the base that his final settlement worked from.
void ReportedNovelties::buscar_lqd() {
    glo.mlqbase = glo.mlqpro_base = 0;
    for (const auto& [retired_on, base, rate] :
         db.query<Day, double, double>("SELECT F_RETIRO, BASE, POR_BASE FROM LQD WHERE EMPLEADO = ? AND CONCEPTO = ? "
                                       "AND CNS_LQE = ? ORDER BY CNS",
                                       emp.empleado, tbc.concepto, glo.cnslqe)) {
        if (retired_on != emp.f_retiro) continue;
        glo.mlqbase = base;
        glo.mlqpro_base = rate;
        return;
    }
}

// The same hours once more, at the plain hourly salary and under the companion concept.
void ReportedNovelties::valoricebas(double hours) {
    if (hours <= 0 || keys.text<4>("ValoriceBAS").is("", "N")) return;
    const auto code = keys.text<4>("CptBAS");
    const double value = hours * glo.w_salh_act;
    if (code.blank() || value <= 0) return;
    const OtherConcept companion{ctx, code};
    const SavedResult result{ctx, value, hours};
    prorate_and_write();
}

}  // namespace kavro::novelty::reported
