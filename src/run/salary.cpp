// The employee's salary in the period. HSL.SALARIO is the pay of one period, so the hourly rate is that over the
// period's hours.
#include "vosk/salary.hpp"

#include "run/cycle.hpp"
#include "run/route.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

class Salary : public Step {
public:
    using Step::Step;

    bool establish() {
        glo.moneda = nom.mnd_patron;
        vosk::o_cnshsl(ctx);
        tell_salaries_of_one_date();
        apply_salary_type();
        glo.salario = hsl.salario;
        glo.hslfct = vosk::o_fcthsl(ctx, hsl.cnsemd);
        trace(" Ruta_Liq TIPO_NOM ", emp.tipo_nom, " CLASE_NOM ", emp.clase_nom, " TNM:DIAS_P ", tnm.dias_p,
              " TNM:HRS_DIA ", tnm.hrs_dia, " GLO:MONEDA ", glo.moneda, " GLO:NOMTIPOTASA ", nom.tipotasa,
              " Diasperido$ ", tnm.dias_p, " GLO:HSLFCT ", glo.hslfct, " EMP:IND_P_LIQ ", emp.ind_p_liq,
              " HSL:OTRAMND ", hsl.otramnd);
        moneda();

        if (glo.salario <= 0) {
            if (!is_web_host(ctx)) vosk::o_creamg(ctx, "Empleado sin salario definido");
            trace_always(" EMPLEADO ", emp.empleado, " sin salario definido ");
            ctx.report.note(Undone::without_salary, "Empleado sin salario definido");
            return false;
        }
        set_hourly_rates();
        if (run.is_advance()) widen_to_month();
        look_before_change();
        return true;
    }

    // What a salary row pays in a period, in its own currency: a rate of exchange never turns it to nothing.
    double pay_of(const HslRow& row) const {
        const bool by_subjects = (row.tpsalario.is("D") && !settings.agrupempmd.blank())
                              || (row.tpsalario.is("M") && !settings.agrupempmm.blank());
        return by_subjects ? hours_of_period() * vosk::o_salempm(ctx, row.cnsemd) : row.salario;
    }

private:
    // Of two rows of the date of the salary that he is paid by, the rules take the later one and pay nothing of the
    // other.
    void tell_salaries_of_one_date() {
        if (!hsl.f_aumento) return;
        const auto of_that_date = [&](const HslRow& row) { return row.f_aumento == hsl.f_aumento; };
        if (std::ranges::count_if(rows_of<HslRow>(ctx), of_that_date) < 2) return;
        tell_slip_of_employee(ctx,
                              "two salary rows (HSL) on the date of the salary that he is paid by: the rules "
                              "take the one of the higher CNSHSL; keep one row a date");
    }

    double hours_of_period() const { return tnm.dias_p * tnm.hrs_dia; }

    void apply_salary_type() {
        glo.hsltpsalario = hsl.tpsalario;
        glo.motivohsl = hsl.cod_motivo;
        if (hsl.tpsalario.is("H")) {
            glo.hslcnmed = hsl.cnsemd;
        } else if (hsl.tpsalario.is("F", "I")) {
            cargaplantillaben();
        } else if (hsl.tpsalario.is("D", "M")) {
            asignaturas(hsl.tpsalario.is("D") ? settings.agrupempmd : settings.agrupempmm);
        }
    }

    // A flexible salary: part of it is paid as the benefits of a plan.
    void cargaplantillaben() {
        glo.hslcnmed = hsl.cnsempb;
        glo.hslporcdesal = hsl.porcdesal;
        glo.hslplus = hsl.plus;
        for (const EmpcRow& benefit : rows_of<EmpcRow>(ctx)) {
            if (benefit.cnsempb == hsl.cnsempb) ctx.qempc.push_back(benefit);
        }
    }

    // A teacher's salary is the hourly amount of the subjects that he teaches.
    void asignaturas(const Text<20>& agrupa) {
        if (agrupa.blank()) return;
        hsl.salario = pay_of(hsl);
        trace(" En Asiganturas HSL:Salario ", hsl.salario, " HSL:CNSEMD ", hsl.cnsemd, " HSL:TPSALARIO ", hsl.tpsalario,
              " AGRUPACION ", agrupa);
    }

    void moneda() {
        if (hsl.otramnd == 0 || hsl.politica.blank()) return;
        glo.otramnd = 1;
        glo.moneda = hsl.moneda;
        if (vosk::polsalariomnd(ctx)) {
            trace_always("Para empleado ", emp.empleado, " Salario por otra moneda CON INCOVENIENTES revise el debug ");
        }
    }

