// Collective agreements, which the agreement cycle liquidates one by one.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// An employee's data under each agreement.
KAVRO_TABLE(EmpvRow, "EMPV", (index_on("EMPLEADO, CONVENIO, F_INI")),
    (empleado,     Text<20>)
    (convenio,     Text<12>)    // agreement
    (f_ini,        Day)
    (f_fin,        Day)
    (estado,       Text<1>)
    (f_retiro,     Day)
    (f_antiguedad, Day)
    (salario,      double)
    (idempleadoor, Text<20>)    // of an alias, the person's main employee code
    (tipo_nom,     Text<4>)
    (clase_nom,    Text<4>)
    (area,         Text<20>)
    (oficio,       Text<20>)
    (turno,        Text<4>)
    (horario,      Text<4>)
    (rel_laboral,  Text<20>)
    (rel_sindical, Text<20>)
    (grupo,        Text<20>)
    (subgrupo,     Text<20>)
    (dpto,         Text<20>)
    (ccosto,       Text<20>)
    (tp_contr,     Text<4>)
    (f_vcmt_contr, Day)
    (fact_prest,   double)
    (jornada,      Text<1>)
    (n_hrs_p,      double)
    (ubicacion,    Text<20>)
    (nivel,        Text<20>)
    (seccion,      Text<20>)
    (suc_cia,      Text<20>)
    (division,     Text<20>)
    (subdivision,  Text<20>)
    (proyecto,     Text<20>)
    (f_ult_salar,  Day)
    (clase_emp,    Text<20>)
    (usr_mdf,      Text<30>)
    (fch_mdf,      DateTime)
    (cnshsl,       int)
    (cdgcia,       Text<20>)
    (nrocontrato,  Text<20>))

// An employee's numbered spells under an agreement.
KAVRO_TABLE(EmpzRow, "EMPZ", (index_on("EMPLEADO, CONVENIO, F_INI")),
    (cnsempz,      Serial)      // novelties and movements name the spell by it
    (empleado,     Text<20>)
    (convenio,     Text<12>)    // agreement
    (f_ini,        Day)
    (f_fin,        Day)
    (estado,       Text<1>)
    (f_retiro,     Day)
    (f_antiguedad, Day)
    (salario,      double)
    (idempleadoor, Text<20>)
    (tipo_nom,     Text<4>)
    (clase_nom,    Text<4>)
    (area,         Text<20>)
    (oficio,       Text<20>)
    (turno,        Text<4>)
    (horario,      Text<4>)
    (rel_laboral,  Text<20>)
    (rel_sindical, Text<20>)
    (grupo,        Text<20>)
    (subgrupo,     Text<20>)
    (dpto,         Text<20>)
    (ccosto,       Text<20>)
    (tp_contr,     Text<4>)
    (f_vcmt_contr, Day)
    (fact_prest,   double)
    (jornada,      Text<1>)
    (n_hrs_p,      double)
    (ubicacion,    Text<20>)
    (nivel,        Text<20>)
    (seccion,      Text<20>)
    (suc_cia,      Text<20>)
    (division,     Text<20>)
    (subdivision,  Text<20>)
    (proyecto,     Text<20>)
    (f_ult_salar,  Day)
    (clase_emp,    Text<20>)
    (usr_mdf,      Text<30>)
    (fch_mdf,      DateTime)
    (cnshsl,       int)
    (nrocontrato,  Text<20>))

// The periods of an agreement.
KAVRO_TABLE(CpvRow, "CPV", (index_on("CONVENIO, ANO, MES, PERIODO")),
    (convenio,     Text<12>)
    (ano,          Text<4>)
    (mes,          Text<2>)
    (periodo,      Text<2>)
    (descripcion,  Text<30>)
    (mensaje,      Text<150>)
    (f_ini,        Day)
    (f_fin,        Day)
    (mes_contable, Text<2>)     // accounting month
    (f_cierre,     Day)         // closing day
    (con_per_01,   Text<2>)     // period conditioners 1 to 10
    (con_per_02,   Text<2>)
    (con_per_03,   Text<2>)
    (con_per_04,   Text<2>)
    (con_per_05,   Text<2>)
    (con_per_06,   Text<2>)
    (con_per_07,   Text<2>)
    (con_per_08,   Text<2>)
    (con_per_09,   Text<2>)
    (con_per_10,   Text<2>)
    (var_per_01,   double)      // period variables 1 to 10
    (var_per_02,   double)
    (var_per_03,   double)
    (var_per_04,   double)
    (var_per_05,   double)
    (var_per_06,   double)
    (var_per_07,   double)
    (var_per_08,   double)
    (var_per_09,   double)
    (var_per_10,   double)
    (estado,       Text<1>)
    (estado_nom,   Text<1>))

// clang-format on

}  // namespace kavro
