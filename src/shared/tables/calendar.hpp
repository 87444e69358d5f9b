// Payrolls, their periods, and working time.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Payroll classes: their vacation and bonus entitlements.
KAVRO_TABLE(CnmRow, "CNM", (unique_key("CLASE_NOM")),
    (clase_nom,   Text<4>)
    (descripcion, Text<30>)
    (dias_vac,    double)      // vacation days
    (prim_vac,    double)      // days of vacation bonus
    (tp_prim,     Text<1>)     // type of the vacation bonus
    (dias_p_serv, double)      // days of service bonus
    (tipo_p_serv, Text<1>)     // type of the service bonus
    (clase_antg,  Text<2>)     // class of the seniority table (TAG)
    (bas_pen_v,   Text<1>)     // "S": basic pay up to a vacation is not paid ahead
    (n_per,       int)
    (tp_prgvac,   Text<1>)
    (apartir,     Text<4>))

// Payrolls: each pair of a type and a class.
KAVRO_TABLE(NomRow, "NOM", (unique_key("TIPO_NOM, CLASE_NOM")),
    (tipo_nom,     Text<4>)
    (clase_nom,    Text<4>)
    (descripcion,  Text<30>)
    (banco,        Text<4>)
    (sucursal,     Text<20>)
    (cuenta,       Text<15>)
    (transaccion,  Text<2>)
    (calendario,   Text<1>)     // kind of calendar by which days are counted
    (tope_min_chq, double)
    (cpt_nom,      Text<1>)
    (apl_aju,      Text<1>)
    (plt_slr,      Text<5>)
    (rot_ofc,      Text<1>)
    (rot_cco,      Text<1>)
    (cdgcia,       Text<20>)
    (pltbas,       Text<5>)
    (mnd_patron,   Text<3>)     // currency of the payroll
    (redondeo,     Text<1>)     // rounding code
    (otramnd,      int)         // set when other currencies are in use
    (tipotasa,     Text<1>)     // kind of exchange rate
    (logo,         Text<254>)
    (nit,          Text<20>)
    (razon_social, Text<100>)
    (ind_dias,     int))

// The payroll calendar: one row for each period.
KAVRO_TABLE(CprRow, "CPR", (unique_key("TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO")),
    (tipo_nom,       Text<4>)
    (clase_nom,      Text<4>)
    (ano,            Text<4>)     // four digits
    (mes,            Text<2>)     // two digits
    (periodo,        Text<2>)     // two digits
    (descripcion,    Text<30>)
    (mensaje,        Text<150>)
    (f_ini,          Day)
    (f_fin,          Day)
    (mes_contable,   Text<2>)     // accounting month
    (f_cierre,       DateTime)    // closing day
    (con_per_01,     Text<2>)     // period conditioners 1 to 10; one holds when not blank
    (con_per_02,     Text<2>)
    (con_per_03,     Text<2>)
    (con_per_04,     Text<2>)
    (con_per_05,     Text<2>)
    (con_per_06,     Text<2>)
    (con_per_07,     Text<2>)
    (con_per_08,     Text<2>)
    (con_per_09,     Text<2>)
    (con_per_10,     Text<2>)
    (var_per_01,     double)      // period variables 1 to 10
    (var_per_02,     double)
    (var_per_03,     double)
    (var_per_04,     double)
    (var_per_05,     double)
    (var_per_06,     double)
    (var_per_07,     double)
    (var_per_08,     double)
    (var_per_09,     double)
    (var_per_10,     double)
    (estado,         Text<1>)
    (tipoperiodo,    Text<1>)     // blank for an ordinary period
    (tipoliq,        Text<1>)
    (fechatasa,      Day)
    (fch_ini_tur,    Day)
    (fch_fin_tur,    Day)
    (d_p,            double)
    (d_n,            double)
    (estado_tur,     Text<1>)
    (dividemesctble, Text<1>)
    (cdgcia,         Text<20>)
    (ind_unifica,    Text<1>)
    (ano_unif,       Text<4>)
    (mes_unif,       Text<2>)
    (periodo_unif,   Text<2>))

// Non-working days of each calendar class.
KAVRO_TABLE(DnhRow, "DNH", (unique_key("CLASE, F_NOHABIL")),
    (clase,      Text<2>)
    (f_nohabil,  Day)         // the day
    (clase_dia,  Text<1>)     // its day type
    (ind_fest,   Text<1>)     // holiday mark
    (ind_hrsdia, Text<1>)
    (horasdias,  double))

// Schedules: the hours of each concept on each type of day.
KAVRO_TABLE(HcpRow, "HCP", (unique_key("HORARIO, CLASE_DIA, CONCEPTO")),
    (horario,       Text<4>)
    (clase_dia,     Text<1>)     // day type
    (concepto,      Text<4>)
    (horas,         double)
    (hor_vlr,       Text<1>)
    (h_ini,         int)
    (h_fin,         int)
    (politica,      Text<8>)
    (dcto_alim,     double)
    (prioridad,     int)
    (grupocptos,    Text<10>)
    (nonegociable,  Text<1>)
    (cns,           int)
    (respetahini,   Text<1>)
    (respetahfin,   Text<1>)
    (sumaordinario, Text<1>))

// Shifts of an employee in a period. Of several rows, the one with the lowest CNS counts.
KAVRO_TABLE(NtuRow, "NTU", (index_on("EMPLEADO, ANO, MES, PERIODO, CNS")),
    (empleado,     Text<20>)
    (ano,          Text<4>)
    (mes,          Text<2>)
    (periodo,      Text<2>)
    (cns,          int)
    (ccosto,       Text<20>)
    (n_p_cco,      int)
    (turno,        Text<4>)
    (horario,      Text<4>)     // schedule (HCP)
    (n_p_tur,      int)
    (oficio,       Text<20>)
    (n_p_ofi,      int)
    (estado,       Text<1>)
    (apellido,     Text<160>)
    (f_p_liq,      Day)
    (concepto,     Text<4>)
    (clase_dia,    Text<2>)
    (horas,        double)
    (valor,        double)
    (tipo_nom,     Text<4>)
    (clase_nom,    Text<4>)
    (rel_laboral,  Text<20>)
    (rel_sindical, Text<20>)
    (grupo,        Text<20>)
    (subgrupo,     Text<20>)
    (area,         Text<20>)
    (dpto,         Text<20>)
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
    (convenio,     Text<20>)
    (cptconvenio,  Text<30>)
    (cnsempz,      int)
    (cdgcia,       Text<20>)
    (nrocontrato,  Text<20>))

// clang-format on

}  // namespace kavro
