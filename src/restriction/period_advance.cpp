// The P codes: on leaving, the concept is also paid for the whole periods that the vacation covers.

#include "restriction/calendar_window.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"

namespace kavro::restriction {
namespace {

// The hours are valued against one period's hours, so each period adds the concept's value once: 2
// periods of a value of 1000 add 2000. With 0 periods vlr_neto leaves w_vlr_pro as it was, so it
// must be 0 beforehand; apply_rules and CalendarAdvance::verdict see to that.
void advance_periods(Call& call, double periods) {
    call.glo.w_hrs = periods * call.period_hours();
    call.vlr_neto();
    call.add_to_value(call.glo.w_vlr_pro);
}

// The window's length is rounded to whole periods.
void advance(Call& call, Span window) {
    // The difference leaves out one of the end days, which the rounding absorbs: from the 1st to
    // the 30th is 29 days, 0.97 of a 30-day period, so 1. From the 1st to the 15th is 0.47 and
    // advances nothing.
    if (is_to_advance(call.glo, window)) advance_periods(call, round_to(call.periods_in(window.to - window.from), 1));
}

Verdict periods_advanced_rtpsn(Call& call) {
    const Globals& glo = call.glo;
    Span window = window_to_return(glo);
    call.trace(" Reg_Sec FchIni$ ", window.from, " FchFnl$ ", window.to, " GLO:F_Final ", glo.f_final, " GLO:F_Reg_R ",
               glo.f_reg_r, " GLO:Bas_Pen_V ", glo.bas_pen_v, " GLO:F_Sal_R ", glo.f_sal_r);
    // The window is moved only when the departure too falls after the period; periods_advanced
    // moves it whenever Bas_Pen_V is "S".
    if (glo.bas_pen_v == "S" && glo.f_sal_r > glo.f_final) window = cambiarfch(call.ctx, window);
    call.trace(" FchIni$ ", window.from, " GLO:F_Inicial ", glo.f_inicial, " FchFnl$ ", window.to, " GLO:F_Final ",
               glo.f_final, " GLO:w_Vlr_Pro ", glo.w_vlr_pro, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    advance(call, window);
    return Verdict::paid;
}

// Needed because the away rule of apply_rules also receives the state away, which is unpaid here.
Verdict paid_in_departure_period(Call& call) { return paid_if(call.glo.w_vac == VacationState::leaves_paid); }

// RTPNN follows the payroll calendar.
class CalendarAdvance : Routine {
public:
    explicit CalendarAdvance(Call& call) : Routine{call}, call_{call} {}

    // Returns the verdict without recording it; rtpnn adds the row. While the employee is away or
    // leaves paid, the rule is the shared unpaid_or_left_early; only leaving can change the
    // concept's value.
    Verdict verdict() {
        trace(" INICIA RTPNN GLO:W_VAC ", glo.w_vac, " Rt:PerComp ", percomp_, " GLO:F_Sal_R ", glo.f_sal_r,
              " GLO:F_REG_R ", glo.f_reg_r);
        // advance adds w_vlr_pro even when it rounds to 0 periods, so an amount left by an earlier
        // concept must not remain here.
        glo.w_vlr_pro = 0;
        switch (glo.w_vac) {
            case VacationState::leaves: return reg_secpnn();
            case VacationState::away:
            case VacationState::leaves_paid: return unpaid_or_left_early(call_);
            case VacationState::returns: return rtpnn_regreso();
            default: return Verdict::paid;
        }
    }

private:
    // The half-period rule, which Rt:PerComp reverses.
    Verdict rtpnn_regreso() {
        // Only the absence inside this period counts, so a departure in an earlier period is taken
        // as the period's first day.
        const Day first = std::max(glo.f_sal_r, glo.f_inicial);
        const double away = call_.periods_in(glo.f_reg_r - first);
        if (glo.f_sal_r > glo.f_inicial) {
            trace(" por despues GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Sal_R ", glo.f_sal_r, " P$ ", away, " TNM:Dias_P ",
                  tnm.dias_p, " Rt:PerComp ", percomp_);
        } else {
            trace(" por antes GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Inicial ", glo.f_inicial, " P$ ", away,
                  " TNM:Dias_P ", tnm.dias_p);
        }
        // With 30 days from the 1st and a return on the 11th, 10/30 = 0.33 was spent away: paid
        // normally, unpaid with Rt:PerComp "S". Exactly half goes the other way in both cases.
        return paid_if(percomp_.is("S") ? away >= 0.5 : away < 0.5);
    }

    // Builds the window to advance, adjusts it and adds the value of its whole periods. When there
    // is nothing to advance the concept is still paid, at its own value.
    Verdict reg_secpnn() {
        Span window = window_to_return(glo);
        if (nom.calendario == "C" && window.from.day() == 31) ++window.from;  // the 31st is not paid
        trace(" Reg_SecPNN FchIni$ ", window.from, " FchFnl$ ", window.to, " Rt:PerComp ", percomp_, " GLO:F_Final ",
              glo.f_final, " GLO:F_Reg_R ", glo.f_reg_r, " GLO:Bas_Pen_V ", glo.bas_pen_v);
        // Complete periods are worked out afresh from the departure and return dates, so the
        // window above, with its step past the 31st, serves only the normal rule.
        window = percomp_ == "S" ? window_of_complete_periods() : reg_nor(window);
        if (!is_to_advance(glo, window)) return Verdict::paid;

        trace(" ANTES  DE Vlr_Neto GLO:w_Hrs ", glo.w_hrs, " GLO:w_Vlr_Liq ", glo.w_vlr_liq, " GLO:w_Vlr_Pro ",
              glo.w_vlr_pro);
        advance(call_, window);
        trace(" DESPUE DE Vlr_Neto GLO:w_Hrs ", glo.w_hrs, " GLO:w_Vlr_Liq ", glo.w_vlr_liq, " GLO:w_Vlr_Pro ",
              glo.w_vlr_pro);
        return Verdict::paid;
    }

    // A vacation inside one calendar period advances that period, when more than half of it is left after the return.
    Span window_of_complete_periods() const {
        const CprRow* found = buscarcprpnn(call_, glo.f_sal_r);
        const Span period = found != nullptr ? Span{found->f_ini, found->f_fin} : Span{};
        // A vacation that runs beyond the period of its departure falls back to the normal rule,
        // over the dates of departure and return themselves.
        if (!period.holds(glo.f_sal_r) || !period.holds(glo.f_reg_r)) return reg_nor({glo.f_sal_r, glo.f_reg_r});

        // The day of return counts as left. In a period from the 1st to the 30th, a return on the
        // 11th leaves 20 days, a share of 0.67, and the whole period becomes the window; a return
        // on the 16th leaves 15, exactly 0.5, which is not enough.
        const int days_left = period.to - glo.f_reg_r + 1;
        const double share = round_to(divide(days_left, period.days()), 0.01);
        trace(" A$ ", 0, " D$ ", days_left, " P$ ", share, " DiaPrd$ ", period.days());
        // Otherwise the current period is the window, and reg_secpnn still puts it to
        // is_to_advance.
        return share > 0.5 ? period : Span{glo.f_inicial, glo.f_final};
    }

    // Both branches of reg_secpnn end here, except for a vacation inside one calendar period. The
    // window changes only when Bas_Pen_V is "S".
    Span reg_nor(Span window) const {
        if (glo.bas_pen_v == "S") window = cambiarfchpnn(call_, window);
        trace(" REG_NOR FchIni$ ", window.from, " GLO:F_Inicial ", glo.f_inicial, " FchFnl$ ", window.to,
              " GLO:F_Final ", glo.f_final, " GLO:Bas_Pen_V ", glo.bas_pen_v);
        return window;
    }

    // A reference to the caller's call, so that the amounts are added there and the helpers share
    // its state.
    Call& call_;
    Text<4> percomp_ = keys.text<4>("Rt:PerComp");  // "S": go by complete periods
};

}  // namespace

// Adds no row itself: like the other rules, it hands its verdict to the caller.
Verdict periods_advanced(Call& call) {
    const Span window = window_to_return(call.glo);
    advance(call, call.glo.bas_pen_v == "S" ? cambiarfch(call.ctx, window) : window);
    return Verdict::paid;
}

// On return the verdict depends on being back before half the period, and a paid concept gets a
// full period's hours.
void rtpsn(Call& call) {
    call.trace(" INICIA RTPSN GLO:W_VAC ", call.glo.w_vac);
    apply_rules(call, periods_advanced_rtpsn, paid_in_departure_period, whole_period_or_none);
}

// Its verdict alone decides: glo.string is left as it is.
void rtpnn(Call& call) { call.add_row(CalendarAdvance{call}.verdict()); }

}  // namespace kavro::restriction
