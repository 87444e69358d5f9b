// What the bonus takes from tables: seniority, ranges and consolidated balances.

#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq092_service_bonus/service_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "policies/vacation/seniority_row.hpp"
#include "shared/rows.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq092);

namespace kavro::vacation::lq092_service_bonus {

// The days to pay by seniority; 0 without a row.
double ServiceBonus::buscartag() const {
    Text<2> table = keys.text<2>("TablaAntg");
    if (table.blank()) table = glo.clase_antg;
    const int days_per_year = whole(positive_or(keys.number("Dias_antg"), 360));
    const TagRow* row = seniority_row(ctx, table, {emp.f_antiguedad, glo.f_final}, days_per_year);
    return row != nullptr ? row->var_antg_01 : 0;
}

// The range table TABLAIMP, searched by the current salary or, with TPTABLAIMP "S" or "T", by the caller's value.
// Its row is the whole bonus, except with "S", where it only admits the employee. False without a row.
bool ServiceBonus::tablaimptos(double prepared_value) {
    const auto table = keys.text<21>("TABLAIMP");
    if (table.blank()) return true;

    const auto use = keys.text<5>("TPTABLAIMP");
    const double value = use.is("S", "T") ? prepared_value : monthly_salary(ctx);
    const TimRow* range = vosk::o_tabimp(ctx, table, value);
    if (range == nullptr) {
        trace_always("No liquidado por Valor de Tabla de Impuestos ", table, " no encontrado ", "Para TPTABLAIMP ", use,
                     " salario ", value);
        return false;
    }
    if (!use.is("S")) {
        days_to_pay_ = range->var_imp_01;
        base_ = days_worked_ = period_days_ = 1;
    }
    return true;
}

// Mnj_DiasTbl "S": a range table turns the days worked into the days to pay, with no proration. False without a row.
bool ServiceBonus::dias_tabla() {
    const auto table = keys.text<21>("TABLAIMP_DIAS");
    if (keys.text<5>("Mnj_DiasTbl") != "S" || table.blank()) return true;

    const TimRow* range = vosk::o_tabimp(ctx, table, days_worked_);
    if (range == nullptr) {
        trace_always(" No liquidado por Valor de Tabla de Impuestos ", table, " no encontrado ", " DiasDiv$ ",
                     days_worked_);
        return false;
    }
    days_to_pay_ = range->var_imp_01;
    days_worked_ = period_days_;
    return true;
}

// A day's share of the balances that a grouping's concepts had on the day Fconsolidado. Signs and weights do not count.
double ServiceBonus::consolidacion() const {
    const Day consolidated{keys.whole("Fconsolidado")};
    if (!consolidated) return 0;

    double balance = 0;
    for (const CadRow& member : vosk::grouping_members(ctx, keys.text<5>("Agrupconsolidado"))) {
        const EcsRow* row = find_row(rows_of<EcsRow>(ctx), [&](const EcsRow& ecs) {
            return ecs.f_cons == consolidated && ecs.concepto == member.concepto.upper();
        });
        if (row != nullptr) balance += row->vlrsldact;
    }
    return balance > 0 ? balance / (average_calendar().is("C") ? 360 : 365) : 0;
}

}  // namespace kavro::vacation::lq092_service_bonus
