/*
 * Checks what happens to a tax once it is computed: what was already withheld comes off, an excess
 * is reported or refunded, the amount is rounded, and it is stored with its record. The
 * second_fortnight helper sets up most of the monthly cases, with 1,200,000 owed and a chosen
 * amount withheld on 15 April. The GrossUp tests then cover the second calculation that an
 * allowance causes. Several tests run one payroll repeatedly and add settings between runs, so
 * their statements depend on their order.
 */
#include "support/test_database.hpp"
#include "withholding_fixture.hpp"

namespace kavro::test {
namespace {

// The month's 10,000,000 owe 1,200,000.
Payroll second_fortnight(double withheld) { return after_a_fortnight(5'000'000).paid("2101", "2024-04-15", withheld); }

TEST(Settling, WithholdsWhatTheMonthStillOwes) {
    auto payroll = second_fortnight(600'000).novelty("2101", 0, 50'000, {{"OPERACION", "5"}});
    // 1,200,000 less the 600,000 withheld and the 50,000 paid apart.
    EXPECT_THAT(payroll.run(), Withholds(550'000));
    EXPECT_EQ(record_of(payroll).valor1, 600'000);

    payroll.grouping("ANT", {"2105"}).paid("2105", "2024-04-10", 30'000);
    EXPECT_THAT(run_with(payroll, {{"MnjAnticipos", "S"}, {"Cpt_RftAnt", "ANT"}}), Withholds(520'000));
    // Without Pm1Ps2 the second fortnight is taxed alone, and neither the 600,000 nor the 50,000
    // comes off.
    EXPECT_THAT(run_with(payroll, {{"Pm1Ps2", ""}}), Withholds(47'500));
}

// The novelties paid apart are mostly read with the others of the employee's block; read alone, or while hours are
// written back, they are asked of NVN. Either way only the employee's own of the concept and period count.
TEST(Settling, TakesOffOnlyTheEmployeesOwnPaidApartOfTheConceptAndPeriod) {
    const Fields paid_apart{{"OPERACION", "5"}};
    for (const char* block : {"1", "2", "100"}) {
        for (const char* writes_back : {"N", "S"}) {
            auto payroll =
                second_fortnight(600'000).parameter("Liq:BloqueEmp", block).parameter("Liq:AfectaNVN", writes_back);
            payroll.novelty("2101", 0, 50'000, paid_apart).novelty("2101", 0, 20'000, paid_apart);
            // This novelty, the one of period 01 and the one of E2 must all be left out. Their
            // amounts differ, so a wrong total shows which was taken.
            payroll.novelty("2105", 0, 10'000, paid_apart)
                .novelty("2101", 0, 5'000, {{"OPERACION", "5"}, {"PERIODO", "01"}});
            payroll.employee("E2").novelty("2101", 0, 40'000, paid_apart);
            // 1,200,000 owed in the month, less 600,000 withheld in the first fortnight and 70,000 paid apart.
            EXPECT_THAT(payroll.run().of("E1").values("2101"), ::testing::ElementsAre(530'000)) << block << writes_back;
        }
    }
}

TEST(Settling, GathersTheMonthForProcedure2OnlyOnRequest) {
    const auto payroll = [] { return second_fortnight(300'000).set("EMP", {{"PROCEDIMTO", "2"}, {"PORC_RFTE", 10}}); };
    // Procedure 2 takes 10 % of this fortnight unless asked for the month, when it owes 1,000,000
    // less the 300,000 withheld.
    expect_cases(payroll, {{{}, 500'000}, {{{"FinMesP2", "S"}}, 700'000}, {{{"BuscaMes", "S"}}, 700'000}});
}

TEST(Settling, ReportsAnExcessOrRefundsItAsAnEarning) {
    auto payroll = second_fortnight(1'500'000);
    const Result reported = payroll.run();
    EXPECT_THAT(reported, PaysNothing("2101"));
    EXPECT_THAT(reported.messages, ::testing::ElementsAre("Devolucion de Retencion Fuente-300000"));

    // CptoProc1 on 1290 is there to show that a refund is not moved on to 2102.
    payroll.key("Campo_2", "1290").keys("1290", {{"CptoProc1", "2102"}});
    const Result refunded = payroll.run();
    EXPECT_THAT(refunded, AllOf(Pays("1290", 300'000), PaysNothing("2102")));
    EXPECT_EQ(refunded.rows("1290").at(0).tipo_c, earning);
    EXPECT_EQ(joined(record_of(payroll).concepto, record_of(payroll).valor2), "2101-300000");

    // The informed 20,000 is not set against the refund. It stays a deduction with its 4 hours,
    // and the refund has none.
    const Result both = payroll.informed("2101", 4, 20'000).run();
    EXPECT_THAT(both, AllOf(Pays("1290", 300'000, hours(0)), Pays("2101", 20'000, hours(4))));
    EXPECT_EQ(both.rows("2101").at(0).tipo_c, deduction);
}

TEST(Settling, RefundsTheMonthToAnEmployeeWithoutAPercentage) {
    for (const char* policy : {"LQ074", "LQ74A"}) {
        // At 0 % nothing is owed, so all that the month withheld comes back.
        auto payroll = at_ten_percent(5'000'000, monthly_payroll(), policy).set("EMP", {{"PORC_RFTE", 0}});
        payroll.keys({{"BuscaMes", "S"}, {"Campo_2", "1290"}}).paid("2101", "2024-04-10", 70'000);
        EXPECT_THAT(payroll.run(), AllOf(PaysNothing("2101"), Pays("1290", 70'000))) << policy;
    }
}

TEST(Settling, AddsAnInformedValueAfterTheRecordAndYieldsToAReportedOne) {
    auto payroll = by_table(10'000'000).informed("2101", 0, 5'000);
    EXPECT_THAT(payroll.run(), Withholds(1'205'000));
    EXPECT_EQ(record_of(payroll).retencion, 1'200'000);
    // The reported 70,000 takes the place of the computed tax, and the informed 5,000 is still
    // added.
    EXPECT_THAT(payroll.novelty("2101", 0, 70'000).run(), Withholds(75'000));
}

TEST(Settling, RoundsTheMovementAndTheRecord) {
    const struct {
        Fields settings;
        double stored, recorded;
    } cases[] = {{{}, 480, 480},
                 {{{"REDONDEO", "T"}}, 480.37, 480.37},
                 {{{"REDONDEO", "C"}}, 500, 500},
                 {{{"REDONDEO", "M"}, {"RendonAbajo", "N"}}, 0, 480},
                 {{{"REDONDEO", "M"}, {"RendonAbajo", "N"}, {"MeftRetMes", "N"}}, 0, 0}};
    for (const auto& c : cases) {
        // 10 % of 4,803.7 is 480.37. C brings it to 500. M with RendonAbajo N brings it to 0, but
        // the record keeps 480 unless MeftRetMes is N.
        auto payroll = at_ten_percent(4'803.7);
        EXPECT_THAT(run_with(payroll, c.settings), Withholds(c.stored));
        // run_with got a copy, yet the record is found through the original, so copies of a
        // payroll share one database.
        EXPECT_NEAR(record_of(payroll).retencion, c.recorded, 0.005);
    }
    // Code 8 rounds the hours, 20 up to 24, and leaves the 900 alone.
    EXPECT_THAT(run_with(by_table(0).novelty("2101", 20, 900), {{"REDONDEO", "8"}}), Pays("2101", 900, hours(24)));
}

TEST(Settling, CanStoreUnderAnotherConceptOrHaveTheEmployerAssumeIt) {
    EXPECT_THAT(by_table(10'000'000).key("CptoProc1", "2102").run(),
                AllOf(PaysNothing("2101"), Pays("2102", 1'200'000)));

    auto assumed = by_table(10'000'000).key("CptRtfAsum", "1291");
    EXPECT_THAT(assumed.run(), PaysNothing("1291"));
    // The assumed amount needs both keys, and it is paid beside the withholding, not instead of
    // it.
    EXPECT_THAT(assumed.key("AgrupRtfAsum", "ORD").run(), AllOf(Withholds(1'200'000), Pays("1291", 1'200'000)));
}

TEST(Settling, WritesTheSummaryOnlyWithAResult) {
    const auto summarised = [](double pay) {
        return by_table(pay).set("EMP", {{"NOMBRE", "Ana"}}).keys({{"ResumenCpt", 1}, {"Pm1Ps2", "A"}}).run();
    };
    EXPECT_THAT(summarised(10'000'000).trace,
                ::testing::IsSupersetOf(
                    {"E1,Apellido E1 Ana, Pago de Ordinarios ,10000000,ORD", "E1,Apellido E1 Ana, Salario Excento ,,,0",
                     "E1,Apellido E1 Ana, Vivienda ,0,1", "E1,Apellido E1 Ana, Liquidado ,1200000,,"}));
    // 1,000,000 is 20 UVT and owes nothing, so no summary is written.
    EXPECT_THAT(summarised(1'000'000), Not(Traces("Resumen de Retencion")));
}

TEST(Settling, FailsTheRunWhenTheRecordCannotBeWritten) {
    if (TestDatabase::is_on_server()) GTEST_SKIP() << "a server's schema is reused, and would stay without the column";
    // Without the column the record cannot be stored, and the run must then keep no movement
    // either.
    auto payroll = by_table(10'000'000).sql("ALTER TABLE MEFT DROP COLUMN AFV");
    const Result result = payroll.run();
    EXPECT_EQ(result.ending, run::Ending::failed);
    EXPECT_THAT(result.movements, ::testing::IsEmpty());
    // The record waits in a batch until the commit, and its line is still written for the employee.
    EXPECT_THAT(result.trace, ::testing::Contains(AllOf(::testing::StartsWith("ERROR CREANDO MEFT EMPLEADO E1 ERROR "),
                                                        ::testing::EndsWith(" - MEFT"))));
}

Payroll with_allowance(Payroll payroll, double allowance) {
    return feed(payroll.key("CptAuxilio", "1292"), "AgrupCptAuxilio", "1293", allowance);
}

TEST(GrossUp, TaxesTheAllowanceAndPaysTheIncrease) {
    // The taxed 3,000,000 owes 300,000. Adding that tax and the allowance gives 3,350,000, which
    // owes 335,000, and the increase of 35,000 goes to 1292.
    auto percentage = with_allowance(at_ten_percent(4'000'000).key("Grab_Exento", "2110"), 50'000);
    EXPECT_THAT(exempt_25(percentage).run(), AllOf(Withholds(335'000), Pays("1292", 35'000), Pays("2110", 1'000'000)));

    // 12,000,000 are 240 UVT, which owe 35.2.
    const Result table = with_allowance(by_table(10'000'000), 800'000).run();
    EXPECT_THAT(table, AllOf(Withholds(1'760'000), Pays("1292", 560'000)));
    // por_base holds the rate of the table row, not the 1,760,000 as a share of the base.
    EXPECT_DOUBLE_EQ(table.rows("2101").at(0).por_base, 0.28);

    // LQ74A takes 25 % off the 3,350,000 again.
    auto older = with_allowance(at_ten_percent(4'000'000, monthly_payroll(), "LQ74A"), 50'000);
    EXPECT_THAT(exempt_25(older).run(), AllOf(Withholds(251'250), PaysNothing("1292")));
}

TEST(GrossUp, LeavesATaxThatCannotBeComputedAgain) {
    // 10,000,000 with its tax and this allowance is 41,200,000, or 824 UVT, beyond the table's
    // last row, so the first tax stands.
    EXPECT_THAT(with_allowance(by_table(10'000'000), 30'000'000).run(),
                AllOf(Withholds(1'200'000), PaysNothing("1292")));
    // A reported tax is never grossed up here, whichever procedure the employee has.
    for (const char* procedure : {"1", "2", ""}) {
        auto reported = with_allowance(at_ten_percent(10'000'000), 50'000).set("EMP", {{"PROCEDIMTO", procedure}});
        EXPECT_THAT(reported.novelty("2101", 0, 70'000).run(), Withholds(70'000)) << procedure;
    }
}

}  // namespace
}  // namespace kavro::test
