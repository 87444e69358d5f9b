/*
 * Recognises employees with an integral salary and takes the prestational factor out of their
 * amounts; other employees' amounts pass through unchanged.
 */
#include "policies/common/integral_salary.hpp"

#include "shared/tables/employees.hpp"
#include "shared/tables/system_record.hpp"

namespace kavro {

bool has_integral_salary(const Context& ctx) { return ctx.emp.rel_laboral == ctx.vsy.rel_salin; }

double prestational_factor(const Context& ctx) { return positive_or(ctx.emp.fact_prest, ctx.vsy.porc_sal_int); }

double salary_part(const Context& ctx, double amount, const Text<4>& fact_pres) {
    const double factor = prestational_factor(ctx);
    if (!has_integral_salary(ctx) || factor <= 0) return amount;
    // With a factor of 25, an amount of 1000 becomes 750 under "S" and 800 under "D".
    if (fact_pres.is("S")) return (1 - factor / 100) * amount;
    if (fact_pres.is("D")) return amount / (factor / 100 + 1);
    return amount;
}

}  // namespace kavro
