// The days worked in the bonus period.

#include <algorithm>

#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq092_service_bonus/service_bonus.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/totals.hpp"

// Counts the days in two stages around the calculation of the base. count_days_worked runs first,
// because the average in the base reads the days and absences it leaves in the members.
// settle_days_worked may then replace the count, also with the days that the average itself
// reported. Hours paid under a grouping become days in take_days_from_hours in both stages.
KAVRO_KEYS_READ_HERE(lq092);

namespace kavro::vacation::lq092_service_bonus {

using vosk::Total;

// False when they earn no bonus.
bool ServiceBonus::count_days_worked() {
    if (emp.estado == "R") days_worked_ = 0;  // a retired employee keeps only his earlier employments
    if (keys.text<5>("DiasProp").is("A"))
        take_days_from_hours(paid_in_period(keys.text<21>("AgrDiasProp"), Total::hours));
    // Kept apart from days_worked_, because the windows of the average and caldiasT "C" need the
    // count before absences.
    days_before_absences_ = days_worked_ + earlier_employment_days_;

    absence_days_ = vosk::o_revape(ctx, keys.text<5>("TipAu").upper(), absence_window_.from, absence_window_.to,
                                   keys.grouping("Agrup_Cpt_AU"));
    // With 170 days, 10 from earlier employments and 15 absent, 165 remain. More absences than
    // days give 0, not a negative count.
    days_worked_ = std::max(days_before_absences_ - absence_days_, 0.0);
    trace(" DiaSinAus$ ", days_before_absences_, " DiaMulR$ ", earlier_employment_days_, " wDiaAus$ ", absence_days_);
    if (!passes_pensioner_cut_off()) return false;

    // The minimum is tested before the cap and the rounding to months below, so those may still
    // leave fewer days than it.
    const int minimum = keys.whole("Dias_Minimos");
    if (days_worked_ < minimum) {
        trace(" Empleado ", emp.empleado, " No Liquidado por dias minimos ", minimum, " Dias calculados ",
              days_worked_);
        return false;
    }
    if (!keys.text<4>("RespetaAntg").is("S")) days_worked_ = std::min<double>(days_worked_, period_days_);
    return !keys.text<5>("Meses_completos").is("S") || keep_whole_months();
}

// Drops the days of an unfinished month: 100 days become 90, and 29 become 0, which earns no
// bonus.
bool ServiceBonus::keep_whole_months() {
    days_worked_ = 30 * truncated(days_worked_ / 30);
    if (days_worked_ <= 0) trace("   3.x-.Dias de Prima en cero, no se calcula ");
    return days_worked_ > 0;
}

// The last word on the days, once the base is known. What these keys set is no longer capped at the period's days.
void ServiceBonus::settle_days_worked() {
    // The first test guards the dereference, since take_average fills the member and bases such as
    // "V" or "R" do not call it.
    if (days_of_the_average_ && keys.text<5>("Prs:CalculaDias").is("S")) days_worked_ = *days_of_the_average_;

    // Read after Prs:CalculaDias, so a mode given here wins over the days of the average.
    const auto mode = keys.text<4>("caldiasT");
    if (mode.is("C")) {
        days_worked_ = days_before_absences_;
    } else if (mode.is("S", "T")) {
        const auto grouping = keys.grouping("AgrupHrsTTL");
        const double of_this_run = mode.is("T") ? vosk::o_baselq(ctx, grouping, Total::hours) : 0;
        take_days_from_hours(paid_in_period(grouping, Total::hours) + of_this_run);
    } else if (mode.is("F")) {
        // Hundredths again: 1500 is 15 days.
        days_worked_ = keys.number("DiasFijo") / 100;
    }

    // The absence controls come last, so that they cancel the days whichever key set them.
    const bool any_absence_cancels = keys.text<4>("ControlAus") == "S" && absence_days_ > 0;
    const bool too_many_absences =
        keys.text<5>("ControlausAcu") == "S"
        && (exceeds_absence_limit("Agrup_Cpt_AUS1", "TopeAus1") || exceeds_absence_limit("Agrup_Cpt_AUS2", "TopeAus2"));
    if (any_absence_cancels || too_many_absences) days_worked_ = 0;
}

// Without hours the days stay.
void ServiceBonus::take_days_from_hours(double hours) {
    if (hours > 0) days_worked_ = divide(hours, tnm.hrs_dia);
}

// The limit is in hours; 0 is none.
bool ServiceBonus::exceeds_absence_limit(Key grouping, Key limit) const {
    const int hours = keys.whole(limit);
    // Reaching the limit is still allowed: with a limit of 40, 40 hours pass and 41 cancel the
    // bonus.
    return hours > 0 && paid_in_period(keys.text<21>(grouping), Total::hours) > hours;
}

double ServiceBonus::paid_in_period(std::string_view grouping, Total mode) const {
    return vosk::o_salpro(ctx, grouping, period_.from, period_.to, mode);
}

}  // namespace kavro::vacation::lq092_service_bonus
