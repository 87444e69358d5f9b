/*
 * Checks the prestational share of an integral salary, computed on the value of a grouping or on
 * its hours, and the conditions under which nothing is paid.
 */
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

// The base is 7,000,000 for 130 hours, and the hourly salary 10,000.
Payroll integral_salary(double percentage = 30) {
    auto payroll = monthly_payroll().set("VSY", {{"REL_SALIN", "SI"}});
    payroll.set("EMP", {{"REL_LABORAL", "SI"}, {"FACT_PREST", percentage}});
    payroll.fixed("1002", 7'000'000, 130).grouping("BAS", {"1002"});
    return payroll.concept_("1005", "LQ056").keys({{"Agrup_Cpt_AC", "BAS"}, {"Pm1Ps3", "A"}});
}

TEST(PrestationalPart, IsAShareOfAValueOrOfHours) {
    const struct {
        Fields keys;
        double value;
        double hours = 130;
    } cases[] = {
        {{{"TipCal", "h"}}, 2'100'000},
        {{{"Pm1Ps1", "I"}}, 3'000'000},
        {{{"Pm1Ps3", "X"}}, 2'100'000, 0},
        {{{"TipCal", "H"}}, 390'000},
        {{{"TipCal", "F"}, {"Pm1Ps3", "X"}}, 390'000},
        {{{"TipCal", "F"}, {"TpFACT_PRES", "d"}}, 300'000},
        {{{"TipCal", "F"}, {"TpFACT_PRES", "X"}}, 1'300'000},
    };
    for (const auto& c : cases)
        EXPECT_THAT(integral_salary().keys(c.keys).run(), Pays("1005", c.value, hours(c.hours)));
}

TEST(PrestationalPart, NeedsAnIntegralSalaryAndAPercentage) {
    EXPECT_THAT(integral_salary().set("EMP", {{"REL_LABORAL", "50"}}).run(), PaysNothing("1005"));
    EXPECT_THAT(integral_salary(0).run(), PaysNothing("1005"));
    // V replaces the employee's zero with the 25 of VSY.
    EXPECT_THAT(integral_salary(0).key("Pm1Ps2", "V").set("VSY", {{"PORC_SAL_INT", 25}}).run(),
                Pays("1005", 1'750'000));
    // At 100 percent the divisor 100 - 100 would be zero, so nothing is paid.
    EXPECT_THAT(integral_salary(100).key("Pm1Ps1", "I").run(), PaysNothing("1005"));
}

}  // namespace
}  // namespace kavro::test
