// Loans, savings and garnishments.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Loans to employees.
KAVRO_TABLE(MspRow, "MSP", (index_on("EMPLEADO, N_PRESTAMO"), unique_key("N_PRESTAMO")),
    (empleado,      Text<20>)
    (n_prestamo,    Text<12>)
    (descripcion,   Text<30>)
    (f_prestamo,    Unused<Day>)
    (f_aprobado,    Unused<Day>)
    (clase_pre,     Text<4>)     // loan class (CMP)
    (f_inicio,      Unused<Day>)
    (valor,         double)
    (monto_t,       double)      // total owed
    (acum_pag,      double)      // paid so far
    (plazo,         Unused<int>)
    (amortizacion,  int)
    (tp_amortiza,   Text<12>)
    (pag_interes,   Unused<Text<1>>)
    (i,             double)      // yearly interest rate, in percent
    (vlr_i,         Unused<double>)
    (per_i,         int)         // days of interest
    (per_gr_k,      Unused<int>)
    (per_gr_i,      Unused<int>)
    (f_ult_dscto,   Unused<Day>)
    (f_ult_int,     Unused<Day>)
    (estado,        Text<1>)
    (cuota,         double)      // instalment
    (factor,        double)
    (ind_pag,       Unused<Text<1>>)
    (calendar,      Text<1>)     // "J": a year of 365.25 days; else 360
    (formapago,     Text<16>)
    (remision,      Text<6>)
    (proveedor,     Unused<Text<20>>)
    (cod_neg,       Unused<Text<2>>)
    (f_negacion,    Unused<Day>)
    (usuario,       Text<30>)
    (vlr_solicita,  Unused<double>)
    (rel_sindical,  Text<20>)
    (acum_seg,      double)      // insurance paid so far
    (garantias1,    Unused<Text<16>>)
    (garantias2,    Unused<Text<16>>)
    (nro_rel,       Unused<Text<12>>)
    (acum_ic,       Unused<double>)
    (acum_im,       Unused<double>)
    (id_pre_ant,    Unused<Text<12>>)
    (cnspmor,       Unused<Text<20>>)
    (modalidad,     Unused<Text<12>>)
    (tipoprestamo,  Unused<Text<12>>)
    (codsancion,    Unused<Text<12>>)
    (indcons,       Unused<Text<1>>)
    (cnsfct,        Unused<Text<40>>)
    (tipodescuento, Unused<Text<6>>)
    (vlr_seguro,    Unused<double>)
    (tipo_nom,      Text<4>)
    (clase_nom,     Text<4>)
    (observacion,   Text<255>)
    (porc_anticipo, Unused<double>)
    (convenio,      Text<20>)
    (cptconvenio,   Text<30>)
    (cnsempz,       int)
    (f_reliq,       Unused<Day>)
    (plazo_r,       Unused<int>)
    (cuota_r,       Unused<double>)
    (saldo_r,       Unused<double>)
    (i_r,           Unused<double>)
    (monto_tr,      Unused<double>)
    (acum_pag_r,    Unused<double>)
    (vlr_seguro2,   Unused<double>)
    (acum_seg2,     Unused<double>)
    (vlr_aval,      Unused<double>)
    (factor2,       Unused<double>)
    (cdgcia,        Unused<Text<20>>)
    (nrocontrato,   Text<20>))

// Loan classes.
KAVRO_TABLE(CmpRow, "CMP", (unique_key("CLASE_PRE")),
    (clase_pre,    Text<4>)
    (descripcion,  Text<30>)
    (cpto_k,       Text<4>)
    (cpto_pag,     Text<4>)
    (cpto_i,       Text<4>)     // interest concept
    (vlr_i_exc,    double)      // part of the balance that is left out of account
    (factor_i,     double)      // yearly interest rate, in percent
    (seguro,       Text<1>)
    (cpto_s,       Text<4>)
    (factor,       double)
    (vlr_s,        double)
    (sus_vac,      Text<1>)
    (min_dia,      int)
    (cpto_kcap,    Text<4>)
    (plazomax,     int)
    (tipint,       Text<10>)
    (mnjspreed,    Text<1>)
    (porspreed,    double)
    (cpto_im,      Text<4>)
    (tipint_im,    Text<10>)
    (mnjspreed_im, Text<1>)
    (porspreed_im, double)
    (factor_im,    double)
    (monedaint,    Text<3>)
    (monedaintm,   Text<3>)
    (politica1,    Text<8>)
    (politica2,    Text<8>)
    (politica3,    Text<8>)
    (cpto_s2,      Text<4>)
    (factor2,      double)
    (vlr_s2,       double))

