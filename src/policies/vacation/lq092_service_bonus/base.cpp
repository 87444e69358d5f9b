// The base of the bonus: the average salary, or what the key TpPrima puts in its place.

#include <algorithm>

#include "policies/vacation/average_salary.hpp"
#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq092_service_bonus/service_bonus.hpp"
#include "vosk/averages.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq092);

namespace kavro::vacation::lq092_service_bonus {

// False when a range table excludes the employee.
bool ServiceBonus::set_base() {
    const auto type = keys.text<4>("TpPrima");
    const double fixed_value = keys.number("VlrFijo");

    if (type.is("V")) {  // Dias_Pag is a value
        base_ = 1;
    } else if (type.is("P")) {  // the same in hundredths, within the limits
        base_ = 1;
        days_to_pay_ /= 100;
        tope(0);
    } else if (type.is("VF")) {  // a fixed value for each day to pay
        base_ = fixed_value;
    } else if (type.is("F")) {  // a fixed value, by the days worked
        base_ = fixed_value;
        days_to_pay_ = 1;
    } else if (type.is("R")) {  // a fixed value, whole
        base_ = fixed_value;
        days_to_pay_ = days_worked_ = period_days_ = 1;
    } else if (type.is("TS")) {  // as "VF", for those whose average is within the limits
        take_average();
        tope(base_);
        if (base_ > 0) base_ = fixed_value;
    } else if (type.is("T")) {  // a range table, by what a grouping paid in the period
        return tablaimptos(paid_in_period(keys.grouping("Agrup_Cpt_AC"), vosk::Total::values));
    } else {
        take_average();
        base_ += consolidacion();
        tope(0);
        return tablaimptos(0);
    }
    return true;
}

void ServiceBonus::take_average() {
    base_ = vosk::o_promsal(ctx, average_keys());
    days_of_the_average_ = glo.qgcig;
}

AverageKeys ServiceBonus::average_keys() const {
    AverageKeys average = average_keys_in_basis_points(*this);
    if (average.clasesal.blank()) average.clasesal = "D";
    average.diaschgsal = keys.whole("Dias_Chg_Sal");
    average.vlr_exceso = keys.number("Vlr_Exceso");
    average.fechabsv = Day{keys.whole("FechaBsv")};

    average.f_fin = average_end_;
    average.extf_fin = extra_average_end_;
    average.diaslrprm = average_days_;
    average.tipcld = average_calendar();
    average.diasause = keys.text<5>("TipAu").is("SN") ? 0 : absence_days_;  // "SN" spares the average
    review_days(average);
    return average;
}

// Fits the windows of the average to the days worked: the extra grouping's divisor is never more than them, and the
// windows are never shorter. REVEXT_DIV "S" and "F" do so for everyone, and "A" gives all the average's own days.
void ServiceBonus::review_days(AverageKeys& average) const {
    const auto fit_to = [&](double days) {
        average.ext_div = std::min(average.ext_div, days);
        average.diasbsv = std::max(average.diasbsv, whole(days));
    };
    const auto review = keys.text<5>("REVEXT_DIV");
    if (review.is("S", "F")) fit_to(keys.text<5>("TipAu").is("SN") ? days_before_absences_ : days_worked_);
    if (review.is("A")) average.ext_div = average.diasbsv = average.diaslrprm;

    if (recounted_) {
        if (review.is("F")) average.diasbsv = std::max(average.diasbsv, whole(days_before_absences_));
        average.diaslrprm = std::max(average.diaslrprm, whole(days_worked_));
        fit_to(days_worked_);
    }
    average.ext_div = positive_or(average.ext_div, average.diaslrprm);
    average.diasbsv = positive_or(average.diasbsv, average.diaslrprm);
}

Text<1> ServiceBonus::average_calendar() const {
    const auto own = keys.text<1>("TipCldProm");
    return own.blank() ? tipcld(*this) : own;
}

}  // namespace kavro::vacation::lq092_service_bonus
