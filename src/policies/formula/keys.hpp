// The concept keys that the policies of the general formula read, each policy's with those of the routines that it
// calls.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// LQ090, general formula.
inline constexpr auto lq090 = joined_keys(
    policy, novelty_adjustment,
    key_names("AgrRestar", "AgrupBasico", "AgrupDisHEXT", "AgrupDisORD", "AgrupDistribuir", "AgrupEmp", "AgrupHrsDed",
              "AgrupHrsPag", "AgrupNovedades", "AgrupPaga", "AgrupPagaDiv", "AgrupVlrPag", "Agrup_Cpt_AC",
              "Agrup_Cpt_AH", "Agrup_Cpt_AN", "Agrup_Cpt_AU", "Agrup_Cpt_BH", "Agrup_Cpt_BON", "Agrup_Cpt_BsV",
              "Agrup_Cpt_DED", "Agrup_Cpt_Min", "Agrup_Cpt_NS", "Agrup_Cpt_Pag", "Agrup_Cpt_PagM", "Agrup_Cpt_PagT",
              "Agrup_Cpt_Pry", "Agrup_Cpt_Tra", "Agrup_Cpt_VAC", "Agrup_PromHrs", "Agrup_PromVlr", "AplicFactJor",
              "Asociacion", "Asociacion2", "Calendario", "ClaseSal", "CptAsociacion", "CptAsociacion2", "CptDev",
              "CptDevMin", "CptDevPr1", "CptDevPr2", "CptDevTra", "CptoNoGrav", "CptoPago", "Cpt_Min", "Cpt_Pro1",
              "Cpt_Pro2", "Cpt_Tra", "CtrolHrsMes", "DiasBsV", "DiasLab", "DiasLabR", "DiasMenos", "DiasPry",
              "Dias_Acu", "Dias_antg", "Dias_Chg_Sal", "Distribuir", "Divisor", "ExtF_fin", "Ext_Agrup", "Ext_APlic",
              "Ext_dias", "Ext_Div", "Ext_Fte", "Factor", "FactorInv", "Factor_Bsv", "FactPrest", "Fact_Base",
              "FechaBsV", "Ff_Au", "FinMes", "Fi_Au", "F_FinAcu", "F_IniAcu", "HrsDiv", "HrsFijo", "HrsLiq", "HrsProp",
              "INDDATO1", "INDDATO2", "INDDATO3", "Indice", "Liq:PorcIgual", "LiqHrs", "MnjAgrupEmp", "MnjSalInt",
              "NDiasLab", "NPagCptO", "NroVarTim", "N_Pag_sub", "N_Var_Sys", "Operacion", "OtroCpt", "OtroCpt2",
              "OtroCpt3", "OtroPorcentaje", "Pag31", "PagarSub", "PagoMes", "PorcDed", "Porcentaje", "PorcExc",
              "PorcNS", "PorcSal", "Por_Exceso", "ProcNeg", "RedondeoB", "RespetarNVN", "RestRelSin", "RevDTRV",
              "RevPorOfi", "SalExc", "ServicioIBC", "SumeHrsPagant", "TablaAntg", "TABLAIMP", "TablaImpto", "TipAcu",
              "TipAu", "TipCld", "TipDias", "TipDMenos", "TipoCpt", "TipoCpt2", "TipoCpt3", "TipoCptDev", "TiposdeDias",
              "Tipo_Cpt", "Tipo_Prom", "Tipo_Sal", "tipProy", "Tipsalario", "TipVar", "Tope", "TopeAno", "TopeBon",
              "TopeExc", "TopeHoras", "TopeMax", "TopeMes", "TopeMin", "TopeSal", "TpBase", "TpCtrol", "TpFactor",
              "TpTope", "Tp_Fecha", "Tp_Prim", "VacIBC", "ValorFijo", "ValorMin", "VarDTR", "VarEMV", "VarEMV2",
              "Var_TopSub", "VlrFijo", "VlrInformado", "VlrSub", "Vlr_1"));

}  // namespace kavro::keys_read_by
