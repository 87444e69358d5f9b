// Whether the bonus is paid to this employee in this period.

#include <algorithm>

#include "policies/common/integral_salary.hpp"
#include "policies/vacation/lq007_seniority_bonus/seniority_bonus.hpp"
#include "shared/vacation.hpp"
#include "vosk/totals.hpp"

namespace kavro::vacation::lq007_seniority_bonus {

bool SeniorityBonus::passes_controls() const {
    const auto vacation_control = keys.text<5>("CtrolVac");
    const auto payment_control = keys.text<5>("CtrolPag");
    trace(" CtrolVac ", vacation_control, " GLO:W_VAC ", glo.w_vac, " CtrolPag ", payment_control, " AgrupPag ",
          keys.text<5>("AgrupPag"));

    if (vacation_control == "S" && !ctrolvac()) {
        trace(" Concepto no Liquidado  por Ctrol de Vacaciones ");
    } else if (payment_control == "S" && !ctrolpag()) {
        trace(" Concepto no Liquidado  por Pago realizado en el mes ");
    } else if (npag()) {
        trace(" Concepto no Liquidado  por ", "S");
    } else {
        return passes_conditioner();
    }
    return false;
}

// Whether a vacation is paid in this period. The leave and return days are left alone.
bool SeniorityBonus::ctrolvac() const {
    trace(" CTROLVAC GLO:W_VAC ", glo.w_vac, " RECORDS(GLOQVAC) ", ctx.gloqvac.size());
    const auto leaves = [&](VacationState state) {
        trace(" CTROLVACACIONES GLO:W_VAC ", state, " SEGUIR# ", state == VacationState::leaves);
        return state == VacationState::leaves;
    };
    const bool passes = glo.w_vac == VacationState::several
                          ? std::ranges::any_of(ctx.gloqvac, leaves, &VacationSegment::w_vac)
                          : leaves(glo.w_vac);
    trace(" FINAL CTROLVAC GLO:W_VAC ", glo.w_vac, " SEGUIR# ", passes);
    return passes;
}

// False when an earlier period of the month paid the grouping AgrupPag.
bool SeniorityBonus::ctrolpag() const {
    const auto grouping = keys.text<5>("AgrupPag");
    trace(" CTROLPAG CtrolPag ", "S", " AgrupPag ", grouping);
    if (grouping.blank()) return true;

    const double paid = vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f);
    trace(" Valor pago actual ", paid, " Agrupacion ", grouping, " GLO:F_I ", glo.f_i, " GLO:F_F ", glo.f_f);
    return paid <= 0;
}

// The key's table, else the payroll class's, else the one that the concept names as its range table.
bool SeniorityBonus::choose_table() {
    const auto own = keys.text<4>("TablaAntg");
    table_ = own.blank() ? glo.clase_antg : Text<2>{own};
    if (table_.blank()) table_ = tbc.tabla;
    trace(" Tabla de Antiguedad ", table_, " conper# ", n_con_per > 0, " TablaAntg ", own, " Tabla ", tbc.tabla);
    if (table_.blank()) trace.missing_setting(" No liquidado por Tabla de Antiguedad ");
    return !table_.blank();
}

// Pm2Ps1 "S": the bonus waits for a vacation, in time or in money.
bool SeniorityBonus::verificapagoprima() {
    if (keys.text<1>("Pm2Ps1") != "S") return true;
    paid_with_vacation_ = any_segment([&] { return glo.ind_dinero == "1" || glo.w_vac == VacationState::leaves; });
    trace(" Paga A Vacaciones ", paid_with_vacation_);
    return paid_with_vacation_;
}

// Pm2Ps3 "I" pays only integral salaries and "T" all; otherwise they are left out.
bool SeniorityBonus::fits_salary_kind() const {
    const auto who = keys.text<1>("Pm2Ps3");
    const bool integral = has_integral_salary(ctx);
    if (who.is("T") || who.is("I") == integral) return true;
    trace(integral ? " no Liquidado por Integral " : " no Liquidado por No Integral ");
    return false;
}

}  // namespace kavro::vacation::lq007_seniority_bonus
