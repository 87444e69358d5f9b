// The methods for a vacation that is already paid: the concept is kept, dropped, or cut to the days worked.

#include "restriction/rtgen_general/general.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/vacation.hpp"
#include "vosk/calendar.hpp"
#include "vosk/totals.hpp"

namespace kavro::restriction {

// Return "P".
Verdict General::days_worked_on_return() {
    trace(" glo:Bas_Pen_V ", glo.bas_pen_v, " GLO:F_Sal_R ", glo.f_sal_r, " GLO:F_Inicial ", glo.f_inicial,
          " GLO:w_Hrs ", glo.w_hrs);
    // With bas_pen_v at "S" the key is left blank, which rules out the full value below.
    const Text<6> pm5 = glo.bas_pen_v == "S" ? "" : keys.text<6>("Rt:Pm5");
    const bool cuotacompleta = pm5.is("RA", "QX") && glo.f_sal_r < glo.f_inicial;
    if (cuotacompleta)
        trace(" salio antes GLO:F_Sal_R ", glo.f_sal_r, " GLO:F_Inicial ", glo.f_inicial, " NO HACE PROPORCION");
    // Only "S" resets the hours. Otherwise w_hrs keeps what it held on entry, and the hours from
    // the return are added on top of that.
    if (glo.bas_pen_v == "S") glo.w_hrs = hours_before_departure();
    trace(" nom:calendario ", nom.calendario, " Rt:TipCld ", nom.calendario == "C" ? "C" : "", " CUOTACOMPLETA$ ",
          cuotacompleta, " GLO:w_Hrs ", glo.w_hrs, " Rt:Pm5 ", pm5);

    // VERREGRESOCOMPLETO: the whole value is due.
    if (cuotacompleta) return Verdict::paid;

    // With "S", 8 hours a day and a period from the 1st to the 30th, leaving on the 11th and
    // returning on the 21st gives 80 + 80 = 160 hours.
    glo.w_hrs += hours_from_return();
    // This switch is separate from quitardia31, which goes by vac31. It takes the hours of each
    // 31st worked since the return back out.
    if (quitadia31().is("S")) {
        const int diasrest = thirty_firsts({glo.f_reg_r, glo.f_final});
        glo.w_hrs -= diasrest * tnm.hrs_dia;
        trace(" DIASREST# ", diasrest, " F_REG_R ", glo.f_reg_r);
    }
    // The hours must be final before this call, and w_vlr_pro is read only after it; the other
    // methods here that cut by hours keep the same order.
    valor_neto();
    call_.replace_value(glo.w_vlr_pro);
    return Verdict::paid;
}

// Changes nothing: the concept keeps its value and only the trace is written.
Verdict General::return_by_default() const {
    trace(" --Antes de Verificar Multiples LOC:W_VAC ", call_.loc_w_vac(), " Rt:LiqPend ", liqpend(),
          " RECORDS(GLOQVAC) ", ctx.gloqvac.size());
    return Verdict::paid;
}

// Departure "T": the value less that of the period's vacation days.
Verdict General::t_totalcj() {
    if (!leaves_in_period()) return Verdict::paid;
    // The day of departure counts as vacation: leaving on the 21st of a period that ends on the
    // 30th gives 10 days, or 80 hours at 8 a day.
    glo.w_hrs = (glo.f_final - glo.f_sal_r + 1) * tnm.hrs_dia;
    valor_neto();
    // The floor keeps a vacation share larger than the value from turning it negative: 100 less
    // 120 leaves 0.
    call_.replace_value(std::max(glo.w_vlr_liq - glo.w_vlr_pro, 0.0));
    trace(" GLO:w_Vlr_Liq Caja  - GLO:w_Vlr_Pro ", glo.w_vlr_liq);
    return Verdict::paid;
}

// Departure "P".
Verdict General::days_worked_before_departure() {
    // Overwrites the hours held so far. A departure before the period began gives 0 hours.
    glo.w_hrs = hours_before_departure();
    trace(" GLO:w_Hrs ", glo.w_hrs, " GLO:F_Sal_R ", glo.f_sal_r, " GLO:F_Inicial ", glo.f_inicial, " TNM:Hrs_Dia ",
          tnm.hrs_dia, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    valor_neto();
    call_.replace_value(glo.w_vlr_pro);
    return Verdict::paid;
}

// Paid ahead, "RA": the value less what the vacation's own period paid for these days.
Verdict General::restarpagant() {
    const Text<4> grouping = keys.grouping("Rt:AgrPagAnt");
    if (grouping.blank()) return Verdict::paid;
    // The amount comes from stored totals over the current period's dates, narrowed by the loan
    // number, so no hours are worked out here.
    glo.w_vlr_pro =
        vosk::o_basemlqf(ctx, grouping, glo.f_inicial, glo.f_final, vosk::Total::values, glo.tbw.n_prestamo);
    // Only the amount added is negated; w_vlr_pro itself keeps its sign.
    call_.add_to_value(-glo.w_vlr_pro);
    trace(" Rt:AgrPagAnt ", grouping, " GLO:w_Vlr_Liq ", glo.w_vlr_liq, " GLO:w_Vlr_Pro ", glo.w_vlr_pro,
          " Tbw:N_Prestamo ", glo.tbw.n_prestamo);
    return Verdict::paid;
}

// Paid ahead, "P".
Verdict General::days_worked_around_vacation() {
    trace(" glo:Bas_Pen_V ", glo.bas_pen_v);
    // Sets the hours afresh, unlike days_worked_on_return, which may add to those already there.
    // Without "S" only the days from the return count.
    glo.w_hrs = (glo.bas_pen_v == "S" ? hours_before_departure() : 0) + hours_from_return();
    trace(" GLO:w_Hrs ", glo.w_hrs, " F_FINAL ", glo.f_final, " F_REG_R ", glo.f_reg_r, " TNM:Hrs_Dia ", tnm.hrs_dia,
          " CUOTACOMPLETA$ ", 0);
    valor_neto();
    call_.replace_value(glo.w_vlr_pro);
    return Verdict::paid;
}

// The day of departure is not worked: from the 1st to a departure on the 11th is 10 days. The
// floor of 0 covers a departure before the period.
double General::hours_before_departure() const { return std::max(glo.f_sal_r - glo.f_inicial, 0) * tnm.hrs_dia; }

double General::hours_from_return() const {
    // The day of return is worked, hence the 1. On calendar "C", returning on 21 February in a
    // period that ends on the 28th gives 8 + 2 = 10 days.
    return (glo.f_final - glo.f_reg_r + 1 + manejofebreror(nom.calendario == "C")) * tnm.hrs_dia;
}

// On the 30-day calendar, a period that ends with February runs to its 30th.
int General::manejofebreror(bool commercial) const { return commercial ? days_to_complete_february(glo.f_final) : 0; }

int General::days_to_complete_february(Day day) const {
    if (day.month() != 2) return 0;
    if (tracing() && ctx.locgrpprs.debug != 0)
        trace(" DayF$ ", vosk::o_lastday(day), " datefeb$ ", day.last_of_month(), " Fecha ", day);
    // A period that ends earlier in February, say on the 15th, gets no extra days.
    const int days = day.is_end_of_february() ? days_february_lacks(day) : 0;
    trace(" sumdiafebrero# ", days);
    return days;
}

bool General::leaves_in_period() const {
    // The return must fall after the first day of the period; one on that day or before leaves no
    // vacation in it to deduct.
    return glo.f_inicial < glo.f_reg_r && Span{glo.f_inicial, glo.f_final}.holds(glo.f_sal_r);
}

}  // namespace kavro::restriction
