// The concept keys that the policies of vacation pay and bonuses read, each policy's with those of the routines that it
// calls.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// The keys that describe an average salary.
inline constexpr auto average_salary =
    key_names("Agrup_Cpt_AC", "Agrup_Cpt_AH", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "Agrup_Cpt_BsV", "Agrup_Cpt_Pry",
              "ClaseSal", "Debug", "DiasBsV", "DiasChgSal", "DiasMenos", "DiasPry", "ExtF_fin", "Ext_Agrup",
              "Ext_APlic", "Ext_dias", "Ext_Div", "Ext_Fte", "Factor_BsV", "Por_Exceso", "TipDMenos", "Tipo_Prom",
              "Tipo_Sal", "tipProy", "Var_TopSub", "VlrSub", "Vlr_Exceso");

// The days of service that a bonus counts.
inline constexpr auto service_days =
    key_names("Agrup_Cpt_AU", "Ff_Au", "Fi_Au", "TipAu", "TipCld", "TipCldEMR", "TodosEMR");

// The salaries at which vacations and bonuses are valued, other than the average.
inline constexpr auto salary_rules = joined_keys(
    service_days, key_names("FACTSALDem", "FACTSALNum", "Fact_Pres", "N_Var_Trab", "Rel_Sindical", "TopeSalarial"));

// The terms of a union relation.
inline constexpr auto union_terms =
    joined_keys(policy, key_names("Dias_Chg_Sal", "Dias_Minimos", "Dias_Pag", "F_Referencia", "F_Top_Acm", "F_Top_Pag",
                                  "Rel_Sindical", "Tipo_Sal"));