    void set_hourly_rates() {
        glo.w_sala_act = glo.salario;
        glo.w_salh_act = divide(glo.salario, hours_of_period());
        trace(" Despues de Salario EMPLEADO ", emp.empleado, " GLO:W_SALH_ACT ", glo.w_salh_act, " TNM:DIAS_P ",
              tnm.dias_p, " TNM:HRS_DIA ", tnm.hrs_dia, " Diasperido$ ", tnm.dias_p, " GLO:SALARIO ", glo.salario,
              " NOM:OTRAMND ", nom.otramnd);

        vosk::o_chgsal(ctx, glo.f_inicial, glo.f_final);
        trace(" Despues de o_ChgSal glo:w_SalH_Ant ", glo.w_salh_ant, " Liq:Anticipos ", settings.mnjanticipo,
              " TNM:DIAS_P ", tnm.dias_p, " TIPO_NOM ", emp.tipo_nom, " CLASE_NOM ", emp.clase_nom, " GLO:W_F_CAMBIO ",
              glo.w_f_cambio);
        trace(" GLO:F_INICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final);
    }

    // An advance payroll liquidates both fortnights at the same hourly rate. The route puts days and dates back.
    void widen_to_month() {
        tnm.dias_p *= 2;
        glo.salario = glo.w_sala_act = glo.w_salh_act * tnm.hors_por_mes;
        glo.f_inicial = glo.f_i;
        glo.f_final = glo.f_f;
    }

    // What the days before a salary change are paid by: the working day and the plan of the earlier row.
    void look_before_change() {
        trace(" Fecha Cambio Salario GLO:w_F_Cambio ", glo.w_f_cambio, " loc:CtlJorn ", settings.ctljorn,
              " GLO:FACTOR_ANT ", glo.factor_ant);
        const HslRow earlier = glo.w_f_cambio ? buscahslant() : HslRow{};
        if (settings.ctljorn.is("S")) ctrol_jorn(earlier);

        glo.hslcnsempba = earlier.cnsempb;
        trace(" CTROL_SALANT Fecha Cambio Salario GLO:w_F_Cambio ", glo.w_f_cambio, " LOC:JORNADA_ANT ",
              earlier.n_hrs_p);
        trace(" FIN CTROL_SALANT GLO:HSLCNSEMPBA ", glo.hslcnsempba, " GLO:HSLTPSALARIOA ", earlier.tpsalario,
              " GLO:HSLF_AUMENTOA ", earlier.f_aumento);
    }

    // The earlier row's salary type stays in glo.hsltpsalario, where the policies read it.
    void ctrol_jorn(const HslRow& earlier) {
        if (earlier.cnsemd.blank() && earlier.n_hrs_p <= 0) return;
        glo.hsltpsalario = earlier.tpsalario;
        if (earlier.tpsalario.is("H")) glo.hslcnmed = earlier.cnsemd;

        const double hslfct = vosk::o_fcthsl(ctx, hsl.cnsemd);
        glo.factor_ant = divide(earlier.n_hrs_p, hours_of_period()) * hslfct;
        trace(" GLO:FACTOR_ANT ", glo.factor_ant, " LOC:HSLFCT ", hslfct);
    }

    // The last row before the employee's last salary change, which goes by EMP.F_ULT_SALAR. The row of that change, or
    // else the latest, becomes the current one for the policies.
    HslRow buscahslant() {
        trace(" INICIA BUSCAHSLANT Fecha Cambio Salario ", glo.w_f_cambio, " EMP:F_ULT_SALAR ", emp.f_ult_salar);
        HslRow earlier;
        for (const HslRow& row : rows_of<HslRow>(ctx)) {
            hsl = row;
            if (row.f_aumento >= emp.f_ult_salar) break;
            earlier = row;
        }
        trace(" FIN BUSCAHSLANT LOC:JORNADA_ANT ", earlier.n_hrs_p, " HSLTPSALARIO ", earlier.tpsalario, " HSLCNSEMD ",
              earlier.cnsemd, " HSLCNSEMPB ", earlier.cnsempb, " HSLF_AUMENTO ", earlier.f_aumento);
        return earlier;
    }
};

}  // namespace

bool establish_salary(Run& run) { return Salary{run}.establish(); }

bool has_salary(Run& run, std::span<const HslRow> salaries, Day last_day) {
    const HslRow* in_force = vosk::salary_row_on(salaries, last_day);
    return in_force != nullptr && Salary{run}.pay_of(*in_force) > 0;
}

}  // namespace kavro::run
