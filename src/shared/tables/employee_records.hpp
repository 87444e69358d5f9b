// Of each employee besides his master record: variables, aliases, earlier employments, memberships and groupings.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Named variables of an employee.
KAVRO_TABLE(EmvRow, "EMV", (unique_key("EMPLEADO, VARIABLE_")),
    (empleado,    Text<20>)
    (variable_,   Text<20>)    // name (VEP)
    (dato,        Text<255>)   // value; numbers and day numbers as plain text
    (docto_ident, Text<20>))

// Definitions of the employee variables.
KAVRO_TABLE(VepRow, "VEP", (unique_key("VARIABLE_")),
    (variable_,   Text<20>)    // name
    (tp_variable, Text<12>)    // "Alfanumerica" or "Numerica"
    (descripcion, Text<100>)
    (dll_liq,     Text<12>))

// Aliases: the other codes under which the same person is employed.
KAVRO_TABLE(EmxRow, "EMX", (index_on("EMPLEADO, IDEMPLEADO")),
    (empleado,   Text<20>)
    (idempleado, Text<20>)    // the other code
    (tipo_rel,   Text<1>)     // kind of relation
    (relacion,   Text<16>)
    (n_contrato, Text<20>)
    (f_ini,      Day)
    (f_fin,      Day)
    (estado,     Text<1>)
    (tipo_nom,   Text<4>)
    (clase_nom,  Text<4>)
    (usr_mdf,    Text<30>)
    (fch_mdf,    DateTime))

// Earlier employments of an employee, one row for each retirement.
KAVRO_TABLE(EmrRow, "EMR", (index_on("EMPLEADO, F_ANTIGUEDAD")),
    (empleado,     Text<20>)
    (f_antiguedad, Day)         // seniority date of that employment
    (f_retiro,     Day))        // its retirement day

// Contract types.
KAVRO_TABLE(CtbRow, "CTB", (unique_key("TP_CONTR")),
    (tp_contr, Text<4>)
    (fijo,     Text<1>))    // "S": fixed term, free of the service bonus's minimum days

// Memberships of an employee in unions and funds, and what each contributes through a concept.
KAVRO_TABLE(AseRow, "ASE", (unique_key("EMPLEADO, CONCEPTO, ASOCIACION")),
    (empleado,    Text<20>)
    (asociacion,  Text<4>)
    (concepto,    Text<4>)
    (porcent,     double)
    (vr_fijo,     double)      // fixed value
    (cond_per,    int)         // number of the period conditioner; 0 for none
    (convenio,    Text<20>)
    (cptconvenio, Text<30>)
    (cnsempz,     int)
    (usuario,     Text<30>)
    (fecha_ini,   DateTime)
    (fecha_fin,   DateTime)
    (fch_modif,   DateTime)
    (dias_p,      double)
    (estado,      Text<1>)
    (sucursalama, Text<20>)
    (cdgcia,      Text<20>)
    (nrocontrato, Text<20>))

// Worker groupings: who belongs to each, and with what datum.
KAVRO_TABLE(OgrRow, "OGR", (index_on("OFICIO, AGRUPACION, DATO")),
    (oficio,      Text<20>)    // the employee's code, despite the name
    (agrupacion,  Text<20>)
    (dato,        Text<20>)    // compared with the concept's DATO
    (descripcion, Text<30>)
    (tipo,        Text<1>)
    (signo,       Text<1>)
    (porcent,     double)
    (cdgcia,      Text<20>))

// Restriction lists: the identity documents on each.
KAVRO_TABLE(LstRow, "LST", (index_on("LISTA, DOCTO_IDENT")),
    (lista,       Text<40>)
    (docto_ident, Text<20>))

// clang-format on

}  // namespace kavro
