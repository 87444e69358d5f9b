// What a run tells people.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Messages of the run to the payroll user.
KAVRO_TABLE(MglRow, "MGL", (index_on("EMPLEADO")),
    (empleado, Text<20>)
    (mensaje,  Text<500>))

// The trace: one line a row. Each run numbers its lines in the order of writing; other programs' lines have 0.
KAVRO_TABLE(RruRow, "RRU", (index_on("CORRIDA, EMPLEADO")),
    (nombre,   Text<1500>) // the line
    (corrida,  int)        // the run that wrote it: one more than the run before
    (linea,    int)        // its place among the run's lines, from 1
    (empleado, Text<20>)   // the employee whose turn wrote it, or the one passed over whom it names; blank for the run's own lines
    (concepto, Text<4>))   // the concept whose filters or policy it tells of; blank outside them

// clang-format on

}  // namespace kavro
