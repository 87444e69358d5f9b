// The keys that describe an average salary. The policies fall into two groups, which name and scale a few of them
// differently. The window (its end, length and calendar) and its absences are each caller's to add.
#pragma once

#include "shared/routine.hpp"

namespace kavro::vacation {

// LQ007 and LQ035: groupings Agrup_Cpt_BA and _BH, Por_Exceso in percent and Factor_BsV as written.
AverageKeys average_keys_in_percent(const Routine& policy);

// LQ034, LQ058 and LQ092: groupings Agrup_Cpt_AC and _AH, Por_Exceso and Factor_BsV in ten-thousandths.
AverageKeys average_keys_in_basis_points(const Routine& policy);

}  // namespace kavro::vacation
