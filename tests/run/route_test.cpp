/*
 * Runs small payrolls of April 2024 from end to end and checks the stored movements, messages,
 * trace and report. A test builds a payroll by chained calls, in which a salary, novelty or
 * retirement goes to the employee added last, then runs it and matches the result. A payroll keeps
 * its settings and tables from one run to the next, so in a test with several runs the order of
 * the steps matters.
 */
#include "run/run_fixture.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

// The period's end as the concepts saw it: a movement without a novelty is dated on it. Empty when nothing was paid.
std::string paid_up_to(const Result& result) {
    const auto rows = result.rows("1100");
    return rows.empty() ? "" : iso_text(rows.front().f_liq.date);
}

TEST(Continuation, LeavesOutWhoHasNotStartedOrIsRestricted) {
    auto payroll = flat_payroll().parameter("Liq:RestInc", "S");
    // NEW starts on the day after the period's last and is left out; LAST starts on that last day
    // and is still paid.
    payroll.employee("NEW", {{"IND_P_LIQ", ""}, {"F_ANTIGUEDAD", "2024-05-01"}});
    payroll.employee("LAST", {{"IND_P_LIQ", ""}, {"F_ANTIGUEDAD", "2024-04-30"}});
    payroll.employee("ILL").row("LST", {{"LISTA", "RI"}, {"DOCTO_IDENT", "DILL"}});
    EXPECT_THAT(paid(payroll.run()), ElementsAre("E1", "LAST"));
}

// Each case pairs a liq:CtrolRet rule with a retirement day and a settlement state, blank for
// none, and gives the day paid to, blank for no pay. Under S, a retirement on 10 April pays to the
// 10th without a settlement, to the 30th with one in state 1 and nothing with one in state 2. H
// pays to the 10th too, but needs the settlement. U still pays at the 91 days where N stops.
TEST(Continuation, ARetiredEmployeeGoesByHisSettlement) {
    const struct {
        const char *rule, *retired, *settlement, *paid_to;
    } cases[] = {
        {"N", "2024-04-10", "1", "2024-04-30"}, {"N", "2024-04-10", "2", ""},
        {"N", "2024-01-02", "1", "2024-04-30"}, {"N", "2024-01-01", "1", ""},  // 90 days before the period, and 91
        {"U", "2024-01-01", "1", "2024-04-30"}, {"A", "2024-04-10", "2", "2024-04-30"},
        {"S", "2024-04-10", "", "2024-04-10"},  {"S", "2024-04-10", "1", "2024-04-30"},
        {"S", "2024-04-10", "2", ""},           {"S", "2024-03-31", "", ""},
        {"H", "2024-04-10", "1", "2024-04-10"}, {"H", "2024-04-10", "", ""},
        {"X", "2024-04-10", "X", "2024-04-10"}, {"P", "2024-01-01", "1", "2024-04-30"},
    };
    // The novelty is what gets a retired employee selected. It is on 1200 because paid_up_to reads
    // the date of 1100, which shows the period's end just while that concept has no novelty.
    auto payroll = flat_payroll().parameter("Lqe:Normal", "S").parameter("lqd:SoloLqd", "N").novelty("1200", 0, 1);
    for (const auto& [rule, retired, settlement, paid_to] : cases) {
        // LQE is emptied first because retire adds a settlement and removes none. Otherwise the
        // first S case, which has none, would be judged by the state 2 left from the A case before
        // it.
        retire(payroll.sql("DELETE FROM LQE").parameter("liq:CtrolRet", rule), retired, settlement);
        EXPECT_EQ(paid_up_to(payroll.run()), paid_to) << rule << ' ' << retired << ' ' << settlement;
    }
    // Goes on from the last case, which paid while PER_PRO_ACUM was 20240401; naming another
    // period is enough to stop the pay.
    EXPECT_THAT(payroll.set("LQE", {{"PER_PRO_ACUM", "20240301"}}).run(), PaysNothing("1100"));
}

TEST(Continuation, AnAdditionalRunTakesAnEmployeeInServiceOnlyForAChangeOfRegime) {
    auto payroll = flat_payroll().key("ForzaNormal", "S").kind("D");
    EXPECT_THAT(payroll.run(), PaysNothing("1100"));
    EXPECT_THAT(payroll.parameter("Pask:ManjCambioReg", "S").run(), Pays("1100", 100));
}

TEST(Route, AnEmployeeWithoutSalaryGetsAMessageAndTheRestArePaid) {
    const Result result = flat_payroll().salary(0).employee("E2").run();
    EXPECT_THAT(paid(result), ElementsAre("E2"));
    EXPECT_THAT(result.messages, ElementsAre("Empleado sin salario definido"));
}

