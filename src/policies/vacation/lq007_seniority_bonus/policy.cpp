// The order of the computation, the salary base and the formula.

#include <algorithm>

#include "policies/vacation/average_salary.hpp"
#include "policies/vacation/lq007_seniority_bonus/seniority_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/averages.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq007_seniority_bonus {

// Goes from the cheap refusals to the money: each early return leaves before pay, the step here
// that adds to glo.w_vlr_liq. The later steps hand over through members such as reference_day_ and
// through the Base that verporce creates, tipo_sal completes and pay reads, so their order
// matters.
void SeniorityBonus::liquidar() {
    if (!passes_controls() || !choose_table() || !tope_salarial(*this)) return;
    // Has to precede set_reference_day and por_factor_antiguedad, which read the dates that this
    // may replace.
    use_cut_off_dates();
    if (!verificapagoprima() || !fits_salary_kind()) return;

    set_reference_day();
    verausencias();
    const TagRow* row = ctl_prim();
    // The units come first because tipo_sal may overwrite them: with Tipo_Sal "L" it sets them to
    // 1.
    Base base = verporce();
    tipo_sal(base);
    // Without a row nothing is paid, but the base has been worked out by then, so the message of
    // o_promsala about a missing salary can still appear.
    if (row != nullptr) pay(*row, base);
}

// TipCalPrm "F": two dates stand in for the period, up to and including the storing step.
void SeniorityBonus::use_cut_off_dates() {
    const auto type = keys.text<1>("TipCalPrm");
    const Span cut_off{Day{keys.whole("F_iniCA")}, Day{keys.whole("F_finCA")}};
    trace(" TBC:TipCalPrm ", type, " F_iniCA ", cut_off.from, " F_finCA ", cut_off.to);
    if (!type.is("F")) return;

    glo.f_inicial = cut_off.from;
    glo.f_final = cut_off.to;
    trace(" Fecha Inicial Por tipo P", glo.f_inicial);
    trace(" Fecha Final Por tipo P", glo.f_final);
}

// The period's first day or, with Pm2Ps2 "C", last year's anniversary.
void SeniorityBonus::set_reference_day() {
    reference_day_ = glo.f_inicial;
    if (keys.text<1>("Pm2Ps2") == "C") {
        // Only the year of the period counts: a period that starts in March 2024 gives the
        // anniversary in 2023.
        reference_day_ = anniversary(table_start(), glo.f_inicial.year() - 1);
        trace(" Fecha Inicial Por Pm2Ps2 C ", reference_day_);
    }
    if (tracing())
        trace(" DESPUES DE VER_VAC Fecha Final ", glo.f_final, " LOC:W_VAC07 ", 0, " F_Ini$ ", reference_day_,
              " Fact$ ", vosk::o_factor(ctx));
}

// What a percentage is taken of, by the key TipPorc; the hours of a period unless it says otherwise.
SeniorityBonus::Base SeniorityBonus::verporce() const {
    // This default also stands for "H" and "V" when AgrupPaga is blank.
    Base base{.units = hours_of_a_period(ctx)};
    const auto type = keys.text<1>("TipPorc");
    const auto grouping = keys.text<20>("AgrupPaga");
    if (type.is("M")) {
        // With 240 hours a month and a factor of 0.5, "M" gives 120 hours, while "C" keeps the
        // 240.
        base.units = tnm.hors_por_mes * vosk::o_factor(ctx);
    } else if (type.is("C")) {
        base.units = tnm.hors_por_mes;
    } else if (type.is("A")) {
        // Here the units are a share of at most 1 and not hours, which is what the row type "A" in
        // pay multiplies by.
        base.units = por_factor_antiguedad();
    } else if (type.is("H", "V") && !grouping.blank()) {
        if (type.is("H")) base.units = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
        // "V" fills from_table and leaves the units at the hours of a period. No other type sets
        // from_table, so the row types "T" and "E" pay 0 without it.
        if (type.is("V")) tablaimp(base, vosk::o_baselq(ctx, grouping));
        trace(" EN AGRUPACION_pAG Porc$ ", base.units);
    }
    if (tracing()) {
        trace(" en VERpORCE Porc$ ", base.units, " TipPorc ", type, " TablaTope ", keys.text<20>("TablaTope"),
              " wBaseT$ ", base.from_table, " w_TImp# ", base.in_range, " Fact$ ", vosk::o_factor(ctx));
    }
    return base;
}

// Without a range table the amount itself stands.
void SeniorityBonus::tablaimp(Base& base, double amount) const {
    const auto table = keys.text<20>("TablaTope");
    base.from_table = amount;
    if (table.blank()) return;
    const TimRow* range = vosk::o_tabimp(ctx, table, amount);
    base.in_range = range != nullptr;
    // An amount outside the table's ranges counts as 0, not as itself. A figure of 300 in the row
    // becomes 3.
    base.from_table = base.in_range ? range->var_imp_01 / 100 : 0;
    trace(" EN tablaimp TablaTope ", table, " w_TImp# ", base.in_range, " wBaseT$ ", base.from_table);
}

