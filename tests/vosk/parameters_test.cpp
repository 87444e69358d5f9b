/*
 * Checks the look-ups that rules use for settings: numbered variables, legal values, keyed tables
 * and range tables. A look-up that finds nothing gives 0, an empty text or a null row instead of
 * failing. Where the gap points to a mistake in the set-up, it is also told in ctx.report under
 * the concept held in ctx.tbc. The tests therefore check both the answer and the report, since a
 * legitimate miss has to stay silent.
 */
#include "shared/tables/concepts.hpp"
#include "support/payroll.hpp"
#include "vosk/vosk.hpp"

namespace kavro::vosk {
namespace {

using namespace test;

TEST(Parameters, NumberedVariablesAreTruncatedAndBounded) {
    auto payroll = monthly_payroll()
                       .set("VSY", {{"VAR_SYS_06", 7.9}})
                       .set("CPR", {{"VAR_PER_10", 3.9}, {"CON_PER_02", "S"}})
                       .set("EMP", {{"VAR_TRA_01", 1.5}});
    Context& ctx = payroll.context();
    // The system and period variables lose their fraction, 7.9 giving 7 and 3.9 giving 3, but the
    // employee's keeps it: 1.5 stays 1.5. An unset variable or the number 0 gives 0.
    EXPECT_EQ(leervrbsys(ctx, 6), 7);
    EXPECT_EQ(leervrbsys(ctx, 7), 0);
    EXPECT_EQ(leervrbprd(ctx, 10), 3);
    EXPECT_EQ(leervrbtrb(ctx, 1), 1.5);
    EXPECT_EQ(leervrbtrb(ctx, 0), 0);
    // Number 0 asks for no condition and so holds; 2 holds because CON_PER_02 is S. An unset
    // condition or a number out of range does not hold.
    for (const int n : {0, 2}) EXPECT_TRUE(o_conper(ctx, n)) << n;
    for (const int n : {-1, 1, 11}) EXPECT_FALSE(o_conper(ctx, n)) << n;
}

// The run asks for the same few legal values for every employee and concept: each answer stays the table's for its
// own year and code however often it is asked, and a missing one is told for each concept that asks for it.
TEST(Parameters, LegalValuesAnswerAlikeEachTimeAndAMissingOneIsToldForEachConcept) {
    auto payroll = monthly_payroll();
    Context& ctx = payroll.context();
    // Concept 1001 comes twice to show that its missing value is told once. With 1002 that makes 2
    // lines, not 3.
    for (const char* concept_code : {"1001", "1001", "1002"}) {
        ctx.tbc.concepto = concept_code;
        EXPECT_EQ(leeresso_p(ctx, "2024", "UVT"), 47'065);
        EXPECT_EQ(leeresso_p(ctx, 2024, "subtransp"), 162'000);
        EXPECT_EQ(leeresso_p(ctx, 2024, "SALARIOS"), 1'300'000);
        // The same code in another year has to miss although 2024 was just answered; an answer
        // remembered by code alone would give 47'065 here.
        EXPECT_EQ(leeresso_p(ctx, 2023, "UVT"), 0);
    }
    EXPECT_EQ(ctx.report.count(Undone::missing_legal_value), 2);
}

TEST(Parameters, LookUpsMatchTheirWholeKey) {
    auto payroll = monthly_payroll()
                       .row("EMV", {{"VARIABLE_", "N_Var_Trab"}, {"DATO", "12"}})
                       .row("TGE", {{"TABLA", "Labor"}, {"CODIGO", "L1"}, {"CAMPO", "Valor"}, {"VALOR", "500"}})
                       .row("LST", {{"LISTA", "RI"}, {"DOCTO_IDENT", "DE1"}})
                       .row("DTS", {{"INDICE", "OFICIO"}, {"CODIGO", "A"}, {"DESCRIPCION", "Soldador"}})
                       .row("DTX", {{"INDICE", "CCOSTO"}, {"CODIGO", "A"}, {"IND_CIUDAD", "E"}});
    Context& ctx = payroll.context();
    EXPECT_EQ(leeresso_p(ctx, "2024", "UVT"), 47'065);
    EXPECT_EQ(leeresso_p(ctx, 2023, "UVT"), 0);
    // The variable's name matches in any letter case, but the employee must match too: E2 has no
    // such row and gets an empty text.
    EXPECT_EQ(o_varemp(ctx, "N_VAR_TRAB"), "12");
    EXPECT_EQ(o_varemp(ctx, "E2", "N_Var_Trab"), "");
    EXPECT_EQ(vertge(ctx, "Labor", "L1", "Valor"), "500");
    EXPECT_EQ(vertge(ctx, "Labor", "L1", "Horas"), "");
    EXPECT_TRUE(o_listarst(ctx, "RI", "DE1"));
    EXPECT_FALSE(o_listarst(ctx, "RV", "DE1"));
    // The index chooses the table: Oficio is found in DTS and Ccosto in DTX, so the same code A
    // gives two unrelated rows.
    EXPECT_EQ(o_traedst_dtx(ctx, "A", "Oficio").descripcion, "Soldador");
    EXPECT_EQ(o_traedst_dtx(ctx, "A", "Ccosto").ind_ciudad, "E");
    EXPECT_EQ(o_traedst_dtx(ctx, "B", "Oficio").descripcion, "");
}

TEST(Parameters, ARangeTableGivesTheLowestRowThatHoldsTheValue) {
    auto payroll = monthly_payroll();
    // The upper range is stored first, so that the answer for 95 cannot come from the order of the
    // rows.
    payroll.row("TIM", {{"CLASE_TIMP", "RF"}, {"LIMITE_INF", 95}, {"LIMITE_SUP", 150}, {"VAR_IMP_01", 19}});
    payroll.row("TIM", {{"CLASE_TIMP", "RF"}, {"LIMITE_INF", 0}, {"LIMITE_SUP", 95}, {"VAR_IMP_01", 1}});
    Context& ctx = payroll.context();
    // Both ends belong to a range, so 95 lies in both rows and the lower one wins. A difference of
    // 1e-10 is taken as rounding noise and stays with it, while 95.01 moves on to 19. Outside the
    // rows there is no row, shown here as 0.
    const std::pair<double, double> rates[]{{0, 1},    {95, 1},  {95 + 1e-10, 1}, {95.01, 19},
                                            {150, 19}, {151, 0}, {-1, 0}};
    for (const auto& [value, rate] : rates) {
        const TimRow* row = o_tabimp(ctx, "rf", value);
        EXPECT_EQ(row != nullptr ? row->var_imp_01 : 0, rate) << value;
    }
    EXPECT_EQ(o_tabimp(ctx, "XX", 10), nullptr);
}

// A value that no row holds is the rule's reasoning; a class that has no rows, or none named, is a setting missing.
TEST(Parameters, ARangeTableWithoutRowsIsAMissingSetting) {
    auto payroll = monthly_payroll();
    payroll.row("TIM", {{"CLASE_TIMP", "RF"}, {"LIMITE_INF", 0}, {"LIMITE_SUP", 95}, {"VAR_IMP_01", 1}});
    Context& ctx = payroll.context();
    ctx.tbc.concepto = "2001";
    // Class RF exists and 200 merely lies above its last row, so nothing is reported. The count is
    // checked before the next calls add their lines.
    o_tabimp(ctx, "RF", 200);
    EXPECT_EQ(ctx.report.count(Undone::missing_setting), 0);
    o_tabimp(ctx, "XX", 10);
    o_tabimp(ctx, " ", 10);
    ASSERT_EQ(ctx.report.count(Undone::missing_setting), 2);
    EXPECT_EQ(ctx.report.lines()[0].text, "TIM has no row of table class XX");
    EXPECT_EQ(ctx.report.lines()[1].text, "its table class is blank");
    EXPECT_EQ(ctx.report.lines()[1].concept_code, "2001");
}

// Rows that start above the lowest value or end below the highest are meant; a hole between two rows is not.
TEST(Parameters, AValueInAHoleBetweenTwoRowsIsASlip) {
    auto payroll = monthly_payroll();
    payroll.row("TIM", {{"CLASE_TIMP", "FS"}, {"LIMITE_INF", 4}, {"LIMITE_SUP", 8}, {"VAR_IMP_01", 1}});
    payroll.row("TIM", {{"CLASE_TIMP", "FS"}, {"LIMITE_INF", 10}, {"LIMITE_SUP", 20}, {"VAR_IMP_01", 2}});
    Context& ctx = payroll.context();
    ctx.tbc.concepto = "2003";
    // 3 and 21 lie outside the rows, and 8 and 10 are ends that belong to them, so none of the
    // four is in the hole.
    for (const double value : {3.0, 8.0, 10.0, 21.0}) o_tabimp(ctx, "FS", value);
    EXPECT_TRUE(ctx.report.lines().empty());
    EXPECT_EQ(o_tabimp(ctx, "FS", 9.2), nullptr);
    // A second value in the same hole adds no line: the slip is told once, by the hole's limits
    // and not by the value.
    o_tabimp(ctx, "FS", 8.5);
    ASSERT_EQ(ctx.report.count(Undone::set_up_slip), 1);
    EXPECT_EQ(ctx.report.lines()[0].text,
              "TIM class FS has no row from 8 to 10, where a value of the run fell, so it took no row; make the next "
              "row start where the one before ends");
    EXPECT_EQ(ctx.report.lines()[0].concept_code, "2003");
}

}  // namespace
}  // namespace kavro::vosk
