// The payrolls' periods, and working time.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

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
