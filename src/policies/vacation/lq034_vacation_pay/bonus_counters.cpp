// What the choice of records tells the vacation bonus LQ035. The counters add up over all the employee's concepts.

#include <algorithm>

#include "policies/vacation/lq034_vacation_pay/vacation_pay.hpp"
#include "shared/tables/leave.hpp"

namespace kavro::vacation::lq034_vacation_pay {
namespace {

// A later part of an ordinary vacation: the first part had the bonus.
bool is_later_part(const VacRow& vac) { return vac.cns > 1 && vac.indiad.blank(); }

// Counts a vacation, with PrimaxPrd "S". From the year CtrolAno on its days count too; before it, the year does.
void sumarprd_vac(const Routine& policy, const VacRow& vac) {
    Globals& glo = policy.glo;
    if (!policy.keys.text<4>("PrimaxPrd").is("S")) return;

    const auto control_year = policy.keys.text<4>("CtrolAno");
    if (!control_year.blank() && vac.estado == "1") {
        if (vac.ano >= control_year.number()) {
            glo.vacesp += vac.ind_dinero == "1" ? positive_or(vac.dias_din, vac.dias_vac) : vac.dias_vac;
        } else if (vac.cns == 1 && vac.indiad.blank()) {
            glo.vacpcom += 1;
        }
    }
    if (!is_later_part(vac)) glo.nvactom += 1;
    policy.trace(" SUMARPRD_VAC GLO:NVacTom ", glo.nvactom, " GLO:VacEsp ", glo.vacesp, " GLO:VacPCom ", glo.vacpcom);
}

}  // namespace

bool is_paid_by_period(const Keys& keys, const VacRow& vac) {
    return keys.text<4>("VacPar") == "S" || vac.tipo_pag.is("S");
}

bool vac_par(const Routine& policy, const VacRow& vac) {
    const bool already_booked = is_paid_by_period(policy.keys, vac) && vac.estado != "1";
    const bool begins_now =
        already_booked ? vac.dias_t == vac.dias_vac && vac.f_sal_r >= policy.glo.f_inicial : vac.dias_t == 0;
    if (begins_now) sumarprd_vac(policy, vac);
    return begins_now && !is_later_part(vac);
}

void rev_ant(const Routine& policy, const VacRow& vac, bool is_due) {
    Globals& glo = policy.glo;
    const auto falls_due = [&](Day day, double days_left) {
        if (!period_days(policy.ctx).holds(day)) return;
        glo.vacextcump = 1;
        glo.diasvacext = whole(glo.diasvacext + days_left);
        glo.cnsvacext = vac.cnsvac;
        policy.trace(" REV_ANT loc:F_Cump ", day, " GLO:DiasVacExt ", glo.diasvacext);
    };

    const auto pagcump = policy.keys.text<4>("PagCump");
    if (pagcump.is("FL")) {
        falls_due(vac.flimite, std::max(vac.dias_p - vac.dias_t - vac.dias_vac, 0.0));
    } else if (pagcump.is("CF") && !is_due) {
        falls_due(anniversary(vac.f_sal_p, vac.f_sal_p.year() + 1), vac.dias_p - vac.dias_t);
    }
}

}  // namespace kavro::vacation::lq034_vacation_pay
