/*
 * Counts the Sundays that absences cost an employee in April 2024, each case changing one payroll
 * that starts without any. The helper takes its payroll by value, so the context it refers to
 * lives until the count returns.
 */
#include "policies/common/sunday_control.hpp"

#include "support/payroll.hpp"

namespace kavro::test {
namespace {

// The control knows ordinary days as type "N". April 2024 starts on a Monday.
Payroll weeks() { return monthly_payroll().set("VSY", {{"CLASE_DIA", "N"}}).concept_("1200", "LQ018"); }

int sundays_lost(Payroll payroll) {
    Context& ctx = payroll.context();
    ctx.tbc.concepto = "1200";
    return sundays_to_subtract(ctx, Tracer{ctx.trace}, {date("2024-04-01"), date("2024-04-30")}, 8, 1);
}

TEST(SundayControl, CountsTheSundaysOfWeeksThatFallShort) {
    EXPECT_EQ(sundays_lost(weeks()), 0);
    EXPECT_EQ(sundays_lost(weeks().hired("2024-04-03")), 0);
    // The 2nd and the 20th lie in different weeks, so each costs its own Sunday.
    EXPECT_EQ(sundays_lost(weeks().absence("2024-04-02", 8).absence("2024-04-20", 4)), 2);
    EXPECT_EQ(sundays_lost(weeks().absence("2024-04-02", 8).key("HorasCtl", 40)), 0);
}

TEST(SundayControl, LeavesOutASundayThatIsUnpaidOrAHoliday) {
    // The incapacity covers Sunday the 7th itself.
    EXPECT_EQ(sundays_lost(weeks().incapacity("2024-04-05", "2024-04-07")), 0);
    EXPECT_EQ(sundays_lost(weeks().absence("2024-04-02", 8).set("DNH", {{"IND_FEST", "S"}})), 0);
}

}  // namespace
}  // namespace kavro::test
