// The salary at which the bonus is valued, and the type that returns savings instead.

#include "policies/vacation/average_salary.hpp"
#include "policies/vacation/lq035_full_vacation_bonus/full_vacation_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/averages.hpp"
#include "vosk/calendar.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq035_full_vacation_bonus {

// False when the employee has no salary to value the bonus at, whatever its type.
bool FullVacationBonus::set_hourly_base(double absence_days) {
    const double monthly = monthly_base(absence_days);
    if (monthly <= 0) {
        trace_always("Empleado sin Salario Calculado Revise LQ035 ", emp.empleado, " ", emp.apellido, " CONCEPTO ",
                     tbc.concepto);
        return false;
    }
    trace(" Promedio ", monthly, " Por SinPromedio ", keys.text<1>("SinPromedio"));

    const double own_rate = divide(monthly, tnm.hors_por_mes);
    hourly_ = own_rate;
    if (keys.text<4>("TipoPromedio").is("F")) {
        trace(" POR FACTORES w_Sal_Hr$ ", hourly_);
        hourly_ = salary_scale(keys).of(hourly_);
        trace(" FIN POR FACTORES w_Sal_Hr$ ", hourly_);
    }
    // The replacement rule starts again from the unscaled rate.
    if (keys.text<2>("SalReemp").is("R") && keys.text<4>("Rel_Sindical") == emp.rel_sindical) {
        hourly_ = replacement_rate(ctx, own_rate, keys.number("Dias_Minimos"), JobSalaryBy::union_relation);
    }
    hourly_ += worker_variable_per_hour(*this);
    glo.mlqsalpro = hourly_ * tnm.hors_por_mes;
    return true;
}

// SinPromedio "S" is the current salary and "F" a share of the minimum wage; anything else, the average.
double FullVacationBonus::monthly_base(double absence_days) const {
    const auto base = keys.text<1>("SinPromedio");
    if (base.is("F")) return positive_or(keys.number("FactorMin") / 100, 0.40) * vsy.sal_min_lega;
    if (!base.is("S")) return opromsal(absence_days);

    const double current = monthly_salary(ctx) * glo.hslfct;
    trace(" Loc:PromMes ", current, " glo:w_SalH_Act ", glo.w_salh_act, " TNM:Hors_Por_Mes ", tnm.hors_por_mes,
          " GLO:HSLFCT ", glo.hslfct);
    const auto basicocaus = keys.text<4>("BasicoCaus");
    trace(" tbc:BasicoCaus ", basicocaus);
    return basicocaus.is("S") ? hsl_caus() : current;
}

// The basic salary on the leave day. Unlike the current one it gets the working-day factor.
double FullVacationBonus::hsl_caus() const {
    const HslRow& row = salary_row_in_force(ctx, glo.f_sal_r);
    const double factor = vosk::o_factor(ctx);
    const double monthly = monthly_salary_of(ctx, row) * factor * glo.hslfct;
    trace(" Loc:PromMes ", monthly, " Loc:SlrBscPrd ", row.salario, " TNM:Hors_Por_Mes ", tnm.hors_por_mes,
          " TNM:Dias_P ", tnm.dias_p, " TNM:Hrs_Dia ", tnm.hrs_dia, " Fact$ ", factor, " GLO:HSLFCT ", glo.hslfct,
          " FECHA AUMENTO ", row.f_aumento);
    return monthly;
}

double FullVacationBonus::opromsal(double absence_days) const {
    AverageKeys average = average_keys_in_percent(*this);
    average.f_fin = average_end();
    average.diaslrprm = days_of_the_year();
    average.tipcld = tipcld(*this);
    average.diasause = absence_days;
    if (!average.extf_fin) average.extf_fin = average.f_fin;
    trace(" UltPerCer ", keys.text<3>("UltPerCer"), " LOC:FFINACU ", average.f_fin);

    const double monthly = vosk::o_promsal(ctx, average);
    trace(" Fin Salario Promedio ", monthly);
    return monthly;
}

// By UltPerCer: "S" the last closed period before the leave, "MA" the month before the leave, "MAP" the month before
// the period; else the period's first day.
Day FullVacationBonus::average_end() const {
    const auto rule = keys.text<3>("UltPerCer");
    if (rule.is("S")) {
        trace(" UltPerCer S GLO:F_Sal_R ", glo.f_sal_r);
        return vosk::o_prdult(ctx, glo.f_sal_r);
    }
    if (!rule.is("MA", "MAP")) return glo.f_inicial;

    const Day reference = rule.is("MA") ? glo.f_sal_r : glo.f_inicial;
    const Day end = end_of_previous_month(reference, commercial_if(tipcld(*this).is("C")));
    trace(rule.is("MA") ? " UltPerCer MA GLO:F_Sal_R " : " UltPerCer MAP GLO:F_INICIAL ", reference);
    trace(" Ano ", end.year(), " Mes$ ", end.month(), " fecha final Acu ", end, " GLO:F_INICIAL ", glo.f_inicial,
          " GLO:F_Sal_R ", glo.f_sal_r);
    return end;
}

// Type "AH": what was saved in this run, and before it since the last vacation was over.
void FullVacationBonus::ahorro() {
    const auto of_this_run = keys.grouping("AgrupDev");
    const auto of_earlier_runs = keys.grouping("AgrupDevPag");
    trace(" Inicia Busqueda del Ahorro  ", of_this_run, " Tbc:AgrupDevPag ", of_earlier_runs);
    if (of_this_run.blank() || of_earlier_runs.blank()) return;

    Day start;
    for (const VacRow& vac : vacations_by_year(ctx)) {
        if (vac.estado == "3") start = vac.f_reg_r;
    }
    if (!start) start = days_before(glo.f_sal_r, positive_or(keys.number("Tbc:DiasDev"), 365));

    const double now = vosk::o_baselq(ctx, of_this_run);
    const double earlier = vosk::o_salpro(ctx, of_earlier_runs, start, glo.f_sal_r);
    glo.w_vlr_liq += now + earlier;
    trace(" GLO:w_vlr_liq del Ahorro  ", glo.w_vlr_liq, " w_vlrDevPag$ ", earlier, " wDevol$  ", now, " glo:valor_a ",
          glo.valor_a, " Fecha Ini ", start, " Fecha Fin ", glo.f_sal_r);
}

}  // namespace kavro::vacation::lq035_full_vacation_bonus
