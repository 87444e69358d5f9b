// Two further groupings that join the bases once these have been projected.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {

// Its name notwithstanding, this part is added before the cap, which cuts it like any other.
void basesintope(const Step& step) {
    double w_base_stope = step.month_total(step.keys.grouping("Agrup_Cpt_ST"));
    if (w_base_stope <= 0) return;
    if (step.keys.text<4>("STal100") != "S") w_base_stope = step.reduced(w_base_stope);
    step.add_to_bases(w_base_stope);
    step.sheet.basesal += w_base_stope;
    step.trace(" w_Base_STope$ ", w_base_stope, " w_Base_T$ ", step.w_base_t);
}

// With "S" and "SF" the other base is added a second time, and taken off once again before the cap. So "S" without a
// grouping, which adds nothing, takes the month's salary off the bases.
void otrabase(const Step& step) {
    const auto adicsal = step.keys.text<5>("AdicSal");
    if (!adicsal.is("S", "RSV", "CF", "SF")) return;
    const Text<4> grouping = step.keys.grouping("AgrupOtraBase");
    double& other = step.sheet.otrabase;

    if (adicsal.is("RSV")) {
        other = step.reduced(vosk::o_baselq(step.ctx, grouping));
        step.add_to_bases(other);
    } else if (adicsal.is("CF")) {
        other = step.reduced(step.month_total(grouping));
        step.add_to_bases(other);
    } else if (adicsal.is("SF")) {
        other = step.month_total(grouping);
        step.add_to_bases(2 * other);
    } else if (grouping.blank()) {
        other = step.month_salary();
    } else {
        const double first = step.reduced(step.month_total(grouping));
        other = step.reduced(first);
        step.add_to_bases(first + other);
    }
    step.trace(" AdicSal ", adicsal, " LOC:OTRABASE ", other, " w_Base_T$ ", step.w_base_t);
}

}  // namespace kavro::social_security
