// The keys of the labour-income withholding that choose among many ways of bringing a month to a period.
#pragma once

#include "runtime/text.hpp"

namespace kavro::withholding {

// VarAlMes: how a month's cap or declared amount is spread over its periods. Codes that look alike differ in the stages
// that they take part in; see cap_projection.cpp.
enum class Spread {
    by_periods,         // "PC": the periods gone over the periods of the month
    by_hours,           // "S": the hours paid, up to a month's
    by_hours_closed,    // "MC": as "S", and a closed month counts 240 hours
    by_hours_first,     // "PR": as "S", but an amount is prorated before it meets its cap
    by_hours_twice,     // "P2": as "PR", and most caps are prorated in both stages
    by_all_hours,       // "MP": the hours paid, even beyond a month's
    by_all_hours_once,  // "PM": as "MP", but the overall cap is prorated once
    by_month_hours,     // "C": the hours of the month so far
    whole_for_table,    // "P": the hours paid, but procedure 1 keeps the whole amount
    whole,              // "M": not spread
    none,               // "X": an amount counts only if its cap cuts it
    by_position,        // any other: by the period's place in the month
};

// ProyectarRet: whether a period's income is projected to a month, and its tax brought back to the period.
enum class Projection {
    none,                // "N"
    open_month,          // "ME": income and pension, until the month closes
    with_health,         // "MT": health too
    table_open_month,    // "P1": as "MT", for procedure 1 only
    table_every_period,  // "MP", "PM": procedure 1 only, in the closing period too
    table_base,          // any other: only the base on which the rate is looked up
};

// Without `extended`, the codes that only LQ074 knows count as "any other".
Spread spread_of(const Text<4>& code, bool extended);
Projection projection_of(const Text<4>& code, bool extended);

}  // namespace kavro::withholding