// The share served of DiasFctAntg days. Any calendar code at all makes the count a commercial one.
double SeniorityBonus::por_factor_antiguedad() const {
    const double served = days_served(emp.f_antiguedad, glo.f_final, commercial_if(!tipcld(*this).blank()));
    const int full = positive_or(keys.whole("DiasFctAntg"), 180);
    // With 180 days for the full share, 90 days served give 0.5 and 400 give 1.
    const double share = std::min(served / full, 1.0);
    if (tracing()) {
        trace(" POR_factor_ANTIGUEDAD Porc$ ", share, " TipPorc ", keys.text<1>("TipPorc"), " DiaTrbIng$ ", served,
              " DiasFctAntg ", full, " del ", emp.f_antiguedad, " al ", glo.f_final);
    }
    return share;
}

// Tipo_Sal "H": the current salary; "VSY": the minimum wage; "L": a grouping of this run; "N": none; else the average.
void SeniorityBonus::tipo_sal(Base& base) const {
    const auto type = keys.text<5>("Tipo_Sal");
    const auto grouping = keys.grouping("AgrupBase");
    trace(" iNICIA TIPO_SAL ", type, " AgrupBase ", grouping);
    if (type.is("H")) {
        base.hourly = glo.w_salh_act;
    } else if (type.is("VSY")) {
        base.hourly = divide(vsy.sal_min_lega, tnm.hors_por_mes);
    } else if (type.is("L")) {
        // The grouping's value is already a total, so "P" must take its percentage once: 5 percent
        // of 2,000,000 is 100,000.
        base.units = 1;
        base.hourly = vosk::o_baselq(ctx, grouping);
        trace(" FIN Base_liq DE AgrupBase ", grouping, " w_Sal_Hr$ ", base.hourly);
    } else if (!type.is("N")) {
        // A blank or unknown code ends here too. "N" leaves the hourly salary at 0, after which
        // only the row types "V" and "E" can pay anything.
        base.hourly = o_promsala();
    }
}

// The average salary of an hour; 0 when there is nothing to average.
double SeniorityBonus::o_promsala() const {
    AverageKeys average = average_keys_in_percent(*this);
    average.f_fin = reference_day_;
    // A length of 0 means a year, counted as 360 or 365 days according to the calendar.
    average.diaslrprm = positive_or(average_days_, days_of_a_year(calendar()));
    average.tipcld = tipcld(*this);
    if (keys.text<1>("APlicaAu").is("A", "T", "U")) average.diasause = absence_days_;
    if (tracing()) {
        trace(" Tipo Salario (Tbc:Tipo_Sal) ", keys.text<5>("Tipo_Sal"), " Tipo de Calendario (Tbc:TipCld) ",
              average.tipcld);
    }

    const double monthly = vosk::o_promsal(ctx, average);
    // The run goes on with an hourly salary of 0, so a row type that does not use the salary still
    // pays.
    if (monthly <= 0) {
        trace_always("Empleado sin Salario Calculado Revise LQ007 ", emp.empleado, " ", emp.apellido, " CONCEPTO ",
                     tbc.concepto);
        return 0;
    }
    trace(" Promedio ", monthly);
    return divide(monthly, tnm.hors_por_mes);
}

// The key Tp_Prim overrides the type of the row, and a type not listed below pays 0. The figure's
// meaning follows the type: an amount for "V", a percentage for "P", days for "D" and "A", a
// multiplier for "E"; "T" ignores it.
void SeniorityBonus::pay(const TagRow& row, const Base& base) {
    Text<4> type = keys.text<4>("Tp_Prim");
    if (type.blank()) type = row.tp_prim;
    const double figure = row.var_antg_01;

    const double bonus = [&] {
        if (type.is("V")) return figure;
        if (type.is("P")) return figure / 100 * (base.hourly * base.units);
        if (type.is("D")) return base.hourly * tnm.hrs_dia * figure;
        // At 5,000 an hour and 8 hours a day, a figure of 15 days with a share of 0.5 gives
        // 300,000.
        if (type.is("A")) return base.hourly * tnm.hrs_dia * figure * base.units;
        if (type.is("T")) return base.hourly * base.from_table;
        if (type.is("E")) return figure * base.from_table;
        return 0.0;
    }();
    // FctInt is a percentage of the bonus: 50 pays half, and a key left at 0 pays it in full.
    const double percent_paid = positive_or(keys.number("FctInt"), 100);
    glo.w_vlr_liq += bonus * percent_paid / 100;
    trace(" Valor Liquidado ", glo.w_vlr_liq, " TAG:Var_AntG_01 ", figure / 100, " Salario Hora ", base.hourly,
          " Porc$ ", base.units, " wBaseT$ ", base.from_table, " TBC:FctInt ", percent_paid);
}

}  // namespace kavro::vacation::lq007_seniority_bonus

namespace kavro::vacation {

void lq007(Context& ctx) {
    // Declared before the policy runs, so it outlives the run in which use_cut_off_dates may
    // change the period in glo.
    const MovedPeriod cut_off_dates{ctx};
    lq007_seniority_bonus::SeniorityBonus{ctx}.run();
}

}  // namespace kavro::vacation
