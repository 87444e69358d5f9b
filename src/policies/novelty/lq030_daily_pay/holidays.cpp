// A piece worker's holiday is worth what his last Sunday was: that pay is copied, cost centre by cost centre, and keeps
// the Sunday's date.

#include "policies/novelty/lq030_daily_pay/daily_pay.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty::daily {

void DailyPay::buscar_festivos() {
    if (keys.text<4>("CPTDOM").blank()) return;
    const auto listed_types = keys.text<12>("TiposdeDias");
    const vosk::EmployeeCalendar calendar{ctx};
    for (const Day day : search_span()) add_day(day, listed_types, calendar);

    const bool by_own_day = keys.text<5>("RevFest") == "S";
    for (WalkDay& day : qdias_) {
        restarall(day, hire_rule());
        if (day.hrs == 0) continue;
        if (by_own_day && !day.plain_sunday) {
            domingo_valor(day.fecha);
        } else {
            buscar_dom(day.fecha);
        }
    }
}

// The latest Sunday up to that day that has pay; with PorAgrupa, only the day itself.
void DailyPay::buscar_dom(Day day) {
    trace(" BUSCAR VALOR DOMINGO QDIAS:Fecha ", day);
    const bool same_day_only = keys.text<5>("PorAgrupa").is("S");
    for (auto week = ctx.qdomingo.rbegin(); week != ctx.qdomingo.rend(); ++week) {
        if (same_day_only ? week->fdomingo != day : week->fdomingo > day) continue;
        trace(" Domingo encontrado ", week->fdomingo);
        if (domingo_valor(week->fdomingo)) return;
    }
}

// Copies the pay of the concept CPTDOM on a day, or that of a grouping times the factor. False when there is none.
bool DailyPay::domingo_valor(Day paid_on) {
    const auto source = keys.text<4>("CPTDOM");
    const bool is_grouping = keys.text<5>("PorAgrupa").is("S");
    trace("FILTRADO DOMINGO_VALOR ", source, " F_LIQ ", paid_on);

    CostCentreTotals totals;
    for (const DatedMovement& movement : stored_movements()) {
        if (movement.f_liq != paid_on) continue;
        if (is_grouping ? vosk::in_grouping(ctx, source, movement.concepto) : movement.concepto == source) {
            add_to(totals, movement);
        }
    }
    for (const CostCentreTotal& centre : totals) {
        if (is_grouping) {
            o_grabmvto(paid_on, centre.ccosto, centre.valor * factordomtrab_, 0);
        } else {
            o_grabmvto(paid_on, centre.ccosto, centre.valor, centre.horas);
        }
    }
    return !totals.empty();
}

}  // namespace kavro::novelty::daily
