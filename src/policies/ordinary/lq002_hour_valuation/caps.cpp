// The limits on a group's result, which the key MNJTOPE chooses. They work on the result registers.

#include <algorithm>

#include "policies/common/minimum_wage_cap.hpp"
#include "policies/common/proportional_pay.hpp"
#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/totals.hpp"

namespace kavro::ordinary::hour_valuation {

void HourValuation::tope() {
    const auto kind = keys.text<1>("MNJTOPE");
    if (kind.is("V")) {
        controlesalminimos();
    } else if (kind.is("L")) {
        pay_by_salary_range();
    } else if (kind.is("S") && glo.w_vlr_liq > 0) {
        if (keys.text<4>("TPTOPE").is("H")) {
            topehrsnpag();
        } else {
            siguetopehoras();
        }
    }
}

// A result above the ceiling is not cut down to it: it is not paid at all.
void HourValuation::controlesalminimos() const {
    const double ceiling = tope_salarios(ctx, trace);
    trace(" VlrTop$ ", ceiling, " GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    if (ceiling > 0 && exceeds(glo.w_vlr_liq, ceiling)) glo.w_vlr_liq = glo.w_hrs_liq = 0;
}

// The result is paid only when the employee has built up as many hours in a grouping, since he joined.
void HourValuation::topehrsnpag() const {
    const auto grouping = keys.text<20>("AgrupTopeHrs");
    if (grouping.blank()) return;

    const double earlier = vosk::o_salpro(ctx, grouping, emp.f_antiguedad, glo.f_f, vosk::Total::hours);
    const double now = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
    trace(" W_HrsTopeAcu$ ", earlier, " W_HrsTopeLQ$ ", now, " W_HrsTopeT$ ", earlier + now);
    if (earlier + now < glo.w_hrs_liq) glo.w_vlr_liq = glo.w_hrs_liq = 0;
}

// Moves the hours above TOPE to the concept CPTOTP, at the same value an hour. It stores both parts, and leaves the
// registers with the moved hours and no value.
void HourValuation::siguetopehoras() {
    const double cap = keys.number("TOPE");
    const auto excess_concept = keys.text<4>("CPTOTP");
    const double hours = glo.w_hrs_liq;
    if (cap <= 0 || excess_concept.blank() || hours == 0) return;

    const auto scope = keys.text<4>("TPTOPE");
    if (!scope.is("G", "I", "")) {
        glo.w_vlr_liq = glo.w_hrs_liq = 0;
        return;
    }
    if (scope.is("G")) {
        glo.topehrs += hours;  // the employee's later concepts go on from this count
        trace(" GLO:TOPEHRS ", glo.topehrs, " TOPE ", cap);
    }
    const double counted = scope.is("G") ? glo.topehrs : hours;
    if (counted <= cap) return;

    const double hourly = glo.w_vlr_liq / hours;
    const auto store_part = [&](double part) {
        glo.w_hrs_liq = part;
        glo.w_vlr_liq = part * hourly;
        if (glo.w_vlr_liq > 0) store();
    };
    const double excess = std::min(counted - cap, hours);
    store_part(hours - excess);
    const OtherConcept other{ctx, excess_concept};
    store_part(excess);
    glo.w_vlr_liq = 0;
}

// A missing factor counts as 1 here, and from here on for the concept's other groups.
void HourValuation::pay_by_salary_range() {
    payment_factor_ = positive_or(payment_factor_, 1);
    additional_factor_ = positive_or(additional_factor_, 1);
    propor_bristen(ctx, trace, payment_factor_ * additional_factor_);
}

}  // namespace kavro::ordinary::hour_valuation
