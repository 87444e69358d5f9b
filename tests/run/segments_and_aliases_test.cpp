/*
 * Checks how one employee's pay is divided: into segments when DTRV records a change of place, and
 * into periods of another payroll when EMX gives him an alias. The helpers add a stay or an alias
 * to a payroll, and the tests compare the places and amounts of the stored movements. The basic
 * pay is 2,400,000 for 30 days, so an amount tells how many days a segment was given, while the
 * fixed 1100 is paid once for each segment.
 */
#include "run/run_fixture.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

// The basic pay, 80,000 a day, is prorated to each segment.
Payroll split_payroll(std::string_view index = "Ccosto") {
    return flat_payroll()
        .concept_("1001", "LQ001")
        .key("VcmtoCtr", "S")
        .parameter("Liq:RevDTRV", "S")
        .parameter("Liq:EstrucDTRV", index);
}

// E1 was in `place` from one day until the day before the other.
void stay(Payroll& payroll, const char* place, const char* from, const char* moved, const char* index = "Ccosto") {
    // The day `moved` is the first in the next place: a stay up to 2024-04-11 covers the 10th and
    // not the 11th.
    payroll.row("DTRV", {{"ENTIDAD", "EMP"},
                         {"CODIGOENTIDAD", "E1"},
                         {"INDICE", index},
                         {"DATOINDICEA", place},
                         {"FCAMBIO", from},
                         {"FVIGENCIA", moved}});
}

