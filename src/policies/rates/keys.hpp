// The concept keys that the policies of rates, fixed values and deductions read, each policy's with those of the
// routines that it calls.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// LQ008, union dues.
inline constexpr auto lq008 =
    joined_keys(policy, job_salary,
                key_names("Agrup_Cpt_BA", "Agrup_Cpt_BH", "Cpto_Ajuest", "Cuota_eq", "DiaFin", "DiaIni", "Dias_Chg",
                          "DvPorcteq", "MesFin", "MesIni", "MnjSeccion", "Motivo", "OtroFactor", "Porct_eq",
                          "Por_Oficio", "Por_Promedio", "Vlr_Tope"));

// LQ011, per day value.
inline constexpr auto lq011 = joined_keys(
    policy, key_names("AgrComPag", "AgrDato", "AgrDispara", "AgrEmp", "AgrupAdi", "AgrupBase", "AgrupDia", "BuscaMes",
                      "CptAhorro", "CtlMinimo", "DiasDivDispara", "DiasLab", "DiasLabTab", "DiasNetos", "DiasVac",
                      "DisparaCPT", "DistCcosto", "EmpPrimLiq", "FPago", "LeeCcosto", "MinimoLegal", "MnjAgr",
                      "MnjHrsDispara", "MnjTope", "NroMinimo", "N_Var_Trab", "PorcMin", "PorcSal", "Suma31", "TABLAIMP",
                      "TipCld", "Tope", "TopeDia", "TopeSal", "TpDia", "TpDispara", "TpPorcSal", "VlrDef", "Vlrdia",
                      "VlrFijo", "VlrHrsDispara", "VlrMinimo", "VlrSub", "VlrTope"));

// LQ014, novelty hours.
inline constexpr auto lq014 = joined_keys(
    policy, minimum_wage_cap,
    key_names("AgrSalario", "Agrup_Cpt_AC", "Agrup_Cpt_BA", "Agrup_Cpt_PA", "AjustMin", "CptAdic", "CptAdicDom",
              "CptAdicRec", "CptExcento", "CptGrabable", "FactorDom", "FactorRec", "FACT_PRES", "FijoPorc", "LiqIndiv",
              "MnjTope", "SinHrs", "TablaImp", "TipoDia", "TpBase", "TpTope", "TpValor", "Turno", "ValorFijo",
              "ValorFijoB", "ValorFijoC", "VerGrabable", "VerVlrAdic", "VlrTope"),
    // Read with the keys of the grouped modes, though only the reported mode, which does not read it, would post by it.
    key_names("VlrAdic"));

// LQ016, worker value.
inline constexpr auto lq016 =
    joined_keys(policy, key_names("AgrupPaga", "AptLegVol", "Capacitacion", "ClaseTImp", "CtaBcoG", "Divisor",
                                  "EMVvariable", "Experiencia", "FormaPago", "NVarMinimo", "NVarTopFMI", "N_Var_Trab",
                                  "PorcCapacitacion", "Porcexperiencia", "TipoProp", "TipVar", "titulo",
                                  "topeCapacitacion", "topeexperiencia", "TopeMax", "TopeMin", "VarFijo"));

// LQ018, conditioned value.
inline constexpr auto lq018 = joined_keys(policy, key_names("Rel_Laboral", "Turno"));

// LQ021, range rate.
inline constexpr auto lq021 = joined_keys(
    policy, key_names("Agrup_Cpt_AC", "Agrup_Cpt_AH", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "N_Var_Sys", "N_Var_Trab",
                      "Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "Por_Exceso", "Rel_Sindical", "Vlr_1", "Vlr_2"));

// LQ022, rate per hour.
inline constexpr auto lq022 = joined_keys(policy, key_names("Agrup_CPT_BH", "Vlr_1"));

// LQ027, garnishment.
inline constexpr auto lq027 = joined_keys(
    policy, minimum_wage_cap,
    key_names("AgrupTiempo", "AgrupVariable", "Agrup_Cpt_AC", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "Agrup_Cpt_DA",
              "Agrup_Emb", "Basico", "CptoDev", "MnjNoEmb", "NoEmbProp", "N_Var_Sys", "PerAnt", "Pm1Ps1", "PorcExcEmb",
              "PorcExcEmb2", "PorcVariable", "TiempoTope", "TopeNoEmb", "Vlr_1", "Vlr_2", "Vlr_3"));

// LQ072, factor hours.
inline constexpr auto lq072 = joined_keys(policy, novelty_absences, key_names("Campo_1"));

// LQ085, chosen base.
inline constexpr auto lq085 =
    joined_keys(policy, minimum_wage_cap,
                key_names("AgrupBase", "AgrupBaseACU", "AgrupEmp", "Asociacion", "BaseCCO", "CptAsociacion",
                          "CptExcento", "CptGrabable", "Factor", "FACT_PRES", "MnjAgrupEmp", "NSalTope2", "Operacion",
                          "Tipbase", "TipoTope", "TopeMin", "VerGrabable"));

// LQ093, advances.
inline constexpr auto lq093 = joined_keys(
    policy, key_names("AgrBase", "AgrComPag", "AgrDispara", "AgrPagPer", "AgrupAnticipos", "AgrupDAnticipos",
                      "CalculaHRS", "CtlMinimo", "DiasLab", "N_Var_Per", "RespetarNVN", "TipoCPT", "VlrMinimo"));

// LQ094, extra savings.
inline constexpr auto lq094 =
    joined_keys(policy, key_names("AbonoCalc", "CalAporteAdc", "CptAdic", "FactorCal", "GenCalcAd", "Operacion",
                                  "PorOtrMnd", "PrcMax", "TablaImp", "TipAbono", "TipCalcAbono", "TipoVarAbono"));

}  // namespace kavro::keys_read_by
