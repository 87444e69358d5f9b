// The concept keys that the run reads for every concept, whatever its policy.
#pragma once

#include "policies/common/keys.hpp"

namespace kavro::keys_read_by {

// The run, for every concept: the concept loop's filters and what the novelties' loading obeys.
inline constexpr auto the_run =
    joined_keys(wanted_affiliation,
                key_names("Agrdistribuirhsl", "Cptdistribuirhsl", "CptoBono", "Debug", "FactorCpt", "ForzaNormal",
                          "HcpAusFraccion", "Hcpnegativos", "HcpRelacion", "HcpRestar", "HcpRestar_F", "HcpRptaEnvio",
                          "HcpVac", "Liq:DescMin", "LIQ:NOVREPORIG", "LIQ:SUERTE", "Lqe:LiqNov", "MnjSoloPag",
                          "NPagCptoA", "NPagCptoD", "NPagCptoN", "NPagCptoV", "NvnSinCnv", "N_Con_Per", "Origen",
                          "PagVac", "Politica", "PROMPRORRATEO", "REDONDEO", "RftePromedio", "SoloNVN", "SoloPag",
                          "TopeDiario", "TURNO", "VAC:DIA31", "ValidaAcum", "ValidaCptos", "Vux:CptoPrimVac"));

}  // namespace kavro::keys_read_by
