// An integral salary includes a prestational factor, usually 30 %, that stands for the benefits and is not salary.
#pragma once

#include "shared/context.hpp"

namespace kavro {

bool has_integral_salary(const Context& ctx);

// The factor in percent: the employee's own, else the system's.
double prestational_factor(const Context& ctx);

// The part of an amount that is salary, by the key FACT_PRES: "S" takes the factor off it (70 % is left of 100), and
// "D" divides it out (100 is left of 130). Any other code, and any other employee, keeps the whole amount.
double salary_part(const Context& ctx, double amount, const Text<4>& fact_pres);

}  // namespace kavro
