#include "policies/social_security/contributions.hpp"

namespace kavro::test {
namespace {

Fields paid_in(std::string_view month, std::string_view state = "1") {
    return {{"ESTADO", state}, {"INDPER", "1"}, {"ANOP", "2024"}, {"MESP", month}, {"PRDP", "01"}};
}

// Works 20 days at 90,000, and leaves for 10 days of April and 10 of May, paid at 100,000.
Payroll leaving() {
    auto payroll = april(1'800'000, 160).fixed("1101", 2'000'000, 160).row("AMA", reported("03", 3'600'000));
    return payroll.vacation("2024-04-21", "2024-05-11", paid_in("04")).keys("2001", {{"Agrup_Cpt_VC", "VAC"}});
}

// Valued at the reported base, with one of the searches.
Fields search(const char* code, const char* window) {
    return {{"IndVac", "AMA"}, {"Val_APE_IBC", "S"}, {"BscVac_vect", code}, {"PagVacMes", window}};
}

TEST(VacationValue, FollowsTheMethod) {
    expect_bases(leaving, {{{{"IndVac", "N"}}, 1'800'000},
                           {{{"IndVac", "P"}}, 2'800'000},
                           {{{"IndVac", "VV"}}, 2'800'000},
                           {{{"IndVac", "P"}, {"Salfijo", "RSV"}}, 2'800'000},
                           {{{"IndVac", "V"}}, 1'800'000},
                           {{{"IndVac", "V"}, {"BaseIgPorc", "S"}}, 2'600'000},
                           {{{"IndVac", "HB"}}, 2'600'000},
                           {{{"IndVac", "HB"}, {"Agrup_Cpt_BH", "SAL"}}, 2'700'000},
                           {{{"IndVac", "VA"}, {"Agrup_Cpt_BH", "SAL"}}, 1'800'000},
                           {{{"IndVac", "VA1"}, {"Agrup_Cpt_BH", "SAL"}}, 2'700'000},
                           {{{"IndVac", "VA1"}, {"Agrup_Cpt_BH", "SAL"}, {"PagaVacDia31", "S"}}, 2'790'000},
                           {{{"IndVac", "HV"}}, 3'800'000},
                           {{{"IndVac", "HV"}, {"MnjDiasVac", "HV"}}, 2'700'000},
                           {{{"IndVac", "H"}, {"FactPresD25M", "A"}}, 3'800'000},
                           {{{"IndVac", "AMA"}}, 3'000'000},
                           {{{"IndVac", "AMA"}, {"PagVacMes", "N"}}, 4'200'000},
                           {search("N", ""), 4'200'000},
                           {search("N", "S"), 3'000'000},
                           {search("T", "N"), 3'000'000},
                           {search("A", "N"), 4'200'000}});
}

TEST(VacationDays, StretchTheCapByTheMethod) {
    // A cap of 0.3 minimum wages is 13,000 a day, which shows the days.
    const auto by = [](const char* method) {
        return Fields{{"TopeMax", 0.3}, {"IndVac", method}, {"Agrup_Cpt_BH", "SAL"}};
    };
    expect_bases(leaving, {{by("P"), 30 * 13'000},
                           {by("H"), 20 * 13'000},
                           {by("HP"), 50 * 13'000},
                           {by("HM"), 50 * 13'000},
                           {by("HA"), 20 * 13'000},
                           {by("AMA_M"), 20 * 13'000},
                           {by("AMA_M") + Fields{{"SumDiasVac", "S"}}, 30 * 13'000},
                           {by("P") + Fields{{"MnjDiasVac", "S"}}, 31 * 13'000}});
}

TEST(VacationDays, OfAFirstFortnightMayReachBeyondIt) {
    // Five of the ten days fall inside the fortnight. The cap is 13,000 a day.
    const auto payroll = [] {
        auto p = fortnight("01", 1'000'000).fixed("1101", 800'000, 80).vacation("2024-04-11", "2024-04-21");
        return p.keys("2001", {{"Agrup_Cpt_VC", "VAC"}, {"TopeMax", 0.3}});
    };
    expect_bases(payroll, {{{}, 25 * 13'000}, {{{"RstDiasVac", "S"}}, 20 * 13'000}, {{{"IndVac", "M"}}, 30 * 13'000}});
}

TEST(VacationHours, OfAnEarlierPeriodCountByTheMethod) {
    // Five days are paid now, and three were paid in the first fortnight.
    const auto payroll = [] {
        auto p = fortnight("02", 1'000'000).fixed("1101", 450'000, 40).paid("1101", "2024-04-15", 270'000, 24);
        return p.keys("2001", {{"Agrup_Cpt_VC", "VAC"}});
    };
    const auto capped = [](const char* method) { return Fields{{"TopeMax", 0.3}, {"IndVac", method}}; };
    expect_bases(payroll, {{capped("H"), 5 * 13'000},
                           {capped("HC"), 8 * 13'000},
                           {capped("HP"), 38 * 13'000},
                           {capped("HM"), 30 * 13'000},
                           {{{"IndVac", "H"}, {"FactPresD25M", "A"}}, 1'720'000},
                           {search("N", "") + Fields{{"IndVac", "AMA_M"}}, 1'000'000 + 8 * 80'000}});
}

TEST(VacationValue, OfARunningVacationMayBeWhatThePeriodPays) {
    const auto payroll = [] {
        auto p = april(1'600'000).fixed("1101", 700'000, 56).vacation("2024-03-22", "2024-04-11", {{"ESTADO", "2"}});
        return p.keys("2001", {{"Agrup_Cpt_VC", "VAC"}});
    };
    expect_bases(payroll, {{{{"IndVac", "P"}}, 2'600'000}, {{{"IndVac", "VV"}}, 2'300'000}});
}

TEST(VacationValue, CanBeSparedTheReductionOfAnIntegralSalary) {
    expect_bases([] { return integral(leaving()); }, {{{}, 1'960'000}, {{{"FactPresD25M", "A"}}, 2'260'000}});
}

TEST(VacationValue, OfAVacationPaidLastMonthComesFromTheHistory) {
    const auto payroll = [](const char* back) {
        auto p = april(1'600'000).paid("1101", "2024-03-31", 2'000'000, 160);
        return run_with(p.vacation("2024-03-22", back, {{"ESTADO", "2"}}), {{"Agrup_Cpt_VC", "VAC"}});
    };
    EXPECT_THAT(payroll("2024-04-11"), ContributesOn(2'600'000));
    // Back on the 1st after a month of 31 days, April has no vacation day.
    EXPECT_THAT(payroll("2024-04-01"), ContributesOn(1'600'000));
}

TEST(VacationValue, IgnoresAVacationOfALaterMonth) {
    auto payroll = april(2'000'000).vacation("2024-04-08", "2024-04-13").vacation("2024-06-03", "2024-06-20");
    EXPECT_THAT(run_with(payroll, {{"IndVac", "HB"}}), ContributesOn(2'400'000));
}

TEST(VacationValue, OfAHalfTimeDayIsHalfADaysPay) {
    auto payroll = half_time(april(800'000, 80)).vacation("2024-04-21", "2024-05-01", paid_in("04"));
    EXPECT_THAT(run_with(payroll, {{"IndVac", "HB"}, {"Agrup_Cpt_BH", "SAL"}}), ContributesOn(1'200'000));
}

TEST(ReportedBase, FallsBackOnTheBasicPayAndThenOnARebuiltBase) {
    const auto payroll = [] { return leaving().sql("DELETE FROM AMA").fixed("1202", 300'000).fixed("1201", 60'000); };
    EXPECT_THAT(
        run_with(payroll(), {{"IndVac", "AMA"}}),
        AllOf(ContributesOn(1'800'000), Traces("NO SE ENCONTRO EL IBC PARA  empleado E1 Periodo 202403 al 202403")));
    expect_bases(payroll, {{{{"IndVac", "AMA_M"}}, 2'600'000},
                           {{{"IndVac", "AMA_M"}, {"Agrup_cpt_VTS", "OTRA"}, {"Agrup_Cpt_BNS", "NS"}}, 2'720'000}});
}

TEST(ReportedBase, OfAMonthAwayWithoutPayContributesOnlyOnRequest) {
    auto payroll = april(0).row("AMA", reported("02", 3'000'000));
    payroll.vacation("2024-03-22", "2024-05-11", {{"ESTADO", "2"}});
    EXPECT_THAT(run_with(payroll, {{"IndVac", "AMA_M"}}), PaysNothing("2001"));
    EXPECT_THAT(run_with(payroll, {{"Salfijo", "SEI"}}), ContributesOn(3'000'000));
}

TEST(ReportedBase, DoesNotTakeEarlierAbsenceHoursForAnIncapacity) {
    // March was reported by another branch, so it values the absent day (120,000) but not the vacation. That day and
    // 29 of basic pay rebuild a month of 2,440,000, of which the 3 vacation days take a tenth.
    auto payroll = fortnight("02", 400'000).absence("2024-04-02", 8).paid("1202", "2024-04-15", 0, 8);
    payroll.row("AMA", reported("03", 3'600'000)).sql("UPDATE AMA SET SUCURSAL = 'B2'");
    payroll.vacation("2024-04-21", "2024-04-24", paid_in("04") + Fields{{"PRDP", "02"}});
    const Fields keys =
        search("A", "S") + Fields{{"IndVac", "AMA_M"},     {"NoBaseAnt", "S"},      {"AgrApeIBC", "OTRA"},
                                  {"Agrup_cpt_VTS", "NS"}, {"Agrup_Cpt_BNS", "NS"}, {"Agrup_cpt_Inc", "VAC"}};
    EXPECT_THAT(run_with(payroll, keys), ContributesOn(400'000 + 120'000 + 244'000));
}

TEST(ReportedBase, OfAnIntegralSalaryIsNotReducedTwice) {
    const auto payroll = [] { return integral(leaving()).set("ESE", {{"SAL_INT", "S"}}); };
    expect_bases(payroll,
                 {{{{"IndVac", "AMA"}}, 2'460'000}, {{{"IndVac", "AMA"}, {"RecomponeDiasVac", "N"}}, 2'100'000}});
}

TEST(ReportedBase, IsSoughtBeforeTheDepartureThatTheKeyNames) {
    const auto payroll = [] {
        return leaving().set("VAC", {{"FSALR", "2024-03-10"}}).row("AMA", reported("02", 4'500'000));
    };
    expect_bases(payroll, {{search("T", "S") + Fields{{"CambiaFechaIbc", "R"}}, 3'300'000},
                           // The period's own segments name no other departure.
                           {{{"IndVac", "AMA"}, {"CambiaFechaIbc", "R"}}, 3'000'000},
                           {{{"IndVac", "AMA"}, {"CambiaFechaIbc", "P"}}, 3'000'000}});
}

TEST(ReportedBase, OfALaterVacationCanBeThatOfTheFirstDeparture) {
    // Five days go by February's 100,000 a day, and ten by March's 120,000.
    const auto payroll = [] {
        auto p = april(1'200'000).row("AMA", reported("02", 3'000'000)).row("AMA", reported("03", 3'600'000));
        return p.vacation("2024-03-25", "2024-04-06", paid_in("04", "2"))
            .vacation("2024-04-21", "2024-05-01", paid_in("04"));
    };
    expect_bases(payroll,
                 {{search("C", "S"), 2'900'000}, {search("C", "S") + Fields{{"CambiaFechaIbc", "P"}}, 2'700'000}});
}

TEST(ReportedBase, CountsARunningVacationToItsEndUnlessAnotherMonthPaysIt) {
    const auto away_until = [](const char* back, const char* pay_month) {
        return [=] {
            auto payroll = april(1'000'000).row("AMA", reported("02", 3'000'000));
            return payroll.vacation("2024-03-22", back, paid_in(pay_month, "2"));
        };
    };
    // The 30 days of April and 10 of May, at 100,000. "H" passes over a vacation with neither end in the month.
    expect_bases(away_until("2024-05-11", "04"), {{search("A", "N"), 5'000'000}, {search("H", "N"), 1'000'000}});
    expect_bases(away_until("2024-05-11", "03"), {{search("", "N"), 1'000'000}});
    // On the return, "A" leaves a vacation to the month in which it began.
    expect_bases(away_until("2024-04-11", "04"), {{search("", "N"), 2'000'000}, {search("A", "N"), 1'000'000}});
}

TEST(ReportedBase, CountsSeveralVacationsUpToTheLastReturn) {
    // Five days and twenty, at 120,000.
    const auto payroll = [] {
        auto p = april(1'200'000).row("AMA", reported("03", 3'600'000));
        return p.vacation("2024-04-08", "2024-04-13", paid_in("04"))
            .vacation("2024-04-21", "2024-05-11", paid_in("04"));
    };
    expect_bases(payroll, {{search("H", "N"), 4'200'000}, {search("A", "N"), 4'200'000}, {search("", "N"), 4'200'000}});
}

TEST(ReportedBase, CountsThe31stAndFebruaryOnThe30DayCalendar) {
    const auto in = [](const char* month, const char* month_before, const char* leaves, const char* back) {
        return [=] {
            return april(1'000'000)
                .period("2024", month)
                .vacation(leaves, back)
                .row("AMA", reported(month_before, 3e6));
        };
    };
    const Fields ama{{"IndVac", "AMA"}};
    expect_bases(in("03", "02", "2024-03-21", "2024-04-05"),
                 {{ama, 2'000'000}, {ama + Fields{{"VAC:DIA31", 2}}, 2'100'000}});
    expect_bases(in("02", "01", "2024-02-21", "2024-03-05"), {{ama, 2'000'000},
                                                              {ama + Fields{{"MnjFeb", "S"}}, 2'000'000},
                                                              {ama + Fields{{"FebreroenBas", "N"}}, 1'900'000}});
}

TEST(ReportedBase, LeavesOutTheDaysThatAnEarlierMonthPaid) {
    // Five days of April were paid in March; ten more are paid now. Both go by February's 100,000 a day.
    auto payroll = april(1'200'000).row("AMA", reported("02", 3'000'000));
    payroll.vacation("2024-03-25", "2024-04-06", paid_in("03", "2"))
        .vacation("2024-04-21", "2024-05-01", paid_in("04"));
    EXPECT_THAT(run_with(payroll, search("H", "S")), ContributesOn(2'200'000));

    // By the search "A" each has its own month, and the one paid in March adds nothing.
    EXPECT_THAT(run_with(payroll.row("AMA", reported("03", 3'600'000)), search("A", "S")), ContributesOn(2'400'000));
}

TEST(ReportedBase, CountsTheEarlierPeriodsOnceWhenFewerDaysAreValuedThanWerePaid) {
    auto payroll = fortnight("02", 100'000).paid("1010", "2024-04-15", 500'000).row("AMA", reported("03", 3'000'000));
    payroll.vacation("2024-04-21", "2024-05-11", paid_in("03", "2"));
    EXPECT_THAT(run_with(payroll, search("H", "S") + Fields{{"MnjDiasVac", "AMA"}}), ContributesOn(1'500'000));
}

TEST(ReportedBase, AddsTheDaysWorkedBeforeAVacationThatWasPaidAhead) {
    auto payroll = april(800'000, 88).paid("1010", "2024-03-31", 2'640'000, 240).row("AMA", reported("03", 3'000'000));
    payroll.vacation("2024-04-10", "2024-04-20", paid_in("03", "2"));
    EXPECT_THAT(run_with(payroll, search("C", "S") + Fields{{"Agrup_Cpt_ORD", "SAL"}}),
                ContributesOn(800'000 + 10 * 100'000 + 9 * 88'000));

    // At a cap of 13,000 a day: 11 days paid now, and the 10 and 9 that March paid.
    const Fields days{{"IndVac", "AMA_M"}, {"Agrup_Cpt_BH", "SAL"}, {"SumDiasVac", "N"}, {"TopeMax", 0.3}};
    EXPECT_THAT(run_with(payroll, days), ContributesOn(30 * 13'000));

    // Without an affiliation the vacation is not valued, and its days do not stretch the cap either.
    EXPECT_THAT(run_with(payroll.parameter("liq:ValidaCptSS", "OTRA"), {{"EssEpr", ""}}), ContributesOn(11 * 13'000));
}

TEST(ReportedBase, CountsDaysInMoneyOnlyUpToTheEndOfThePeriod) {
    EXPECT_THAT(run_with(leaving(), search("C", "S")), ContributesOn(4'200'000));
    EXPECT_THAT(run_with(leaving().set("VAC", {{"TIPO_PAG", "S"}}), search("C", "S")), ContributesOn(3'000'000));
}

TEST(MonthSplit, CapsEachMonthOfAVacationByItself) {
    const Fields split = search("C", "S")
                       + Fields{{"IndVac", "AMA_M"},
                                {"Agrup_Cpt_BH", "SAL"},
                                {"SumDiasVac", "S"},
                                {"Agrup_cpt_VTS", "NS"},
                                {"Agrup_Cpt_BNS", "NS"}};
    // April is rebuilt as 20 days of basic pay and 10 of vacation, 2,800,000; May keeps 1,400,000 over 10 days.
    EXPECT_THAT(run_with(leaving(), split), ContributesOn(4'200'000));
    EXPECT_THAT(run_with(leaving(), split + Fields{{"TopeMax", 3}}), ContributesOn(2'800'000 + 1'300'000));

    // A second vacation up to 10 June: all of May is 3,600,000, and June again keeps 1,400,000.
    auto longer = leaving().set("VAC", {{"F_REG_R", "2024-05-26"}}).vacation("2024-05-26", "2024-06-11", paid_in("04"));
    EXPECT_THAT(run_with(longer, split + Fields{{"TopeMax", 3}, {"CambiaFechaIbc", "S"}}),
                ContributesOn(2'800'000 + 3'600'000 + 1'300'000));
}

TEST(MonthSplit, CountsNextMonthsDaysOnce) {
    // The 10 days of May replace the vacation days: 20 worked and 10, at a cap of 13,000 a day.
    const Fields keys{
        {"IndVac", "AMA_M"}, {"MnjVACmsgte", "F"}, {"SumDiasVac", "S"}, {"Agrup_Cpt_BH", "SAL"}, {"TopeMax", 0.3}};
    EXPECT_THAT(run_with(leaving(), search("A", "N") + keys), ContributesOn(30 * 13'000));
}

TEST(NextMonth, ContributesInAdvanceUnderItsOwnConcept) {
    const Fields advance{{"CptVACmsgte", "2007"}};
    EXPECT_THAT(run_with(leaving(), advance), PaysNothing("2007"));
    EXPECT_THAT(run_with(leaving(), advance + Fields{{"MnjVACmsgte", "S"}}),
                AllOf(ContributesOn(2'800'000), Pays("2007", 40'000)));

    // May would have 1,000,000 of vacation and 1,600,000 of salary: within a cap of 2,730,000, above one of 1,950,000.
    EXPECT_THAT(run_with(leaving(), advance + Fields{{"TopeMax", 2.1}}), Pays("2007", 40'000));
    EXPECT_THAT(run_with(leaving(), advance + Fields{{"TopeMax", 1.5}}),
                AllOf(Pays("2001", 78'000), Pays("2007", 26'000)));
}

TEST(NextMonth, OfAFundIsPricedByAccount) {
    auto payroll = leaving().sql("UPDATE TIM SET VAR_IMP_02 = 50, VAR_IMP_03 = 50");
    EXPECT_THAT(run_with(payroll, {{"CptVACmsgte", "2007"}, {"MnjVACmsgte", "S"}, {"MnjFndCuenta", "S"}}),
                AllOf(Pays("2001", 28'000), Pays("2007", 10'000)));
}

TEST(NextMonth, IsReversedOnTheReturn) {
    auto payroll = april(1'600'000).vacation("2024-03-22", "2024-04-11", {{"ESTADO", "2"}});
    payroll.grouping("ADEL", {"2007"}).paid("2007", "2024-04-01", 40'000);
    EXPECT_THAT(run_with(payroll, {{"MnjVACmsgte", "S"}, {"AgrVACmsgte", "ADEL"}}).values("2001"),
                testing::ElementsAre(64'000, -40'000));
}

TEST(EarlyVacation, BegunBeforeTheCutOffContributesLess) {
    const auto leaving_on = [](const char* day) {
        auto payroll = contributing(monthly_payroll()).fixed("1010", 1'600'000).period("2020", "04");
        payroll.row(
            "CPR",
            {{"ANO", "2020"}, {"MES", "04"}, {"PERIODO", "01"}, {"F_INI", "2020-04-01"}, {"F_FIN", "2020-04-30"}});
        return payroll.vacation(day, "2020-04-11", {{"ESTADO", "2"}})
            .keys("2001", {{"IndVac", "HB"}, {"PorcentAnt", 100}});
    };
    EXPECT_THAT(leaving_on("2020-03-29").run(), Pays("2001", 96'000 - 8'000));
    EXPECT_THAT(leaving_on("2020-03-30").run(), Pays("2001", 96'000));
    // One paid in money counts as begun in the month of its return.
    EXPECT_THAT(leaving_on("2020-03-29").set("VAC", {{"TIPO_PAG", "S"}}).run(), Pays("2001", 96'000));

    // Followed by one that another period pays, only its three days up to the cut-off are spared.
    auto two =
        leaving_on("2020-03-28").vacation("2020-04-11", "2020-04-16", paid_in("04", "2") + Fields{{"ANOP", "2020"}});
    EXPECT_THAT(two.run(), Pays("2001", 112'000 - 2'400));
}

}  // namespace
}  // namespace kavro::test
