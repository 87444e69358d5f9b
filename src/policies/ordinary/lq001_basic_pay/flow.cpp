// The basic pay from start to end: is it paid at all, how much is it, and how is it stored.

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "policies/ordinary/ordinary.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/novelties.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

// The concept's own calendar goes before the payroll's and the system's.
Text<1> calendar_of(const Routine& policy) {
    if (const auto own = policy.keys.text<1>("Calendario"); !own.blank()) return own;
    return policy.nom.calendario == "C" || policy.vsy.s_sys_11 == "C" ? "C" : "J";
}

class BasicPay : Step {
public:
    using Step::Step;

    void run() {
        const MovedPeriod keep{ctx};
        start();
        if (!is_due() || compute() == Outcome::finished) return;

        fincptbas(*this);
        glo.f_inicial = sheet.period.from;
        glo.f_final = sheet.period.to;
        generadiasperdidos(*this);
        trace(" mueve fechas GLO:F_Inicial ", glo.f_inicial, " GLO:F_Final ", glo.f_final);
    }

private:
    void start() {
        glo.horas_bas = glo.horas_dfs = 0;
        glo.w_vlr_liq = glo.w_hrs_liq = 0;
        sheet.w_rep = vosk::o_novrep(ctx);
        if (keys.text<4>("FecTiempo") == "S") move_to_shift_dates();
    }

    // Shift work is closed on dates of its own.
    void move_to_shift_dates() {
        if (cpr.fch_ini_tur) glo.f_inicial = cpr.fch_ini_tur;
        if (cpr.fch_fin_tur) glo.f_final = cpr.fch_fin_tur;
    }

    bool is_due() const {
        if (!passes_vacation_filter(*this)) return false;
        check_period_variable();
        if (!glo.convenio.blank() && !enter_agreement_window(*this)) return false;
        if (keys.text<1>("ManejConPer").is("S") && !passes_conditioner({.filter = VacationFilter::none})) return false;
        if (!is_reported() && is_paid_only_when_reported()) return false;

        trace(
            "Estado de Vacaciones (1 en vac,2 sale en periodo,3 regresa,7 sale en periodo ATRAZADO)  GLO:W_VAC "
            "Empleado en Estado = ",
            glo.w_vac, " LOC:Calendario ", sheet.calendario, " GLO:w_F_Cambio ", glo.w_f_cambio, " GLO:w_Salh_Act ",
            glo.w_salh_act, " GLO:w_SalH_Ant ", glo.w_salh_ant, " HrsDia$ ", sheet.hrsdia);
        return !inhibirpago(*this);
    }

    // Only a warning: the payroll type's days stand in for a variable that was left empty.
    void check_period_variable() const {
        if (sheet.n_var_per == 0) return;
        const int days = vosk::leervrbprd(ctx, sheet.n_var_per);
        if (days > 0) return;
        trace_always(" !!!! ATENCION !!!! EMP:EMPLEADO ", emp.empleado, " Indico Variable del Periodo N_Var_Per ",
                     sheet.n_var_per, " PERO NO INDICO DATO LOC:Dias_N_Var_Per ", days);
    }

    // Npag alone does not stop the basic pay, as it does other concepts.
    bool is_paid_only_when_reported() const {
        if (!keys.text<1>("MnjNpag").is("S")) return false;
        const auto npag_rep = keys.text<1>("NpagRep");
        return (npag_rep.blank() ? keys.text<1>("Npag") : npag_rep).is("S");
    }

    Outcome compute() {
        // With CalExcedente, reported hours are a part of the period that LQ002 values, and do not replace it.
        const auto cal_excedente = keys.text<4>("CalExcedente");
        const bool has_excess = cal_excedente.is("S", "H");
        if (is_reported() && !has_excess) return valoresreportados(*this);

        glo.w_hrs_basa = glo.w_hrs_basd = 0;
        if (cal_excedente.is("H")) glo.w_hrs = 0;
        calc_bas(*this);
        return has_excess ? revisa_excedente(*this) : Outcome::to_be_stored;
    }
};

}  // namespace

Worksheet::Worksheet(const Routine& policy)
    : period{policy.glo.f_inicial, policy.glo.f_final},
      w_vac{policy.glo.w_vac},
      calendario{calendar_of(policy)},
      fact{vosk::o_factor(policy.ctx)},
      hrsdia{positive_or(policy.keys.number("HrsDia"), policy.tnm.hrs_dia) * fact * policy.glo.hslfct},
      pm1ps1{policy.keys.raw("Pm1Ps1")},
      pm2ps1{policy.keys.raw("Pm2Ps1")},
      pm1ps2{policy.keys.raw("Pm1Ps2")},
      pm1ps3{policy.keys.raw("Pm1Ps3")},
      paga_completo{policy.keys.raw("PagaCompleto")},
      liq_vac_par{policy.keys.raw("LiqVacPar")},
      vac_par{policy.keys.raw("VacPar")},
      n_var_per{policy.keys.whole("N_Var_Per")},
      estruc_cnv{policy.keys.raw("EstrucCNV")},
      rev_cnv{policy.keys.text<4>("RevCNV").is("S")} {}

}  // namespace kavro::ordinary::basic_pay

void kavro::ordinary::lq001(Context& ctx) {
    const Policy policy{ctx};
    basic_pay::Worksheet sheet{policy};
    basic_pay::BasicPay{policy, sheet}.run();
}