// Each employee starts from no novelties and no movements, though the lists keep the room of the one before.
TEST(Route, TheNoveltiesOfOneEmployeeAreNotTheNextOnes) {
    auto payroll = monthly_payroll().concept_("1500", "LQ018", {{"VALOR", 50'000}});
    // E1's two novelties add up to 50 and 5 hours. E2 has none and E3 fewer than E1, so an entry
    // left over from E1 would show in either.
    payroll.novelty("1500", 2, 20).novelty("1500", 3, 30).employee("E2").employee("E3").novelty("1500", 1, 10);
    const Result result = payroll.run();
    EXPECT_THAT(result.of("E1"), Pays("1500", 50, hours(5)));
    EXPECT_THAT(result.of("E2"), PaysNothing("1500"));
    EXPECT_THAT(result.of("E3"), Pays("1500", 10, hours(1)));
}

TEST(Route, AnAdvancePayrollPaysTheWholeMonthToEachEmployee) {
    auto payroll = fortnightly_payroll().concept_("1001", "LQ001").parameter("Liq:Anticipos", "S").employee("E2");
    EXPECT_THAT(payroll.period("2024", "04", "02").run().values("1001"), ElementsAre(2'400'000, 2'400'000));
}

TEST(Route, ASalaryBySubjectsIsTheTemplatesHourlyAmount) {
    auto payroll = monthly_payroll().concept_("1001", "LQ001").set("HSL", {{"TPSALARIO", "D"}, {"CNSEMD", "T"}});
    payroll.row("EMD", {{"CNSEMD", "T"}, {"FACTOR", 1}, {"VLR_HORA", 12'500}});
    // The template is linked but has no effect until Prs:AgrupEMPMD is ASIG: first the employee's
    // own salary is paid, then 12,500 an hour for 240 hours, 3,000,000.
    EXPECT_THAT(payroll.run(), Pays("1001", 2'400'000));
    EXPECT_THAT(payroll.parameter("Prs:AgrupEMPMD", "ASIG").run(), Pays("1001", 3'000'000));
}

TEST(Route, ASalaryInAnotherCurrencyIsConvertedForThatEmployeeAlone) {
    auto payroll = monthly_payroll().concept_("1001", "LQ001").set("NOM", {{"MND_PATRON", "COP"}}).salary(900);
    payroll.set("HSL", {{"OTRAMND", 1}, {"POLITICA", "M1"}, {"MONEDA", "USD"}}).employee("E2");
    payroll.row("TAS", {{"MONEDA_DE", "USD"}, {"MONEDA_A", "COP"}, {"FECHA", "2024-04-30"}, {"TASA", 4000}});
    const Result result = payroll.run();
    EXPECT_THAT(result.values("1001"), ElementsAre(3'600'000, 2'400'000));
    EXPECT_THAT(column(result, &MlqRow::moneda, "1001"), ElementsAre("USD", "COP"));
    EXPECT_THAT(column(result, &MlqRow::tasa, "1001"), ElementsAre("4000", "1"));
}

TEST(Route, TheVacationClassGivesTheBenefitsUnlessThePayrollClassKeepsThePendingPay) {
    auto payroll = flat_payroll().set("VSY", {{"MNJ_VACAC", "E"}}).set("CNM", {{"BAS_PEN_V", "N"}});
    payroll.set("EMP", {{"CLASE_VAC", "V1"}}).row("TVA", {{"CLASE", "V1"}, {"BAS_PEN_V", "S"}});
    EXPECT_THAT(payroll.parameter("Liq:Debug", "1").run(), Traces(" GLO:BAS_PEN_V S TVA:BAS_PEN_V S"));
    EXPECT_THAT(payroll.parameter("Liq:OrigBasPen", "S").run(), Traces(" GLO:BAS_PEN_V N TVA:BAS_PEN_V S"));
}

TEST(Route, TheEarlierSalaryRowGivesTheWorkingDayBeforeAChange) {
    auto payroll = fortnightly_payroll().set("HSL", {{"N_HRS_P", 96}}).raise("2024-04-08", 1'500'000);
    EXPECT_THAT(payroll.parameter("Liq:CtlJorn", "S").parameter("Liq:Debug", "1").run(),
                Traces(" GLO:FACTOR_ANT 0.8 "));
}

// Of the earnings, the 9000 belong to March and the 700 are paid in kind, so 1000 count. The
// deduction by law, 2001, takes its 80 as it stands; 2100 is divided by the 50 percent of
// DSCTO_MIN, so its 200 use up 400.
TEST(Route, TheMonthsDeductionsUseUpEarnings) {
    auto payroll = fortnightly_payroll().period("2024", "04", "02").set("TNM", {{"DSCTO_MIN", 50}});
    payroll.parameter("Liq:ManDescMin", "M").parameter("Liq:Debug", "1");
    payroll.concept_("1001", "").paid("1001", "2024-04-15", 1000).paid("1001", "2024-03-31", 9000);
    payroll.concept_("1500", "").key("PagoEspecie", "S").paid("1500", "2024-04-15", 700);
    payroll.deduction("2001", "").key("DeLey", "C").keys_by("RL", "1", {{"DeLey", "C"}}).paid("2001", "2024-04-15", 80);
    payroll.deduction("2100", "").paid("2100", "2024-04-15", 200);
    EXPECT_THAT(payroll.run(), Traces(" GLO:W_T_DEV 520"));  // 1000 - 80 - 200 / 0.5
}

TEST(Route, TheMonthsDeductionsTellAFortnightThatACULacks) {
    auto payroll = fortnightly_payroll().period("2024", "04", "02").set("TNM", {{"DSCTO_MIN", 50}});
    payroll.parameter("Liq:ManDescMin", "M").concept_("1001", "");
    // The movement goes straight into MLQ, without its counterpart in ACU. The later call of paid
    // supplies that side, and the report falls silent.
    payroll.row("MLQ", {{"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}, {"CONCEPTO", "1001"}, {"VALOR", 1000}});
    payroll.run();
    EXPECT_THAT(told(payroll, Undone::unclosed_period),
                ElementsAre("period 2024-04-01, 1 employee: MLQ holds movements that ACU lacks, and this run's month "
                            "figures leave them out"));
    payroll.paid("1001", "2024-04-15", 1000).run();
    EXPECT_THAT(told(payroll, Undone::unclosed_period), IsEmpty());
}

// The first run lacks the two keys and traces that; the second compares 100 with 1,300,000. The
// third has 2,000,000, above the minimum, and still nothing goes to 1900.
TEST(Route, ComparesPayByProductionWithTheMinimumAndMovesNothing) {
    auto payroll = flat_payroll().parameter("Liq:distribuirhsl", "S").grouping("PROD", {"1100"});
    EXPECT_THAT(payroll.run(), Traces(" NO EXISTEN LAS VARIABLES "));
    payroll.keys("1001", {{"Cptdistribuirhsl", "1900"}, {"Agrdistribuirhsl", "PROD"}});
    EXPECT_THAT(payroll.run(), Traces(" el valor a distribuir 100 ES MENOR QUE EL MINIMO LEGAL 1300000"));
    EXPECT_THAT(payroll.novelty("1100", 0, 2'000'000).run(), AllOf(Pays("1100", 2'000'000), PaysNothing("1900")));
}

// S cuts the period on the expiry, M warns and pays to the end, A warns and cuts, and N does
// neither. For A, an expiry on the last day or before the first changes nothing; liq:CtlVcmtCtrAnt
// acts on an earlier one. With liq:DiasVcmtCtr 30, an expiry on 30 May, 30 days after the period's
// end, is traced in advance.
TEST(PeriodLimits, AnExpiryCutsOrWarnsAsItsControlSays) {
    const struct {
        test::Field control;
        const char *expiry, *paid_to;
        Codes messages;
        const char* traced;
    } cases[] = {
        {{"liq:CtlVcmtCtr", "N"}, "2024-04-10", "2024-04-30", {}, "ATENCION SIN CONTROL"},
        {{"liq:CtlVcmtCtr", "S"}, "2024-04-01", "2024-04-01", {}, ""},
        {{"liq:CtlVcmtCtr", "M"},
         "2024-04-10",
         "2024-04-30",
         {"Vencimiento de Contrato 10.04.2024"},
         "Del Empleado E1"},
        {{"liq:CtlVcmtCtr", "A"},
         "2024-04-10",
         "2024-04-10",
         {"Vencimiento de Contrato 10.04.2024"},
         "Del Empleado E1"},
        {{"liq:CtlVcmtCtr", "A"}, "2024-04-30", "2024-04-30", {}, ""},
        {{"liq:CtlVcmtCtr", "A"}, "2024-03-31", "2024-04-30", {}, ""},
        {{"liq:CtlVcmtCtrAnt", "S"}, "2024-03-31", "2024-03-31", {"Vencimiento de Contrato Anteriores 31.03.2024"}, ""},
        {{"liq:DiasVcmtCtr", 30}, "2024-05-30", "2024-04-30", {}, " Con Fecha de Vencimiento 30.05.2024"},
    };
    for (const auto& [control, expiry, paid_to, messages, traced] : cases) {
        SCOPED_TRACE(control.name + ' ' + control.text + ' ' + expiry);
        // The expiry is set before E2 is added, so it is E1's alone, and E2 shows that the cut
        // does not carry over to the next employee.
        const Result result =
            flat_payroll().parameter(control).set("EMP", {{"F_VCMT_CONTR", expiry}}).employee("E2").run();
        EXPECT_EQ(paid_up_to(result.of("E1")), paid_to);
        EXPECT_EQ(paid_up_to(result.of("E2")), "2024-04-30");
        EXPECT_EQ(result.messages, messages);
        // An empty text is found in any line, so those cases ask just for a trace with at least
        // one line.
        EXPECT_THAT(result.trace, Contains(HasSubstr(traced)));
    }
}

TEST(PeriodLimits, TheEarlierOfExpiryAndRetirementEndsThePeriod) {
    auto payroll = flat_payroll().parameter("liq:CtlVcmtCtr", "S").parameter("liq:CtrolRet", "S").novelty("1200", 0, 1);
    retire(payroll, "2024-04-10", "");
    EXPECT_EQ(paid_up_to(payroll.set("EMP", {{"F_VCMT_CONTR", "2024-04-20"}}).run()), "2024-04-10");
    EXPECT_EQ(paid_up_to(payroll.set("EMP", {{"F_VCMT_CONTR", "2024-04-05"}}).run()), "2024-04-05");
}

}  // namespace
}  // namespace kavro::test
