/*
 * Checks a fixed value paid when the worker matches a grouping, labour relation or shift, and the
 * conditioner that can stop it. Each test starts from the same 50,000 concept and adds rows or
 * keys. Calls on a stored payroll accumulate, so a later expectation starts from what the earlier
 * ones set up.
 */
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

Payroll bonus() {
    return monthly_payroll().concept_("1500", "LQ018", {{"VALOR", 50'000}, {"AGRUP_TRAB", "PLANTA"}, {"DATO", "A"}});
}

TEST(ConditionedValue, PaysTheWorkerGroupingWithTheRightDatum) {
    for (const auto& [datum, value] : {std::pair{"A", 50'000}, {"B", 0}}) {
        auto payroll = bonus().row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "PLANTA"}, {"DATO", datum}});
        EXPECT_THAT(payroll.run(), Pays("1500", value)) << datum;
    }
}

TEST(ConditionedValue, PaysALabourRelationOrAShiftOfUpToTwoCharacters) {
    EXPECT_THAT(bonus().set("EMP", {{"REL_LABORAL", "50"}}).keys_by("RL", "50", {{"Rel_Laboral", "50"}}).run(),
                Pays("1500", 50'000));
    EXPECT_THAT(bonus().key("Turno", "T1").run(), Pays("1500", 50'000));
    // Worker and key agree on T12, yet three characters pay nothing. Nor does a blank shift count
    // as a match for an absent key.
    EXPECT_THAT(bonus().set("EMP", {{"TURNO", "T12"}}).key("Turno", "T12").run(), PaysNothing("1500"));
    EXPECT_THAT(bonus().set("EMP", {{"TURNO", ""}}).run(), PaysNothing("1500"));
}

TEST(ConditionedValue, AddsToAnInformedValueAndYieldsToAReportedOne) {
    auto payroll = bonus().key("Turno", "T1").informed("1500", 8, 100);
    EXPECT_THAT(payroll.run(), Pays("1500", 50'100, hours(8)));
    // The reported 20 joins the informed 100 and displaces the 50,000, while the hours add up to 8
    // + 2.
    EXPECT_THAT(payroll.novelty("1500", 2, 20).key("N_Con_Per", 1).run(), Pays("1500", 120, hours(10)));
}

TEST(Conditioner, StopsAConceptUnlessRestVacNamesTheVacationState) {
    const auto unconditioned = [] { return bonus().keys({{"Turno", "T1"}, {"N_Con_Per", 2}, {"Debug", 1}}); };
    EXPECT_THAT(unconditioned().run(), AllOf(PaysNothing("1500"), Traces("No Liquidado por Condicionador 2")));
    EXPECT_THAT(unconditioned().set("CPR", {{"CON_PER_02", "S"}}).run(), Pays("1500", 50'000));

    const struct {
        const char* restvac;
        const char* leaves;
        const char* state;
        double value;
    } cases[] = {{"X", "2024-04-20", "1", 50'000}, {"N", "2024-04-20", "1", 0},      {"I", "2024-04-20", "1", 50'000},
                 {"I", "2024-03-20", "2", 0},      {"e", "2024-03-20", "2", 50'000}, {"E", "2024-04-20", "1", 0}};
    for (const auto& c : cases) {
        auto payroll =
            unconditioned().key("RestVac", c.restvac).vacation(c.leaves, "2024-05-10", {{"ESTADO", c.state}});
        EXPECT_THAT(payroll.run(), Pays("1500", c.value)) << c.restvac << " leaving on " << c.leaves;
    }
}

TEST(Conditioner, IsContentWithOneOfSeveralSegments) {
    auto payroll = bonus().keys({{"Turno", "T1"}, {"N_Con_Per", 2}});
    // The second segment alone satisfies I. The first began before April but ends on the 5th,
    // which is not enough for E, whereas the e case above lasts into May.
    payroll.vacation("2024-03-25", "2024-04-05", {{"ESTADO", "2"}}).vacation("2024-04-20", "2024-05-10");
    EXPECT_THAT(payroll.key("RestVac", "I").run(), Pays("1500", 50'000));
    EXPECT_THAT(payroll.key("RestVac", "E").run(), PaysNothing("1500"));
}

}  // namespace
}  // namespace kavro::test
