// Social security: affiliations, rates and reported bases.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Affiliations of an employee.
KAVRO_TABLE(EseRow, "ESE", (index_on("EMPLEADO, SERVICIO, F_VIGENCIA")),
    (emp_ss,      Text<6>)     // social-security entity
    (sucursal,    Text<20>)    // its branch
    (servicio,    Text<2>)     // service (SER)
    (empleado,    Text<20>)
    (f_vigencia,  Day)         // day from which it is in force
    (sal_rep,     double)      // salary reported
    (sal_ant,     Unused<double>)
    (cot_volaf,   Unused<int>)
    (cot_volap,   Unused<int>)
    (estado,      Text<1>)
    (sal_int,     Text<1>)
    (codigo_ct,   Text<20>)    // work centre (CTR)
    (sal_fijo,    int)         // fixed-salary indicator
    (vlrupc,      Unused<double>)
    (vlrpac,      Unused<double>)
    (nprdmas,     Unused<Text<4>>)
    (usuario,     Unused<Text<30>>)
    (cdgcia,      Unused<Text<20>>)
    (nrocontrato, Unused<Text<20>>)
    (sal_ref,     Unused<double>)
    (docto_ident, Unused<Text<20>>))

// Services: health, pension, occupational risk and the like.
KAVRO_TABLE(SerRow, "SER", (unique_key("SERVICIO")),
    (servicio,     Text<2>)
    (descripcion,  Text<30>)
    (aporte,       double)      // contribution, in percent
    (tipo,         Text<1>)     // "R": occupational risk
    (ind_calc,     Text<1>)
    (ind_ct,       int)
    (tope_min,     double)
    (porc_fondo,   double)
    (tope_max,     double)
    (tiempo_t,     int)
    (ajusta_min,   int)
    (topemaxaport, double)
    (tipocalcfnd,  Text<1>)
    (tablafnd,     Text<12>))

// Work centres, by which occupational risk is rated.
KAVRO_TABLE(CtrRow, "CTR", (unique_key("CODIGO_CT")),
    (codigo_ct,    Text<20>)
    (descripcion,  Text<30>)
    (aporte,       double)      // contribution rate
    (codigo_ct_eq, Text<20>)
    (clase_riesgo, Text<1>)
    (codigociiu,   Text<4>)
    (codigoadic,   Text<2>))

// Family compensation funds, with the percentages that go to the fund, the ICBF and the SENA.
KAVRO_TABLE(CcfRow, "CCF", (unique_key("CDG_CCF")),
    (cdg_ccf,        Text<4>)
    (dsc_ccf,        Text<45>)
    (drc_ccf,        Text<30>)
    (ciu_ubc,        Text<5>)
    (nro_tlf,        Text<10>)
    (nro_fax,        Text<10>)
    (dia_min,        double)
    (mes_ret,        int)
    (sbs_bnf,        double)
    (mxm_slr,        double)
    (vrf_aus,        Text<1>)
    (fmt_ccf,        Text<5>)
    (idtercero,      Text<20>)
    (porc_ccf,       double)
    (porc_icbf,      double)
    (porc_sena,      double)
    (idtercero_icbf, Text<20>)
    (idtercero_sena, Text<20>))

// Contributor types.
KAVRO_TABLE(TcotRow, "TCOT", (unique_key("TIPO_COTIZANTE")),
    (tipo_cotizante,   Text<20>)
    (descripcion,      Text<100>)
    (id_alterna,       Text<20>)
    (cod_tipo,         Text<19>)
    (cod_subtipo,      Text<20>)
    (tope_smlv,        double)
    (cot_salud,        int)
    (cot_pension,      int)         // 0, with another service at 1: pays no pension (an apprentice)
    (cot_riesgos,      int)
    (cot_parafiscales, int)
    (pensionado,       Text<1>)     // "1": a pensioner
    (compartida,       Text<1>)
    (pen_res_ext,      Text<1>)
    (pen_pag_ext,      Text<1>)
    (ajust_min,        Text<1>))

// Contribution bases as they were reported, by person, affiliation and month.
KAVRO_TABLE(AmaRow, "AMA", (index_on("DOCTO_IDENT, ANO, MES, SERVICIO")),
    (docto_ident, Text<20>)
    (emp_ss,      Text<6>)     // social-security entity
    (sucursal,    Text<20>)
    (servicio,    Text<2>)
    (ano,         Text<4>)     // year of the month reported
    (mes,         Text<2>)     // month reported
    (base,        double)      // base of the month
    (dias,        double)      // days that it covers; 0 counts as 30
    (vlr_fondo,   double))     // contribution to the fund

// clang-format on

}  // namespace kavro
