// April 2024 has 26 ordinary days, and Sundays on the 7th, 14th, 21st and 28th.

#include "policies/novelty/key_cases.hpp"

namespace kavro::test {
namespace {

// 104 hours worked, at 15,000.
Payroll with_base() { return monthly_payroll().fixed("1001", 1'560'000, 104).grouping("BAS", {"1001"}); }

// The average is 1,560,000 / 104 = 15,000 an hour, against 10,000 from the salary, so the value of
// a result shows which rate was used.
Payroll rest_pay() {
    return with_base()
        .concept_("1020", "LQ029")
        .keys({{"Pm2Ps2", "D"}, {"Agrup_Cpt_BA", "BAS"}, {"Agrup_Cpt_AC", "BAS"}});
}

// Pays Sundays and holidays at the salary's 10,000 an hour unless a key brings in the average.
Payroll proportional_rest_pay() { return with_base().concept_("1020", "LQ29N").keys({{"Dia_D", "D"}, {"Dia_F", "F"}}); }

// Four Sundays are 32 hours, 480,000 at the average. Without a grouping for the average nothing is
// paid, unless Pm2Ps1 "B" falls back on the salary, 320,000.
TEST(RestPay, PaysTheRestDaysAtTheAverage) {
    expect_each(rest_pay, {{{}, 480'000, 32},
                           {{{"Agrup_Cpt_BA", ""}}},
                           {{{"Agrup_Cpt_BA", ""}, {"Pm2Ps1", "B"}}, 320'000, 32},
                           {{{"LiqDef", "D"}}},
                           {{{"Pm2Ps3", "F"}}}});
    // A vacation over the whole month cancels even reported hours.
    EXPECT_THAT(rest_pay().vacation("2024-04-01", "2024-05-02").novelty("1020", 8, 100).run(), PaysNothing("1020"));
}

TEST(RestPay, TakesOffTimeNotWorked) {
    // Two days of absence in different weeks cost one rest day here, not two: 32 - 8 = 24.
    EXPECT_THAT(rest_pay().absence("2024-04-03", 8).absence("2024-04-10", 8).run(), Pays("1020", 360'000, hours(24)));
    // The two holidays give 16 hours, and all 12 hours of the absence come off them, more than the
    // 8 of the 10th itself.
    EXPECT_THAT(
        rest_pay().key("Pm2Ps2", "F").holiday("2024-04-10").holiday("2024-04-11").absence("2024-04-10", 12).run(),
        Pays("1020", 60'000, hours(4)));
    // Half of the 208 hours and one Sunday are missing: 4 x 0.5 + 1 = 3 days stay, and one comes off the hours.
    expect_each([] { return rest_pay().incapacity("2024-04-13", "2024-04-15").key("Agrup_Cpt_AH", "BAS"); },
                {{{}, 360'000, 24}, {{{"Pm2Ps4", "T"}}, 360'000, 16}});
    // So long an absence, 168 hours, uses up all the rest pay, and 1021 records 8 hours without
    // value.
    EXPECT_THAT(rest_pay().keys({{"Pm2Ps4", "S"}, {"Campo_1", "1021"}}).absence("2024-04-02", 8 * 21).run(),
                AllOf(PaysNothing("1020"), Pays("1021", 0, hours(8))));
}

// The vacation covers one Sunday, the 14th. Calculated rest days ignore it; with "R" it comes off
// the reported hours, 24 - 8 = 16, and "S" keeps them whole.
TEST(RestPay, VacationsComeOffReportedHoursOnly) {
    const auto away = [] { return rest_pay().vacation("2024-04-12", "2024-04-16"); };
    EXPECT_THAT(away().run(), Pays("1020", 480'000, hours(32)));
    expect_each([&] { return away().novelty("1020", 24, 0); },
                {{{}}, {{{"Pm2Ps3", "S"}}, 360'000, 24}, {{{"Pm2Ps3", "R"}}, 240'000, 16}});
}

// The Sundays of 18 and 25 February fall after the contract expires and are not paid: 2 x 8 x
// 10,000.
TEST(RestPolicies, StopAtAContractThatExpiresInFebruary) {
    auto payroll = monthly_payroll()
                       .period("2024", "02")
                       .concept_("1019", "LQ030")
                       .concept_("1020", "LQ29N")
                       .key("Dia_D", "D")
                       .concept_("1021", "LQ029")
                       .keys({{"Pm2Ps2", "D"}, {"Pm2Ps1", "B"}})
                       .parameter("liq:CtlVcmtCtr", "S")
                       .set("EMP", {{"F_VCMT_CONTR", "2024-02-15"}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1020", 160'000), Pays("1021", 160'000)));  // the 4th and the 11th
}

// DiasVac adds 5 May, the only Sunday between the end of April and the departure on the 10th, so
// 32 hours become 40.
TEST(RestPolicies, PayAheadUpToADeparture) {
    expect_each([] { return leaving_in_may(rest_pay()); }, {{{}, 480'000, 32}, {{{"DiasVac", "S"}}, 600'000, 40}});
    EXPECT_THAT(leaving_in_may(proportional_rest_pay()).key("DiasVac", "S").run(), Pays("1020", 400'000, hours(40)));
}

// Four Sundays and the holiday make 40 hours. Rev_Retiro drops the 24th and the 28th but keeps the
// 21st, the day of retirement itself.
TEST(ProportionalRestPay, MayStopAtARetirement) {
    expect_each([] { return retired(proportional_rest_pay(), "2024-04-21").holiday("2024-04-24"); },
                {{{}, 400'000, 40}, {{{"Rev_Retiro", "S"}}, 240'000, 24}});
}

// Four Sundays and one holiday are 40 hours. The default takes off 12 for the absence, 8 for the
// forfeited Sunday and 8 for the incapacity, which leaves 12.
TEST(ProportionalRestPay, CountsHolidaysAndSundays) {
    // The absence takes a day and a half from Sunday 7, and forfeits a Sunday. The incapacity takes Sunday 21.
    expect_each(
        [] {
            return proportional_rest_pay()
                .holiday("2024-04-08")
                .absence("2024-04-07", 12)
                .incapacity("2024-04-21", "2024-04-22");
        },
        {{{}, 120'000, 12},
         {{{"TipRestar", "A"}}, 280'000, 28},
         {{{"TipRestar", "I"}}, 240'000, 24},
         {{{"PagIncap", "S"}}, 280'000, 28},
         {{{"Rstbas", "S"}, {"FctCpt", 1500}, {"FctHora", 8000}}, 600'000, 5},
         {{{"Rstbas", "S"}, {"CtlDias", "T"}, {"AgrupCtlDias", "BAS"}, {"DiasCtlHrs", 192}}, 160'000, 16}});
    expect_each(
        [] {
            // Each vacation covers one Sunday, the 7th and the 21st, and they are taken off only
            // with TipRestar "V".
            return proportional_rest_pay().vacation("2024-04-06", "2024-04-09").vacation("2024-04-20", "2024-04-23");
        },
        {{{}, 320'000, 32}, {{{"TipRestar", "V"}}, 160'000, 16}});
    // This parameter cancels the whole payment, not just the Sunday within the vacation.
    EXPECT_THAT(proportional_rest_pay().vacation("2024-04-06", "2024-04-09").parameter("Liq:VerificaVac", "S").run(),
                PaysNothing("1020"));
}

// The four Sundays are prorated by the 104 hours worked. "S" divides by 240, 32 x 104 / 240 =
// 13.8667, and "BL" by the 208 hours of 26 ordinary days, which gives 16. A grouping with no hours
// pays nothing, while an empty AgrupProp switches proration off.
TEST(ProportionalRestPay, AveragesSubtractsAndProrates) {
    expect_each(
        [] {
            return proportional_rest_pay().keys({{"AgrupProp", "BAS"}, {"Agrup_Cpt_BH", "BAS"}});
        },
        {{{{"Promedio", "P"}, {"Agrup_Cpt_BA", "BAS"}}, 480'000, 32},
         {{{"Promedio", "P"}, {"Ajusta_BAS", "S"}}, 320'000, 32},
         {{{"Proporcional", "S"}}, 138'666.667, 13.8667},
         {{{"Proporcional", "BL"}}, 160'000, 16},
         {{{"Proporcional", "ON"}}, 160'000, 16},
         {{{"Proporcional", "HL"}, {"Tomar31", "S"}}, 160'000, 16},
         {{{"Proporcional", "BL"}, {"AgrupProp", "NONE"}}},
         {{{"Proporcional", "BL"}, {"AgrupProp", ""}}, 320'000, 32},
         {{{"TipoResta", "T"}, {"Agrup_Rsta", "BAS"}}}});
    // BAS now holds 104 + 116 = 220 hours, and only 20 are left up to 240. The other 12 of the 32
    // rest hours go to 1021 without value.
    auto capped = proportional_rest_pay()
                      .keys({{"TipoResta", "VSY"}, {"CptNoPag", "1021"}})
                      .set("VSY", {{"AGR_CP_B", "BAS"}})
                      .novelty("1001", 116, 1);
    EXPECT_THAT(capped.run(), AllOf(Pays("1020", 200'000, hours(20)), Pays("1021", 0, hours(12))));
}

// Both cases take 8 hours off 32. The default subtracts the 120,000 actually paid, and "P" values
// the remaining 24 hours at 10,000.
TEST(ProportionalRestPay, SubtractsAGroupingByItsHoursOrItsValue) {
    expect_each(
        [] {
            auto payroll = monthly_payroll().fixed("1002", 120'000, 8).grouping("DOM", {"1002"});
            return payroll.concept_("1020", "LQ29N").keys({{"Dia_D", "D"}, {"Agrup_Rsta", "DOM"}});
        },
        {{{}, 200'000, 24}, {{{"TipoResta", "P"}}, 240'000, 24}});
}

// The two Sundays are 16 hours, multiplied by 60 and divided by 120 for the fortnight, 240 for the
// month, or 128 when the 31st adds a day: 8, 4 and 7.5.
TEST(ProportionalRestPay, ProratesOverThePeriodTheMonthOrA31stDay) {
    // 60 hours worked, and the Sundays of 19 and 26 May.
    expect_each(
        [] {
            auto payroll =
                fortnightly_payroll().period("2024", "05", "02").fixed("1001", 600'000, 60).grouping("BAS", {"1001"});
            return payroll.concept_("1020", "LQ29N")
                .keys({{"Dia_D", "D"}, {"Proporcional", "AH"}, {"AgrupProp", "BAS"}});
        },
        {{{}, 80'000, 8}, {{{"TipHrs", "M"}}, 40'000, 4}, {{{"Tomar31", "S"}}, 75'000, 7.5}});
}

// Reported hours replace the calculated ones. AgrRestarRep takes off the 104 of BAS and leaves 6.
// "R" adds the 32 calculated hours to the 110, but values only those 32.
TEST(ProportionalRestPay, HandlesReportedHours) {
    expect_each([] { return proportional_rest_pay().novelty("1020", 110, 0); }, {{{}, 1'100'000, 110},
                                                                                 {{{"AgrRestarRep", "BAS"}}, 60'000, 6},
                                                                                 {{{"ManejoRep", "R"}}, 320'000, 142},
                                                                                 {{{"MnjNovRep", "S"}}}});
}

// Names group G without putting the employee in it; a test that needs a member adds the OGR row.
Payroll value_per_day() {
    return with_base()
        .concept_("1020", "LQ031", {{"VALOR", 300}, {"AGRUP_TRAB", "G"}, {"DATO", "1"}})
        .key("TpOrdinario", "P");
}

// The member misses 6 ordinary days, or 8 with the Sundays of 7 and 21 April. The default pays 300
// x 24 / 30 = 240, counting Sundays gives 300 x 22 / 30 = 220, and an empty TpOrdinario uses
// ordinary days throughout, 300 x 20 / 26.
TEST(ValuePerDay, PaysTheDaysThatTheEmployeeHad) {
    const auto member = [] {
        return value_per_day().row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "G"}, {"DATO", "1"}});
    };
    expect_each(value_per_day, {{{}}, {{{"Pm1Ps1", "X"}}, 8'700}});
    expect_each(
        [&] {
            return member()
                .absence("2024-04-02", 16)
                .incapacity("2024-04-06", "2024-04-08")
                .vacation("2024-04-20", "2024-04-23");
        },
        {{{}, 240},
         {{{"TiposdeDias", "HD"}, {"ResVacTipDias", "HD"}}, 220},
         {{{"TpOrdinario", "V"}, {"N_Var_Per", 1}}, 240},
         {{{"TpOrdinario", ""}}, 230.769},
         {{{"Pm1Ps1", "X"}}},
         {{{"Npag", "S"}}}});
    EXPECT_THAT(member().hired("2024-04-10").absence("2024-04-15", 16).run(), Pays("1020", 210));
    // Without a group of employees the policy leaves a message in the trace.
    EXPECT_THAT(monthly_payroll().concept_("1020", "LQ031", {{"VALOR", 300}}).run(),
                Traces("Indique agrupacion de empleados 1020"));
}

// The variable holds 3 days: 3 x 80,000 from the salary, or 1,560,000 x 3 / 30 = 156,000 from BAS.
// The adjustment takes the 700 paid on 30 March and not the 50 of the 31st.
TEST(ValuePerDay, PaysAVariableAmount) {
    expect_each(
        [] {
            return value_per_day()
                .keys({{"Pm1Ps1", "V"}, {"N_Var_Per", 1}})
                .set("CPR", {{"VAR_PER_01", 3}})
                .paid("1001", "2024-03-30", 700)
                .paid("1001", "2024-03-31", 50);
        },
        {{{{"TipoSal", "B"}}, 240'000},
         {{{"AgrupBasico", "BAS"}}, 156'000},
         {{{"TipoAjuste", "A"}, {"AgrupAjuste", "BAS"}}, 700}});
}

}  // namespace
}  // namespace kavro::test
