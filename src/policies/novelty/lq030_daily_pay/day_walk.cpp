// The normal walk: the days of the concept's types, less those that were lost, at the hourly rate.
// Kind "B" knows no substitution and no weekly control; kind "L" pays a share of each day's piece work instead.

#include <algorithm>

#include "policies/novelty/lq030_daily_pay/daily_pay.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty::daily {

void DailyPay::control_normal() {
    Span search = search_span();
    if (keys.text<5>("ManejaFcorte").is("S")) {
        const int cut_off = std::min(positive_or(keys.whole("DiaFcorte"), 25), vosk::o_lastday(walk_.to));
        search.to = walk_.to.first_of_month() + (cut_off - 1);
    }
    trace(" CONTROL_NORMAL desde FbscIni$ ", search.from, " al ", search.to, " ControlSem ", keys.raw("ControlSem"),
          " ControlSemPdS ", keys.raw("ControlSemPdS"), " ManejaFcorte ", keys.raw("ManejaFcorte"));

    const bool controlled = !walk_kind_.is("B", "L");
    const auto calendar = keys.text<1>("TipCld");
    const bool skips_31st = controlled && (calendar.blank() ? nom.calendario : calendar) == "C";
    qdias_.reserve(static_cast<std::size_t>(search.days()));
    const auto listed_types = keys.text<12>("TiposdeDias");
    const vosk::EmployeeCalendar day_types{ctx};
    for (const Day day : search) {
        if (!(skips_31st && day.day() == 31) && !already_paid(day)) add_day(day, listed_types, day_types);
    }
    trace(" Records(QDIAS) ", qdias_.size());
    if (qdias_.empty()) return;

    mark_lost_days();
    if (controlled) {
        trace(" antes de ControlSem ", hrsnoliq_);
        ctrolsem();
        trace(" antes de ControlSemPdS ", hrsnoliq_);
        controlsempds();
        trace(" fin ControlSemPdS ", hrsnoliq_);
    }
    value_days();
    trace("FIN CONTROL_NORMAL del Finiciclo$ ", search.from, " al ", walk_.to, " Para TiposdeDias ",
          keys.raw("TiposdeDias"));
}

// The walk, with the days before it that the last period may have left unpaid.
Span DailyPay::search_span() const {
    if (!walk_.from) return {Day{1}, Day{}};  // a period without shift dates has no days
    if (!looks_back_) return walk_;
    const int variable = vosk::leervrbprd(ctx, keys.whole("N_Var_Per"));
    if (variable > 0) trace(" Cambiar Disa Bsc Domingos por N_Var_Per ", variable);
    return {walk_.from - positive_or(variable, diashabsem_), walk_.to};
}

// Takes a day into the walk, once for each time that the concept lists its type.
void DailyPay::add_day(Day day, const Text<12>& listed_types, const vosk::EmployeeCalendar& calendar) {
    const Text<1> type = calendar.type_of(day);
    trace(" CARGAR QDIAS Fecha FbscIni$ ", day, " loc:wTipDia ", type);
    for_each_day_type(listed_types, [&](std::string_view listed) {
        if (!type.is(listed)) return;
        qdias_.push_back({day, hrsdia_, day.is_sunday() && calendar.holiday_flag(day) != "S"});
        trace(" GRABAR QDIAS:Fecha ", day, " QDIAS:Hrs ", hrsdia_);
    });
}

// Whether a day before the walk has pay of the grouping AgrDomTrab.
bool DailyPay::already_paid(Day day) {
    if (day >= walk_.from) return false;
    const auto grouping = keys.text<20>("AgrDomTrab");
    double paid = 0;
    for (const DatedMovement& movement : stored_movements()) {
        if (movement.f_liq == day && vosk::in_grouping(ctx, grouping, movement.concepto)) paid += movement.valor;
    }
    trace("FILTRADO bUSCAR_PAGO_MLQ ", grouping, " F_LIQ ", day, " VALOR ", paid);
    return paid > 0;
}

