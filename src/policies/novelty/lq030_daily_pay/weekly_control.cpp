// The Sunday rest is earned by a full week. A week is judged by its hours or, with the key TumDomAPE, by its absences.

#include <algorithm>

#include "policies/novelty/lq030_daily_pay/daily_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::novelty::daily {

// Whole weeks counted from the start of the period; the days left over belong to none.
void DailyPay::ctrolsem() {
    if (keys.text<4>("ControlSem").is("", "N")) return;
    const int hours_due = whole(keys.number("HorasCtl") * working_day_factor_);
    const int weeks = whole(tnm.dias_p / diassem_);
    for (int number = 0; number < weeks; ++number) {
        Week week = week_from(glo.f_inicial + number * diassem_);
        const Day start = week.all_days.from;
        if (start < emp.f_antiguedad) {
            // A week that began on a rest day gives that day back.
            const bool began_resting = !vosk::o_tomtip(ctx, start).is(vsy.clase_dia);
            const int given_back = began_resting && emp.f_antiguedad < week.all_days.to ? 1 : 0;
            week.working_days.from = week.all_days.from = emp.f_antiguedad - given_back;
        }
        judge(week, hours_due, 0, BeforeHire::worked);
    }
}

// The week before each Sunday, even when it began in the last period.
void DailyPay::controlsempds() {
    if (keys.text<4>("ControlSemPdS").is("", "N")) return;
    const int hours_due =
        positive_or(whole(keys.number("HorasCtl") * working_day_factor_), whole(48 * working_day_factor_));
    const bool credits_days_before_hire = joined_agreement_ || !keys.text<4>("CtrolIng").is("", "S");
    const int working_days = keys.text<1>("ManejaSemAnt").is("S") ? keys.whole("DiasHabSemA") : 0;
    trace(
        " ------------------ControlSemPdS INICIA REVISION DE LA SEMANA PARA PAGAR DOMINGO "
        "------------------------------------");

    for (const WalkDay& day : qdias_) {
        if (day.hrs <= 0 || !day.fecha.is_sunday()) continue;
        const Day start = day.fecha - diashabsem_;
        Week week = week_from(start);
        if (working_days > 0) week.working_days.to = start + (working_days - 1);
        judge(week, hours_due, credits_days_before_hire ? std::max(0, emp.f_antiguedad - start) : 0, hire_rule());
        trace(" ControlSemPdS SIGUE OTRO DIA");
    }
}

void DailyPay::judge(const Week& week, int hours_due, int extra_days, BeforeHire before_hire) {
    const auto hours_worked = [&] {
        const auto types = keys.text<12>("DiasLabH");
        return (net_days(week.working_days, types.blank() ? diaslab_ : types, before_hire) + extra_days) * hrsdia_;
    };
    if (!judges_by_absences_) {
        const double substituted = sustituir(week.all_days);
        const double hours = hours_worked() + substituted;
        trace(" HrsLab$ ", hours, " WWcadHoras$ ", substituted, " Tbc:HorasCtl ", hours_due);
        if (exceeds(hours_due, hours)) buscarsd(week);
    } else if (buscarape(week) > 0) {
        buscarsd(week);
    } else if (keys.text<4>("ProporSem").is("S")) {
        proporsem(week, hours_worked());
    }
}

// The week's absence days of the types in the grouping AgrupAPE.
double DailyPay::buscarape(const Week& week) const {
    const auto grouping = keys.grouping("AgrupAPE");
    const double days = grouping.blank() ? 0 : vosk::o_ausebas(ctx, grouping, week.all_days.from, week.all_days.to);
    trace(" BuscarAPE Dias Ausencia ", days);
    return days;
}

// The week loses its Sunday.
void DailyPay::buscarsd(const Week& week) {
    if (keys.text<4>("TumbarSD") == "N") return;
    for (WalkDay& day : qdias_) {
        if (!day.plain_sunday || !week.all_days.holds(day.fecha)) continue;
        hrsnoliq_ += hrsdia_;
        day.hrs = 0;
        trace("Put Horas en cero para  qdias:fecha ", day.fecha);
    }
}

// The Sunday keeps the share of the week's ordinary hours that was worked.
void DailyPay::proporsem(const Week& week, double hours_worked) {
    ordinary_span_ = week.all_days;  // the proportion "HL" then counts this week too
    const double ordinary_hours = normales(*this, week.all_days) * tnm.hrs_dia;
    for (WalkDay& day : qdias_) {
        if (day.plain_sunday && week.all_days.holds(day.fecha))
            day.hrs = divide(day.hrs * hours_worked, ordinary_hours);
    }
}

}  // namespace kavro::novelty::daily
