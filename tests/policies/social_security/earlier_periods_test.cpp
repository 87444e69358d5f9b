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

// A period run again after its closing, and a first fortnight closed twice, count the month twice.
TEST(EarlierPeriods, APeriodThatACUHoldsAlreadyOrTwiceIsTold) {
    auto payroll = fortnight("02", 1'000'000).paid("1010", "2024-04-15", 1'000'000);
    payroll.row("MLQ", {{"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}, {"CONCEPTO", "1010"}, {"VALOR", 1'000'000}});
    payroll.run();
    EXPECT_THAT(told(payroll, Undone::paid_twice), IsEmpty());

    payroll.paid("1010", "2024-04-30", 1'000'000).run();
    EXPECT_THAT(told(payroll, Undone::paid_twice),
                ElementsAre("period 2024-04-02, 1 employee: ACU holds its movements already, so this run's month "
                            "figures count them twice; undo its closing (its movements out of ACU) and run it again"));

    payroll.sql("DELETE FROM ACU WHERE PERIODO = '02'").paid("1010", "2024-04-15", 1'000'000).run();
    EXPECT_THAT(told(payroll, Undone::paid_twice),
                ElementsAre("period 2024-04-01, 1 employee: ACU holds its movements twice, so this run's month "
                            "figures count them twice; take the second copy out of ACU and run this period again"));
}

// Of the employees whose period ACU holds, the run counts those whom it pays.
TEST(EarlierPeriods, APeriodThatACUHoldsAlreadyCountsThoseWhomTheRunPays) {
    auto payroll = fortnight("02", 1'000'000).paid("1010", "2024-04-30", 1'000'000);
    payroll.employee("E2").paid("1010", "2024-04-30", 1'000'000).employee("E3");
    const auto closed = [&] { return told(payroll, Undone::paid_twice); };
    payroll.run();
    EXPECT_THAT(closed(), ElementsAre(StartsWith("period 2024-04-02, 2 employees: ACU holds its movements already")));

    payroll.sql("DELETE FROM HSL WHERE EMPLEADO = 'E2'").run();
    EXPECT_THAT(closed(), ElementsAre(StartsWith("period 2024-04-02, 1 employee: ACU holds its movements already")));
}

// Each is asked as he is paid: with his block of the queue, alone when paid as another's alias, and once for all his
// segments. ACU holds the period of all but E2; E1 pays E3 as his alias before E3's turn, E4 is paid in two segments,
// and E5 has no salary. Outside the selection, an alias paid is not told of. A block whose rows overdraw its budget is
// asked again each alone.
TEST(EarlierPeriods, APeriodThatACUHoldsAlreadyIsAskedOfEachAsHeIsPaid) {
    const struct {
        const char* block;
        const char* rows;       // that a block may hold
        const char* last_dpto;  // of the selection
        const char* told;
    } cases[] = {
        {"1", "100000", "2", "period 2024-04-02, 3 employees"},
        {"2", "100000", "2", "period 2024-04-02, 3 employees"},
        {"3", "100000", "2", "period 2024-04-02, 3 employees"},
        {"100", "100000", "2", "period 2024-04-02, 3 employees"},
        {"5", "2", "2", "period 2024-04-02, 3 employees"},
        {"2", "100000", "1", "period 2024-04-02, 2 employees"},
    };
    for (const auto& [block, rows, last_dpto, told_of] : cases) {
        auto payroll = fortnight("02", 1'000'000).parameter("Liq:BloqueEmp", block).parameter("Liq:BloqueFilas", rows);
        payroll.parameter("liq:MnjAlias", "N");
        const auto closed = [&] { return payroll.paid("1010", "2024-04-30", 1'000'000); };
        closed().set("EMP", {{"DPTO", "1"}});
        payroll.row("EMX", {{"IDEMPLEADO", "E3"}, {"TIPO_REL", "N"}, {"RELACION", "0101"}});
        payroll.employee("E2", {{"DPTO", "1"}});
        payroll.employee("E3", {{"DPTO", "2"}});
        closed().employee("E4", {{"DPTO", "1"}}).moves_cost_centre("2024-04-20");
        closed().employee("E5", {{"DPTO", "1"}});
        closed().sql("DELETE FROM HSL WHERE EMPLEADO = 'E5'").select("Dpto", "1", last_dpto);
        const Result result = payroll.run();
        EXPECT_THAT(result.of("E3").values("1010"), SizeIs(1)) << block;
        EXPECT_THAT(result.of("E4").values("1010"), SizeIs(2)) << block;
        EXPECT_THAT(told(payroll, Undone::paid_twice),
                    ElementsAre(StartsWith(joined(told_of, ": ACU holds its movements already"))))
            << block << ' ' << rows << ' ' << last_dpto;
    }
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
