// A piece worker's Sundays. The rest is worth an average day of the week before, shared among the cost centres that
// he worked for; a Sunday that he worked also earns its own labour times a factor.

#include <algorithm>

#include "policies/novelty/lq030_daily_pay/daily_pay.hpp"
#include "vosk/calendar.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty::daily {

void DailyPay::buscar_domingos() {
    const Span search = search_span();
    for (const SundayRow& week : ctx.qdomingo) {
        if (!search.holds(week.fdomingo) || already_paid(week.fdomingo)) continue;
        qdias_.push_back({week.fdomingo, hrsdia_, true});
        trace(" Grabando QDIAS para Domingo ", week.fdomingo);
    }
}

void DailyPay::control_labor() {
    if (qdias_.empty() || agruplabor_.blank()) return;
    trace(
        " ------------------------INICIA REVISION DE LA SEMANA PARA PAGAR DOMINGO PARA LABOR"
        "------------------------------------");
    const bool pays_worked_sunday = !keys.text<4>("CptDomTrab").blank();
    for (WalkDay& day : qdias_) {
        restarall(day, BeforeHire::lost);
        if (day.hrs <= 0) continue;

        const Labour worked = pays_worked_sunday ? cargar_labor({day.fecha, day.fecha}) : Labour{};
        const double worked_pay = pay_worked_sunday(day.fecha, worked);
        if (judges_by_absences_ && buscarape(week_from(day.fecha - diashabsem_)) > 0) continue;
        pay_sunday_rest(day.fecha, worked.total, worked_pay);
        trace(" SIGUE OTRO DIA");
    }
}

DailyPay::Labour DailyPay::cargar_labor(Span span) {
    trace("FILTRADO CARGAR_LABOR ", agruplabor_, " del ", span.from, " al ", span.to);
    Labour labour;
    std::vector<Day> days;
    for (const DatedMovement& movement : stored_movements()) {
        if (!span.holds(movement.f_liq) || !vosk::in_grouping(ctx, agruplabor_, movement.concepto)) continue;
        add_to(labour.by_cost_centre, movement);
        labour.total += movement.valor;
        if (std::ranges::find(days, movement.f_liq) != days.end()) continue;
        days.push_back(movement.f_liq);
        ++labour.days;
        if (vosk::ind_fest(ctx, movement.f_liq) == "S") ++labour.holidays;
    }
    return labour;
}

// Gives what it paid.
double DailyPay::pay_worked_sunday(Day sunday, const Labour& labour) {
    const OtherConcept worked_sunday{ctx, keys.text<4>("CptDomTrab")};
    for (const CostCentreTotal& centre : labour.by_cost_centre) {
        o_grabmvto(sunday, centre.ccosto, centre.valor * factordomtrab_, 0);
    }
    return labour.total * factordomtrab_;
}

// A worked Sunday is one more day of the average. Only with ContarLabor do its labour and pay reach the cost centres,
// in equal parts; otherwise it just thins their shares.
void DailyPay::pay_sunday_rest(Day sunday, double sunday_labour, double sunday_pay) {
    const Span working_days = week_from(sunday - diashabsem_).working_days;
    const Labour labour = cargar_labor(working_days);
    int days = labour.days;
    double sunday_share = 0;

    if (keys.text<5>("ContarLabor").is("S")) {
        if (labour.holidays > 0) trace(" Festivo Trabajado No se cuenta diasRestar#  ", labour.holidays);
        days -= labour.holidays;
        int days_due = 0;
        for (const Day day : working_days) days_due += vosk::ind_fest(ctx, day) == "S" ? 0 : 1;
        trace(" dias Reales ", days_due, " Dias contados en mlq  ", days);
        if (days < days_due) return;
        sunday_share = divide(sunday_labour + sunday_pay, static_cast<double>(labour.by_cost_centre.size()));
        trace(" distribuye labor ", sunday_share);
    }
    if (sunday_pay > 0) ++days;
    if (days == 0) return;

    for (const CostCentreTotal& centre : labour.by_cost_centre) {
        o_grabmvto(sunday, centre.ccosto, (centre.valor + sunday_share) / days, 0);
    }
}

}  // namespace kavro::novelty::daily
