/*
 * Checks how deductions, exempt income and their caps lower the base of the withholding. Most
 * cases withhold a flat 10 %, so the amount deducted is ten times the drop in the result:
 * 1,900,000 on an income of 20,000,000 means that 1,000,000 came off. Caps are stated in UVT,
 * worth 50,000 here, and may apply to the month, the period or the year to date. The tests build a
 * payroll, feed it amounts, run it and then look at the withholding, the concepts posted or the
 * stored record.
 */
#include "shared/tables/withholding.hpp"
#include "withholding_fixture.hpp"

namespace kavro::test {
namespace {

TEST(ExemptIncome, HasTheCapOfItsYearAndPeriod) {
    // 25 % of 20,000,000 against 790 / 12 UVT, which is 3,291,667.
    const auto payroll = [] {
        // The 38,500,000 already exempted matters only to the yearly cap: 790 UVT are 39,500,000,
        // which leaves 1,000,000.
        auto rich = at_ten_percent(20'000'000).grouping("EXE", {"2110"}).paid("2110", "2024-02-29", 38'500'000);
        return exempt_25(rich);
    };
    // TopeExc is in UVT, so 10 caps the exemption at 500,000. Under AplicaResAnt the whole
    // 5,000,000 is exempt, as in the period of 2022 below.
    expect_cases(payroll, {{{}, 1'670'833},
                           {{{"AplicaResAnt", "S"}}, 1'500'000},
                           {{{"TopeExc", 10}}, 1'950'000},
                           {{{"TipDed", "TA"}, {"Agrup_Cpt_Exc", "EXE"}}, 1'900'000},
                           {{{"MnjTopExc", "N"}}, 2'000'000},
                           {{{"RentaExc", "D"}}, 2'000'000},
                           {{{"ExcFijo", "S"}, {"TopeExc", 10}}, 2'000'000},
                           {{{"ExcFijo", "S"}, {"TopeExc", 10}, {"RentaExc", "D"}}, 1'950'000}});

    auto earlier = at_ten_percent(20'000'000, monthly_payroll().period("2022", "04"));
    EXPECT_THAT(exempt_25(earlier).run(), Withholds(1'500'000));
}

TEST(ExemptIncome, IsPostedNetOfTheMonthUnderAYearlyCapAndRoundedByItsOwnCode) {
    auto payroll = at_ten_percent(8'001'000).grouping("EXE", {"2110"}).paid("2110", "2024-04-10", 500'000);
    exempt_25(payroll).keys({{"Grab_Exento", "2110"}, {"Agrup_Cpt_Exc", "EXE"}});
    // A quarter of 8,001,000, posted whole although the month already has 500,000 of it.
    EXPECT_THAT(payroll.run(), Pays("2110", 2'000'250));
    // Now the 500,000 comes off, and the rounding code of 2110 turns 1,500,250 into 1,500,000.
    EXPECT_THAT(payroll.key("TipDed", "E").keys("2110", {{"REDONDEO", "M"}}).run(), Pays("2110", 1'500'000));
}

TEST(VoluntarySavings, MeetAShareOfTheIncomeAndACapInUvt) {
    const auto payroll = [] {
        auto saver = at_ten_percent(10'000'000).set("PRF", {{"PRC_OBL", 30}}).key("Agrup_Cpt_Ded", "AFC");
        saver.grouping("AFC", {"2111"}).paid("2111", "2024-01-31", 189'000'000);
        return feed(saver, "Ded_Top", "2201", 3'500'000);
    };
    // Of the 3,500,000 saved, 30 % of the income admits 3,000,000. TpprcObl S admits it all, and
    // TopDed 40 stops at 40 UVT, 2,000,000. TipDed C looks at the year: 3,800 UVT are 190,000,000,
    // and 189,000,000 is used up.
    expect_cases(payroll, {{{}, 700'000},
                           {{{"TpprcObl", "S"}}, 650'000},
                           {{{"TopDed", 40}}, 800'000},
                           {{{"TipDed", "C"}}, 900'000},
                           {{{"TopOblPr", "1"}}, 1'000'000}});
}

TEST(VoluntarySavings, TakeTheirShareOfTheIncomeThatTheKeysName) {
    const auto payroll = [] {
        auto saver = at_ten_percent(10'000'000).set("PRF", {{"PRC_OBL", 10}});
        feed(feed(saver, "Grv_Sbr", "1011", 2'000'000), "Grv_Ext", "1400", 4'000'000);
        return feed(feed(saver, "Ded_Top", "2201", 1'000'000), "Ded_Top2", "2203", 1'000'000);
    };
    // The 2,000,000 saved exceeds the tenth in each case, so the result reveals the income it was
    // taken of: 16,000,000 by default, 10,000,000 for O, 12,000,000 for D and 14,000,000 for N.
    expect_cases(payroll, {{{}, 1'440'000},
                           {{{"BasLimApor", "O"}}, 1'500'000},
                           {{{"BasLimApor", "D"}}, 1'480'000},
                           {{{"BasLimApor", "N"}}, 1'460'000}});
}

TEST(VoluntarySavings, AndTheirLimitCanBeProjected) {
    // A tenth of the fortnight leaves 108 UVT. A tenth of the month admits it all, and leaves half of 200 UVT.
    auto table = by_table(6'000'000, fortnightly_payroll()).set("PRF", {{"PRC_OBL", 10}});
    // The tenth is 600,000, and 5,400,000 remains: 19 % of the 13 UVT above 95 is 2.47 UVT, or
    // 123,500.
    EXPECT_THAT(feed(table, "Ded_Top", "2201", 1'000'000).run(), Withholds(123'500));
    // For 200 UVT the month owes 28 % of the 50 above 150, plus 10, which is 24 UVT. The fortnight
    // takes 12 of them.
    EXPECT_THAT(run_with(table, {{"Pm1Ps1", "P"}}), Withholds(600'000));

    auto percentage = at_ten_percent(5'000'000, fortnightly_payroll()).key("ProyectarRet", "ME");
    EXPECT_THAT(feed(percentage, "Ded_Top", "2201", 500'000).run(), Withholds(475'000));
    // The key lets the full 500,000 count, where the run before it took only 250,000.
    EXPECT_THAT(run_with(percentage, {{"ProyDedCTop", "S"}}), Withholds(450'000));
}

TEST(VoluntarySavings, ToTheMandatoryFundAreDeductedOnceAndPostedAsThemselves) {
    auto payroll = at_ten_percent(10'000'000).keys({{"Grab_DedAPV", "2112"}, {"Grab_Ded", "2111"}});
    feed(feed(payroll, "Ded_APV", "2202", 3'000'000), "Ded_Top", "2201", 400'000);
    // The 3,000,000 is cut to a quarter of the income, and the 400,000 is admitted besides:
    // 2,900,000 comes off in total.
    EXPECT_THAT(payroll.run(), AllOf(Withholds(710'000), Pays("2112", 2'500'000), Pays("2111", 400'000)));
    // Under the overall cap, 20 % of the income is all that counts.
    EXPECT_THAT(run_with(payroll, {{"MnjAPVObl", "N"}, {"ProcDed", 20}}), Withholds(800'000));
}

TEST(OverallCap, LimitsDeductionsAndExemptIncomeTogether) {
    // 5,000,000 of interest, 3,600,000 for a dependent, and 25 % of the remaining 11,400,000.
    const auto payroll = [] {
        auto capped = at_ten_percent(20'000'000).set("EMP", {{"VAR_TRA_01", 6'000'000}, {"VAR_TRA_03", 1}});
        return exempt_25(capped).grouping("TOT", {"2113"}).paid("2113", "2024-03-31", 66'000'000);
    };
    // Uncapped, the three add up to 11,450,000, as ProcDed 100 shows. The default cap is 1,340 /
    // 12 UVT, 5,583,333. With TopDedF 1000 the 40 % of the income binds first, at 8,000,000.
    // DepApliTopF N adds the dependent's 3,600,000 outside the cap, and TipDed A leaves what the
    // 66,000,000 has not used of 67,000,000.
    expect_cases(payroll, {{{}, 1'441'667},
                           {{{"TopDedF", 1000}}, 1'200'000},
                           {{{"ProcDed", 100}}, 855'000},
                           {{{"DepApliTopF", "N"}}, 1'081'667},
                           {{{"TipDed", "A"}, {"Agrup_Cpt_DedF", "TOT"}}, 1'900'000},
                           // By the rules of 2022 the dependent is 10 % of the income up to 32 UVT, and 40 % of the
                           // income binds before 5,040 / 12 UVT does.
                           {{{"AplicaResAnt", "S"}}, 1'200'000}});
}

// The caps follow the year of the period, whatever days it pays: a period of 2023 that pays days of December 2022
// has the caps of 2023, and so the withholding of 2024 above.
TEST(OverallCap, IsThatOfTheYearOfThePeriod) {
    auto payroll = at_ten_percent(20'000'000, monthly_payroll().period("2023", "01"));
    payroll.set("EMP", {{"VAR_TRA_01", 6'000'000}, {"VAR_TRA_03", 1}})
        .set("CPR", {{"F_INI", "2022-12-01"}, {"F_FIN", "2022-12-31"}});
    // Giving 2023 a UVT of 50,000 makes its caps equal in money to those of the test above.
    exempt_25(payroll).row("ESSO", {{"ANO", "2023"}, {"CODIGO", "UVT"}, {"VALOR", 50'000}});
    EXPECT_THAT(payroll.run(), Withholds(1'441'667));
}

TEST(Caps, ComeToAFortnightInOneStageOrTwo) {
    const auto payroll = [] {
        auto fortnight = at_ten_percent(20'000'000, fortnightly_payroll()).keys({{"TopeExc", 1000}, {"TopDedF", 40}});
        return exempt_25(fortnight);
    };
    // The overall cap is 2,000,000 a month.
    expect_cases(payroll, {{{{"VarAlMes", "S"}}, 1'900'000},
                           {{{"VarAlMes", "MC"}}, 1'800'000},
                           {{{"VarAlMes", "MP"}}, 1'950'000},
                           {{{"VarAlMes", "PM"}}, 1'900'000}});

    // The exempt cap is 500,000. With no hours counted it stays whole, unless a period's are assumed.
    expect_cases(
        [&] {
            return payroll().keys({{"TopeExc", 10}, {"VarAlMes", "S"}});
        },
        {{{{"VarAlMes", "PC"}}, 1'975'000},
         {{{"VarAlMes", "MP"}}, 1'975'000},
         {{{"BusHrsBas", "S"}}, 1'950'000},
         {{{"BusHrsBas", "S"}, {"ProyTopSExc", "CD"}}, 1'975'000}});
}

TEST(OverallCap, PostsTheLargestContributionThatStillFits) {
    // 4,000,000 less 2,500,000 of exempt income leaves room for 2,000,000.
    auto payroll = at_ten_percent(10'000'000).grouping("MAX", {"2114"});
    exempt_25(payroll).keys({{"CptoMaxAporte", "2114"}, {"CptDevMax", "1314"}, {"Agrup_Cpt_Max", "MAX"}});
    EXPECT_THAT(payroll.key("Grab_DedF", "2113").run(), AllOf(Pays("2114", 2'000'000), Pays("2113", 2'500'000)));
    // The month already has 2,300,000, which is 300,000 over the maximum, so the excess goes to
    // the return concept instead.
    EXPECT_THAT(payroll.paid("2114", "2024-04-15", 2'300'000).run(), AllOf(PaysNothing("2114"), Pays("1314", 300'000)));
    // 60 UVT are 3,000,000, which leaves 500,000 beside the exempt income: 1,800,000 of the
    // 2,300,000 is returned.
    EXPECT_THAT(payroll.key("TopDedF", 60).run(), Pays("1314", 1'800'000));
}

TEST(DeclaredDeductions, AreSpreadOverAFortnightAsVarAlMesSays) {
    // 6,000,000 of interest against 5,000,000, and 1,000,000 of prepaid health against 800,000.
    const struct {
        const char* code;
        // PR halves the declared 6,000,000 before the cap, hence 3,000,000, while the other codes
        // that halve start from the capped 5,000,000. P2 halves the health cap twice, and X drops
        // the housing altogether.
        double housing, health;
    } cases[] = {{"M", 5'000'000, 800'000},  {"S", 2'500'000, 400'000},  {"MC", 2'500'000, 800'000},
                 {"PC", 2'500'000, 400'000}, {"PR", 3'000'000, 400'000}, {"P2", 2'500'000, 200'000},
                 {"MP", 2'500'000, 400'000}, {"C", 2'500'000, 400'000},  {"P", 2'500'000, 400'000},
                 {"X", 0, 800'000},          {"", 2'500'000, 800'000}};
    for (const auto& c : cases) {
        auto payroll = at_ten_percent(20'000'000, fortnightly_payroll()).key("VarAlMes", c.code);
        payroll.set("EMP", {{"VAR_TRA_01", 6'000'000}, {"VAR_TRA_02", 1'000'000}}).run();
        const MeftRow record = record_of(payroll);
        EXPECT_NEAR(record.vivienda_aplic, c.housing, 0.005) << c.code;
        EXPECT_NEAR(record.salud_prep_apli, c.health, 0.005) << c.code;
        // The record keeps the amount as declared, untouched by cap or proration.
        EXPECT_EQ(record.var_vivienda, 6'000'000);
    }
}

TEST(DeclaredDeductions, CountDependentsByTheRuleInForce) {
    expect_cases(
        [] {
            // ProcDed 100 lifts the overall cap, which would otherwise hide the 14,400,000 of
            // dependents.
            return at_ten_percent(20'000'000).set("EMP", {{"VAR_TRA_03", 6}}).key("ProcDed", 100);
        },
        {{{}, 560'000},
         {{{"TopDepAnual", "S"}}, 1'880'000},
         {{{"TopDepend", 32}}, 1'840'000},
         {{{"PorcDep", 5}}, 1'900'000},
         {{{"DepResAnt", "S"}}, 1'840'000},
         {{{"DepResAnt", "S"}, {"PorcDep", 2}}, 1'960'000},
         {{{"Sinvariables", "S"}}, 2'000'000}});

    auto amount = at_ten_percent(20'000'000, fortnightly_payroll()).set("EMP", {{"VAR_TRA_03", 1'000'000}});
    // VAR_TRA_03 is now an amount instead of a count, and the fortnight takes half of it.
    EXPECT_THAT(run_with(amount, {{"DepResAnt", "S"}, {"TipValorDep", "V"}}), Withholds(1'950'000));
}

TEST(DeclaredDeductions, GiveBackWhatTheMonthPostedInExcess) {
    auto payroll = at_ten_percent(5'000'000).grouping("ICE", {"2115"}).paid("2115", "2024-04-15", 500'000);
    payroll.set("EMP", {{"VAR_TRA_04", 300'000}, {"VAR_TRA_05", 3'000'000}});
    // The values select the VAR_TRA column to read: 4 for the 300,000 and 5 for the 3,000,000.
    payroll.keys({{"PRF:Vrb_Icetex", 4}, {"PRF:Vrb_Invest", 5}});
    payroll.keys({{"CptVarIcetex", "2115"}, {"CptDevVarIcetex", "1315"}, {"AgrupVarIcetex", "ICE"}});
    // Both amounts come off the 5,000,000. The month had posted 500,000 against the 300,000
    // declared, so 200,000 goes back.
    EXPECT_THAT(payroll.run(), AllOf(Withholds(170'000), Pays("1315", 200'000)));
}

TEST(Health, ComesFromAVariableAndIsDeductedOnce) {
    auto payroll = at_ten_percent(5'000'000, fortnightly_payroll()).key("Prf:VaribSldObl", "SALUD");
    feed(payroll, "Agrup_Cpt_Sl", "2001", 100'000);
    // Without the variable, the contribution of 100,000 is deducted in its place and a trace tells
    // so.
    EXPECT_THAT(payroll.run(), AllOf(Withholds(490'000), Traces(" --VAR_EMV EMPLEADO E1 SIN VARIABLE DE USUARIO")));

    payroll.row("EMV", {{"VARIABLE_", "SALUD"}, {"DATO", 400'000}});
    // Once the variable exists it replaces the contribution: only half of 400,000 comes off, not
    // 300,000.
    EXPECT_THAT(run_with(payroll, {{"VarAlMes", "S"}}), Withholds(480'000));

    // With 500,000 of prepaid health, it shares the cap of 800,000.
    payroll.set("EMP", {{"VAR_TRA_02", 500'000}});
    EXPECT_THAT(run_with(payroll, {{"VarAlMes", "M"}, {"TipVarSal", "I"}}), Withholds(420'000));
    // The 400,000 was counted with the prepaid health, so nothing may remain here to be deducted
    // again.
    EXPECT_EQ(record_of(payroll).salud_oblig, 0);
}

TEST(Health, FromAVariableIsProratedOrReplacedByAGrouping) {
    const auto declaring = [](Payroll payroll) {
        return payroll.key("Prf:VaribSldObl", "SALUD").row("EMV", {{"VARIABLE_", "SALUD"}, {"DATO", 400'000}});
    };
    // X deducts the whole 400,000 in the fortnight, where the others deduct half. With BusHrsBas S
    // as well, nothing comes off.
    expect_cases([&] { return declaring(at_ten_percent(5'000'000, fortnightly_payroll())); },
                 {{{}, 480'000},
                  {{{"VarAlMes", "PC"}}, 480'000},
                  {{{"VarAlMes", "MP"}}, 480'000},
                  {{{"VarAlMes", "X"}}, 460'000},
                  {{{"VarAlMes", "X"}, {"BusHrsBas", "S"}}, 500'000}});

    // On leaving for vacation only this period's hours count: half of it comes off 10,200,000.
    auto leaving = declaring(after_a_fortnight(5'100'000)).vacation("2024-04-29", "2024-05-06");
    EXPECT_THAT(run_with(leaving, {{"VacenBase", "P"}}), Withholds(1'200'000));

    auto grouped = declaring(by_table(10'500'000)).key("DedSalProc", "S");
    // The grouping wins over the variable: 10,500,000 less 500,000 is again 200 UVT, which owe 24
    // UVT.
    EXPECT_THAT(feed(grouped, "Agrup_Cpt_Sal", "2001", 500'000).run(), Withholds(1'200'000));
}

}  // namespace
}  // namespace kavro::test
