// Limits counted in minimum wages: the key SalariosTope says which wage, and NSalTope how many.
#pragma once

#include <optional>
#include <string_view>

#include "shared/context.hpp"

namespace kavro {

// The monthly minimum wage that a word names, in any case: "Legal", "Convencional" or "Empresa". None for any other.
std::optional<double> minimum_wage(const Context& ctx, std::string_view salarios_tope);

// How a policy reads NSalTope.
struct WageCount {
    double fallback = 1;       // stands for a count of 0 or less
    bool divnsaltope = false;  // whether the key DivNSalTope "S" may say that the count is in hundredths
};

// The concept's number of minimum wages.
double count_of_minimum_wages(Context& ctx, WageCount reading = {});

// The concept's limit; 0 when SalariosTope names no minimum wage.
double tope_salarios(Context& ctx);

// The same with the usual trace line, for a policy that has none of its own.
double tope_salarios(Context& ctx, const Tracer& trace);

}  // namespace kavro