// Instalments of a loan that are deducted through the payroll.
KAVRO_TABLE(LibRow, "LIB", (index_on("EMPLEADO, N_PRESTAMO, CUOTA_P")),
    (empleado,   Text<20>)
    (n_prestamo, Text<12>)
    (cuota_p,    Text<3>)     // instalment number
    (concepto,   Text<4>)
    (cpto_asoc,  Text<4>)     // associated concept
    (valor,      double)
    (acum_pag,   double)      // paid so far
    (val_por,    Text<1>)     // "P": the instalment is a percentage
    (porcent,    double))

// Savings accounts. An account may have several rows.
KAVRO_TABLE(AheRow, "AHE", (index_on("EMPLEADO, CLASE_AHE, F_DEPOSITO"), index_on("N_AHORRO")),
    (empleado,   Text<20>)
    (cpto,       Text<4>)     // savings concept
    (clase_ahe,  Text<4>)     // savings class (CHE)
    (n_ahorro,   Text<12>)    // account number
    (f_deposito, Day)         // day of the first deposit
    (acumulado,  double)      // balance
    (vr_cuota,   double)      // instalment, as a percentage x 100
    (estado,     Text<1>))    // "D": being refunded

// Savings classes.
KAVRO_TABLE(CheRow, "CHE", (unique_key("CLASE_AHE")),
    (clase_ahe, Text<4>)
    (concepto,  Text<4>)
    (cpto_dev,  Text<4>)     // refund concept
    (cpto_int,  Text<4>))    // interest concept

// Garnishment orders.
KAVRO_TABLE(EbeRow, "EBE", (index_on("EMPLEADO")),
    (cnsebe,       Serial)      // a novelty names the order by it, in N_PRESTAMO
    (empleado,     Text<20>)
    (embargo,      Text<4>)     // code of the order, shown in messages
    (concepto,     Text<4>)
    (resolucion,   Text<16>)
    (f_resolucion, Day)
    (f_ini,        Day)
    (valor,        double)
    (forma_d,      Text<1>)     // "D": a percentage of the earnings; else an instalment
    (agr_dvg,      Text<4>)     // grouping of the earnings; blank takes the concept's
    (sld_mxm,      double)      // most that is deducted in all; 0 for no limit
    (pag_acm,      double)      // deducted so far
    (estado,       Text<1>)
    (juzgado,      Text<20>)
    (f_recibo,     Day)
    (f_aprobacion, Day)
    (estado_aprob, Text<1>)
    (usuario,      Text<30>)
    (por_max,      double)
    (tipo_nom,     Text<4>)
    (clase_nom,    Text<4>)
    (rel_laboral,  Text<20>)
    (rel_sindical, Text<20>)
    (grupo,        Text<20>)
    (subgrupo,     Text<20>)
    (area,         Text<20>)
    (oficio,       Text<20>)
    (dpto,         Text<20>)
    (ccosto,       Text<20>)
    (cdg_ccf,      Text<4>)
    (ubicacion,    Text<20>)
    (nivel,        Text<20>)
    (seccion,      Text<20>)
    (suc_cia,      Text<20>)
    (clase_emp,    Text<20>)
    (division,     Text<20>)
    (subdivision,  Text<20>)
    (proyecto,     Text<20>)
    (producto,     Text<20>)
    (tp_contr,     Text<4>)
    (salmes,       double)
    (convenio,     Text<20>)
    (cptconvenio,  Text<30>)
    (cnsempz,      int)
    (usr_mdf,      Text<30>)
    (fch_mdf,      DateTime)
    (nro_proceso,  Text<30>)
    (cdgcia,       Text<20>)
    (nrocontrato,  Text<20>))

// clang-format on

}  // namespace kavro
