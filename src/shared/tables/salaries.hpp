// Salaries, jobs and benefit plans.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Salary history: each salary of an employee, from the day on which it applies.
KAVRO_TABLE(HslRow, "HSL", (index_on("EMPLEADO, F_AUMENTO")),
    (cnshsl,      Serial)
    (empleado,    Text<20>)
    (f_aumento,   Day)         // first day of this salary
    (salario,     double)      // pay of one period, not of a month
    (cod_motivo,  Text<2>)
    (tipo_nom,    Unused<Text<4>>)
    (n_hrs_p,     double)      // hours of a period
    (fact_prest,  double)      // benefits factor of an integral salary
    (otramnd,     int)         // set when the salary is in another currency
    (moneda,      Text<3>)
    (politica,    Text<5>)
    (tpsalario,   Text<1>)     // salary type
    (cnsemd,      Text<12>)    // salary template (EMD)
    (politicaemd, Unused<Text<5>>)
    (cnsempb,     Text<12>)    // benefit plan (EMPB)
    (plus,        double)
    (porcdesal,   double)      // salary share of flexible pay, or minimum fulfilment
    (salariofijo, Unused<Text<1>>)
    (usr_mdf,     Unused<Text<30>>)
    (fch_mdf,     Unused<DateTime>)
    (tipocrea,    Unused<Text<1>>)
    (mnj_tope,    Unused<Text<1>>)
    (tope_sal,    Unused<double>)
    (cpt_tope,    Unused<Text<4>>)
    (nrocontrato, Unused<Text<20>>))

// Salary templates.
KAVRO_TABLE(EmdRow, "EMD", (index_on("CNSEMD")),
    (cnsemd,   Text<12>)
    (factor,   double)
    (vlr_hora, double))     // amount of an hour

// Working-day types.
KAVRO_TABLE(JorRow, "JOR", (index_on("JORNADA")),
    (jornada, Text<1>)
    (factor,  double))     // share of a full day

// Jobs.
KAVRO_TABLE(OfiRow, "OFI", (unique_key("OFICIO")),
    (cnsofi,         Serial)
    (oficio,         Text<20>)
    (descripcion,    Text<150>)
    (nro_plazas,     int)
    (ocupadas,       int)
    (tabla1,         Text<16>)
    (tabla2,         Text<16>)
    (nivelof,        Text<12>)
    (porc1,          double)
    (porc2,          double)
    (responsable,    Text<20>)
    (cargoinm,       Text<20>)
    (dias_contratar, int)
    (cdgcia,         Text<20>)
    (cnsdane,        int)
    (cnsofct,        int)
    (indiceosa,      Text<20>)    // employee field by which OSA tells its salaries apart
    (ind_planilla,   int)
    (tip_ofc,        Text<1>)
    (imagen_vacante, Text<254>)
    (imagen_gral,    Text<254>))

// Salaries of a job. Of several rows that fit, the one with the lowest CNSOSA counts.
KAVRO_TABLE(OsaRow, "OSA", (index_on("OFICIO, INDICEOSA, DATOINDICE")),
    (cnsosa,       Serial)
    (cnsofi,       int)
    (oficio,       Text<20>)
    (datoindice,   Text<20>)    // value of the field that INDICEOSA names
    (sal_mes,      double)      // monthly salary
    (sal_min,      double)
    (sal_mxm,      double)
    (vlr_prc,      Text<1>)     // "V": INC_SAL is a value a day; else a percentage
    (inc_sal,      double)      // increment on the employee's salary
    (ind_planilla, int)
    (cnsempbp,     int)
    (indiceosa,    Text<20>)    // name of an employee field
    (compania,     Text<20>))

// Replacements: the spans in which an employee held another job.
KAVRO_TABLE(ReeRow, "REE", (unique_key("EMPLEADO, F_INI")),
    (empleado, Text<20>)
    (f_ini,    Day)
    (f_fin,    Day)
    (oficio_r, Text<20>)    // job held
    (sal_mes,  double))     // its monthly salary

