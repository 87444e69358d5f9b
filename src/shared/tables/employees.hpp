// The employee's master record.

#pragma once

#include "runtime/sql/table.hpp"

namespace kavro {

// clang-format off

// The employee master. The salary is not here but in HSL.
KAVRO_TABLE(EmpRow, "EMP", (unique_key("EMPLEADO")),
    (empleado,           Text<20>)
    (apellido,           Text<160>)
    (nombre,             Text<160>)
    (sexo,               Text<1>)
    (f_ingreso,          Day)         // hire date
    (f_antiguedad,       Day)         // day from which seniority counts
    (area,               Text<20>)
    (oficio,             Text<20>)    // job (OFI)
    (tipo_nom,           Text<4>)
    (clase_nom,          Text<4>)
    (turno,              Text<4>)     // shift
    (horario,            Text<4>)     // schedule (HCP)
    (rel_laboral,        Text<20>)    // labour relation; VSY.REL_SALIN means integral salary
    (rel_sindical,       Text<20>)    // union relation
    (grupo,              Text<20>)
    (subgrupo,           Text<20>)
    (procedimto,         Text<1>)     // withholding procedure, "1" or "2"
    (porc_rfte,          double)      // withholding percentage of procedure 2
    (docto_ident,        Text<20>)    // identity document
    (clase_docto,        Text<6>)
    (expedido_en,        Text<5>)
    (formapago,          Text<16>)
    (banco,              Text<4>)
    (sucursal,           Text<20>)
    (cta_bco,            Text<20>)
    (tipo_cta,           Text<1>)
    (prop_cta,           Text<1>)
    (banco_g,            Text<4>)     // with the next two, the second bank account
    (sucursal_g,         Text<20>)
    (cta_bco_g,          Text<20>)
    (dpto,               Text<20>)
    (ccosto,             Text<20>)    // cost centre
    (estado,             Text<1>)     // "R": retired
    (f_nace,             Day)
    (p_cargo,            int)
    (nro_hijos,          int)
    (f_retiro,           Day)         // retirement day
    (est_civil,          Text<2>)
    (f_ult_salar,        Day)         // day of the last salary change
    (ind_p_liq,          Text<1>)     // first-liquidation indicator
    (ind_retroact,       Text<1>)
    (ces_sigrav,         double)
    (ces_nograv,         double)
    (f_jubilado,         Day)         // day on which the pension began
    (tp_contr,           Text<4>)     // contract type (CTB)
    (f_vcmt_contr,       Day)         // day on which the contract expires
    (grupo_rh,           Text<3>)
    (f_ult_retiro,       Day)
    (f_vac,              Day)
    (fact_prest,         double)      // benefits factor of an integral salary
    (jornada,            Text<1>)     // working-day type (JOR)
    (n_hrs_p,            double)      // hours of a period
    (clase_vac,          Text<4>)     // vacation class (TVA)
    (tercero,            Text<20>)
    (dias_prueba,        int)         // days of the trial period
    (fch_l50,            Day)
    (cdg_ccf,            Text<4>)     // family compensation fund (CCF)
    (est_sbf,            Text<3>)
    (sld_ccf,            double)
    (direccion,          Text<60>)
    (telefono,           Text<35>)
    (extension,          Text<8>)
    (ciudad,             Text<5>)
    (barrio,             Text<20>)
    (libreta,            Text<15>)
    (distrito,           Text<20>)
    (clase,              Text<2>)
    (carnet_empr,        Text<1>)
    (ubicacion,          Text<20>)
    (nivel,              Text<20>)
    (seccion,            Text<20>)
    (suc_cia,            Text<20>)
    (var_tra_01,         double)      // worker variables 1 to 10
    (var_tra_02,         double)
    (var_tra_03,         double)
    (var_tra_04,         double)
    (var_tra_05,         double)
    (var_tra_06,         double)
    (var_tra_07,         double)
    (var_tra_08,         double)
    (var_tra_09,         double)
    (var_tra_10,         double)
    (cdgcia,             Text<20>)
    (ciudad_n,           Text<5>)
    (clase_emp,          Text<20>)
    (e_mail,             Text<255>)
    (celular,            Text<34>)
    (tele_ofc,           Text<35>)
    (dir_ofc,            Text<60>)
    (idempleadoor,       Text<20>)    // of an alias, the person's main employee code
    (nacionalidad,       Text<20>)
    (division,           Text<20>)
    (subdivision,        Text<20>)
    (proyecto,           Text<20>)
    (tipo_cotizante,     Text<20>)    // contributor type (TCOT)
    (ciudad_trabaja,     Text<5>)
    (producto,           Text<20>)
    (idprofesion,        int)
    (fingrvac,           Day)
    (jefe_inmediato,     Text<20>)
    (ind_arp,            Text<1>)
    (equipo,             Text<20>)
    (perfil,             Text<20>)
    (labor,              Text<20>)
    (celular2,           Text<34>)
    (e_mail2,            Text<255>)
    (est_act,            Text<20>)
    (usuario,            Text<30>)
    (cnshsl,             int)         // current salary row (HSL)
    (fch_mdf,            DateTime)
    (nrocontrato,        Text<20>)
    (cnscdoc,            int)
    (dv,                 Text<1>)
    (nivel_edu,          Text<20>)
    (estracto_socio_eco, Text<3>)
    (altoriesgopension,  int))

// clang-format on

}  // namespace kavro
