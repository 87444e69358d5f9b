// The concept keys that the policies of the withholding tax read, each policy's with those of the routines that it
// calls.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// What the withholding policies share.
inline constexpr auto tax_policy = joined_keys(policy, key_names("PagAlias"));

// LQ074, labour income.
inline constexpr auto lq074 = joined_keys(
    tax_policy,
    key_names(
        "AgrBaseTiket", "AgrOtrosIngr", "AgrupCptAuxilio", "AGrupOtraBas", "AgrupRtfAsum", "AgrupTiket", "AgrupVarDep",
        "AgrupVarIcetex", "AgrupVarSal", "AgrupVarVivi", "Agrup_Cpt_Ded", "Agrup_Cpt_DedAPV", "Agrup_Cpt_DedF",
        "Agrup_Cpt_Exc", "Agrup_Cpt_Max", "Agrup_Cpt_Sal", "Agrup_Cpt_Sl", "Agrup_Tik", "Agrup_TikCT", "Agrup_TikST",
        "Agrup_VacDin", "AplicaResAnt", "BaseBasico", "BasLimApor", "BuscaMes", "BusHrsBas", "Campo_2", "CptAuxilio",
        "CptDevMax", "CptDevVarDep", "CptDevVarIcetex", "CptDevVarSal", "CptDevVarVivi", "CptoMaxAporte", "CptoPorc",
        "CptoProc1", "CptRtfAsum", "CptVac", "CptVarDep", "CptVarIcetex", "CptVarSal", "CptVarVivi", "Cpt_Rft",
        "Cpt_RftAnt", "Cpt_Tik", "Cpt_TikCT", "Cpt_TikST", "CtrolMinima", "CtrolTiket", "DedSalProc", "Ded_APV",
        "Ded_STp", "Ded_Top", "Ded_Top2", "DepApliTopF", "DepResAnt", "Dev_Tik", "Dev_TikCT", "Dev_TikST", "ExcAlMes",
        "ExcFijo", "Fact_Pres", "FinMesP2", "Grab_Ded", "Grab_DedAPV", "Grab_DedF", "Grab_Exento", "Grv_Bas", "Grv_Ext",
        "Grv_Leg", "Grv_Leg2", "Grv_Ord", "Grv_Ord2", "Grv_Sbr", "Grv_Sbr2", "HrsPagIgMes", "IndVac", "LiqBaseAlias",
        "ManejDeclar", "MeftRetMes", "MnjAnticipos", "MnjAPVObl", "MnjHrsPag", "MnjPm1Ps3", "MnjSobDif", "MnjTopExc",
        "OperTiket", "OtraBasProc1", "Pm1Ps1", "Pm1Ps2", "Pm1Ps3", "Pm1Ps4", "PorcDep", "Prc_APV", "Prf:VaribSldObl",
        "PRF:Vrb_dec", "PRF:Vrb_Dep", "PRF:Vrb_Emp", "PRF:Vrb_Icetex", "PRF:Vrb_Ing", "PRF:Vrb_Invest", "ProcDed",
        "ProyBasTab", "ProyDedCTop", "ProyectarRet", "ProyMes", "ProyRet", "ProyTopSExc", "REDONDEO", "RendonAbajo",
        "RentaExc", "ResumenCpt", "RetMinima", "RevMeft", "Sinvariables", "SoloProc1", "TipDed", "TipoBase", "TipoImp",
        "TipPorc", "TipValorDep", "TipVarSal", "TopDed", "TopDedAPV", "TopDedF", "TopDepAnual", "TopDepend", "TopeExc",
        "TopeIngr", "TopIcetex", "TopOblPr", "TopSalTiket", "TopSalud", "TopTiket", "TopVivienda", "TpprcObl",
        "VacenBase", "VarAlMes", "Vlr_2"));

// LQ74P, annualised.
inline constexpr auto lq74p = joined_keys(
    tax_policy, key_names("Agrup_Cpt_AC", "Agrup_Cpt_BA", "Agrup_Cpt_RT", "Agrup_Cpt_UT", "Deducbasica", "DiasPRd",
                          "DivMeses", "DivRftexiii", "FactorEdu", "FFinAcuUt", "FFinAno", "FIniAcuUt", "FIniAno",
                          "MnjRftexiii", "NroMeses", "PRF:Vrb_Cony", "PRF:Vrb_Depen", "PRF:Vrb_GastPer", "SumDiasPaga",
                          "TarifaCONY", "TarifaDEE", "TipCalc", "TipCld", "TipoImp"));

// LQ74A, the minimum withholding, shares the labour income's steps and their keys.
inline constexpr const auto& lq74a = lq074;

}  // namespace kavro::keys_read_by
