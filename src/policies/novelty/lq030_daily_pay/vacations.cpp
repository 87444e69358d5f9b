// How a vacation or a retirement moves the ends of the walk.

#include "policies/novelty/lq030_daily_pay/daily_pay.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"

namespace kavro::novelty::daily {

// Fits the walk to the current vacation. False when the employee is away the whole period.
bool DailyPay::glover_vac() {
    const bool basic_pending = glo.bas_pen_v == "S";  // the days before the departure are not paid with the vacation
    const bool leaves_by_end = glo.f_sal_r <= glo.f_final;
    switch (glo.w_vac) {
        case VacationState::away: return false;
        case VacationState::leaves:
            if (glo.tipoperiodo != "V") {
                if (!leaves_by_end && !basic_pending) walk_.to = glo.f_sal_r - 1;
            } else if (leaves_by_end && basic_pending) {
                walk_.from = glo.f_sal_r;
            } else if (leaves_by_end) {
                walk_.to = glo.f_sal_r - 1;
            }
            break;
        case VacationState::returns:
            if (vac_sus()
                || (glo.tipoperiodo.blank() && basic_pending && glo.f_sal_r > glo.f_inicial && leaves_by_end)) {
                walk_.from = glo.f_inicial;
            } else if (glo.f_reg_r) {
                walk_.from = glo.f_reg_r;
            }
            break;
        case VacationState::returns_paid_ahead: walk_.from = glo.f_reg_r; break;
        default: break;
    }
    trace(" GLO:W_VAC ", glo.w_vac, " GLO:TIPOPERIODO ", glo.tipoperiodo, " GLO:BAS_PEN_V ", glo.bas_pen_v, " del ",
          walk_.from, " al ", walk_.to);
    return true;
}

// Whether a vacation that touches the period is suspended.
bool DailyPay::vac_sus() const {
    trace(" --VAC_SUS FILTRO VAC ", emp.empleado);
    bool suspended = false;
    for (const VacRow& vac : rows_of<VacRow>(ctx)) {
        trace("   inicia REVISAVAC VAC:ANO ", vac.ano, " VAC:SUSP ", vac.susp);
        if (vac.f_reg_r > glo.f_inicial && vac.f_sal_r <= glo.f_final && vac.susp == "1") suspended = true;
    }
    trace("   FINAL VAC_SUS LOC:SUSP ", suspended);
    return suspended;
}

// The walk ends on the retirement day, even one after the period.
void DailyPay::rev_retiro() {
    if (!keys.text<1>("Rev_Retiro").is("S") || !emp.estado.is("R") || !emp.f_retiro) return;
    walk_.to = emp.f_retiro;
    trace("Nuevas Fechas por Retiro ", walk_.from, " al ", walk_.to);
}

}  // namespace kavro::novelty::daily
