// Concepts, their groupings and keys, and the range tables that they look up.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// The concept master: every earning and deduction, and the policies that liquidate it.
KAVRO_TABLE(CptRow, "CPT", (unique_key("CONCEPTO")),
    (concepto,    Text<4>)
    (descripcion, Text<60>)
    (tipo,        Text<1>)     // "1" for an earning
    (prioridad,   int)         // place in the order of liquidation
    (dsct_pend,   Text<1>)     // whether what cannot be deducted stays pending
    (mod_prest,   Text<1>)     // whether it belongs to the loan module
    (mod_ahorro,  Text<1>)     // whether it belongs to the savings module
    (acumula,     Text<1>)     // accumulation flag, copied to its movements
    (tiempo,      double)
    (valor,       double)
    (factor,      double)
    (pol_period,  Text<5>)     // policy that liquidates it in a period
    (pol_fnom,    Text<5>)
    (pol_def,     Text<5>)
    (prior_def,   int)
    (pol_consol,  Text<5>)
    (pol_restric, Text<5>)     // its restriction
    (cdgcia,      Text<20>)
    (agrup_trab,  Text<20>)    // worker grouping to which it is limited (OGR)
    (dato,        Text<20>)    // datum asked of that grouping
    (asociacion,  Text<4>)     // association (ASE)
    (tabla,       Text<2>)     // class of its range table (TIM)
    (des_corta,   Text<20>)
    (pol_fct,     Text<5>)
    (pol_ppto,    Text<5>)
    (tipocpto,    Text<19>)
    (usuario,     Text<30>)
    (cns_vorga,   int)
    (ind_integra, int)
    (estado,      Text<1>))

// Concept groupings: the concepts that make up each total.
KAVRO_TABLE(CadRow, "CAD", (index_on("AGRUPACION, CONCEPTO")),
    (agrupacion,  Text<4>)
    (concepto,    Text<4>)
    (descripcion, Text<30>)
    (signo,       Text<1>)     // "+" adds; anything else subtracts
    (porcent,     double)      // percentage of the concept that counts
    (campo1,      Text<20>)
    (campo2,      Text<20>)
    (fch_modif,   DateTime)
    (usr_mdf,     Text<30>))

// Per-concept keys: the settings of a concept's policy and restriction.
KAVRO_TABLE(CvrRow, "CVR", (index_on_settings("CONCEPTO, VARIABLE_, RELACION, ARGUMENTO")),
    (concepto,    Text<4>)
    (relacion,    Text<2>)     // kind of qualifier; "No", "Ag" and blank mean none
    (argumento,   Text<20>)    // the qualifier, such as a labour relation
    (variable_,   Text<20>)    // name of the key
    (tp_variable, Text<12>)
    (dato,        Text<20>)    // its value
    (descripcion, Text<40>)
    (regla,       Text<255>)
    (cdgcia,      Text<20>))

// Range tables of taxes, contributions and percentages. Both limits belong to the range.
KAVRO_TABLE(TimRow, "TIM", (index_on("CLASE_TIMP, LIMITE_INF")),
    (clase_timp,   Text<2>)     // class: the table to which the row belongs
    (limite_inf,   double)
    (limite_sup,   double)
    (var_imp_01,   double)      // values 1 to 4 of the range
    (var_imp_02,   double)
    (var_imp_03,   double)
    (var_imp_04,   double)
    (campo_imp_01, Text<20>)    // codes 1 to 4 of the range
    (campo_imp_02, Text<20>)
    (campo_imp_03, Text<20>)
    (campo_imp_04, Text<20>))

// Seniority tables: what is due for each range of years of service.
KAVRO_TABLE(TagRow, "TAG", (index_on("CLASE_ANTG, LIMITE_INF")),
    (clase_antg,  Text<2>)     // class: the table to which the row belongs
    (limite_inf,  double)
    (limite_sup,  double)
    (var_antg_01, double)      // amount, percentage or days
    (tp_prim,     Text<1>))    // which of them: "V" value, "P" percentage, "D" days

// clang-format on

}  // namespace kavro
