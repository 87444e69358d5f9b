/*
 * Picks the salary row, working-day factor, exchange rate or contribution base that applies on a
 * day, and leaves part of the results in ctx.glo and ctx.hsl for later steps. The salary functions
 * all rest on one scan of the employee's history, and both conversions on one rate search. Order
 * matters: polsalariomnd reads the currency from the current HSL row, which o_cnshsl sets, and
 * o_chgsal reads glo.w_salh_act.
 */
#include "vosk/salary.hpp"

#include <optional>

#include "runtime/number.hpp"
#include "runtime/pictures.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/parameters.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/social_security.hpp"
#include "vosk/lookup.hpp"
#include "vosk/storing.hpp"

namespace kavro::vosk {
namespace {

double period_hours(const Context& ctx) { return ctx.tnm.dias_p * ctx.tnm.hrs_dia; }

// The latest rate on or before the period's end. A missing one is reported to the payroll user.
std::optional<double> exchange_rate(Context& ctx, std::string_view from_currency, std::string_view to_currency) {
    const Text<3> from = from_currency;
    const Text<3> to = to_currency;
    if (from.is(to)) return 1;

    const TasRow* latest = nullptr;
    for (const TasRow* row : rows_with<&TasRow::moneda_de>(ctx, from)) {
        // A rate of zero or less is passed over, so an older usable one can still be found.
        if (row->fecha > ctx.glo.f_final || row->tasa <= 0 || !row->moneda_a.is(to)) continue;
        // Among rates of the same date, the last in the table's order wins.
        if (latest == nullptr || row->fecha >= latest->fecha) latest = row;
    }
    if (latest != nullptr) return latest->tasa;

    o_creamg(ctx, joined("No hay tasa de cambio de ", from, " a ", to, " al ", ctx.glo.f_final,
                         ": el valor queda sin convertir"));
    return std::nullopt;
}

bool is_for(const AmaRow& row, std::string_view service, Day day) {
    return row.servicio.is(service) && to_number(row.mes) == day.month() && to_number(row.ano) == day.year();
}

// Without a positive number of days the base is spread over 30: 3,000,000 gives 100,000 a day.
double daily_base(const AmaRow& row) { return row.base / positive_or(row.dias, 30); }

}  // namespace

const HslRow* salary_row_on(Context& ctx, Day day) { return salary_row_on(rows_of<HslRow>(ctx), day); }

const HslRow* salary_row_on(std::span<const HslRow> rows, Day day) {
    const HslRow* in_force = nullptr;
    for (const HslRow& row : rows) {
        // Stopping here relies on rows in ascending date order; among rows of one date the last
        // wins.
        if (row.f_aumento > day) break;
        in_force = &row;
    }
    return in_force;
}

bool o_cnshsl(Context& ctx) {
    const HslRow* row = salary_row_on(ctx, ctx.glo.f_final);
    ctx.hsl = row != nullptr ? *row : HslRow{};
    return row != nullptr;
}

void o_chgsal(Context& ctx, Day from, Day to) {
    const HslRow* latest = salary_row_on(ctx, to);
    // A raise dated on `from` itself is no change within the span. With raises on the 10th and the
    // 20th, only the 20th counts, and the earlier salary is the 10th's.
    const bool in_span = latest != nullptr && latest->f_aumento > from;
    // A row of the same date is a correction, not the salary that was paid before.
    const HslRow* earlier = in_span ? salary_row_on(ctx, latest->f_aumento - 1) : nullptr;
    ctx.glo.w_f_cambio = earlier != nullptr ? latest->f_aumento : Day{};
    // The old salary is divided by the current payroll type's hours: 2,400,000 over 30 days of 8
    // hours gives 10,000.
    ctx.glo.w_salh_ant = earlier != nullptr ? divide(earlier->salario, period_hours(ctx)) : ctx.glo.w_salh_act;
}

double o_factor(Context& ctx, std::string_view working_day_type) {
    const JorRow* row = row_with<&JorRow::jornada>(ctx, working_day_type);
    return row != nullptr ? row->factor : 1;
}

double o_factor(Context& ctx) { return o_factor(ctx, ctx.emp.jornada); }

double o_factor_hsl(Context& ctx, std::string_view working_day_type, Day day) {
    const HslRow* row = salary_row_on(ctx, day);
    // 120 hours out of 240 give 0.5; a row with no hours falls through to the working-day type's
    // factor.
    const double factor = row != nullptr ? divide(row->n_hrs_p, period_hours(ctx)) : 0;
    return factor > 0 ? factor : o_factor(ctx, working_day_type);
}

double o_fcthsl(Context& ctx, std::string_view cnsemd) {
    const EmdRow* row = row_with<&EmdRow::cnsemd>(ctx, cnsemd);
    return row != nullptr ? row->factor : 1;
}

double o_salempm(Context& ctx, std::string_view cnsemd) {
    const EmdRow* row = row_with<&EmdRow::cnsemd>(ctx, cnsemd);
    return row != nullptr ? row->vlr_hora : 0;
}

double o_multiplemnd(Context& ctx, double amount, std::string_view from_currency, std::string_view to_currency,
                     std::string_view rounding_code) {
    // An amount in the same currency has rate 1 and is still rounded; one without a rate comes
    // back unrounded.
    const auto rate = exchange_rate(ctx, from_currency, to_currency);
    return rate ? round_by_code(amount * *rate, rounding_code) : amount;
}

bool polsalariomnd(Context& ctx) {
    const auto rate = exchange_rate(ctx, ctx.hsl.moneda, ctx.nom.mnd_patron);
    if (!rate) return true;
    // This multiplies in place, so a second call on the same salary would convert it again.
    ctx.glo.salario *= *rate;
    ctx.glo.tasa = *rate;
    return false;
}

double o_ibcama(Context& ctx, std::string_view document, std::string_view entity, std::string_view branch,
                std::string_view service, Day day, BasePer unit) {
    // Cleared first, so that a search without a match leaves no fund value from an earlier call.
    ctx.glo.qgcig = 0;
    for (const AmaRow& row : rows_of<AmaRow>(ctx, document)) {
        if (!is_for(row, service, day) || !row.emp_ss.is(entity) || !row.sucursal.is(branch)) continue;
        ctx.glo.qgcig = row.vlr_fondo;
        return unit == BasePer::hour ? divide(daily_base(row), ctx.tnm.hrs_dia) : daily_base(row);
    }
    return 0;
}

double daily_contribution_base(Context& ctx, std::string_view service, Day day) {
    for (const AmaRow& row : rows_of<AmaRow>(ctx, ctx.emp.docto_ident)) {
        if (is_for(row, service, day)) return daily_base(row);
    }
    return 0;
}

double o_pctjess(Context& ctx, std::string_view service_type) {
    const Text<1> type = service_type;
    double percent = 0;
    const SerRow* counted = nullptr;  // the rows come by service, and a change of entity does not pay it twice
    for (const EseRow& row : rows_of<EseRow>(ctx)) {
        if (row.estado.is("R") || row.f_vigencia > ctx.glo.f_final) continue;
        const SerRow* service = row_with<&SerRow::servicio>(ctx, row.servicio);
        // Comparing with the last service counted is enough only while rows of one service stay
        // adjacent.
        if (service == nullptr || service == counted || (!type.blank() && !service->tipo.is(type))) continue;
        percent += service->aporte;
        counted = service;
    }
    // Rates of 4 and 8.5 add up to 12.5 and return 0.125.
    return percent / 100;
}

}  // namespace kavro::vosk
