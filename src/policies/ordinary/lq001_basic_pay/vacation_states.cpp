// The hours of the period by vacation state. The days of the vacation itself are the vacation policies' to pay.

#include <algorithm>

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"

namespace kavro::ordinary::basic_pay {

void VacationHours::ve_vac() {
    const bool heeds_vacations = !keys.text<4>("Ve_vac").is("N");
    if (heeds_vacations) {
        if (emp.ind_p_liq == "1") days.dias_t_p = tnm.dias_p;
        if (!counts_by_30()) days.dias_t_p = glo.f_final - glo.f_inicial + 1;
    }
    if (tracing()) {
        trace(" INICIA VE_VAC GLO:W_VAC ", glo.w_vac, " PagaCompleto ", sheet.paga_completo, " GLO:w_hrs ", glo.w_hrs,
              " SiempFeb ", keys.text<4>("SiempFeb"), " GLO:BAS_PEN_V ", glo.bas_pen_v, " LOC:Calendario ",
              sheet.calendario, " dias_t_P$ ", days.dias_t_p, " GLO:F_SAL_R ", glo.f_sal_r, " GLO:F_REG_R ",
              glo.f_reg_r, " CtlFReg_R ", keys.text<4>("CtlFReg_R"));
    }

    if (heeds_vacations && glo.w_vac != VacationState::none) {
        pay_around_vacations();
    } else {
        days.var_sys();
        glo.w_hrs = days.hours();
    }
    trace(" fin vE_VAC GLO:W_VAC ", glo.w_vac, " GLO:w_hrs ", glo.w_hrs);
}

void VacationHours::pay_around_vacations() {
    if (by_vector()) counter.prepare();
    glo.w_hrs = 0;
    for_each_segment([&] {
        veglo_w_vac();
        trace(" Tramo GLO:W_VAC ", glo.w_vac, " GLO:F_SAL_R ", glo.f_sal_r, " GLO:F_REG_R ", glo.f_reg_r, " GLO:w_hrs ",
              glo.w_hrs);
        f_reg_c = glo.f_reg_r;
        days.later_segment = true;
    });
}

void VacationHours::veglo_w_vac() {
    switch (glo.w_vac) {
        case VacationState::away: return envacaciones();
        case VacationState::leaves: return depart();
        case VacationState::returns: return regreso();
        case VacationState::leaves_paid: return sale4();
        case VacationState::returns_paid_ahead: return pagarcolasalida();
        case VacationState::late: return vacaatrasadas();
        default: return;
    }
}

void VacationHours::envacaciones() {
    if (has_pending_days()) {
        pay_until_departure(glo.f_inicial);
        trace("Horas Ordinario pendiente cuando esta en Vacaciones ", glo.w_hrs);
    }
    if (sheet.vac_par == "S" && (basic_stays_pending() || glo.cpagpervac.is("S"))) {
        glo.w_hrs += revfebrero_porvac(*this);
    }
}

void VacationHours::sale4() {
    if (glo.f_sal_r <= glo.f_inicial) return;
    // Unless the system says "E", days beyond the period are paid now as well.
    const Day last = vsy.s_sys_12 == "E" ? std::min(glo.f_sal_r - 1, glo.f_final) : glo.f_sal_r - 1;
    if (by_vector()) return counter.contar_vfec({glo.f_inicial, last});

    pay_days(days_between(glo.f_inicial, last) + 1);
    if (counts_by_30()) glo.w_hrs += revfebrero_porvac(*this);
}

void VacationHours::pagarcolasalida() {
    if (sheet.paga_completo.is("S")) return;
    if (by_vector()) {
        counter.contar_vfec(is_vacation_period() ? Span{glo.f_sal_r, f_reg_r_o - 1}
                                                 : Span{std::max(glo.f_reg_r, f_reg_r_o), glo.f_final});
        // From now on a departure of this employee adds nothing, in his later concepts too.
        if (glo.w_hrs > 0) ctx.w_vacx = VacationState::returns_paid_ahead;
    } else {
        pay_tail();
        if (counts_by_30()) {
            days.manejofeb();
            pay_days(days.diasfeb);
        }
    }
    trace(" FIN PAGARCOLASALIDA Horas por Vacaciones SalIO EN PRD ANTERIORES ", glo.w_hrs);
}

// The days of a late vacation were paid as basic pay at the time, and are taken back now that they are paid as
// vacation.
void VacationHours::vacaatrasadas() {
    days.dias_t_p = tnm.dias_p;
    days.var_sys();
    if (is_vacation_period() && !sheet.paga_completo.is("S")) return;

    pay_whole_period();
    if (keys.text<4>("PagSiempre").is("S")) return;

    const double taken = by_vector() ? counter.contar_vfecdisfrutados({glo.f_sal_r, glo.f_reg_r})
                                     : days_between(glo.f_sal_r, glo.f_reg_r) * sheet.hrsdia;
    glo.w_hrs = std::max(glo.w_hrs - taken, 0.0);
    trace("Horas Basico por Vacaciones ATRASADAS ", glo.w_hrs, " DDisfrutados$ ",
          by_vector() ? taken : divide(taken, sheet.hrsdia));
}

// The days from one date to the eve of another, on the concept's calendar.
int VacationHours::days_between(Day from, Day to) const {
    return counts_by_30() ? commercial_difference(from, to) : to - from;
}

void VacationHours::pay_whole_period() {
    if (by_vector()) return counter.contar_vfec(period());
    glo.w_hrs += days.hours();
}

// A single vacation counts from the period's start, and the day vector from where the caller says.
void VacationHours::pay_until_departure(Day vector_from) {
    if (by_vector()) return counter.contar_vfec({vector_from, glo.f_sal_r});
    pay_days(days_between(glo.f_inicial, glo.f_sal_r));
}

// From the return of a single vacation to the period's end, both included.
void VacationHours::pay_tail() {
    pay_days(counts_by_30() ? days_but_31sts({glo.f_reg_r, glo.f_final}) : glo.f_final - glo.f_reg_r + 1);
}

// Whether the period has days before a departure that the vacation's liquidation left unpaid.
bool VacationHours::has_pending_days() const {
    return basic_stays_pending() && glo.f_inicial < glo.f_sal_r && glo.f_sal_r <= glo.f_final;
}

}  // namespace kavro::ordinary::basic_pay
