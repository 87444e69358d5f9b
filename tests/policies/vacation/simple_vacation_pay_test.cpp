/*
 * Runs small payrolls through policies that pay vacations and money days, and compares value and
 * hours with sums built on a day of 80,000 and eight hours. A helper or lambda sets up the
 * employee, his vacation rows and the concept; a test then changes keys or table rows, and the
 * matchers read what run() returns. Case tables go through expect_pays, which calls the lambda
 * anew for each case, so the keys of one case cannot reach the next.
 */
#include "vacation_fixture.hpp"

namespace kavro::test {
namespace {

// The second date is the day of the return and is not paid: 8 to 22 April is 15 days, 120 hours.
Payroll on_vacation(std::string_view policy, const Fields& cpt = {}) {
    return company().concept_("1100", policy, cpt).vacation("2024-04-08", "2024-04-23");
}

TEST(PayAtCurrentSalary, PaysTheCalendarDaysWithTheirFactors) {
    EXPECT_THAT(on_vacation("LQ005").run(), Pays("1100", 1'200'000, hours(120)));
    EXPECT_THAT(on_vacation("LQ005").set("EMP", {{"JORNADA", "M"}}).run(), Pays("1100", 600'000, hours(60)));
    // The employee's own factor goes on top: 1,200,000 x 1.40. Without it, the 30 in the VSY row
    // is not used instead, so the next result stays at 1,200,000.
    EXPECT_THAT(on_vacation("LQ005").set("EMP", {{"REL_LABORAL", "SI"}, {"FACT_PREST", 40}}).run(),
                Pays("1100", 1'680'000));
    EXPECT_THAT(on_vacation("LQ005").set("EMP", {{"REL_LABORAL", "SI"}}).run(), Pays("1100", 1'200'000));
    EXPECT_THAT(on_vacation("LQ005").set("VAC", {{"ESTADO", "2"}}).run(), PaysNothing("1100"));

    // FACTOR multiplies and Divisor divides: 1,200,000 x 2 / 4.
    auto grouped = on_vacation("LQ005", {{"AGRUP_TRAB", "PLANTA"}, {"DATO", "A"}, {"FACTOR", 2}}).key("Divisor", 4);
    EXPECT_THAT(grouped.row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "PLANTA"}, {"DATO", "A"}}).run(),
                Pays("1100", 600'000));
}

TEST(PayAtCurrentSalary, AddsTheMoneyDaysOfSeveralSegmentsOnce) {
    auto payroll = with_money_days(company(), 5).concept_("1100", "LQ005").key("PagVacDinero", "S");
    payroll.vacation("2024-03-25", "2024-04-03", {{"ESTADO", "2"}, {"IND_DINERO", "1"}});
    payroll.vacation("2024-04-04", "2024-04-06", {{"ESTADO", "2"}, {"IND_DINERO", "1"}});
    payroll.vacation("2024-04-20", "2024-04-30");
    // This bonus is paid only while the money flag stands, which the last segment lacks.
    payroll.concept_("1110", "LQ035")
        .keys({{"PagDin", "D"}, {"Tp_Prima", "V"}, {"Dias_Prima", 1'000}, {"SinPromedio", "S"}});
    payroll.concept_("1111", "LQ006").keys({{"Tp_Prima", "V"}, {"Dias_Prima", 500}});
    // Ten days of the last segment and five money days make 15. The two segments in state "2" add
    // no time and do not repeat the money.
    EXPECT_THAT(payroll.run(), AllOf(Pays("1100", 1'200'000, hours(120)), Pays("1110", 1'000), PaysNothing("1111")));
    EXPECT_THAT(payroll.keys("1100", {{"PagPriDinero", "S"}}).run(), Pays("1111", 500));
}

TEST(MoneyDays, ValuesEveryRowFlaggedAsMoneyWhateverItsState) {
    const auto payroll = [] {
        return with_a_year_paid(with_money_days(with_money_days(company(), 5), 10, 2023))
            .set("VAC", {{"ESTADO", "3"}})
            .concept_("1100", "LQ058");
    };
    // Fifteen days in money are 120 hours. VAR adds 2,880,000 / (360 x 8) = 1,000 to the hour of
    // 10,000; an average asked for without a grouping pays nothing.
    expect_pays(payroll,
                {
                    {{}, 1'200'000, 120},
                    {{{"Agrup_Cpt_AC", "VAR"}}, 1'320'000},
                    {{{"Agrup_Cpt_AC", "VAR"}, {"Dias", 59}, {"Calendario", "J"}}, 1'320'000},  // 480,000 / (60 x 8)
                    {{{"Promedio", "S"}, {"Agrup_Cpt_AC", "SAL"}, {"Agrup_Cpt_AH", "VAR"}}, 1'320'000},
                    {{{"Promedio", "S"}, {"Agrup_Cpt_AC", "SAL"}, {"TipoPromedio", "f"}}, 1'540'000},
                    {{{"Promedio", "S"}, {"Agrup_Cpt_AC", "SAL"}, {"Por_Exceso", 2'500}}, 1'620'000},
                    {{{"Promedio", "S"}}, 0},
                });
    EXPECT_THAT(payroll().set("EMP", {{"REL_LABORAL", "SI"}}).key("Fact_Pres", "S").run(), Pays("1100", 1'560'000));
}

TEST(PayWithSavings, AddsAnHourlyAverageOrThePrestationalFactor) {
    const auto payroll = [] {
        return with_a_year_paid(on_vacation("LQ051")).keys({{"Agrup_Cpt_AC", "VAR"}, {"Vlr_1", 360}});
    };
    // A window of ten days picks up the payment of 28 March only with Pm1Ps3 "P", which brings the
    // hour to 13,000. Pm1Ps2 "D" asks for money days, and there are none here.
    expect_pays(payroll, {
                             {{}, 1'320'000, 120},
                             {{{"Vlr_1", 0}}, 1'200'000},
                             {{{"Vlr_1", 10}}, 1'200'000},
                             {{{"Vlr_1", 10}, {"Pm1Ps3", "P"}}, 1'560'000},  // 240,000 of 28 March over 80 hours
                             {{{"Pm1Ps2", "D"}}, 0},
                         });
    expect_pays([&] { return with_money_days(payroll(), 5); }, {{{{"Pm1Ps2", "D"}}, 440'000, 40}});
    expect_pays(
        [&] {
            return payroll().set("EMP", {{"REL_LABORAL", "SI"}, {"FACT_PREST", 30}, {"REL_SINDICAL", "U"}});
        },
        {{{}, 1'560'000}, {{{"SinFacPres", "S"}}, 1'200'000}, {{{"Pm1Ps1", "R"}}, 0}});
}

TEST(PayWithSavings, AddsUpTheSegmentsThatLeaveOrTheirMoneyDays) {
    const auto payroll = [] {
        return company()
            .concept_("1100", "LQ051")
            .vacation("2024-03-25", "2024-04-03", {{"ESTADO", "2"}})
            .vacation("2024-04-08", "2024-04-13", {{"IND_DINERO", "1"}, {"DIAS_DIN", 2}})
            .vacation("2024-04-20", "2024-04-30", {{"IND_DINERO", "1"}, {"DIAS_DIN", 4}});
    };
    // Time is 5 + 10 days, without the segment in state "2"; money is 2 + 4 days.
    expect_pays(payroll, {{{}, 1'200'000, 120}, {{{"Pm1Ps2", "D"}}, 480'000, 48}});
}

TEST(PayWithSavings, CompletesFebruary) {
    auto payroll = company()
                       .period("2023", "02")
                       .concept_("1100", "LQ051")
                       .key("MnjFeb", "S")
                       .vacation("2023-02-20", "2023-03-06");
    // Nine days of February and five of March are 14; a February completed to 30 days adds two.
    EXPECT_THAT(payroll.run(), Pays("1100", 1'280'000, hours(128)));
}

TEST(PayWithSavings, RefundsTheFundOnlyWithAComputedVacation) {
    const auto saver = [] {
        return with_savings(on_vacation("LQ051", {{"FACTOR", 12}})).keys({{"Campo_1", "2200"}, {"Campo_2", "1151"}});
    };
    // Interest is 12 percent of 1,000,000 for 180 of 360 days.
    EXPECT_THAT(saver().run(), AllOf(Pays("1150", 1'000'000, hours(0)), Pays("1151", 60'000)));
    // Forty months on deposit still earn one year's 12 percent.
    EXPECT_THAT(saver().set("AHE", {{"F_DEPOSITO", "2021-01-01"}}).run(), Pays("1151", 120'000));
    EXPECT_THAT(saver().novelty("1100", 8, 100).run(), AllOf(Pays("1100", 100), PaysNothing("1150")));
}

}  // namespace
}  // namespace kavro::test
