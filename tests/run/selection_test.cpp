/*
 * Checks whom a run takes up and what becomes of the results that those employees already had. The
 * payroll's type and class, the host's range or condition and the run's kind narrow the employees
 * together, and a re-run narrows them to one; the tests vary these and read the payees from the
 * movements of 1100. The later tests run one payroll several times and change the amount of 1100
 * in between, so that 100 or 200 tells which run wrote a row. Settings and data stay from run to
 * run, so their steps depend on order.
 */
#include <chrono>
#include <functional>
#include <map>

#include "run/run_fixture.hpp"
#include "shared/tables/movements.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

// By surname they are b2, C3, E1.
Payroll three_employees() {
    return flat_payroll()
        .set("EMP", {{"APELLIDO", "Zapata"}, {"DPTO", "10"}})
        .employee("b2", {{"APELLIDO", "Arias"}, {"DPTO", "20"}, {"IND_P_LIQ", ""}})
        .employee("C3", {{"APELLIDO", "Mora"}, {"DPTO", "30"}})
        .employee("X9", {{"TIPO_NOM", "02"}, {"DPTO", "20"}});
}

Payroll where(const std::string& condition) {
    // The lambda holds a copy of the condition, since it can be called after `where` has returned,
    // when the argument may be gone.
    return three_employees().select("WEB", "", "").host_sets([=](Globals& glo) { glo.filtrado = condition; });
}

TEST(Selection, TakesThePayrollsEmployeesBySurname) {
    EXPECT_THAT(paid(three_employees().run()), ElementsAre("b2", "C3", "E1"));
    // The name of the classification is read in any case, and both ends of the range belong to it.
    EXPECT_THAT(paid(three_employees().select("dEPTO", "10", "20").run()), ElementsAre("b2", "E1"));
    EXPECT_THAT(paid(three_employees().select("Convenio", "1", "2").run()), SizeIs(3));
    EXPECT_THAT(paid(three_employees().set("CPR", {{"TIPOPERIODO", "I"}}).kind("I").run()), ElementsAre("b2"));
    // An unknown classification ends the run with its name in the failure, after the opening line
    // of the trace has been written.
    const Result unknown = three_employees().select("Planeta", "1", "2").run();
    EXPECT_THAT(unknown, Fails("Planeta"));
    EXPECT_THAT(unknown.trace, Contains(StartsWith(" ********INICIA LIQUIDACION")));
}

TEST(Selection, TheHostsConditionStaysInsideThePayroll) {
    // The quoted text holds a semicolon, a comment sign, a parenthesis and a question mark, which
    // are plain characters there and must pass. X9 matches DPTO = '20' but stays out, so the OR
    // does not reach past the payroll's type.
    EXPECT_THAT(paid(where("DPTO = '10' OR DPTO = '20' OR NOMBRE = 'a;--(''?'").run()), ElementsAre("b2", "E1"));
    // Each of these leaves a quote or parenthesis open, closes one that it did not open, adds a
    // statement or a comment, or holds a parameter mark. The last three hide a parenthesis behind
    // quoting that databases read differently: names in square brackets, ARRAY subscripts and
    // backslashes in E strings.
    for (const char* unsafe :
         {"DPTO = '10", "1 = 1; DELETE FROM EMP", "1 = 1 -- x", "1 = 1 /* x */", "1 = 1) OR (1 = 1", "(1 = 1",
          "DPTO = ?", "(SELECT 1 AS ['])) OR ((SELECT 1 AS ['])", "ARRAY[']'] IS NULL) OR (ARRAY['['] IS NOT NULL",
          R"(DPTO = E'\'') OR (1 = 1 OR '' = E'\'')"}) {
        EXPECT_THAT(where(unsafe).run(), Fails("the condition on the employees")) << unsafe;
    }
}

