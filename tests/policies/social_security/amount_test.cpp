/*
 * Checks how a contribution base becomes money: the cap and floor that bound it, the table that
 * gives its rate, the fund's two shares and the refund of excess. The expected figures follow from
 * a minimum wage of 1,300,000 and, where no other table applies, a rate of 4 %. expect_bases takes
 * a function that builds the payroll, so that no case inherits another's keys. Keys given to
 * run_with stay on the payroll passed to it, so a second run on the same variable builds on the
 * first.
 */
#include "policies/social_security/contributions.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::test {
namespace {

// Rates are in hundredths of a percent: 200 is split into 50 for solidarity and 150 for
// subsistence, so the two shares add up to the whole rate.
Payroll fund(Payroll payroll) {
    payroll.sql("UPDATE TIM SET VAR_IMP_02 = 50, VAR_IMP_03 = VAR_IMP_01 - 50 WHERE CLASE_TIMP = 'F'");
    return payroll.keys("2001", {{"TABLASS", "F"}, {"IndFondo", "S"}});
}

TEST(Rate, IsFoundByTheBaseInMinimumWages) {
    // Four wages are 5,200,000 and sixteen are 20,800,000. Both limits belong to the 1 % band:
    // below it nothing is due, above it 2 %.
    for (const auto& [pay, value] :
         {std::pair{5'199'000, 0}, {5'200'000, 52'000}, {20'800'000, 208'000}, {20'801'000, 416'020}}) {
        EXPECT_THAT(fund(april(pay)).run(), Pays("2001", value)) << pay;
    }
    // The whole 25,000,000, over 19 wages, finds the 2 %, which is then charged on the salary
    // share of 70 %, 17,500,000. That share alone would find 1 %.
    EXPECT_THAT(run_with(fund(integral(april(25'000'000))), {{"BaseSalin", "S"}}), Pays("2001", 350'000));
}

TEST(Rate, ComesFromTheTableThatAppliesToTheEmployee) {
    const auto payroll = [] {
        auto p = april(6'000'000).row("TIM", range("X", 0, 99, 800)).row("TIM", range("Y", 0, 99, 1'200));
        p.row("TCOT", {{"TIPO_COTIZANTE", "T"}, {"PENSIONADO", "1"}});
        return p.set("EMP", {{"VAR_TRA_02", 2.67}, {"TIPO_COTIZANTE", "T"}});
    };
    // Table X charges 8 % and Y 12 %. VarEmp 2 points to VAR_TRA_02, which is set, and so leads to
    // X; with VarEmp 1 the fund's 1 % remains.
    const Fields special{{"TABLASS", "F"}, {"VarEmp", 2}, {"TablaPenEsp", "X"}};
    const int hire = date("2020-01-01").number();
    EXPECT_THAT(run_with(payroll(), special), Pays("2001", 480'000));
    EXPECT_THAT(run_with(payroll(), special + Fields{{"VarEmp", 1}}), Pays("2001", 60'000));
    // Y wins over X when both apply. A limit equal to the hire date still counts, while one day
    // later brings back the 4 %.
    EXPECT_THAT(run_with(payroll(), special + Fields{{"Tbl_Adic", "Y"}, {"Flimite", hire}}),
                AllOf(Pays("2001", 720'000), Traces("Fecha de Antiguedad posterior a: 01/01/2020 Tbl_Adic = Y")));
    EXPECT_THAT(run_with(payroll(), {{"Tbl_Adic", "Y"}, {"Flimite", hire + 1}}), Pays("2001", 240'000));
    EXPECT_THAT(run_with(payroll(), {{"TablaFndPen", "X"}}), Pays("2001", 480'000));
}

TEST(Rate, OfAWorkCentreHasNoFundShares) {
    auto payroll = fund(april(6'000'000)).row("SER", {{"SERVICIO", "RP"}, {"TIPO", "R"}});
    payroll.row("CTR", {{"CODIGO_CT", "C1"}, {"APORTE", 0.522}});
    payroll.row("ESE", {{"EMP_SS", "R1"}, {"SERVICIO", "RP"}, {"CODIGO_CT", "C1"}});
    payroll.deduction("2005", "LQ67S", {{"PRIORIDAD", 901}});
    const Result result =
        payroll.keys({{"EssEpr", "R1"}, {"EssSrv", "RP"}, {"Agrup_Cpt_BA", "SAL"}, {"Vlr_2", 1}}).run();
    // The centre's APORTE is already a percentage: 0.522 % of 6,000,000. The shares that 2001 has
    // from its fund table must not show up in this row.
    ASSERT_THAT(result, Pays("2005", 31'320));
    EXPECT_EQ(result.rows("2005")[0].porc_f_solidaridad, 0);
    EXPECT_EQ(result.rows("2005")[0].valor_f_subsistencia, 0);
}

TEST(Amount, IsRoundedByTheConceptsCode) {
    EXPECT_THAT(april(1'234'567).run(), Pays("2001", 49'382.68));
    EXPECT_THAT(run_with(april(1'234'567), {{"REDONDEO", "C"}}), Pays("2001", 49'400));
    EXPECT_THAT(run_with(april(1'234'567), {{"REDONDEO", "U"}}), Pays("2001", 49'383));
}

TEST(Cap, IsProratedToTheDaysAndTheWorkingTime) {
    // 25 wages are 32,500,000 a month and 16,250,000 a fortnight. DivTope reads 2,500 as
    // hundredths, N_Var_Sys takes the 20 from VAR_SYS_02, and ProyectaTope "N" compares the
    // fortnight with the whole month's cap.
    const Fields cap{{"TopeMax", 25}};
    expect_bases(
        [] {
            return fortnight("01", 20'000'000).set("VSY", {{"VAR_SYS_02", 20}});
        },
        {{cap, 16'250'000},
         {{{"TopeMax", 2'500}, {"DivTope", "S"}}, 16'250'000},
         {{{"N_Var_Sys", 2}}, 13'000'000},
         {cap + Fields{{"ProyectaTope", "N"}}, 20'000'000},
         {cap + Fields{{"Pm2Ps1", "P"}}, 16'250'000},
         {cap + Fields{{"Pm2Ps1", "P"}, {"TpProyecta", "BF"}, {"TopeMax", 10}}, 20'000'000}});
    // Half the working time halves the cap, unless ProyectaTope is "C". In the last case
    // 30,000,000 are 12 times the employee's own 2,500,000.
    expect_bases(
        [] {
            return half_time(april(40'000'000)).set("EMP", {{"VAR_TRA_01", 2'500'000}});
        },
        {{cap, 16'250'000},
         {cap + Fields{{"ProyectaTope", "C"}}, 32'500'000},
         {cap + Fields{{"ProyectaTope", "D"}, {"ValidaTopEMP", "S"}, {"NroVarEMP", 1}}, 30'000'000}});
}

TEST(Cap, OfAProjectedBaseGoesByItsDays) {
    const Fields projected{{"TopeMax", 24}, {"Pm2Ps1", "P"}};  // 31,200,000
    const Fields on_total = projected + Fields{{"BaseIgPorc", "S"}};
    // A 31st day adds a thirtieth to the cap, 1,040,000, unless Ctrol31 holds it to the month. On
    // the total base, 15 days count as half a month, so the cap doubles to 62,400,000.
    expect_bases([] { return april(40'000'000); },
                 {{projected + Fields{{"Dias_proy", 31}}, 32'240'000},
                  {projected + Fields{{"Dias_proy", 31}, {"Ctrol31", "S"}}, 31'200'000},
                  {on_total + Fields{{"Dias_proy", 15}, {"BusBasProy", "S"}}, 62'400'000}});

    // 45 days are made up to 60 with 1,200,000 of basic pay, and the total base is one month of the two.
    EXPECT_THAT(run_with(april(3'000'000), on_total + Fields{{"Dias_proy", 45}, {"TpProyecta", "BF"}}),
                ContributesOn(2'100'000));
}

TEST(Cap, OnTheSalaryLeavesOtherPayAlone) {
    const Fields keys{{"TopeMax", 25}, {"TopeMaxSal", "S"}};
    EXPECT_THAT(run_with(april(50'000'000), keys), ContributesOn(50'000'000));
    // The cap acts once the salary itself, here 40,000,000, exceeds it; the same pay on april's
    // own salary stood uncapped.
    EXPECT_THAT(run_with(april(50'000'000).salary(40'000'000), keys), ContributesOn(32'500'000));
}

TEST(Cap, IsConvertedToTheCurrencyOfThePayment) {
    auto payroll = april(10'000).row(
        "TAS", {{"MONEDA_DE", "COP"}, {"MONEDA_A", "USD"}, {"FECHA", "2024-01-01"}, {"TASA", 0.00025}});
    // The wage of 1,300,000 at 0.00025 is 325, and 25 of them are 8,125. The later run relies on
    // these keys still being set.
    const Fields keys{{"TopeMax", 25}, {"TopeOtraMoneda", 1}, {"TopeMND_PATRON", "COP"}, {"TopeMND_PAGO", "USD"}};
    EXPECT_THAT(run_with(payroll, keys), ContributesOn(8'125));

    // In a payroll of that currency the base is 30.8 minimum wages of 325, capped to 25, and so finds the fund's 2 %.
    EXPECT_THAT(run_with(payroll.set("NOM", {{"OTRAMND", 1}}), {{"TABLASS", "F"}}), Pays("2001", 162.5));
}

const Fields minimum_wage{{"CtlMinimo", "VSY"}};

TEST(Floor, WaitsForTheMonthsEndUnlessItIsProrated) {
    // VlrMinimo is in hundredths, so 100,000,000 is a floor of 1,000,000. An employee grouping
    // switches the floor off with "S" but not with "N".
    expect_bases([] { return april(900'000); },
                 {{minimum_wage, 1'300'000},
                  {{{"CtlMinimo", "VAR"}, {"VlrMinimo", 100'000'000}}, 1'000'000},
                  {minimum_wage + Fields{{"CtlMinNPag", "S"}}, 900'000},
                  {minimum_wage + Fields{{"AgrupEmpCtlMin", "S"}, {"TipAgrupEmp", "E"}}, 900'000},
                  {minimum_wage + Fields{{"AgrupEmpCtlMin", "N"}, {"TipAgrupEmp", "E"}}, 1'300'000},
                  {minimum_wage + Fields{{"CtrolMinPrd", "P"}}, 900'000},
                  {minimum_wage + Fields{{"CtrolMinVAC", "C"}}, 900'000}});
    // A first fortnight is not raised by default. "P" halves the wage for the fortnight and again
    // for half time, 325,000; CtrolMinSinFac drops the second halving.
    expect_bases([] { return half_time(fortnight("01", 300'000)); },
                 {{minimum_wage, 300'000},
                  {minimum_wage + Fields{{"CtrolMinPrd", "P"}}, 325'000},
                  {minimum_wage + Fields{{"CtrolMinPrd", "S"}, {"CtrolMinSinFac", "S"}}, 650'000}});
}

TEST(Floor, FollowsTheDaysWorkedInTheMonthOfAHireOrAContractsEnd) {
    const Fields by_days = minimum_wage + Fields{{"CtlMinimoIngr", "J"}};
    // 16 to 30 April are 15 days, or 650,000 of the wage. "J" alone raises to the whole wage, and
    // CtrolMinCom "C" to the share of the days.
    expect_bases([] { return april(500'000).hired("2024-04-16"); },
                 {{by_days, 1'300'000},
                  {by_days + Fields{{"CtrolMinCom", "C"}}, 650'000},
                  {minimum_wage + Fields{{"CtlMinimoIngr", "S"}}, 500'000}});
    // 700,000 exceed the 650,000 for 15 days and stay as they are. The contract ends below count
    // both the first and the last day: 12 days give 520,000 and 9 give 390,000.
    EXPECT_THAT(run_with(april(700'000).hired("2024-04-16"), by_days), ContributesOn(700'000));
    EXPECT_THAT(run_with(april(400'000).set("EMP", {{"F_VCMT_CONTR", "2024-04-12"}}), by_days), ContributesOn(520'000));
    EXPECT_THAT(run_with(april(300'000).hired("2024-04-11").set("EMP", {{"F_VCMT_CONTR", "2024-04-19"}}), by_days),
                ContributesOn(390'000));
    // The floor is halved once; days and half time together would give 325,000.
    EXPECT_THAT(run_with(half_time(april(500'000).hired("2024-04-16")), by_days), ContributesOn(650'000));
    // Here hours set the share: 96 of 240 is 40 % of the wage.
    EXPECT_THAT(run_with(april(400'000, 96), by_days + Fields{{"CtrolMinVAC", "C"}, {"Agrup_Cpt_BH", "SAL"}}),
                ContributesOn(520'000));

    // 16 to 29 February are 15 days.
    EXPECT_THAT(
        run_with(april(500'000).period("2024", "02").hired("2024-02-16"), by_days + Fields{{"CtrolMinCom", "C"}}),
        ContributesOn(650'000));
}

TEST(Floor, CanBeWaivedAroundAVacation) {
    expect_bases([] { return april(900'000).vacation("2024-04-21", "2024-05-11"); },
                 {{minimum_wage, 1'300'000}, {minimum_wage + Fields{{"CtrolMinVAC", "S"}}, 900'000}});
}

TEST(Floor, CanPostItsRiseUnderAnotherConcept) {
    // The 4 % is split, not added to: 900,000 of real pay give 36,000 and the rise of 400,000
    // gives 16,000.
    EXPECT_THAT(run_with(april(900'000), minimum_wage + Fields{{"ReparteMinimo", "S"}, {"ReparteMinimoCPT", "2009"}}),
                AllOf(Pays("2001", 36'000), Pays("2009", 16'000)));
}

TEST(Fund, StoresItsBaseRateAndShares) {
    // 26,000,000 are 20 wages, hence 2 %. The two shares, 130,000 and 390,000, must add up to
    // valor.
    const MlqRow row = fund(april(26'000'000)).run().rows("2001").at(0);
    EXPECT_THAT((std::vector{row.valor, row.base, row.por_base, row.porcentaje}),
                testing::ElementsAre(520'000, 26e6, 2, 2));
    EXPECT_THAT((std::vector{row.porc_f_solidaridad, row.valor_f_solidaridad, row.valor_f_subsistencia}),
                testing::ElementsAre(0.5, 130'000, 390'000));
}

TEST(Fund, ByAccountRoundsItsBaseToThousandsWithHalvesDown) {
    EXPECT_THAT(run_with(fund(april(12'345'678)), {{"MnjFndCuenta", "S"}}), Pays("2001", 123'460));
    // Exactly half a thousand goes down to 12,345,000, unlike usual rounding. Without the fund's
    // shares, as in the next check, nothing is posted.
    EXPECT_THAT(run_with(fund(april(12'345'500)), {{"MnjFndCuenta", "S"}}), Pays("2001", 123'450));
    EXPECT_THAT(run_with(april(12'345'678), {{"MnjFndCuenta", "S"}}), PaysNothing("2001"));
}

TEST(Fund, PostsWhatExceedsOnePercentAsSubsistence) {
    auto payroll = fund(fortnight("02", 15'000'000)).grouping("SUBS", {"2004"}).paid("1010", "2024-04-15", 15'000'000);
    payroll.paid("2001", "2024-04-15", 150'000).paid("2004", "2024-04-15", 30'000);
    // The month's 30,000,000 owe 2 %. The first 1 %, 300,000, less 150,000 paid stays in 2001; the
    // other 300,000 less 30,000 goes to 2004.
    EXPECT_THAT(run_with(payroll, {{"CptSubst", "2004"}, {"AgrupSubs", "SUBS"}}),
                AllOf(Pays("2001", 150'000), Pays("2004", 270'000)));
}

TEST(Refund, GivesBackTheMonthWhenItsBaseHasNoRate) {
    // The month's 3,100,000 are under four wages, so the 30,000 already paid is all returned: as a
    // message, or as a row once Campo_2 names a concept.
    auto payroll =
        fund(fortnight("02", 100'000)).paid("1010", "2024-04-15", 3'000'000).paid("2001", "2024-04-15", 30'000);
    EXPECT_THAT(payroll.run().messages, testing::ElementsAre("2001 Devolucion Seguridad Social      -30,000"));
    EXPECT_THAT(run_with(payroll, {{"Campo_2", "0990"}}), AllOf(Pays("0990", 30'000), PaysNothing("2001")));
}

TEST(Refund, IsDroppedWhenItRoundsToNothing) {
    // 4 % of 100,000 is 4,000, so the refund would be 0.40.
    auto payroll = fortnight("02", 100'000).paid("2001", "2024-04-15", 4'000.4);
    EXPECT_THAT(run_with(payroll, {{"Campo_2", "0990"}}), AllOf(PaysNothing("0990"), PaysNothing("2001")));
}

TEST(Refund, ComparesLastMonthsFundWithTheReturnOfTheMatchedBranch) {
    auto payroll = fund(april(6'000'000)).paid("2001", "2024-03-31", 150'000).row("AMA", reported("03", 1, 120'000));
    // This second affiliation, of another branch, must not disturb the comparison: 150,000 paid in
    // March less 120,000 returned gives 30,000.
    payroll.row("ESE", {{"EMP_SS", "Z9"}, {"SERVICIO", "SA"}, {"SUCURSAL", "A0"}});
    EXPECT_THAT(run_with(payroll, {{"CptReintegro", "0991"}, {"AgrupReintegro", "AC"}}),
                AllOf(Pays("2001", 60'000), Pays("0991", 30'000)));

    // With no affiliation there is no return to compare with.
    EXPECT_THAT(run_with(payroll.parameter("liq:ValidaCptSS", "OTRA"), {{"EssEpr", ""}}),
                AllOf(Pays("2001", 60'000), PaysNothing("0991")));
}

}  // namespace
}  // namespace kavro::test
