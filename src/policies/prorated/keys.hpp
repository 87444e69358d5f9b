// The concept keys that the policies of the transport allowance, associations and benefits read, each policy's with
// those of the routines that it calls.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// Rules that the transport allowances, the associations and the benefits share.
inline constexpr auto family_rules = joined_keys(
    policy, key_names("Agrup_NPag", "BusIncPrdAnt", "CptNPag", "Pm1Ps1", "Pm1Ps2", "TipodeDiasInc", "TiposdeDias"));

// Prorating a value by the days of the period.
inline constexpr auto day_proration =
    joined_keys(family_rules, novelty_absences,
                key_names("CtrolIng", "MnjSalario", "QuitarSabados", "RftePromResto", "TipoDiasRest", "topeInc",
                          "TpOrdinario", "TpReportado", "VerificaConper"));

// LQ010, benefits.
inline constexpr auto lq010 = joined_keys(
    affiliation_percentage, day_proration, minimum_wage_cap,
    key_names("AgrDia31", "AgrSalario", "Agrup_Cpt_BH", "AplicFactIgu", "BaseDia31", "CptDia31", "CptEMPC",
              "CptGrabado", "Ctl_Ing", "DiasLabReg", "Factor", "FACT_PRES", "MnjDia31", "MnjNovRep", "MnjTope",
              "RestAusIncVac", "Revisames", "RftePromedio", "TopeHrs", "TpTope", "TpVlrEMPC", "TpVlrFijo"));

// LQ012, association.
inline constexpr auto lq012 = joined_keys(
    day31_control, day_proration, minimum_wage_cap, novelty_adjustment,
    key_names("AgrupAusencias", "AgrupFLEX", "AgrupHrs", "AgrupPago", "AgrupVlr", "AgrupVlr2", "AgrupVlrDed",
              "AgrupVlrDed2", "Agrup_Base", "Agrup_Cpt_AC", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "Asociacion", "BscPrdAntes",
              "BuscaPriLiq", "Campo_2", "CptAsoEQ", "CptDedu", "CptGrabado", "CptNGra", "CptoVol", "Ctl_Ing",
              "Ctl_IngDiv", "CtrolTope", "FACT_PRES", "ForzaFinMes", "Liq:RsptaVlr", "MnjDiaTNM", "MnjNovRep",
              "NnvPenComp", "Nro_dias", "NSalTopeBase", "OtraBase", "OtroCpt", "OtroCpto", "PorcFLEX", "PorcFlexible",
              "PorTope", "PromHrs", "Proporcional", "RestAusIncVac", "RestVacEmp", "Revisames", "RftePromedio",
              "TablaPorc", "Tbc:NSalTopeGrab", "Tiempo", "TipBase", "TipCld", "TipDed", "TipoCpt", "TipoCUOTA",
              "TipoTiempo", "TipoTopeGrab", "Tipo_Dia", "TipTopBase", "TopDed", "Tope", "TpCtlAus", "TpVlrFijo",
              "Turno", "VlrFijo", "Vlr_1"));

// LQ026, transport allowance.
inline constexpr auto lq026 =
    joined_keys(family_rules, minimum_wage_cap,
                key_names("AgrPromedio", "AgrPromedioNVN", "Agrup_Cpt_BH", "BaseCtl", "Ctl_min", "DiasLab", "N_Var_Sys",
                          "TpBaseCtl", "TpBaseLq", "TpPromedio", "VlrTope"));

// LQ26A, extended allowance.
inline constexpr auto lq26a = joined_keys(
    day31_control, family_rules, minimum_wage_cap, novelty_absences, sunday_control,
    key_names("AgrRestaBas", "AgrupDom", "AgrupEmp", "AgrupLicencias", "AgrupNVN", "AgrupTope", "AgrupVac",
              "Agrup_Cpt_AC", "Agrup_Cpt_BH", "Agrup_Cpt_BV", "Agrup_Cpt_HB", "Agrup_Dias", "Agrup_Extr", "Agrup_Min",
              "Agrup_Rel", "Agrup_Sctl", "Agrup_Tiempo", "AplicaFactor", "AplicaFactSalpro", "Base_mes", "BuscaPriLiq",
              "BuscaVac", "CptAso", "CptOtro", "CptOtroSubsidio", "Cpto_dev", "CptReportado", "CtlBase_tope",
              "CtlDiasMes", "CTLINGMA", "CtlVlrPagado", "Ctl_min", "Dato_Dias", "Dato_Min", "Dato_Sctl", "Dato_Tiempo",
              "DesDiasCom", "DiasAntes", "DiasLab", "DiasMes", "DiasNetos", "Diastll", "DiasVac", "Divisor",
              "DivisorDIAS", "EmpAsociacion", "GrbHoras", "HRSVacFact", "LiqESSO", "MnjDiasLab", "MnjDiaTNM",
              "MNJFEBRERO", "MnjNpag", "N_Var_Per", "N_Var_Sys", "OtroSubsidio", "PagaDia31", "Paga_Dias", "Paga_Mes",
              "Paga_min", "Paga_Tiempo", "PagEnVac", "PorcSub", "ProporFact", "PropVac", "ProyJorn", "ProyTope",
              "RedondeoBase", "Reliquida", "RestaApe", "RestaBas", "RestaTemporal", "RevLqNeg", "SiempDias",
              "Tiempoigual", "TiempoTope", "TipCld", "TipRel", "TipSalTop", "TopeHorasRL", "TopeMax", "TpOrdinario",
              "TpPago", "TpPromedio", "TpTope", "TpVlrAux", "TumDom", "VerDomingo", "VerificaConper", "VerSalBas",
              "Ver_tope_Salarios", "VlrAgrupEmp", "VlrAuxilio", "VlrTope", "Vlr_Sub"));

}  // namespace kavro::keys_read_by
