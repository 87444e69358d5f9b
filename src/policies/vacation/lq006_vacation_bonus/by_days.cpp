// The bonus as days of salary: the current one, a replacement's or an average of past periods.

#include <algorithm>
#include <string>

#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq006_vacation_bonus/vacation_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "policies/vacation/service_days.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq006);

namespace kavro::vacation::lq006_vacation_bonus {

using vosk::Total;

// Despite its name, Promedio "S" means the current salary. It stores no hours, and knows none of the other keys.
void VacationBonus::tipo_prom(double bonus_days) {
    const double current_rate = glo.w_salh_act * vosk::o_factor(ctx);
    const auto promedio = keys.text<4>("Promedio");
    const auto trace_value = [&] {
        trace(" Valor liquidado  ", glo.w_vlr_liq, " wDivVac$ ", div_vac_, " por ", bonus_days);
    };
    trace(" w_Sal_Hr$ ", current_rate, " wDivVac$ ", div_vac_, " Dias_Prima  ", bonus_days);
    trace(" promedio  ", promedio);
    if (promedio.is("S")) {
        glo.w_vlr_liq += current_rate * tnm.hrs_dia * bonus_days;
        trace_value();
    } else {
        igual(bonus_days, current_rate);
    }
    trace_value();
}

void VacationBonus::igual(double bonus_days, double current_rate) {
    const auto rate = averaged_rate(keys.text<1>("Pm1Ps4") == "R" ? buscarcrs(current_rate) : current_rate);
    if (!rate) return;

    const double days = days_paid(bonus_days);
    const double already_paid = ctl_hosras();
    glo.w_hrs_liq = std::max(tnm.hrs_dia * days - already_paid, 0.0);
    glo.w_vlr_liq += std::max(rounded_key(keys, "Vlr_2"), 0) + *rate * glo.w_hrs_liq;
    trace(" Valor liquidado  ", glo.w_vlr_liq, " wDivVac$ ", div_vac_, " por Dias_Prima ", bonus_days,
          " GLO:w_Hrs_Liq ", glo.w_hrs_liq, " hRS_ctl$ ", already_paid);
}

// Where the union relation has replacement terms the rate loses its working-day factor, even without a replacement.
double VacationBonus::buscarcrs(double current_rate) const {
    const Keys terms = keys.by_union_relation();
    if (terms.text<1>("Rel_Sindical") != emp.rel_sindical) return current_rate;
    return replacement_rate(ctx, glo.w_salh_act, terms.whole("Dias_Minimos"), JobSalaryBy::job_index);
}

// The hourly rate by the method Pm2Ps1. Nothing when method "A" finds no hours to divide by.
std::optional<double> VacationBonus::averaged_rate(double rate) const {
    const auto method = keys.text<1>("Pm2Ps1");
    const auto values_grouping = keys.grouping("Agrup_Cpt_AC");
    const auto hours_grouping = keys.grouping("Agrup_Cpt_AH");
    const int periods = rounded_key(keys, "Vlr_1");
    if (tracing()) {
        trace(" Pm2Ps1  ", method, " Vlr_1  ", periods, " Pm1Ps4  ", keys.text<1>("Pm1Ps4"), " Agrup_Cpt_AC ",
              values_grouping, " Agrup_Cpt_AH ", hours_grouping);
    }
    if (method == "B") return higher_of_average(rate);
    if (values_grouping.blank()) return rate;

    const Span window = average_window();
    const double values = vosk::o_salpro(ctx, values_grouping, window.from, window.to);
    if (method == "S") return with_shares(rate, values, window);
    if (method == "A" && !hours_grouping.blank()) {
        const double hours = vosk::o_salpro(ctx, hours_grouping, window.from, window.to, Total::hours);
        if (hours > 0) return values / hours;
        const std::string blanks(Text<4>::width - count_characters(hours_grouping), ' ');
        notice(ctx, joined(hours_grouping, blanks, " No contiene Horas"));
        return std::nullopt;
    }
    if (periods > 0) return divide(values, periods * hours_of_a_period(ctx));
    notice(ctx, "Falta el Numero de Periodos en VALOR_1");
    return rate;
}

// The Vlr_1 periods before this one.
Span VacationBonus::average_window() const {
    const Day end = days_before(glo.f_final, tnm.dias_p);
    const Day start = std::max(days_before(end, rounded_key(keys, "Vlr_1") * tnm.dias_p), emp.f_antiguedad);
    trace(" F_Ini$ ", start, " F_Fin$ ", end);
    return {start, end};
}

// Method "B": variable and ordinary pay over the ordinary hours, but never less than the rate.
double VacationBonus::higher_of_average(double rate) const {
    const auto [from, to] = average_window();
    const double variable = vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_AC"), from, to);
    if (variable <= 0) return rate;

    const auto ordinary = keys.grouping("Agrup_Cpt_AH");
    const double hours = vosk::o_salpro(ctx, ordinary, from, to, Total::hours);
    if (hours <= 0) return rate;
    return std::max(rate, (variable + vosk::o_salpro(ctx, ordinary, from, to)) / hours * vosk::o_factor(ctx));
}

// Method "S": the rate and the worker's variable, a twelfth of both, and the variable pay of an hour.
double VacationBonus::with_shares(double rate, double values, Span window) const {
    const double hours = vosk::o_salpro(ctx, keys.grouping("Agrup_Cpt_BH"), window.from, window.to, Total::hours);
    const double variable_pay = hours > 0 ? values / hours : 0;
    const double worker_variable = worker_variable_per_hour(*this);
    const double twelfth = (rate + worker_variable) / 12;
    const double total = rate + worker_variable + twelfth + variable_pay;
    trace(" HraPrm$ ", twelfth, " w_Sal_Hr$ ", total, " VlrRep$ ", worker_variable, " VlrPrm$  ", variable_pay);
    return total;
}

// With Pm1Ps3 "P" a part of a vacation earns that part of the bonus.
double VacationBonus::days_paid(double bonus_days) {
    const auto rule = keys.text<1>("Pm1Ps3");
    const int full_vacation = positive_or(keys.whole("Dias_Vac"), whole(glo.dias_vac));
    const double taken = glo.ind_dinero == "1" ? glo.dias_din : glo.dias_vr;
    const double days = rule == "P" ? divide(taken * bonus_days, full_vacation) : bonus_days;
    if (rule == "P") div_vac_ = days;
    trace(" tbc:Pm1Ps3 ", rule, " wDivVac$ ", div_vac_, " GLO:Dias_Din ", glo.dias_din, " GLO:Dias_VR  ", glo.dias_vr,
          " Tbc:Dias_Prima  ", bonus_days, " tbc:Dias_vac  ", full_vacation);
    return days;
}

// The bonus hours already paid in the calendar year of the leave.
double VacationBonus::ctl_hosras() const {
    const auto grouping = keys.text<20>("Agrup_CtlAcu");
    if (grouping.blank()) return 0;
    const auto [from, to] = calendar_year(glo.f_sal_r.year());
    const double hours = vosk::o_salpro(ctx, grouping, from, to, Total::hours);
    trace(" hRS_ctl$ ", hours, " Agrup_CtlAcu ", grouping, " F_Ini$  ", from, " F_Fin$  ", to);
    return hours;
}

}  // namespace kavro::vacation::lq006_vacation_bonus
