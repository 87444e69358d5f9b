/*
 * Turns the current hourly salary and the hours of the payroll type into the daily, monthly and
 * hourly figures that bonuses are valued and capped with. The hourly rate in GLO is the root of
 * the employee's own salary, while variable pay, replacements and the named variable come from
 * other tables and are brought down to an hour. Functions that take a policy read its keys and
 * write to its trace; the others work from the context and their arguments.
 */
#include "policies/vacation/salary_rules.hpp"

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/service_days.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(salary_rules);

namespace kavro::vacation {
namespace {

constexpr std::string_view union_index = "Rel_Sindical";

// A job without a row counts as not paid by union relation.
bool is_paid_by_union_relation(Context& ctx, const Text<20>& job) {
    const OfiRow* row = find_row(all_rows<OfiRow>(ctx), [&](const OfiRow& ofi) { return ofi.oficio == job; });
    return row != nullptr && row->indiceosa.is(union_index);
}

// The monthly salary of a job; 0 without a row.
double job_salary(Context& ctx, const Text<20>& job, JobSalaryBy lookup) {
    const bool any_index = lookup == JobSalaryBy::job_index;
    // The blank datum is a condition too: under job_index, a job without the union index matches
    // only salary rows whose datoindice is blank.
    const Text<20> datum = !any_index || is_paid_by_union_relation(ctx, job) ? ctx.emp.rel_sindical : Text<20>{};

    const OsaRow* found = nullptr;
    for (const OsaRow& row : all_rows<OsaRow>(ctx)) {
        const bool fits = row.oficio == job && row.datoindice == datum && (any_index || row.indiceosa.is(union_index));
        // Several rows can fit, and the one with the lowest cnsosa wins whatever order they come
        // in.
        if (fits && (found == nullptr || row.cnsosa < found->cnsosa)) found = &row;
    }
    return found != nullptr ? found->sal_mes : 0;
}

}  // namespace

double daily_salary(const Context& ctx) { return ctx.glo.w_salh_act * ctx.tnm.hrs_dia; }
double monthly_salary(const Context& ctx) { return ctx.glo.w_salh_act * ctx.tnm.hors_por_mes; }

double hours_of_a_period(const Context& ctx) { return ctx.tnm.hrs_dia * ctx.tnm.dias_p; }

double monthly_salary_of(const Context& ctx, const HslRow& row) {
    // With 8 hours a day, 15 days a period and 240 hours a month, a row of 600,000 gives 600,000 x
    // 240 / 120 = 1,200,000.
    return divide(row.salario * ctx.tnm.hors_por_mes, hours_of_a_period(ctx));
}

bool tope_salarial(const Routine& policy) {
    const double cap = policy.keys.number("TopeSalarial");
    policy.trace(" TOPE_SALARIAL TopeSalarial ", cap, " GLO:w_Salh_Act ", policy.glo.w_salh_act);
    if (cap <= 0) return true;

    const double factor = vosk::o_factor(policy.ctx);
    const double salary = monthly_salary(policy.ctx) * factor;
    policy.trace(" LOC:SALARIOMES ", salary, " GLO:w_Salh_Act ", policy.glo.w_salh_act, " TNM:HORS_POR_MES ",
                 policy.tnm.hors_por_mes, " Fact$ ", factor, " TopeSalarial ", cap);
    if (!exceeds(salary, cap)) return true;
    policy.trace(" FIN TOPE_SALARIAL LOC:SALARIOMES ", salary, " TBC:TopeSalarial ", cap);
    return false;
}

double hourly_salary_with_benefits(const Routine& policy, TracePlainSalary trace_plain) {
    const double salary = policy.glo.w_salh_act;
    if (!has_integral_salary(policy.ctx) || policy.keys.text<1>("Fact_Pres") != "S") return salary;
    // The factor is kept as a percentage: 30 becomes 0.3, and the salary is multiplied by 1.3.
    const double factor = prestational_factor(policy.ctx) / 100;
    if (factor <= 0) return salary;

    const double raised = (factor + 1) * salary;
    if (trace_plain == TracePlainSalary::yes) policy.trace("Basico Hora ", salary, " Factor Prestacional ", factor);
    policy.trace("Basico Hora Para Salario Integral ", raised, " Factor Prestacional ", factor);
    return raised;
}

SalaryScale salary_scale(const Keys& keys) {
    // The division comes before the default, so 14 and 12 are already in salaries and months. Each
    // key defaults on its own: 1300 with a blank FACTSALDem gives 13 / 12.
    return {positive_or(keys.number("FACTSALNum") / 100, 14), positive_or(keys.number("FACTSALDem") / 100, 12)};
}

double variable_hourly_pay(Context& ctx, std::string_view grouping, double days, std::string_view calendar) {
    if (is_blank(grouping)) return 0;
    const Day end = ctx.glo.f_inicial;
    // The start is held at the seniority date, so pay from before it stays out.
    const double pay = vosk::o_salpro(ctx, grouping, std::max(days_before(end, days), ctx.emp.f_antiguedad), end);
    // Pay of 720,000 over 90 days of 8 hours is 1,000 an hour; calendar "J" divides by 91 days and
    // gives about 989.
    const double divisor = calendar == "J" ? days + 1 : days;
    return divisor > 0 ? divide(pay, divisor * ctx.tnm.hrs_dia) : pay;
}

const HslRow& salary_row_in_force(Context& ctx, Day day) {
    // Static, because the function returns a reference that must outlive the call.
    static const HslRow none;
    const HslRow* row = vosk::salary_row_on(ctx, day);
    if (row == nullptr) {
        row = find_row(rows_of<HslRow>(ctx), [&](const HslRow& hsl) { return hsl.cnshsl == ctx.emp.cnshsl; });
    }
    return row != nullptr ? *row : none;
}

double replacement_rate(Context& ctx, double own_rate, double minimum_days, JobSalaryBy lookup) {
    double best_salary = 0;
    double days = 0;
    for (const ReeRow& replacement : rows_of<ReeRow>(ctx)) {
        // Stopping here relies on the rows coming in order of start date. A replacement that
        // starts on the leave day itself still counts.
        if (replacement.f_ini > ctx.glo.f_sal_r) break;
        best_salary = std::max(best_salary, job_salary(ctx, replacement.oficio_r, lookup));
        // Both ends count, so the 1st to the 10th is 10 days. Days that two replacements share are
        // counted twice, and a job without a salary row still adds its days.
        days += replacement.f_fin - replacement.f_ini + 1;
    }
    return days < minimum_days ? own_rate : std::max(own_rate, divide(best_salary, ctx.tnm.hors_por_mes));
}

double worker_variable_per_hour(const Routine& policy) {
    if (policy.keys.whole("N_Var_Trab") <= 0) return 0;
    return divide(to_number(vosk::o_varemp(policy.ctx, "N_Var_Trab")), policy.tnm.hors_por_mes);
}

}  // namespace kavro::vacation
