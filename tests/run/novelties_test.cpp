/*
 * Checks what happens to reported novelties before a policy pays them: which ones a run loads, how
 * many hours it takes off for days not worked, and how hours above a daily cap become a bonus
 * under another concept. The outcome is read mostly from the value and hours that concept 1200
 * pays. Where Liq:AfectaNVN is S the run also writes its changes back to NVN, so those tests query
 * the table and one of them runs twice.
 */
#include "run/run_fixture.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::test {
namespace {

using namespace ::testing;

// Concept "1200" pays the value and the hours that reach the policies.
Payroll reporting_payroll() {
    // VA, TU and LD are the codes that the cases below put in a novelty's ENVIO. Concept 1200 is
    // added last, so keys set straight after this call are its own.
    return flat_payroll()
        .set("VSY", {{"ENVIO_VACAC", "VA"}, {"ENVIO_TURNO", "TU"}, {"ENVIO_VIN", "LD"}})
        .concept_("1200", "LQ018");
}

// Gives both dates the same day, so a case need not care which of them the run compares; the
// Liq:F_LIQNVN case sets F_NOVEDAD alone.
Fields on(std::string_view day, Fields more = {}) {
    more.insert(more.begin(), {{"F_P_LIQ", day}, {"F_NOVEDAD", day}});
    return more;
}

TEST(NoveltyLoading, LeavesOutWhatIsNotForThisRun) {
    const test::Field by_date{"liq:CtlFNvn", "S"};
    // The date decides only under a parameter: 31 March is loaded by default, left out with
    // liq:CtlFNvn S, where 1 April is the first day let in, and loaded again for a TU novelty when
    // Wabro:RotaDias is D. A blank ENVIO is left out unless the two parameters of the second case
    // are set.
    const struct {
        Fields parameters, nvn;
        bool loaded;
    } cases[] = {
        {{}, {{"ENVIO", ""}}, false},
        {{{"Lqe:EnvioDistr", "X1"}, {"DEST:EnvioProc", "X2"}}, {{"ENVIO", ""}}, true},
        {{{"DEST:EnvioProc", "X2"}}, {{"ENVIO", "x2"}}, false},
        {{}, {{"ENVIO", "VA"}}, false},
        {{}, {{"MES", "03"}}, false},
        {{}, on("2024-03-31"), true},
        {{by_date}, on("2024-03-31"), false},
        {{by_date}, on("2024-04-01"), true},
        {{by_date, {"Wabro:RotaDias", "D"}}, on("2024-03-31", {{"ENVIO", "TU"}}), true},
        {{by_date, {"Liq:F_LIQNVN", "S"}}, {{"F_NOVEDAD", "2024-03-31"}}, false},
        {{{"Lqe:CtlAntg", "S"}}, on("2019-12-31"), false},
    };
    int number = 0;
    for (const auto& [parameters, nvn, loaded] : cases) {
        SCOPED_TRACE(++number);
        auto payroll = reporting_payroll().novelty("1200", 0, 500, nvn);
        EXPECT_THAT(with_parameters(payroll, parameters).run(), Pays("1200", loaded ? 500 : 0));
    }
}

TEST(NoveltyLoading, ASettledEmployeeKeepsTheSettlementsNoveltiesAndHisTips) {
    auto payroll = reporting_payroll().parameter("Lqe:Normal", "S").parameter("Liq:AfectaNVN", "S");
    retire(payroll, "2024-03-31", "1").row("LQD", {{"CONCEPTO", "1200"}, {"F_RETIRO", "2024-03-31"}});
    // The four values, 1, 20, 300 and 4000, add up differently in every combination, so the total
    // tells which novelties were paid.
    payroll.novelty("1200", 0, 1, {{"ENVIO", "LD"}}).novelty("1200", 0, 20, {{"ENVIO", "LD"}, {"N_PRESTAMO", "L9"}});
    payroll.novelty("1200", 0, 300, {{"REMISION", "adc_tresko"}}).novelty("1200", 6, 4000);

    // The settlement lists no line of the loan L9, so its novelty is told, not paid.
    const Result result = payroll.run();
    // 301 is the settlement's 1 and the tips' 300. The plain novelty of 4000 is dropped;
    // Nvn:CtrlEnvioLQE S, set for the next run, drops the tips as well and leaves 1.
    EXPECT_THAT(result, Pays("1200", 301));
    EXPECT_THAT(told(result, Undone::settlement_novelty), ElementsAre("E1 1200"));
    EXPECT_THAT(result, Traces(" Novedad de liquidacion definitiva no liquidada: LQD no tiene linea del concepto 1200 "
                               "prestamo L9 para el retiro del 31.03.2024"));
    EXPECT_THAT(payroll.parameter("Nvn:CtrlEnvioLQE", "S").run(), Pays("1200", 1));
    // With Liq:AfectaNVN S the dropped novelty's row stays in NVN: its 6 hours go to CANTIDAD and
    // HORAS becomes 0.
    EXPECT_THAT((payroll.db().query<double, double>("SELECT HORAS, CANTIDAD FROM NVN WHERE VALOR = 4000")),
                ElementsAre(FieldsAre(0, 6)));
}

TEST(NoveltySubtraction, TakesOffTheHoursOfADayNotWorked) {
    // The hiring on 2 April and the contract's end on the 29th bound the days worked. The 1st and
    // the 29th itself lose hours under HcpRestar All, the 2nd does not.
    auto payroll = reporting_payroll()
                       .parameter("Wabro:RotaDias", "D")
                       .hired("2024-04-02")
                       .set("EMP", {{"F_VCMT_CONTR", "2024-04-29"}});
    payroll.absence("2024-04-03", 2).incapacity("2024-04-04", "2024-04-04");
    payroll.vacation("2024-04-08", "2024-04-10")
        .vacation("2024-04-15", "2024-04-17")
        .vacation("2024-03-04", "2024-03-06", {{"ESTADO", "2"}});

    const test::Field all{"HcpRestar", "All"};
    // The absence takes its 2 hours, 10 - 2 = 8, or 2.5 with HcpAusFraccion F. A whole day takes
    // 8: 10 leaves 2, and 3 leaves 0, or -5 when Hcpnegativos is S. A TU novelty loses all its
    // hours. The last day of a vacation, 10 April, loses nothing, and the vacation in state 2
    // counts only with HcpVac All.
    const struct {
        Fields keys, nvn;
        double reported, left;
    } cases[] = {
        {{}, on("2024-04-03"), 10, 10},
        {{{"HcpRestar", "A"}}, on("2024-04-03"), 10, 8},
        {{{"HcpRestar", "A"}, {"HcpAusFraccion", "F"}}, on("2024-04-03"), 10, 7.5},
        {{{"HcpRestar", "A"}}, on("2024-04-04"), 10, 10},
        {{{"HcpRestar", "I"}}, on("2024-04-04"), 10, 2},
        {{{"HcpRestar", "I"}}, on("2024-04-04"), 3, 0},
        {{{"HcpRestar", "I"}, {"Hcpnegativos", "S"}}, on("2024-04-04"), 3, -5},
        {{{"HcpRestar", "I"}}, on("2024-04-04", {{"ENVIO", "TU"}}), 10, 0},
        {{{"HcpRestar", "I"}, {"HcpRptaEnvio", "TU"}}, on("2024-04-04"), 10, 10},
        {{{"HcpRestar", "V"}}, on("2024-04-09"), 10, 2},
        {{{"HcpRestar", "V"}}, on("2024-04-10"), 10, 10},
        {{{"HcpRestar", "V"}}, on("2024-03-05"), 10, 10},
        {{{"HcpRestar", "V"}, {"HcpVac", "All"}}, on("2024-03-05"), 10, 2},
        {{all}, on("2024-04-01"), 10, 2},
        {{all}, on("2024-04-02"), 10, 10},
        {{all}, on("2024-04-29"), 10, 2},
        {{all, {"HcpRestar_F", "N"}}, on("2024-04-29"), 10, 10},
    };
    int number = 0;
    for (const auto& [keys, nvn, reported, left] : cases) {
        SCOPED_TRACE(++number);
        // One payroll serves all the cases, so the novelty and the keys of the case before are
        // deleted first; otherwise their hours and settings would add to this one's.
        payroll.sql("DELETE FROM NVN; DELETE FROM CVR").keys(keys).novelty("1200", reported, 1, nvn);
        EXPECT_THAT(payroll.run(), Pays("1200", 1, hours(left)));
    }
}

TEST(NoveltySubtraction, ARelatedConceptTakesTheLossAloneAndARepeatedRunStartsFromTheReportedHours) {
    auto payroll = reporting_payroll().parameter("Liq:AfectaNVN", "S").key("HcpRestar", "A").absence("2024-04-03", 2);
    // Both concepts report 10 hours on the day of the 2-hour absence. As 1300 names 1200 in
    // HcpRelacion, the loss is taken once, from 1200.
    payroll.concept_("1300", "LQ018").keys({{"HcpRestar", "A"}, {"HcpRelacion", "1200"}});
    payroll.novelty("1300", 10, 1, on("2024-04-03")).novelty("1200", 10, 1, on("2024-04-03")).run();

    // The first run left 8 in HORAS and kept the reported 10 in CANTIDAD. The second starts from
    // that 10; starting from 8 it would pay 6. 1300, which lost nothing, has 0 in CANTIDAD.
    EXPECT_THAT(payroll.run(), AllOf(Pays("1200", 1, hours(8)), Pays("1300", 1, hours(10))));
    EXPECT_THAT((payroll.db().query<double, double>("SELECT HORAS, CANTIDAD FROM NVN ORDER BY CONCEPTO")),
                ElementsAre(FieldsAre(8, 10), FieldsAre(10, 0)));
}

TEST(OvertimeCaps, HoursBeyondTheDaysAllowanceArePaidAsABonus) {
    const Fields capped{{"TopeDiario", 2}, {"CptoBono", "1900"}, {"FactorCpt", 150.005}};
    auto payroll = reporting_payroll().keys(capped).concept_("1300", "LQ018").keys(capped);
    // 1900 names no policy, so its rows come from the caps alone. The deduction has another
    // priority, 99, to show that a bonus takes 1900's own 77 and not that of some other concept.
    payroll.concept_("1900", "", {{"PRIORIDAD", 77}})
        .deduction("2100", "LQ018", {{"VALOR", 5}, {"PRIORIDAD", 99}})
        .key("Turno", "T1");
    payroll.parameter("LIQ:TOPEHEDIA", "9").parameter("Liq:Redondeo", "U").employee("E2", {{"CCOSTO", "CC2"}});
    payroll.novelty("1200", 3, 1, on("2024-04-03"))
        .novelty("1300", 1, 1, on("2024-04-03"))
        .novelty("1300", 2, 1, on("2024-04-04"));
    // LIQ:TOPEHEDIA alone makes no bonus; LIQ:TOPEHEPRD must be set too.
    EXPECT_THAT(payroll.run(), PaysNothing("1900"));

    const Result result = payroll.parameter("LIQ:TOPEHEPRD", "9").run();
    // The two concepts share 2 hours a day. On the 3rd, 1200 uses them up and has 1 over, and
    // 1300's hour is over as well; on the 4th 1300's 2 hours fit. The bonus is 2 x 150.005 x 100 =
    // 30,001, whereas 15,000.5 rounded up for each hour would make 30,002.
    EXPECT_THAT(result, AllOf(Pays("1200", 1, hours(2)), Pays("1300", 2, hours(2)), Pays("1900", 30'001, hours(2))));
    EXPECT_THAT(column(result, &MlqRow::ccosto, "1900"), ElementsAre("CC2", "CC2"));
    EXPECT_THAT(column(result, &MlqRow::prioridad, "1900"), Each("77"));
    EXPECT_THAT(column(result, &MlqRow::tipo_c, "1900"), Each("1"));
    EXPECT_THAT(column(result, &MlqRow::fecha_inicio, "1900"), Each("03.04.2024"));
}

// A cap below 0 opens no allowance: the day's allowance is the next capped concept's, which pays 1 hour above its 2.
TEST(OvertimeCaps, ACapThatIsNotPositiveCapsNothing) {
    auto payroll = reporting_payroll().keys({{"TopeDiario", -1}, {"CptoBono", "1900"}, {"FactorCpt", 100}});
    payroll.concept_("1300", "LQ018").keys({{"TopeDiario", 2}, {"CptoBono", "1900"}, {"FactorCpt", 100}});
    payroll.concept_("1900", "").parameter("LIQ:TOPEHEDIA", "9").parameter("LIQ:TOPEHEPRD", "9");
    payroll.novelty("1200", 5, 1, on("2024-04-03")).novelty("1300", 3, 1, on("2024-04-03"));

    // Had 1200's 5 hours used up the day's allowance, 1300 would be left with 0 hours and the
    // bonus would have 3.
    EXPECT_THAT(payroll.run(),
                AllOf(Pays("1200", 1, hours(5)), Pays("1300", 1, hours(2)), Pays("1900", 10'000, hours(1))));
}

}  // namespace
}  // namespace kavro::test
