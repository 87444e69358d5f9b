// The basic pay of the period in which the employee comes back from a vacation that is already paid.

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::ordinary::basic_pay {

void VacationHours::regreso() {
    days.var_sys();
    if (has_pending_days()) pay_until_departure(last_return_or_start());

    if (by_vector()) return counter.contar_vfec({glo.f_reg_r, glo.f_final});
    const bool pagarreg = !tail_was_paid();  // whether the tail is still owed
    trace(" LIQUIDAR_REGRESO PAGARREG# ", pagarreg, " GLO:F_REG_R ", glo.f_reg_r, " GLO:F_Final ", glo.f_final);
    if (pagarreg) liquidar_regreso();
}

// A vacation that lies wholly in this period may have been paid, tail and all, by a special period.
bool VacationHours::tail_was_paid() const {
    const bool wholly_inside = period().holds(glo.f_sal_r) && glo.f_reg_r <= glo.f_final;
    if (!wholly_inside || !is_ordinary_period() || !glo.verificavac.is("", "N")) return false;
    if (sheet.liq_vac_par == "S") return sheet.paga_completo.is("S");
    return sheet.paga_completo.blank() && keys.text<1>("CtrolReg") == "S";
}

void VacationHours::liquidar_regreso() {
    // When the tail's own days are checked, the absences found for the whole period are not subtracted as well.
    const auto revisa_dias = keys.text<4>("RevisaDiasLabReg");
    if (sheet.liq_vac_par == "S" && is_ordinary_period() && !revisa_dias.is("", "N")) sheet.w_hrs_bas = 0;
    if (!counts_by_30()) return pay_tail();

    // The days of a suspended vacation were worked after all.
    const Span tail{vac_sus() ? glo.f_sal_r : glo.f_reg_r, glo.f_final};
    days.dias_t_p = days_but_31sts(tail) - (revisa_dias.is("S") ? revisa_nov(tail) : 0);
    glo.w_hrs += days.hours();
    glo.w_hrs += manejofebrero_porvac();
    vedia31();
}

bool VacationHours::vac_sus() const {
    trace(" --VAC_SUS FILTRO VAC ", emp.empleado);
    bool suspended = false;
    for (const VacRow& vac : rows_of<VacRow>(ctx)) {
        trace(" VAC:F_SAL_R ", vac.f_sal_r, " VAC:F_REG_R ", vac.f_reg_r, " VAC:SUSP ", vac.susp);
        if (vac.susp == "1" && vac.f_reg_r > glo.f_inicial && vac.f_sal_r <= glo.f_final) suspended = true;
    }
    return suspended;
}

int VacationHours::revisa_nov(Span tail) const {
    const auto dias_lab_reg = keys.text<12>("DiasLabReg");
    const std::string_view working_types = dias_lab_reg.blank() ? "NDT" : dias_lab_reg.view();
    int not_worked = 0;
    for (const Day day : tail) {
        if (day.day() != 31 && vosk::o_diaslbnet(ctx, day, day, working_types) == 0) ++not_worked;
    }
    return not_worked;
}

// The 30-day calendar would pay nothing for that day. With AdiDia31 it is the one day that the period pays.
void VacationHours::vedia31() {
    if (days.dias_t_p > 0 || glo.f_reg_r.day() != 31 || !reaches_the_31st()) return;
    if (!keys.text<4>("AdiDia31").is("S")) return;
    glo.w_hrs = sheet.hrsdia;
    trace(" SUMA POR DIA 31 GLO:w_hrs ", glo.w_hrs);
}

// Whether the employee is still employed on the 31st that ends the month. Thirty days to pay end the period on the
// 30th, and he still is; a contract that expires on the 30th, or before, ends his employment there.
bool VacationHours::reaches_the_31st() const {
    const Day month_end = sheet.period.to;
    if (month_end.day() != 31 || glo.f_final < month_end - 1) return false;
    return glo.f_final >= month_end || !days.ends_at_expiry;
}

}  // namespace kavro::ordinary::basic_pay
