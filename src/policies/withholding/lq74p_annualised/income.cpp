// The income that is taxed, under all the person's codes.

#include <algorithm>

#include "policies/common/alias_totals.hpp"
#include "policies/withholding/lq74p_annualised/annualised.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/totals.hpp"

namespace kavro::withholding {

// What other employers have paid counts, but is not projected.
double AnnualisedWithholding::total_income() const {
    const double own = earned("Agrup_Cpt_AC");
    if (calculation == Calculation::credits) return own;

    const double projected = own > 0 && days_paid > 0 && days_to_come > 0 ? own / days_paid * days_to_come : 0;
    const double elsewhere = earned("Agrup_Cpt_BA");
    trace(" WDeveng$ ", own, " WDevPry$ ", projected, " WDevotr$ ", elsewhere);
    return (calculation == Calculation::months ? 0 : own) + elsewhere + projected;
}

// A grouping to date, this period included.
double AnnualisedWithholding::earned(Key grouping) const {
    const Text<4> code = keys.grouping(grouping);
    if (code.blank()) return 0;
    return vosk::o_baselq(ctx, code) + baselqalias(ctx, trace, code) + paid_between(code, dates_so_far());
}

double AnnualisedWithholding::paid_between(std::string_view grouping, Span dates) const {
    if (is_blank(grouping)) return 0;
    return vosk::o_salpro(ctx, grouping, dates.from, dates.to) + salproalias(ctx, trace, grouping, dates);
}

// The month or the year, up to the period's end.
Span AnnualisedWithholding::dates_so_far() const {
    const bool monthly = calculation == Calculation::monthly_table || calculation == Calculation::credits;
    return {monthly ? glo.f_i : year_start, glo.f_final};
}

// The profit shares paid during this employment, which come off the base.
double AnnualisedWithholding::utilidades() const {
    const Span dates{std::max(day_key("FIniAcuUt"), emp.f_antiguedad), day_key("FFinAcuUt")};
    return paid_between(keys.grouping("Agrup_Cpt_UT"), dates);
}

}  // namespace kavro::withholding
