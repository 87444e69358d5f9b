/*
 * Turns the codes of two keys into the enums that the withholding steps switch on. Each function
 * ends in a fallback, so an unknown code raises no error but selects by_position or table_base.
 */
#include "policies/withholding/lq074_labour_income/codes.hpp"

namespace kavro::withholding {

// Several switches on Spread have a default that leaves the amount whole, so a new value added
// here needs its case in each of them.
Spread spread_of(const Text<4>& code, bool extended) {
    if (code.is("PC")) return Spread::by_periods;
    if (code.is("S")) return Spread::by_hours;
    if (code.is("MC")) return Spread::by_hours_closed;
    if (code.is("PR")) return Spread::by_hours_first;
    if (code.is("C")) return Spread::by_month_hours;
    if (code.is("P")) return Spread::whole_for_table;
    if (code.is("M")) return Spread::whole;
    if (code.is("X")) return Spread::none;
    if (extended && code.is("P2")) return Spread::by_hours_twice;
    if (extended && code.is("MP")) return Spread::by_all_hours;
    if (extended && code.is("PM")) return Spread::by_all_hours_once;
    return Spread::by_position;
}

Projection projection_of(const Text<4>& code, bool extended) {
    if (code.is("N")) return Projection::none;
    if (code.is("ME")) return Projection::open_month;
    if (extended && code.is("MT")) return Projection::with_health;
    if (extended && code.is("P1")) return Projection::table_open_month;
    if (extended && code.is("MP", "PM")) return Projection::table_every_period;
    return Projection::table_base;
}

}  // namespace kavro::withholding
