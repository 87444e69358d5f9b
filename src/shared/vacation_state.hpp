// Where an employee's vacation stands against a pay period, and the day vector that splits the period into worked and
// vacation days. A vacation runs from its leave day, F_SAL_R, up to the day before F_REG_R, the first day back.
#pragma once

#include <array>
#include <cstddef>

#include "runtime/day.hpp"
#include "runtime/text.hpp"

namespace kavro {

// Where a vacation stands against the period. A vacation was "paid ahead" when an earlier period paid it together with
// the days up to the departure. The numbers show in traces and in the day vector, so they are fixed.
enum class VacationState : int {
    none = 0,
    away = 1,                // already paid; away the whole period, or paid ahead and not back by its end
    leaves = 2,              // to be paid in this period
    returns = 3,             // already paid; comes back in the period
    leaves_paid = 4,         // already paid; leaves in the period and is not back by its end
    returns_paid_ahead = 5,  // paid ahead; comes back in the period
    late = 7,                // still to be paid, although it ended before the period
    several = 9,             // more than one segment, each with its own state; never the state of a segment
};

// The state's number.
constexpr int code(VacationState state) { return static_cast<int>(state); }

// The state's number as the day vector holds it.
Text<1> digit(VacationState state);

// One real date of a day vector: a 31st is a day like any other.
struct DaySlot {
    Day fecha{};           // the date; none in a slot that was never filled, was left out or is already counted
    Text<1> normal{};      // "N": an ordinary day, worked unless it is a vacation day
    Text<1> vacaciones{};  // "V": a vacation day
    Text<1> wvac{};        // state digit of the segment that owns the day
    Text<1> dinero{};      // "1": that segment is paid in money
    Text<1> cola{};        // "S": the tail, from a return to the end of the period

    bool is_vacation() const { return vacaciones == "V"; }
    bool is_worked() const { return normal == "N" && !is_vacation(); }
};

inline constexpr std::size_t day_vector_size = 90;

// The days around the period. A count empties the slots that it takes, so that no day is counted twice.
using DayVector = std::array<DaySlot, day_vector_size>;

}  // namespace kavro