// Adds the fortnightly payroll "0002"/"01" with the record `code`, as an alias of E1.
void add_alias(Payroll& payroll, const char* code) {
    payroll.parameter("liq:MnjAlias", "C").row("EMX", {{"EMPLEADO", "E1"}, {"IDEMPLEADO", code}, {"TIPO_REL", "C"}});
    payroll.row("TNM", {{"TIPO_NOM", "0002"}, {"HORS_POR_MES", 240}, {"HRS_DIA", 8}, {"DIAS_P", 15}});
    payroll.row("NOM", {{"TIPO_NOM", "0002"}, {"CALENDARIO", "C"}});
    payroll.row("CPR", in_april({{"TIPO_NOM", "0002"}, {"F_INI", "2024-04-01"}, {"F_FIN", "2024-04-15"}}));
    payroll.row("CPR",
                in_april({{"TIPO_NOM", "0002"}, {"PERIODO", "02"}, {"F_INI", "2024-04-16"}, {"F_FIN", "2024-04-30"}}));
    // Comes last so that the salary goes to the alias, who stays the current employee after the
    // call.
    payroll.employee(code, {{"TIPO_NOM", "0002"}}).salary(600'000);
}

TEST(StructureSegments, EachPlaceBearsItsDays) {
    auto payroll = split_payroll();
    stay(payroll, "OLD", "2020-01-01", "2024-04-11");
    stay(payroll, "MID", "2024-04-11", "2024-04-16");
    payroll.run();

    const Result rerun = payroll.host_sets(rerun_of("E1")).run();
    EXPECT_THAT(column(rerun, &MlqRow::ccosto, "1001"), ElementsAre("OLD", "MID", "CC1"));
    // 10 days at 80,000, then 5, then the 15 from the 16th in CC1, the employee's own cost centre.
    // The re-run replaces the first run's rows instead of adding to them.
    EXPECT_THAT(rerun.values("1001"), ElementsAre(800'000, 400'000, 1'200'000));
}

TEST(StructureSegments, AMoveAtEitherEdgeOfThePeriodPaysItOnce) {
    // A move on the 1st leaves OLD no day. One on the 30th gives it 29 days and CC1 one, and one
    // after the period gives it all 30. The total stays 2,400,000 in each case.
    const std::pair<const char*, Codes> cases[] = {
        {"2024-04-01", {"CC1"}}, {"2024-04-30", {"OLD", "CC1"}}, {"2024-05-01", {"OLD"}}, {"2024-06-01", {"OLD"}}};
    for (const auto& [moved, places] : cases) {
        auto payroll = split_payroll();
        stay(payroll, "OLD", "2020-01-01", moved);
        const Result result = payroll.run();
        EXPECT_EQ(column(result, &MlqRow::ccosto), places) << moved;
        EXPECT_THAT(result, Pays("1001", 2'400'000)) << moved;
    }
}

TEST(StructureSegments, TwoMovesOnOneDayPayItOnce) {
    auto payroll = split_payroll();
    stay(payroll, "OLD", "2020-01-01", "2024-04-11");
    // MID starts and ends on the 11th, so it has no day of its own: OLD keeps 10 days and CC1 gets
    // the other 20.
    stay(payroll, "MID", "2024-04-11", "2024-04-11");
    EXPECT_THAT(payroll.run().values("1001"), ElementsAre(800'000, 1'600'000));
}

TEST(StructureSegments, AnAdvancePayrollIsNotSplitByAMoveOfTheFortnightBefore) {
    // The 10th lies in the fortnight before and the 16th is this one's first day; neither splits
    // the advance, which pays the whole month in one row.
    for (const char* moved : {"2024-04-10", "2024-04-16"}) {
        auto payroll = fortnightly_payroll().period("2024", "04", "02").concept_("1001", "LQ001").key("VcmtoCtr", "S");
        with_parameters(payroll, {{"Liq:Anticipos", "S"}, {"Liq:RevDTRV", "S"}, {"Liq:EstrucDTRV", "Ccosto"}});
        stay(payroll, "OLD", "2020-01-01", moved);
        EXPECT_THAT(payroll.run().values("1001"), ElementsAre(2'400'000)) << moved;
    }
}

TEST(StructureSegments, ASegmentThatOutlastsThePeriodRunsToItsEnd) {
    auto payroll = split_payroll();
    stay(payroll, "OLD", "2020-01-01", "2024-04-11");
    stay(payroll, "MID", "2024-04-11", "2024-06-01");
    EXPECT_THAT(payroll.run().values("1001"), ElementsAre(800'000, 1'600'000));
}

TEST(StructureSegments, AHierarchyBringsItsChildrenAndTheLastSegmentHasTheEmployeesOwn) {
    auto payroll = split_payroll("ClaseEmpleado").set("EMP", {{"CLASE_EMP", "NOW"}, {"DPTO", "D1"}});
    stay(payroll, "THEN", "2020-01-01", "2024-04-11", "ClaseEmpleado");
    // ClaseEmpleado is marked as a hierarchy, so the segment of THEN also takes the children that
    // DTUP gives it. Depto is defined here and gets D0; Area is not and stays blank.
    payroll.row("TRC", {{"INDICE", "ClaseEmpleado"}, {"INDJERARQUIA", "1"}}).row("TRC", {{"INDICE", "Depto"}});
    for (const char* child : {"Depto", "Area"}) {
        payroll.row(
            "DTUP",
            {{"INDICEPAPA", "ClaseEmpleado"}, {"CODIGOPAPA", "THEN"}, {"INDICEHIJO", child}, {"CODIGOHIJO", "D0"}});
    }
    const Result result = payroll.run();
    EXPECT_THAT(column(result, &MlqRow::clase_emp), ElementsAre("THEN", "NOW"));
    EXPECT_THAT(column(result, &MlqRow::dpto), ElementsAre("D0", "D1"));
    EXPECT_THAT(column(result, &MlqRow::area), Each(""));  // no such index is defined
}

TEST(AliasPeriods, AreLiquidatedFirstInTheirOwnPayrollAndOnlyOnce) {
    auto payroll = flat_payroll().concept_("1001", "LQ001").employee("E2");
    add_alias(payroll, "A1");
    payroll.run();

    const Result result = payroll.run();
    EXPECT_THAT(paid(result), ElementsAre("A1", "A1", "E1", "E2"));
    EXPECT_THAT(column(result, &MlqRow::tipo_nom), ElementsAre("0002", "0002", "01", "01"));
    EXPECT_THAT(result.values("1001"), ElementsAre(600'000, 600'000, 2'400'000, 2'400'000));
}

TEST(AliasPeriods, AClosedOneIsReportedAndOneThatOnlyTouchesIsIgnored) {
    auto payroll = flat_payroll();
    add_alias(payroll, "A1");
    // The first fortnight is closed and goes to the trace. The second now begins on the last day
    // of E1's own period, and that single shared day is not enough to pay it.
    payroll.sql(
        "UPDATE CPR SET ESTADO = 'C' WHERE TIPO_NOM = '0002' AND PERIODO = '01';"
        "UPDATE CPR SET F_INI = '2024-04-30' WHERE TIPO_NOM = '0002' AND PERIODO = '02'");
    const Result result = payroll.run();
    EXPECT_THAT(paid(result), ElementsAre("E1"));
    EXPECT_THAT(result, Traces(" Revise Periodo Ya cerrado para qALIAS:empleado A1 QALIAS:TIPO 0002"));
}

TEST(AliasPeriods, NeitherSegmentsNorRecordsOfTheSamePayrollArePaidTwice) {
    auto payroll = split_payroll().parameter("liq:MnjAlias", "N").employee("E2");
    stay(payroll, "OLD", "2020-01-01", "2024-04-11");
    stay(payroll, "MID", "2024-04-11", "2024-04-16");
    for (const char* alias : {"E1", "E2"}) {
        // Both codes are of the payroll being run: E1 is named as his own alias, and E2 has his
        // own turn, so neither row may add a movement.
        payroll.row("EMX", {{"EMPLEADO", "E1"}, {"IDEMPLEADO", alias}, {"TIPO_REL", "N"}, {"RELACION", "0101"}});
    }
    const Result result = payroll.run();
    EXPECT_THAT(result.of("E1").values("1001"), ElementsAre(800'000, 400'000, 1'200'000));
    EXPECT_THAT(result.of("E2").values("1001"), ElementsAre(2'400'000));
}

}  // namespace
}  // namespace kavro::test
