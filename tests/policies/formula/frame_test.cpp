// What surrounds the base: novelties, filters, the minimum cap and the operation. The base of method "L" is 800,000.

#include "formula_payroll.hpp"

namespace kavro::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;

TEST(Formula, CombinesTheBaseWithThePercentage) {
    // A percentage counts only once an operation is named. "*" gives 800,000 x 150 / 100, "%"
    // divides by a further 100, and "/" divides by 40 / 10 = 4. A negative percentage leaves the
    // base as it is. Taking ALL (900,000) from 800,000 ends at 0 even with ProcNeg.
    const std::pair<Fields, double> cases[] = {
        {{{"Porcentaje", 150}}, 800'000},
        {{{"Porcentaje", 150}, {"Operacion", "*"}}, 1'200'000},
        {{{"Porcentaje", 150}, {"Operacion", "%"}}, 12'000},
        {{{"Porcentaje", 40}, {"Divisor", 10}, {"Operacion", "/"}}, 200'000},
        {{{"Porcentaje", -5}, {"Operacion", "*"}}, 800'000},
        {{{"Operacion", "F"}}, 0},
        {{{"AgrRestar", "PAG"}}, 700'000},
        {{{"AgrRestar", "ALL"}, {"ProcNeg", "S"}}, 0},
    };
    for (const auto& [keys, value] : cases) EXPECT_THAT(formula("L", keys).run(), Pays("1500", value));
    // Here the informed 3 is a multiplier and is not added: 800,000 x 3. Without an informed value
    // the same operation gives 0, as above.
    EXPECT_THAT(formula("L", {{"Operacion", "f"}}).informed("1500", 0, 3).run(), Pays("1500", 2'400'000));
}

TEST(Formula, TreatsNoveltiesAsRespetarNVNSays) {
    // Each case has both a novelty (2 h, 20) and an informed value (4 h, 300). "S" pays their sum
    // in place of the base, "i" keeps them as two movements, and "P" ignores both.
    const struct {
        const char* code;
        std::vector<double> values;
        double hours;
    } cases[] = {{"", {800'300}, 4},  {"S", {320}, 6},     {"L", {800'300}, 4}, {"V", {800'300}, 4},
                 {"P", {800'000}, 0}, {"E", {800'300}, 4}, {"i", {300, 20}, 6}};
    for (const auto& c : cases) {
        const Result result =
            formula("L", {{"RespetarNVN", c.code}}).novelty("1500", 2, 20).informed("1500", 4, 300).run();
        EXPECT_EQ(result.values("1500"), c.values) << c.code;
        EXPECT_EQ(result.hours("1500"), c.hours) << c.code;
    }
    // With no informed value, "L" falls back to the novelty and adds its 20 and its 2 hours.
    EXPECT_THAT(formula("L", {{"RespetarNVN", "L"}}).novelty("1500", 2, 20).run(), Pays("1500", 800'020, hours(2)));
    // "V" needs a novelty before it pays; an informed value alone does not start it.
    EXPECT_THAT(formula("L", {{"RespetarNVN", "V"}}).informed("1500", 4, 300).run(), PaysNothing("1500"));
    EXPECT_THAT(formula("L", {{"RespetarNVN", "I"}}).run().values("1500"), ElementsAre(800'000));
}

TEST(Formula, RecordsANegativeResultOnlyWithProcNeg) {
    // "S" puts the novelty in place of the base, so the result is -500 and not 799,500.
    auto payroll = formula("L", {{"RespetarNVN", "S"}}).novelty("1500", 0, -500);
    EXPECT_THAT(payroll.run(), PaysNothing("1500"));
    EXPECT_THAT(payroll.key("ProcNeg", "s").run(), Pays("1500", -500));
}

TEST(Formula, FiltersStopTheComputationButNotTheInformedValue) {
    // A result of 7 means the filter stopped the base and the informed value alone was paid;
    // 800,007 means the base got through. Case matters for Npag, where "s" does not filter, unlike
    // ProcNeg.
    const std::pair<Fields, double> cases[] = {
        {{{"Npag", "S"}}, 7},        {{{"Npag", "s"}}, 800'007},  {{{"N_Con_Per", 1}}, 7},
        {{{"Agrup_Cpt_AC", ""}}, 7}, {{{"MnjAgrupEmp", "S"}}, 7}, {{{"MnjAgrupEmp", "S"}, {"AgrupEmp", "X"}}, 800'007},
        {{{"MnjAgrupEmp", "O"}}, 7}, {{{"RevDTRV", "S"}}, 7}};
    for (const auto& [keys, value] : cases) {
        EXPECT_THAT(formula("L", keys).informed("1500", 0, 7).run(), Pays("1500", value)) << keys[0].name;
    }
    auto grouped = formula("L", {{"MnjAgrupEmp", "O"}});
    // The concept and the OGR row must agree on both the grouping and DATO. The row's OFICIO holds
    // E1, the code that moved() gives for the employee.
    grouped.sql("UPDATE CPT SET AGRUP_TRAB = 'G', DATO = 'A' WHERE CONCEPTO = '1500'");
    EXPECT_THAT(grouped.row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "G"}, {"DATO", "A"}}).run(),
                Pays("1500", 800'000));
    // Nothing is informed here, so a stopped base leaves no movement at all.
    EXPECT_THAT(grouped.set("OGR", {{"DATO", "B"}}).run(), PaysNothing("1500"));
}

TEST(Formula, TracesItsSteps) {
    EXPECT_THAT(formula("A", {{"Debug", 1}}).run(),
                AllOf(Traces(" Inicio Liquidacion del Concepto 1500 Politica LQ090"),
                      Traces(" **Base de Pago 800000 base horas 48")));
}

TEST(FormulaMinimumCap, IsAThresholdOrATopUp) {
    const Field top_up{"TpTope", "M"};
    const Field minimum{"TopeMin", 4'800'000};
    // Without "M" the base must exceed the minimum, so 800,000 against 800,000 pays 0. With "M"
    // the shortfall is paid. AgrupHrsPag scales the minimum by hours: 4,800,000 / 240 = 20,000 an
    // hour, for 48 liquidated hours plus the 24 paid on 10 April. SumeHrsPagant "N" drops those
    // 24, and DiasLab "H" scales the minimum by 26 / 30.
    const std::pair<Fields, double> cases[] = {
        {{{"TopeMin", 800'000}}, 0},
        {{{"TopeMin", 799'999}}, 800'000},
        {{top_up, {"TopeMin", 800'000}}, 0},
        {{top_up, minimum}, 4'000'000},
        {{top_up, minimum, {"AgrupBasico", "PCT"}}, 0},
        {{top_up, minimum, {"Agrup_Cpt_AC", "PCT"}}, 0},
        {{top_up, minimum, {"AgrupHrsPag", "AC"}}, 72 * 20'000 - 800'000},
        {{top_up, minimum, {"AgrupHrsPag", "AC"}, {"SumeHrsPagant", "N"}}, 48 * 20'000 - 800'000},
        {{top_up, minimum, {"AgrupHrsPag", "AC"}, {"DiasLab", "H"}}, 1'440'000 * 26 / 30 - 800'000},
    };
    for (const auto& [keys, value] : cases) EXPECT_THAT(formula("L", keys).run(), Pays("1500", value));
}

TEST(FormulaMinimumCap, ABaseThatIsZeroOnPaperGetsNoTopUp) {
    // In binary floating point 0.1 + 0.2 - 0.3 is about 5.6e-17, so a plain comparison with zero
    // would see a base and top it up.
    auto payroll = plain_payroll().fixed("1100", 0.3).concept_("1900", "LQ090").concept_("1901", "LQ090");
    payroll.novelty("1900", 0, 0.1).novelty("1901", 0, 0.2).grouping("AC", {"1100", "1900", "1901"});
    EXPECT_THAT(formula(payroll, "NL", {{"TpTope", "M"}, {"TopeMin", 1'000'000}}).run(), PaysNothing("1500"));
}

TEST(Formula, ATeamLeaderHasAnotherPercentage) {
    // The word is looked for inside the job's description, which is found through the employee's
    // OFICIO code: 20% of 800,000 against 10%.
    for (const auto& [job, value] : {std::pair{"Operario lider de turno", 160'000}, {"Operario", 80'000}}) {
        auto payroll =
            formula("L", {{"Operacion", "*"}, {"Porcentaje", 10}, {"RevPorOfi", "S"}, {"OtroPorcentaje", 20}});
        payroll.set("EMP", {{"OFICIO", "OP"}})
            .row("DTS", {{"INDICE", "Oficio"}, {"CODIGO", "OP"}, {"DESCRIPCION", job}});
        EXPECT_THAT(payroll.run(), Pays("1500", value)) << job;
    }
}

// Pays 1,000 for each day counted in the projects 01 and 02.
Payroll project_days(std::string_view project_now) {
    // It starts from plain_payroll because known_totals already fills T1 with other ranges. One
    // range over all amounts keeps the daily value constant.
    return formula(plain_payroll().row("TIM", range("T1", 0, 1e9, 1.25)), "PT", {{"TABLAIMP", "T1"}, {"FACTOR", 100}})
        .keys({{"RevDTRV", "S"}, {"INDICE", "PROYECTO"}, {"INDDATO1", "01"}, {"INDDATO2", "02"}})
        .set("EMP", {{"PROYECTO", project_now}});
}

Payroll moved(std::string_view from, std::string_view to, std::string_view effective) {
    // The employee already holds the new project, and this row tells what came before. FCAMBIO
    // stays fixed while the tests vary FVIGENCIA, so the spells are cut by the effective date.
    return project_days(to).row("DTRV", {{"ENTIDAD", "EMP"},
                                         {"CODIGOENTIDAD", "E1"},
                                         {"INDICE", "PROYECTO"},
                                         {"DATOINDICEA", from},
                                         {"DATOINDICE", to},
                                         {"FCAMBIO", "2024-01-01"},
                                         {"FVIGENCIA", effective}});
}

TEST(FormulaStructureDays, CountTheSpellsInTheListedUnits) {
    // The old project lasts through 10 April, and the new one has the 20 days from the 11th on.
    EXPECT_THAT(moved("01", "09", "2024-04-11").run(), Pays("1500", 10'000));
    EXPECT_THAT(moved("09", "02", "2024-04-11").run(), Pays("1500", 20'000));
    // Three Sundays, the 14th, 21st and 28th, drop out of those 20 days.
    EXPECT_THAT(moved("09", "02", "2024-04-11").key("DiasLabR", "H").run(), Pays("1500", 17'000));
    EXPECT_THAT(moved("09", "02", "2024-03-11").run(), Pays("1500", 30'000));
    // February counts as 30 days too, although it has 29 in 2024.
    EXPECT_THAT(project_days("01").period("2024", "02").run(), Pays("1500", 30'000));
}

TEST(FormulaStructureDays, AChangeAfterThePeriodTakesNoDayOff) {
    EXPECT_THAT(moved("01", "02", "2024-05-20").run(), Pays("1500", 30'000));
}

TEST(FormulaStructureDays, AUnitMustBeInsideOneValue) {
    // Joined together, 01 and 02 read "0102", which contains "10", so each value must be searched
    // separately.
    EXPECT_THAT(project_days("10").run(), PaysNothing("1500"));
    // An empty project would be found inside any text, so it has to be refused explicitly.
    EXPECT_THAT(project_days("").run(), PaysNothing("1500"));
    // One value may itself list several units, and a match inside it counts.
    EXPECT_THAT(project_days("10").key("INDDATO3", "09,10").run(), Pays("1500", 30'000));
}

}  // namespace
}  // namespace kavro::test
