// The branches and limits of the base methods. Their main paths are in method_table_test.cpp.

#include "formula_payroll.hpp"

namespace kavro::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;

// Each row runs on a payroll of its own, so no key carries over to the next. Where a value is
// written as a sum, its terms are the method's: DIFM takes 10 UVT of 47,065, that is 470,650, from
// 800,000, and COM spreads 32 rest hours, four Sundays of 8, over the 208 hours of April's 26
// working days.
TEST(FormulaBases, ObeyTheirSwitchesAndLimits) {
    // Makes the payments group the accumulated one too. AJM then sets the 150,000 of that group
    // against a whole minimum wage of 1,300,000, which leaves the 1,150,000 expected below.
    const Field on_payments{"Agrup_Cpt_AC", "PAG"};
    const struct {
        const char* code;
        Fields keys;
        double value;
    } cases[] = {
        {"A", {{"TopeHoras", 49}}, 0},
        {"HS", {{"TipAcu", "m"}}, 24 * 15'000},
        {"DL", {{"DiasLab", "H"}}, 27},  // up to 1 May
        {"APA", {{"CptoPago", "PAG"}}, 0},
        {"COML", {{"Agrup_PromHrs", "PAG"}, {"Agrup_PromVlr", "PAG"}, {"Tope", 48}}, 0},
        {"NLC", {{"Agrup_Cpt_BH", "PAG"}, {"PagoMes", "s"}}, 800'000 / 30.0},
        {"NVF", {{"VlrFijo", 10}, {"RestRelSin", "SIN1 SIN2"}}, 0},  // a blank relation is in no list
        {"SV", {{"TABLAIMP", "T1"}, {"CptoPago", "PAG"}, {"PorcSal", 90}}, 0},
        {"SV", {{"TABLAIMP", "T1"}, {"CptoPago", "PAG"}, {"PorcSal", 80}, {"Tipsalario", "MA"}}, 25'000},
        {"BONO", {{"Agrup_Cpt_BON", "PAG"}, {"TopeSal", 1'000'000}, {"TopeBon", 100'000}}, 150'000},
        {"EXCE", {{"Agrup_Cpt_DED", "PAG"}, {"TopeExc", 900'000}}, 900'000},
        {"CANT", {{"Agrup_Cpt_AN", "AC"}}, 800'000},
        {"DAN", {{"Agrup_Cpt_AN", "PAG"}, {"F_IniAcu", day_number("2024-03-01")}}, 350'000},
        {"DIFM", {{"Tope", 1'000}}, 800'000 - 470'650},
        {"COM", {{"FACTOR", 400}, {"TiposdeDias", "H H"}}, 720'000.0 * 32 / 208},
        {"COM", {{"FACTOR", 800}}, 0},  // no working hours to divide by
        {"DIF", {{"CptoPago", "PAG"}, {"Agrup_Cpt_NS", "ALL"}}, (1'100'000 + 310'000) - (150'000 + 690'000)},
        {"DIF", {{"CptoPago", "PAG"}, {"TopeMax", 1'000'000}}, 850'000},
        {"AJM", {on_payments}, 1'150'000},  // no hours: a whole month
        {"MA", {{"CptoPago", "PAG"}}, 1'000'000},
        {"AUXC", {{"HrsFijo", 4}, {"VlrFijo", 1'000}}, 10'000},
        {"DED", {{"Agrup_Cpt_DED", "PAG"}}, 150'000},
        {"BNS", {{"Agrup_Cpt_NS", "ALL"}, {"FactPrest", "S"}}, 1'250'000 - 940'000},  // not an integral salary
    };
    for (const auto& c : cases) EXPECT_THAT(formula(c.code, c.keys).run(), Pays("1500", c.value)) << c.code;
}

// Here one field of the employee or of the payroll's settings decides the result, while the keys
// stay as they are. The two NVF rows differ only in the union relation: "sin2" is found in "SIN1
// SIN2" whatever its case, "SIN3" is not.
TEST(FormulaBases, FollowTheEmployeeAndThePayroll) {
    const struct {
        const char* code;
        Fields keys;
        const char* table;
        Field field;
        double value;
    } cases[] = {
        {"NVF", {{"VlrFijo", 10}, {"RestRelSin", "SIN1 SIN2"}}, "EMP", {"REL_SINDICAL", "sin2"}, 480},
        {"NVF", {{"VlrFijo", 10}, {"RestRelSin", "SIN1 SIN2"}}, "EMP", {"REL_SINDICAL", "SIN3"}, 0},
        {"DED", {{"Agrup_Cpt_DED", "PAG"}}, "PRF", {"PRC_OBL", 5}, 55'000},
        {"EXCE", {{"Agrup_Cpt_DED", "PAG"}, {"TopeExc", 900'000}}, "PRF", {"PRC_DED", 20}, 190'000},
        // Ten days of 8 % of 300,000,000, less the net pay and the month's earlier pay.
        {"SEG", {}, "EMP", {"F_ANTIGUEDAD", "2024-04-21"}, 8'000'000 - 900'000 - 300'000},
    };
    for (const auto& c : cases) {
        // Only the SEG row is worked out from this wage: 8 % of it is 24,000,000 a month, so ten
        // days of thirty are 8,000,000.
        auto payroll = formula(c.code, c.keys).set("VSY", {{"SAL_MIN_LEGA", 300'000'000}});
        // The row has to be there before the cases that change a field of PRF, because set alters
        // rows that exist. Its zero leaves the other cases without a percentage.
        payroll.row("PRF", {{"PRC_OBL", 0}});
        EXPECT_THAT(payroll.set(c.table, {c.field}).run(), Pays("1500", c.value)) << c.code;
    }
}

// For the adjustment, 144 hours of 240 earn 780,000 of the 1,300,000 minimum, and the 150,000
// already paid comes off. Measured by his own 72 hours alone, the minimum would be half as much.
TEST(FormulaBases, AHalfTimeEmployeeIsMeasuredByHisWorkingDay) {
    EXPECT_THAT(half_time(formula("TS", {{"TABLAIMP", "T1"}})).salary(3'000'000).run(), Pays("1500", 90'000));
    // His 72 hours are 144 of a full working day.
    EXPECT_THAT(half_time(formula("AJM", {{"Agrup_Cpt_AC", "PAG"}, {"Agrup_Cpt_BH", "AC"}})).run(),
                Pays("1500", 780'000 - 150'000));
}

TEST(FormulaBases, ReportedHoursStandInForLiquidatedOnes) {
    // Ten reported hours replace the liquidated ones: 800,000 / 24 is the same as 800,000 * 10 /
    // 240. The hours are checked as well, since the value alone would not show which quantity was
    // posted.
    EXPECT_THAT(formula("NLC", {{"Agrup_Cpt_BH", "NOV"}}).grouping("NOV", {"1900"}).run(),
                Pays("1500", 800'000 / 24.0, hours(10)));
    // The novelty reports 16 hours and a value of zero, so the 1,600,000 has to come from the
    // method, at 100,000 an hour.
    EXPECT_THAT(formula("IBCM", {{"Agrup_Cpt_BH", "AC"}, {"RespetarNVN", "V"}}).novelty("1500", 16, 0).run(),
                Pays("1500", 1'600'000, hours(16)));
}

// Rest hours are the 100 hours worked, times the rest hours, over the working hours. For the whole
// month that is 32 over 27 * 8 = 216; for the fortnight it is 16, the Sundays 19 and 26, over 13 *
// 8 = 104. Pag31 brings in the 31st, a fourteenth working day, which makes 112.
TEST(FormulaBases, RestHoursAreThoseOfThePeriodOrOfTheMonth) {
    // May has 27 working days, and 13 of them are among the 15 days from the 16th to the 30th.
    const std::pair<Fields, double> cases[] = {
        {{}, 100.0 * 32 / 216},
        {{{"CtrolHrsMes", "S"}}, 100.0 * 24 / 216},
        {{{"TipDias", "p"}}, 100.0 * 16 / 104},
        {{{"TipDias", "P"}, {"Pag31", "s"}}, 100.0 * 16 / 112},
    };
    for (const auto& [keys, rest] : cases) {
        // The fortnight is made to end on the 30th, so that the 31st counts only when a key asks
        // for it.
        auto payroll = fortnightly_payroll().period("2024", "05", "02").set("CPR", {{"F_FIN", "2024-05-30"}});
        payroll.fixed("1100", 1, 100).grouping("AC", {"1100"});
        // This changes payroll itself and not a copy, which is why the result can be dropped and
        // payroll run afterwards.
        formula(payroll, "COM", {{"FACTOR", 800}, {"TiposdeDias", "H"}}).keys(keys);
        // Each rest hour is worth 10,000, a 240th of the salary of 2,400,000.
        EXPECT_THAT(payroll.run(), Pays("1500", rest * 10'000, hours(rest)));
    }
}

// The three earlier payments have amounts of different size, so the result shows which of them was
// taken off the 3,000,000.
TEST(FormulaBases, AValueAboveTheSalaryIsSetAgainstTheEndOfLastMonthOrThisMonth) {
    auto payroll = fortnightly_payroll().period("2024", "03", "02").concept_("1900", "LQ090");
    payroll.novelty("1900", 0, 3'000'000).grouping("AC", {"1900"}).grouping("PAG", {"1200"});
    payroll.paid("1200", "2024-02-14", 1).paid("1200", "2024-02-15", 20).paid("1200", "2024-03-15", 300);
    // Only the 20 paid on 15 February is deducted: the payment of the 14th, one day earlier, would
    // have left 2,999,979.
    EXPECT_THAT(formula(payroll, "APA", {{"CptoPago", "PAG"}}).run(), Pays("1500", 2'999'980));
    // With this key the payment of 15 March counts instead, and those of February no longer do.
    EXPECT_THAT(payroll.key("Tp_Fecha", "a").run(), Pays("1500", 2'999'700));
}

TEST(FormulaBases, TheTwoMonthsBeforeFebruaryAreOfLastYear) {
    auto payroll = plain_payroll().period("2024", "02").grouping("AC", {"1100"});
    // The days stand at the edges of November and December 2023: 30 October comes before them and
    // 15 January after. A wrong step back over the new year would let in another payment or lose
    // one, and so change the base.
    for (const char* day : {"2023-10-30", "2023-11-01", "2023-12-30", "2024-01-15"}) payroll.paid("1100", day, 300'000);
    payroll.row("TAG", {{"CLASE_ANTG", "A1"}, {"LIMITE_INF", 0}, {"LIMITE_SUP", 9}, {"VAR_ANTG_01", 6}});
    formula(payroll, "BDM", {{"TablaAntg", "A1"}, {"Factor", 6'000}});
    EXPECT_THAT(payroll.run(), Pays("1500", 3'000'000 / 60 * 6));
}

TEST(FormulaBases, AVariableChoosesARowAndNroVarTimItsValue) {
    // The key may be longer than the 20 characters that a variable's name has.
    auto payroll = formula("TIMP", {{"TABLAIMP", "T3"}, {"VarEMV", "NIVEL DE CUMPLIMIENTO ANUAL"}});
    // The name is stored as the first 20 characters of the key's text, so the lookup has to cut
    // the key to the same length to find it.
    payroll.row("EMV", {{"VARIABLE_", "NIVEL DE CUMPLIMIENT"}, {"DATO", "2"}});
    // The variable's datum, 2, lies within the limits 1 to 3 and so picks this row.
    payroll.row("TIM", range("T3", 1, 3, 10, {{"VAR_IMP_03", 30}, {"VAR_IMP_04", 40}}));
    // An empty column number gives the row's ordinary value, 10. Column 5 has no value in the row
    // and is still posted, as zero.
    for (const auto& [column, value] : {std::pair{"", 10}, {"3", 30}, {"4", 40}, {"5", 0}}) {
        EXPECT_THAT(payroll.key("NroVarTim", column).run(), Pays("1500", value)) << column;
    }
}

// Every case has the same salary of 3,000,000, so the differences come from the keys alone.
// MnjSalInt lowers the first result from 120,000 to 90,000, and adding SalExc brings it back.
TEST(FormulaBases, AnIntegralSalaryCountsWithoutItsBenefits) {
    const auto run = [](const char* code, const Fields& keys) {
        return integral(formula(code, keys)).salary(3'000'000).run();
    };
    EXPECT_THAT(run("TS", {{"TABLAIMP", "T1"}}), Pays("1500", 120'000));
    EXPECT_THAT(run("TS", {{"TABLAIMP", "T1"}, {"MnjSalInt", "S"}}), Pays("1500", 90'000));
    EXPECT_THAT(run("TS", {{"TABLAIMP", "T1"}, {"MnjSalInt", "S"}, {"SalExc", 10}}), Pays("1500", 120'000));
    // The same keys give 150,000 in the first table of this suite, where the salary is not an
    // integral one.
    EXPECT_THAT(run("BONO", {{"Agrup_Cpt_BON", "PAG"}, {"TopeSal", 1'000'000}, {"TopeBon", 100'000}}),
                Pays("1500", 50'000));
    // With an ordinary salary FactPrest has no effect and 940,000 is deducted; here the deduction
    // falls to 808,000.
    EXPECT_THAT(run("BNS", {{"Agrup_Cpt_NS", "ALL"}, {"FactPrest", "S"}}), Pays("1500", 1'250'000 - 808'000));
    EXPECT_THAT(run("DIF", {{"CptoPago", "PAG"}, {"Agrup_Cpt_NS", "ALL"}}), Pays("1500", 399'000));
}

// The highest contribution base was 20 minimum wages until Ley 797 de 2003 made it 25 from 29 January 2003.
TEST(FormulaBases, TheHighestContributionBaseIsThatOfThePeriodsDate) {
    // Both periods use one wage of 50,000 and the same reported values, so only the date moves the
    // cap. The early hire has him employed in both.
    const auto difference = [](const char* year, const char* month, const char* last_day) {
        Payroll payroll =
            plain_payroll().period(year, month).hired("2002-01-01").set("VSY", {{"SAL_MIN_LEGA", 50'000}});
        payroll.row("CPR", {{"TIPO_NOM", "01"},
                            {"CLASE_NOM", "01"},
                            {"ANO", year},
                            {"MES", month},
                            {"PERIODO", "01"},
                            {"F_INI", joined(year, '-', month, "-01")},
                            {"F_FIN", last_day}});
        // 1,400,000 lies above both caps, 1,000,000 and 1,250,000; a smaller value could hide
        // which of them was applied.
        payroll.concept_("1100", "LQ018").informed("1100", 240, 1'400'000);
        payroll.concept_("1200", "LQ018").informed("1200", 0, 100'000);
        payroll.grouping("AC", {"1100"}).grouping("PAG", {"1200"});
        return formula(payroll, "DIF", {{"CptoPago", "PAG"}}).run();
    };
    // The normal base of 1,400,000 is capped, the flexible one of 100,000 is not.
    EXPECT_THAT(difference("2002", "12", "2002-12-31"), Pays("1500", 20 * 50'000 - 100'000));
    // This period begins under the cap of 20 wages and ends under that of 25. The expected
    // 1,150,000 shows that its last day decides; the first day would give 900,000.
    EXPECT_THAT(difference("2003", "01", "2003-01-31"), Pays("1500", 25 * 50'000 - 100'000));
}

// The odd 7 makes the hourly rate a fraction, 1,300,007 / 240 or about 5,416.6958. A salary put
// together again from a rounded rate would miss the amount paid and leave a small difference to
// post.
TEST(FormulaBases, ASalaryThatIsPaidInFullLeavesNoCrumbToAdjust) {
    auto payroll = plain_payroll().salary(1'300'007).fixed("1100", 1'300'007).grouping("AC", {"1100"});
    EXPECT_THAT(formula(payroll, "AJB").run(), PaysNothing("1500"));
}

// With this factor the value before rounding is the salary itself, as the "T" row shows by keeping
// its fraction. "M" rounds to thousands and an empty key to units. The halves used here are exact
// in a double, so these are true ties: 100,500 goes down to 100,000 while 100,501 goes up to
// 101,000.
TEST(FormulaBases, ReportedHoursRoundAnExactHalfDown) {
    const struct {
        double salary;
        const char* rounding;
        double value;
    } cases[] = {{100'500, "M", 100'000},     {100'501, "M", 101'000},        {100'500.5, "", 100'500},
                 {100'500.5, "T", 100'500.5}, {90'000'000.5, "", 90'000'000}, {90'000'500, "M", 90'000'000}};
    for (const auto& c : cases) {
        auto payroll = formula("PP", {{"FACTOR", 1'000}, {"RedondeoB", c.rounding}}).salary(c.salary);
        EXPECT_THAT(payroll.run(), Pays("1500", c.value)) << c.salary;
    }
}

// The payment of 31 March is exactly 31 days before 1 May, so it is recent by real days and too
// old by 30 commercial ones.
TEST(FormulaBases, RecentPayLooksBack31RealDaysOr30CommercialOnes) {
    auto payroll = formula(plain_payroll().period("2024", "05").fixed("1100", 1, 2), "SPT",
                           {{"TABLAIMP", "T1"}, {"CptoPago", "AC"}, {"LiqHrs", "S"}});
    payroll.grouping("AC", {"1100"}).paid("1100", "2024-03-31", 200'000);
    // The limit lies between the salary of 2,400,000 and the 2,600,000 that it makes with the old
    // payment. Counting that payment therefore moves the employee from the value 10 to the value
    // 30.
    payroll.row("TIM", range("T1", 0, 2'500'000, 10)).row("TIM", range("T1", 2'500'001, 1e9, 30));
    const Result commercial = payroll.run();
    ASSERT_THAT(commercial, Pays("1500", 20, hours(0)));
    // The result is the table's value times this quantity: 10 * 2 gives the 20 above, and 30 * 2
    // the 60 below.
    EXPECT_EQ(commercial.rows("1500")[0].cantidad, 2);
    EXPECT_THAT(payroll.key("TipCld", "R").run(), Pays("1500", 60));
}

TEST(FormulaBases, SalaryIsOwedOnlyFromTheHire) {
    // A hire on 22 March comes before the April period and leaves something owed; one on 5 April
    // falls inside it and leaves nothing.
    EXPECT_THAT(formula("AJH", {{"Agrup_Cpt_AC", "PAG"}}).hired("2024-03-22").run(), Pays("1500", 600'000));
    EXPECT_THAT(formula("AJH").hired("2024-04-05").run(), PaysNothing("1500"));
}

// Two years from 10 March 2022 end on 10 March 2024, but the window runs on to 1 April and so
// still reaches the April period. From 10 February it closes on 1 March. "A" pays inside the
// window, "D" or "d" outside it, and an unknown control pays in neither case.
TEST(FormulaBases, AWindowOfYearsLastsUntilTheFirstOfTheNextMonth) {
    const struct {
        const char* since;
        const char* control;
        double value;
    } cases[] = {{"2022-03-10", "A", 400'000},
                 {"2022-03-10", "D", 0},
                 {"2022-02-10", "A", 0},
                 {"2022-02-10", "d", 400'000},
                 {"2022-03-10", "X", 0}};
    for (const auto& c : cases) {
        auto payroll = formula("VE", {{"VarEMV", "F"}, {"TopeAno", 2}, {"TpCtrol", c.control}, {"Fact_Base", 5'000}});
        // The variable holds its date as a day number, not as text.
        payroll.row("EMV", {{"VARIABLE_", "F"}, {"DATO", day_number(c.since)}});
        EXPECT_THAT(payroll.run(), Pays("1500", c.value)) << c.since << c.control;
    }
}

// The datum is found by the kind of unit, the employee's own unit and the variable's name
// together. TipVar is accepted in lower case, whereas Indice has to match the stored "Ccosto"
// exactly, as the last line shows.
TEST(FormulaBases, ADatumMayBelongToTheEmployeesUnit) {
    auto payroll = formula("EMV", {{"TipVar", "dtr"}, {"VarDTR", "META"}, {"Indice", "Ccosto"}, {"FACTOR", 100}});
    payroll.row("VGSD", {{"USO", "Ccosto"}, {"IDENTIFICADOR", "CC1"}, {"IDVARIABLE", "META"}, {"DATO", "35"}});
    EXPECT_THAT(payroll.run(), Pays("1500", 350'000));
    EXPECT_THAT(payroll.key("Indice", "ccosto").run(), PaysNothing("1500"));
}

// The trace texts are compared as the engine writes them, with their leading and double spaces, so
// tidying a message breaks these cases.
TEST(FormulaBases, SayWhatIsMissing) {
    EXPECT_THAT(formula("FI", {{"Liq:PorcIgual", "IGUAL"}}).run(),
                AllOf(PaysNothing("1500"), Traces(" EMPLEADO E1 SIN VARIABLE DE USUARIO")));
    // Both the UVT and the transport allowance of the year are read from ESSO, so emptying it
    // stops this method and the next.
    EXPECT_THAT(formula("DIFM").sql("DELETE FROM ESSO").run(), AllOf(PaysNothing("1500"), Traces("ValorUVT No")));
    EXPECT_THAT(formula("SPC", {{"Agrup_Cpt_BH", "AC"}}).sql("DELETE FROM ESSO").run(),
                AllOf(PaysNothing("1500"), Traces("Subsidio de Transporte No encontrado , para el AÑO 2024")));
    EXPECT_THAT(formula("T", {{"TABLAIMP", "T9"}, {"Debug", 1}}).run(),
                Traces("Tabla de Impuestos T9 no encontrado  Para salario 2400000"));
}

TEST(FormulaBases, ANegativeNetGoesToItsCoverOrIsReported) {
    // The reported deduction of 1,020,000 exceeds the net of 900,000 by 120,000, the amount that
    // the cover concept takes.
    auto payroll = formula(known_totals().deduction("2100", "LQ018").informed("2100", 0, 1'020'000), "NET");
    EXPECT_THAT(payroll.run(), AllOf(PaysNothing("1500"), Traces(" No liquidado por OtroCpt")));
    EXPECT_THAT(payroll.key("OtroCpt", "1501").run(), Pays("1501", 120'000));
    // After the switch the cap is the cover's.
    EXPECT_THAT(payroll.keys("1501", {{"TopeMin", 120'000}}).run(), PaysNothing("1501"));
}

TEST(FormulaBases, AnOverpaymentComesBackWithTheOppositeType) {
    const struct {
        const char* code;
        Fields keys;
        double value;
    } cases[] = {{"BNS", {{"Agrup_Cpt_NS", "PAG"}, {"Agrup_Cpt_Pag", "PAG"}}, 50'000},
                 {"AJM", {{"Agrup_Cpt_BH", "AC"}, {"CptoPago", "PAG"}}, 150'000},
                 {"AJUC", {{"CptoPago", "PAG"}}, 1'050'000}};
    for (const auto& c : cases) {
        auto payroll = formula(c.code, c.keys);
        // Without a concept for refunds the overpayment is dropped, which shows that the amounts
        // below owe their posting to CptDev alone.
        EXPECT_THAT(payroll.run(), PaysNothing("1500")) << c.code;
        const Result result = payroll.key("CptDev", "2500").run();
        EXPECT_THAT(result, Pays("2500", c.value)) << c.code;
        // The refund is posted as type "2", a deduction.
        EXPECT_EQ(type_of(result, "2500"), "2") << c.code;
    }
}

TEST(FormulaBases, ASettlementTakesTheTypeThatItsKeyGives) {
    // Each direction has a concept and a type of its own: OtroCpt with TipoCpt for one, CptDev
    // with TipoCptDev for the other.
    const Fields keys{{"OtroCpt", "2501"}, {"TipoCpt", "2"}, {"CptDev", "1502"}, {"TipoCptDev", "1"}};
    const Result over = formula("AJUC", keys).keys({{"Agrup_Cpt_AC", "PAG"}, {"CptoPago", "AC"}}).run();
    EXPECT_THAT(over, Pays("2501", 1'150'000));
    const Result under = formula("AJUC", keys).key("CptoPago", "PAG").run();
    EXPECT_THAT(under, Pays("1502", 1'050'000));
    // The two types are joined to check both at once: "2" for 2501, then "1" for 1502.
    EXPECT_EQ(type_of(over, "2501") + type_of(under, "1502"), "21");
}

TEST(FormulaBases, AReportedValueFirstCoversTheMinimum) {
    // The key holds the minimum in hundredths, hence the factor of 100.
    const auto split = [](double minimum) {
        return formula("DBO", {{"ValorMin", minimum * 100}, {"CptoPago", "PAG"}})
            .keys({{"OtroCpt", "1501"}, {"OtroCpt2", "1502"}, {"OtroCpt3", "1503"}, {"TipoCpt3", "2"}});
    };
    // Of the minimum of 450,001, 150,000 is already paid, so 300,001 of the reported 1,000,000
    // goes to 1501 first. The other 699,999 is halved; the odd unit goes to 1502 and 1503 gets the
    // rest, so the three still add up to 1,000,000.
    const Result result = split(450'001).run();
    EXPECT_THAT(result,
                AllOf(Pays("1501", 300'001), Pays("1502", 350'000), Pays("1503", 349'999), PaysNothing("1500")));
    EXPECT_EQ(type_of(result, "1502") + type_of(result, "1503"), "12");
    // The shortfall of 1,850,000 is more than was reported, so 1501 takes everything and nothing
    // is left to split.
    EXPECT_THAT(split(2'000'000).run(), AllOf(Pays("1501", 1'000'000), PaysNothing("1502")));
    // A minimum that is met exactly still posts 1501, with a value of zero. One unit less, as in
    // the next case, and nothing reaches 1502.
    EXPECT_THAT(split(150'000).run().values("1501"), ElementsAre(0));
    EXPECT_THAT(split(149'999).run(), PaysNothing("1502"));
    EXPECT_THAT(split(150'000).key("OtroCpt2", "").run(), Traces(" No liquidado por OtroCpt2"));
}

TEST(FormulaBases, AProratedMinimumIsRoundedForTheCapAndTruncatedForTheShortfall) {
    const Fields keys{{"ValorMin", 100'000}, {"DiasLab", "H"}};  // 866.67 for 26 days of 30
    EXPECT_THAT(formula("DB", keys).run(), Pays("1500", 867));
    EXPECT_THAT(formula("AMD", keys).run(), Pays("1500", 866));
    // In a fortnightly payroll the same 26 days are divided by 15: 1,000 * 26 / 15 is 1,733.33,
    // truncated.
    EXPECT_THAT(formula(plain_payroll(fortnightly_payroll()), "AMD", keys).run(), Pays("1500", 1'733));
}

TEST(FormulaBases, TheMinimumWageGoesByTheDaysEmployed) {
    const auto march = [] { return formula(plain_payroll().period("2024", "03"), "AJM"); };
    // From the 10th to the 30th there are 21 commercial days, and 1,300,000 * 21 / 30 is 910,000.
    EXPECT_THAT(march().hired("2024-03-10").run(), Pays("1500", 910'000));
    EXPECT_THAT(march().set("EMP", {{"F_VCMT_CONTR", "2024-03-31"}}).run(), PaysNothing("1500"));
    // With FinMes the adjustment waits for the last fortnight and then covers the whole month, so
    // the first one posts nothing.
    auto fortnight = formula(plain_payroll(fortnightly_payroll()), "AJM", {{"FinMes", "S"}});
    EXPECT_THAT(fortnight.run(), PaysNothing("1500"));
    EXPECT_THAT(fortnight.period("2024", "04", "02").run(), Pays("1500", 1'300'000));
}

// The cap is twice the minimum wage of 1,300,000, and a salary of exactly 2,600,000 still gets the
// allowance of 162,000. N_Pag_sub and PagarSub each withhold it. In the last two rows a salary of
// 1,000,000 is raised to the minimum first.
TEST(FormulaBases, TheComparativeSalaryHasTheAllowanceUpToTheCap) {
    const struct {
        Fields keys;
        double salary;
        double value;
    } cases[] = {{{{"Factor", 8'500}}, 2'400'000, 2'550'000 + 162'000},
                 {{{"Factor", 5'000}}, 2'600'000, 2'762'000},
                 {{{"Factor", 5'000}, {"N_Pag_sub", "S"}}, 2'600'000, 2'600'000},
                 {{{"Agrup_Cpt_BH", "PCT"}, {"N_Var_Sys", 0}}, 1'000'000, 1'462'000},  // no hours last month
                 {{{"Agrup_Cpt_BH", "PCT"}, {"PagarSub", "N"}}, 1'000'000, 1'300'000}};
    for (const auto& c : cases) {
        auto payroll = formula("SPC", {{"Agrup_Cpt_BH", "AC"}, {"N_Var_Sys", 1}}).keys(c.keys).salary(c.salary);
        // N_Var_Sys gives the number of the system variable to read; the 2 stored in it is the
        // count of minimum wages in the cap.
        EXPECT_THAT(payroll.set("VSY", {{"VAR_SYS_01", 2}}).run(), Pays("1500", c.value));
    }
}

// Eleven days of April, paid in March, when 120 hours earned 1,500,000.
Payroll month_with_vacation() {
    // ANOP, MESP and PRDP name the period in which the vacation was paid. The method needs it to
    // find the pay that a vacation day is valued by.
    return formula("BM", {{"Agrup_Cpt_BH", "AC"}})
        .vacation("2024-04-20", "2024-05-10", {{"ESTADO", "2"}, {"ANOP", "2024"}, {"MESP", "03"}, {"PRDP", "01"}});
}

TEST(FormulaBases, VacationDaysAreWorthADayOfVariablePay) {
    // 1,500,000 over 120 hours is 12,500 an hour, so a day of 8 hours is worth 100,000 and the
    // half-time day of the next case 50,000.
    EXPECT_THAT(month_with_vacation().run(), Pays("1500", 1'100'000 + 11 * 100'000));
    EXPECT_THAT(half_time(month_with_vacation()).run(), Pays("1500", 1'100'000 + 11 * 50'000));
    // No payment belongs to period 09, so the vacation days add nothing.
    EXPECT_THAT(month_with_vacation().set("VAC", {{"PRDP", "09"}}).run(), Pays("1500", 1'100'000));
    // The minimum is that of 72 hours paid and 88 of vacation.
    EXPECT_THAT(month_with_vacation().keys({{"TpTope", "M"}, {"TopeMin", 4'800'000}, {"AgrupHrsPag", "AC"}}).run(),
                Pays("1500", 3'200'000 - 2'200'000));
    // From the first departure to the last return.
    auto two = month_with_vacation().vacation("2024-04-11", "2024-04-13", {{"ESTADO", "2"}, {"ANO", 2023}});
    // The second vacation starts on 11 April, and the days from there to the 30th are 20. The gap
    // from the 14th to the 19th is counted with them.
    EXPECT_THAT(two.run(), Pays("1500", 1'100'000 + 20 * 100'000));
}

// March's contribution base of 2,400,000 gives 10,000 an hour, and 12 hours of vacation add
// 120,000 to the 1,250,000. Forty percent of that total is then set against the 1,100,000.
TEST(FormulaBases, VacationHoursContributeOnTheMonthBeforeTheDeparture) {
    auto payroll = formula("BNS", {{"Agrup_Cpt_AC", "PAG"}, {"Agrup_Cpt_NS", "AC"}, {"VacIBC", "S"}});
    payroll.keys({{"Agrup_Cpt_VAC", "PAG"}, {"ServicioIBC", "SA"}}).row("ESE", {{"EMP_SS", "S1"}, {"SERVICIO", "SA"}});
    payroll.vacation("2024-04-20", "2024-04-22", {{"ANOP", "2024"}, {"MESP", "04"}, {"PRDP", "01"}});
    payroll.row("AMA", {{"DOCTO_IDENT", "DE1"}, {"EMP_SS", "S1"}, {"SERVICIO", "SA"}, {"ANO", "2024"}, {"MES", "03"}});
    payroll.set("AMA", {{"BASE", 2'400'000}});
    EXPECT_THAT(payroll.run(), Pays("1500", 1'100'000 - 0.4 * (1'250'000 + 12 * 10'000)));
    // Vacation taken in money adds no hours: 1,100,000 - 0.4 * 1,250,000 is 600,000.
    EXPECT_THAT(payroll.set("VAC", {{"IND_DINERO", "1"}}).run(), Pays("1500", 600'000));
}

TEST(FormulaBases, AnExemptSeverancePaymentIsPostedApart) {
    // The average of March is 31.9 UVT, and 63.7 for a full working day.
    auto payroll = half_time(formula("CES", {{"CptoPago", "PAG"}, {"CptoNoGrav", "1501"}, {"TABLAIMP", "T2"}}));
    // The key stays set for the next run, so the two runs differ only in whether the average is
    // converted to a full working day.
    EXPECT_THAT(payroll.key("Dias_Acu", 30).run(), AllOf(Pays("1500", 40'000), PaysNothing("1501")));
    EXPECT_THAT(payroll.key("AplicFactJor", "S").run(), AllOf(PaysNothing("1500"), Pays("1501", 100'000)));
}

// The raise is 30,000 a month, or 1,000 a day, so each value reads as a number of commercial days
// up to 30 July. "C" counts from January, "S" from July and "V" from the anniversary in 2023: from
// 20 May 2023 that is 431 days. 29 February becomes 1 March in that year, and no count begins
// before the hire.
TEST(FormulaBases, ARaiseIsRetroactiveToTheStartOfTheBenefit) {
    const struct {
        const char* benefit;
        const char* hired;
        int days;
    } cases[] = {{"C", "2020-01-01", 210}, {"S", "2020-01-01", 30}, {"V", "2020-05-20", 431},
                 {"V", "2020-02-29", 510}, {"C", "2024-06-11", 50}, {"X", "2022-01-01", 930}};
    for (const auto& c : cases) {
        auto payroll = formula(plain_payroll().period("2024", "08"), "RETR", {{"Tipo_Cpt", c.benefit}});
        payroll.hired(c.hired).raise("2024-08-01", 2'430'000);
        EXPECT_THAT(payroll.run(), Pays("1500", c.days * 1'000)) << c.benefit << c.hired;
    }
    // The new salary is below the old 2,400,000, and a cut is not recovered.
    EXPECT_THAT(formula("RETR").raise("2024-04-16", 2'000'000).run(), PaysNothing("1500"));
}

TEST(FormulaBases, AFirstSalaryIsNoRaise) {
    auto payroll = formula("RETR").hired("2024-04-05").raise("2024-04-16", 3'000'000);
    // The last salary change bears the date of the hire, which marks it as the first salary,
    // although the seniority goes back to 2020.
    payroll.set("EMP", {{"F_ULT_SALAR", "2024-04-05"}, {"F_ANTIGUEDAD", "2020-01-01"}});
    EXPECT_THAT(payroll.run(), PaysNothing("1500"));
}

TEST(FormulaBases, AMembersPercentageIsBoundedByTheKeysAndTheSeniorityTable) {
    auto payroll = formula("FOMR", {{"TablaAntg", "A1"}, {"Asociacion", "FE"}, {"CptAsociacion", "2200"}});
    payroll.key("Tp_Prim", "P").hired("2020-04-10").row("ASE", {{"ASOCIACION", "FE"}, {"CONCEPTO", "2200"}});
    // The row holds the fourth anniversary and not the period's end.
    payroll.row("TAG", {{"CLASE_ANTG", "A1"}, {"LIMITE_INF", 4}, {"LIMITE_SUP", 4}, {"VAR_ANTG_01", 6}});
    // An own percentage is kept between 5 and the 6 of the seniority row, so 3 becomes 5 and 9
    // becomes 6. Zero means that he has none of his own, and takes the table's 6 instead of the
    // lower bound.
    for (const auto& [own, applied] : {std::pair{3.0, 5.0}, {5.5, 5.5}, {9, 6}, {0, 6}}) {
        EXPECT_THAT(payroll.set("ASE", {{"PORCENT", own}}).run(), Pays("1500", 24'000 * applied)) << own;
    }
    // Hired a month earlier, he had his fourth anniversary in March, outside the period.
    EXPECT_THAT(payroll.hired("2020-03-10").run(), PaysNothing("1500"));
}

// Builds a payroll with one membership of association FE. The row is inserted with its identifying
// fields first, and the fields of the test are then set on it, so an empty list leaves a
// membership without values.
Payroll fund(std::string_view method, const Fields& ase) {
    return formula(method, {{"Asociacion", "FE"}, {"CptAsociacion", "2200"}, {"OtroCpt", "1501"}})
        .row("ASE", {{"ASOCIACION", "FE"}, {"CONCEPTO", "2200"}})
        .set("ASE", ase);
}

TEST(FormulaFunds, ASecondMembershipStandsInForAFirstWithoutValue) {
    // With nothing fixed in the first membership the second's 80 is paid; with 40 in the first,
    // the second no longer counts.
    for (const auto& [first, value] : {std::pair{0, 80}, {40, 20}}) {
        auto payroll = fund("FOME", {{"VR_FIJO", first}});
        payroll.keys({{"Agrup_Cpt_AC", "PAG"}, {"Asociacion2", "F2"}, {"CptAsociacion2", "2201"}});
        payroll.row("ASE", {{"ASOCIACION", "F2"}, {"CONCEPTO", "2201"}, {"VR_FIJO", 80}, {"COND_PER", 1}});
        EXPECT_THAT(payroll.run(), Pays("1500", value));
    }
}

TEST(FormulaFunds, SwitchConceptAfter36Months) {
    // From 1 May 2021 to 30 April 2024 there are exactly 36 commercial months, or 1,080 days,
    // which is still within the limit. One day more switches the concept.
    EXPECT_THAT(fund("FOMF", {{"FECHA_INI", "2021-05-01"}}).run(), Pays("1500", 40'000));
    EXPECT_THAT(fund("FOMF", {{"FECHA_INI", "2021-04-30"}}).run(), Pays("1501", 40'000));
    // By the real calendar the same dates span 1,096 days, more than 36 months of 30, so the
    // switch comes earlier.
    EXPECT_THAT(fund("FOMF", {{"FECHA_INI", "2021-05-01"}}).set("NOM", {{"CALENDARIO", "R"}}).run(),
                Pays("1501", 40'000));
    // February is completed to 30 days, which makes 31 from the last of January.
    auto february = formula(plain_payroll().period("2023", "02"), "FOMF", {{"TopeMes", 1}, {"Factor", 2'500}});
    february.keys({{"Asociacion", "FE"}, {"CptAsociacion", "2200"}, {"OtroCpt", "1501"}});
    february.row("ASE", {{"ASOCIACION", "FE"}, {"CONCEPTO", "2200"}, {"VR_FIJO", 800}, {"FECHA_INI", "2023-01-31"}});
    // The 31 days exceed the one month allowed by TopeMes. The value is a quarter of 800, from the
    // factor of 2,500.
    EXPECT_THAT(february.run(), Pays("1501", 200));

    auto payroll = formula("FOMM", {{"OtroCpt", "1501"}, {"OtroCpt2", "1502"}});
    EXPECT_THAT(payroll.run(), Pays("1501", 800'000));
    // Hired on this day he has exactly 36 months and is paid under 1502, while the longer service
    // above goes to 1501.
    EXPECT_THAT(payroll.hired("2021-05-01").run(), Pays("1502", 800'000));
}

TEST(FormulaFunds, TheRestrictionGoesByTheDatesOfTheMembership) {
    // The membership lasts to the end of April, past the start of the vacation, and the full
    // amount is due. Ended in March, as in the last case, it pays nothing.
    auto payroll = fund("ASOC", {{"FECHA_INI", "2020-01-01"}, {"FECHA_FIN", "2024-04-30"}}).key("LiqFechas", "S");
    payroll.vacation("2024-04-20", "2024-05-10").sql("UPDATE CPT SET POL_RESTRIC = 'RTGEN' WHERE CONCEPTO = '1500'");
    EXPECT_THAT(payroll.run(), Pays("1500", 1'000'000));
    EXPECT_THAT(payroll.set("ASE", {{"FECHA_FIN", "2024-03-31"}}).run(), PaysNothing("1500"));
}

TEST(FormulaFunds, SwitchConceptAboveACapInUvt) {
    // The fixed 929,665 comes on top of 1,000,000 and gives 1,929,665, exactly 41 UVT of 47,065.
    // Reaching the cap keeps the concept; a single unit more switches it.
    EXPECT_THAT(fund("ASOC", {{"VR_FIJO", 929'665}}).run(), Pays("1500", 41 * 47'065));
    EXPECT_THAT(fund("ASOC", {{"VR_FIJO", 929'666}}).run(), Pays("1501", 41 * 47'065 + 1));
    EXPECT_THAT(fund("AUXI", {}).salary(310 * 47'065).run(), Pays("1500", 800'000));
    EXPECT_THAT(fund("AUXI", {}).salary(310 * 47'065 + 1).run(), Pays("1501", 800'000));
    // With no UVT on record even the ordinary salary is posted under the other concept.
    EXPECT_THAT(fund("AUXI", {}).sql("DELETE FROM ESSO").run(), Pays("1501", 800'000));
}

}  // namespace
}  // namespace kavro::test
