#include <map>

#include "run/run_fixture.hpp"
#include "shared/tables/movements.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

// The agreements "1", "2" and "A" have the period open; the run takes "1" to "Z".
Payroll agreement_payroll() {
    auto payroll = flat_payroll().select("convenio", "1", "Z").host_sets([](Globals& glo) { glo.ind_convenio = "1"; });
    for (const char* agreement : {"1", "2", "A"}) {
        payroll.row("CPV", {{"CONVENIO", agreement}, {"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}});
    }
    return payroll;
}

Fields under(const char* agreement, Fields more = {}) {
    more.insert(more.begin(), {{"CONVENIO", agreement}, {"CCOSTO", joined("AG", agreement)}, {"TURNO", "T1"}});
    return more;
}

TEST(AgreementCycle, LiquidatesEachRowWithItsStructureAndItsNovelties) {
    auto payroll = agreement_payroll().row("EMPV", under("A")).row("EMPV", under("2")).row("EMPV", under("0"));
    payroll.row("EMPV", under("1", {{"ESTADO", "R"}}))
        .row("EMPV", under("1", {{"EMPLEADO", "GONE"}}))
        .row("EMPZ", under("A"));
    payroll.novelty("1100", 0, 700,
                    {{"CONVENIO", "A"}, {"CNSEMPZ", payroll.db().value<int>("SELECT CNSEMPZ FROM EMPZ")}});

    const Result result = payroll.run();
    EXPECT_THAT(column(result, &MlqRow::convenio), ElementsAre("2", "A", "A"));
    EXPECT_THAT(column(result, &MlqRow::ccosto), ElementsAre("AG2", "CC1", "AGA"));
    EXPECT_THAT(result.values("1100"), ElementsAre(100, 100, 700));
    EXPECT_THAT(result, Traces(" EMPLEADO GONE no encontrado "));
    EXPECT_THAT(payroll.key("NvnSinCnv", "S").run().values("1100"), ElementsAre(700, 700, 700));
}

TEST(AgreementCycle, LeavesAClosedAgreementsResultsAlone) {
    auto payroll = agreement_payroll().row("EMPV", under("1")).row("MEFT", in_april({{"TIPO", "MLQ"}}));
    payroll.employee("E2").row("EMPV", under("2")).row("MEFT", in_april({{"TIPO", "MLQ"}})).run();
    payroll.sql("UPDATE CPT SET VALOR = 200; UPDATE CPV SET ESTADO_NOM = 'C' WHERE CONVENIO = '2'");

    const Result result = payroll.run();
    EXPECT_THAT(result.of("E1"), Pays("1100", 200));
    EXPECT_THAT(result.of("E2"), AllOf(Pays("1100", 100), Traces("********** EMPLEADO E2 NO SE LIQUIDA")));
    EXPECT_THAT(texts(payroll, "SELECT EMPLEADO FROM MEFT"), ElementsAre("E2"));
    EXPECT_THAT(payroll.parameter("EmpXCont", "S").run().values("1100"), ElementsAre(200, 200));
}

// A movement passed to accounting outlives the next run, which stores one beside it: the run tells of the one.
TEST(AgreementCycle, CountsOnlyTheMovementsThatItStored) {
    auto payroll = agreement_payroll().row("EMPV", under("1"));
    payroll.run();
    payroll.sql("UPDATE MLQ SET DOCUMENTO = 'D1'");

    EXPECT_THAT(payroll.run().values("1100"), ElementsAre(100, 100));
    EXPECT_EQ(payroll.context().report.movements_stored(), 1);
}

// Held as bytes, a code reads as text but finds nothing that the run looks up by it: E1 would go unpaid in silence.
TEST(AgreementCycle, ACodeHeldAsBytesInAnAgreementTableFailsTheRun) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server's text column holds no bytes";
    auto payroll = agreement_payroll().row("EMPV", under("1")).row("EMPZ", under("2"));
    EXPECT_THAT(payroll.run().values("1100"), ElementsAre(100, 100));
    const struct {
        const char* table;
        const char* column;
        const char* bytes;
        const char* text;
    } cases[] = {{"EMPV", "EMPLEADO", "X'4531'", "'E1'"},
                 {"EMPZ", "EMPLEADO", "X'4531'", "'E1'"},
                 {"CPV", "CONVENIO", "X'31'", "'1'"}};
    for (const auto& [table, column, bytes, text] : cases) {
        payroll.sql(joined("UPDATE ", table, " SET ", column, " = ", bytes, " WHERE ", column, " = ", text));
        const Result result = payroll.run();
        EXPECT_THAT(result,
                    Fails(joined(table, '.', column, " holds ", text, ", which is not a code written as text")));
        EXPECT_THAT(result.values("1100"), ElementsAre(100, 100)) << table;
        payroll.sql(joined("UPDATE ", table, " SET ", column, " = ", text, " WHERE ", column, " = ", bytes));
    }
    // A re-run looks for its employee in the agreement rows too, and names the table that holds the bytes.
    payroll.sql("UPDATE EMPV SET EMPLEADO = X'4531'");
    EXPECT_THAT(payroll.host_sets(rerun_of("E1")).run(),
                Fails("EMPV.EMPLEADO holds 'E1', which is not a code written as text"));
}

// A row out of its state or period is taken and not paid, which is not told.
TEST(AgreementCycle, ARangeThatTakesNoRowIsTold) {
    auto payroll = agreement_payroll().row("EMPV", under("7"));
    EXPECT_THAT(payroll.select("convenio", "3", "6").run(), PaysNothing("1100"));
    EXPECT_THAT(told_nobody_selected(payroll),
                ElementsAre("no agreement row of payroll type 01, class 01 is in the selection: convenio from \"3\" "
                            "to \"6\""));
    EXPECT_THAT(payroll.select("convenio", "3", "7").run(), PaysNothing("1100"));
    EXPECT_THAT(told_nobody_selected(payroll), IsEmpty());
}

// E2's own record is in another payroll, and this one pays him by his agreement row, also in a re-run of him alone.
TEST(AgreementCycle, NoRowIsPaidTwiceByASecondCycleOrASecondRun) {
    auto payroll =
        agreement_payroll().parameter("Liq:MnjPromarit", "S").key("RftePromedio", "S").row("EMPV", under("1"));
    payroll.employee("E2", {{"TIPO_NOM", "02"}}).row("EMPZ", under("1"));
    EXPECT_THAT(paid(payroll.run()), ElementsAre("E1", "E2"));
    EXPECT_THAT(paid(payroll.host_sets(rerun_of("E1")).run()), ElementsAre("E2", "E1"));
    EXPECT_THAT(paid(payroll.host_sets(rerun_of("E2")).run()), ElementsAre("E1", "E2"));
    EXPECT_THAT(payroll.host_sets(rerun_of("E3")).run(), Fails("there is no employee \"E3\" in payroll type 01"));
}

TEST(AgreementCycle, APeriodOfSettlementsTakesOnlyRetiredRowsThatHaveOne) {
    auto payroll = agreement_payroll().set("CPR", {{"TIPOPERIODO", "D"}}).parameter("lqd:SoloLqd", "N");
    payroll.row("EMPV", under("1", {{"ESTADO", "R"}}))
        .row("EMPV", under("2", {{"ESTADO", "R"}}))
        .row("EMPV", under("A"));
    for (const char* agreement : {"1", "2", "A"}) payroll.novelty("1100", 0, 700, {{"CONVENIO", agreement}});
    for (const char* agreement : {"1", "A"})
        payroll.row("LQE", {{"CONVENIO", agreement}, {"ESTADO", "1"}, {"PER_PRO_ACUM", "20240401"}});
    EXPECT_THAT(column(payroll.run(), &MlqRow::convenio), ElementsAre("1"));
}

// The agreement "3" of the range has no period of its own, E1's row under "2" is retired, and S1, under "1", has no
// salary: their movements stay, and only those of the row that is paid again go.
TEST(AgreementCycle, DeletesTheMovementsOfTheRowsThatItPaysAgainAlone) {
    auto payroll = agreement_payroll().row("EMPV", under("1")).row("EMPV", under("2", {{"ESTADO", "R"}}));
    payroll.row("EMPV", under("3"));
    const auto earlier = [&](const char* agreement, const char* concept_code, double value) {
        payroll.row("MLQ", in_april({{"CONVENIO", agreement}, {"CONCEPTO", concept_code}, {"VALOR", value}}));
    };
    earlier("1", "1100", 50);
    earlier("3", "1095", 7'000);
    earlier("3", "1098", 22'000);
    earlier("2", "1098", 22'000);
    payroll.employee("S1").salary(0).row("EMPV", under("1"));
    earlier("1", "1095", 9'000);

    const Result result = payroll.run();
    EXPECT_THAT(result.values("1100"), ElementsAre(100));
    EXPECT_THAT(result.values("1095"), UnorderedElementsAre(7'000, 9'000));
    EXPECT_THAT(result.values("1098"), ElementsAre(22'000, 22'000));
    EXPECT_THAT(result.boxes, Contains("Existe Mvto liquidado - Borrar y Continuar ? (1 empleado)"));
    EXPECT_EQ(payroll.context().report.results_replaced(), 1);
}

// After a normal run, a vacation run takes up only those in service, and a run of settlements only the retired: each
// replaces the agreement movements and withholding records of those alone.
// The period is closed already for E1 and E2; the run by agreement, in two cycles, pays E1 alone and tells of him.
TEST(AgreementCycle, APeriodThatACUHoldsAlreadyCountsThoseWhomItPays) {
    auto payroll = agreement_payroll().parameter("Liq:MnjPromarit", "S").key("RftePromedio", "S");
    payroll.row("EMPV", under("1")).paid("1100", "2024-04-30", 100);
    payroll.employee("E2").row("EMPV", under("0")).paid("1100", "2024-04-30", 100);
    EXPECT_THAT(paid(payroll.run()), ElementsAre("E1"));
    EXPECT_THAT(told(payroll, Undone::paid_twice),
                ElementsAre(StartsWith("period 2024-04-01, 1 employee: ACU holds its movements already")));
}

// "E1 " is an employee of his own beside E1, and ACU holds the period of E1 alone.
TEST(AgreementCycle, APeriodThatACUHoldsForOneCodeIsNotThatOfOneThatDiffersInTrailingBlanks) {
    auto payroll = agreement_payroll().row("EMPV", under("1")).paid("1100", "2024-04-30", 100);
    payroll.employee("E1 ").row("EMPV", under("1"));
    EXPECT_THAT(paid(payroll.run()), SizeIs(2));
    EXPECT_THAT(told(payroll, Undone::paid_twice),
                ElementsAre(StartsWith("period 2024-04-01, 1 employee: ACU holds its movements already")));
}

TEST(AgreementCycle, ARunOfAnotherKindReplacesOnlyThoseThatItTakesUp) {
    auto payroll = agreement_payroll().key("ForzaNormal", "S").row("EMPV", under("1"));
    payroll.employee("E2", {{"ESTADO", "R"}, {"F_RETIRO", "2024-04-20"}}).row("EMPV", under("2"));
    payroll.employee("E3").row("EMPV", under("A"));
    const struct {
        const char* kind;
        Codes kept;
        Codes replaced;
        const char* question;
    } cases[] = {
        {"P", {"E2"}, {"E1", "E3"}, "Existe Mvto liquidado - Borrar y Continuar ? (2 empleados)"},
        {"D", {"E1", "E3"}, {"E2"}, "Existe Mvto liquidado - Borrar y Continuar ? (1 empleado)"},
        {"N", {}, {"E1", "E2", "E3"}, "Existe Mvto liquidado - Borrar y Continuar ? (3 empleados)"},
    };
    for (const auto& [kind, kept, replaced, question] : cases) {
        payroll.sql("DELETE FROM MEFT; UPDATE CPT SET VALOR = 100").kind("N").run();
        for (const char* employee : {"E1", "E2", "E3"})
            payroll.row("MEFT", in_april({{"EMPLEADO", employee}, {"TIPO", "MLQ"}}));

        const Result result = payroll.sql("UPDATE CPT SET VALOR = 200").kind(kind).run();
        std::map<double, Codes> paid_at;
        for (const MlqRow& row : result.rows("1100")) paid_at[row.valor].push_back(joined(row.empleado));
        EXPECT_THAT(paid_at[100], UnorderedElementsAreArray(kept)) << kind;
        EXPECT_THAT(paid_at[200], UnorderedElementsAreArray(replaced)) << kind;
        EXPECT_THAT(texts(payroll, "SELECT EMPLEADO FROM MEFT"), UnorderedElementsAreArray(kept)) << kind;
        EXPECT_THAT(result.boxes, Contains(question)) << kind;
        EXPECT_EQ(payroll.context().report.results_replaced(), static_cast<long>(replaced.size())) << kind;
    }
}

}  // namespace
}  // namespace kavro::test
