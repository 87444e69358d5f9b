/*
 * Moves the two ends of a window of dates onto the bounds of calendar periods. buscarcpr finds the
 * period around a date, share_of measures how much of it lies on one side, and a half decides
 * which bound is taken. The start is settled from the departure, then the end.
 */
#include "restriction/calendar_window.hpp"

#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"

namespace kavro::restriction {
namespace {

int days_of(const CprRow& period) { return period.f_fin - period.f_ini + 1; }

// With a step of 1 the share becomes a whole number, so the comparisons with a half only tell 0
// from 1.
double share_of(const CprRow& period, int days, double step) { return round_to(divide(days, days_of(period)), step); }

// The current period is being paid, so the window never starts with it.
Day start_after_departure(const Globals& glo, const CprRow& period, double step) {
    // The day of departure is not counted as worked. In a period from the 1st to the 15th, leaving
    // on the 9th gives 8/15, so the window starts on the 16th.
    const bool mostly_worked = share_of(period, glo.f_sal_r - period.f_ini, step) > 0.5;
    return period.f_ini == glo.f_inicial || mostly_worked ? period.f_fin + 1 : period.f_ini;
}

}  // namespace

const CprRow* buscarcpr(Context& ctx, Day day) {
    return find_row(all_rows<CprRow>(ctx), [&](const CprRow& period) {
        // The start is not tested, so the period found may begin after the day.
        return period.f_fin >= day && period.tipo_nom == ctx.emp.tipo_nom && period.clase_nom == ctx.emp.clase_nom;
    });
}

const CprRow* buscarcprpnn(const Call& call, Day day) {
    call.trace(" BuscarCPRPNN FchBsq$ ", day);
    const CprRow* period = buscarcpr(call.ctx, day);
    if (period != nullptr) {
        call.trace(" PERIODO ENC0ONTRADO ", period->ano, period->mes, period->periodo, " FchIniCPR$ ", period->f_ini,
                   " FchFnlCPR$ ", period->f_fin);
    }
    return period;
}

Span cambiarfch(Context& ctx, Span window) {
    if (const CprRow* period = buscarcpr(ctx, ctx.glo.f_sal_r))
        window.from = start_after_departure(ctx.glo, *period, 1);

    const CprRow* period = buscarcpr(ctx, window.to);
    if (period != nullptr && period->f_ini != ctx.glo.f_final) {
        window.to = share_of(*period, window.to - period->f_ini, 1) >= 0.5 ? period->f_fin : period->f_ini - 1;
    }
    return window;
}

Span cambiarfchpnn(const Call& call, Span window) {
    const Globals& glo = call.glo;
    const auto trace_step = [&](const CprRow& period, double share) {
        call.trace(" FchIniCPR$ ", period.f_ini, " FchFnlCPR$ ", period.f_fin, " FchIni$ ", window.from, " FchFnl$ ",
                   window.to, " GLO:F_Inicial ", glo.f_inicial, " GLO:F_SAL_R ", glo.f_sal_r, " GLO:F_Final ",
                   glo.f_final, " P$ ", share, " DiaPrd$ ", days_of(period));
    };

    if (const CprRow* period = buscarcprpnn(call, glo.f_sal_r)) {
        window.from = glo.f_sal_r >= glo.f_inicial ? start_after_departure(glo, *period, 0.01) : glo.f_sal_r;
        trace_step(*period, share_of(*period, glo.f_sal_r - period->f_ini, 0.01));
    }

    window.to = std::max(window.to, glo.f_sal_r);
    const CprRow* period = buscarcprpnn(call, window.to);
    if (period != nullptr && period->f_ini != glo.f_final) {
        // Here the share runs from the return to the period's end, both counted. In a period from
        // the 1st to the 15th, a return on the 9th gives 7/15 = 0.47, so the window ends on the
        // 15th.
        const double worked = share_of(*period, period->f_fin - window.to + 1, 0.01);
        window.to = worked <= 0.5 ? period->f_fin : period->f_ini - 1;
        trace_step(*period, worked);
    }
    return window;
}

}  // namespace kavro::restriction
