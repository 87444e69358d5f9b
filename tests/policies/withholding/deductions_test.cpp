#include "withholding_fixture.hpp"

namespace kavro::test {
namespace {

TEST(ExemptIncome, HasTheCapOfItsYearAndPeriod) {
    // 25 % of 20,000,000 against 790 / 12 UVT, which is 3,291,667.
    const auto payroll = [] {
        auto rich = at_ten_percent(20'000'000).grouping("EXE", {"2110"}).paid("2110", "2024-02-29", 38'500'000);
        return exempt_25(rich);
    };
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
    EXPECT_THAT(payroll.run(), Pays("2110", 2'000'250));
    EXPECT_THAT(payroll.key("TipDed", "E").keys("2110", {{"REDONDEO", "M"}}).run(), Pays("2110", 1'500'000));
}

TEST(VoluntarySavings, MeetAShareOfTheIncomeAndACapInUvt) {
    const auto payroll = [] {
        auto saver = at_ten_percent(10'000'000).set("PRF", {{"PRC_OBL", 30}}).key("Agrup_Cpt_Ded", "AFC");
        saver.grouping("AFC", {"2111"}).paid("2111", "2024-01-31", 189'000'000);
        return feed(saver, "Ded_Top", "2201", 3'500'000);
    };
    expect_cases(payroll, {{{}, 700'000},
                           {{{"TpprcObl", "S"}}, 650'000},
                           {{{"TopDed", 40}}, 800'000},
                           {{{"TipDed", "C"}}, 900'000},
                           {{{"TopOblPr", "1"}}, 1'000'000}});
}

TEST(VoluntarySavings, ToTheMandatoryFundAreDeductedOnceAndPostedAsThemselves) {
    auto payroll = at_ten_percent(10'000'000).keys({{"Grab_DedAPV", "2112"}, {"Grab_Ded", "2111"}});
    feed(feed(payroll, "Ded_APV", "2202", 3'000'000), "Ded_Top", "2201", 400'000);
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
    expect_cases(payroll, {{{}, 1'441'667},
                           {{{"TopDedF", 1000}}, 1'200'000},
                           {{{"ProcDed", 100}}, 855'000},
                           {{{"DepApliTopF", "N"}}, 1'081'667},
                           {{{"TipDed", "A"}, {"Agrup_Cpt_DedF", "TOT"}}, 1'900'000}});
}

TEST(OverallCap, PostsTheLargestContributionThatStillFits) {
    // 4,000,000 less 2,500,000 of exempt income leaves room for 2,000,000.
    auto payroll = at_ten_percent(10'000'000).grouping("MAX", {"2114"});
    exempt_25(payroll).keys({{"CptoMaxAporte", "2114"}, {"CptDevMax", "1314"}, {"Agrup_Cpt_Max", "MAX"}});
    EXPECT_THAT(payroll.key("Grab_DedF", "2113").run(), AllOf(Pays("2114", 2'000'000), Pays("2113", 2'500'000)));
    EXPECT_THAT(payroll.paid("2114", "2024-04-15", 2'300'000).run(), AllOf(PaysNothing("2114"), Pays("1314", 300'000)));
    EXPECT_THAT(payroll.key("TopDedF", 60).run(), Pays("1314", 1'800'000));
}

TEST(DeclaredDeductions, AreSpreadOverAFortnightAsVarAlMesSays) {
    // 6,000,000 of interest against 5,000,000, and 1,000,000 of prepaid health against 800,000.
    const struct {
        const char* code;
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
        EXPECT_EQ(record.var_vivienda, 6'000'000);
    }
}

TEST(DeclaredDeductions, CountDependentsByTheRuleInForce) {
    expect_cases(
        [] {
            return at_ten_percent(20'000'000).set("EMP", {{"VAR_TRA_03", 6}}).key("ProcDed", 100);
        },
        {{{}, 560'000},
         {{{"TopDepAnual", "S"}}, 1'880'000},
         {{{"TopDepend", 32}}, 1'840'000},
         {{{"PorcDep", 5}}, 1'900'000},
         {{{"DepResAnt", "S"}}, 1'840'000},
         {{{"DepResAnt", "S"}, {"PorcDep", 2}}, 1'960'000},
         {{{"Sinvariables", "S"}}, 2'000'000}});
}

TEST(DeclaredDeductions, GiveBackWhatTheMonthPostedInExcess) {
    auto payroll = at_ten_percent(5'000'000).grouping("ICE", {"2115"}).paid("2115", "2024-04-15", 500'000);
    payroll.set("EMP", {{"VAR_TRA_04", 300'000}, {"VAR_TRA_05", 3'000'000}});
    payroll.keys({{"PRF:Vrb_Icetex", 4}, {"PRF:Vrb_Invest", 5}});
    payroll.keys({{"CptVarIcetex", "2115"}, {"CptDevVarIcetex", "1315"}, {"AgrupVarIcetex", "ICE"}});
    EXPECT_THAT(payroll.run(), AllOf(Withholds(170'000), Pays("1315", 200'000)));
}

TEST(Health, ComesFromAVariableAndIsDeductedOnce) {
    auto payroll = at_ten_percent(5'000'000, fortnightly_payroll()).key("Prf:VaribSldObl", "SALUD");
    feed(payroll, "Agrup_Cpt_Sl", "2001", 100'000);
    EXPECT_THAT(payroll.run(), AllOf(Withholds(490'000), Traces(" --VAR_EMV EMPLEADO E1 SIN VARIABLE DE USUARIO")));

    payroll.row("EMV", {{"VARIABLE_", "SALUD"}, {"DATO", 400'000}});
    EXPECT_THAT(run_with(payroll, {{"VarAlMes", "S"}}), Withholds(480'000));

    // With 500,000 of prepaid health, it shares the cap of 800,000.
    payroll.set("EMP", {{"VAR_TRA_02", 500'000}});
    EXPECT_THAT(run_with(payroll, {{"VarAlMes", "M"}, {"TipVarSal", "I"}}), Withholds(420'000));
    EXPECT_EQ(record_of(payroll).salud_oblig, 0);
}

}  // namespace
}  // namespace kavro::test