// Benefit plans of an employee.
KAVRO_TABLE(EmpbRow, "EMPB", (index_on("EMPLEADO, CNSEMPB")),
    (cnsempb,         Text<12>)    // number of the plan; a text, and ordered as one
    (empleado,        Text<20>)
    (plantillapatron, Text<4>)
    (descripcion,     Text<40>)
    (f_ini,           Day)
    (f_fin,           Day)
    (estado,          Text<1>)
    (cdgcia,          Text<20>)
    (nrocontrato,     Text<20>)
    (cnsempbp,        int))

// Lines of the benefit plans.
KAVRO_TABLE(EmpcRow, "EMPC", (unique_key("EMPLEADO, CNSEMPB, CONCEPTO")),
    (empleado,  Text<20>)
    (cnsempb,   Text<12>)    // its plan (EMPB)
    (concepto,  Text<4>)
    (valor,     double)      // amount; of an indicator, its weight in percent
    (prioridad, int)
    (calculado, Text<1>)     // "1": the benefit is calculated
    (cond_per,  int)         // number of the period conditioner; 0 for none
    (valorliq,  double))     // amount last liquidated; of an indicator, its budget

// Allowances granted to employees.
KAVRO_TABLE(AxeRow, "AXE", (index_on("EMPLEADO, N_AUXILIO"), unique_key("N_AUXILIO")),
    (n_auxilio,      Text<12>)
    (empleado,       Text<20>)
    (auxilio,        Text<2>)     // allowance type (AXT)
    (f_ini,          Day)
    (f_fin,          Day)
    (monto,          double)      // total granted
    (cuota,          double)      // instalment
    (acumulado,      double)      // paid so far
    (regla,          Text<255>)
    (tp_auxilio,     Text<20>)
    (numero,         int)
    (cnsfct,         Text<40>)
    (idtercero,      Text<20>)
    (estadoaxe,      Text<20>)
    (comentario,     Text<255>)
    (usuario,        Text<30>)
    (festado,        Day)
    (formapago,      Text<1>)
    (documento,      Text<20>)
    (tipobenef,      Text<1>)
    (tasa,           double)
    (vlrmoneda,      double)
    (cuota_original, double)
    (tipo_nom,       Text<4>)
    (clase_nom,      Text<4>)
    (rel_laboral,    Text<20>)
    (rel_sindical,   Text<20>)
    (grupo,          Text<20>)
    (subgrupo,       Text<20>)
    (area,           Text<20>)
    (oficio,         Text<20>)
    (dpto,           Text<20>)
    (ccosto,         Text<20>)
    (cdg_ccf,        Text<4>)
    (ubicacion,      Text<20>)
    (nivel,          Text<20>)
    (seccion,        Text<20>)
    (suc_cia,        Text<20>)
    (clase_emp,      Text<20>)
    (division,       Text<20>)
    (subdivision,    Text<20>)
    (proyecto,       Text<20>)
    (producto,       Text<20>)
    (tp_contr,       Text<4>)
    (salmes,         double)
    (convenio,       Text<20>)
    (cptconvenio,    Text<30>)
    (cnsempz,        int)
    (institucion,    Text<20>)
    (estudio,        Text<12>)
    (semestre,       Text<2>)
    (porc_auxiilio,  double)
    (vlr_total,      double)
    (vlr_liqdef,     double)
    (puntajetot,     double)
    (observacion,    Text<254>)
    (cdgcia,         Text<20>)
    (nrocontrato,    Text<20>))

// Allowance types.
KAVRO_TABLE(AxtRow, "AXT", (index_on("AUXILIO")),
    (auxilio,      Text<2>)
    (descripcion,  Text<30>)
    (cond_per,     int)         // number of the period conditioner; 0 for none
    (concepto,     Text<4>)
    (ind_valor,    Text<1>)
    (valor,        double)
    (tipo_auxilio, Text<1>)
    (usuario,      Text<30>))

// clang-format on

}  // namespace kavro
