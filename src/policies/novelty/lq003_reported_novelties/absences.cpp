// Taking the time that was not worked off a novelty row.

#include <algorithm>

#include "policies/novelty/lq003_reported_novelties/reported_novelties.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::novelty::reported {

NoveltyAmount ReportedNovelties::buscarausprd(NoveltyAmount amount) {
    const double hours_off = hours_not_worked();
    austotales_ += hours_off;
    const auto mnjneg = keys.text<4>("MnjNeg");
    if (hours_off > 0) {
        // The deduction starts again from the row as reported, so the payment factor is lost.
        const NoveltyAmount reduced = less_time_off(ctx, {tbn.horas, tbn.valor}, hours_off);
        amount = {tbn.horas > 0 ? reduced.hours : amount.hours, reduced.value};
    }
    if (!mnjneg.is("S")) amount = {std::max(0.0, amount.hours), std::max(0.0, amount.value)};
    trace(" Fin BuscarAusPrd Concepto ", tbc.concepto, " Horas ", amount.hours, " Valor ", amount.value, " Pm1Ps1 ",
          keys.raw("Pm1Ps1"), " TBN:Horas ", tbn.horas, " wHrsAusT$ ", hours_off, " MnjNeg ", mnjneg);
    return amount;
}

double ReportedNovelties::hours_not_worked() const {
    const auto tipaus = keys.text<8>("TipAus");
    if (verausprd_.is("S")) return glo.hsltpsalario.is("M") ? restartiempo(tipaus) : 0;
    if (verausprd_.is("C")) {
        const double hours_off = restartiempo(tipaus);
        const double sunday_hours = pierdedias(hours_off);
        pagarecargosdom(ctx, trace, UnpaidSunday::silent);
        return hours_off + sunday_hours;
    }
    const Day day = keys.text<20>("RevF_novedad") == "S" ? tbn.f_novedad : tbn.f_p_liq;
    return rev_nov(ctx, trace, day, tipaus, vacation_on_31st()).hours;
}

// The hours off in the whole period. A Sunday among them is marked, so that it is not lost a second time.
double ReportedNovelties::restartiempo(const Text<8>& tipaus) const {
    const VacationOn31st day31 = vacation_on_31st();
    double hours_off = 0;
    for (const Day day : Span{glo.f_inicial, glo.f_final}) {
        const TimeOff off = rev_nov(ctx, trace, day, tipaus, day31);
        hours_off += off.hours;
        SundayRow* week = off.any() ? sunday_on(ctx, day) : nullptr;
        if (week == nullptr) continue;
        if (week->domperdido == LostSunday::posted) week->cpt = {};  // or the new mark would have it posted again
        week->domperdido = LostSunday::not_worked;
        trace(" Domingo Perdido FchIni$ ", day);
    }
    if (tipaus.is("G", "T") || keys.text<4>("MnjDiasIng").is("S")) hours_off += days_before_hire(ctx) * tnm.hrs_dia;
    return hours_off;
}

// A week loses as many rest days as it has days of an absence that forfeits the Sunday. Gives their hours.
double ReportedNovelties::pierdedias(double hours_off) const {
    const auto code = keys.text<4>("CptDiaRestar");
    if (code.blank() || absent_whole_period(ctx, hours_off)) return 0;

    const Span window = sunday_window(ctx);
    double lost_hours = 0;
    for (SundayRow& week : ctx.qdomingo) {
        if (!window.holds(week.fdomingo)) continue;
        const double days = week.domperdido == LostSunday::not_worked ? 0 : vosk::o_ausebas(ctx, {}, week.fi, week.ff);
        if (days > 0) {
            week.cpt = code;
            week.horas = days * tnm.hrs_dia;
            lost_hours += week.horas;
        }
        post_lost_sunday(ctx, week);
    }
    return lost_hours;
}

VacationOn31st ReportedNovelties::vacation_on_31st() const {
    return keys.text<5>("Ver31Vac").is("S") ? VacationOn31st::only_as_leave_day : VacationOn31st::counts;
}

}  // namespace kavro::novelty::reported