// LQ004, class service bonus.
inline constexpr auto lq004 = joined_keys(salary_rules, union_terms,
                                          key_names("Agrup_Cpt_AC", "Campo_2", "F_1", "F_2", "N_Var_Per", "N_Var_Sys",
                                                    "Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "Vlr_1", "Vlr_2"));

// LQ005, pay at current salary.
inline constexpr auto lq005 = joined_keys(policy, key_names("Divisor", "PagPriDinero", "PagVacDinero"));

// LQ006, vacation bonus.
inline constexpr auto lq006 =
    joined_keys(policy, salary_rules,
                key_names("Agrup_Cpt_AC", "Agrup_Cpt_AH", "Agrup_Cpt_BH", "Agrup_CtlAcu", "Dias_antg", "Dias_Minimos",
                          "Dias_Prima", "Dias_Vac", "Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "Pm1Ps4", "Pm2Ps1", "Pm2Ps3",
                          "Promedio", "Tbl_antg", "topeMin", "Tp_Prima", "Vlr_1", "Vlr_2"));

// LQ007, seniority bonus.
inline constexpr auto lq007 = joined_keys(
    policy, average_salary, salary_rules,
    key_names("AgrupBase", "AgrupPag", "AgrupPaga", "APlicaAu", "AusAfecCump", "BusCarTag", "CtrolPag", "CtrolVac",
              "DiasAno", "DiasFctAntg", "DiaSlrPrm", "Dias_antg", "FctInt", "FechaLim1", "FechaLim2", "F_finCA",
              "F_iniCA", "PagoQSgte", "Pm2Ps1", "Pm2Ps2", "Pm2Ps3", "PorFIngreso", "TablaAntg", "TablaAntg1",
              "TablaTope", "TipCalPrm", "Tipo_ctl", "TipPorc", "Tplimite", "Tp_Prim", "VerEMR"));

// LQ034, vacation pay.
inline constexpr auto lq034 = joined_keys(
    policy, average_salary, salary_rules,
    key_names("AgrAhorro", "Agrup_Cpt_AUPrim", "AplicFactJor", "AplicJornada", "Aplic_Fact", "BasicoCaus", "Calendario",
              "CptAhorro", "CptDia31", "CptIntAhorro", "CtrolAno", "CtrolFlexible", "CtrolReg", "DiasPagar", "Divisor",
              "GrbHrs", "MnjFeb", "OperacionDia", "OtroCpt", "PagaDiasT", "PagCump", "PagExtras", "PagPrDi",
              "PagPrimPVac", "PagSalInt", "PagVaDi", "Pm1Ps1", "Pm1Ps2", "PolEsp", "PrimaxPrd", "Promedio",
              "PVacConsOtrCpt", "RespFSalIni", "RevEnVac", "RevExtPrd", "SalRd", "Servicio", "TipAuPrim", "TipoBase",
              "TipoDia", "TipoPag", "TopeDiasPrim", "TpDia31", "UltPerCer", "VAC:DIA31", "VacAnticipos", "VacPar",
              "ValAusPrimV", "Valida31", "Valoriza", "Ver31Vac", "Vlr_1"));

// LQ035, full vacation bonus.
inline constexpr auto lq035 =
    joined_keys(policy, average_salary, salary_rules,
                key_names("AgrupCptDin", "AgrupCptVac", "AgrupDev", "AgrupDevPag", "AgrupPagHrs", "APlicaAu",
                          "BasicoCaus", "CtrolAno", "CtrolFAntig", "DiaSlrPrm", "DiasVacMin", "Dias_antg", "Dias_Max",
                          "Dias_Minimos", "Dias_Prima", "Dias_Vac", "Divisor", "FactorMin", "FechaConv", "ForzarVac",
                          "MnjAusencias", "PagaPrimS", "PagCump", "PagDin", "PagReg", "PagSolDis", "ReportaHrs",
                          "SalReemp", "SinPromedio", "TABLAIMP", "TABLA_IMP", "TAGTp_Prim", "Tbc:DiasDev", "Tbl_antg",
                          "TipoDiasprima", "TipoPromedio", "TopeMin", "TpDiasTabla", "Tp_Prima", "UltPerCer", "VLR1",
                          "VLR2", "VlrAdic", "VlrFijo", "Vlr_Prim", "Vux:CptoPrimVac"),
                // The periods that the replacement rule reads; no replacement row is limited by them.
                key_names("Vlr_1"));

// LQ051, pay with savings.
inline constexpr auto lq051 = joined_keys(
    policy, salary_rules,
    key_names("Agrup_Cpt_AC", "Campo_1", "Campo_2", "MnjFeb", "Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "SinFacPres", "Vlr_1"));

// LQ055, association bonus.
inline constexpr auto lq055 =
    joined_keys(policy, salary_rules, key_names("Campo_1", "Campo_2", "Dias_Antg", "Pm1Ps3", "Tipo_Sal", "VlrFijo"));

// LQ058, money days.
inline constexpr auto lq058 =
    joined_keys(policy, average_salary, salary_rules, key_names("Calendario", "Promedio", "TipoPromedio", "TipPorExc"));

// LQ079, average salary bonus.
inline constexpr auto lq079 =
    joined_keys(salary_rules, union_terms,
                key_names("Agrup_Cpt_AC", "Agrup_Cpt_AH", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "F_1", "F_2", "N_Var_Sys",
                          "Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "Pm1Ps4", "Por_Exceso", "Vlr_1", "Vlr_2"));

// LQ092, service bonus.
inline constexpr auto lq092 = joined_keys(
    policy, average_salary, salary_rules,
    key_names("AgrDiasProp", "Agrupconsolidado", "AgrupHrsTTL", "Agrup_Cpt_AUS1", "Agrup_Cpt_AUS2", "Agrup_Cpt_RlqP",
              "BusCarTag", "CalcMesFinACU", "caldiasT", "ControlAus", "ControlausAcu", "CPto_RLq", "CtrolDiasPr",
              "DiasFijo", "DiasProp", "DiasTope", "Dias_Acu", "Dias_antg", "Dias_Chg_Sal", "Dias_Minimos", "Dias_Pag",
              "Dias_Sem", "DivDias", "Fconsolidado", "FctlContr", "FechaBsv", "FechaTopRet", "Fecha_Corte",
              "Fecha_Corte2", "Ff_RlqP", "Fi_RlqP", "F_FinAcu", "F_FinSem", "F_INICTROL", "Grabdia", "Meses_completos",
              "MnjFechasInf", "Mnj_DiasTbl", "NroSalMin", "NSalTope", "PagDias_Acu", "PorcAplic", "Prs:CalculaDias",
              "Reliquida", "RespetaAntg", "REVEXT_DIV", "SalariosTope", "SalFijo", "TablaAntg", "TABLAIMP",
              "TABLAIMP_DIAS", "TipCldProm", "TopeAus1", "TopeAus2", "TopePrima", "TopeVlrRlq", "TpPrima", "TPTABLAIMP",
              "Tptope", "VcmtoCtr", "VerEMR", "VerificaRet", "VlrFijo"));

}  // namespace kavro::keys_read_by
