// An employee's rows are read for a block of the queue at once: whatever the block, each is paid from his own.
#include "run/run_fixture.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

const char* const block_sizes[] = {"1", "2", "100"};

// Three employees, so that a block of two ends between the second and the third.
Payroll three_employees(const char* block) {
    auto payroll = flat_payroll().concept_("1001", "LQ001").parameter("Liq:BloqueEmp", block);
    payroll.salary(3'000'000).employee("E2").salary(1'500'000).employee("E3");
    return payroll;
}

TEST(BlockReads, EachEmployeeIsPaidFromHisOwnRows) {
    for (const char* block : block_sizes) {
        const Result result = three_employees(block).run();
        // Thirty days of each salary: the whole month.
        EXPECT_THAT(result.of("E1").values("1001"), ElementsAre(3'000'000)) << block;
        EXPECT_THAT(result.of("E2").values("1001"), ElementsAre(1'500'000)) << block;
        EXPECT_THAT(result.of("E3").values("1001"), ElementsAre(2'400'000)) << block;
    }
}

TEST(BlockReads, ABlockWithMoreRowsThanItMayHoldIsReadByEach) {
    for (const char* rows : {"1", "4"}) {
        const Result result = three_employees("100").parameter("Liq:BloqueFilas", rows).run();
        EXPECT_THAT(result.values("1001"), ElementsAre(3'000'000, 1'500'000, 2'400'000)) << rows;
    }
}

TEST(BlockReads, AnEmployeeWithoutRowsBetweenOthersHasNone) {
    for (const char* block : block_sizes) {
        auto payroll = three_employees(block);
        payroll.sql("DELETE FROM HSL WHERE EMPLEADO = 'E2'");
        const Result result = payroll.run();
        EXPECT_THAT(result.of("E1").values("1001"), ElementsAre(3'000'000)) << block;
        EXPECT_THAT(result.of("E2").values("1001"), IsEmpty()) << block;
        EXPECT_THAT(result.of("E3").values("1001"), ElementsAre(2'400'000)) << block;
    }
}

// E1 liquidates E3's record as his alias before E3's turn comes; then E3 is cleared and paid again, once.
TEST(BlockReads, AnAliasFurtherUpTheQueueIsPaidOnce) {
    for (const char* block : block_sizes) {
        auto payroll = three_employees(block).parameter("liq:MnjAlias", "N");
        payroll.row("EMX", {{"EMPLEADO", "E1"}, {"IDEMPLEADO", "E3"}, {"TIPO_REL", "N"}, {"RELACION", "0101"}});
        const Result result = payroll.run();
        EXPECT_THAT(result.values("1001"), ElementsAre(3'000'000, 1'500'000, 2'400'000)) << block;
        EXPECT_THAT(paid(result.of("E3")), SizeIs(1)) << block;
    }
}

// A calculated benefit's amount is written back to EMPC while the run goes on reading that table for the others.
TEST(BlockReads, WhatAnEmployeeWritesIsSeenByThoseAfterHim) {
    for (const char* block : block_sizes) {
        auto payroll = flat_payroll().parameter("Liq:BloqueEmp", block).fixed("1200", 200);
        for (const char* code : {"E1", "E2", "E3"}) {
            if (std::string_view{code} != "E1") payroll.employee(code);
            payroll.set("HSL", {{"TPSALARIO", "F"}, {"CNSEMPB", "P1"}});
        }
        payroll.row("EMPC", {{"EMPLEADO", "E1"}, {"CNSEMPB", "P1"}, {"CONCEPTO", "1100"}, {"CALCULADO", "1"}});
        payroll.row("EMPC", {{"EMPLEADO", "E3"}, {"CNSEMPB", "P1"}, {"CONCEPTO", "1100"}, {"CALCULADO", "1"}});
        payroll.run();
        EXPECT_THAT(payroll.db().query<double>("SELECT VALORLIQ FROM EMPC ORDER BY EMPLEADO"),
                    ElementsAre(FieldsAre(100), FieldsAre(100)))
            << block;
    }
}

}  // namespace
}  // namespace kavro::test
