/*
 * Checks how much of an employee's pay a garnishment order may take. An order joins an EBE row,
 * which holds its form and balance, to a reported movement with the same number; with FORMA_D D
 * the reported value is a percentage, otherwise an amount. garnished supplies the earnings and a
 * competing deduction of 400,000, and with_order adds orders to it. The tests then move the base,
 * the floor, the caps and the balance, and follow what several orders leave each other.
 */
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

// Earnings of 1,000,000 for 120 hours.
Payroll garnished(const Fields& keys = {}, Payroll payroll = monthly_payroll()) {
    payroll.fixed("1500", 1'000'000, 120).grouping("DEV", {"1500"}).grouping("EMB", {"2200", "2210"});
    payroll.set("VSY", {{"VAR_SYS_01", 45}});
    return payroll.fixed("2200", 400'000).deduction("2210", "LQ027").key("Agrup_Cpt_BA", "DEV").keys(keys);
}

Payroll with_order(Payroll payroll, int number, double reported, Fields ebe = {{"FORMA_D", "D"}}) {
    ebe.emplace_back("CNSEBE", number);
    return payroll.row("EBE", ebe).novelty("2210", 0, reported, {{"N_PRESTAMO", number}});
}

TEST(Garnishment, TakesAShareAboveTheFloorWithinTheCaps) {
    // With a floor of 200,000, 20 % of the other 800,000 is 160,000. Basico S starts from the
    // salary: (2,400,000 - 1,300,000) x 20 % = 220,000. Under CR, above 600,000, it is 50,000 + 30
    // % of 400,000 = 170,000. A cap of 50 % leaves 500,000 - 400,000 = 100,000. NoEmbProp S halves
    // the floor for 120 of 240 hours, unless TiempoTope is reached; P scales it by 120 / 100 to
    // 240,000.
    const std::pair<Fields, double> cases[] = {
        {{{"Vlr_2", 200'000}}, 160'000},
        {{{"Vlr_2", 200'000}, {"PorcExcEmb", 10}}, 80'000},
        {{{"MnjNoEmb", "S"}, {"SalariosTope", "legal"}}, 0},
        {{{"MnjNoEmb", "S"}, {"SalariosTope", "legal"}, {"Basico", "S"}}, 220'000},
        {{{"MnjNoEmb", "CR"}, {"TopeNoEmb", 60'000'000}, {"Vlr_3", 5'000'000}, {"PorcExcEmb2", 3000}}, 170'000},
        {{{"MnjNoEmb", "CR"}, {"TopeNoEmb", 100'000'000}, {"Vlr_2", 10'000'000}, {"PorcExcEmb", 1000}}, 90'000},
        {{{"Vlr_1", 50}, {"Agrup_Cpt_BH", "EMB"}}, 100'000},
        {{{"Pm1Ps1", "V"}, {"AgrupVariable", "DEV"}, {"PorcVariable", 500}}, 50'020},
        {{{"PerAnt", "s"}}, 680'000},
        {{{"N_Var_Sys", 1}, {"Agrup_Cpt_AC", "EMB"}}, 50'000},
        {{{"Vlr_2", 200'000}, {"AgrupTiempo", "DEV"}, {"NoEmbProp", "S"}}, 180'000},
        {{{"Vlr_2", 200'000}, {"AgrupTiempo", "DEV"}, {"NoEmbProp", "S"}, {"TiempoTope", 100}}, 160'000},
        {{{"Vlr_2", 200'000}, {"AgrupTiempo", "DEV"}, {"NoEmbProp", "P"}, {"TiempoTope", 100}}, 152'000},
    };
    for (const auto& [keys, value] : cases) EXPECT_THAT(with_order(garnished(keys), 1, 20).run(), Pays("2210", value));
}

TEST(Garnishment, NeverExceedsTheBalance) {
    // 20 % would be 200,000, but the order has 500,000 - 450,000 left.
    EXPECT_THAT(with_order(garnished(), 1, 20, {{"FORMA_D", "D"}, {"SLD_MXM", 500'000}, {"PAG_ACM", 450'000}}).run(),
                Pays("2210", 50'000));
    EXPECT_THAT(with_order(garnished(), 1, 90'000, {{"SLD_MXM", 70'000}}).run(), Pays("2210", 70'000));
}

// An order of 1,000,000 of which 300,000 is paid has 700,000 left. 60 % of the earnings, 600,000, leave 100,000 for
// whatever else draws on it in the same liquidation, under another concept or under the same one.
TEST(Garnishment, CountsWhatTheLiquidationHasAlreadyTakenForTheOrder) {
    const Fields order{{"FORMA_D", "D"}, {"SLD_MXM", 1'000'000}, {"PAG_ACM", 300'000}};
    auto two_concepts = with_order(garnished(), 1, 60, order);
    two_concepts.deduction("2211", "LQ027").key("Agrup_Cpt_BA", "DEV").novelty("2211", 0, 20, {{"N_PRESTAMO", 1}});
    const Result result = two_concepts.run();
    EXPECT_THAT(result, AllOf(Pays("2210", 600'000), Pays("2211", 100'000)));

    auto one_concept = with_order(with_order(garnished(), 1, 60, order), 2, 10);
    one_concept.novelty("2210", 0, 20, {{"N_PRESTAMO", 1}});
    // Order 1 gets the 100,000 that its first movement left, not its own 20 %. Order 2 has no
    // maximum and takes 10 % of 1,000,000, which is 100,000 too.
    EXPECT_THAT(one_concept.run().values("2210"), ElementsAre(600'000, 100'000, 100'000));

    // Without earlier payments the order's maximum alone limits it.
    auto unpaid = with_order(garnished(), 1, 60, {{"FORMA_D", "D"}, {"SLD_MXM", 700'000}});
    unpaid.deduction("2211", "LQ027").key("Agrup_Cpt_BA", "DEV").novelty("2211", 0, 20, {{"N_PRESTAMO", 1}});
    EXPECT_THAT(unpaid.run(), AllOf(Pays("2210", 600'000), Pays("2211", 100'000)));
}

TEST(Garnishment, KeepsEachOrderApart) {
    // A movement without an order number keeps its reported amount and is not merged with the
    // order's.
    const auto result = with_order(garnished(), 1, 20).novelty("2210", 0, 30'000).run();
    EXPECT_THAT(result.values("2210"), ::testing::UnorderedElementsAre(200'000, 30'000));
    EXPECT_THAT(with_order(garnished().informed("2210", 0, 50), 1, 20).run(), Pays("2210", 200'000));
    // An order with no EBE row is traced, yet the reported 700 is still deducted.
    EXPECT_THAT(garnished().novelty("2210", 0, 700, {{"N_PRESTAMO", 9}}).run(),
                AllOf(Pays("2210", 700), Traces("No Existe")));
}

TEST(Garnishment, RefundsAnExcessOnceAndGoesOnWithTheOtherOrders) {
    auto payroll = garnished({{"Agrup_Cpt_DA", "EMB"}, {"CptoDev", "1290"}}).paid("2210", "2024-04-10", 250'000);
    // Order 1 may take 200,000 and 250,000 is already deducted, so 50,000 goes back. Order 2 must
    // then get its full 10 %, with no second refund.
    const auto result = with_order(with_order(payroll, 1, 20), 2, 10).run();
    ASSERT_THAT(result.values("1290"), ElementsAre(50'000));
    EXPECT_EQ(result.rows("1290")[0].tipo_c, earning);
    ASSERT_THAT(result.values("2210"), ElementsAre(100'000));
    // The refund is stored as an earning; the movement after it has to be a deduction again.
    EXPECT_EQ(result.rows("2210")[0].tipo_c, deduction);
    EXPECT_EQ(result.rows("2210")[0].n_prestamo, "2");
}

TEST(Garnishment, RefundsNoMoreThanWasDeducted) {
    // The other garnishment alone is 100,000 over the cap.
    auto payroll = garnished({{"Vlr_1", 30}, {"Agrup_Cpt_BH", "EMB"}, {"Agrup_Cpt_DA", "EMB"}, {"CptoDev", "1290"}});
    // The cap of 300,000 less the other 400,000 is 100,000 short, but the refund stops at the
    // 25,000 taken for this concept.
    EXPECT_THAT(with_order(payroll, 1, 20).paid("2210", "2024-04-10", 25'000).run(),
                AllOf(Pays("1290", 25'000), PaysNothing("2210")));
}

TEST(Garnishment, ReportsEveryOrderThatIsNotTheEmployees) {
    auto payroll = with_order(garnished(), 1, 20, {{"FORMA_D", "D"}, {"EMPLEADO", "E2"}});
    // Both traces are expected from one run: finding the first order unusable must not end the
    // check of the next.
    EXPECT_THAT(payroll.novelty("2210", 0, 0, {{"N_PRESTAMO", 9}}).run(),
                AllOf(PaysNothing("2210"), Traces("No corresponde al EMPLEADO E2"), Traces("No Existe")));
}

// The employee's orders are read with those of his block; naming another employee's order is found out all the same.
TEST(Garnishment, FindsTheEmployeesOwnOrderAndTellsAnotherEmployeesWhateverTheBlock) {
    for (const char* block : {"1", "100"}) {
        auto payroll = with_order(garnished().parameter("Liq:BloqueEmp", block), 1, 20);
        payroll.employee("E2").novelty("2210", 0, 20, {{"N_PRESTAMO", 1}});
        const Result result = payroll.run();
        // 20% of the 1,000,000 earned, as for a single order of E1's own.
        EXPECT_THAT(result.of("E1"), Pays("2210", 200'000)) << block;
        EXPECT_THAT(result.of("E2"), PaysNothing("2210")) << block;
        EXPECT_THAT(result, Traces("No corresponde al EMPLEADO E1")) << block;
    }
}

TEST(Garnishment, SubtractsOtherDeductionsOnlyInAnAgreementRun) {
    auto payroll = with_order(garnished({{"Agrup_Emb", "EMB"}, {"Basico", "S"}}), 1, 20);
    EXPECT_THAT(payroll.run(), Pays("2210", 480'000));

    const Fields agreement{{"CONVENIO", "A"}};
    payroll.sql("DELETE FROM MLQ").set("NVN", agreement).row("EMPV", {{"CONVENIO", "A"}, {"TURNO", "T1"}});
    payroll.row("CPV", {{"CONVENIO", "A"}, {"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}});
    payroll.select("CONVENIO", "A", "A").host_sets([](Globals& glo) { glo.ind_convenio = "1"; });
    // The 480,000 of the ordinary run, 20 % of the salary, now loses the 400,000 of the other
    // garnishment.
    EXPECT_THAT(payroll.run(), Pays("2210", 80'000));
}

TEST(Garnishment, CanSettleTheWholeMonthInItsSecondPeriod) {
    auto payroll = with_order(garnished({{"Basico", "A"}}, fortnightly_payroll().period("2024", "04", "02")), 1, 20);
    payroll.paid("1500", "2024-04-15", 500'000).paid("2210", "2024-04-15", 100'000);
    // Both fortnights form the base, (500,000 + 1,000,000) x 20 % = 300,000. The 100,000 of the
    // first comes off once Agrup_Cpt_DA is set.
    EXPECT_THAT(payroll.run(), Pays("2210", 300'000));
    EXPECT_THAT(payroll.key("Agrup_Cpt_DA", "EMB").run(), Pays("2210", 200'000));
    // AGR_DVG gives the order a base grouping of its own, in place of the concept's earnings.
    EXPECT_THAT(payroll.set("EBE", {{"AGR_DVG", "EMB"}}).key("Basico", "").run(), PaysNothing("2210"));
}

}  // namespace
}  // namespace kavro::test
