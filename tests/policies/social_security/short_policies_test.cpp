/*
 * These tests run whole payrolls under five short contribution policies and check the amounts,
 * messages and cost centres that come out. A helper builds a fortnightly or monthly payroll, each
 * run adds keys for concept 2001, and the expected figure is 4 % of the base unless another range
 * table is chosen. Keys persist on a payroll, so a later run in a test can rely on those of an
 * earlier one. The figures rest on a salary of 80,000 a day and a minimum wage of 1,300,000.
 */
#include "policies/social_security/contributions.hpp"

namespace kavro::test {
namespace {

using testing::ElementsAre;

// The month is split in two halves of 120 hours (15 days); the first half's pay and contribution
// exist only as history, so the run must add the pay and subtract the contribution.
Payroll second_fortnight(std::string_view policy, double pay, double earlier_pay, double earlier_contribution) {
    auto payroll = contributing(fortnightly_payroll().period("2024", "04", "02"), policy).fixed("1010", pay, 120);
    return payroll.paid("1010", "2024-04-15", earlier_pay, 120).paid("2001", "2024-04-15", earlier_contribution);
}

TEST(ByCostCentre, StoresOneMovementForEachCostCentreOfTheNovelties) {
    auto payroll = contributing(monthly_payroll(), "LQ67C").grouping("SAL", {"1011", "-1012"});
    payroll.concept_("1010", "LQ003").concept_("1011", "LQ003").concept_("1012", "LQ003");
    payroll.novelty("1010", 0, 500'000, {{"CCOSTO", "B"}, {"AREA", "NORTE"}});
    payroll.novelty("1011", 0, 300'000, {{"CCOSTO", "A"}, {"AREA", "NORTE"}});
    payroll.novelty("1012", 0, 100'000, {{"CCOSTO", "C"}, {"AREA", "NORTE"}});
    const Result result = run_with(payroll, {{"N_Con_Per", 1}});
    // Results come in cost centre order, not novelty order. Concept 1010 stays in SAL beside the
    // added 1011, so B gives 4 % of 500,000; C holds only 1012, which is listed with a minus, and
    // gets no movement.
    ASSERT_THAT(result.values("2001"), ElementsAre(12'000, 20'000));
    EXPECT_EQ(result.rows("2001")[0].ccosto, "A");
    EXPECT_EQ(result.rows("2001")[1].ccosto, "B");
    EXPECT_TRUE(result.rows("2001")[1].area.blank());
    EXPECT_THAT(run_with(payroll, {{"TABLASS", "F"}}), PaysNothing("2001"));
}

TEST(ByCostCentre, HandsOverWithItsAffiliationWhenThereAreNoNovelties) {
    auto payroll = contributing(monthly_payroll(), "LQ67C").fixed("1010", 900'000).set("ESE", {{"SAL_REP", 1'500'000}});
    // 900,000 is raised to the minimum wage, and 4 % of 1,300,000 is 52,000. The next run takes
    // SAL_REP instead of the pay.
    EXPECT_THAT(run_with(payroll, {{"CtlMinimo", "VSY"}}).values("2001"), ElementsAre(52'000));
    EXPECT_THAT(run_with(payroll, {{"EssEpr", ""}, {"TpPlt", "U"}, {"Salfijo", "E"}}), ContributesOn(1'500'000));
}

const Fields basic_pay{{"AgrupBasV", "SAL"}, {"AgrupBasH", "SAL"}};

Payroll projected_month(double pay) {
    auto payroll = contributing(fortnightly_payroll(), "LQ67T").fixed("1010", pay, 120);
    return payroll.set("VSY", {{"VAR_SYS_01", 3'000'000}}).keys("2001", basic_pay);
}

// The 15 days to come add 1,200,000 at the salary, so 1,000,000 just reaches M's lower limit of
// 2,200,000; the 1 % is still charged on the pay alone.
TEST(ProjectedMonth, FindsItsRateAndCapWithTheDaysToCome) {
    auto payroll = projected_month(1'000'000).row("TIM", range("M", 2'200'000, 9e9, 100));
    EXPECT_THAT(payroll.sql("UPDATE CPT SET TABLA = 'M'").run(), Pays("2001", 10'000));
    // With the days to come, 2,000,000 makes 3,200,000, over the cap of 3,000,000, so half the cap
    // applies. An integral salary is reduced here only through Vlr_1, and the affiliation "e1"
    // does not match "E1".
    expect_bases(
        [] { return integral(projected_month(2'000'000)); },
        {{{}, 2'000'000}, {{{"Vlr_1", 30}}, 1'400'000}, {{{"N_Var_Sys", 1}}, 1'500'000}, {{{"EssEpr", "e1"}}, 0}});
    // 1,700,000 and 1,200,000 to come stay under the cap, though the pay alone exceeds half of it.
    EXPECT_THAT(run_with(projected_month(1'700'000), {{"N_Var_Sys", 1}}), ContributesOn(1'700'000));
}

TEST(ProjectedMonth, AddsVacationDaysAtTheSalary) {
    const auto payroll = [] {
        auto p =
            projected_month(1'000'000).fixed("1101", 1, 16).vacation("2024-04-11", "2024-04-21", {{"ESTADO", "2"}});
        return p.vacation("2024-06-03", "2024-06-20", {{"ESTADO", "2"}});
    };
    // At 80,000 a day: all 10 days, the 5 inside the fortnight, or the 2 that 16 paid hours make.
    // The amount of 1 paid for 1101 never enters, nor does the June vacation.
    expect_bases(payroll, {{{}, 1'000'000},
                           {{{"IndVac", "P"}}, 1'800'000},
                           {{{"IndVac", "P"}, {"RstDias", "S"}}, 1'400'000},
                           {{{"Agrup_Cpt_VC", "VAC"}}, 1'160'000}});
}

TEST(ProjectedMonth, RaisesItsCapByNextMonthsVacationDays) {
    // 100,000 a day: 3 days of May more, and 13 projected days less.
    auto payroll = projected_month(4'000'000).fixed("1101", 1, 16).vacation("2024-04-11", "2024-05-03");
    // The 15 days worked and the 2 of vacation leave 13 of the 30 to project, so the cap covers 30
    // + 3 - 13 = 20 days.
    EXPECT_THAT(run_with(payroll, {{"Agrup_Cpt_VC", "VAC"}, {"N_Var_Sys", 1}}), ContributesOn(2'000'000));
}

TEST(ProjectedMonth, RefundsTheMonthForLackOfARateOnlyWithVerDevol) {
    auto payroll = second_fortnight("LQ67T", 700'000, 800'000, 32'000).sql("UPDATE CPT SET TABLA = 'F'");
    EXPECT_THAT(run_with(payroll, basic_pay + Fields{{"Campo_2", "0990"}}), PaysNothing("0990"));
    // The month's 1,500,000 is below the fund's first range, so all 32,000 already charged comes
    // back. Concept 0990 is still set from the run before.
    EXPECT_THAT(run_with(payroll, {{"VerDevol", "S"}}), Pays("0990", 32'000));
}

TEST(ShortPolicies, SearchTheMonthInItsFirstPeriodOnlyWithBuscaMes) {
    for (const char* policy : {"LQ67T", "LQ081"}) {
        auto payroll = contributing(fortnightly_payroll(), policy).fixed("1010", 1'000'000, 120);
        payroll.paid("1010", "2024-04-10", 500'000).paid("2001", "2024-04-10", 15'000);
        EXPECT_THAT(run_with(payroll, basic_pay), Pays("2001", 40'000)) << policy;
        // The month's 1,500,000 owes 60,000, less the 15,000 already paid; without the key the
        // earlier movements are ignored.
        EXPECT_THAT(run_with(payroll, {{"BuscaMes", "S"}}), Pays("2001", 45'000)) << policy;
    }
}

TEST(ShortPolicies, SettleTheMonthAndRefundInTheirOwnWords) {
    const struct {
        const char* policy;
        const char* message;
    } cases[] = {{"LQ67T", "Devolucion Seguridad Social       -5,000"},
                 {"LQ067", "Devolucion Seguridad Social-5000"},
                 {"LQ081", "Devolucion Seguridad Social-5000"}};
    for (const auto& [policy, message] : cases) {
        SCOPED_TRACE(policy);
        // The month owes 4 % of 1,500,000, which is 60,000. Having paid 32,000 leaves 28,000 due,
        // and having paid 65,000 leaves 5,000 to refund: a message when no concept is named in
        // Campo_2, a movement when one is.
        EXPECT_THAT(run_with(second_fortnight(policy, 700'000, 800'000, 32'000), basic_pay), Pays("2001", 28'000));
        auto overpaid = second_fortnight(policy, 700'000, 800'000, 65'000);
        EXPECT_THAT(run_with(overpaid, basic_pay).messages, ElementsAre(message));
        EXPECT_THAT(run_with(overpaid, {{"Campo_2", "0990"}}), AllOf(Pays("0990", 5'000), PaysNothing("2001")));

        const Result paid_up = run_with(second_fortnight(policy, 700'000, 800'000, 60'000), basic_pay);
        // LQ67T leaves a message even when the balance is zero. The string_view makes this compare
        // text, not pointers.
        EXPECT_EQ(paid_up.messages.size(), std::string_view{policy} == "LQ67T" ? 1U : 0U);
    }
}

TEST(Refund, IsRestrictedForAVacationOnlyByTheTwoSimplestPolicies) {
    for (const auto& [policy, refunded] : {std::pair{"LQ67S", 5'000}, {"LQ67T", 5'000}, {"LQ067", 0}, {"LQ081", 0}}) {
        // The init-capture is needed because a structured binding cannot be captured by name
        // before C++20.
        const auto away = [policy = policy](double paid) {
            auto payroll = second_fortnight(policy, 700'000, 800'000, paid).keys("2001", basic_pay);
            payroll.sql("UPDATE CPT SET POL_RESTRIC = 'RTNNN' WHERE CONCEPTO = '2001'");
            return run_with(payroll.vacation("2024-04-10", "2024-05-10", {{"ESTADO", "2"}}), {{"Campo_2", "0990"}});
        };
        EXPECT_THAT(away(65'000), Pays("0990", refunded)) << policy;
        // The restriction holds back the 28,000 still due under all four policies; they differ
        // only in the refund above.
        EXPECT_THAT(away(32'000), PaysNothing("2001")) << policy;
    }
}

TEST(SimpleContribution, ProratesItsCapByCalendarDays) {
    const auto march = [] {
        auto payroll = contributing(monthly_payroll().period("2024", "03"), "LQ067").fixed("1010", 9'000'000);
        return payroll.set("VSY", {{"VAR_SYS_01", 6'000'000}});
    };
    // March has 31 days, so 6,000,000 becomes 6,000,000 * 31 / 30. TopeMax replaces that amount,
    // but caps nothing unless n_var_sys is given too.
    expect_bases(march, {{{{"n_var_sys", 1}}, 6'200'000},
                         {{{"n_var_sys", 1}, {"Pm2Ps1", "P"}}, 6'200'000},
                         {{{"n_var_sys", 1}, {"TopeMax", 3'000'000}}, 3'100'000},
                         {{{"TopeMax", 3'000'000}}, 9'000'000}});
    // The result is 70 % of 9,000,000, not the 6,345,000 that an exact 29.5 % reduction would
    // leave.
    EXPECT_THAT(run_with(integral(march()), {{"Vlr_1", 29.5}}), ContributesOn(6'300'000));
}

TEST(SimpleContribution, ValuesVacationDaysAsTheyWereLastPaid) {
    auto payroll =
        contributing(monthly_payroll(), "LQ067").fixed("1010", 1'600'000).vacation("2024-04-21", "2024-05-11");
    EXPECT_THAT(run_with(payroll, {{"Campo_1", "1101"}}), ContributesOn(1'600'000));
    // Each payment is 80 hours, or 10 days. The later one, 88,000 a day, values April's 10
    // vacation days, though it is entered first; the older 72,000 a day is passed over.
    payroll.paid("1101", "2023-07-31", 880'000, 80).paid("1101", "2022-12-31", 720'000, 80);
    EXPECT_THAT(payroll.run(), ContributesOn(2'480'000));
    // A payment in the period itself outranks the history: 160 hours give 100,000 a day, again for
    // 10 days.
    EXPECT_THAT(payroll.fixed("1101", 2'000'000, 160).run(), ContributesOn(2'600'000));
}

TEST(ByWageRange, SettlesTheMonthBeforeItsEndOnlyWhenAsked) {
    auto payroll = second_fortnight("LQ081", 700'000, 800'000, 20'000).set("CPR", {{"F_FIN", "2024-04-25"}});
    // The period ends on the 25th, so only its own 700,000 contributes. Asked to settle, it
    // charges 60,000 for the month less the 20,000 paid.
    EXPECT_THAT(payroll.run(), Pays("2001", 28'000));
    EXPECT_THAT(run_with(payroll, {{"Pm1Ps3", "T"}}), Pays("2001", 40'000));
}

TEST(ByWageRange, ProjectsCapsAndFloorsAFortnight) {
    const auto first = [](double pay) {
        return contributing(fortnightly_payroll(), "LQ081").fixed("1010", pay, 60).set("VSY", {{"VAR_SYS_01", 25}});
    };
    const Fields capped{{"N_Var_Sys", 1}, {"Pm1Ps1", "P"}};
    const Fields by_hours{{"Pm1Ps4", "H"}, {"Agrup_Cpt_BH", "SAL"}};
    // The cap is 25 minimum wages, 32,500,000 a month. A fortnight gets half; by hours, 60 hours
    // are 7.5 days and get a quarter.
    EXPECT_THAT(run_with(first(20'000'000), capped), ContributesOn(16'250'000));
    EXPECT_THAT(run_with(first(20'000'000), capped + by_hours), ContributesOn(8'125'000));
    // The floor is likewise halved, to 650,000.
    EXPECT_THAT(run_with(first(400'000), {{"Pm1Ps2", "M"}}), ContributesOn(650'000));
    EXPECT_THAT(run_with(first(400'000), {{"Pm1Ps4", "H"}}),
                AllOf(PaysNothing("2001"), Traces("Se requiere agrupacion de horas en BLH")));

    // Alone, 3,000,049 is under the 5,200,000 (4 minimum wages) where the fund starts. Projected
    // to twice that it falls in the 1 % range, but the rate applies to the fortnight's pay, and
    // the 0.49 is dropped.
    auto fund = first(3'000'049).sql("UPDATE CPT SET TABLA = 'F'");
    EXPECT_THAT(fund.run(), PaysNothing("2001"));
    EXPECT_THAT(run_with(fund, {{"Pm1Ps1", "P"}}), Pays("2001", 30'000));
}

}  // namespace
}  // namespace kavro::test