void DailyPay::mark_lost_days() {
    const BeforeHire before_hire = hire_rule();
    const bool piece_work = walk_kind_.is("L");
    const bool may_be_substituted = !walk_kind_.is("B", "L");
    for (WalkDay& day : qdias_) {
        restarall(day, before_hire);
        if (piece_work) sumariza_labor(day);
        if (may_be_substituted && sustituir({day.fecha, day.fecha}) > 0) {
            day.hrs = 0;
            ++domper_;
        }
        if (day.hrs == 0) ++domper_;
    }
    trace(" CONTROL_NORMAL Despues Control Normal Records(QDIAS) ", qdias_.size(), " LOC:DOMPER ", domper_);
}

// A day of which nothing was worked is lost. Any part of one keeps it whole.
void DailyPay::restarall(WalkDay& day, BeforeHire before_hire) const {
    if (keys.text<4>("RestarAll").is("N")) return;
    if (net_days({day.fecha, day.fecha}, diaslab_, before_hire) <= 0) day.hrs = 0;
}

double DailyPay::net_days(Span span, const Text<12>& types, BeforeHire before_hire) const {
    Text<13> letters = types.blank() ? Text<13>{"T"} : Text<13>{types};
    if (before_hire == BeforeHire::worked) letters = joined(letters, "P");
    trace(" RESTARALL, antes de O_DiasLbNet  LOC:FiNI ", span.from, " LOC:FFiN ", span.to);
    const double days = vosk::o_diaslbnet(ctx, span.from, span.to, letters);
    trace(" RESTARALL, TIPOS DIAS A BUSCAR ", letters, " Dias ", days);
    return days;
}

// The hours that novelties of the grouping AgrSustituye pay in place of those days.
double DailyPay::sustituir(Span span) const {
    const auto grouping = keys.grouping("AgrSustituye");
    if (grouping.blank()) return 0;
    double hours = 0;
    for (const NoveltyRow& row : glo.tab_n) {
        if (!row.operacion.blank() || row.horas <= 0 || !span.holds(row.f_p_liq)) continue;
        hours += row.horas * vosk::grouping_weight(ctx, grouping, row.concepto);
    }
    trace(" HORAS POR SUSTITUCION ", hours);
    return hours;
}

void DailyPay::sumariza_labor(WalkDay& day) {
    trace(" INICIA sumariza_LABOR DEL DIA ", day.fecha);
    trace("FILTRADO sumariza_LABOR ", agruplabor_);
    day.valor = cargar_labor({day.fecha, day.fecha}).total;
    if (day.valor <= 0) day.hrs = 0;
    trace(" fin sumariza_LABOR QDIAS:VALOR ", day.valor);
}

void DailyPay::value_days() {
    if (walk_kind_.is("L")) {
        const double share = positive_or(keys.number("FactorFes") / 100, 0.75);
        for (const WalkDay& day : qdias_) {
            glo.w_vlr_liq += day.valor * share;
            glo.w_hrs_liq += day.hrs;
            trace(" Labor QDIAS:Fecha ", day.fecha, " QDIAS:VALOR ", day.valor);
        }
    } else if (walk_kind_.is("", "B")) {
        const double hours_divisor = positive_or(keys.number("FctHora") / 1000, 1);
        for (const WalkDay& day : qdias_) {
            glo.w_vlr_liq += day.hrs * tipo_cambio(day.fecha);
            glo.w_hrs_liq += day.hrs / hours_divisor;
            trace(" Normal QDIAS:Fecha ", day.fecha, " QDIAS:Hrs ", day.hrs);
        }
    }
}

// The value of an hour on a day. A salary change sets an average rate aside.
double DailyPay::tipo_cambio(Day day) const {
    if (!glo.w_f_cambio) return rate_;
    return day < glo.w_f_cambio ? glo.w_salh_ant : glo.w_salh_act;
}

}  // namespace kavro::novelty::daily
