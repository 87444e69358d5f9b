// Hours worked on a flexible salary also earn their share of the benefits that replace the rest of the full salary.

#include "policies/common/affiliation_percentage.hpp"
#include "policies/common/integral_salary.hpp"
#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"

namespace kavro::ordinary::hour_valuation {
namespace {

constexpr double usual_plus = 17.6666;  // per cent

double percentage_of(Context& ctx, const Tracer& trace, std::string_view code) {
    const OtherConcept other{ctx, code};
    return verporcentje(ctx, trace);
}

}  // namespace

// With FACT_PRES, an integral salary counts without its prestational part.
FlexibleSalary versalarioflexible(const Routine& policy) {
    const Globals& glo = policy.glo;
    const double monthly = glo.w_salh_act * policy.tnm.hors_por_mes * glo.hslfct;
    const double agreed = salary_part(policy.ctx, monthly, policy.keys.text<1>("FACT_PRES"));
    return {agreed, divide(agreed, glo.hslporcdesal / 100)};
}

// Read afresh, because the run writes the calculated benefits as it liquidates them.
std::vector<EmpcRow> benefit_plan(Context& ctx) {
    return ctx.db.select<EmpcRow>("WHERE EMPLEADO = ? AND TEXT_OF(CNSEMPB) = TEXT_OF(?) ORDER BY CONCEPTO",
                                  ctx.emp.empleado, ctx.glo.hslcnmed);
}

// Two postings pay a rate on the gap between the full and the agreed salary; the third pays the quota, less the first.
// Each takes the hours as the one before left them: a proration or a minimum-wage split changes them.
void HourValuation::flexible() {
    if (!glo.hsltpsalario.is("F") || keys.text<4>("AplicaFlexible").is("", "N")) return;
    const FlexibleSalary salary = versalarioflexible(*this);
    const double quota = calculacupototal(salary);
    if (quota <= 0) return;

    const auto hef = keys.text<4>("CptHEF");
    const auto ipe = keys.text<4>("CptIPE");
    const auto ipc = keys.text<4>("CptIPC");
    trace(" Conceptos : CptHEF = ", hef, " CptIPE = ", ipe, " CptIPC = ", ipc, " LOC:SALARIOMES ", salary.agreed,
          " LOC:SALARIOMES100 ", salary.full);

    const auto for_the_hours = [&](double monthly) {
        return divide(monthly, tnm.hors_por_mes) * payment_factor_ * glo.w_hrs_liq;
    };
    const double gap = salary.full - salary.agreed;
    const double ipe_value = ipe.blank() ? 0 : post_flexible(ipe, for_the_hours(gap) * verporcentje(ctx, trace));
    if (!ipc.blank()) post_flexible(ipc, for_the_hours(gap) * percentage_of(ctx, trace, ipc));
    if (!hef.blank()) post_flexible(hef, for_the_hours(quota) - ipe_value);
}

// The monthly quota of benefits: that gap with a plus on top, or the sum of the employee's plan.
double HourValuation::calculacupototal(const FlexibleSalary& salary) const {
    const auto method = keys.text<5>("TpCalcCupo");
    const double plus = positive_or(keys.number("Plus") / 10'000, usual_plus);

    double quota = 0;
    if (method.is("P")) {
        quota = (plus / 100 + 1) * (salary.full - salary.agreed);
    } else {
        for (const EmpcRow& benefit : benefit_plan(ctx)) {
            if (keys.of(benefit.concepto).text<5>("SumaCupo").is("N")) continue;
            quota += benefit.calculado.number() == 1 ? benefit.valorliq : benefit.valor;
        }
    }
    trace(" CUPOTOTAL$ ", quota, " TpCalcCupo ", method, " Tbc:Plus ", plus);
    return quota;
}

// Stores a positive value, with no restriction, and answers what it was before any proration; else 0.
double HourValuation::post_flexible(const Text<4>& code, double value) {
    trace(" Concepto ", code, " WFCTPAG$ ", payment_factor_, " GLO:w_Hrs_Liq ", glo.w_hrs_liq, " GLO:w_Vlr_Liq ",
          value);
    glo.w_vlr_liq = value;
    if (value <= 0) return 0;
    const OtherConcept other{ctx, code};
    finish();
    return value;
}

}  // namespace kavro::ordinary::hour_valuation
