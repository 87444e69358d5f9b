// The weekly Sunday control: a Sunday is earned by working the whole week before it.
#pragma once

#include "shared/context.hpp"

namespace kavro {

// The number of Sundays in the window whose week falls short of the key HorasCtl. The caller tests the switch
// VerDomingo, and gives the employee's hours a day and his working-day factor.
int sundays_to_subtract(Context& ctx, const Tracer& trace, Span window, double hours_a_day, double working_day_factor);

}  // namespace kavro
