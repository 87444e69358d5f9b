// The concept keys that the policies of the novelties, daily pay and rest days read, each policy's with those of the
// routines that it calls.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// What the policies that pay days by their type share.
inline constexpr auto rest_days =
    joined_keys(policy, novelty_absences,
                key_names("AgrRestarRep", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "CptNoPag", "DiasVac", "HrsMin", "ModRep"));

// LQ003, reported novelties.
inline constexpr auto lq003 = joined_keys(
    policy, day31_control, novelty_absences, proportional_pay,
    key_names("AgrupBase", "AgrupPaga", "Agrup_SiPaga", "AhePorc", "AplFactorPag", "AUXILIO", "BusqBase", "CapMasInt",
              "CONTROLAXE", "CptBAS", "CptDiaRestar", "Cpto_Prest", "CtrFCambio", "DiasPagar", "DiasTope",
              "DiasVerificar", "DistriInteg", "FactorPag", "GrabaBase", "LIQ:MNJTERCERO", "LiqDistrib", "LiqIndv",
              "LiqReg", "LiqSoloAct", "MnjDiasIng", "MnjNeg", "NoPagAus", "Pm1Ps1", "PorcPag", "ProcNeg", "PropDTRV",
              "ProporAlPago", "Proporcional", "RestAmort", "RestInt", "RevCondic", "RevF_novedad", "RevisaVac",
              "SaldoModulo", "Sin31", "SinRmpto", "SumInformado", "TipAus", "TipCld", "TipoProp", "TopeProp",
              "Valorice", "ValoriceBAS", "Ver31Vac", "VerAusPrd"));

// LQ029, rest pay.
inline constexpr auto lq029 = joined_keys(rest_days, key_names("Agrup_Cpt_AC", "Agrup_Cpt_AH", "Campo_1", "LiqDef",
                                                               "Pm2Ps1", "Pm2Ps2", "Pm2Ps3", "Pm2Ps4", "Resta31"));

// LQ030, daily pay.
inline constexpr auto lq030 = joined_keys(
    proportional_pay, rest_days,
    key_names("AgrBAS", "AgrDomTrab", "AgrSustituye", "AgrupAPE", "AgrupLab", "AgrupLabor", "AgrupProp", "Agrup_Rsta",
              "Ajusta_BAS", "CnvPrest", "ContarLabor", "ControlSem", "ControlSemLab", "ControlSemPdS", "CptCond",
              "CPTDOM", "CptDomTrab", "CtlFAntg", "CtrolDia31", "CtrolIng", "DiaFcorte", "DiashabSem", "DiasHabSemA",
              "DiasLab", "DiasLabH", "DiasLabP", "DiasSem", "EstrucCNV", "FactorDomTrab", "FactorFes", "FctHora",
              "FecTiempo", "Grab_Cpt", "HorasCtl", "HrsDomSem", "HrsHabSem", "LiqSolHrs", "ManejaFcorte",
              "ManejaSemAnt", "ManejoRep", "MnjNpag", "Novedad_Ind", "N_Var_Per", "PorAgrupa", "Promedio",
              "Proporcional", "ProporSem", "RestaQue", "RestarAll", "RevCNV ", "RevFest", "Rev_Retiro", "SumVlrPen",
              "TipCld", "TipHrs", "TipoResta", "TiposdeDias", "TotCpt", "TumbarSD", "TumDomAPE", "ValidaAgrBAS"));

// LQ031, value per day.
inline constexpr auto lq031 =
    joined_keys(rest_days, key_names("AgrupAjuste", "AgrupBasico", "N_Var_Per", "Pm1Ps1", "ResVacTipDias", "TipoAjuste",
                                     "TipoSal", "TiposdeDias", "TpOrdinario"));

// LQ29N, proportional rest pay.
inline constexpr auto lq29n = joined_keys(
    rest_days, key_names("AgrupCtlDias", "AgrupProp", "Agrup_Rsta", "Ajusta_BAS", "AplicaFctE", "AplicaFctProp",
                         "CtlDias", "DiaFesCtl", "DiasCtlHrs", "Dia_D", "Dia_F", "FctCpt", "FctHora", "ManejoRep",
                         "MnjFra", "MnjNovRep", "PagIncap", "Promedio", "Proporcional", "RepSinProp", "Rev_Retiro",
                         "Rstbas", "TipHrs", "TipoResta", "TipRestar", "Tomar31"));

}  // namespace kavro::keys_read_by
