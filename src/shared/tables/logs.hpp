// What a run tells people.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Messages of the run to the payroll user.
KAVRO_TABLE(MglRow, "MGL", (index_on("EMPLEADO")),
    (empleado, Text<20>)
    (mensaje,  Text<500>))

// The trace: one line a row, in the order of writing.
KAVRO_TABLE(RruRow, "RRU", (),
    (nombre, Text<1500>)) // the line

// clang-format on

}  // namespace kavro
