#include <cstdlib>

#include "run/run_fixture.hpp"
#include "runtime/sql/connection.hpp"
#include "shared/tables/logs.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/salaries.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

TEST(Driver, ListsTheModulesThatHaveSentNothing) {
    auto payroll = flat_payroll().set("VSY", {{"ENVIO_TURNO", "TU"}, {"ENVIO_PREST", "TU"}, {"ENVIO_AHE", "AH"}});
    payroll.row("TEV", in_april({{"ENVIO", "tu"}})).row("TEV", in_april({{"ENVIO", "AH"}}));

    const Result declined = payroll.answer(false).run();
    EXPECT_EQ(declined.ending, run::Ending::declined);
    EXPECT_THAT(declined.movements, IsEmpty());
    EXPECT_THAT(declined.boxes,
                ElementsAre(HasSubstr("||TURNO, EMBARGOS, INCAPACIDADES, AUXILIOS, AUSENCIAS, IMPORTACION/EXPORTACION, "
                                      "LIQUIDACIONES DEFINITIVAS, AJUSTE, NOVEDADES PENDIENTES||")));
}

TEST(Driver, TheWebHostIsAskedNothing) {
    auto payroll = flat_payroll().answer(false).host_sets(as_web_host);
    payroll.run();
    const Result again = payroll.run();
    EXPECT_THAT(again, AllOf(Pays("1100", 100), Traces("Borrar y Continuar !! POR WEB")));
    EXPECT_THAT(again.boxes, IsEmpty());
}

TEST(Driver, StopsWithoutThePayrollTypeOrClass) {
    for (const std::string table : {"TNM", "CNM"})
        EXPECT_THAT(flat_payroll().sql("DELETE FROM " + table).run(), Fails(table));
}

TEST(Driver, AFailedStatementLeavesTheEarlierResults) {
    auto payroll = flat_payroll().novelty("1100", 0, 250);
    payroll.run();
    payroll.sql("UPDATE MLQ SET VALOR = 77");
    for (const std::string table : {"MEFT", "HSL", "NVN", "VAC"}) {
        const Result result = payroll.sql("ALTER TABLE " + table + " RENAME TO HIDDEN").run();
        EXPECT_EQ(result.ending, run::Ending::failed) << table;
        EXPECT_THAT(result.values("1100"), ElementsAre(77)) << table;
        EXPECT_THAT(result.trace, Contains(StartsWith(" FILTRO EMP  EMP.TIPO_NOM = '01'"))) << table;
        payroll.sql("ALTER TABLE HIDDEN RENAME TO " + table);
    }
}

// The host may run the period again as it prepared it, so a run puts back the rows that it positions, however it
// ends. Employees are liquidated in order of code: the run's last one is E1, not A0, whom the host left current.
TEST(Driver, LeavesTheCurrentRowsAsTheHostLeftThem) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "the refusing trigger is written for SQLite";
    auto payroll = flat_payroll().employee("A0");
    const Context& ctx = payroll.context();
    const auto current = [&ctx] { return joined(current_employee(ctx), '/', ctx.tbc.concepto); };
    ASSERT_EQ(current(), "A0/");

    payroll.db().execute("CREATE TRIGGER REFUSE BEFORE INSERT ON MLQ BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THAT(payroll.run(), Fails("refused"));
    EXPECT_EQ(current(), "A0/");
    payroll.db().execute("DROP TRIGGER REFUSE");
    EXPECT_THAT(payroll.run().values("1100"), ElementsAre(100, 100));
    EXPECT_EQ(current(), "A0/");
}

// What the server warns of while it runs is in the run's trace, and changes nothing else.
TEST(Driver, TracesWhatTheServerWarnsOf) {
    const char* const server = std::getenv("KAVRO_TEST_SERVER");
    if (server == nullptr || !is_postgresql_address(server)) GTEST_SKIP() << "for PostgreSQL through libpq";
    auto payroll = flat_payroll().sql(
        "CREATE FUNCTION warn() RETURNS trigger LANGUAGE plpgsql AS "
        "'BEGIN RAISE WARNING ''movements stored''; RETURN NULL; END'; "
        "CREATE TRIGGER warn AFTER INSERT ON MLQ FOR EACH STATEMENT EXECUTE FUNCTION warn()");
    const Result result = payroll.run();
    EXPECT_THAT(result, Pays("1100", 100));
    EXPECT_THAT(result.trace, Contains(HasSubstr("SERVIDOR WARNING: movements stored")));
}

// A trace table that refuses the columns that number a run's lines (here it holds one that it does not list, which the
// server will not add again) still takes the run's lines as before, and the run ends as it would have.
TEST(Driver, ATraceTableThatRefusesItsNewColumnsChangesNoOutcome) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a column hidden from the catalogue is written here for SQLite";
    auto payroll = flat_payroll().sql(
        "DROP TABLE RRU; CREATE TABLE RRU (NOMBRE VARCHAR(1500) NOT NULL DEFAULT '',"
        " CORRIDA INTEGER GENERATED ALWAYS AS (0) VIRTUAL, LINEA INTEGER GENERATED ALWAYS AS (0) VIRTUAL)");
    const Result result = payroll.run();
    EXPECT_EQ(result.ending, run::Ending::done) << result.error;
    EXPECT_THAT(result, Pays("1100", 100));
    EXPECT_THAT(result.trace, Contains(HasSubstr("INICIA LIQUIDACION")));
    EXPECT_THROW(payroll.db().add_missing_columns(RruRow::table()), std::exception);
}

