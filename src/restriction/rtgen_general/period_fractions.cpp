// The methods that measure a vacation in pay periods. Each has its own way with a period that is only partly covered.

#include <cmath>

#include "restriction/rtgen_general/general.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"

namespace kavro::restriction {
namespace {

bool is_ordinary_period_of(const Globals& glo, const CprRow& period) {
    return period.tipo_nom == glo.tipo_nom && period.clase_nom == glo.clase_nom && period.tipoperiodo.blank();
}

// A number that names no conditioner excludes no period.
bool has_conditioner(const CprRow& period, int number) {
    constexpr Text<2> CprRow::*conditioners[] = {
        &CprRow::con_per_01, &CprRow::con_per_02, &CprRow::con_per_03, &CprRow::con_per_04, &CprRow::con_per_05,
        &CprRow::con_per_06, &CprRow::con_per_07, &CprRow::con_per_08, &CprRow::con_per_09, &CprRow::con_per_10};
    return number < 1 || number > std::ssize(conditioners) || !(period.*conditioners[number - 1]).blank();
}

// The periods that a part period counts for on leaving. `measure` is the part in the unit of the threshold.
double part_to_advance(const Text<20>& word, double threshold, double measure, double fraction) {
    if (word.is("Fraccion")) return fraction;
    if (word.is("Superiores")) return threshold > measure ? 0 : fraction;
    return threshold < measure ? 1 : 0;
}

}  // namespace

General::Periods General::split(int days) const {
    if (tnm.dias_p == 0) return {};
    return {std::trunc(days / tnm.dias_p), std::fmod(days, tnm.dias_p)};
}

General::PartRule General::part_rule() const {
    return {keys.text<20>("Rt:MnjFraccion"), keys.number("Rt:Fraccion") / 100};
}

bool General::is_commercial() const {
    const Text<1> tipcld = keys.text<1>("Rt:TipCld");
    return (tipcld.blank() ? nom.calendario : tipcld).is("C");
}

// Leaving "P": the threshold is a fraction of a period. A conditioned concept advances only the periods that pay it.
Verdict General::periodos() {
    if (keys.text<1>("Rt:CtrolRegPrd").is("S") && call_.returns_in_period()) return Verdict::unpaid;
    if (keys.text<1>("Rt:CtrolRegCon").is("S")) {
        trace(" en Peridods GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Final ", glo.f_final);
        if (call_.returns_in_period() && !conditioner_holds()) return Verdict::unpaid;
    }
    const PartRule rule = part_rule();
    trace(" Inicia Peridods GLO:REGQVAC ", call_.regqvac(), " Rt:MnjFraccion ", rule.word, " Rt:Fraccion ",
          rule.threshold);
    if (call_.returns_in_period()) return Verdict::paid;

    const int days = glo.f_reg_r - std::max(glo.f_sal_r, glo.f_final + 1);
    if (condicionador_ != 0) {
        advance_conditioned_periods(rule);
    } else {
        advance_periods(rule, split(days), {});
    }
    trace(" final Peridods GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    return Verdict::paid;
}

// The first period that pays the concept is taken for this one. When none does before the return, only the advance is
// due, and without Rt:VerFracciones not even that.
void General::advance_conditioned_periods(const PartRule& rule) {
    const ConditionedPeriods found = buscarprds();
    const bool pays_this_period = found.count > 0;
    const bool verfracciones = keys.text<1>("Rt:VerFracciones") == "S";
    if (!pays_this_period && !verfracciones) call_.replace_value(0);
    trace(" NRPPRD# ", found.count, " FRACCION# ", found.days_left, " PRDDES# ", !pays_this_period && verfracciones);

    advance_periods(rule, {.whole = std::max(found.count - 1.0, 0.0)}, found);
    if (!pays_this_period) call_.replace_value(glo.w_vlr_pro);
}

// "Dias" goes by the days that the return leaves of its period: with too few of them, that period is advanced too.
void General::advance_periods(const PartRule& rule, Periods periods, const ConditionedPeriods& conditioned) {
    const double fraction = divide(periods.days, tnm.dias_p);
    trace(" en Peridods P$ ", periods.whole + fraction, " PrdEnt$ ", periods.whole, " PrdDec$ ", fraction);

    double part = 0;
    if (!rule.word.is("Dias")) {
        part = part_to_advance(rule.word, rule.threshold, fraction, fraction);
    } else if (conditioned.days_left < rule.threshold) {
        part = glo.f_reg_r <= conditioned.last_day ? 1 : fraction;
    }
    add_value_of_hours((periods.whole + part) * call_.period_hours());
}

General::ConditionedPeriods General::buscarprds() const {
    ConditionedPeriods found;
    for (const CprRow& period : all_rows<CprRow>(ctx)) {
        if (period.f_ini > glo.f_reg_r || period.f_fin < glo.f_inicial) continue;
        if (!is_ordinary_period_of(glo, period) || !has_conditioner(period, condicionador_)) continue;
        found.last_day = period.f_fin;
        if (period.f_fin < glo.f_reg_r) {
            ++found.count;
        } else if (keys.text<1>("Rt:VerFracciones").is("S")) {
            found.days_left = period.f_fin - glo.f_reg_r + 1;
        }
        trace(" PERIODO ", period.ano, period.mes, period.periodo, " CPR:F_INI ", period.f_ini, " CPR:F_FIN ",
              period.f_fin);
    }
    return found;
}

// Leaving "PC": the threshold is in hours.
Verdict General::periodos_c() {
    const Text<1> ctrolregprd = keys.text<1>("Rt:CtrolRegPrd");
    trace(" Inicia Periodos_C Rt:CtrolRegPrd ", ctrolregprd);
    if (call_.returns_in_period() && (ctrolregprd.is("S") || glo.tipoperiodo != "V")) return Verdict::paid;
    const PartRule rule = part_rule();
    if (call_.returns_in_period()) return return_inside_vacation_period(rule);

    const Periods periods = split(days_to_return());
    const double part_hours = periods.days * tnm.hrs_dia;
    const double part = part_to_advance(rule.word, rule.threshold, part_hours, divide(periods.days, tnm.dias_p));
    add_value_of_hours((periods.whole + part) * call_.period_hours());
    trace(" PrdDec$ ", part, " GLO:w_Hrs ", glo.w_hrs, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    return Verdict::paid;
}

// From the day after the period. MANEJOFEBRERO completes February for a return on its last day, on the real calendar.
int General::days_to_return() const {
    const Span span{glo.f_final + 1, glo.f_reg_r - 1};
    int days = span.days();
    if (!keys.text<1>("Rt:Cuenta31").is("S")) {
        days -= thirty_firsts(span);
        trace(" P$  FFINALC$ ", days, ' ', glo.f_reg_r);
    }
    return is_commercial() ? days : days + days_to_complete_february(glo.f_reg_r);
}

Verdict General::return_inside_vacation_period(const PartRule& rule) {
    const double hours = (glo.f_reg_r - glo.f_inicial) * tnm.hrs_dia;
    trace(" PrdDec$ ", hours, " Rt:MnjFraccion ", rule.word, " Rt:Fraccion ", rule.threshold);
    if (rule.word.is("Inferiores") && rule.threshold >= hours) {
        call_.replace_value(0);
        return Verdict::unpaid;
    }
    add_value_of_hours(rule.word.is("Inferiores") ? call_.period_hours() : rule.word.is("F") ? 0 : hours);
    return Verdict::paid;
}

// Leaving "PCPR": the value again for each calendar period up to the return.
Verdict General::periodos_cpr() {
    const int diasmin = positive_or(keys.whole("Rt:DiasMin"), 2);
    trace(" Inicia Periodos_cpr Rt:DiasMin ", diasmin);
    if (call_.returns_in_period()) return Verdict::paid;

    trace(" SELECCION DE PERIODOS LOC:FILTRADO ", glo.tipo_nom, ' ', glo.clase_nom, " DEL ", glo.f_final + 1, " AL ",
          glo.f_reg_r);
    int periods = 0;
    for (const CprRow& period : all_rows<CprRow>(ctx)) {
        if (period.f_ini > glo.f_reg_r || period.f_fin <= glo.f_final || !is_ordinary_period_of(glo, period)) continue;
        if (period.f_fin < glo.f_reg_r) {
            ++periods;
            trace(" suma NROPERIODOS# ", periods, " NORMAL ");
            continue;
        }
        const int vacation_days = glo.f_reg_r - period.f_ini;
        if (vacation_days > diasmin) ++periods;
        trace(" POR GLO:F_Reg_R ", glo.f_reg_r, " DiasVac$ ", vacation_days, " Rt:DiasMin ", diasmin);
    }
    trace(" Nro de Periodos al final NROPERIODOS# ", periods);
    glo.w_vlr_pro = round_to(glo.w_vlr_liq * periods, 1);
    call_.add_to_value(glo.w_vlr_pro);
    trace(" fin Periodos_cpr GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    return Verdict::paid;
}

// Return "PC": all or nothing, by the hours or days worked from the return on.
Verdict General::periodosr() const {
    if (glo.f_inicial >= glo.f_reg_r) return Verdict::paid;
    if (keys.text<1>("Rt:CtrolRegCon").is("S")) {
        trace(" GLO:F_Reg_R ", glo.f_reg_r, " o_ConPer(LOC:CONDICIONADOR) ", conditioner_holds());
        if (call_.returns_in_period() && !conditioner_holds()) return Verdict::unpaid;
    }
    const PartRule rule{keys.text<20>("Rt:MnjFraccionR"), keys.number("Rt:FraccionR") / 100};
    const Periods worked = split(glo.f_final - glo.f_reg_r + 1 + manejofebreror(is_commercial()));
    const double part = keys.text<1>("Rt:FraccDias").is("S") ? worked.days : worked.days * tnm.hrs_dia;
    trace(" GLO:w_Vlr_Liq Caja ", glo.w_vlr_liq, " PrdEnt$ ", worked.whole, " PrdDec$ ", part);

    if (rule.word.is("Fraccion")) return Verdict::paid;
    if (rule.word.is("Superiores")) return paid_if(worked.whole > 0 || part >= rule.threshold);
    return paid_if(rule.threshold >= part);
}

// Return "F": all or nothing, by the part of the period spent on vacation.
Verdict General::fraccionr() const {
    if (glo.f_inicial >= glo.f_reg_r || !call_.returns_in_period()) return Verdict::paid;
    const PartRule rule = part_rule();
    const double away = divide(split(glo.f_reg_r - glo.f_inicial).days, tnm.dias_p);
    trace(" GLO:w_Vlr_Liq Regreso ", glo.w_vlr_liq, " PrdDec$ ", away);
    return paid_if(rule.word.is("Fraccion", "Superiores") || rule.threshold >= away);
}

// Departure "F": the same for the part from the departure on.
Verdict General::fraccioncj() const {
    if (!leaves_in_period()) return Verdict::paid;
    const PartRule rule = part_rule();
    const double away = divide(split(glo.f_final - glo.f_sal_r + 1).days, tnm.dias_p);
    trace(" Rt:MnjFraccion PrdDec$ ", rule.word, ' ', away);
    trace(" GLO:w_Vlr_Liq Caja ", glo.w_vlr_liq);
    if (rule.word.is("Enteras")) return paid_if(away > 0);
    return paid_if(rule.word.is("Fraccion", "Superiores") || rule.threshold >= away);
}

}  // namespace kavro::restriction
