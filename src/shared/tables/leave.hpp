// Days not worked: vacations, absences and incapacities.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// Vacations, taken in time or in money.
KAVRO_TABLE(VacRow, "VAC", (index_on("EMPLEADO, F_SAL_R"), unique_key("EMPLEADO, ANO, CNS")),
    (cnsvac,          Serial)
    (empleado,        Text<20>)
    (ano,             int)         // year in which they were earned
    (cns,             int)         // number within that year, from 1
    (dpto,            Unused<Text<20>>)
    (f_sal_p,         Day)         // planned departure
    (f_reg_p,         Day)         // planned return
    (ind_vac,         Unused<Text<1>>)
    (dias_vac,        double)      // days in time
    (f_sal_r,         Day)         // actual departure
    (f_reg_r,         Day)         // actual return: the first day back at work
    (dias_dinero,     Unused<double>)
    (dias_p,          double)      // days pending
    (dias_t,          double)      // days already taken
    (estado,          Text<1>)     // "1" to be paid; "2" and "3" paid; blank is ignored
    (apellido,        Unused<Text<160>>)
    (ind_susp,        Unused<Text<1>>)
    (susp,            Text<1>)     // "1": suspended
    (dias_susp,       Unused<double>)
    (f_is,            Unused<Day>)
    (f_fs,            Unused<Day>)
    (ind_dinero,      Text<1>)     // "1": paid in money
    (dias_din,        double)      // days in money
    (f_id,            Day)         // first day of the span in money
    (f_fd,            Day)         // last day of the span in money
    (vlr_cons,        Unused<double>)
    (f_boleta,        Unused<Day>)
    (clase,           Text<4>)
    (f_liq,           Day)
    (nro_rel,         Unused<Text<12>>)
    (indper,          Text<1>)     // "1": bound to the pay period ANOP, MESP, PRDP
    (anop,            Text<4>)
    (mesp,            Text<2>)
    (prdp,            Text<2>)
    (fsalr,           Day)
    (fregr,           Unused<Day>)
    (indadic,         Text<1>)     // "1": an extra vacation
    (tipo_nom,        Text<4>)
    (clase_nom,       Text<4>)
    (rel_laboral,     Unused<Text<20>>)
    (rel_sindical,    Unused<Text<20>>)
    (grupo,           Unused<Text<20>>)
    (subgrupo,        Unused<Text<20>>)
    (area,            Unused<Text<20>>)
    (oficio,          Unused<Text<20>>)
    (ccosto,          Unused<Text<20>>)
    (cdg_ccf,         Unused<Text<4>>)
    (ubicacion,       Unused<Text<20>>)
    (nivel,           Unused<Text<20>>)
    (seccion,         Unused<Text<20>>)
    (suc_cia,         Unused<Text<20>>)
    (clase_emp,       Unused<Text<20>>)
    (division,        Unused<Text<20>>)
    (subdivision,     Unused<Text<20>>)
    (proyecto,        Unused<Text<20>>)
    (producto,        Unused<Text<20>>)
    (tp_contr,        Unused<Text<4>>)
    (indperadicional, Unused<Text<1>>)
    (indiad,          Text<1>)
    (flimite,         Day)
    (convenio,        Text<20>)
    (cptconvenio,     Unused<Text<30>>)
    (cnsempz,         int)
    (usuario,         Unused<Text<30>>)
    (fch_mdf,         Unused<DateTime>)
    (ano_paga,        Unused<Text<4>>)
    (mes_paga,        Unused<Text<2>>)
    (prd_paga,        Unused<Text<2>>)
    (nrocontrato,     Unused<Text<20>>)
    (cdgcia,          Unused<Text<20>>)
    (tipo_pag,        Text<1>)     // payment kind
    (sucursalama,     Unused<Text<20>>))

// Vacation classes, which replace the payroll class's entitlements when VSY.MNJ_VACAC is "E".
KAVRO_TABLE(TvaRow, "TVA", (unique_key("CLASE")),
    (clase,        Text<4>)
    (descripcion,  Text<30>)
    (dias_vac,     double)      // vacation days
    (prim_vac,     double)      // days of vacation bonus
    (tp_prim,      Text<1>)     // type of the vacation bonus
    (bas_pen_v,    Text<1>)     // "S": basic pay up to a vacation is not paid ahead
    (cpt_pag,      Text<4>)
    (cpto_prim,    Text<4>)
    (afect_auto,   Text<1>)
    (resta_basico, Text<1>)
    (mod_estado,   Text<1>)
    (n_per,        int)
    (tp_prgvac,    Text<1>)
    (apartir,      Text<4>))

// Absences. Each takes consecutive days from its start until its hours are used up.
KAVRO_TABLE(ApeRow, "APE", (index_on("EMPLEADO, F_INI")),
    (n_ausencia,   Unused<Text<12>>)
    (empleado,     Text<20>)
    (ausencia,     Text<2>)     // absence type (APT)
    (f_ini,        Day)
    (horas,        double)      // hours of the whole absence
    (area,         Unused<Text<20>>)
    (dpto,         Unused<Text<20>>)
    (acum_pag,     double)
    (nro_rel,      Unused<Text<12>>)
    (finir,        Unused<Day>)
    (tipo_nom,     Text<4>)
    (clase_nom,    Text<4>)
    (rel_laboral,  Unused<Text<20>>)
    (rel_sindical, Unused<Text<20>>)
    (grupo,        Unused<Text<20>>)
    (subgrupo,     Unused<Text<20>>)
    (oficio,       Unused<Text<20>>)
    (ccosto,       Unused<Text<20>>)
    (cdg_ccf,      Unused<Text<4>>)
    (ubicacion,    Unused<Text<20>>)
    (nivel,        Unused<Text<20>>)
    (seccion,      Unused<Text<20>>)
    (suc_cia,      Unused<Text<20>>)
    (clase_emp,    Unused<Text<20>>)
    (division,     Unused<Text<20>>)
    (subdivision,  Unused<Text<20>>)
    (proyecto,     Unused<Text<20>>)
    (producto,     Unused<Text<20>>)
    (tp_contr,     Unused<Text<4>>)
    (salmes,       Unused<double>)
    (convenio,     Text<20>)
    (cptconvenio,  Unused<Text<30>>)
    (cnsempz,      int)
    (motivo,       Unused<Text<255>>)
    (usuario,      Unused<Text<30>>)
    (cdgcia,       Unused<Text<20>>)
    (sucursalama,  Unused<Text<20>>)
    (nrocontrato,  Unused<Text<20>>)
    (fecha_final,  DateTime))

// Absence types.
KAVRO_TABLE(AptRow, "APT", (unique_key("AUSENCIA")),
    (ausencia,     Text<2>)
    (descripcion,  Text<30>)
    (forma_pago,   Text<1>)
    (resta_tiempo, Text<1>)     // "S": it is taken off the time of service
    (concepto,     Text<4>)
    (horario,      Text<1>)
    (tum_dom,      Text<1>)     // "S": it forfeits the Sunday
    (hor_dia,      double)
    (clase_dia,    Text<1>)
    (hor_bas,      double)
    (resta_basico, Text<1>)     // whether it is taken off the basic pay
    (clausula,     Text<1000>)
    (tipo,         Text<1>)
    (usuario,      Text<30>))

// Incapacities, both ends included.
KAVRO_TABLE(IneRow, "INE", (index_on("EMPLEADO, F_INI")),
    (empleado, Text<20>)
    (f_ini,    Day)
    (f_fin,    Day))

// clang-format on

}  // namespace kavro
