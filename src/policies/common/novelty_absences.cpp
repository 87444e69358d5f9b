/*
 * Measures the time off on a novelty's day, takes it out of the novelty's hours and value, and
 * settles the Sundays listed in ctx.qdomingo. Leave is first turned into hours, which the
 * proportional reduction then uses. The Sunday routines share the rows of that list and mark a row
 * after storing its movement, so that a repeated call does not store it again.
 */
#include "policies/common/novelty_absences.hpp"

#include <algorithm>

#include "policies/common/keys.hpp"
#include "shared/guards.hpp"
#include "shared/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/storing.hpp"

KAVRO_KEYS_READ_HERE(novelty_absences);

namespace kavro {
namespace {

// Sunday movements go straight to the writer: no restriction and no proration applies to them.
void store_under(Context& ctx, std::string_view code, double value, double hours) {
    // The writer receives nothing but the context, so the concept and the result are placed there
    // first, and both guards must still be alive when it runs.
    const OtherConcept other{ctx, code};
    const SavedResult result{ctx, value, hours};
    vosk::o_mvtliq(ctx);
}

}  // namespace

int vacation_days_in(Context& ctx, Span span, std::string_view day_type) {
    return sum_over_segments(ctx, [&] { return vosk::o_rstvac(ctx, span.from, span.to, day_type); });
}

TimeOff rev_nov(Context& ctx, const Tracer& trace, Day day, const Text<8>& tipaus, VacationOn31st day31) {
    const Text<8> kinds = tipaus.upper();
    // The result is used as a multiplier as well as a switch: "AT" gives 2 for absences and 1 for
    // each of the other kinds.
    const auto times_named = [&](std::string_view kind) {
        return int{contains(kinds, kind)} + int{contains(kinds, "T")};
    };
    const int absences = times_named("A");
    const int incapacities = times_named("I");
    const int vacations = times_named("V");
    const Text<1> day_type = vosk::o_tomtip(ctx, day);

    TimeOff off;
    if (absences > 0) off.absence_hours = vosk::o_rstaus(ctx, day, day, day_type);
    if (incapacities > 0) off.incapacity_days = vosk::o_rstinc(ctx, day, day, day_type);
    if (vacations > 0) off.vacation_days = vacation_days_in(ctx, {day, day}, day_type);
    // Under this rule a 31st keeps its vacation day only when it is the departure date in
    // glo.f_sal_r.
    if (day31 == VacationOn31st::only_as_leave_day && day.day() == 31 && day != ctx.glo.f_sal_r) off.vacation_days = 0;

    const int days = incapacities * off.incapacity_days + vacations * off.vacation_days;
    // With "AT", 8 hours a day, 3 hours of absence and one vacation day, this is 2 * 3 + 1 * 8 =
    // 14 hours.
    off.hours = absences * off.absence_hours + days * ctx.tnm.hrs_dia;
    trace(" FECHA NOVEDAD ", day, " wTipDia ", day_type, " TipAus ", tipaus, " wHrsAus$ ", off.absence_hours,
          " wDiaInc$ ", off.incapacity_days, " wDiaVac$ ", off.vacation_days);
    return off;
}

int days_before_hire(const Context& ctx) {
    // A hire on the 11th in a period that starts on the 1st gives 10 days; a hire before the start
    // would be negative and becomes 0.
    return ctx.emp.ind_p_liq.number() == 0 ? std::max(0, ctx.emp.f_antiguedad - ctx.glo.f_inicial) : 0;
}

NoveltyAmount less_time_off(const Context& ctx, NoveltyAmount amount, double hours_off) {
    if (hours_off <= 0) return amount;
    // Working from the hours that remain leaves exactly 0, not a speck of value, when none do.
    const double covered = amount.hours > 0 ? amount.hours : ctx.tnm.hrs_dia;
    // Taking 2 hours off 8 that are worth 80 leaves 80 * 6 / 8 = 60.
    if (covered != 0) amount.value = amount.value * (covered - hours_off) / covered;
    if (amount.hours > 0) amount.hours -= hours_off;
    return amount;
}

bool absent_whole_period(const Context& ctx, double hours_off) {
    // With hrs_dia 8 and dias_p 15, the whole period is reached at 120 hours.
    return divide(hours_off, ctx.tnm.hrs_dia) >= ctx.tnm.dias_p;
}

Span sunday_window(const Context& ctx) {
    Span window{ctx.glo.f_inicial, ctx.glo.f_final};
    if (Text<5>{leervsv(ctx, "Liq:FecTiempo", "N")}.is("S")) {
        // Each end is replaced on its own, so a missing shift date keeps the period's date on that
        // side.
        if (ctx.cpr.fch_ini_tur) window.from = ctx.cpr.fch_ini_tur;
        if (ctx.cpr.fch_fin_tur) window.to = ctx.cpr.fch_fin_tur;
    }
    return window;
}

SundayRow* sunday_on(Context& ctx, Day day) {
    return find_row(ctx.qdomingo, [&](const SundayRow& week) { return week.fdomingo == day; });
}

void post_lost_sunday(Context& ctx, SundayRow& week) {
    // A week that still lacks its concept or hours is left unmarked, so a later call can post it
    // once they are filled in.
    if (week.domperdido == LostSunday::posted || week.cpt.blank() || week.horas <= 0) return;
    store_under(ctx, week.cpt, 0, week.horas);
    week.domperdido = LostSunday::posted;
}

void pagarecargosdom(Context& ctx, const Tracer& trace, UnpaidSunday unpaid) {
    const auto code = Keys{ctx}.text<4>("CptDiaRdom");
    if (code.blank()) return;

    const CptRow* surcharge = find_row(all_rows<CptRow>(ctx), [&](const CptRow& row) { return row.concepto == code; });
    const double factor = surcharge != nullptr ? surcharge->factor : 0;
    const Span window = sunday_window(ctx);
    for (SundayRow& week : ctx.qdomingo) {
        if (!window.holds(week.fdomingo) || week.domperdido == LostSunday::posted || week.is_surcharged(code)) continue;
        // Hours above 0 mark the Sunday as lost, so it earns no surcharge. Nothing is stored
        // either when the concept has no row of its own, since there is no factor to pay at.
        if (surcharge != nullptr && week.horas <= 0) {
            // With hrs_dia 8, w_salh_act 10 and a factor of 0.75, the value stored is 60, for 8
            // hours.
            store_under(ctx, code, ctx.tnm.hrs_dia * ctx.glo.w_salh_act * factor, ctx.tnm.hrs_dia);
            week.surcharged.push_back(code);
        } else if (unpaid == UnpaidSunday::traced) {
            trace.always(" No Paga RecargosDom  Qdomingo:fi ", week.fi, " Tbc:CptDiaRdom ", code, " Qdomingo:horas ",
                         week.horas, " CPT:FACTOR ", factor);
        }
    }
}

}  // namespace kavro
