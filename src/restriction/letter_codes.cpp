// The rules that the letters of a restriction code name, and RTTNP.

#include "restriction/call.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"

namespace kavro::restriction {
namespace {

// Traces first because total() overwrites w_hrs, so the line shows the hours as the rule found
// them.
Verdict total_after_period(Call& call) {
    const Globals& glo = call.glo;
    call.trace(" GLO:w_Hrs ", glo.w_hrs, " GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Final ", glo.f_final, " TNM:Hrs_Dia ",
               call.tnm.hrs_dia);
    call.total();
    return Verdict::paid;
}

// The caller uses one rule for both away and leaves_paid, so the state is tested here: away is
// unpaid, and leaves_paid is paid only when PagaSemaCaja is "S".
Verdict paid_in_departure_period_on_request(Call& call) {
    return paid_if(call.glo.w_vac == VacationState::leaves_paid && call.keys.text<1>("PagaSemaCaja") == "S");
}

// Like days_from_return, but on the payroll's calendar.
Verdict calendar_days_from_return(Call& call) {
    Globals& glo = call.glo;
    Text<1> tipcld = call.keys.text<1>("RT:TipCld");
    if (tipcld.blank()) tipcld = call.nom.calendario;

    // On the commercial calendar both dates have their day capped at 30. With a period that ends
    // on the 31st and a return on the 16th, that counts 30 - 16 + 1 = 15 days, against 16 real
    // ones.
    const bool commercial = tipcld == "C";
    const int days =
        commercial ? commercial_number(glo.f_final, MonthEnd::capped) - commercial_number(glo.f_reg_r, MonthEnd::capped)
                   : glo.f_final - glo.f_reg_r;
    glo.w_hrs = (days + 1) * call.tnm.hrs_dia;
    call.trace(" GLO:w_Hrs ", glo.w_hrs, " GLO:F_Final ", glo.f_final, " GLO:F_Reg_R ", glo.f_reg_r, " RT:TipCld ",
               tipcld, " DAYFF# ", commercial ? std::min(glo.f_final.day(), 30) : 0, " DAYFI# ",
               commercial ? std::min(glo.f_reg_r.day(), 30) : 0);
    // vlr_neto changes nothing when w_hrs is 0 or less. apply_rules has set w_vlr_pro to 0, so a
    // return after the period passes 0 to replace_value and not an older amount.
    call.vlr_neto();
    call.trace(" GLO:w_Hrs ", glo.w_hrs, " GLO:w_Vlr_Liq ", glo.w_vlr_liq, " (TNM:Hrs_Dia * TNM:Dias_P) ",
               call.period_hours(), " GLO:w_Vlr ", glo.w_vlr);
    call.replace_value(glo.w_vlr_pro);
    return Verdict::paid;
}

}  // namespace

// Picks the rule by vacation state and records its verdict through finish, which empties
// glo.string when unpaid. The away rule also serves leaves_paid and must read w_vac if the two
// differ. A state outside the four is paid with the value untouched. Clearing w_vlr_pro first
// matters because some rules pass it on even when no hours were valued.
void apply_rules(Call& call, Rule leaving, Rule away, Rule returning) {
    call.glo.w_vlr_pro = 0;
    switch (call.glo.w_vac) {
        case VacationState::leaves: return call.finish(leaving(call));
        case VacationState::away:
        case VacationState::leaves_paid: return call.finish(away(call));
        case VacationState::returns: return call.finish(returning(call));
        default: return call.finish(Verdict::paid);
    }
}

Verdict in_full(Call& /*call*/) { return Verdict::paid; }
Verdict unpaid(Call& /*call*/) { return Verdict::unpaid; }
Verdict in_full_on_return(Call& /*call*/) { return Verdict::paid_on_return; }

// The value stays whole when proporc finds a return inside the period and a vacation no longer
// than a period.
Verdict prorated(Call& call) {
    call.proporc();
    return Verdict::paid;
}

// With RT:N_Veces unset the value is paid 0 times, and the concept is dropped.
Verdict multiplied(Call& call) {
    Globals& glo = call.glo;
    // A return on or before the last day counts as 0 days past the end, never as a negative
    // number.
    const int days_past_the_end = std::max(glo.f_reg_r - glo.f_final, 0);
    if (days_past_the_end > call.keys.whole("RT:N_Dias")) {
        // The concept's own value is already one of the times, so only the rest is added: 1000
        // with RT:N_Veces 3 adds 2000.
        glo.w_vlr_pro = round_to(glo.w_vlr_liq * (call.keys.whole("RT:N_Veces") - 1), 1);
        call.add_to_value(glo.w_vlr_pro);
    }
    return Verdict::paid;
}

Verdict unpaid_on_vacation(Call& call) {
    return paid_if(call.glo.w_vac == VacationState::leaves_paid && call.vsy.s_sys_12 == "E");
}

Verdict unpaid_or_left_early(Call& call) {
    const Globals& glo = call.glo;
    // The share of the period before the departure is rounded to 0 or 1 periods: 14 days of 30
    // give 0 and count as early, 20 give 1. A departure before the period starts is negative and
    // so early too.
    const bool left_early = glo.bas_pen_v == "S" && round_to(call.periods_in(glo.f_sal_r - glo.f_inicial), 1) < 0.5;
    return left_early ? Verdict::unpaid : unpaid_on_vacation(call);
}

// Real days, even on the 30-day calendar.
Verdict days_from_return(Call& call) {
    Globals& glo = call.glo;
    glo.w_hrs = (glo.f_final - glo.f_reg_r + 1) * call.tnm.hrs_dia;
    call.vlr_neto();
    call.replace_value(glo.w_vlr_pro);
    return Verdict::paid;
}

// Exactly half a period is already too late: with 30 days from the 1st, a return on the 15th (14
// days) is paid and one on the 16th (15 days) is not.
Verdict paid_if_back_early(Call& call) { return paid_if(call.periods_in(call.glo.f_reg_r - call.glo.f_inicial) < 0.5); }

Verdict whole_period_or_none(Call& call) {
    const Verdict verdict = paid_if_back_early(call);
    if (verdict == Verdict::paid) call.glo.w_hrs = call.period_hours();
    return verdict;
}

// RT:Debug replaces the trace level that the constructor took from Debug, so it has to be set
// before the first trace.
void rttnp(Call& call) {
    call.set_trace_level(call.keys.whole("RT:Debug"));
    call.trace(" GLO:W_VAC ", call.glo.w_vac);
    apply_rules(call, total_after_period, paid_in_departure_period_on_request, calendar_days_from_return);
}

}  // namespace kavro::restriction