// The condition chooses once, before the run's transaction, reading only and for at most Liq:LimiteWeb seconds.
TEST(Selection, TheHostsConditionOnlyReadsForALimitedTime) {
    // The bound of ten seconds leaves a slow machine ample room over the limit of one, and a
    // steady clock is not moved by a change of the system time.
    const auto start = std::chrono::steady_clock::now();
    const char* endless =
        "EMPLEADO IN (WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N) SELECT CAST(I AS VARCHAR(20)) "
        "FROM N)";
    EXPECT_THAT(where(endless).parameter("Liq:LimiteWeb", "1").run(),
                Fails("; narrow it, or give it more seconds in Liq:LimiteWeb"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds{10});

    if (!TestDatabase::is_on_server()) return;  // no function of SQLite writes or waits
    // nextval advances the sequence that numbers the movements, a write that the read-only
    // transaction refuses.
    EXPECT_THAT(where("nextval(pg_get_serial_sequence('mlq', 'cnsmlq')) > 0").run(), Fails("read-only transaction"));
    auto importing = where("lo_import('/etc/hostname') > 0");  // the server lets it by, but it is not kept
    EXPECT_THAT(paid(importing.run()), SizeIs(3));
    EXPECT_EQ(importing.db().value<int>("SELECT COUNT(*) FROM pg_largeobject_metadata"), 0);
    // A sleep of 5 seconds against a limit of 1; the failure carries both the server's reason and
    // the advice on Liq:LimiteWeb.
    const Result sleeping = where("pg_sleep(5) IS NULL").parameter("Liq:LimiteWeb", "1").run();
    EXPECT_THAT(sleeping, Fails("statement timeout"));
    EXPECT_THAT(sleeping, Fails("more seconds in Liq:LimiteWeb"));
    // In milliseconds this is 99,999,999,000, more than the 2,147,483,647 that PostgreSQL takes as
    // a statement timeout, and the run must still go through.
    EXPECT_THAT(paid(where("1 = 1").parameter("Liq:LimiteWeb", "99999999").run()), SizeIs(3));  // 3 years
}

// What the condition chose meets the run's other conditions as a range of a classification does.
TEST(Selection, TheHostsConditionNarrowsEveryKindOfRun) {
    const char* but_mora = "APELLIDO <> 'Mora'";  // all but C3
    EXPECT_THAT(paid(where(but_mora).set("CPR", {{"TIPOPERIODO", "I"}}).kind("I").run()), ElementsAre("b2"));
    EXPECT_THAT(paid(where(but_mora).host_sets(rerun_of("E1")).run()), ElementsAre("E1"));
    // The re-run names C3 and the condition excludes him; both must hold, so nobody is left.
    EXPECT_THAT(paid(where(but_mora).host_sets(rerun_of("C3")).run()), IsEmpty());

    auto reported = where(but_mora).kind("V").key("Politica", "lq018");
    for (const char* employee : {"E1", "C3", "b2"}) reported.novelty("1200", 0, 1, {{"EMPLEADO", employee}});
    EXPECT_THAT(paid(reported.run()), ElementsAre("b2", "E1"));

    auto vacations = where(but_mora).kind("P");
    for (const char* employee : {"E1", "C3"}) vacations.vacation("2024-04-10", "2024-04-20", {{"EMPLEADO", employee}});
    EXPECT_THAT(paid(vacations.run()), ElementsAre("E1"));

    auto retired = where(but_mora).parameter("liq:CtrolRet", "S");
    // The retired are chosen in a pass of their own, which must apply the condition too: A1 and A2
    // are set up alike but for the surname, and A2 is left out for his.
    retire(retired.employee("A1"), "2024-04-10", "").novelty("1200", 0, 1);
    retire(retired.employee("A2", {{"APELLIDO", "Mora"}}), "2024-04-10", "").novelty("1200", 0, 1);
    EXPECT_THAT(paid(retired.run()), ElementsAre("b2", "E1", "A1"));
}

// A re-run chooses among its one employee.
TEST(Selection, TheHostsConditionChoosesThirtyThousandAtMost) {
    auto payroll = where("EMPLEADO LIKE 'N%' OR EMPLEADO = 'E1'");
    // 30,000 rows put straight into EMP and E1 make 30,001, one over the limit. They need no
    // salary, as the run fails before it pays anyone.
    payroll.sql(
        "INSERT INTO EMP (EMPLEADO, TIPO_NOM, CLASE_NOM) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
        "N WHERE I < 30000) SELECT 'N' || CAST(I AS VARCHAR(20)), '01', '01' FROM N");
    EXPECT_THAT(payroll.run(), Fails("the condition on the employees takes 30001 of them; narrow it to 30000 at most"));
    EXPECT_THAT(paid(payroll.host_sets(rerun_of("E1")).run()), ElementsAre("E1"));
}

// The run is done and pays nobody, and its report says why; a selection that takes someone the run's kind leaves out
// is not told.
TEST(Selection, ARangeOrAConditionThatTakesNobodyIsTold) {
    const std::string nobody = "no employee of payroll type 01, class 01 is in the selection: ";
    // In the cases with no text the selection does take someone, whom the run then passes over: b2
    // has no vacation, and C3 is retired.
    const struct {
        Payroll payroll;
        Codes told;
    } cases[] = {
        {three_employees().select("Dpto", "40", "50"), {nobody + "Dpto from \"40\" to \"50\""}},
        {where("DPTO = '99'"), {nobody + "the condition DPTO = '99'"}},
        {where("DPTO = '99'").kind("P"), {nobody + "the condition DPTO = '99'"}},
        {where("DPTO = '20'").kind("P"), {}},
        {three_employees().select("Dpto", "30", "30").sql("UPDATE EMP SET ESTADO = 'R' WHERE EMPLEADO = 'C3'"), {}},
        // A re-run's range or condition that leaves out its one employee takes nobody, whoever else it holds.
        {three_employees().select("Dpto", "10", "20").host_sets(rerun_of("C3")),
         {nobody + "employee \"C3\" and Dpto from \"10\" to \"20\""}},
        {where("DPTO = '20'").host_sets(rerun_of("C3")), {nobody + "employee \"C3\" and the condition DPTO = '20'"}},
    };
    for (auto [payroll, told] : cases) {
        EXPECT_EQ(payroll.run().ending, run::Ending::done);
        EXPECT_EQ(told_nobody_selected(payroll), told);
    }
}

TEST(Selection, AReportedValuesRunTakesThoseWithNoveltiesByCode) {
    auto payroll = three_employees().kind("V").key("Politica", "lq018");
    payroll.novelty("1200", 0, 1, {{"EMPLEADO", "E1"}}).novelty("1300", 0, 1, {{"EMPLEADO", "E1"}});
    // E1 has two novelties and is still taken once. C3's has OPERACION 5 and does not count, so he
    // comes in when LIQ:PrdVRSinNVN drops the need for a novelty.
    payroll.novelty("1200", 0, 1, {{"EMPLEADO", "b2"}}).novelty("1200", 0, 1, {{"EMPLEADO", "C3"}, {"OPERACION", "5"}});
    EXPECT_THAT(paid(payroll.run()), ElementsAre("b2", "E1"));
    EXPECT_THAT(paid(payroll.parameter("LIQ:PrdVRSinNVN", "S").run()), ElementsAre("b2", "C3", "E1"));
}

TEST(Selection, AVacationRunTakesThoseWithAVacationToPay) {
    // The fields are laid over the vacation row, and the bool says whether E1 is taken. The period
    // run is 2024, 04, 01, so a row bound to month 05 is not due. A blank ESTADO keeps a vacation
    // out unless IND_DINERO is 1, and with ESTADO 2 even that does not help.
    const std::pair<Fields, bool> cases[] = {
        {{}, true},
        {{{"INDPER", "1"}, {"ANOP", "2024"}, {"MESP", "04"}, {"PRDP", "01"}}, true},
        {{{"INDPER", "1"}, {"ANOP", "2024"}, {"MESP", "05"}, {"PRDP", "01"}}, false},
        // Only a row marked as bound waits for its period; one paid in money is taken whatever it is bound to.
        {{{"ANOP", "2024"}, {"MESP", "05"}, {"PRDP", "01"}}, true},
        {{{"INDPER", "1"}, {"ANOP", "2024"}, {"MESP", "05"}, {"PRDP", "01"}, {"IND_DINERO", "1"}}, true},
        {{{"ESTADO", ""}}, false},
        {{{"ESTADO", ""}, {"IND_DINERO", "1"}}, true},
        {{{"ESTADO", "2"}, {"IND_DINERO", "1"}}, false},
    };
    for (const auto& [vac, selected] : cases) {
        const Result result = flat_payroll().vacation("2024-04-10", "2024-04-20", vac).employee("E2").kind("P").run();
        EXPECT_EQ(paid(result), selected ? Codes{"E1"} : Codes{});
        // Value turns the matcher into a bool, so one line checks that the trace tells of nobody
        // exactly when nobody is taken.
        EXPECT_EQ(Value(result, Traces("PERSONAL A VACACIONES NO Existen")), !selected);
    }
}

TEST(Selection, TheRetiredComeLastAndOnlyWithNovelties) {
    auto payroll = flat_payroll().parameter("liq:CtrolRet", "S");
    retire(payroll.employee("A1"), "2024-04-10", "").novelty("1200", 0, 1);
    retire(payroll.employee("A2"), "2024-04-10", "");
    // By default the run makes two passes, first those in service and then the retired with
    // novelties, so A2 is missing. With Liq:CicloxEstado N a single pass takes the three in their
    // usual order.
    EXPECT_THAT(paid(payroll.run()), ElementsAre("E1", "A1"));
    EXPECT_THAT(paid(payroll.parameter("Liq:CicloxEstado", "N").run()), ElementsAre("A1", "A2", "E1"));
}

// One who retired in the period, whom liq:CtrolRet would pay up to that day, is told when neither pass takes him.
TEST(Selection, ALeaverThatNeitherPassTakesIsTold) {
    auto payroll = flat_payroll().parameter("liq:CtrolRet", "S");
    // A1 meets the second pass's terms. A2 left on the period's last day but has no novelty, A3
    // left the day before the period and is no news, and A4 has a novelty but state L instead of
    // R.
    retire(payroll.employee("A1"), "2024-04-10", "").novelty("1200", 0, 1);
    retire(payroll.employee("A2"), "2024-04-30", "");
    retire(payroll.employee("A3"), "2024-03-31", "");
    payroll.employee("A4", {{"ESTADO", "L"}, {"F_RETIRO", "2024-04-01"}}).novelty("1200", 0, 1);
    const Result result = payroll.run();
    EXPECT_THAT(paid(result), ElementsAre("E1", "A1"));
    EXPECT_THAT(told(result, Undone::leaver_not_paid), ElementsAre("A2", "A4"));
    EXPECT_THAT(told(result, Undone::left_out), IsEmpty());  // told once, as the keys' doing
    EXPECT_THAT(result,
                Traces(" employee A2 not liquidated: retired on 30.04.2024; liq:CtrolRet S pays him up to that "
                       "day, but Liq:CicloxEstado S takes a retired employee only in state R and with novelties "
                       "of the period; set Liq:CicloxEstado to N to pay him"));

    // His line is his, not that of the last employee liquidated.
    EXPECT_THAT(texts(payroll, "SELECT EMPLEADO FROM RRU WHERE NOMBRE LIKE ' employee A_ not liquidated%'"),
                ElementsAre("A2", "A4"));

    // "H" pays up to that day only under his settlement, which the words say.
    EXPECT_THAT(payroll.parameter("liq:CtrolRet", "H").run(),
                Traces(" employee A2 not liquidated: retired on 30.04.2024; liq:CtrolRet H pays him up to that day "
                       "under his settlement in LQE, but"));
    payroll.parameter("liq:CtrolRet", "S");

    EXPECT_THAT(told(payroll.parameter("Liq:CicloxEstado", "N").run(), Undone::leaver_not_paid), IsEmpty());
    // With liq:CtrolRet N no pay up to the day of leaving is due, so there is no leaver to tell
    // of.
    EXPECT_THAT(
        told(payroll.parameter("Liq:CicloxEstado", "S").parameter("liq:CtrolRet", "N").run(), Undone::leaver_not_paid),
        IsEmpty());
}

TEST(EarlierResults, ASecondRunReplacesThoseOfItsSelectionAlone) {
    auto payroll = three_employees();
    payroll.period("2024", "03").run();
    payroll.period("2024", "04").run();
    payroll.sql("UPDATE CPT SET VALOR = 200").row("MGL", {{"MENSAJE", "old"}});
    for (const char* employee : {"E1", "C3"}) {
        for (const char* type : {"MLQ", "MANU"})
            payroll.row("MEFT", in_april({{"EMPLEADO", employee}, {"TIPO", type}}));
    }

    // For E1 the March amount stays 100 and April's becomes 200: the replacement is limited to the
    // period as well as to the selection.
    const Result result = payroll.select("Dpto", "10", "20").run();
    EXPECT_THAT(result.of("E1").values("1100"), ElementsAre(100, 200));
    EXPECT_THAT(result.of("C3").values("1100"), ElementsAre(100, 100));
    EXPECT_THAT(result.messages, IsEmpty());
    EXPECT_THAT(texts(payroll, "SELECT EMPLEADO FROM MEFT"), UnorderedElementsAre("E1", "C3", "C3"));
}

// After a normal run, each of these kinds takes up only some of the payroll, and leaves the others' results alone.
TEST(EarlierResults, ARunOfAnotherKindReplacesOnlyThoseThatItTakesUp) {
    auto payroll = three_employees().key("Politica", "lq018").key("ForzaNormal", "S");
    payroll.vacation("2024-04-10", "2024-04-20", {{"EMPLEADO", "E1"}}).novelty("1200", 0, 1, {{"EMPLEADO", "b2"}});
    payroll.run();
    payroll.sql("UPDATE CPT SET VALOR = 200");
    // Names those whose movement is still at 100, that is, whose first results no later run has
    // replaced.
    const auto earlier = [&](const Result& result) {
        Codes kept;
        for (const MlqRow& row : result.rows("1100")) {
            if (row.valor == 100) kept.push_back(joined(row.empleado));
        }
        return kept;
    };
    const auto replaced = [&] { return payroll.context().report.results_replaced(); };

    const Result vacations = payroll.kind("P").run();
    EXPECT_THAT(earlier(vacations), UnorderedElementsAre("b2", "C3"));
    EXPECT_THAT(vacations.boxes, Contains("Existe Mvto liquidado - Borrar y Continuar ? (1 empleado)"));
    EXPECT_EQ(replaced(), 1);

    EXPECT_THAT(earlier(payroll.kind("V").run()), ElementsAre("C3"));
    EXPECT_EQ(replaced(), 1);

    // Nobody is retired, so nobody is taken up.
    const Result settlements = payroll.kind("D").run();
    EXPECT_THAT(earlier(settlements), ElementsAre("C3"));
    EXPECT_THAT(settlements.boxes, Not(Contains(HasSubstr("Borrar"))));
    EXPECT_EQ(replaced(), 0);

    payroll.sql("UPDATE EMP SET ESTADO = 'R', F_RETIRO = '2024-04-10' WHERE EMPLEADO = 'C3'");
    payroll.row("LQE", {{"EMPLEADO", "C3"}, {"F_RETIRO", "2024-04-10"}, {"ESTADO", "1"}});
    payroll.novelty("1200", 0, 1, {{"EMPLEADO", "C3"}});
    // The kind is still D, and with a settlement C3 now qualifies, so the last row at 100 goes.
    EXPECT_THAT(earlier(payroll.run()), IsEmpty());
    EXPECT_EQ(replaced(), 1);

    // A normal run replaces the whole selection's, as ever: those of E1 and b2, since C3 was paid nothing.
    const Result normal = payroll.kind("N").run();
    EXPECT_THAT(normal.boxes, Contains("Existe Mvto liquidado - Borrar y Continuar ? (2 empleados)"));
    EXPECT_EQ(replaced(), 2);
}

// After a normal run, A1 retires with a novelty and no settlement, R1 is on the restriction list, and S1, with a
// novelty and a vacation, loses his salary: a run that stops an employee after selecting him keeps his results, and a
// normal run names him as cleared and not paid again.
TEST(EarlierResults, ARunDeletesTheResultsOfThoseThatItPaysAgainAlone) {
    auto payroll = flat_payroll().key("Politica", "lq018").key("ForzaNormal", "S");
    payroll.employee("A1").novelty("1200", 0, 1);
    payroll.employee("V1").vacation("2024-04-10", "2024-04-20");
    payroll.employee("R1", {{"DOCTO_IDENT", "R1DOC"}}).vacation("2024-04-10", "2024-04-20");
    payroll.row("LST", {{"LISTA", "RI"}, {"DOCTO_IDENT", "R1DOC"}});
    payroll.employee("S1").novelty("1200", 0, 1).vacation("2024-04-10", "2024-04-20");
    const double salary = payroll.db().value<double>("SELECT SALARIO FROM HSL WHERE EMPLEADO = 'S1'");
    // `kept` lists those left at 100, `replaced` those now at 200, and `cleared_not_paid` those
    // with neither. In the P case V1, R1 and S1 have a vacation, but the list stops R1 and the
    // missing salary S1, so V1 alone is replaced. The plain N run clears the whole selection, so
    // the same stops leave A1, R1 and S1 with nothing.
    const struct {
        const char* kind;
        std::function<void(Globals&)> host;
        Codes kept;
        Codes replaced;
        Codes cleared_not_paid;
    } cases[] = {
        {"D", {}, {"A1", "E1", "R1", "S1", "V1"}, {}, {}},
        {"V", {}, {"A1", "E1", "R1", "S1", "V1"}, {}, {}},
        {"P", {}, {"A1", "E1", "R1", "S1"}, {"V1"}, {}},
        {"N", {}, {}, {"E1", "V1"}, {"A1", "R1", "S1"}},
        {"N", rerun_of("A1"), {"A1", "E1", "R1", "S1", "V1"}, {}, {}},
        {"N", rerun_of("S1"), {"A1", "E1", "R1", "S1", "V1"}, {}, {}},
    };
    for (const auto& [kind, host, kept, replaced, cleared_not_paid] : cases) {
        // Before each case the states, salaries and amount are restored and the restriction is
        // lifted, so that this first run leaves everyone at 100. The changes under test come after
        // it and before the second run.
        payroll.parameter("Liq:RestInc", "N").kind("N");
        payroll.sql("UPDATE EMP SET ESTADO = '', F_RETIRO = NULL; UPDATE CPT SET VALOR = 100")
            .sql(joined("UPDATE HSL SET SALARIO = ", salary))
            .run();
        payroll.sql("UPDATE EMP SET ESTADO = 'R', F_RETIRO = '2024-04-10' WHERE EMPLEADO = 'A1'")
            .sql("UPDATE HSL SET SALARIO = 0 WHERE EMPLEADO = 'S1'")
            .sql("UPDATE CPT SET VALOR = 200")
            .parameter("Liq:RestInc", "S")
            .kind(kind);
        if (host) payroll.host_sets(host);

        const Result result = payroll.run();
        // Indexing adds an empty list for an amount that nobody has, so a case with nobody
        // replaced needs no check of its own.
        std::map<double, Codes> paid_at;
        for (const MlqRow& row : result.rows("1100")) paid_at[row.valor].push_back(joined(row.empleado));
        EXPECT_THAT(paid_at[100], UnorderedElementsAreArray(kept)) << kind;
        EXPECT_THAT(paid_at[200], UnorderedElementsAreArray(replaced)) << kind;
        EXPECT_EQ(payroll.context().report.results_replaced(), static_cast<long>(replaced.size())) << kind;
        EXPECT_THAT(told(result, Undone::cleared_not_paid), UnorderedElementsAreArray(cleared_not_paid)) << kind;
        if (replaced.empty()) {
            EXPECT_THAT(result.boxes, Not(Contains(HasSubstr("Borrar")))) << kind;
        }
    }
    // Blanks the tipprc that the re-runs set, which makes this a run of the whole payroll again,
    // on the data that the last case left.
    const Result normal = payroll.host_sets([](Globals& glo) { glo.tipprc = ""; }).run();
    EXPECT_THAT(normal.boxes, Contains("Existe Mvto liquidado - Borrar y Continuar ? (2 empleados y 3 más que no se "
                                       "vuelven a liquidar)"));
    EXPECT_THAT(normal, Traces(" employee A1: his earlier results of the period were cleared and not paid again: "
                               "retired on 10.04.2024 without a settlement in LQE that liq:CtrolRet N takes"));
    EXPECT_THAT(normal, Traces(" employee R1: his earlier results of the period were cleared and not paid again: on "
                               "the restriction list RI, which Liq:RestInc S leaves out"));
    EXPECT_THAT(normal, Traces(" employee S1: his earlier results of the period were cleared and not paid again: no "
                               "salary in HSL for the period (Empleado sin salario definido)"));
}

// One paid in structure segments is judged part by part as his turn comes: T1, who lost his salary, keeps his
// results, and H1, hired after the period by his record but paid for his present place from the 16th, has his
// replaced, not doubled.
TEST(EarlierResults, ARunJudgesOneSplitIntoSegmentsPartByPart) {
    auto payroll = flat_payroll().key("Politica", "lq018").key("ForzaNormal", "S");
    payroll.employee("T1").novelty("1200", 0, 1).moves_cost_centre("2024-04-16");
    payroll.employee("H1", {{"F_ANTIGUEDAD", "2024-05-10"}, {"IND_P_LIQ", "0"}}).novelty("1200", 0, 1);
    payroll.moves_cost_centre("2024-04-16").run();
    // A row written anew gets a new CNSMLQ, so equal numbers show that the rows were left in place
    // and not rewritten with the same amounts.
    const auto rows_of = [&](const char* employee) {
        return texts(payroll, joined("SELECT CNSMLQ FROM MLQ WHERE EMPLEADO = '", employee, "' ORDER BY CNSMLQ"));
    };
    const Codes of_t1 = rows_of("T1");
    const Codes of_h1 = rows_of("H1");
    ASSERT_THAT(of_t1, SizeIs(2));  // one for each place
    // Has to stop the test when it does not hold, because of_h1[0] is read below.
    ASSERT_THAT(of_h1, SizeIs(1));  // his present place alone

    const Result result = payroll.sql("UPDATE HSL SET SALARIO = 0 WHERE EMPLEADO = 'T1'").kind("V").run();
    EXPECT_EQ(rows_of("T1"), of_t1);
    EXPECT_THAT(rows_of("H1"), ElementsAre(Not(of_h1[0])));
    EXPECT_THAT(result.boxes, Contains("Existe Mvto liquidado - Borrar y Continuar ? (1 empleado)"));
    EXPECT_EQ(payroll.context().report.results_replaced(), 1);
}

TEST(EarlierResults, ARerunReplacesOneEmployeesWithoutAsking) {
    auto payroll = three_employees();
    payroll.run();
    // The host would answer no, but a re-run over existing results does not ask. b2 comes last
    // since his row is written after the others.
    const Result result = payroll.sql("UPDATE CPT SET VALOR = 200").host_sets(rerun_of("b2")).answer(false).run();
    EXPECT_THAT(paid(result), ElementsAre("C3", "E1", "b2"));
    EXPECT_THAT(result.values("1100"), ElementsAre(100, 100, 200));

    // A re-run of a kind that does not take him up leaves his results, and says that it replaced none.
    EXPECT_EQ(payroll.context().report.results_replaced(), 1);
    EXPECT_THAT(payroll.kind("P").host_sets(rerun_of("b2")).run().values("1100"), ElementsAre(100, 100, 200));
    EXPECT_EQ(payroll.context().report.results_replaced(), 0);

    // Without earlier results a re-run does ask, and the refusal ends it as declined.
    const Result first = flat_payroll().host_sets(rerun_of("E1")).answer(false).run();
    EXPECT_EQ(first.ending, run::Ending::declined);
    EXPECT_THAT(first.boxes, ElementsAre("No Existe Mvto liquidado - Continua?"));
}

// The code names one employee of the payroll, as stored, or the run fails and changes nothing.
TEST(EarlierResults, ARerunIsOfOneEmployeeOfThePayroll) {
    auto payroll = three_employees();
    payroll.run();
    payroll.sql("UPDATE CPT SET VALOR = 200").answer(false);
    const Result padded = payroll.host_sets(rerun_of("C3 ")).run();
    EXPECT_THAT(padded.of("C3").values("1100"), ElementsAre(200));

    payroll.employee("b2 ");
    // A part of a code, a code of another payroll type and one in another letter case find nobody.
    // With "b2 " added above, either spelling stands for two employees and is refused.
    const struct {
        const char* code;
        std::string refusal;
    } cases[] = {
        {"E", "there is no employee \"E\" in payroll type 01, class 01; give the code of one of its employees"},
        {"X9", "there is no employee \"X9\" in payroll type 01, class 01"},
        {"e1", "there is no employee \"e1\""},
        {"b2",
         "the code \"b2\" is that of 2 employees of payroll type 01, class 01 once trailing blanks are set "
         "aside: \"b2\", \"b2 \"; give each a code of its own"},
        {"b2 ", "the code \"b2\" is that of 2 employees"},
    };
    for (const auto& [code, refusal] : cases) {
        const Result result = payroll.host_sets(rerun_of(code)).run();
        EXPECT_THAT(result, Fails(refusal)) << code;
        // The movements still match those of the last successful run, so a refused re-run has
        // deleted nothing.
        EXPECT_EQ(result.values("1100"), padded.values("1100")) << code;
    }
}

TEST(EarlierResults, NegativeBalanceLoansGoButNotThoseOfAnAgreement) {
    auto payroll =
        flat_payroll().parameter("Liq:SaldoRojo", "S").host_sets([](Globals& glo) { glo.ind_convenio = "1"; });
    const auto loan = [&](const char* number, const char* remark, const char* agreement) {
        payroll.row("MSP", {{"N_PRESTAMO", number}, {"OBSERVACION", remark}});
        payroll.row("MLQ", in_april({{"CONCEPTO", "2100"}, {"N_PRESTAMO", number}, {"CONVENIO", agreement}}));
    };
    // RED carries this period's date in its remark and goes with its movement. MARCH names an
    // earlier period, so its loan stays although its movement, which is of April, goes. AGREED has
    // an agreement number and keeps both.
    loan("RED", "Saldo Rojo 20240401 O_Mvtliq", "");
    loan("MARCH", "Saldo Rojo 20240301 O_Mvtliq", "");
    loan("AGREED", "Saldo Rojo 20240401 O_Mvtliq", "7");

    payroll.run();
    const Result result = payroll.run();
    EXPECT_THAT(result, Pays("1100", 100));
    EXPECT_THAT(column(result, &MlqRow::n_prestamo, "2100"), ElementsAre("AGREED"));
    EXPECT_THAT(texts(payroll, "SELECT N_PRESTAMO FROM MSP"), UnorderedElementsAre("MARCH", "AGREED"));
}

}  // namespace
}  // namespace kavro::test
