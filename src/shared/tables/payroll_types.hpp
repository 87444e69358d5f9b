// Payroll types.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Payroll types: the hours and days that a period pays.
KAVRO_TABLE(TnmRow, "TNM", (unique_key("TIPO_NOM")),
    (cnstnm,       Serial)
    (tipo_nom,     Text<4>)
    (descripcion,  Text<30>)
    (hors_por_mes, double)      // hours of a month
    (hrs_dia,      double)      // hours of a day
    (dias_p,       double)      // days of a period
    (dscto_min,    double)      // minimum-deduction percentage
    (cns_vorga,    int)
    (compania,     Text<20>)
    (cdgcia,       Text<20>)
    (usuario,      Text<30>))

// clang-format on

}  // namespace kavro
