// The concept keys that the policies of ordinary pay read, each policy's with those of the routines that it calls.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// Paying a result's hours at the minimum wage and the rest under another concept.
inline constexpr auto minimum_wage_split = key_names("CptoRMin", "PagarSMin");

// LQ001, basic pay.
inline constexpr auto lq001 = joined_keys(
    policy, minimum_wage_split, novelty_absences, proportional_pay, sunday_control,
    key_names("AdiDia31", "AfecVarIng", "Agrup_Cpt_AC", "Agrup_Exced", "Agrup_PromHrs", "Agrup_PromVlr", "Agrup_Rst",
              "Agrup_Rsta", "AgrVac", "Agr_Cpt_Aus", "AntPerVac", "APEF_antg", "BusAusFeb", "Calendario",
              "CalExcedente", "CnvPrest", "CptDiaRestar", "CptoAdic", "CtlFReg_R", "CtrFCambio", "CtrolReg",
              "DescFact_Prest", "DiaRestar", "DiasLabReg", "DsctaHrsAntes", "EstrucCNV", "Factor_Sal", "FctlContr",
              "FecTiempo", "ForZa_bas_pen", "HcpRestar", "HrsDia", "HrsLiq", "Ine:SoloDiasFeb", "manejofeb", "MnjNpag",
              "MnjPrimLiq", "No_Restar", "NpagRep", "N_Var_Per", "PagaCompleto", "PagPrdComp", "PagSiempre", "Pm1Ps1",
              "Pm1Ps2", "Pm1Ps3", "Pm1Ps4", "Pm1Ps5", "Pm2Ps1", "Pm2Ps4", "PropDTRV", "RespNovRep", "RespNovRepR",
              "RestarPorDia", "RevCNV", "REVfebrero", "RevisaDiasLabReg", "SiempFeb", "SumdiaFPrd", "Tope", "UsaHor",
              "VacPar", "VacPrimLiq", "ValidaAgrVac", "VcmtoCtr", "VerDomingo", "VerFeb_fantg", "Ve_vac"));

// LQ002, hour valuation.
inline constexpr auto lq002 = joined_keys(
    policy, affiliation_percentage, job_salary, minimum_wage_cap, minimum_wage_split, novelty_absences,
    proportional_pay,
    key_names("AgrupEMPMD", "AgrupEMPMM", "AgrupFLEX", "AgrupTopeHrs", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "Agrup_Cpt_RE",
              "AplicaFact", "AplicaFlexible", "Asociacion", "Base", "BaseOrigen", "CalcuLabor", "CptDiaRestar",
              "CptHEF", "CptIPC", "CptIPE", "CptoASE", "CPTOTP", "CtlMinimo", "CtrFCambio", "DiasAcu", "Factor1",
              "FactorAdc", "FactorBH", "FACT_PRES", "Fcambio", "FFinAcu", "FIniAcu", "HrsMes", "LabPorSalHrs",
              "LiqIndv", "LiqSiempre", "MesCal", "MnjDiasIng", "MnjNpag", "MnjOFact", "MNJTOPE", "MnjVlrFijo",
              "NoPagHrs", "NroMeses", "N_Var_Trab", "OperFacts", "PagFraccion", "Plus", "Pm1Ps1", "Pm1Ps2", "ProcNeg",
              "Promedio", "PropDTRV", "Proporcional", "Reliquida", "RevF_novedad", "RevJorn", "Saloficio", "SoloAcu",
              "SoloMinimo", "SumaCupo", "TipAus", "TipBase", "TipCld", "TipProm", "TipSalFlex", "TOPE", "TopeAus",
              "TpBase", "TpCalcCupo", "TpFactor2", "TPTOPE", "Turno", "ValorFijo", "VerAusPrd", "VlrFijo", "VlrMinimo",
              "VlrPrdAnt", "Vlr_1", "Vlr_2"));

// LQ037, novelty hours.
inline constexpr auto lq037 = joined_keys(policy, key_names("CptBAS", "LiqIndv", "PorNovedad", "ValoriceBAS"));

// LQ056, prestational part.
inline constexpr auto lq056 =
    joined_keys(policy, key_names("Agrup_Cpt_AC", "Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "TipCal", "TpFACT_PRES"));

// What LQ002 reads of the concepts that it gathers, whatever their own policy.
inline constexpr auto lq002_of_other_concepts = key_names("SumaCupo");

}  // namespace kavro::keys_read_by
