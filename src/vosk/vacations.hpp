// The vacation loader.
#pragma once

#include "shared/context.hpp"

namespace kavro::vosk {

// Works out the employee's vacation segments for glo.f_inicial..f_final: fills the segment queue GLOQVAC and its day
// vector, and sets glo.w_vac, f_sal_r, f_reg_r, ind_dinero, dias_vr and dias_din.
void o_vacaci(Context& ctx);

}  // namespace kavro::vosk
