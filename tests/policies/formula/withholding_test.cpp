// The methods that settle the month's withholding between the transitional regime and the minimum.

#include "formula_payroll.hpp"
#include "shared/tables/movements.hpp"
#include "vosk/storing.hpp"

namespace kavro::formula {
// Declared here so that one test can call the policy directly on a context it has filled itself,
// without a whole run.
void lq090(Context& ctx);
}

namespace kavro::test {
namespace {

using ::testing::AllOf;

// Concepts 2110 and 2120 work out this period's part of each regime. The formula, 2500, withholds under 2101 and 2102
// (transitional, by procedure) or 2103 (minimum), and refunds under 1101, 1102 and 1103.
Payroll withholding(std::string_view method, double transitional, double minimum) {
    // The two regimes report their amounts as novelties, so a test decides both figures itself,
    // negative ones included. Keys go to the concept declared last, so those after the deduction
    // 2500 belong to the formula.
    Payroll payroll = plain_payroll();
    for (const auto& [code, value] : {std::pair{"2110", transitional}, {"2120", minimum}}) {
        payroll.deduction(code, "LQ090").keys({{"RespetarNVN", "S"}, {"ProcNeg", "S"}}).novelty(code, 0, value);
    }
    payroll.grouping("TRA", {"2110"}).grouping("MIN", {"2120"});
    payroll.grouping("PAGT", {"2101", "2102"}).grouping("PAGM", {"2103"}).grouping("PAG", {"2101", "2102", "2103"});

    payroll.deduction("2500", "LQ090").keys({{"TpBase", method}, {"Agrup_Cpt_AC", "TRA"}, {"Agrup_Cpt_Tra", "TRA"}});
    payroll.keys({{"Agrup_Cpt_Min", "MIN"}, {"Agrup_Cpt_Pag", "PAG"}});
    payroll.keys({{"Agrup_Cpt_PagT", "PAGT"}, {"Agrup_Cpt_PagM", "PAGM"}});
    // The keys for all three methods are set together, so a test can change the method and nothing
    // else. Cpt_Tra and Cpt_Pro1 share 2101; only procedure two leads to 2102.
    payroll.keys({{"Cpt_Tra", "2101"}, {"Cpt_Pro1", "2101"}, {"Cpt_Pro2", "2102"}, {"Cpt_Min", "2103"}});
    return payroll.keys({{"CptDevTra", "1101"}, {"CptDevPr1", "1101"}, {"CptDevPr2", "1102"}, {"CptDevMin", "1103"}});
}

// The movements after those of the two regimes, as "concept:type:value".
std::string settlement(Payroll payroll) {
    std::string text;
    for (const MlqRow& row : payroll.run().movements) {
        if (row.concepto.is("2110", "2120")) continue;
        text += joined(text.empty() ? "" : " ", row.concepto, ':', row.tipo_c, ':', row.valor);
    }
    return text;
}

// The date of the amounts that count as already paid in the month being settled.
constexpr std::string_view before = "2024-04-10";

TEST(FormulaWithholding, TheHigherRegimeWinsAndATieGoesToTheMinimum) {
    for (const char* method : {"RETA", "RETP", "RETF"}) {
        // RETA, RETP and RETF must agree on this while nothing has been paid before; they differ
        // in how they treat earlier payments.
        EXPECT_EQ(settlement(withholding(method, 300, 200)), "2101:2:300") << method;
        EXPECT_EQ(settlement(withholding(method, 300, 300)), "2103:2:300") << method;
    }
}

TEST(FormulaWithholding, TheConceptItselfRefundsByTheWinnersKey) {
    // The transitional regime wins with 300, but 500 is already withheld, so 200 has to go back.
    // CptDev on the formula itself does not count: the refund appears only once the winner's
    // concept, 2101, has the key.
    auto payroll = withholding("RETA", 300, 200).paid("2103", before, 500).key("CptDev", "1103");
    EXPECT_EQ(settlement(payroll), "");
    EXPECT_EQ(settlement(payroll.keys("2101", {{"CptDev", "1101"}})), "1101:1:200");
}

TEST(FormulaWithholding, ByProcedureRefundsTheOtherRegimeOrAnExcess) {
    // The minimum loses, so the 150 paid earlier for it comes back in full while the winner
    // withholds its 500. The next line is the same case the other way round.
    EXPECT_EQ(settlement(withholding("RETP", 500, 100).paid("2120", before, 150)), "1103:1:150 2101:2:500");
    EXPECT_EQ(settlement(withholding("RETP", 100, 500).paid("2110", before, 150)), "1101:1:150 2103:2:500");
    // The regimes are compared on the month: -50 + 150 = 100 beats 10, so the transitional one
    // wins. Its part of this period is negative, and those 50 are refunded.
    EXPECT_EQ(settlement(withholding("RETP", -50, 10).paid("2110", before, 150)), "1101:1:50");
    EXPECT_EQ(settlement(withholding("RETP", 10, -50).paid("2120", before, 150)), "1103:1:50");
}

TEST(FormulaWithholding, AChangeOfProcedureStartsTheMonthOver) {
    auto payroll = withholding("RETP", 500, 100).paid("2110", before, 150).paid("2101", before, 150);
    EXPECT_EQ(settlement(payroll), "2101:2:500");
    payroll.set("EMP", {{"PROCEDIMTO", "2"}});
    // CptDevPr1 on the formula is not enough for this refund. It has to be on 2102, the concept
    // that now withholds, and until then only the trace tells that nothing was paid.
    EXPECT_THAT(payroll.run(), AllOf(PaysNothing("1101"), Traces(" No liquidado por CptDevPr1")));
    // The 150 withheld under procedure one is returned, and 2102 takes the whole month: 500 + 150
    // = 650.
    EXPECT_EQ(settlement(payroll.keys("2102", {{"CptDevPr1", "1101"}})), "1101:1:150 2102:2:650");

    auto back = withholding("RETP", 500, 100).paid("2110", before, 150).paid("2102", before, 150);
    EXPECT_EQ(settlement(back.keys("2101", {{"CptDevPr2", "1102"}})), "1102:1:150 2101:2:650");
}

TEST(FormulaWithholding, ProcedureTwoHasItsOwnRefund) {
    // With procedure one the same figures refund under 1101; here CptDevPr2 sends the refund to
    // 1102.
    auto payroll = withholding("RETP", 100, 500).paid("2110", before, 150).set("EMP", {{"PROCEDIMTO", "2"}});
    EXPECT_EQ(settlement(payroll), "1102:1:150 2103:2:500");
}

TEST(FormulaWithholding, ARegimeGoesByTheSignsOfItsGroupingAndNotByItsPercentages) {
    auto payroll = withholding("RETA", 900, 200).paid("2120", before, 50);
    // 2120 now also counts against the transitional regime, with its full 200 + 50: 900 - 250 =
    // 650. If the 10 % applied, only 25 would come off and the result would be 875.
    payroll.row("CAD", {{"AGRUPACION", "TRA"}, {"CONCEPTO", "2120"}, {"SIGNO", "-"}, {"PORCENT", 10}});
    EXPECT_EQ(settlement(payroll), "2101:2:650");
}

// The movements are stored by hand, because only the tax policies give them a base and a rate.
TEST(FormulaWithholding, TheMovementCarriesTheBaseAndRateOfTheWinner) {
    for (const char* method : {"RET", "RETA"}) {
        auto payroll = formula(plain_payroll(), method, {{"Agrup_Cpt_Min", "MIN"}, {"Agrup_Cpt_Pag", "PAG"}});
        payroll.grouping("AC", {"2110", "2111"}).grouping("MIN", {"2120"});
        Context& ctx = payroll.context();
        // The pass has to be open before the movements are stored, because the policy reads them
        // back from it.
        vosk::begin_pass(ctx);
        for (const auto& [code, value] : {std::pair{"2110", 100}, {"2111", 250}, {"2120", 300}}) {
            ctx.tbc.concepto = code;
            ctx.glo.w_vlr_liq = value;
            // Base and rate are derived from the value, so the result shows which movements
            // contributed. RETA adds 2110 and 2111: 350, base 1,000 + 2,500 and rate 2 + 5. RET
            // carries the figures of 2111 alone.
            ctx.glo.mlqbase = 10 * value;
            ctx.glo.mlqpro_base = value / 50.0;
            vosk::o_mvtliq(ctx);
        }
        // The loop leaves 2120 as the current concept, so the formula's own has to be put back
        // before the call.
        ctx.tbc.concepto = "1500";
        kavro::formula::lq090(ctx);
        EXPECT_EQ(joined(ctx.glo.w_vlr_liq, ' ', ctx.glo.mlqbase, ' ', ctx.glo.mlqpro_base),
                  method == std::string_view{"RET"} ? "250 2500 5" : "350 3500 7");
    }
}

TEST(FormulaWithholding, ByRegimeRefundsTheLoserFirst) {
    const auto withheld = [](Payroll payroll) { return payroll.paid("2101", before, 120).paid("2103", before, 70); };
    // The 70 paid under the minimum is returned, and the winner withholds only what is left: 300 -
    // 120 = 180.
    EXPECT_EQ(settlement(withheld(withholding("RETF", 300, 200))), "1103:1:70 2101:2:180");
    // The minimum wins with 50 but 70 is already paid, so both regimes refund: 120 of the loser
    // and then 20 of the winner.
    EXPECT_EQ(settlement(withheld(withholding("RETF", 40, 50))), "1101:1:120 1103:1:20");
}

}  // namespace
}  // namespace kavro::test
