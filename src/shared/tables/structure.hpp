// The company's structure: its indices (cost centre, area, job...), their values and their changes.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// The structure indices that a company defines.
KAVRO_TABLE(TrcRow, "TRC", (unique_key("COMPANIA, INDICE")),
    (compania,     Text<20>)
    (indice,       Text<20>)    // name of the index
    (descripcion,  Text<45>)
    (formaconct,   Text<10>)
    (reemplaza,    Text<1>)
    (indjerarquia, Text<1>)     // "1": the index is part of a hierarchy (DTUP)
    (aatrxdimid,   Text<30>)
    (indcia,       Text<1>))

// The values of each structure index.
KAVRO_TABLE(DtsRow, "DTS", (index_on("INDICE, CODIGO")),
    (indice,            Text<20>)
    (codigo,            Text<20>)
    (descripcion,       Text<150>)
    (subcuenta,         Text<30>)
    (aatrxdimid,        Text<30>)
    (aatrxdimidcodeid,  Text<30>)
    (logo,              Text<254>)
    (nit,               Text<20>)
    (razon_social,      Text<100>)
    (mensage,           Text<254>)
    (path,              Text<60>)
    (pathdll,           Text<60>)
    (pathhis,           Text<255>)
    (pathayuda,         Text<255>)
    (ciausr,            Text<20>)
    (motor,             Text<100>)
    (servidor,          Text<100>)
    (basedatos,         Text<100>)
    (driverpegar,       Text<2>)
    (fch_vini,          DateTime)
    (fch_vfin,          DateTime)
    (estado,            Text<1>)
    (codigo_eqv,        Text<20>)
    (cod_contable,      Text<30>)
    (grupo_contable,    Text<30>)
    (subgrupo_contable, Text<30>)
    (factor,            double)
    (ind_ciudad,        Text<1>))    // "E" marks the cost centres that share a distributed value

// The values of each structure index by company, read when DTS lacks the value.
KAVRO_TABLE(DtxRow, "DTX", (index_on("INDICE, CODIGO, COMPANIA")),
    (indice,            Text<20>)
    (codigo,            Text<20>)
    (compania,          Text<20>)
    (descripcion,       Text<150>)
    (subcuenta,         Text<30>)
    (logo,              Text<254>)
    (nit,               Text<20>)
    (razon_social,      Text<100>)
    (mensage,           Text<254>)
    (path,              Text<60>)
    (pathdll,           Text<60>)
    (pathhis,           Text<255>)
    (pathayuda,         Text<255>)
    (ciausr,            Text<20>)
    (motor,             Text<100>)
    (servidor,          Text<100>)
    (basedatos,         Text<100>)
    (driverpegar,       Text<2>)
    (fch_vini,          DateTime)
    (fch_vfin,          DateTime)
    (estado,            Text<1>)
    (codigo_eqv,        Text<20>)
    (cod_contable,      Text<30>)
    (grupo_contable,    Text<30>)
    (subgrupo_contable, Text<30>)
    (factor,            double)
    (ind_ciudad,        Text<1>))    // as in DTS

// The hierarchy: which value of one index hangs from which value of another.
KAVRO_TABLE(DtupRow, "DTUP", (index_on("INDICEHIJO, CODIGOHIJO, INDICEPAPA, CODIGOPAPA")),
    (indicepapa, Text<20>)    // parent index
    (codigopapa, Text<20>)
    (indicehijo, Text<20>)    // child index
    (codigohijo, Text<20>)
    (compania,   Text<20>))

// Changes over time of an employee's place in the structure.
KAVRO_TABLE(DtrvRow, "DTRV", (index_on("CODIGOENTIDAD, FCAMBIO")),
    (cnsdtrv,       Text<40>)
    (entidad,       Text<20>)    // "EMP" for an employee
    (codigoentidad, Text<20>)    // its code: the employee
    (indice,        Text<20>)    // index that changed
    (datoindicea,   Text<20>)    // value before
    (fcambio,       Day)         // day of the change
    (fvigencia,     Day)         // the value before holds until the day before this
    (datoindice,    Text<20>)    // value after
    (cod_motivo,    Text<2>)
    (usuario,       Text<30>)
    (fusuario,      Day)
    (cdgcia,        Text<20>)
    (nrocontrato,   Text<20>))

// Variables attached to a unit of the structure.
KAVRO_TABLE(VgsdRow, "VGSD", (unique_key("IDENTIFICADOR, USO, IDVARIABLE, COMPLEMENTO")),
    (uso,           Text<20>)    // kind of unit, such as "Ccosto"
    (identificador, Text<20>)    // code of the unit
    (idvariable,    Text<20>)
    (dato,          Text<60>)    // value, read as a number
    (complemento,   Text<50>))   // blank in the rows that the engine reads

// clang-format on

}  // namespace kavro
