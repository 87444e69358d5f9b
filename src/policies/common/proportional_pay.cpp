/*
 * Replaces the value, and in some cases the hours, that a policy has already left in ctx.glo. The
 * days route first calls days_in_period, which adds February's complement, and passes its result
 * to prorate or pay_days_around_salary_change. The table route needs w_hrs_liq set beforehand and
 * changes only the value.
 */
#include "policies/common/proportional_pay.hpp"

#include <algorithm>

#include "policies/common/keys.hpp"
#include "shared/keys.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"

KAVRO_KEYS_READ_HERE(proportional_pay);

namespace kavro {
namespace {

// Lifts a share of the monthly salary to the year's legal minimum, when the concept asks for it.
double ajustmin(Context& ctx, const Tracer& trace, double monthly) {
    if (Keys{ctx}.text<4>("AjustMin") != "S") return monthly;
    const double minimum = vosk::leeresso_p(ctx, ctx.glo.ano, "SALARIOS");
    if (minimum <= 0 || minimum <= monthly) return monthly;
    trace(" AJUSTE AL SalMesProp$ ", monthly, " SalMin$ ", minimum);
    return minimum;
}

}  // namespace

void propor_bristen(Context& ctx, const Tracer& trace, double factor) {
    const auto table = Keys{ctx}.text<20>("TablaPorc");
    if (table.blank()) return;

    Globals& glo = ctx.glo;
    const double salary = glo.w_salh_act * ctx.tnm.hors_por_mes * glo.hslfct;
    const TimRow* range = vosk::o_tabimp(ctx, table, salary);
    // The table holds percentages. A salary outside its ranges gets share 0, so the result is 0
    // unless AjustMin lifts it.
    const double share = range != nullptr ? range->var_imp_01 / 100 : 0;
    trace(" 1-. TablaPorc ", table, " SalMes$ ", salary, " wBaseT$ ", share);

    const double monthly = ajustmin(ctx, trace, salary * share);
    // The adjusted month goes back to an hourly amount over the same hours that built it: 10,000
    // an hour for 240 hours at 50 % is 1,200,000, or 5,000 an hour.
    const double hourly = divide(monthly, ctx.tnm.hors_por_mes * glo.hslfct);
    glo.w_vlr_liq = glo.w_hrs_liq * hourly * factor;
    trace(" 2-. Despues de AjustMin SalMesProp$ ", monthly, " xw_SalH_Act$ ", hourly, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
}

int manejofebrero(Context& ctx, const Tracer& trace, std::string_view calendar) {
    const Globals& glo = ctx.glo;
    if (glo.f_inicial.month() != 2 || Keys{ctx}.text<4>("PagaDiasFeb").is("", "N")) return 0;
    if (!equal_ignoring_case(trimmed(calendar), "C")) return 0;

    const Day end_of_february = glo.f_inicial.last_of_month();
    // A period that stops before the last day of February gets no complement.
    const int missing = glo.f_final == end_of_february ? days_february_lacks(end_of_february) : 0;
    trace(" FechaFeb$ ", end_of_february, " GLO:F_Final ", glo.f_final, " DIASFEB# ", missing);
    return missing;
}

DaysInPeriod days_in_period(Context& ctx, const Tracer& trace, CountFrom start, std::string_view calendar) {
    const Globals& glo = ctx.glo;
    const Day from = start == CountFrom::seniority_date ? std::max(glo.f_inicial, ctx.emp.f_antiguedad) : glo.f_inicial;
    // The + 1 counts both end days: 16 to 28 February is 13 days, and 2 more make 15. Someone
    // hired after the period's end would give zero or less, which becomes 1.
    return {from, positive_or(glo.f_final - from + 1 + manejofebrero(ctx, trace, calendar), 1)};
}

void prorate(Context& ctx, const Tracer& trace, DaysInPeriod paid) {
    Globals& glo = ctx.glo;
    const double period_days = positive_or(ctx.tnm.dias_p, 1);
    // Scales the registers in place, so a second call would prorate them again.
    glo.w_vlr_liq = glo.w_vlr_liq / period_days * paid.days;
    glo.w_hrs_liq = glo.w_hrs_liq / period_days * paid.days;
    trace(" LOC:DIASLAB ", paid.days, " LOC:F_INI ", paid.from, " LOC:VALORPROP ", glo.w_vlr_liq, " LOC:HORASPROP ",
          glo.w_hrs_liq);
}

void pay_days_around_salary_change(Context& ctx, const Tracer& trace, DaysInPeriod paid, double previous_hourly) {
    Globals& glo = ctx.glo;
    // A change on or before the first paid day leaves the result untouched, since one salary
    // covers all the days.
    if (glo.w_f_cambio <= paid.from) return;

    const int days_before = glo.w_f_cambio - paid.from;
    // The day of the change and February's complement fall on the new salary's side: 30 days from
    // the 1st with a change on the 11th split into 10 and 20.
    const int days_after = paid.days - days_before;
    const double value_before = days_before * ctx.tnm.hrs_dia * previous_hourly;
    const double value_after = days_after * ctx.tnm.hrs_dia * glo.w_salh_act;
    trace(" w_DA$ ", days_before, " w_DD$ ", days_after, " w_valor_antes$ ", value_before, " w_valor_despues$ ",
          value_after);
    glo.w_vlr_liq = value_before + value_after;
    glo.w_hrs_liq = paid.days * ctx.tnm.hrs_dia;
}

void charge_to_own_structure(Context& ctx) {
    ctx.tbn.area = ctx.emp.area;
    ctx.tbn.dpto = ctx.emp.dpto;
    ctx.tbn.subgrupo = ctx.emp.subgrupo;
}

void charge_to_own_cost_centre(Context& ctx) { ctx.tbn.ccosto = ctx.glo.w_ccosto = ctx.emp.ccosto; }

}  // namespace kavro
