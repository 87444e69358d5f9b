// The concept keys that the policies of social security read, each policy's with those of the routines that it calls.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// What the contribution policies share.
inline constexpr auto contribution_rules = joined_keys(policy, wanted_affiliation, key_names("Campo_2", "ForzVConPer"));

// LQ067, simple contribution.
inline constexpr auto lq067 = joined_keys(
    contribution_rules,
    key_names("Agrup_Cpt_AC", "Agrup_Cpt_BA", "Campo_1", "n_var_sys", "Pm2Ps1", "TopeMax", "Vlr_1", "Vlr_2"));

// LQ081, by wage range.
inline constexpr auto lq081 =
    joined_keys(contribution_rules, key_names("Agrup_Cpt_AC", "Agrup_Cpt_BA", "Agrup_Cpt_BH", "BuscaMes", "N_Var_Sys",
                                              "Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "Pm1Ps4", "TopeMax", "Vlr_1", "Vlr_2"));

// LQ67S, contribution.
inline constexpr auto lq67s = joined_keys(
    contribution_rules,
    key_names("AdicSal", "AgrApeIBC", "AgrupEmpCtlMin", "AgrupOtraBase", "AgrupReintegro", "AgrupSubs", "Agrup_Cpt_AC",
              "Agrup_Cpt_BA", "Agrup_Cpt_BH", "Agrup_Cpt_BNS", "Agrup_cpt_Inc", "Agrup_Cpt_NS", "Agrup_Cpt_NS_INT",
              "Agrup_Cpt_ORD", "Agrup_Cpt_ST", "Agrup_Cpt_TIK", "Agrup_Cpt_VC", "Agrup_cpt_VTS", "AgrVACmsgte",
              "BaseAlias", "BaseFijaRst", "BaseIgPorc", "BaseNS", "BaseSalin", "BscVac_vect", "BusBasProy", "BuscaMes",
              "CambiaFechaIbc", "ComIng", "ControlIng", "CptReintegro", "CptSubst", "CptVACmsgte", "CtlIngreso",
              "CtlMinimo", "CtlMinimoIngr", "CtlMinNPag", "Ctrol31", "CtrolMinCom", "CtrolMinPrd", "CtrolMinSinFac",
              "CtrolMinVAC", "Dias_proy", "DivTope", "FactPresD25M", "FebreroenBas", "Flimite", "IndFondo", "IndVac",
              "MnjDiasVac", "MnjFeb", "MnjFndCuenta", "MnjVACmsgte", "NConPerFnd", "NoBaseAnt", "NroVarEMP",
              "NSSinFacPres", "N_Var_Sys", "PagAlias", "PagaVacDia31", "PagSalTip7", "PagVacMes", "Pm2Ps1",
              "PorcentAnt", "PorcNS", "PorcSubst", "ProyectaTope", "ProySalPriCPR", "RecalBasliq", "RecomponeDiasVac",
              "ReparteMinimo", "ReparteMinimoCPT", "RevSalTip7", "RstDiasVac", "Salfijo", "SINLIQRET", "STal100",
              "Suma1", "SumDiasVac", "TablaFndPen", "TablaPenEsp", "TABLASS", "Tbl_Adic", "TipAgrupEmp", "TipBaseInt",
              "TipProcNS", "TopeMax", "TopeMaxSal", "TopeMND_PAGO", "TopeMND_PATRON", "TopeOtraMoneda", "TopeTik",
              "TpProyecta", "VAC:DIA31", "ValidaTopEMP", "Val_APE_IBC", "VarEmp", "VarEMV", "VerDevol", "VeriBaseFnd",
              "VlrMinimo", "Vlr_1", "Vlr_2"));

// LQ67C, by cost centre. It hands an employee without cost centres over to LQ67S, whose keys hold its own.
inline constexpr auto lq67c = lq67s;

// LQ67T, projected month.
inline constexpr auto lq67t = joined_keys(
    contribution_rules, key_names("AgrupBasH", "AgrupBasV", "AgrupVST", "Agrup_Cpt_AC", "Agrup_Cpt_VC", "BuscaMes",
                                  "DiasMes", "IndVac", "N_Var_Sys", "RstDias", "VerDevol", "Vlr_1", "Vlr_2"));

}  // namespace kavro::keys_read_by