// Cut, the code would be E1's a second time, or that of the fixed pay: either would pay twice. Held as bytes, it would
// match no statement of the run, and E1 would go unpaid with his earlier results still there.
TEST(Driver, ACodeTooWideEndedByANulOrHeldAsBytesFailsTheRunAndKeepsTheEarlierResults) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server's text holds no NUL and no more than its width";
    auto payroll = flat_payroll().novelty("1100", 0, 250);
    const Codes earlier = column(payroll.run(), &MlqRow::valor);
    struct Case {
        const char* change;
        const char* refusal;
        const char* undo;
    };
    const Case cases[] = {
        {"INSERT INTO EMP (EMPLEADO, TIPO_NOM, CLASE_NOM) SELECT 'E1' || char(0) || 'X', TIPO_NOM, CLASE_NOM FROM EMP",
         "EMP.EMPLEADO holds 'E1\\0X'", "DELETE FROM EMP WHERE EMPLEADO <> 'E1'"},
        {"UPDATE EMP SET EMPLEADO = X'4531'", "EMP.EMPLEADO holds 'E1', which is not a code written as text",
         "UPDATE EMP SET EMPLEADO = 'E1'"},
        {"UPDATE NVN SET CONCEPTO = '11001'", "NVN.CONCEPTO holds '11001'", "UPDATE NVN SET CONCEPTO = '1100'"},
        // Cut, it would give the fixed pay another concept's keys.
        {"INSERT INTO CVR (CONCEPTO, VARIABLE_, DATO) VALUES ('11001', 'Turno', 'T9')", "CVR.CONCEPTO holds '11001'",
         "DELETE FROM CVR WHERE CONCEPTO = '11001'"},
    };
    for (const auto& [change, refusal, undo] : cases) {
        const Result result = payroll.sql(change).run();
        EXPECT_THAT(result, Fails(refusal));
        EXPECT_EQ(column(result, &MlqRow::valor), earlier) << change;
        payroll.sql(undo);
    }
}

TEST(Driver, AveragesTheFirstCyclesMovementsOnceForEachConcept) {
    auto payroll = flat_payroll().parameter("Liq:MnjPromarit", "S").key("RftePromedio", "S");
    payroll.keys_by("RL", "1", {{"RftePromedio", "S"}}).concept_("1200", "LQ018").key("RftePromedio", "S");
    payroll.employee("E2").novelty("1100", 0, 400);

    const Result result = payroll.run();
    EXPECT_THAT(result.values("1100"), ElementsAre(100, 400));
    EXPECT_THAT(result.boxes, Contains("Existe Mvto liquidado - Borrar y Continuar ? (2 empleados)"));
    EXPECT_THAT(payroll.context().qproma, ElementsAre(FieldsAre(Text<4>{"1100"}, 250)));

    EXPECT_THAT(payroll.host_sets(rerun_of("E1")).run().boxes, IsEmpty());
    EXPECT_THAT(payroll.context().qproma, IsEmpty());
}

TEST(Driver, AnUnknownAveragingModeRunsOneCycle) {
    EXPECT_THAT(flat_payroll().parameter("Liq:MnjPromarit", "X").run(), Pays("1100", 100));
}

TEST(Driver, LoadsTheSundaysAndTheOpenAllowances) {
    auto payroll = flat_payroll().parameter("LIQ:CARGARAXE", "S");
    payroll.row("AXE", {{"N_AUXILIO", "OPEN"}, {"MONTO", 500}, {"ACUMULADO", 499}});
    payroll.row("AXE", {{"N_AUXILIO", "PAID"}, {"MONTO", 500}, {"ACUMULADO", 500}});
    payroll.run();
    EXPECT_THAT(payroll.context().qaxe, ElementsAre(::testing::Field(&AxeRow::n_auxilio, Text<12>{"OPEN"})));
    EXPECT_EQ(payroll.context().qdomingo.front().fi, date("2024-01-29"));
    EXPECT_EQ(payroll.context().qdomingo.back().fdomingo, date("2024-04-28"));

    payroll.parameter("Liq:FecTiempo", "S").set("CPR", {{"FCH_FIN_TUR", "2024-04-20"}}).run();
    EXPECT_EQ(payroll.context().qdomingo.back().fdomingo, date("2024-04-14"));
}

TEST(Driver, TracingChangesNoAmountAndShowsOnlyTheFirstConcept) {
    auto payroll = flat_payroll().fixed("1200", 200).fixed("1300", 300).key("Debug", 1).novelty("1100", 0, 150);
    EXPECT_THAT(payroll.run(), Not(Traces("INICIA EMPLEADO")));

    const Result result = payroll.parameter("Liq:Debug", "1").parameter("Liq:DebugTime", "1").run();
    EXPECT_THAT(result, AllOf(Pays("1100", 150), Pays("1200", 200), Traces("INICIA CONCEPTO 1100"),
                              Not(Traces("INICIA CONCEPTO 1200")), Traces("INICIA CONCEPTO 1300")));
    EXPECT_THAT(result, Traces(" TIEMPO DE LIQUIDACION E1 CONCEPTO 1200 POLITICA LQ018"));
    EXPECT_THAT(result.trace.back(), EndsWith("Fin del Proceso RETURN"));
}

}  // namespace
}  // namespace kavro::test
