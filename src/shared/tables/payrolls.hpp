// Payroll classes, and the payrolls that pair a type with a class.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Payroll classes: their vacation and bonus entitlements.
KAVRO_TABLE(CnmRow, "CNM", (unique_key("CLASE_NOM")),
    (clase_nom,   Text<4>)
    (descripcion, Text<30>)
    (dias_vac,    double)      // vacation days
    (prim_vac,    double)      // days of vacation bonus
    (tp_prim,     Text<1>)     // type of the vacation bonus
    (dias_p_serv, double)      // days of service bonus
    (tipo_p_serv, Text<1>)     // type of the service bonus
    (clase_antg,  Text<2>)     // class of the seniority table (TAG)
    (bas_pen_v,   Text<1>)     // "S": basic pay up to a vacation is not paid ahead
    (n_per,       int)
    (tp_prgvac,   Text<1>)
    (apartir,     Text<4>))

// Payrolls: each pair of a type and a class.
KAVRO_TABLE(NomRow, "NOM", (unique_key("TIPO_NOM, CLASE_NOM")),
    (tipo_nom,     Text<4>)
    (clase_nom,    Text<4>)
    (descripcion,  Text<30>)
    (banco,        Text<4>)
    (sucursal,     Text<20>)
    (cuenta,       Text<15>)
    (transaccion,  Text<2>)
    (calendario,   Text<1>)     // kind of calendar by which days are counted
    (tope_min_chq, double)
    (cpt_nom,      Text<1>)
    (apl_aju,      Text<1>)
    (plt_slr,      Text<5>)
    (rot_ofc,      Text<1>)
    (rot_cco,      Text<1>)
    (cdgcia,       Text<20>)
    (pltbas,       Text<5>)
    (mnd_patron,   Text<3>)     // currency of the payroll
    (redondeo,     Text<1>)     // rounding code
    (otramnd,      int)         // set when other currencies are in use
    (tipotasa,     Text<1>)     // kind of exchange rate
    (logo,         Text<254>)
    (nit,          Text<20>)
    (razon_social, Text<100>)
    (ind_dias,     int))

// clang-format on

}  // namespace kavro
