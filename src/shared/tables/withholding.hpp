// Withholding tax on labour income.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Withholding settings, in one row.
KAVRO_TABLE(PrfRow, "PRF", (),
    (prfcns,     Serial)
    (clase_timp, Text<2>)     // class of the tax table (TIM)
    (n_var_trab, int)         // worker variable that holds the housing interest
    (pol_sem,    Text<5>)
    (prc_ded,    double)
    (prc_obl,    double)
    (prc_exn,    double)
    (vrb_sld,    int)         // worker variable that holds the prepaid health
    (fecha_1,    Day)
    (fecha_2,    Day)
    (exn_sem,    double)
    (cdgcia,     Text<20>)
    (relacion,   Text<2>)
    (argumento,  Text<20>))

// Withholding records: the figures behind each withholding, then a copy of the employee's master data. Several columns
// hold something other than their name suggests, and other programs read them so.
KAVRO_TABLE(MeftRow, "MEFT", (index_on("EMPLEADO, ANO, MES, PERIODO")),
    (cnsmeft,         Serial)
    (tipo_nom,        Text<4>)
    (clase_nom,       Text<4>)
    (ano,             Text<4>)
    (mes,             Text<2>)
    (periodo,         Text<2>)
    (empleado,        Text<20>)
    (concepto,        Text<4>)
    (procedimiento,   Text<1>)
    (porcentaje,      double)
    (tipo_ret,        Text<10>)
    (agrup_hrs,       Text<20>)    // from here on, the groupings that were totalled
    (agrup_ord,       Text<20>)
    (agrup_sbr,       Text<20>)
    (agrup_ext,       Text<20>)
    (agrup_leg,       Text<20>)
    (agrup_bon,       Text<20>)
    (agrup_salbon,    Text<20>)
    (agrup_ded,       Text<20>)
    (agrup_retexe,    Text<20>)
    (base_hrs,        double)      // hours paid
    (base_ord,        double)      // ordinary income
    (base_sbr,        double)      // over-remuneration
    (base_ext,        double)      // extralegal payments
    (base_leg,        double)      // legal bonuses
    (base_bon,        double)      // total of the grouping AGRUP_SALBON
    (base_salbon,     double)      // total of the grouping AGRUP_BON
    (base_ded,        double)      // capped deductions, before their caps
    (base_retexe,     double)
    (bonos_aplic,     double)      // food tickets applied
    (deduccion,       double)      // deductions without a cap
    (renta_excenta,   double)      // voluntary pension and housing savings, after their caps
    (renta_aplicada,  double)      // their cap
    (salud_oblig,     double)      // mandatory health
    (var_vivienda,    double)      // housing interest declared
    (var_salud_prep,  double)      // prepaid health declared
    (var_dependiente, double)      // dependents declared
    (declarante,      int)
    (cat_empleado,    int)
    (var_01,          double)      // cap of the voluntary pension
    (var_02,          double)      // voluntary pension, after its caps
    (vivienda_aplic,  double)      // housing interest applied
    (salud_prep_apli, double)      // prepaid health applied
    (depen_aplic,     double)      // dependents applied
    (bono_aplic,      double)      // deductions and exempt income, after the overall cap
    (valor_var1,      double)      // the same, before it
    (valor_var2,      double)      // cap of the exempt income
    (base1,           double)      // base of the exempt income
    (excento,         double)      // exempt income, before its cap
    (exento_aplic,    double)      // exempt income applied
    (base2,           double)      // the same as BASE
    (baseuvt,         double)      // base after deductions, in pesos and not in UVT
    (retencion,       double)      // withholding, rounded
    (base,            double)      // base recorded with the movement
    (tarifa,          double)      // rate recorded with the movement
    (vlruvt,          double)      // value of the UVT
    (valor1,          double)      // withheld earlier in the month
    (valor2,          double)      // withholding less VALOR1
    (valor3,          double)      // overall cap
    (valor4,          double)      // voluntary pension, before its caps
    (f_liq,           DateTime)    // day of the run
    (apellido,        Text<160>)
    (nombre,          Text<160>)
    (sexo,            Text<1>)
    (f_ingreso,       Day)
    (f_antiguedad,    Day)
    (area,            Text<20>)
    (oficio,          Text<20>)
    (turno,           Text<4>)
    (horario,         Text<4>)
    (rel_laboral,     Text<20>)
    (rel_sindical,    Text<20>)
    (grupo,           Text<20>)
    (subgrupo,        Text<20>)
    (procedimto,      Text<1>)
    (porc_rfte,       double)
    (docto_ident,     Text<20>)
    (clase_docto,     Text<6>)
    (expedido_en,     Text<5>)
    (formapago,       Text<16>)
    (banco,           Text<4>)
    (sucursal,        Text<20>)
    (cta_bco,         Text<20>)
    (tipo_cta,        Text<1>)
    (prop_cta,        Text<1>)
    (banco_g,         Text<4>)
    (sucursal_g,      Text<20>)
    (cta_bco_g,       Text<20>)
    (dpto,            Text<20>)
    (ccosto,          Text<20>)
    (estado,          Text<1>)
    (f_nace,          Day)
    (p_cargo,         int)
    (nro_hijos,       int)
    (f_retiro,        Day)
    (est_civil,       Text<2>)
    (f_ult_salar,     Day)
    (ind_p_liq,       Text<1>)
    (ind_retroact,    Text<1>)
    (ces_sigrav,      double)
    (ces_nograv,      double)
    (f_jubilado,      Day)
    (tp_contr,        Text<4>)
    (f_vcmt_contr,    Day)
    (grupo_rh,        Text<3>)
    (f_ult_retiro,    Day)
    (f_vac,           Day)
    (fact_prest,      double)
    (jornada,         Text<1>)
    (n_hrs_p,         double)
    (clase_vac,       Text<4>)
    (tercero,         Text<20>)
    (dias_prueba,     int)
    (fch_l50,         Day)
    (cdg_ccf,         Text<4>)
    (est_sbf,         Text<3>)
    (sld_ccf,         double)
    (direccion,       Text<60>)
    (telefono,        Text<35>)
    (extension,       Text<8>)
    (ciudad,          Text<5>)
    (barrio,          Text<20>)
    (libreta,         Text<15>)
    (distrito,        Text<20>)
    (clase,           Text<2>)
    (carnet_empr,     Text<1>)
    (ubicacion,       Text<20>)
    (nivel,           Text<20>)
    (seccion,         Text<20>)
    (suc_cia,         Text<20>)
    (var_tra_01,      double)
    (var_tra_02,      double)
    (var_tra_03,      double)
    (var_tra_04,      double)
    (var_tra_05,      double)
    (var_tra_06,      double)
    (var_tra_07,      double)
    (var_tra_08,      double)
    (var_tra_09,      double)
    (var_tra_10,      double)
    (cdgcia,          Text<20>)
    (ciudad_n,        Text<5>)
    (clase_emp,       Text<20>)
    (e_mail,          Text<255>)
    (celular,         Text<35>)
    (tele_ofc,        Text<35>)
    (dir_ofc,         Text<60>)
    (idempleadoor,    Text<20>)
    (nacionalidad,    Text<20>)
    (division,        Text<20>)
    (subdivision,     Text<20>)
    (proyecto,        Text<20>)
    (tipo_cotizante,  Text<20>)
    (ciudad_trabaja,  Text<5>)
    (producto,        Text<20>)
    (idprofesion,     int)
    (fingrvac,        Day)
    (jefe_inmediato,  Text<20>)
    (ind_arp,         Text<1>)
    (equipo,          Text<20>)
    (perfil,          Text<20>)
    (labor,           Text<20>)
    (celular2,        Text<35>)
    (e_mail2,         Text<255>)
    (est_act,         Text<20>)
    (usuario,         Text<30>)
    (cnshsl,          int)
    (fch_mdf,         DateTime)
    (tipo,            Text<20>)    // a new run of the period removes "MLQ" and "PROM" rows
    (nrocontrato,     Text<20>)
    (cnscdoc,         int)
    (dv,              Text<1>)
    (compania,        Text<20>)
    (moneda,          Text<3>)
    (tasa,            double)
    (convenio,        Text<20>)    // grouping of the capped deductions, not an agreement
    (cptconvenio,     Text<30>)
    (cnsempz,         int)
    (emp_eps,         Text<6>)
    (suc_eps,         Text<20>)
    (ser_eps,         Text<2>)
    (emp_afp,         Text<6>)
    (suc_afp,         Text<20>)
    (ser_apf,         Text<2>)
    (emp_arl,         Text<6>)
    (suc_arl,         Text<20>)
    (ser_arl,         Text<2>)
    (codigo_ct,       Text<20>)
    (fondo,           Text<2>)
    (prima_vuelo,     double)      // investment deduction
    (afv,             double)      // student-loan interest
    (afc,             double)
    (benef_ppg,       double)      // investment declared
    (benef_pai,       double)
    (mot_retiro,      Text<2>))

// clang-format on

}  // namespace kavro
