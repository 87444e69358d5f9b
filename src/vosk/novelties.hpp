// What was reported for a concept in the employee's loaded novelty rows.
#pragma once

#include <string_view>

#include "shared/context.hpp"

namespace kavro::vosk {

// The number of the concept's reported rows. Always sets glo.w_vlr and w_hrs (reported), w_vlr_p and w_hrs_p (informed)
// and w_hrs_basa and w_hrs_basd (reported hours before, and from, the salary change). The current novelty row stays.
int o_novrep(Context& ctx, std::string_view concept_code);

// The same for the concept row's current code.
int o_novrep(Context& ctx);

}  // namespace kavro::vosk
