// An employee's vacations as one pay period sees them. A vacation runs from its leave day, F_SAL_R, up to the day
// before F_REG_R, which is the first day back at work. Each vacation that touches the period is a segment.
#pragma once

#include "shared/tables/leave.hpp"
#include "shared/vacation_state.hpp"

namespace kavro {

// A row of the segment queue.
struct VacationSegment {
    VacRow vac{};                               // the vacation, with its leave and return days
    VacationState w_vac = VacationState::none;  // its own state
    DayVector vectorfecha{};                    // the days of all the employee's segments; the same in every row
};

}  // namespace kavro
