// Takes off a novelty row the time that the employee did not work, and settles his Sundays.

#include <algorithm>

#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::ordinary::hour_valuation {
namespace {

// The share of a day lost on the week's first absence of a kind that forfeits the Sunday; 0 without one.
double first_absence_of(Context& ctx, const SundayRow& week) {
    for (const Day day : Span{week.fi, week.ff}) {
        const double absent = vosk::o_ausebas(ctx, "", day, day);
        if (absent > 0) return absent;
    }
    return 0;
}

}  // namespace

// VerAusPrd "S" (monthly salaries only) and "C" take the whole period's time off every row; otherwise a row loses that
// of its own date.
NoveltyAmount HourValuation::buscarausprd(const NoveltyRow& row) {
    const auto scope = keys.text<1>("VerAusPrd");
    const auto tipaus = keys.text<8>("TipAus");

    double hours_off = 0;
    if (scope.is("S")) {
        if (glo.hsltpsalario.is("M")) hours_off = restartiempo(tipaus);
    } else if (scope.is("C")) {
        hours_off = restartiempo(tipaus);
        hours_off += pierdedias(hours_off);
        pagarecargosdom(ctx, trace, UnpaidSunday::traced);
        whole_period_searched_ = true;
    } else {
        hours_off = rev_nov(ctx, trace, date_of(row), tipaus).hours;
    }

    const NoveltyAmount left = less_time_off(ctx, {row.horas, row.valor}, hours_off);
    trace(" VerAusPrd ", scope, " TipAus ", tipaus, " wHrsAusT$ ", hours_off, " TBN:Horas ", row.horas, " TBN:Valor ",
          row.valor, " Horas ", left.hours, " Valor ", left.value);
    return {std::max(left.hours, 0.0), std::max(left.value, 0.0)};
}

// The hours off in the whole period.
double HourValuation::restartiempo(const Text<8>& tipaus) const {
    double hours = 0;
    for (const Day day : Span{glo.f_inicial, glo.f_final}) {
        const TimeOff off = rev_nov(ctx, trace, day, tipaus);
        hours += off.hours;
        if (tracing() && off.any() && sunday_on(ctx, day) != nullptr) trace(" Domingo Perdido FchIni$ ", day);
    }

    const int before_hire = days_before_hire(ctx);
    if (tipaus.is("G") || keys.text<4>("MnjDiasIng").is("S")) hours += before_hire * tnm.hrs_dia;
    trace(" wDiaIng$ ", before_hire, " wHrsAusT$ ", hours);
    return hours;
}

// The hours of the Sundays lost in the weeks that start in the month. Each is stored once for the employee, but its
// hours come off every row.
double HourValuation::pierdedias(double hours_off) const {
    const auto code = keys.text<4>("CptDiaRestar");
    if (code.blank() || absent_whole_period(ctx, hours_off)) return 0;

    double lost = 0;
    for (SundayRow& week : ctx.qdomingo) {
        if (week.fi < glo.f_i || week.domperdido == LostSunday::not_worked) continue;
        const double absent = first_absence_of(ctx, week);
        trace(" Qdomingo:fi ", week.fi, " Qdomingo:ff ", week.ff, " wdiasAus$ ", absent);
        if (absent > 0) {
            week.cpt = code;
            week.horas = absent * tnm.hrs_dia;
            lost += week.horas;
        }
        post_lost_sunday(ctx, week);
    }
    return lost;
}

}  // namespace kavro::ordinary::hour_valuation
