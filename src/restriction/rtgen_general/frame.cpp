// The checks that come before any method, the method of each vacation state, and what the methods share.

#include "restriction/rtgen_general/general.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/storing.hpp"

namespace kavro::restriction {

void rtgen(Call& call) { General{call}.run(); }

// The checks run from the broadest to the narrowest, and the first that settles the concept ends
// the call. Leaving without a row is itself a result: rcall then sums 0 and the concept is not
// stored.
void General::run() {
    trace_entry();
    if (call_.vacation().tipo_pag.is("S") && !keys.text<4>("RT:MnjTipo_Pag").is("S")) return;
    if (emp.estado == "R") return restrict_retired();
    if (tbc.pol_period.is("LQ012") && is_settled_by_association()) return;

    const Lookup lookup = busprdvac();
    if (lookup == Lookup::veto) glo.string = "";
    // Neither outcome adds a row; only the veto also empties glo.string.
    if (lookup == Lookup::veto || lookup == Lookup::unknown_state) return;

    // A settled lookup has already decided the concept, so the state's method is skipped and the
    // value stands as it is now.
    const Verdict verdict = lookup == Lookup::settled ? Verdict::paid : method_of_state();
    // The methods use w_hrs as a work register, and their hours must not outlast the call.
    glo.w_hrs = 0;
    call_.finish(verdict);
    trace(" Glo:String ", glo.string, " valor liquidado ", glo.w_vlr_liq, " VerNov# ", verdict);
    // Set back only after finish has recorded the row, because an unpaid verdict empties
    // glo.string. From here on the row carries the verdict, and rcall sets glo.string again from
    // the sum.
    glo.string = "1";
}

void General::trace_entry() const {
    // The arguments below look up many keys, which is wasted work when nothing is traced.
    if (!tracing()) return;
    trace(" RTGEN, GLO:W_VAC ", glo.w_vac, " Rt:LiqPend ", liqpend(), " Rt:LiqPendC ", keys.text<4>("Rt:LiqPend"),
          " Rt:TumBas_P ", keys.text<1>("Rt:TumBas_P"));
    trace(" Rt:Debug ", call_.trace_level(), " Concepto ", tbc.concepto, " Rt:BusPrdVac ", keys.text<1>("Rt:BusPrdVac"),
          " EMP:ESTADO ", emp.estado, " VAC:TIPO_PAG ", call_.vacation().tipo_pag, " VAC:ESTADO ",
          call_.vacation().estado, " LiqVacPar ", system_then_concept("LiqVacPar"), " Rt:QuitaDia31 ", quitadia31(),
          " GLO:F_Sal_R ", glo.f_sal_r, " GLO:F_Reg_R ", glo.f_reg_r, " GLO:W_VAC ", glo.w_vac, " LOC:W_VAC ",
          call_.loc_w_vac(), " CPR:TIPOPERIODO ", cpr.tipoperiodo, " RT:MnjTipo_Pag ", keys.text<4>("RT:MnjTipo_Pag"));
}

// A retired employee is paid only in a period of final settlements.
void General::restrict_retired() {
    trace(" RETIRADO RTGEN, W_VAC ", glo.w_vac, " EMP:ESTADO ", emp.estado);
    // Without a row, any other type of period gives a sum of 0, and so no payment. In the paid
    // case the value is left unchanged.
    if (cpr.tipoperiodo == "D") {
        glo.string = "1";
        call_.add_row(Verdict::paid);
    }
    trace(" FINAL POR RETIRADO RTGEN, CPR:TIPOPERIODO ", cpr.tipoperiodo);
}

// An association that is not in force is not paid, and one that ends with the period has nothing to advance.
bool General::is_settled_by_association() {
    // Kept even when this method goes on to return false, because valor_neto reads it when
    // Rt:NetoMes is "V".
    if (ase.cond_per > 0) condicionador_ = ase.cond_per;
    trace(" **Tbc:Pol_Period ", tbc.pol_period, " LiqFechas ", keys.text<4>("LiqFechas"), " ASE:FECHA_INI ",
          ase.fecha_ini, " ASE:FECHA_FIN ", ase.fecha_fin);
    if (!association_has_dates()) return false;
    // The association does not touch the period at all. True without a row means settled and
    // unpaid.
    if (ase.fecha_ini.date > glo.f_final || ase.fecha_fin.date < glo.f_inicial) return true;
    // One that ends on any other day goes on to the normal rules. One that ends on the period's
    // last day is paid here at its own value, with no advance.
    if (ase.fecha_fin.date != glo.f_final) return false;

    call_.add_row(Verdict::paid);
    glo.string = "1";
    return true;
}

bool General::association_has_dates() const {
    return tbc.pol_period.is("LQ012") && keys.text<4>("LiqFechas") == "S" && !ase.concepto.blank();
}

// Clears w_vlr_pro for the methods that add or replace with it, then lets the vacation state
// choose the method. A state without a method is paid unchanged.
Verdict General::method_of_state() {
    glo.w_vlr_pro = 0;
    switch (glo.w_vac) {
        case VacationState::away: return away();
        case VacationState::leaves: return leaving();
        case VacationState::returns: return returning();
        case VacationState::leaves_paid: return leaving_paid();
        case VacationState::returns_paid_ahead: return returning_paid_ahead();
        default: return Verdict::paid;
    }
}

Verdict General::away() {
    // Blank counts as "N": the concept is withheld, and perhaps stored as pending. Any other
    // Rt:Pm2 pays it in full.
    if (!keys.text<6>("Rt:Pm2").is("", "N")) return Verdict::paid;
    pendiente();
    trace(" Concepto no Liquidado ", tbc.concepto);
    return Verdict::unpaid;
}

Verdict General::leaving() {
    const Text<6> method = keys.text<6>("Rt:Pm1");
    if (tracing()) {
        trace(" A VACACIONES Rt:Pm1 ", method, " Rt:PagSlrNPen ", keys.text<1>("Rt:PagSlrNPen"), " Rt:CtrolRegPrd ",
              keys.text<1>("Rt:CtrolRegPrd"), " Rt:VerFracciones ", keys.text<1>("Rt:VerFracciones"),
              " Rt:CtrolRegCon ", keys.text<1>("Rt:CtrolRegCon"), " Rt:LiqCond ", keys.text<5>("Rt:LiqCond"));
    }
    // The codes are compared whole, so "P", "PC" and "PCPR" are separate methods and their order
    // does not matter. A blank or unknown code ends up paid in full, just as "C" is.
    if (method.is("DHS")) return diashabilessgtes();
    if (method.is("DMS")) return diasmessgtes();
    if (method.is("C")) return Verdict::paid;
    if (method.is("D")) return dias_propor();
    if (method.is("T")) return t_total();
    if (method.is("N")) return Verdict::unpaid;
    if (method.is("V")) return n_veces();
    if (method.is("P")) return periodos();
    if (method.is("Tabla")) return tabla_avac();
    if (method.is("PC")) return periodos_c();
    if (method.is("PCPR")) return periodos_cpr();
    return Verdict::paid;
}

Verdict General::returning() {
    const Text<6> method = keys.text<6>("Rt:Pm3");
    // Hours left from an earlier calculation would otherwise be valued by a method that sets none
    // of its own.
    glo.w_hrs = 0;
    if (method.is("P")) return days_worked_on_return();
    if (method.is("F")) return fraccionr();
    if (method.is("N")) return Verdict::unpaid;
    if (method.is("Tabla")) return tabla_rvac();
    if (method.is("PC")) return periodosr();
    // Only a vacation that both starts and ends inside the period is unpaid; crossing either end
    // pays the concept.
    if (method.is("E")) return paid_if(glo.f_sal_r < glo.f_inicial || !call_.returns_in_period());
    // Here a blank or unknown code goes to the default rule, whereas in leaving it pays in full.
    // "C" alone pays the whole value.
    if (!method.is("C")) return return_by_default();
    trace(" Por C Antes de Verificar Multiples LOC:W_VAC ", call_.loc_w_vac(), " GLO:REGQVAC ", call_.regqvac());
    return Verdict::paid;
}

Verdict General::leaving_paid() {
    const Text<1> method = keys.text<1>("Rt:SemCaja");
    trace("Rt:SemCaja ", method);
    if (method.is("T")) return t_totalcj();
    if (method.is("F")) return fraccioncj();
    if (method.is("P")) return days_worked_before_departure();
    // Blank or unknown means unpaid, the opposite of the default in leaving.
    return paid_if(method.is("S"));
}

Verdict General::returning_paid_ahead() {
    const Text<6> method = keys.text<6>("Rt:Pm5");
    trace(" Rt:Pm5 ", method);
    if (method.is("RA")) return restarpagant();
    if (method.is("TA")) return tabla_rvac();
    if (method.is("P")) return days_worked_around_vacation();
    // "PV" is the one code that withholds the concept; blank pays it.
    return paid_if(!method.is("PV"));
}

// Stores what is withheld as a pending movement, for a later period to collect.
void General::pendiente() {
    // Both the restriction's setting and the concept's own dsct_pend must be "S", otherwise
    // nothing is stored and the withheld amount is simply not paid.
    if (liqpend() != "S" || !tbc.dsct_pend.is("S")) return;
    glo.w_nvp_est = "1";
    vosk::o_grabmvto(ctx);
    trace("- FIN PENDIENTE RESTRICCION glo:W_NVP_EST ", glo.w_nvp_est);
}

// Values glo.w_hrs. The value of a concept that is paid once a month is for the month's hours.
void General::valor_neto() {
    const Text<1> netomes = keys.text<1>("Rt:NetoMes");
    // "V" goes by the month only when an association's conditioner was found earlier in run. With
    // 120 hours a period and 240 a month, 40 hours of a 1200 value are worth 400 by the period and
    // 200 by the month.
    const bool monthly = netomes.is("S") || (netomes.is("V") && condicionador_ != 0);
    call_.value_hours(monthly ? tnm.hors_por_mes : call_.period_hours());
    trace(" Valor_Neto GLO:w_Hrs ", glo.w_hrs, " GLO:w_Vlr_Liq ", glo.w_vlr_liq, " TNM:Dias_P ", tnm.dias_p,
          " TNM:Hrs_Dia ", tnm.hrs_dia, " GLO:w_Vlr ", glo.w_vlr, " TNM:Hors_Por_Mes ", tnm.hors_por_mes,
          " Rt:NetoMes ", netomes, " GLO:w_Vlr_Pro ", glo.w_vlr_pro);
}

// Without positive hours valor_neto leaves w_vlr_pro alone, and what it already holds is added.
// method_of_state clears it, so the first such call in a method adds 0.
void General::add_value_of_hours(double hours) {
    glo.w_hrs = hours;
    valor_neto();
    call_.add_to_value(glo.w_vlr_pro);
}

// The system's setting wins and the concept's fills in when it is blank, the reverse of liqpend.
Text<4> General::system_then_concept(SystemAndConceptKey key) const {
    const Text<4> of_system = leervsv(ctx, key.of_system);
    return of_system.blank() ? keys.text<4>(key.of_concept) : of_system;
}

// The concept's own setting wins, then the system's, and "N" when neither is set, so nothing is
// stored as pending by default.
Text<4> General::liqpend() const {
    const Text<4> of_concept = keys.text<4>("Rt:LiqPend");
    return of_concept.blank() ? Text<4>{leervsv(ctx, "Rt:LiqPend", "N")} : of_concept;
}

// Only the state returns reads the key ending in R; returns_paid_ahead uses the plain one, like
// the rest.
Text<4> General::quitadia31() const {
    return glo.w_vac == VacationState::returns ? system_then_concept("Rt:QuitaDia31R")
                                               : system_then_concept("Rt:QuitaDia31");
}

}  // namespace kavro::restriction
