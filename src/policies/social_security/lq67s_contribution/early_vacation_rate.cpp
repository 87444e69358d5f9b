// A vacation that began before the end of March 2020 contributes at a rate that is lower by the key PorcentAnt.

#include "policies/social_security/lq67s_contribution/contribution.hpp"

namespace kavro::social_security {
namespace {

// TALORA_FRACCION: the days up to the cut-off of each vacation whose successor is paid in another period. None when
// there is no such vacation.
std::optional<int> talora_fraccion(std::vector<Leave> leaves, Day cut_off) {
    std::ranges::stable_sort(leaves, {}, &Leave::f_sal_r);
    std::optional<int> days;
    const Leave* previous = nullptr;
    for (const Leave& leave : leaves) {
        if (previous != nullptr) {
            if (leave.paid_in.blank()) continue;
            if (leave.paid_in != previous->paid_in && previous->f_sal_r <= cut_off) {
                days = days.value_or(0) + (std::min(previous->f_reg_r, cut_off) - previous->f_sal_r + 1);
            }
        }
        previous = &leave;
    }
    return days;
}

}  // namespace

void rutina_talora(const Step& step) {
    if (step.vvac <= 0) return;
    const double porcentant = step.keys.number("PorcentAnt") / 10'000;
    if (porcentant <= 0) return;
    if (step.w_dias <= 0) {
        step.trace_always(" Error rutina_Talora vvac$ ", step.vvac, " SIN W_DIAS$ ");
        return;
    }

    const Day cut_off = Day::of(2020, 3, step.commercial_calendar() ? 30 : 31);
    const Day leaves = step.vacation.f_sal_r;
    if (!leaves || leaves >= std::min(cut_off, step.glo.f_i)) return;

    if (const auto days = talora_fraccion(step.vacation.locqvac, cut_off)) step.vvac = step.vvac * *days / step.w_dias;
    add_contribution(step.glo, -step.vvac * porcentant);
    step.trace(" PorcentAnt ", porcentant, " VVac$ ", step.vvac, " w_vlr_liq$ ", step.glo.w_vlr_liq);
}

}  // namespace kavro::social_security
