// The recording modes. The result that they receive is 800,000 for 48 hours.

#include "formula_payroll.hpp"

namespace kavro::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;

// The grouping DIS gives 10 % to concept 1601.
Payroll recorded(std::string_view mode, const Fields& keys = {}) {
    // Method A supplies the result, and VlrInformado selects what is done with it. The caller's
    // keys go in first and the mode and grouping after them; tests can still change keys on the
    // returned payroll. The row of DIS has a minus sign, yet the tests expect a positive share: 10
    // % of 800,000 is 80,000.
    return formula("A", keys)
        .keys({{"VlrInformado", mode}, {"AgrupDistribuir", "DIS"}})
        .row("CAD", {{"AGRUPACION", "DIS"}, {"CONCEPTO", "1601"}, {"SIGNO", "-"}, {"PORCENT", 10}});
}

TEST(FormulaRecording, AnInformedResultIsLeftForALaterConcept) {
    auto payroll = recorded("S");
    EXPECT_THAT(payroll.run(), PaysNothing("1500"));
    // In this mode the amount appears in no movement of 1500, so it has to be read from the
    // context after the run.
    EXPECT_EQ(payroll.context().glo.valor_a, 800'000);
}

// The type is taken from TipoCpt only when OtroCpt also sends the result elsewhere. With OtroCpt
// alone the movement has type 1, and with TipoCpt alone the result stays under 1500, also with
// type 1.
TEST(FormulaRecording, UnderAnotherConcept) {
    const Result moved = recorded("O", {{"OtroCpt", "2500"}, {"TipoCpt", "2"}}).run();
    EXPECT_THAT(moved, AllOf(PaysNothing("1500"), Pays("2500", 800'000, hours(48))));
    EXPECT_EQ(type_of(moved, "2500"), "2");
    EXPECT_EQ(type_of(recorded("O", {{"OtroCpt", "2500"}}).run(), "2500"), "1");
    EXPECT_EQ(type_of(recorded("O", {{"TipoCpt", "2"}}).run(), "1500"), "1");
}

TEST(FormulaRecording, SplitsByAFactor) {
    // The factor counts in ten-thousandths: 800,000 x 3,333.33 / 10,000 is 266,666 after rounding,
    // and 1501 gets the other 533,334. Both movements carry the full 48 hours.
    auto payroll = recorded("F", {{"Distribuir", "S"}, {"OtroCpt", "1501"}, {"Factor", 3'333.33}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1500", 266'666, hours(48)), Pays("1501", 533'334, hours(48))));
    // 12,000 is more than the whole: 1500 gets 800,000 x 1.2 = 960,000, and 1501 gets no movement
    // instead of a negative one.
    EXPECT_THAT(payroll.key("Factor", 12'000).run(), AllOf(Pays("1500", 960'000), PaysNothing("1501")));
    // Distribuir is compared with its case, so "s" does not split, and the factor of 12,000 that
    // is still set has no effect.
    EXPECT_THAT(payroll.key("Distribuir", "s").run(), Pays("1500", 800'000));
}

// The spread has its own column because it does not always follow the new value. For X it is 10 %
// of it (640,000 of 6,400,000), but for T the concept drops to 720 while 1601 still gets 640,000.
// In the last three rows the result stays at 800,000 and nothing is spread.
TEST(FormulaRecording, RecalculatesOnPaidHoursAndSpreadsWhatItReceived) {
    const struct {
        Fields keys;
        double value;
        double hours;
        double spread;
    } cases[] = {
        {{{"TpFactor", "X"}}, 6'400'000, 48, 640'000},
        {{{"TpFactor", "M"}}, 800'000 / 30.0, 48, 80'000 / 30.0},
        {{{"TpFactor", "T"}, {"TablaImpto", "T1"}}, 720, 8, 640'000},
        {{{"TpFactor", "S"}, {"HrsDiv", 4'000}, {"AgrupPaga", "AC"}}, 160'000, 48, 640'000},
        {{{"TpFactor", "L"}, {"AgrupPagaDiv", "PAG"}, {"AgrupPaga", "AC"}}, 4'800'000, 48, 3'840'000},
        {{{"TpFactor", "H"}, {"AgrupPagaDiv", "PAG"}, {"AgrupPaga", "AC"}}, 800'000, 48, 640'000},
        {{{"TpFactor", "L"}, {"AgrupPagaDiv", "PCT"}}, 800'000, 48, 0},
        {{{"TpFactor", "T"}}, 800'000, 48, 0},
        {{{"TpFactor", ""}}, 800'000, 48, 0},
    };
    for (const auto& c : cases) {
        // The row's keys come after the common AgrupPaga, so a row with AC replaces PAG. The
        // failure message prints the first key, so TpFactor has to stay first in each row.
        EXPECT_THAT(recorded("C", {{"AgrupPaga", "PAG"}}).keys(c.keys).run(),
                    AllOf(Pays("1500", c.value, hours(c.hours)), Pays("1601", c.spread)))
            << c.keys[0].text;
    }
}

TEST(FormulaRecording, SpreadsWhileTheConceptKeepsItsValue) {
    auto payroll = recorded("D", {{"FactorInv", 50}});
    // FactorInv divides by a percentage: the share of 80,000 becomes 80,000 / 0.50 = 160,000.
    EXPECT_THAT(payroll.run(), AllOf(Pays("1500", 800'000), Pays("1601", 160'000, hours(48))));
    // NPagCptO takes a lower-case "s", unlike Distribuir, and suppresses only the movement of
    // 1500.
    EXPECT_THAT(payroll.key("NPagCptO", "s").run(), AllOf(PaysNothing("1500"), Pays("1601", 160'000)));
}

TEST(FormulaRecording, ARestrictionThatForbidsTheConceptStopsItsSpreadToo) {
    auto payroll = recorded("D").vacation("2024-03-20", "2024-05-10", {{"ESTADO", "2"}});
    EXPECT_THAT(payroll.run(), Pays("1601", 80'000));
    // The restriction is set on 1500 alone, and the vacation covers all of April. The 80,000 of
    // 1601 disappears as well, so the spread depends on whether the formula's own concept may be
    // paid.
    payroll.sql("UPDATE CPT SET POL_RESTRIC = 'RTDNC' WHERE CONCEPTO = '1500'");
    EXPECT_THAT(payroll.run(), AllOf(PaysNothing("1500"), PaysNothing("1601")));
}

TEST(FormulaRecording, GoesToTheFirstDeductionOfTheAssociation) {
    auto payroll = recorded("DA", {{"Asociacion", "FE"}});
    // The association has no rows yet, so the result stays under 1500.
    EXPECT_THAT(payroll.run(), Pays("1500", 800'000));

    payroll.deduction("2202", "LQ090").deduction("2203", "LQ090");
    // The codes go in from high to low, so the order of insertion cannot explain why 2202 is
    // chosen before 2203. 2201 and 1100 come earlier by code, but this test does not set them up
    // as deductions.
    for (const char* code : {"2203", "2202", "2201", "1100"}) {
        payroll.row("ASE", {{"ASOCIACION", "FE"}, {"CONCEPTO", code}});
    }
    EXPECT_THAT(payroll.run(), AllOf(PaysNothing("1500"), Pays("2202", 800'000), PaysNothing("2203")));
}

// Overtime costs 15,000 an hour (4 hours) and ordinary time 10,000 (20 hours). The concept's first row and those
// that follow it with its loan, instalment and cost centre are valued, all charged as the first one is: 4 x 15,000 +
// 6 x 10,000 = 120,000 for its 10 hours, then 5 x 10,000 = 50,000. The row with a loan ends them.
TEST(FormulaRecording, ValuesTheFirstRunOfAConceptsRowsAtLiquidatedRatesOvertimeFirst) {
    auto payroll = plain_payroll().fixed("1001", 200'000, 20).fixed("1010", 60'000, 4).concept_("1700", "LQ090");
    payroll.grouping("ORD", {"1001"}).grouping("EXT", {"1010"}).grouping("ACT", {"1700"});
    payroll.novelty("1700", 10, 0, {{"CCOSTO", "A"}, {"CPTO_ASOC", "9001"}, {"F_P_LIQ", "2024-04-05"}});
    payroll.novelty("1700", 5, 0, {{"CCOSTO", "A"}, {"CPTO_ASOC", "9002"}, {"F_P_LIQ", "2024-04-06"}});
    payroll.novelty("1700", 20, 0, {{"CCOSTO", "A"}, {"N_PRESTAMO", "77"}});
    // This row matches the first one again, but it comes after the row with a loan. It stays out,
    // which is why the total is 15 hours and not 18.
    payroll.novelty("1700", 3, 0, {{"CCOSTO", "A"}});
    formula(payroll, "L", {{"Agrup_Cpt_AC", "ORD"}, {"VlrInformado", "A"}, {"AgrupNovedades", "ACT"}});
    // Without the two groupings that supply the rates nothing is valued, and the formula's result
    // is not paid under 1500 either.
    EXPECT_THAT(payroll.run(), AllOf(PaysNothing("1500"), PaysNothing("1700")));

    const Result result = payroll.keys({{"AgrupDisHEXT", "EXT"}, {"AgrupDisORD", "ORD"}}).run();
    EXPECT_THAT(result, AllOf(PaysNothing("1500"), Pays("1700", 170'000, hours(15))));
    ASSERT_THAT(result.values("1700"), ElementsAre(120'000, 50'000));
    const auto rows = result.rows("1700");
    // The second row was reported with 9002 and is stored with the 9001 of the first, but each
    // keeps its own date.
    EXPECT_EQ(joined(rows[0].ccosto, ' ', rows[0].cpto_asoc, ' ', rows[0].f_liq), "A 9001 05.04.2024");
    EXPECT_EQ(joined(rows[1].ccosto, ' ', rows[1].cpto_asoc, ' ', rows[1].f_liq), "A 9001 06.04.2024");
}

}  // namespace
}  // namespace kavro::test
