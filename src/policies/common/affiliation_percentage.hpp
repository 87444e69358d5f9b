// The social-security rate that a benefit carries.
#pragma once

#include "shared/context.hpp"

namespace kavro {

// The rate of the concept row's current code, as a fraction. By its key TpPorc: "V" the percentage in PorcSS; "R" or
// "S" the employee's affiliations of that service type; "ESE" or "P" all his affiliations; anything else 1.
double verporcentje(Context& ctx, const Tracer& trace);

}  // namespace kavro
