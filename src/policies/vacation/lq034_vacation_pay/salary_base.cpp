// The salary at which a record's hours are valued.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/common/worker_grouping.hpp"
#include "policies/vacation/lq034_vacation_pay/vacation_pay.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/social_security.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq034_vacation_pay {

// Adds the value of the hours to the result, at the base that the key Promedio chooses.
void VacationPay::salario(const Record& record) {
    if (!first_leave_) first_leave_ = record.fsalr_i;
    const Window window = calcular_fecha_para_promedio(record);

    const auto promedio = keys.text<1>("Promedio");
    if (promedio.is("S")) {
        work_.average = opromsal(record, window);
        liquide_promsal(record);
    } else if (promedio.is("A")) {
        buscaribcama_anterior(window);
    } else if (record.pagvac == PayCode::time) {
        liquide_cal_prom(record, window);
    } else {
        dinero(record, window);
    }
    trace(" SALARIO_ Promedio ", promedio, " GLO:w_Vlr_Liq ", glo.w_vlr_liq, " GLO:MlqSalPro ", glo.mlqsalpro);
}

void VacationPay::pay_hours_at(double rate, double salary_stored) {
    work_.value = glo.w_hrs_liq * rate;
    glo.w_vlr_liq += work_.value;
    glo.mlqsalpro = salary_stored;
}

// Days in money, extra time and reported hours: the current salary plus variable pay or, with BasicoCaus "S", the
// basic salary of the planned leave day. Neither has a prestational factor.
void VacationPay::dinero(const Record& record, const Window& window) {
    if (!keys.text<4>("BasicoCaus").is("S")) {
        const double rate =
            glo.w_salh_act + variable_hourly_pay(ctx, keys.grouping("Agrup_Cpt_AC"), window.days, calendar_code());
        pay_hours_at(rate, rate * tnm.hors_por_mes * work_.factor);
        return;
    }
    const HslRow& row = salary_row_in_force(ctx, record.vac->f_sal_p);
    const double part_time = emp.jornada == "P" ? divide(emp.n_hrs_p, hours_of_a_period(ctx)) : 1;
    const double basic = monthly_salary_of(ctx, row) * part_time * vosk::o_fcthsl(ctx, row.cnsemd);
    pay_hours_at(divide(basic, tnm.hors_por_mes), basic);
}

// Vacation time: the current salary and the hourly average of a grouping, combined as Pm1Ps1 and Pm1Ps2 say.
void VacationPay::liquide_cal_prom(const Record& record, const Window& window) {
    // Those outside the concept's worker grouping get a month and a half a year on top.
    const bool outside_grouping = !tbc.agrup_trab.blank() && !has_integral_salary(ctx) && !in_worker_grouping(ctx);
    const double addition = outside_grouping ? glo.w_salh_act * 1.5 / 12 : 0;
    const double average = calcula_prom_vacaciones(record, window, outside_grouping);
    const double current = hourly_salary_with_benefits(*this, TracePlainSalary::no);

    const double rate = [&] {
        if (keys.text<1>("Pm1Ps1") == "A") return std::max(current, average) + addition;
        const auto rule = keys.text<1>("Pm1Ps2");
        if (rule.is("F")) return salary_scale(keys).of(current);
        if (rule.is("S")) return current + addition;
        if (rule.is("L")) return average + addition;
        return current + average + addition;
    }();
    trace(" LIQUIDE_CAL_PROM wsalh$ ", rate, " w_Sal_Hr$ ", average, " wVlrAgn$ ", addition);
    pay_hours_at(rate, rate * tnm.hors_por_mes * work_.factor);
}

// This average always ends on the record's own first day, wherever the window's end was moved.
double VacationPay::calcula_prom_vacaciones(const Record& record, const Window& window, bool outside_grouping) const {
    const Day start = std::max(days_before(record.f_sal_r, window.days), emp.f_antiguedad);
    const bool of_this_run = keys.text<4>("TipoBase").is("L");
    const auto total = [&](const Text<4>& grouping, vosk::Total mode) {
        return of_this_run ? vosk::o_baselq(ctx, grouping, mode)
                           : vosk::o_salpro(ctx, grouping, start, record.f_sal_r, mode);
    };

    const double values =
        total(outside_grouping ? keys.grouping("Agrup_Cpt_BA") : keys.grouping("Agrup_Cpt_AC"), vosk::Total::values);
    if (values <= 0) return 0;
    if (const double divisor = keys.number("Divisor"); divisor > 0) return values / divisor;
    if (const double hours = total(keys.grouping("Agrup_Cpt_AH"), vosk::Total::hours); hours > 0) return values / hours;
    return window.days > 0 ? divide(values, window.days * tnm.hrs_dia) : 0;
}

// The contribution base reported for the key Servicio, in the month before the window's end.
void VacationPay::buscaribcama_anterior(const Window& window) {
    const auto service = keys.text<4>("Servicio");
    if (service.blank()) return;
    const EseRow* affiliation =
        find_row(rows_of<EseRow>(ctx), [&](const EseRow& row) { return row.servicio == service; });
    if (affiliation == nullptr) return;

    const Day month = end_of_previous_month(window.end, Calendar::real).first_of_month();
    const double daily = vosk::o_ibcama(ctx, emp.docto_ident, affiliation->emp_ss, affiliation->sucursal,
                                        affiliation->servicio, month, vosk::BasePer::day);
    if (daily > 0) {
        const double rate = divide(daily, tnm.hrs_dia);
        pay_hours_at(rate, rate * tnm.hors_por_mes);
        return;
    }
    const std::string period = joined(month.year(), padded_text(month.month(), 2));
    trace_always(" NO SE ENCONTRO EL IBC PARA  empleado ", emp.empleado, " Periodo ", period, " al ", period,
                 " servicio ", affiliation->servicio);
    trace_always(" FIN BUSCARIBCAMA_ANTERIOR w_Dias$ ", 0, " w_diasvac$ ", 0, " VVac$ ", daily);
}

// The average is monthly unless ClaseSal "H" makes it hourly or SalRd "R" daily. Prorated or daily, the record's value
// is the whole result, an informed value included.
void VacationPay::liquide_promsal(const Record& record) {
    constexpr double hours_of_a_daily_average = 8;  // whatever the payroll's day
    const double average = work_.average;

    if (settings_.pagadiast.is("S", "E")) {
        const double share = divide(settings_.diaspagar, record.dias_p);
        pay_hours_at(share * divide(average, tnm.hors_por_mes), average);
        work_.value = glo.w_vlr_liq;
        work_.hours_to_pay = settings_.pagadiast.is("S") ? share * glo.w_hrs_liq : glo.w_hrs_liq;
    } else if (keys.text<1>("ClaseSal").is("H")) {
        pay_hours_at(average, average * tnm.hors_por_mes);
    } else if (settings_.salrd.is("R")) {
        pay_hours_at(average / hours_of_a_daily_average, average / hours_of_a_daily_average);
        work_.value = glo.w_vlr_liq;
    } else {
        pay_hours_at(divide(average, tnm.hors_por_mes), average);
    }
}

}  // namespace kavro::vacation::lq034_vacation_pay
