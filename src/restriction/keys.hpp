// The concept keys that the restrictions read.
#pragma once

#include "shared/parameters.hpp"

namespace kavro::keys_read_by {

// RCALL, the restriction call, with every restriction that it runs.
inline constexpr auto rcall =
    key_names("Debug", "Dias", "LiqFechas", "LiqVacPar", "N_Con_Per", "PagaSemaCaja", "Rt:AgrPagAnt", "Rt:Agrup_Cpt_BH",
              "Rt:Amortiza", "Rt:BusPrdVac", "Rt:CalcInt", "Rt:Cptok", "Rt:CtrolRegCon", "Rt:CtrolRegPrd",
              "Rt:Cuenta31", "RT:Debug", "Rt:DiasMin", "Rt:FraccDias", "Rt:Fraccion", "Rt:FraccionR", "Rt:LiqCond",
              "Rt:LiqPend", "Rt:MnjFraccion", "Rt:MnjFraccionR", "RT:MnjTipo_Pag", "Rt:NetoMes", "Rt:Nosuma",
              "RT:N_Dias", "RT:N_Veces", "Rt:Pagaprop", "Rt:PagSlrNPen", "Rt:PerComp", "Rt:Pm1", "Rt:Pm2", "Rt:Pm3",
              "Rt:Pm5", "Rt:PrdMes", "Rt:QuitaDia31", "Rt:QuitaDia31R", "Rt:RestNov", "Rt:RevMSP", "Rt:RsptNRep",
              "Rt:SemCaja", "Rt:TablaCAvac", "Rt:TablaIAvac", "Rt:TablaIRvac", "Rt:TipBase", "RT:TipCld",
              "Rt:TiposdeDias", "Rt:TpFecha", "Rt:TumBas_P", "Rt:VerFracciones", "Tabla");

}  // namespace kavro::keys_read_by
