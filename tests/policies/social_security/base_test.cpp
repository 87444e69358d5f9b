/*
 * Checks who contributes and on what base, from the test of the affiliation through the month's
 * pay, projection and added groupings to the final figure. A base is read back through
 * ContributesOn or expect_bases; where earlier payments matter, the posted value is checked
 * instead, at 4 % of the base less what was paid. The 1010 payments dated 15 April stand for the
 * first fortnight of the month. expect_bases builds a new payroll for each case, but run_with
 * leaves its keys on the payroll passed, so the order of runs on one variable matters.
 */
#include "policies/social_security/contributions.hpp"

namespace kavro::test {
namespace {

TEST(Eligibility, NeedsTheAffiliationAndNothingThatExcludesTheEmployee) {
    const auto payroll = [] {
        // DATO has to be exactly "S": the longer "SI" and a variable that does not exist both
        // exclude the employee.
        return april(2'000'000)
            .row("EMV", {{"VARIABLE_", "YES"}, {"DATO", "S"}})
            .row("EMV", {{"VARIABLE_", "LONG"}, {"DATO", "SI"}})
            .set("ESE", {{"ESTADO", "R"}});
    };
    // The entity is compared without regard to case, and so is the "S" of Npag. TpPlt "U" lets the
    // employee contribute even though he is not affiliated to E2.
    expect_bases(payroll, {{{}, 2'000'000},
                           {{{"EssEpr", "e1"}}, 2'000'000},
                           {{{"EssEpr", "E2"}}, 0},
                           {{{"EssEpr", "E2"}, {"TpPlt", "U"}}, 2'000'000},
                           {{{"Npag", "S"}}, 0},
                           {{{"Npag", "s"}}, 0},
                           {{{"SINLIQRET", "S"}}, 0},
                           {{{"VarEMV", "YES"}}, 2'000'000},
                           {{{"VarEMV", "LONG"}}, 0},
                           {{{"VarEMV", "NONE"}}, 0}});
    // A SAL_FIJO of 7 excludes the employee by itself; either of the two keys lifts that.
    expect_bases(
        [] {
            return april(2'000'000).set("ESE", {{"SAL_FIJO", 7}});
        },
        {{{}, 0}, {{{"PagSalTip7", "S"}}, 2'000'000}, {{{"RevSalTip7", "N"}}, 2'000'000}});
}

// The concept loop and the policy match the entity and the service whole, even a key longer than ESE's column.
TEST(Eligibility, MatchesAnEntityCodeWhole) {
    // Neither a shorter code nor a longer one may match, so no comparison can cut either side to
    // the other's length. Case is ignored for entity and service alike.
    expect_bases(
        [] {
            return april(2'000'000).set("ESE", {{"EMP_SS", "EPS037"}});
        },
        {{{{"EssEpr", "EPS037"}}, 2'000'000},
         {{{"EssEpr", "eps037"}, {"EssSrv", "sa"}}, 2'000'000},
         {{{"EssEpr", "EPS038"}}, 0},
         {{{"EssEpr", "EP"}}, 0},
         {{{"EssEpr", "EPS0371"}}, 0},
         {{{"EssEpr", "EPS037"}, {"EssSrv", "SAL"}}, 0}});
}

TEST(Eligibility, LetsRestVacOverruleTheConditionerOnlyWhenForced) {
    const Fields failed{{"N_Con_Per", 1}, {"RestVac", "I"}};
    // The conditioner fails in all three cases. ForzVConPer overrules it together with RestVac
    // "I", but not with "E", although the vacation falls in the month.
    expect_bases([] { return april(2'000'000).vacation("2024-04-21", "2024-05-11"); },
                 {{failed, 0},
                  {failed + Fields{{"ForzVConPer", "S"}}, 2'000'000},
                  {failed + Fields{{"ForzVConPer", "S"}, {"RestVac", "E"}}, 0}});
}

TEST(Eligibility, WithoutAnEntityUsesOnlyTheAffiliationMatchedForTheConcept) {
    auto payroll = april(2'000'000).row("ESE", {{"EMP_SS", "Z9"}, {"SERVICIO", "PE"}, {"SAL_FIJO", 7}});
    // The added PE affiliation has SAL_FIJO 7, which would exclude the employee, but it is not the
    // one matched here. Naming PE in the next run brings that exclusion in.
    EXPECT_THAT(run_with(payroll, {{"EssEpr", ""}, {"TpPlt", "U"}}), ContributesOn(2'000'000));
    EXPECT_THAT(run_with(payroll, {{"EssSrv", "PE"}}), PaysNothing("2001"));
    // With OGR emptied nothing is paid for SA either, though the employee's row in ESE is still
    // there.
    EXPECT_THAT(run_with(payroll.sql("DELETE FROM OGR"), {{"EssSrv", "SA"}}), PaysNothing("2001"));
}

TEST(Eligibility, NarrowsThePeriodToTheDaysUnderAnAgreement) {
    auto payroll = april(100'000).select("convenio", "1", "Z").host_sets([](Globals& glo) { glo.ind_convenio = "1"; });
    payroll.row("CPV", {{"CONVENIO", "A"}, {"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}});
    // 10 to 21 April count with both ends. The floor makes the days visible, since 12 of 30 days
    // of 1,300,000 are 520,000.
    payroll.row("EMPV",
                {{"CONVENIO", "A"}, {"TURNO", "T1"}, {"F_ANTIGUEDAD", "2024-04-10"}, {"F_RETIRO", "2024-04-21"}});
    EXPECT_THAT(run_with(payroll, {{"CtlMinimo", "VSY"}, {"CtrolMinPrd", "S"}}), ContributesOn(520'000));  // 12 days
}

TEST(Contribution, AddsToAnInformedValueAndYieldsToAReportedOne) {
    // The informed 500 is added to 4 % of 2,000,000, while a reported 500 replaces the
    // calculation.
    EXPECT_THAT(april(2'000'000).informed("2001", 0, 500).run(), Pays("2001", 80'500));
    EXPECT_THAT(april(2'000'000).novelty("2001", 0, 500).run(), Pays("2001", 500));
}

TEST(PeriodBase, ComesFromTheSourceThatSalfijoNames) {
    expect_bases(
        [] {
            // SAL_REP is a monthly figure, so "E" and "S" take half of it, 600,000. "RSV" adds the
            // missing 140 hours at 10,000 each to the 500,000 paid.
            return fortnight("01", 500'000, 100).set("ESE", {{"SAL_FIJO", 1}, {"SAL_REP", 1'200'000}});
        },
        {{{}, 500'000},
         {{{"Salfijo", "E"}}, 600'000},
         {{{"Salfijo", "S"}}, 600'000},
         {{{"Salfijo", "H"}}, 2'400'000},
         {{{"Salfijo", "RSV"}}, 1'900'000}});  // 140 hours short of a month
    // The adjustment also works downwards: 20 hours beyond 240 take off 200,000.
    EXPECT_THAT(run_with(april(2'700'000, 260), {{"Salfijo", "RSV"}}), ContributesOn(2'500'000));
}

TEST(MonthBase, ChargesTheMonthLessWhatItHasPaid) {
    const auto payroll = [] {
        return fortnight("02", 700'000).paid("1010", "2024-04-15", 800'000).paid("2001", "2024-04-15", 20'000);
    };
    // 4 % of 1,500,000 is 60,000, less the 20,000 paid. NoBaseAnt charges the fortnight's 700,000
    // alone, unless BuscaMes brings the month back; Suma1 adds one to the base, hence the 0.04.
    EXPECT_THAT(payroll().run(), Pays("2001", 40'000));
    EXPECT_THAT(run_with(payroll(), {{"NoBaseAnt", "S"}}), Pays("2001", 28'000));
    EXPECT_THAT(run_with(payroll(), {{"NoBaseAnt", "S"}, {"BuscaMes", "S"}}), Pays("2001", 40'000));
    EXPECT_THAT(run_with(payroll(), {{"Suma1", "S"}}), Pays("2001", 40'000.04));
}

TEST(MonthBase, NeedsVerDevolToGoOnWithoutPayInThePeriod) {
    const auto payroll = [] { return fortnight("02", 0).paid("1010", "2024-04-15", 800'000).fixed("1201", 100'000); };
    // VerDevol or the non-salary grouping alone is not enough; together they reach the 800,000 of
    // the first fortnight. The 100,000 of 1201 adds nothing there, being under 40 % of all pay,
    // but counts in full through Agrup_Cpt_ST.
    expect_bases(payroll, {{{{"VerDevol", "S"}}, 0},
                           {{{"Agrup_Cpt_NS", "NS"}}, 0},
                           {{{"Agrup_Cpt_NS", "NS"}, {"VerDevol", "S"}}, 800'000},
                           {{{"IndVac", "NEG"}, {"VerDevol", "R"}}, 800'000},
                           {{{"Agrup_Cpt_ST", "NS"}}, 900'000}});
}

TEST(MonthBase, RefundsOnANegativeBase) {
    auto payroll = contributing(fortnightly_payroll().period("2024", "04", "02")).grouping("NETO", {"1010", "-1202"});
    // The minus sign in the grouping makes this fortnight -50,000 and the month 750,000. That owes
    // 30,000 against 32,000 paid, so 2,000 goes back as an earning.
    payroll.fixed("1202", 50'000).paid("1010", "2024-04-15", 800'000).paid("2001", "2024-04-15", 32'000);
    const Result result = run_with(payroll, {{"Agrup_Cpt_BA", "NETO"}, {"VerDevol", "S"}, {"Campo_2", "0990"}});
    EXPECT_THAT(result, AllOf(Pays("0990", 2'000), PaysNothing("2001")));
    EXPECT_EQ(result.rows("0990").at(0).tipo_c, earning);
}

TEST(MonthBase, TakesACorrectionOffTheFloorOfAReportedSalaryTwice) {
    // -50,000 is turned, raised to the fortnight's 600,000, and turned back by 100,000.
    auto payroll = fortnight("01", 0).grouping("NETO", {"-1202"}).fixed("1202", 50'000);
    // The fortnight's 600,000 is half of this monthly salary.
    payroll.set("ESE", {{"SAL_FIJO", 1}, {"SAL_REP", 1'200'000}});
    EXPECT_THAT(run_with(payroll, {{"Agrup_Cpt_BA", "NETO"}, {"Salfijo", "S"}}), ContributesOn(500'000));
}

TEST(MonthBase, TakesTheSalaryShareOfAnIntegralSalary) {
    // 70 % is the default share, and Vlr_1 gives the part to leave out. The cap of 32,500,000
    // normally meets the reduced 28,000,000 and changes nothing; FactPresD25M applies it first and
    // then takes 70 % of it.
    expect_bases([] { return integral(april(40'000'000)); }, {{{}, 28'000'000},
                                                              {{{"Vlr_1", 25}}, 30'000'000},
                                                              {{{"TopeMax", 25}}, 28'000'000},
                                                              {{{"TopeMax", 25}, {"FactPresD25M", "S"}}, 22'750'000}});
}

TEST(MonthBase, AddsThePayOfAliasesWhenAsked) {
    const auto payroll = [] {
        auto both =
            april(2'000'000).parameter("liq:MnjAlias", "C").row("EMX", {{"IDEMPLEADO", "A1"}, {"TIPO_REL", "C"}});
        // employee makes A1 the current one, so the affiliation that follows is his. He needs it
        // to contribute himself when the bases are not joined.
        return both.employee("A1", {{"IDEMPLEADOOR", "E1"}}).row("ESE", {{"EMP_SS", "E1"}, {"SERVICIO", "SA"}});
    };
    EXPECT_THAT(payroll().run().of("E1"), ContributesOn(2'000'000));
    const Result joined_up = run_with(payroll(), {{"BaseAlias", "S"}, {"PagAlias", "N"}});
    EXPECT_THAT(joined_up.of("E1"), ContributesOn(4'000'000));
    // His pay is already in E1's base; a contribution of his own would charge it twice.
    EXPECT_THAT(joined_up.of("A1"), PaysNothing("2001"));

    // The alias's first fortnight counts with what it contributed.
    auto second = fortnight("02", 700'000).parameter("liq:MnjAlias", "C");
    second.row("EMX", {{"IDEMPLEADO", "A1"}, {"TIPO_REL", "C"}}).employee("A1", {{"IDEMPLEADOOR", "E1"}});
    // These payments belong to A1, the last employee named. The month is 700,000 for each of the
    // two and his 500,000, so 1,900,000 owe 76,000.
    second.paid("1010", "2024-04-15", 500'000).paid("2001", "2024-04-15", 15'000);
    EXPECT_THAT(run_with(second, {{"BaseAlias", "S"}}).of("E1"), Pays("2001", 76'000 - 15'000));
}

TEST(Projection, GivesAPartOfAMonthTheBaseOfAWholeOne) {
    // BaseIgPorc charges the total base, and so shows it.
    const Fields projected{{"Pm2Ps1", "P"}, {"BaseIgPorc", "S"}};
    // Pay is scaled from its days to 30: 15 days double it and 10 triple it. "BF" keeps the
    // 600,000 and adds basic pay for the missing half month, 1,200,000.
    expect_bases([] { return fortnight("01", 600'000); }, {{{{"Pm2Ps1", "P"}}, 600'000},
                                                           {projected, 1'200'000},
                                                           {projected + Fields{{"Dias_proy", 10}}, 1'800'000},
                                                           {projected + Fields{{"TpProyecta", "B"}}, 1'200'000},
                                                           {projected + Fields{{"TpProyecta", "BF"}}, 1'800'000},
                                                           {projected + Fields{{"BaseIgPorc", "BO"}}, 1'187'000}});
    // A hire on the 11th leaves 20 days, so 1,000,000 becomes 1,500,000. ComIng or ControlIng
    // keeps the pay as it is.
    expect_bases([] { return april(1'000'000).hired("2024-04-11"); },
                 {{projected, 1'500'000},
                  {projected + Fields{{"ComIng", "S"}}, 1'000'000},
                  {projected + Fields{{"ControlIng", "S"}}, 1'000'000},
                  {projected + Fields{{"TpProyecta", "BF"}}, 1'000'000}});
    const Fields by_hours{{"Pm2Ps1", "P"}, {"IndVac", "HA"}, {"Agrup_Cpt_BH", "SAL"}};
    // 120 of 240 hours would double the base, but this shows only when RecalBasliq asks for it.
    expect_bases([] { return april(600'000, 120); },
                 {{by_hours, 600'000}, {by_hours + Fields{{"RecalBasliq", "S"}}, 1'200'000}});
    // 29 and 31 days must both pass for a whole month, or the base would be scaled.
    for (const char* month : {"02", "03"}) {
        EXPECT_THAT(run_with(april(1'000'000).period("2024", month), projected), ContributesOn(1'000'000)) << month;
    }
}

TEST(Projection, LeavesOutLastMonthsPartOfALateFirstPay) {
    // 10 days of March and 30 of April: the month keeps 6,000,000, and March's 2,000,000 have no rate.
    auto payroll = april(8'000'000).hired("2024-03-21");
    // Here 1 % falls on all 8,000,000. The next run needs the fund table set here, and VeriBaseFnd
    // then judges the two months apart.
    EXPECT_THAT(run_with(payroll, {{"TABLASS", "F"}, {"CtlIngreso", "S"}}), Pays("2001", 80'000));
    EXPECT_THAT(run_with(payroll, {{"VeriBaseFnd", "S"}}), Pays("2001", 60'000));
}

TEST(OtherBase, EntersOnceExceptWhereItsCodeSaysOtherwise) {
    const auto with = [](const char* adicsal) { return Fields{{"AdicSal", adicsal}, {"AgrupOtraBase", "OTRA"}}; };
    // 7,700,000 is 70 % of salary and other base together. "SF" and STal100 add the 1,000,000
    // unreduced to the salary's 7,000,000, and a code such as "X" adds nothing.
    expect_bases([] { return integral(april(10'000'000)).fixed("1202", 1'000'000); },
                 {{with("CF"), 7'700'000},
                  {with("RSV"), 7'700'000},
                  {with("S"), 7'700'000},
                  {with("SF"), 8'000'000},
                  {with("X"), 7'000'000},
                  {{{"AdicSal", "S"}}, 4'600'000},
                  {{{"Agrup_Cpt_ST", "OTRA"}}, 7'700'000},
                  {{{"Agrup_Cpt_ST", "OTRA"}, {"STal100", "S"}}, 8'000'000}});
}

TEST(NonSalaryPay, ContributesAboveFortyPercentOfAllPay) {
    const Fields ns{{"Agrup_Cpt_NS", "NS"}};
    // All pay is 5,000,000, of which 2,000,000 is allowed as non-salary, so 1,000,000 is added; at
    // 70 % allowed there is no excess. TopeTik lets 200,000 of the 700,000 go free: 3,500,000 less
    // 40 % of 5,500,000 adds 1,300,000.
    expect_bases([] { return april(2'000'000).fixed("1201", 3'000'000).fixed("1202", 700'000); },
                 {{ns, 3'000'000},
                  {ns + Fields{{"PorcNS", 7'000}}, 2'000'000},
                  {ns + Fields{{"TipProcNS", "P"}}, 3'200'000},
                  {ns + Fields{{"Agrup_Cpt_TIK", "OTRA"}, {"TopeTik", 200'000}}, 3'300'000}});
    // The excess over 40 % of 20,000,000 is 2,000,000. It is reduced to 70 % with the salary,
    // 8,400,000, unless NSSinFacPres "S" adds it whole to 7,000,000.
    expect_bases([] { return integral(april(10'000'000)).fixed("1201", 10'000'000).fixed("1202", 1'000'000); },
                 {{ns, 8'400'000},
                  {ns + Fields{{"NSSinFacPres", "I"}, {"Agrup_Cpt_NS_INT", "OTRA"}}, 10'000'000},
                  {ns + Fields{{"NSSinFacPres", "S"}}, 9'000'000},
                  {ns + Fields{{"NSSinFacPres", "S"}, {"TipProcNS", "S"}}, 10'200'000},
                  {ns + Fields{{"NSSinFacPres", "T"}, {"BaseNS", "S"}}, 8'400'000},
                  {ns + Fields{{"NSSinFacPres", "I"}, {"TipBaseInt", "D"}}, 12'000'000},
                  {ns + Fields{{"NSSinFacPres", "I"}, {"TipBaseInt", "H"}}, 9'720'000}});
}

TEST(Absences, ContributeAtLastMonthsBase) {
    const auto payroll = [] {
        return april(2'000'000).absence("2024-04-08", 16).row("AMA", reported("03", 2'100'000));
    };
    // The 16 hours are two days at a thirtieth of March's 2,100,000, which adds 140,000.
    expect_bases(payroll, {{{}, 2'000'000}, {{{"Val_APE_IBC", "S"}}, 2'140'000}});
    // The 140,000 is added after the reduction to 70 %, 1,400,000, and is not reduced itself.
    EXPECT_THAT(run_with(integral(payroll()), {{"Val_APE_IBC", "S"}}), ContributesOn(1'540'000));
}

}  // namespace
}  // namespace kavro::test
