// What a person has earned under his other employee codes.
//
// Contributions, withholding tax and garnishments are owed on all that a person earns, so their bases add the alias
// periods that are liquidated along with his own. Each caller applies its own switch first. Neither total disturbs the
// employee's own movements or history.
#pragma once

#include <string_view>

#include "shared/context.hpp"
#include "vosk/totals.hpp"

namespace kavro {

// BASELQALIAS: the total of a grouping over the movements of the alias periods.
double baselqalias(Context& ctx, Tracer trace, std::string_view grouping, vosk::Total mode = vosk::Total::values);

// SALPROALIAS: the total of a grouping over what the aliases were paid from the first of the month up to `to`. An alias
// period that opens the month has nothing before it.
double salproalias(Context& ctx, Tracer trace, std::string_view grouping, Day to,
                   vosk::Total mode = vosk::Total::values);

// The same over any dates.
double salproalias(Context& ctx, Tracer trace, std::string_view grouping, Span dates,
                   vosk::Total mode = vosk::Total::values);

}  // namespace kavro
