/*
 * Checks how absences, incapacities and vacations take days or hours from a span, and how the net
 * days combine them. Absences are measured in hours, 8 to a full day, while incapacities and
 * vacations run between dates. The day-type argument narrows a count to working days or Sundays,
 * and a blank one takes both. Vacation counts also depend on state that o_vacaci leaves in the
 * context.
 */
#include "support/payroll.hpp"
#include "vosk/vosk.hpp"

namespace kavro::vosk {
namespace {

using namespace test;

// April 2024 starts on a Monday; its Sundays are the 7th, 14th, 21st and 28th.
Day april(int day) { return Day::of(2024, 4, day); }

TEST(DaysNotWorked, AnAbsenceTakesConsecutiveDaysUntilItsHoursRunOut) {
    auto payroll = monthly_payroll().absence("2024-04-05", 28);  // Friday to Sunday, and half of Monday
    Context& ctx = payroll.context();
    EXPECT_EQ(o_rstaus(ctx, april(1), april(30), " "), 28);
    // H leaves out the 8 hours of Sunday the 7th: 28 - 8 = 20.
    EXPECT_EQ(o_rstaus(ctx, april(1), april(30), "H"), 20);
    EXPECT_EQ(o_rstaus(ctx, april(6), april(7), "D"), 8);
    EXPECT_EQ(o_rstaus(ctx, april(8), april(8), ""), 4);
    EXPECT_EQ(o_rstaus(ctx, april(9), april(30), ""), 0);
    EXPECT_EQ(o_rstaus(ctx, april(8), april(5), ""), 0);
    EXPECT_EQ(lqrstaus(ctx, april(7), april(8), "", 12), 4);
    // 28 hours are 3.5 days of 8 hours, and the whole 3 are given. With the factor 0.5 below a day
    // has 4 hours, so the same absence makes 28 / 4 = 7.
    EXPECT_EQ(o_bscaus(ctx), 3);

    payroll.row("JOR", {{"JORNADA", "M"}, {"FACTOR", 0.5}}).set("EMP", {{"JORNADA", "M"}});
    EXPECT_EQ(o_bscaus(payroll.context()), 7);
}

TEST(DaysNotWorked, AbsenceTypesAreChosenByGroupingOrByTheirFlag) {
    auto payroll = monthly_payroll()
                       .grouping("LIC", {"1050"})
                       .absence("2024-04-02", 12)
                       .absence("2024-04-16", 16, {{"AUSENCIA", "02"}});
    payroll.row("APT", {{"AUSENCIA", "02"}, {"CONCEPTO", "1050"}, {"RESTA_TIEMPO", "S"}});
    Context& ctx = payroll.context();
    // Without a grouping, type 02 is left out and the 12 hours of the 2nd give 1.5 days. LIC
    // reaches type 02 through its concept 1050 and gives 16 / 8 = 2.
    EXPECT_EQ(o_ausebas(ctx, "", april(1), april(30)), 1.5);
    EXPECT_EQ(o_ausebas(ctx, "LIC", april(1), april(30)), 2);
    EXPECT_TRUE(o_sindom(ctx, april(3)));
    EXPECT_FALSE(o_sindom(ctx, april(16)));
    // T takes types whatever their flag: 1.5 + 2 = 3.5. With LIC and n the answer is 0, because
    // type 02 is flagged S, and a blank choice takes nothing.
    EXPECT_EQ(o_revape(ctx, "T", april(1), april(30), ""), 3.5);
    EXPECT_EQ(o_revape(ctx, "T", april(1), april(16), "LIC"), 1);
    EXPECT_EQ(o_revape(ctx, "n", april(1), april(30), "LIC"), 0);
    EXPECT_EQ(o_revape(ctx, "", april(1), april(30), ""), 0);
}

TEST(DaysNotWorked, OverlappingIncapacitiesCountEachDayOnce) {
    auto payroll = monthly_payroll()
                       .incapacity("2024-03-28", "2024-04-08")
                       .incapacity("2024-04-02", "2024-04-03")
                       .incapacity("2024-04-08", "2024-04-10");
    Context& ctx = payroll.context();
    // The three rows together cover the 1st to the 10th, with both end dates counted. Adding the
    // rows up would count the 2nd, 3rd and 8th twice. H up to the 9th loses Sunday the 7th: 9 - 1
    // = 8.
    EXPECT_EQ(o_rstinc(ctx, april(1), april(30), ""), 10);
    EXPECT_EQ(o_rstinc(ctx, april(1), april(9), "H"), 8);
}

TEST(DaysNotWorked, TheReturnDayIsNoVacationDay) {
    auto payroll = monthly_payroll().vacation("2024-04-08", "2024-04-21");
    Context& ctx = payroll.context();
    // The counts below read w_vac, so o_vacaci has to run first; with the state set to none the
    // same row gives 0.
    o_vacaci(ctx);
    EXPECT_EQ(o_rstvac(ctx, april(1), april(30), ""), 13);
    // Of the two Sundays only the 14th counts, as the 21st is the day of return.
    EXPECT_EQ(o_rstvac(ctx, april(1), april(30), "D"), 1);
    ctx.glo.w_vac = VacationState::none;
    EXPECT_EQ(o_rstvac(ctx, april(1), april(30), ""), 0);
}

TEST(DaysNotWorked, NetDaysLoseNoDayTwice) {
    auto payroll = monthly_payroll()
                       .hired("2024-04-03")
                       .absence("2024-04-04", 4)
                       .absence("2024-04-09", 16)
                       .incapacity("2024-04-10", "2024-04-14")
                       .vacation("2024-04-22", "2024-04-25")
                       .vacation("2024-04-29", "2024-05-10", {{"ESTADO", ""}});
    Context& ctx = payroll.context();
    // 28 days from the hire, less half of the 4th, the 9th to the 14th and the 22nd to the 24th.
    EXPECT_EQ(o_diaslbnet(ctx, april(1), april(30), ""), 18.5);
    EXPECT_EQ(o_diaslbnet(ctx, april(1), april(30), "NDT"), 18.5);
    // TP also counts the two days before the hire: 18.5 + 2 = 20.5.
    EXPECT_EQ(o_diaslbnet(ctx, april(1), april(30), "TP"), 20.5);
    // H and D split the 18.5 days: D keeps three Sundays, since the 14th falls in the incapacity,
    // and H has the other 15.5.
    EXPECT_EQ(o_diaslbnet(ctx, april(1), april(30), "H"), 15.5);
    EXPECT_EQ(o_diaslbnet(ctx, april(1), april(30), "D"), 3);
}

TEST(DaysNotWorked, AbsurdSpansAndHoursStillGiveAnAnswer) {
    auto payroll = monthly_payroll().absence("2024-04-01", 1e300);
    Context& ctx = payroll.context();
    const Day never{2'000'000'000};
    // The hours are capped by the span, not by the row: 30 days of April at 8 hours make 240, even
    // from an empty start date.
    EXPECT_EQ(o_rstaus(ctx, Day{}, april(30), ""), 240);
    // The absence swallows everything from 1 April on, which leaves the five Sundays of March.
    EXPECT_EQ(o_diaslbnet(ctx, date("2024-03-01"), never, "D"), 5);
    EXPECT_LE(o_diaslbnet(ctx, date("2024-03-01"), never, "T"), 32);
}

}  // namespace
}  // namespace kavro::vosk
