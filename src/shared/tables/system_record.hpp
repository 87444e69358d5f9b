// The system record: the minimum wages and the installation's own settings.
//
// A fifth of the engine reads it, so it has a header of its own: a change to the other settings rebuilds their few
// readers.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// The system record, in one row.
KAVRO_TABLE(VsyRow, "VSY", (),
    (cnsvsy,            Serial)
    (sal_min_lega,      double)      // legal minimum wage
    (sal_min_empr,      double)      // the company's minimum wage
    (sal_min_conv,      double)      // the collective agreement's minimum wage
    (porc_sal_int,      double)      // percentage applied to an integral salary
    (vr_tope_rfte,      double)
    (porc_exc_rft,      double)
    (vr_exc_rfte,       double)
    (clase_dia,         Text<1>)     // day type of an ordinary day
    (desc_01,           Text<15>)
    (var_sys_01,        double)      // system variables 1 to 6, each after its description
    (desc_02,           Text<15>)
    (var_sys_02,        double)
    (desc_03,           Text<15>)
    (var_sys_03,        double)
    (desc_04,           Text<15>)
    (var_sys_04,        double)
    (desc_05,           Text<15>)
    (var_sys_05,        double)
    (desc_06,           Text<15>)
    (var_sys_06,        double)
    (desc_07,           Text<15>)
    (s_sys_07,          Text<4>)
    (desc_08,           Text<15>)
    (s_sys_08,          Text<4>)
    (desc_09,           Text<15>)
    (f_sys_09,          Day)
    (desc_10,           Text<15>)
    (f_sys_10,          Day)
    (desc_11,           Text<15>)
    (s_sys_11,          Text<4>)
    (desc12,            Text<15>)
    (s_sys_12,          Text<4>)
    (envio_prest,       Text<2>)     // from here on, the code under which each module sends
    (envio_turno,       Text<2>)
    (envio_dest,        Text<2>)
    (envio_ctlas,       Text<2>)
    (envio_vacac,       Text<2>)
    (envio_reemp,       Text<2>)
    (envio_emb,         Text<2>)
    (envio_kardes,      Text<2>)
    (envio_cesant,      Text<2>)
    (envio_primas,      Text<2>)
    (envio_incap,       Text<2>)
    (envio_aux,         Text<2>)
    (envio_aus,         Text<2>)
    (envio_imp,         Text<2>)
    (envio_ret,         Text<2>)
    (envio_vin,         Text<2>)
    (envio_aju,         Text<2>)
    (envio_pen,         Text<2>)
    (envio_ahe,         Text<2>)
    (d_con_per_01,      Text<12>)    // descriptions of the period conditioners
    (d_con_per_02,      Text<12>)
    (d_con_per_03,      Text<12>)
    (d_con_per_04,      Text<12>)
    (d_con_per_05,      Text<12>)
    (d_con_per_06,      Text<12>)
    (d_con_per_07,      Text<12>)
    (d_con_per_08,      Text<12>)
    (d_con_per_09,      Text<12>)
    (d_con_per_10,      Text<12>)
    (d_var_per_01,      Text<12>)    // descriptions of the period variables
    (d_var_per_02,      Text<12>)
    (d_var_per_03,      Text<12>)
    (d_var_per_04,      Text<12>)
    (d_var_per_05,      Text<12>)
    (d_var_per_06,      Text<12>)
    (d_var_per_07,      Text<12>)
    (d_var_per_08,      Text<12>)
    (d_var_per_09,      Text<12>)
    (d_var_per_10,      Text<12>)
    (agr_cp_b,          Text<4>)     // grouping of the basic-pay concepts
    (fmto_c_v,          Text<5>)
    (cpto_bas,          Text<4>)     // basic-pay concept
    (rel_ley50,         Text<20>)    // labour relation of the Ley 50 regime
    (rel_salin,         Text<20>)    // labour relation of an integral salary
    (sal_int_div,       Text<1>)
    (cpto_pag_si,       Text<4>)
    (mnj_vacac,         Text<1>)     // "E": vacations follow the employee's vacation class
    (pol_03,            Text<5>)
    (modelo,            Text<8>)
    (editor,            Text<60>)
    (envio_tiempos,     Text<2>)
    (envio_facturacion, Text<2>)
    (envio_contratos,   Text<2>)
    (cpto_vac,          Text<4>)     // vacation concept
    (cpto_parm,         Text<4>)
    (cdgcia,            Text<20>)
    (relacion,          Text<2>)
    (argumento,         Text<20>))

// clang-format on

}  // namespace kavro
