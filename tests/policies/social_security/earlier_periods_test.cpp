#include "policies/social_security/contributions.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

// The second fortnight's contribution settles the month on the history of the first, which ACU holds once closed.
TEST(EarlierPeriods, AFortnightThatACULacksIsToldWhenTheMonthIsSettled) {
    auto payroll = fortnight("02", 1'000'000);
    payroll.row("MLQ", {{"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}, {"CONCEPTO", "1010"}, {"VALOR", 1'000'000}});
    payroll.run();
    EXPECT_THAT(told(payroll, Undone::unclosed_period),
                ElementsAre("period 2024-04-01, 1 employee: MLQ holds movements that ACU lacks, and this run's month "
                            "figures leave them out"));
    EXPECT_THAT(told(payroll, Undone::paid_from_hire), IsEmpty());

    payroll.paid("1010", "2024-04-15", 1'000'000).run();
    EXPECT_THAT(told(payroll, Undone::unclosed_period), IsEmpty());
}

TEST(EarlierPeriods, AnEmployeeWithoutMarkThoughPaidBeforeIsPaidFromHisHireAgain) {
    auto payroll = fortnight("02", 1'000'000).paid("1010", "2024-04-15", 1'000'000);
    payroll.row("MLQ", {{"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}, {"CONCEPTO", "1010"}, {"VALOR", 1'000'000}});
    payroll.set("EMP", {{"IND_P_LIQ", ""}}).run();
    EXPECT_THAT(told(payroll, Undone::paid_from_hire),
                ElementsAre("E1: IND_P_LIQ is blank though MLQ holds his movements of an earlier period, so he is paid "
                            "from his hire date again"));
    payroll.set("EMP", {{"IND_P_LIQ", "1"}}).run();
    EXPECT_THAT(told(payroll, Undone::paid_from_hire), IsEmpty());
}

}  // namespace
}  // namespace kavro::test
