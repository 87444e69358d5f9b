/*
 * Pins how LQ002 values reported hours, either row by row or grouped, and what happens to the
 * result afterwards: absences, caps, reliquidation, proration and the flexible part of a salary.
 * The salary of 2,400,000 over 240 hours makes an hour worth 10,000, and the concept's factor
 * multiplies it. LiqIndv set to N switches to groups, which the absence, cap and reliquidation
 * tests rely on. The helpers return payrolls that a test extends, and some tests run the same
 * payroll again after changing one key.
 */
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

// An hour is worth 10,000, so one of overtime pays 12,500.
Payroll overtime() { return monthly_payroll().concept_("1010", "LQ002", {{"FACTOR", 1.25}}); }
// Rows are added up before they are valued and stored, instead of giving one movement each.
Payroll grouped_overtime() { return overtime().key("LiqIndv", "N"); }
// Ten hours at 12,500 make 125,000, the amount that the caps and the flexible pay start from.
Payroll ten_grouped_hours(const Fields& keys) { return grouped_overtime().keys(keys).novelty("1010", 10, 0); }

Fields on(const char* day) { return {{"F_P_LIQ", day}}; }
Fields in(const char* cost_centre) { return {{"CCOSTO", cost_centre}}; }

TEST(HourValuation, PaysEachRowWithItsOwnFields) {
    // The second concept exists to catch fields that pass from one concept's rows to another's.
    auto payroll = overtime().concept_("1011", "LQ002", {{"FACTOR", 0.8}});
    payroll.novelty("1010", 7.5, 0, {{"CCOSTO", "A"}, {"AREA", "NORTE"}, {"F_P_LIQ", "2024-04-03"}})
        .novelty("1010", 4, 70'000, {{"CCOSTO", "A"}, {"PORCENTAJE", 10}})
        .novelty("1010", 9, 0, {{"OPERACION", "3"}})
        .novelty("1011", 1, 0, {{"AREA", "SUR"}});
    const Result result = payroll.run();

    // 7.5 x 12,500 = 93,750. The second row brings its own value, which is stored as it is, and
    // the row with OPERACION 3 pays nothing. The exact count of two also protects the indexing
    // below.
    ASSERT_THAT(result.values("1010"), ElementsAre(93'750, 70'000));
    const auto rows = result.rows("1010");
    EXPECT_EQ(rows[0].area, "NORTE");
    EXPECT_EQ(rows[0].f_liq.date, date("2024-04-03"));
    // The percentage is the surcharge in the factor, 1.25 giving 25, unless the row brings one.
    EXPECT_EQ(rows[0].porcentaje, 25);
    EXPECT_EQ(rows[1].porcentaje, 10);
    // The row has no area of its own and must not take the one reported for concept 1011.
    EXPECT_NE(rows[1].area, "SUR");
    // A factor of 0.8 is below one and stores 0, not a negative percentage.
    EXPECT_EQ(result.rows("1011").at(0).porcentaje, 0);
}

TEST(HourValuation, AppliesItsFactorsAndSwitches) {
    // The base is 7.5 hours, 93,750. Without fractions 7 hours are paid, 87,500. An additional
    // factor of 35 replaces the 1.25: 75,000 x 0.35 = 26,250. Type D stands for the 8 hours of a
    // day and M for the 240 of a month, so the base x 2 x 8 gives 1,500,000 and the base / 240
    // gives 390.625. Some keys are given in lower case and must still work.
    const struct {
        Fields keys;
        double value;
        // Cases that change only the money leave the hours as reported.
        double hours = 7.5;
    } cases[] = {
        {{{"PagFraccion", "N"}}, 87'500},
        {{{"MnjOFact", "S"}, {"FactorAdc", 35}}, 26'250},
        {{{"OperFacts", "M"}, {"TpFactor2", "D"}, {"Factor1", 2}}, 1'500'000},
        {{{"OperFacts", "d"}, {"TpFactor2", "M"}}, 390.625},
        {{{"OperFacts", "M"}}, 93'750},
        {{{"NoPagHrs", "S"}}, 93'750, 0},
        {{{"Npag", "S"}}, 0, 0},
        {{{"Npag", "S"}, {"MnjNpag", "s"}}, 93'750},
        {{{"N_Con_Per", 1}, {"ManejConPer", "R"}}, 0, 0},
        {{{"Reliquida", "S"}, {"Agrup_Cpt_RE", "RE"}}, 93'750},  // row by row there is no reliquidation to wait for
    };
    for (const auto& c : cases) {
        EXPECT_THAT(overtime().keys(c.keys).novelty("1010", 7.5, 0).run(), Pays("1010", c.value, hours(c.hours)))
            << c.keys.front().name;
    }
}

TEST(HourValuation, KeepsTheWorkingDayFactorToItself) {
    // The working day's factor is 1.5. Concept 1012 does not ask for it and serves as the
    // reference.
    auto payroll = monthly_payroll().row("JOR", {{"JORNADA", "M"}, {"FACTOR", 1.5}}).set("EMP", {{"JORNADA", "M"}});
    for (const char* code : {"1010", "1011", "1012"}) {
        payroll.concept_(code, "LQ002", {{"FACTOR", 1}}).novelty(code, 1, 0);
    }
    const Result result = payroll.keys("1010", {{"RevJorn", "S"}}).keys("1011", {{"RevJorn", "S"}}).run();
    // With a reference of zero, the two comparisons below would hold without proving anything.
    ASSERT_GT(result.value("1012"), 0);
    EXPECT_DOUBLE_EQ(result.value("1010"), 1.5 * result.value("1012"));
    // Had the factor stayed from concept 1010, this one would be 2.25 times the reference.
    EXPECT_DOUBLE_EQ(result.value("1011"), 1.5 * result.value("1012"));
}

TEST(HourValuation, SurchargesOnlyTheRowsOfTheShiftAndOnlyOnce) {
    for (const char* row_by_row : {"S", "N"}) {
        // The rows of shift NO lie between two of shift DI, so a surcharge that carried over to
        // the last row, or was applied again on the second NO row, would change the total.
        auto payroll = overtime().keys({{"LiqIndv", row_by_row}, {"Pm1Ps1", "I"}, {"Turno", "NO"}, {"Vlr_1", 35}});
        payroll.novelty("1010", 1, 0, {{"TURNO", "DI"}})
            .novelty("1010", 2, 0, {{"TURNO", "NO"}})
            .novelty("1010", 4, 0, {{"TURNO", "NO"}})
            .novelty("1010", 8, 0, {{"TURNO", "DI"}});
        EXPECT_THAT(payroll.run(), Pays("1010", 213'750, hours(15))) << row_by_row;  // (9 + 6 x 1.35) x 12,500
    }
}

// One hour before a raise to 15,000, two on its day and four after it.
TEST(HourValuation, SplitsAtASalaryChange) {
    const struct {
        const char* row_by_row;
        const char* rule;
        double value;
    } cases[] = {{"S", "", 131'250}, {"S", "I", 112'500}, {"S", "M", 112'500}, {"S", "A", 87'500},
                 {"N", "", 131'250}, {"N", "I", 112'500}, {"N", "M", 125'000}, {"N", "A", 131'250}};
    for (const auto& c : cases) {
        auto payroll = overtime().raise("2024-04-16", 3'600'000).keys({{"LiqIndv", c.row_by_row}, {"Fcambio", c.rule}});
        payroll.novelty("1010", 1, 0, on("2024-04-15")).novelty("1010", 2, 0, on("2024-04-16")).novelty("1010", 4, 0);
        EXPECT_THAT(payroll.run(), Pays("1010", c.value, hours(7))) << c.row_by_row << ' ' << c.rule;
    }
}

TEST(HourValuation, GroupsByCostCentreAndStoresWithTheGroupsLastRow) {
    // Lets the negative row reduce its group instead of being left out.
    auto payroll = grouped_overtime().key("ProcNeg", "S");
    payroll.novelty("1010", 4, 0, in("A"))
        .novelty("1010", -1, 0, in("A"))
        .novelty("1010", 2, 1'000, {{"CCOSTO", "A"}, {"AREA", "NORTE"}})
        .novelty("1010", 8, 0, {{"CCOSTO", "B"}, {"AREA", "SUR"}});
    const Result result = payroll.run();
    // Group A values 4 - 1 = 3 hours, 37,500, and adds the 1,000 that the third row brings:
    // 38,500. The hours of that row still count, so 5 are stored.
    ASSERT_THAT(result.values("1010"), ElementsAre(38'500, 100'000));
    EXPECT_EQ(result.rows("1010")[0].horas, 5);
    // The area comes from the last row of group A, the only one there that has it.
    EXPECT_EQ(result.rows("1010")[0].area, "NORTE");
    EXPECT_EQ(result.rows("1010")[1].ccosto, "B");
}

TEST(HourValuation, SumsTheLabourValueOfEachGroup) {
    // The labour's rate is looked up in TGE, in the table named by the parameter, and takes the
    // place of the salary and the factor.
    auto payroll = grouped_overtime().key("CalcuLabor", "S").parameter("Tge:Labor", "S");
    for (const auto& [labour, rate] : {std::pair{"L1", 700}, {"L2", 50}}) {
        payroll.row("TGE", {{"TABLA", "Tge:Labor"}, {"CODIGO", labour}, {"CAMPO", "Tge:LabValor"}, {"VALOR", rate}});
        payroll.novelty("1010", 2, 0, {{"LABOR", labour}}).novelty("1010", 3, 0, {{"LABOR", labour}});
    }
    // Each labour has 2 + 3 hours: 5 x 700 and 5 x 50.
    EXPECT_THAT(payroll.run().values("1010"), ElementsAre(3'500, 250));
}

TEST(HourValuation, PaysTheSalaryOfTheTradeWorked) {
    // The trade's salary can depend on an employee field; OFI names REL_SINDICAL, which holds U
    // here.
    auto payroll = grouped_overtime().key("Saloficio", "S").set("EMP", {{"REL_SINDICAL", "U"}});
    payroll.row("OFI", {{"OFICIO", "TORNO"}, {"INDICEOSA", "REL_SINDICAL"}})
        .row("OSA", {{"OFICIO", "TORNO"}, {"SAL_MES", 3'600'000}})
        .row("OSA", {{"OFICIO", "TORNO"}, {"DATOINDICE", "U"}, {"SAL_MES", 4'800'000}})
        .novelty("1010", 2, 0, {{"CCOSTO", "A"}, {"OFICIO", "TORNO"}})
        .novelty("1010", 2, 0, in("B"));
    // The OSA row for U wins over the general one: 4,800,000 is 20,000 an hour, and 2 x 20,000 x
    // 1.25 = 50,000. The group without a trade goes back to the employee's own salary.
    EXPECT_THAT(payroll.run().values("1010"), ElementsAre(50'000, 25'000));
}

// Four hours of absence on the 10th, an incapacity on the 12th, and a row of 30 hours dated on the 10th.
TEST(NoveltyAbsences, ComeOffTheRow) {
    // The row brings 30,000 for 30 hours, so the value must shrink in step with the hours, 1,000
    // for each. With a blank scope the incapacity of the 12th is not seen from a row dated on the
    // 10th; scope C reaches it and takes 8 hours. Under scope S the same kinds take nothing until
    // the salary type is M, and then 4 + 8.
    const struct {
        const char* scope;
        const char* kinds;
        const char* salary_type;
        double hours;
    } cases[] = {{"", "A", "", 26},  {"", "AT", "", 22},  {"", "I", "", 30},
                 {"S", "T", "", 30}, {"S", "T", "M", 18}, {"C", "i", "", 22}};
    for (const auto& c : cases) {
        auto payroll = grouped_overtime().keys({{"Pm1Ps2", "R"}, {"VerAusPrd", c.scope}, {"TipAus", c.kinds}});
        payroll.absence("2024-04-10", 4).incapacity("2024-04-12", "2024-04-12");
        payroll.set("HSL", {{"TPSALARIO", c.salary_type}}).novelty("1010", 30, 30'000, on("2024-04-10"));
        EXPECT_THAT(payroll.run(), Pays("1010", c.hours * 1'000, hours(c.hours))) << c.scope << ' ' << c.kinds;
    }
}

TEST(NoveltyAbsences, IncludeVacationsAndTheDaysBeforeHire) {
    // RevF_novedad makes the search use the novelty's own date, 4 April.
    const auto searching = [](const char* scope, const char* kinds) {
        return grouped_overtime()
            .keys({{"Pm1Ps2", "R"}, {"VerAusPrd", scope}, {"TipAus", kinds}, {"RevF_novedad", "S"}})
            .novelty("1010", 40, 0, {{"F_NOVEDAD", "2024-04-04"}});
    };
    const auto twice_away = [](Payroll payroll) {
        return payroll.vacation("2024-04-03", "2024-04-05").vacation("2024-04-22", "2024-04-23");
    };
    // The 4th is a vacation day in the first case and the day of return in the second, so only the
    // first loses 8 hours.
    EXPECT_THAT(searching("", "V").vacation("2024-04-03", "2024-04-05").run(), Pays("1010", 400'000, hours(32)));
    EXPECT_THAT(searching("", "V").vacation("2024-04-02", "2024-04-04").run(), Pays("1010", 500'000, hours(40)));
    // Over the whole period the days away are the 3rd, the 4th and the 22nd: 40 - 24 = 16.
    EXPECT_THAT(twice_away(searching("C", "V")).run(), Pays("1010", 200'000, hours(16)));
    // Hired on the 3rd, so the 1st and 2nd come off as days before the hire: 40 - 16 = 24.
    EXPECT_THAT(searching("C", "G").hired("2024-04-03").set("EMP", {{"IND_P_LIQ", ""}}).run(),
                Pays("1010", 300'000, hours(24)));
}

TEST(NoveltyAbsences, LoseASundayAndSurchargeThePeriodsOthersOnce) {
    // One concept records the lost Sunday and the other the surcharge on the Sundays that are
    // kept.
    auto payroll = grouped_overtime().keys(
        {{"Pm1Ps2", "R"}, {"VerAusPrd", "C"}, {"TipAus", "A"}, {"CptDiaRestar", "1090"}, {"CptDiaRdom", "1091"}});
    payroll.concept_("1091", "LQ002", {{"FACTOR", 0.75}}).absence("2024-04-10", 8);
    const Result result = payroll.novelty("1010", 20, 0).novelty("1010", 30, 0).run();
    EXPECT_THAT(result, Pays("1010", 225'000, hours(18)));  // each row loses the day and its Sunday
    // Both rows lose the same Sunday, but it is recorded once.
    EXPECT_THAT(result, Pays("1090", 0, hours(8)));
    // April has three other Sundays, each 8 x 10,000 x 0.75. Two rows must not make six movements.
    EXPECT_THAT(result.values("1091"), ElementsAre(60'000, 60'000, 60'000));
}

TEST(HourCaps, DropAResultAboveTheMinimumWageCeiling) {
    // The ceiling is twice the legal minimum wage of 1,300,000.
    const Fields ceiling{{"MNJTOPE", "V"}, {"SalariosTope", "legal"}, {"NSalTope", 2}};
    // 208 hours give exactly 2,600,000 and are paid; one hour more drops the whole result rather
    // than cutting it to the ceiling.
    EXPECT_THAT(grouped_overtime().keys(ceiling).novelty("1010", 208, 0).run(), Pays("1010", 2'600'000));
    EXPECT_THAT(grouped_overtime().keys(ceiling).novelty("1010", 209, 0).run(), PaysNothing("1010"));
}

TEST(HourCaps, ShareAGlobalCapAmongConcepts) {
    // The cap of 48 is used up in the order of the concepts: 20, 20, then 8. The 12 hours left of
    // 1012 and the 20 of 1013 go to 1019 as 32.
    auto payroll = monthly_payroll();
    for (const char* code : {"1010", "1011", "1012", "1013"}) {
        payroll.concept_(code, "LQ002", {{"FACTOR", 1}}).novelty(code, 20, 0);
        payroll.keys({{"LiqIndv", "N"}, {"MNJTOPE", "S"}, {"TPTOPE", "G"}, {"TOPE", 48}, {"CPTOTP", "1019"}});
    }
    EXPECT_THAT(payroll.run(), AllOf(Pays("1011", 200'000), Pays("1012", 80'000, hours(8)), PaysNothing("1013"),
                                     Pays("1019", 320'000, hours(32))));
}

TEST(HourCaps, GoOnWithTheNextGroupAfterSplittingTheExcessAtTheMinimumWage) {
    auto payroll = grouped_overtime().keys(
        {{"MNJTOPE", "S"}, {"TOPE", 48}, {"CPTOTP", "1019"}, {"PagarSMin", "S"}, {"CptoRMin", "1018"}});
    // The cap applies to each group: A keeps 48 of its 60 hours and B all 24, hence 72 and an
    // excess of 12. If the first group's excess ended the work, B would be missing.
    payroll.novelty("1010", 60, 0, in("A")).novelty("1010", 24, 0, in("B"));
    // At the minimum wage an hour is 1,300,000 / 240, so 72 give 390,000 and 12 give 65,000. What
    // is left of 84 x 12,500 goes to 1018.
    EXPECT_THAT(payroll.run(), AllOf(Pays("1010", 390'000, hours(72)), Pays("1019", 65'000, hours(12)),
                                     Pays("1018", 595'000, hours(0))));
}

TEST(HourCaps, AskForAccumulatedHours) {
    // Ten hours need ten accumulated ones. With nine the result is zero, not nine hours' pay.
    for (const auto& [earned, value] : {std::pair{10, 125'000}, {9, 0}}) {
        auto payroll = ten_grouped_hours({{"MNJTOPE", "S"}, {"TPTOPE", "H"}, {"AgrupTopeHrs", "ACUM"}});
        // The accumulated hours come from an earlier year and carry no value.
        payroll.grouping("ACUM", {"1050"}).paid("1050", "2023-06-30", 0, earned);
        EXPECT_THAT(payroll.run(), Pays("1010", value));
    }
}

TEST(HourCaps, PayAPercentageOfTheSalaryByRange) {
    auto payroll = ten_grouped_hours({{"MNJTOPE", "L"}, {"TablaPorc", "PB"}});
    // The salary falls in a range that pays 50 %.
    payroll.row("TIM", {{"CLASE_TIMP", "PB"}, {"LIMITE_INF", 0}, {"LIMITE_SUP", 9'000'000}, {"VAR_IMP_01", 50}});
    EXPECT_THAT(payroll.run(), Pays("1010", 62'500));
    // Half the salary is below the minimum wage, so the hour rises to 1,300,000 / 240 before the
    // 1.25.
    EXPECT_THAT(payroll.key("AjustMin", "S").run(), Pays("1010", 67'708.33));
}

// Ten hours were paid 100,000 earlier in the month, and 240,000 of commissions now make the hour worth 11,000.
Payroll reliquidated_overtime() {
    // 2,400,000 + 240,000 over 240 hours gives the 11,000, and with the factor 13,750 an hour.
    auto payroll = monthly_payroll().fixed("1002", 240'000).concept_("1010", "LQ002", {{"FACTOR", 1.25}});
    payroll.keys({{"LiqIndv", "N"},
                  {"Reliquida", "S"},
                  {"Agrup_Cpt_RE", "RE"},
                  {"Promedio", "RP"},
                  {"MesCal", "AC"},
                  {"Agrup_Cpt_BA", "COM"},
                  {"Agrup_Cpt_BH", "RE"}});
    // The earlier payment is on record with its hours, since the reliquidation values old and new
    // hours together and then takes off what was paid.
    return payroll.grouping("COM", {"1002"}).grouping("RE", {"1010"}).paid("1010", "2024-04-15", 100'000, 10);
}

TEST(Reliquidation, SharesWhatIsOwedAmongTheGroupsInWholeUnits) {
    auto payroll = reliquidated_overtime().novelty("1010", 3, 0, in("A")).novelty("1010", 4, 0, in("B"));
    // The 133,750 is shared by hours, 3/7 and 4/7, and the fractions are cut: 76,428.57 becomes
    // 76,428.
    EXPECT_THAT(payroll.run().values("1010"), ElementsAre(57'321, 76'428));  // 17 x 13,750 - 100,000 = 133,750
    // With no grouping to reliquidate, just the new hours are paid at the new rate.
    EXPECT_THAT(payroll.key("Agrup_Cpt_RE", "").run().values("1010"), ElementsAre(41'250, 55'000));
}

TEST(Reliquidation, PaysTheDifferenceWithoutNovelties) {
    // No novelty means no movement, even though a difference is owed.
    EXPECT_THAT(reliquidated_overtime().run(), PaysNothing("1010"));
    // 10 x 13,750 - 100,000 = 37,500. The hours were stored with the first payment, so none are
    // added.
    EXPECT_THAT(reliquidated_overtime().key("LiqSiempre", "S").run(), Pays("1010", 37'500, hours(0)));
}

TEST(Reliquidation, LeavesOutAGroupThatTheRestrictionVetoes) {
    // The update needs the concept's row to exist, so it comes after the helper has created it.
    auto payroll = reliquidated_overtime()
                       .novelty("1010", 3, 0)
                       .sql("UPDATE CPT SET POL_RESTRIC = 'RTNNN' WHERE CONCEPTO = '1010'");
    payroll.vacation("2024-03-20", "2024-05-10", {{"ESTADO", "2"}});
    // The vetoed 3 hours must stay out of the sum as well; with them the difference would be
    // 78,750.
    EXPECT_THAT(payroll.run(), Pays("1010", 37'500, hours(0)));
    EXPECT_THAT(payroll.key("Reliquida", "").run(), PaysNothing("1010"));
}

TEST(HourFinishing, LeavesNoRemainderAtExactlyTheMinimumWage) {
    // The salary equals the minimum wage and the hour, 5,416.67, is not exact: rounding must not
    // leave a stray amount in 1018.
    auto payroll = monthly_payroll().salary(1'300'000).concept_("1010", "LQ002", {{"FACTOR", 1}});
    payroll.keys({{"PagarSMin", "S"}, {"CptoRMin", "1018"}}).novelty("1010", 7.3, 0);
    EXPECT_THAT(payroll.run(), AllOf(Pays("1010", 39'541.67), PaysNothing("1018")));
}

TEST(HourFinishing, ProratesByTheDaysInThePeriod) {
    // One hour for each of 30 days, so the hours expected read directly as days.
    const auto prorated = [](const char* month) {
        return overtime().period("2024", month).key("Proporcional", "S").novelty("1010", 30, 0, in("A"));
    };
    const Result hired = prorated("04").hired("2024-04-11").run();
    ASSERT_THAT(hired, Pays("1010", 250'000, hours(20)));
    // The prorated movement takes the employee's cost centre, not the A that the row brought.
    EXPECT_EQ(hired.rows("1010")[0].ccosto, "CC1");

    const Fields searched{{"LiqIndv", "N"}, {"Pm1Ps2", "R"}, {"VerAusPrd", "C"}};
    // With an absence search on, the hours are not prorated for the hire: all 30 are paid.
    EXPECT_THAT(prorated("04").hired("2024-04-11").keys(searched).run(), Pays("1010", 375'000));
    // February 2024 has 29 days; PagaDiasFeb completes it to 30.
    EXPECT_THAT(prorated("02").run(), Pays("1010", 362'500, hours(29)));
    EXPECT_THAT(prorated("02").key("PagaDiasFeb", "S").run(), Pays("1010", 375'000, hours(30)));
    EXPECT_THAT(prorated("04").raise("2024-04-16", 3'600'000).key("CtrFCambio", "S").run(),
                Pays("1010", 3'000'000, hours(240)));
}

TEST(HourFinishing, ProratesByStructureOnlyWhenThePeriodIsSplit) {
    auto payroll = overtime().key("PropDTRV", "S").novelty("1010", 30, 0);
    // The period has a single segment, so the key must leave the row whole.
    EXPECT_THAT(payroll.run().values("1010"), ElementsAre(375'000));

    payroll.moves_cost_centre("2024-04-11").parameter("liq:CtlVcmtCtr", "A");
    // The move on the 11th gives 10/30 and 20/30 of 375,000. Paying the full row in both segments
    // would double it.
    EXPECT_THAT(payroll.run().values("1010"), ElementsAre(125'000, 250'000));
}

// 2,400,000 is 80 % of 3,000,000, so the gap is 2,500 an hour: 31,250 for ten hours of overtime.
Payroll flexible_overtime() {
    // The three keys name where each part of the gap is stored.
    return ten_grouped_hours({{"AplicaFlexible", "S"}, {"CptIPE", "1021"}, {"CptIPC", "1022"}, {"CptHEF", "1023"}})
        .set("HSL", {{"TPSALARIO", "F"}, {"PORCDESAL", 80}, {"CNSEMPB", "P1"}});
}

TEST(FlexiblePay, PaysTheGapInFullUnlessARateIsGiven) {
    // Only concept 1022 has a rate of its own: 12 % of 31,250 is 3,750, while 1021 takes the whole
    // gap.
    auto payroll = flexible_overtime().key("TpCalcCupo", "P").keys("1022", {{"TpPorc", "V"}, {"PorcSS", 12}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1010", 125'000), Pays("1021", 31'250, hours(10)), Pays("1022", 3'750),
                                     Pays("1023", 5'520.81)));
    // Blanking the salary type turns the flexible pay off although the keys remain.
    EXPECT_THAT(payroll.set("HSL", {{"TPSALARIO", ""}}).run(), PaysNothing("1021"));
}

TEST(FlexiblePay, TakesTheRateFromTheAffiliations) {
    auto payroll = flexible_overtime().key("TpCalcCupo", "P");
    // Each affiliation type gets a different rate, so the sums below show which ones were used.
    for (const auto& [type, rate] : {std::pair{"S", 8.0}, {"R", 2.0}, {"P", 12.0}}) {
        payroll.row("SER", {{"SERVICIO", type}, {"TIPO", type}, {"APORTE", rate}}).row("ESE", {{"SERVICIO", type}});
    }
    // Of the 31,250, s takes 8 % and R takes 2 %; P and ESE both take the three together, 22 %.
    for (const auto& [source, value] : {std::pair{"s", 2'500}, {"R", 625}, {"P", 6'875}, {"ESE", 6'875}}) {
        EXPECT_THAT(payroll.key("TpPorc", source).run(), Pays("1021", value)) << source;
    }
}

TEST(FlexiblePay, TakesTheQuotaFromTheBenefitPlan) {
    // Without TpCalcCupo the quota comes from the rows of the employee's plan, and 1302 is told
    // not to add to it.
    auto payroll = flexible_overtime().key("CptIPE", "").keys("1302", {{"SumaCupo", "N"}});
    payroll.row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", "1301"}, {"VALOR", 480'000}})
        .row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", "1302"}, {"VALOR", 100'000}})
        .row("EMPC", {{"CNSEMPB", "P0"}, {"CONCEPTO", "1303"}, {"VALOR", 100'000}});
    // Only 1301 counts, since 1303 belongs to another plan: 480,000 / 240 is 2,000 an hour, and
    // ten hours at 1.25 give 25,000.
    EXPECT_THAT(payroll.run(), Pays("1023", 25'000));
}

}  // namespace
}  // namespace kavro::test
