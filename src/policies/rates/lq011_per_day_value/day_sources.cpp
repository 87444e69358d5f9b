// The sources that count days.

#include "policies/rates/keys.hpp"
#include "policies/rates/lq011_per_day_value/per_day_value.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq011);

namespace kavro::rates {

// The concept's own days of salary or, without them, a percentage of its own value.
void PerDayValue::vlr_def() const {
    const auto vlrdef = keys.text<12>("VlrDef");
    if (vlrdef.blank() || tbc.factor + tbc.tiempo + tbc.valor <= 0) return;
    trace(" En Vlr_def Valor Por defecto VlrDef ", vlrdef);
    tbc.factor = positive_or(tbc.factor, 100);
    glo.w_vlr_liq += tbc.tiempo > 0 ? glo.w_salh_act * tnm.hrs_dia * tbc.tiempo : tbc.valor * tbc.factor / 100;
    trace(" Valor ", glo.w_vlr_liq, " Factor ", tbc.factor);
}

// The days worked at a daily value.
PerDayValue::Presence PerDayValue::dias_netos() {
    const auto day_types = keys.text<12>("DiasLab");
    const double daily = keys.number("Vlrdia") / 100;
    if (day_types.blank() || daily <= 0) return Presence::worked;
    double days = busca_diasnetos(day_types);

    Span span = counted_span();
    if (ver_vac(span) == Presence::away_whole_period) return Presence::away_whole_period;
    if (keys.text<5>("Suma31") == "S" && glo.f_final == glo.f_f && vosk::o_lastday(span.to) > 30) {
        span.to = span.to.last_of_month();
    }
    // The vacation dates and the 31st matter only to this second count, at the end of a month.
    if (glo.f_final.day() == 31 || (glo.f_final.day() == 30 && span.to != glo.f_final)) {
        fit_to_calendar(span);
        days = vosk::o_diaslbnet(ctx, span.from, span.to, day_types) + february_days_;
    }

    glo.w_vlr_liq += days * daily;
    trace(" Calculo valor DiasLab ", days, " del ", span.from, " Al ", span.to, " Valor ", glo.w_vlr_liq, " FPago ",
          keys.text<12>("FPago"), " Vlrdia ", daily);
    return Presence::worked;
}

// Pays the days of some types, usually those of rest, at what the other days earned on average.
void PerDayValue::dias() const {
    const auto day_types = keys.text<12>("TpDia");
    if (day_types.blank()) return;
    const auto grouping = keys.text<12>("AgrupDia");
    const double base = vosk::o_baselq(ctx, grouping);
    trace(" Por Dias base AgrupDia ", base, " de la Agrupacion ", grouping, " TpDia ", day_types);
    if (base <= 0) return;

    const double paid_days = vosk::o_dia_fd(ctx, day_types);
    const double other_days = Span{glo.f_inicial, glo.f_final}.days() - paid_days;
    if (other_days > 0) glo.w_vlr_liq += paid_days / other_days * base;
}

// The days worked, at the daily value of the employee's salary range.
void PerDayValue::tabla() {
    const auto day_types = keys.text<12>("DiasLabTab");
    if (day_types.blank()) return;
    double days = busca_diasnetos(day_types);
    days += february_days_;

    double daily = 0;
    if (const auto table = keys.text<12>("TABLAIMP"); !table.blank()) {
        const double salary = glo.w_salh_act * tnm.hors_por_mes;
        if (const TimRow* range = vosk::o_tabimp(ctx, table, salary)) {
            daily = range->var_imp_01;
        } else {
            trace("No liquidado por Valor de Tabla de Impuestos ", table, " no encontrado ", "Para salario ", salary);
        }
    }
    glo.w_vlr_liq += days * daily;
    trace(" Valor liquidado", glo.w_vlr_liq, " Diaslab$ ", days, " tbc:Vlrdia ", daily);
}

Span PerDayValue::counted_span() const {
    return keys.text<1>("BuscaMes").is("S") ? Span{glo.f_i, glo.f_f} : Span{glo.f_inicial, glo.f_final};
}

// The days worked in the period or its month, without February's complement.
double PerDayValue::busca_diasnetos(std::string_view day_types) {
    const auto buscames = keys.text<1>("BuscaMes");
    Span span = counted_span();
    if (!buscames.is("P")) fit_to_calendar(span);
    const double days = vosk::o_diaslbnet(ctx, span.from, span.to, day_types);
    trace(" Dias laborados ", days, " del ", span.from, " Al ", span.to, " BuscaMes ", buscames, " sumdia# ",
          february_days_);
    return days;
}

// On the 30-day calendar the 31st is not paid, and February is completed.
void PerDayValue::fit_to_calendar(Span& span) {
    const auto tipcld = keys.text<1>("TipCld");
    if (!(tipcld.blank() ? nom.calendario : tipcld).is("C")) return;
    if (span.to.day() == 31) span.to -= 1;

    february_days_ = 0;
    if (span.to.month() != 2) return;
    if (span.holds(span.to.last_of_month())) february_days_ = days_february_lacks(span.to);
    trace(" FFeb ", span.to.last_of_month(), " del ", span.from, " Al ", span.to);
}

// Moves the span's ends to the vacation dates; a later segment overrides an earlier one.
PerDayValue::Presence PerDayValue::ver_vac(Span& span) const {
    if (!keys.text<5>("DiasVac").is("S")) return Presence::worked;
    if (glo.w_vac != VacationState::several) return glover_vac(span);
    for ([[maybe_unused]] const VacationSegment& segment : SegmentWalk{ctx}) {
        if (glover_vac(span) == Presence::away_whole_period) return Presence::away_whole_period;
    }
    return Presence::worked;
}

PerDayValue::Presence PerDayValue::glover_vac(Span& span) const {
    if (glo.w_vac == VacationState::away) return Presence::away_whole_period;

    const bool pays_ahead = glo.bas_pen_v != "S";
    if (glo.w_vac == VacationState::leaves) {
        const bool up_to_departure =
            glo.tipoperiodo == "V" ? glo.f_sal_r < glo.f_final : glo.f_sal_r > glo.f_final && pays_ahead;
        if (up_to_departure) span.to = glo.f_sal_r - 1;
        trace("Ver Dias de Vacaciones Hasta ", span.to);
    } else if (glo.w_vac == VacationState::returns_paid_ahead || (glo.w_vac == VacationState::returns && pays_ahead)) {
        span.from = glo.f_reg_r;
        trace("Ver Dias de Vacaciones Desde ", span.from);
    }
    return Presence::worked;
}

}  // namespace kavro::rates
