// Settings and reference values of the whole installation.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// System parameters.
KAVRO_TABLE(VsvRow, "VSV", (index_on_settings("CLAVE")),
    (clave, Text<60>)    // name, in any case
    (valor, Text<255>))

// Settings of the final settlement, in one row.
KAVRO_TABLE(VldRow, "VLD", (),
    (f_ret_incl, Text<1>))    // "S": the retirement day counts as worked

// Legal values of each year.
KAVRO_TABLE(EssoRow, "ESSO", (index_on("ANO, CODIGO")),
    (ano,    Text<4>)     // the year whose value it is
    (codigo, Text<20>)    // "UVT", "SUBTRANSP" or "SALARIOS"
    (valor,  double))

// Exchange rates, each valid from its date.
KAVRO_TABLE(TasRow, "TAS", (index_on("MONEDA_DE, MONEDA_A, FECHA")),
    (moneda_de, Text<3>)     // from this currency
    (moneda_a,  Text<3>)     // to this one
    (fecha,     Day)
    (tasa,      double))

// General tables: the value of each field of each code.
KAVRO_TABLE(TgeRow, "TGE", (index_on("TABLA, CODIGO, CAMPO")),
    (tabla,  Text<40>)
    (codigo, Text<40>)
    (campo,  Text<40>)
    (valor,  Text<255>))

// Counters, one for each module.
KAVRO_TABLE(CnsRow, "CNS", (index_on("MODULO_")),
    (modulo_,     Text<8>)
    (consecutivo, int))        // last number given

// Bank accounts.
KAVRO_TABLE(BctRow, "BCT", (unique_key("BANCO, SUCURSAL, CTA_BCO")),
    (banco,        Text<4>)
    (sucursal,     Text<20>)
    (cta_bco,      Text<20>)
    (tercero,      Text<20>)
    (propietario,  Text<30>)
    (f_apertura,   Day)
    (tipo_cuenta,  Text<2>)
    (cod_contable, Text<30>)
    (indserie,     Text<1>)
    (serie,        Text<12>)
    (consecutivo,  int)
    (consecutivot, int)
    (archconcilia, Text<60>)
    (comprobante,  Text<20>)
    (tarifa,       double)      // fee of the account
    (conta_ct,     Text<30>)
    (tercero_ct,   Text<20>)
    (fch_modif,    DateTime)
    (usr_mdf,      Text<30>))

// clang-format on

}  // namespace kavro
