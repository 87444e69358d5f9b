// The earnings that are compared with the cap of the extended allowance.

#include "policies/common/month_vacation.hpp"
#include "policies/prorated/lq26a_extended_allowance/allowance.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

using vosk::Total;

// Without a window (TpTope) or a grouping (AgrupTope) the basic salary stands.
void ExtendedAllowance::promedio() {
    const auto kind = keys.text<12>("TpTope");
    const auto grouping = keys.grouping("AgrupTope");
    // Both early returns leave earnings_ as it was, so its month base, hours and days are not
    // filled in by this step.
    if (kind.blank()) return;
    if (tracing()) {
        trace(" AgrupTope ", grouping, " TipSalTop ", keys.text<4>("TipSalTop"), " Agrup_Cpt_HB ",
              keys.grouping("Agrup_Cpt_HB"));
    }
    if (grouping.blank()) return;

    const Span window = average_window(kind);
    // Only "MA" with an entry date inside the window sets the February days; otherwise the field
    // keeps its value.
    if (kind.is("MA") && window.holds(emp.f_antiguedad)) {
        earnings_.february_days = february_complement(window.to, window.to);
    }

    const auto external = keys.text<5>("Agrup_Extr");
    double now = earnings_now(kind, grouping);
    // For "MT" the novelties of AgrupNVN come out of this liquidation's earnings. The external
    // base below is not reduced in this way.
    if (kind.is("MT")) now -= vosk::o_basenv(ctx, keys.grouping("AgrupNVN"));
    earnings_.external = earnings_now(kind, external) + vosk::o_salpro(ctx, external, window.from, window.to);

    trace(" TpTope ", kind, " f_ini$ ", window.from, " f_fin$ ", window.to, " EMP:F_ANTIGUEDAD ", emp.f_antiguedad,
          " BASEACT$ ", now, " AgrupTope ", grouping, " Agrup_Extr ", external);
    const ValueAndHours vacation = vacaciones();
    double paid = vosk::o_salpro(ctx, grouping, window.from, window.to) + vacation.value;
    // Must come before count_hours, which may lower `paid` for a rehired employee. The month base
    // therefore keeps what the earlier contract's settlement paid, while the average does not.
    earnings_.month_base = round_to(paid + now + earnings_.external, 0.01);
    count_hours(window, vacation.hours, paid);

    const auto composition = keys.text<4>("TipSalTop");
    // Reads `paid` after count_hours has corrected it. With basic 1000, paid 300, now 200 and
    // external 50: "U" gives 1500, "B" 200, "SB" 500, "BP" 1200 and "T" 550. A blank or unknown
    // code gives the 300 paid in the window.
    const auto average = [&] {
        if (composition.is("U")) return earnings_.basic + paid + now;
        if (composition.is("B")) return now;
        if (composition.is("SB")) return paid + now;
        if (composition.is("BP")) return earnings_.basic + now;
        if (composition.is("T")) return paid + now + earnings_.external;
        return paid;
    };
    earnings_.average = average();
    trace(" Sal_Pro$ ", earnings_.average, " TpTope ", kind, " f_ini$ ", window.from, " f_fin$ ", window.to,
          " AgrupTope ", grouping, " BASEACT$ ", now, " TipSalTop ", composition, " BASEEXT$ ", earnings_.external,
          " HORBAS$ ", earnings_.hours);
}

// Each code picks its own window, and codes not listed fall to the last return. The window bounds
// the earnings and hours read from earlier payments, and decides whether an entry date or a
// retirement falls inside.
Span ExtendedAllowance::average_window(const Text<12>& kind) const {
    const auto month_up_to = [](Day end) { return Span{end.first_of_month(), end}; };

    // Starts at the entry date when that is later than the first of the month, so earlier days
    // stay out.
    if (kind.is("MC")) return {std::max(glo.f_f.first_of_month(), emp.f_antiguedad), glo.f_f};
    if (kind.is("MCF")) return month_of(glo);
    // A period that starts on the 1st is its own window, from the 1st to its last day. One that
    // starts on the 16th looks back at the 1st to the 15th.
    if (kind.is("MT")) return month_up_to(glo.f_inicial.day() == 1 ? glo.f_final : glo.f_inicial - 1);
    // With glo.f_i on 1 August, calendar "C" ends the window on 30 July and other calendars on the
    // 31st. "MAC" below keeps the 31st under any calendar, and takes the whole month before even
    // if glo.f_i is not a first day.
    if (kind.is("MA")) return month_up_to(nom.calendario.is("C") ? no_later_than_30th(glo.f_i - 1) : glo.f_i - 1);
    if (kind.is("MAC")) return month_up_to(glo.f_i.first_of_month() - 1);

    const Day end = glo.f_inicial - 1;
    // The fallback reaches back a month's worth of days from the day before the period: 240 hours
    // at 8 a day are 30 days.
    return {days_before(end, divide(hours_a_month_, tnm.hrs_dia)), end};
}

