// April 2024 starts on a Monday, and has 26 ordinary days and Sundays on the 7th, 14th, 21st and 28th.

#include "policies/novelty/key_cases.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

// The concept under test is 1020, and it is declared last, so keys that a test adds afterwards go
// to it. A day is worth 80,000 for 8 hours, which makes 320,000 for the four Sundays of April and
// 2,080,000 for its ordinary days.
Payroll paying(Payroll payroll, std::string_view day_types) {
    return payroll.concept_("1020", "LQ030").key("TiposdeDias", day_types);
}
Payroll paying(std::string_view day_types) { return paying(monthly_payroll(), day_types); }

// 104 hours, half of the ordinary ones, at 15,000.
Payroll half_worked() { return monthly_payroll().fixed("1001", 1'560'000, 104).grouping("BAS", {"1001"}); }

// Adds one row of labour for a day of April. Calling it twice for the same day gives that day two
// rows, which some tests rely on.
void add_labour(Payroll& payroll, int day, double value, std::string_view cost_centre = "A") {
    payroll.novelty("1010", 0, value, {{"F_P_LIQ", Day::of(2024, 4, day)}, {"CCOSTO", cost_centre}});
}

// 60,000 a day in the first week: four days for cost centre A, and two for B.
Payroll piece_worker() {
    // 1010 is the labour and 1020 the rest that is worked out from it through the grouping LAB.
    // 1020 comes last, so the tests can add keys to it straight away.
    auto payroll = monthly_payroll().concept_("1010", "LQ003").grouping("LAB", {"1010"});
    for (int day = 1; day <= 6; ++day) add_labour(payroll, day, 60'000, day <= 4 ? "A" : "B");
    return payroll.concept_("1020", "LQ030").keys({{"ControlSemLab", "S"}, {"AgrupLabor", "LAB"}});
}

TEST(DailyPay, PaysTheDaysThatWereNotLost) {
    // Each case builds its own payroll and adds its keys, followed by the expected value and
    // hours. The 12 hours of absence cost one day: 26 days less one are 25 x 8 = 200 hours. The
    // last four cases give keys only, for combinations that pay nothing.
    expect_each([] { return paying("H").absence("2024-04-10", 12); },
                {{{}, 2'000'000, 200},
                 {{{"RestarAll", "N"}}, 2'080'000, 208},
                 {{{"TiposdeDias", "DD"}}, 640'000, 64},
                 {{{"FctHora", 8000}}, 2'000'000, 25},
                 {{{"ManejaFcorte", "S"}}, 1'680'000, 168},
                 {{{"ManejaFcorte", "S"}, {"DiaFcorte", 31}}, 2'000'000, 200},
                 {{{"CtrolDia31", "S"}}, 2'000'000, 200},
                 {{{"ManejaSemAnt", "A"}}, 2'400'000, 240},
                 {{{"LiqSolHrs", "S"}}, 0, 200},
                 {{{"ControlSemLab", "N"}}},
                 {{{"ManejoRep", "L"}}},
                 {{{"MnjNpag", "S"}}},
                 {{{"N_Con_Per", 1}}}});
    // The raise splits the month: 15 days at 80,000 and 15 at 96,000 are 1,200,000 + 1,440,000 =
    // 2,640,000.
    EXPECT_THAT(paying("HD").raise("2024-04-16", 2'880'000).run(), Pays("1020", 2'640'000, hours(240)));
    // May has 31 days but is paid as 30, unless ControlSemLab B counts the last one too: 31 x 8 =
    // 248 hours.
    expect_each([] { return paying("HD").period("2024", "05"); },
                {{{}, 2'400'000, 240}, {{{"ControlSemLab", "B"}}, 2'480'000, 248}});
}

TEST(DailyPay, FollowsHireVacationAndSubstitution) {
    // From 22 to 30 April there are 8 ordinary days, hence 640,000. CtlFAntg N ignores the date of
    // hire and pays all 26.
    expect_each(
        [] {
            return paying("H").key("RestarAll", "N").hired("2024-04-22").set("EMP", {{"IND_P_LIQ", ""}});
        },
        {{{}, 640'000, 64}, {{{"CtlFAntg", "N"}}, 2'080'000, 208}});
    // The vacation ends on the 22nd, and DiasVac S then pays the same 8 days as a hire on that
    // date. Without that key this vacation takes nothing off.
    expect_each(
        [] {
            return paying("H").key("RestarAll", "N").vacation("2024-03-20", "2024-04-22", {{"ESTADO", "2"}});
        },
        {{{}, 2'080'000, 208}, {{{"DiasVac", "S"}}, 640'000, 64}});
    // This vacation has no ESTADO 2 and covers the month, so nothing is paid even without DiasVac.
    EXPECT_THAT(paying("H").key("RestarAll", "N").vacation("2024-04-01", "2024-05-02").run(), PaysNothing("1020"));
    EXPECT_THAT(paying(half_worked(), "H").key("AgrSustituye", "BAS").run(), Pays("1020", 2'000'000));
}

TEST(DailyPay, TheWalkFollowsEachKindOfVacation) {
    // RestarAll N keeps absences out, so only the vacation rules decide which days the walk
    // visits.
    const auto walking = [] { return paying("H").keys({{"RestarAll", "N"}, {"DiasVac", "S"}}); };
    // A vacation period pays the 8 days before the departure, or else the 18 from it on.
    auto leaving = walking().vacation("2024-04-10", "2024-04-20").set("CPR", {{"TIPOPERIODO", "V"}});
    EXPECT_THAT(leaving.run(), Pays("1020", 640'000));
    EXPECT_THAT(leaving.set("CNM", {{"BAS_PEN_V", "S"}}).run(), Pays("1020", 1'440'000));

    // The 8 ordinary days from 22 April on are paid after the return. BAS_PEN_V S brings back the
    // whole month, 26 x 80,000 = 2,080,000.
    auto back = walking().vacation("2024-04-10", "2024-04-22", {{"ESTADO", "2"}});
    EXPECT_THAT(back.run(), Pays("1020", 640'000));
    EXPECT_THAT(back.set("CNM", {{"BAS_PEN_V", "S"}}).run(), Pays("1020", 2'080'000));

    // Marks the vacation as paid in an earlier period, March. The walk still leaves out its days
    // and pays only 8.
    const Fields paid_in_march{{"ESTADO", "2"}, {"ANOP", "2024"}, {"MESP", "03"}, {"PRDP", "01"}};
    auto ahead = walking().vacation("2024-04-10", "2024-04-22", paid_in_march);
    EXPECT_THAT(ahead.run(), Pays("1020", 640'000));

    // The vacation starts before April and ends after it, so no day is left, and RestVac N does
    // not bring any back.
    auto away = walking().vacation("2024-03-25", "2024-05-10", {{"ESTADO", "2"}});
    EXPECT_THAT(away.run(), PaysNothing("1020"));
    EXPECT_THAT(away.key("RestVac", "N").run(), PaysNothing("1020"));
}

TEST(DailyPay, AVacationMayRequireBasicHours) {
    // BAS has the 104 hours of half_worked, so the four Sundays are paid. NONE is not set up as a
    // grouping, has no hours, and stops the pay.
    expect_each([] { return paying(half_worked(), "D").key("ValidaAgrBAS", "S").vacation("2024-04-09", "2024-04-12"); },
                {{{{"AgrBAS", "BAS"}}, 320'000, 32}, {{{"AgrBAS", "NONE"}}}});
}

TEST(DailyPay, LooksBackOnlyForASundayThatWasNotPaid) {
    // With ManejaSemAnt A the walk for May also looks at Sunday 28 April: the four Sundays of May
    // and that one make 400,000.
    auto payroll = paying("D").period("2024", "05").key("ManejaSemAnt", "A").grouping("DOM", {"1021"});
    payroll.row("MLQ", {{"ANO", "2024"},
                        {"MES", "04"},
                        {"PERIODO", "01"},
                        {"CONCEPTO", "1021"},
                        {"F_LIQ", "2024-04-28"},
                        {"VALOR", 1}});
    EXPECT_THAT(payroll.run(), Pays("1020", 400'000));
    // The history row says that 28 April was already paid under 1021. It counts only when
    // AgrDomTrab names a grouping with that concept, and then the Sunday drops out: 320,000.
    EXPECT_THAT(payroll.key("AgrDomTrab", "DOM").run(), Pays("1020", 320'000));
}

TEST(DailyPay, TheWalkMayEndAtARetirementOrALaterDeparture) {
    // Retirement on the 20th shortens the walk only with Rev_Retiro S, which leaves the Sundays 7
    // and 14.
    expect_each([] { return retired(paying("D"), "2024-04-20"); },
                {{{}, 320'000, 32}, {{{"Rev_Retiro", "S"}}, 160'000, 16}});
    // Here the walk runs past the end of April: retirement on 6 May adds Sunday the 5th to the
    // four of April. The departure in May of the next line adds one in the same way.
    EXPECT_THAT(retired(paying("D"), "2024-05-06").key("Rev_Retiro", "S").run(), Pays("1020", 400'000));
    EXPECT_THAT(leaving_in_may(paying("D")).key("DiasVac", "S").run(), Pays("1020", 400'000));
}

TEST(DailyPay, KeepsToTheShiftDates) {
    auto payroll =
        paying("D").keys({{"FecTiempo", "S"}, {"RestarAll", "N"}}).concept_("1021", "LQ030").key("TiposdeDias", "D");
    // With FecTiempo S and no shift dates in the period there is nothing to walk over.
    EXPECT_THAT(payroll.run(), PaysNothing("1020"));
    payroll.set("CPR", {{"FCH_INI_TUR", "2024-03-24"}, {"FCH_FIN_TUR", "2024-04-10"}});  // 31 March is not paid
    // The Sundays paid to 1020 are 24 March and 7 April. 1021 has no FecTiempo, so it keeps the
    // four of the month and shows that the dates affect only the concept that asks for them.
    EXPECT_THAT(payroll.run(), AllOf(Pays("1020", 160'000), Pays("1021", 320'000)));
}

TEST(DailyPay, KeepsToTheEmployeesDaysInAnAgreement) {
    // The agreement has its own dates for the employee, 10 to 25 April, and a change of AREA on
    // the 10th. Two Sundays, 14 and 21, fall between those dates and make 160,000; 240,000 is
    // three, as many as remain in April after the 10th.
    const auto in_agreement = [] {
        return paying("D")
            .select("CONVENIO", "A", "A")
            .host_sets([](Globals& glo) { glo.ind_convenio = "1"; })
            .row("CPV", {{"CONVENIO", "A"}, {"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}})
            .row(
                "EMPV",
                {{"CONVENIO", "A"}, {"SALARIO", 2'400'000}, {"F_ANTIGUEDAD", "2024-04-10"}, {"F_RETIRO", "2024-04-25"}})
            .row("DTRV", {{"ENTIDAD", "EMP"},
                          {"CODIGOENTIDAD", "E1"},
                          {"INDICE", "AREA"},
                          {"DATOINDICE", "A"},
                          {"FCAMBIO", "2024-04-10"},
                          {"FVIGENCIA", "2024-04-10"}});
    };
    expect_each(in_agreement,
                {{{{"EstrucCNV", "AREA"}}, 160'000, 16}, {{{"RevCNV ", "S"}}, 240'000, 24}, {{{"CnvPrest", "S"}}}});
}

TEST(DailyPay, AShortWeekLosesItsSunday) {
    // The absence takes 8 hours from the week of 8 to 13 April, leaving 40 of 48. The type of
    // absence gets concept 1090 so that the AUS grouping can recognise it.
    const auto absent = [] {
        return paying("D")
            .key("Grab_Cpt", "1021")
            .absence("2024-04-10", 8)
            .set("APT", {{"CONCEPTO", "1090"}})
            .grouping("AUS", {"1090"});
    };
    // A limit of 48 hours costs the Sunday of that week, while 40 is still met. ProporSem pays the
    // Sunday in part: 240,000 + 80,000 x 40 / 48 = 306,666.667.
    expect_each(absent, {{{}, 320'000, 32},
                         {{{"ControlSem", "S"}, {"HorasCtl", 48}}, 240'000, 24},
                         {{{"ControlSemPdS", "S"}, {"HorasCtl", 40}}, 320'000, 32},
                         {{{"ControlSemPdS", "S"}, {"TumbarSD", "N"}}, 320'000, 32},
                         {{{"ControlSemPdS", "S"}, {"TumDomAPE", "S"}, {"AgrupAPE", "AUS"}}, 240'000, 24},
                         {{{"ControlSemPdS", "S"}, {"TumDomAPE", "S"}, {"ProporSem", "S"}}, 306'666.667, 30.6667}});
    // Grab_Cpt leaves a record of the lost Sunday under 1021, with its 8 hours and no value.
    EXPECT_THAT(absent().key("ControlSemPdS", "S").run(), AllOf(Pays("1020", 240'000), Pays("1021", 0, hours(8))));
    // Three Sundays follow the hire on Wednesday the 10th. The first belongs to an incomplete week
    // and is lost, unless CtrolIng N leaves the week of hire out of the check.
    expect_each([] { return paying("D").key("ControlSemPdS", "S").hired("2024-04-10"); },
                {{{}, 160'000, 16}, {{{"CtrolIng", "N"}}, 240'000, 24}});
}

TEST(DailyPay, TheWeekOfHireCountsFromThatDay) {
    // Wednesday to Saturday are 32 hours, and 40 when the week began on a holiday.
    const auto hired = [] { return paying("D").keys({{"ControlSem", "S"}, {"HorasCtl", 40}}).hired("2024-04-10"); };
    // The 32 hours miss the limit of 40, so the 14th is lost and two Sundays remain. Lowering the
    // limit to 32 restores it.
    expect_each(hired, {{{}, 160'000, 16}, {{{"HorasCtl", 32}}, 240'000, 24}});
    EXPECT_THAT(hired().holiday("2024-04-08").run(), Pays("1020", 240'000));
}

TEST(DailyPay, AveragesSubtractsAndProrates) {
    // Promedio P uses the rate of the hours worked, 32 x 15,000 = 480,000, unless HrsMin asks for
    // more than the 104 there are. BD averages by day: 1,560,000 / 26 x 4 = 240,000. Proporcional
    // A scales by 104 / 240 to 138,666.667, and BL by 104 / 208 to 160,000. Agrup_Rsta takes off
    // hours and value, 2,080,000 - 1,560,000 = 520,000, whereas TipoResta P takes off only hours
    // and pays the other 104 at 10,000.
    expect_each(
        [] {
            return paying(half_worked(), "D")
                .keys({{"AgrupProp", "BAS"}, {"Agrup_Cpt_BH", "BAS"}, {"Agrup_Cpt_BA", "BAS"}});
        },
        {{{{"Promedio", "P"}}, 480'000, 32},
         {{{"Promedio", "P"}, {"HrsMin", 120}}, 320'000, 32},
         {{{"Promedio", "BD"}, {"DiasLab", "H"}, {"RestarAll", "N"}}, 240'000, 32},
         {{{"Proporcional", "S"}, {"AgrupProp", ""}}, 138'666.667, 13.8667},
         {{{"Proporcional", "A"}}, 138'666.667, 13.8667},
         {{{"Proporcional", "BL"}}, 160'000, 16},
         {{{"Proporcional", "BL"}, {"AgrupProp", ""}}, 320'000, 0},
         {{{"Proporcional", "BD"}}, 1'360'000, 32},
         {{{"Proporcional", "HL"}}, 160'000, 16},
         {{{"Proporcional", "HS"}, {"HrsDomSem", 8}, {"HrsHabSem", 52}}, 160'000, 16},
         {{{"Proporcional", "DP"}, {"DiasLabP", "HD"}}, 160'000, 16},
         {{{"Proporcional", "DP"}}},
         {{{"TiposdeDias", "H"}, {"Agrup_Rsta", "BAS"}}, 520'000, 104},
         {{{"TiposdeDias", "H"}, {"Agrup_Rsta", "BAS"}, {"TipoResta", "P"}}, 1'040'000, 104},
         {{{"Agrup_Rsta", "BAS"}, {"TipoResta", "C"}, {"CptCond", "1001"}}, 320'000, 32}});
    // The 104 hours to subtract exceed the 32 of the four Sundays, so 1020 pays nothing and
    // CptNoPag records those 32 hours without value.
    EXPECT_THAT(
        paying(half_worked(), "D").keys({{"Agrup_Rsta", "BAS"}, {"TipoResta", "T"}, {"CptNoPag", "1021"}}).run(),
        AllOf(PaysNothing("1020"), Pays("1021", 0, hours(32))));
    // Reported hours take the place of the walk, and only a walk is prorated: 12 hours at 10,000, not 12 x 104 / 240.
    auto reported = paying(half_worked(), "D").keys({{"Proporcional", "A"}, {"AgrupProp", "BAS"}});
    EXPECT_THAT(reported.novelty("1020", 12, 0).run(), Pays("1020", 120'000, hours(12)));
}

TEST(DailyPay, ProratesByAnotherGroupingOrARangeTable) {
    // 1002 is there for its 312 hours. With AgrupLab the share is 104 / (104 + 312), a quarter,
    // which leaves 80,000 and 8 hours; without it nothing is prorated. The range table halves the
    // value but keeps the 32 hours.
    expect_each(
        [] {
            auto payroll =
                with_half_salary_table(half_worked()).fixed("1002", 1, 312).grouping("ALL", {"1001", "1002"});
            return paying(payroll, "D").key("AgrupProp", "BAS");
        },
        {{{{"Proporcional", "DPA"}, {"AgrupLab", "ALL"}}, 80'000, 8},
         {{{"Proporcional", "DPA"}}, 320'000, 32},
         {{{"Proporcional", "L"}, {"TablaPorc", "PS"}}, 160'000, 32}});
}

TEST(DailyPay, InformedAmountsArePaidOnce) {
    // SumVlrPen adds the informed hour and its 5,000 to the four Sundays, and Npag then leaves
    // only the informed part. LiqSolHrs, which removes the value of walked days, does not touch an
    // informed one.
    expect_each([] { return paying("D").informed("1020", 1, 5'000); },
                {{{}, 320'000, 32},
                 {{{"SumVlrPen", "S"}}, 325'000, 33},
                 {{{"SumVlrPen", "S"}, {"Npag", "S"}}, 5'000, 1},
                 {{{"SumVlrPen", "S"}, {"Npag", "S"}, {"LiqSolHrs", "S"}}, 5'000, 1}});
}

TEST(DailyPay, StoresReportedRowsByCostCentre) {
    auto payroll = paying("D")
                       .novelty("1020", 1, 7'000, {{"CCOSTO", "A"}})
                       .novelty("1020", 2, 0, {{"CCOSTO", "A"}})
                       .novelty("1020", 3, 0, {{"CCOSTO", "B"}})
                       .novelty("1021", 0, 1, {{"CCOSTO", "B"}})
                       .key("Novedad_Ind", "S");
    // A row with a value is paid as reported, 7,000, and one without is paid by its hours at
    // 10,000. The row of 1021 does not count.
    EXPECT_THAT(payroll.run().values("1020"), ElementsAre(7'000, 20'000, 30'000));
    // TotCpt S joins the rows of a cost centre: A becomes 7,000 + 20,000.
    EXPECT_THAT(payroll.key("TotCpt", "S").run().values("1020"), ElementsAre(27'000, 30'000));
    EXPECT_THAT(paying("D").novelty("1020", 5, 0).run(), Pays("1020", 50'000, hours(5)));
}

TEST(PieceWork, TheRestIsAnAverageDayOfTheWeek) {
    auto payroll = piece_worker();
    // A earned 240,000 and B 120,000 in a week of 6 days, so Sunday the 7th pays 40,000 and
    // 20,000. The Sundays of weeks without labour have no row.
    const auto rest = payroll.run().rows("1020");
    ASSERT_EQ(rest.size(), 2U);
    EXPECT_EQ(joined(rest[0].ccosto, " ", rest[0].valor, " ", rest[0].f_liq), "A 40000 07.04.2024");
    EXPECT_EQ(joined(rest[1].ccosto, " ", rest[1].valor, " ", rest[1].f_liq), "B 20000 07.04.2024");

    add_labour(payroll, 9, 90'000);
    // The second week has a single day of labour, so its average is the full 90,000 on top of the
    // first week's 60,000. With ContarLabor S, in the next line, that week adds nothing.
    EXPECT_THAT(payroll.run(), Pays("1020", 150'000));
    EXPECT_THAT(payroll.key("ContarLabor", "S").run(), Pays("1020", 60'000));
}

TEST(PieceWork, AWorkedSundayIsPaidAndJoinsTheAverage) {
    auto payroll = piece_worker().keys({{"CptDomTrab", "1021"}, {"FactorDomTrab", 75}, {"ContarLabor", "S"}});
    add_labour(payroll, 7, 80'000);
    const Result result = payroll.run();
    // The Sunday's labour earns FactorDomTrab of its value: 75 % of 80,000.
    EXPECT_THAT(result, Pays("1021", 60'000));
    // The Sunday brings 80,000 + 60,000 = 140,000 into the week, half to each cost centre: 240,000
    // + 70,000 for A and 120,000 + 70,000 for B.
    EXPECT_THAT(result.values("1020"), ElementsAre(44'286, 27'143));  // 310,000 and 190,000 over 7 days
}

TEST(PieceWork, AHolidayWithSeveralLaboursIsOneDayLess) {
    auto payroll = piece_worker().key("ContarLabor", "S").holiday("2024-04-03");
    add_labour(payroll, 3, 5'000);
    // The week earned 365,000. The 3rd has two rows of labour but is taken off only once, so the
    // divisor is 5 and the result 73,000.
    EXPECT_THAT(payroll.run(), Pays("1020", 73'000));
}

TEST(PieceWork, AHolidayCopiesTheLastSundayThatHasPay) {
    auto payroll = piece_worker()
                       .holiday("2024-04-17")
                       .concept_("1022", "LQ030")
                       .keys({{"ControlSemLab", "F"}, {"TiposdeDias", "F"}, {"CPTDOM", "1020"}});
    const Result result = payroll.run();
    // Sunday the 14th comes closer to the holiday but has no pay, so the two rows of the 7th are
    // copied, one for each cost centre.
    ASSERT_THAT(result.values("1022"), ElementsAre(40'000, 20'000));
    // The copy keeps the date of the Sunday it comes from, not that of the holiday.
    EXPECT_EQ(result.rows("1022")[0].f_liq.date, date("2024-04-07"));
    EXPECT_THAT(payroll.key("RevFest", "S").run(), PaysNothing("1022"));
}

TEST(PieceWork, ASundayMayCopyAShareOfItsOwnGrouping) {
    auto payroll = piece_worker().keys(
        {{"ControlSemLab", "F"}, {"TiposdeDias", "D"}, {"CPTDOM", "LAB"}, {"PorAgrupa", "S"}, {"FactorDomTrab", 75}});
    add_labour(payroll, 7, 80'000);
    // CPTDOM names a grouping here, which PorAgrupa S allows. Only the labour of the 7th itself
    // counts, and 75 % of 80,000 is paid as a single row.
    EXPECT_THAT(payroll.run().values("1020"), ElementsAre(60'000));
}

TEST(PieceWork, AWorkedHolidayEarnsAShareOfItsLabour) {
    auto payroll =
        piece_worker().holiday("2024-04-03").holiday("2024-04-17").keys({{"ControlSemLab", "L"}, {"TiposdeDias", "F"}});
    // Only the 3rd has labour, so the 17th adds neither value nor hours. The 45,000 is 75 % of the
    // 60,000 of that day, although this test sets no FactorDomTrab.
    EXPECT_THAT(payroll.run(), Pays("1020", 45'000, hours(8)));
}

}  // namespace
}  // namespace kavro::test
