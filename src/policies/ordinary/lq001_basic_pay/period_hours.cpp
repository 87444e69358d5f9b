// The basic pay of a concept that was not reported: the hours of the period, less those not worked, at the salary.

#include <algorithm>

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

class PeriodHours : Step {
public:
    explicit PeriodHours(const Step& caller) : Step{caller} {}

    void compute() {
        trace(" calc_bas Inicia TBC:Pm1Ps2 ", sheet.pm1ps2, " Pm1Ps1 ", sheet.pm1ps1, " Pm2Ps1 ", sheet.pm2ps1,
              " No_Restar ", no_restar, " GLO:w_hrs ", glo.w_hrs, " GLO:w_hrs_bas ", sheet.w_hrs_bas,
              " GLO:w_hrs_basa ", glo.w_hrs_basa);
        glo.f_inicial = sheet.period.from;
        if (!glo.convenio.blank() && !sheet.estruc_cnv.blank() && !revestuc_(*this)) return;

        count_hours_not_worked();
        count_period_hours();
        pierdedias(*this);
        value_the_rest();
    }

private:
    void count_hours_not_worked() {
        // A first liquidation pays from the hire date, so with MnjPrimLiq it also subtracts from then.
        const bool since_hire = is_first_liquidation() && keys.text<5>("MnjPrimLiq") == "S";
        const Restore start{glo.f_inicial, since_hire ? std::min(hire_date(), glo.f_inicial) : glo.f_inicial};

        if (!no_restar.is("N")) {
            if (sheet.pm1ps2 == "I") {
                restar_(*this);
            } else {
                resta_bas(*this);
            }
        }
        agrup_rst(*this);
        if (sheet.pm1ps1 == "F") sheet.w_hrs_bas += vosk::o_dia_fd(ctx, "F") * sheet.hrsdia;
        if (sheet.pm2ps1 == "D") sheet.w_hrs_bas += vosk::o_dia_fd(ctx, "D") * sheet.hrsdia;
        agrup_rsta();
    }

    // Subtracts the hours that earlier concepts of this liquidation have paid.
    void agrup_rsta() {
        const auto grouping = keys.grouping("Agrup_Rsta");
        if (grouping.blank()) return;
        const double paid = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
        sheet.w_hrs_bas += paid;
        trace(" Horas a Restar de Liquidacion ", paid);
    }

    void count_period_hours() {
        if (is_first_liquidation()) {
            glo.w_hrs = primeraliq();
            if (glo.w_vac == VacationState::none || keys.text<5>("VacPrimLiq") != "S") return;
            glo.f_inicial = hire_date();  // for the lost days and the salary change too
        }
        VacationHours{days}.ve_vac();
    }

    // The hours of a first liquidation: from the hire date, however long ago that was.
    double primeraliq() {
        const double since_hire = counts_by_30() ? first_hours_by_30() : (glo.f_final - hire_date() + 1) * sheet.hrsdia;
        return keys.text<1>("PagPrdComp").is("S") ? tnm.dias_p * sheet.hrsdia : since_hire;
    }

    double first_hours_by_30() {
        days.dias_t_p = tnm.dias_p;
        days.var_sys();  // for the end that it gives the period
        days.dias_t_p = days_but_31sts({hire_date(), glo.f_final});
        return days.hours() + truncated(february_days_of_hire() * sheet.hrsdia);
    }

    int february_days_of_hire() const {
        using enum PeriodDays::FebruaryHire;
        const auto ver_feb = keys.text<4>("VerFeb_fantg");
        if (ver_feb.is("S")) return days.revfeb(on_its_last_day);
        if (ver_feb.is("F")) return days.revfeb(period_holds_its_end);
        const bool applies = ver_feb.is("E") || sheet.rev_cnv || sheet.n_var_per == 0 || glo.inddtrv == 1;
        return applies ? days.revfeb(in_the_month) : 0;
    }

    void value_the_rest() {
        const double rest = glo.w_hrs - sheet.w_hrs_bas;
        if (exceeds(0, rest)) return report_too_many_subtracted();
        glo.w_hrs_liq = exceeds(rest, 0) ? rest : 0;

        const double factor_sal = positive_or(keys.number("Factor_Sal") / 100, 1.0);
        const Restore current{glo.w_salh_act, glo.w_salh_act * factor_sal};
        const Restore previous{glo.w_salh_ant, glo.w_salh_ant * factor_sal};
        glo.w_vlr_liq = glo.w_hrs_liq * glo.w_salh_act;
        if (glo.w_f_cambio) verifica_cambi_sal(*this);
    }

    void report_too_many_subtracted() const {
        vosk::o_creamg(ctx, "Con Mayor Horas Descontadas del Basico");
        trace_always("Con Mayor Horas Descontadas del Basico  WH$ ", sheet.w_hrs_bas, " GLO:w_hrs ", glo.w_hrs,
                     " GLO:w_hrs_bas ", sheet.w_hrs_bas, " EMP:EMPLEADO ", emp.empleado, " Concepto ", tbc.concepto);
    }

    const Text<4> no_restar = keys.text<4>("No_Restar");  // "N": absences and incapacities are not subtracted
    PeriodDays days{*this};
};

}  // namespace

bool Step::is_first_liquidation() const { return emp.ind_p_liq.number() == 0; }

Day Step::hire_date() const { return emp.f_antiguedad ? emp.f_antiguedad : sheet.period.from; }

void calc_bas(const Step& step) { PeriodHours{step}.compute(); }

}  // namespace kavro::ordinary::basic_pay