// Only the windows "MC" and "MT" take in this liquidation.
double ExtendedAllowance::earnings_now(const Text<12>& kind, std::string_view grouping) const {
    // For the other windows this is 0, so in promedio a composition of "B" gives 0 and "SB" the
    // same as `paid`.
    return kind.is("MC", "MT") ? vosk::o_baselq(ctx, grouping) : 0;
}

// The hours and days worked. Hours from before an entry inside the window belong to an earlier contract: what its final
// settlement paid comes out of them, and of the window's earnings `paid`.
void ExtendedAllowance::count_hours(Span window, double vacation_hours, double& paid) {
    const auto grouping = keys.grouping("Agrup_Cpt_HB");
    // Without the grouping, hours and days are not set, the rehired mark stays off and `paid` is
    // untouched.
    if (grouping.blank()) return;

    double earlier = vosk::o_salpro(ctx, grouping, window.from, window.to, Total::hours);
    earnings_.rehired = earlier > 0 && window.holds(emp.f_antiguedad);
    if (earnings_.rehired) {
        const ValueAndHours settled = buscar_lqe(grouping, window);
        // With 100 hours in the window and 60 of them settled, 40 remain. Both floors stop a
        // settlement larger than the window's total from turning it negative.
        earlier = std::max(0.0, earlier - settled.hours);
        paid = std::max(0.0, paid - settled.value);
    }
    earnings_.hours = vosk::o_baselq(ctx, grouping, Total::hours) + earlier + vacation_hours;
    // The factor shortens the day: at 8 hours and factor 0.5 a day is 4 hours, so 60 hours are 15
    // days.
    earnings_.days = whole(divide(earnings_.hours, tnm.hrs_dia * fact_));
}

// The month's vacation days, valued at a day of what the vacation's own pay period paid (Agrup_Cpt_BV).
ValueAndHours ExtendedAllowance::vacaciones() const {
    const auto propvac = keys.text<5>("PropVac");
    trace(" PropVac ", propvac);
    if (propvac != "S") return {};
    const MonthVacation vacation = tomarvacmesa(ctx);
    trace(" FchSalVac$ ", vacation.leaves, " FchRegVac$ ", vacation.returns);
    if (!vacation.has_pay_period()) return {};

    const auto grouping = keys.grouping("Agrup_Cpt_BV");
    const Span pay_period = pay_period_of(ctx, vacation);
    const double value = vosk::o_salprolq(ctx, grouping, pay_period.from, pay_period.to);
    const double hours = vosk::o_salprolq(ctx, grouping, pay_period.from, pay_period.to, Total::hours);
    const double days_paid = divide(hours, tnm.hrs_dia) * (keys.text<4>("HRSVacFact").is("S") ? fact_ : 1);
    // Only the days that fall in the current month count, while the value and hours above cover
    // the vacation's whole pay period.
    const int days = vacation.days_in(month_of(glo)).days();
    trace(" LOC:SALVARIABLE ", value, " diastotales$ ", days_paid, " w_Dias$ ", days);
    // Also guards the division below, since a pay period without hours has no value for a day.
    if (value <= 0 || days_paid <= 0) return {};
    // 900000 over 15 paid days is 60000 a day; 10 days in the month give 600000 and 80 hours at
    // factor 1, or 300000 and 40 hours at 0.5.
    return {.value = value / days_paid * (days * fact_), .hours = days * tnm.hrs_dia * fact_};
}

// A grouping's total in the employee's settled final settlements whose retirement lies in the window.
ValueAndHours ExtendedAllowance::buscar_lqe(const Text<4>& grouping, Span window) const {
    trace(" FILTRADO LQE BUSCAR HORAS ", grouping, " Desde ", window.from, " Hasta ", window.to);
    ValueAndHours total;
    for (const LqeRow& settlement : rows_of<LqeRow>(ctx)) {
        if (settlement.estado != "2" || !window.holds(settlement.f_retiro)) continue;
        for (const LqdRow& line : rows_of<LqdRow>(ctx)) {
            // A line belongs to a settlement only when both the number and the retirement date
            // agree.
            if (line.cns_lqe != settlement.cns || line.f_retiro != settlement.f_retiro) continue;
            const double weight = vosk::grouping_weight(ctx, grouping, line.concepto);
            // The weight scales value and hours alike, so a concept of weight 0 adds nothing.
            // Totals run over every settlement that qualifies.
            total.value += line.valor * weight;
            total.hours += line.horas * weight;
        }
    }
    trace(" HORASLQD$ ", total.hours, " VALORLQD$ ", total.value);
    return total;
}

}  // namespace kavro::prorated
