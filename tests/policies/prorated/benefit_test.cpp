/*
 * Checks what the concept "LQ010" pays from the amount a template row holds for the concept under
 * test. Helpers build a payroll whose template "P2" pays 300,000, the tests change its keys, dates
 * or salary rows, and the amounts and traces of the run are compared with those expected. Tables
 * given to expect_each call their builder again for each case, so no key carries over from one
 * case to the next. Where a test runs one payroll twice, the second run keeps what was set before
 * the first, so the order of statements matters. In a month of 30 days, a day is worth 10,000.
 */
#include "cases.hpp"

namespace kavro::test {
namespace {

// 300,000 a period in template "P2".
Payroll benefit(Payroll payroll = monthly_payroll()) {
    return payroll.concept_(tested, "LQ010")
        .row("EMPB", {{"CNSEMPB", "P2"}})
        .row("EMPC", {{"CNSEMPB", "P2"}, {"CONCEPTO", tested}, {"VALOR", 300'000}});
}

// 2,400,000 is 60 % of a pay of 4,000,000.
Payroll flexible(Payroll payroll = monthly_payroll()) {
    return benefit(payroll).set("HSL", {{"TPSALARIO", "F"}, {"CNSEMPB", "P2"}, {"PORCDESAL", 60}});
}

TEST(Benefit, ComesFromTheLastTemplateUnlessTheSalaryNamesOne) {
    const auto two_templates = [] {
        return benefit()
            .row("EMPB", {{"CNSEMPB", "P1"}})
            .row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", tested}, {"VALOR", 100'000}});
    };
    // P1 is inserted after P2, yet P2 pays: the last template is not the last row inserted.
    EXPECT_THAT(two_templates().run(), Pays(tested, 300'000));
    EXPECT_THAT(two_templates().set("HSL", {{"TPSALARIO", "F"}, {"CNSEMPB", "P1"}}).run(),
                AllOf(Pays(tested, 100'000), Traces("Flexible Sin % DESALARIZACION")));
    EXPECT_THAT(two_templates().set("HSL", {{"TPSALARIO", "N"}}).run(), PaysNothing(tested));
}

TEST(Benefit, IsProratedByDaysOrHours) {
    expect_each(
        [] {
            // The 20 hours of absence cost two whole days (280,000), and the three days of
            // incapacity bring the total to five (250,000). By hours, 96 of 240 give 120,000. The
            // month review adds the 168 paid before, and 264 hours give 330,000 unless TopeHrs
            // holds them to 240.
            return benefit(with_basic_pay(monthly_payroll(), 960'000, 96))
                .absence("2024-04-02", 20)
                .incapacity("2024-04-09", "2024-04-11")
                .paid("1001", "2024-04-01", 0, 168);
        },
        {{{{"RestAusIncVac", "S"}, {"TipoDiasRest", "A"}}, 280'000},
         {{{"RestAusIncVac", "S"}, {"TipoDiasRest", "T"}}, 250'000},
         {{{"RestAusIncVac", "S"}, {"TipoDiasRest", "AV"}}, 300'000},
         {{{"RestAusIncVac", "S"}, {"TpOrdinario", "DH"}}, 0},
         {{{"Agrup_Cpt_BH", "BAS"}}, 120'000},
         {{{"Agrup_Cpt_BH", "BAS"}, {"Revisames", "M"}}, 330'000},
         {{{"Agrup_Cpt_BH", "BAS"}, {"Revisames", "M"}, {"TopeHrs", "S"}}, 300'000},
         {{{"TpVlrEMPC", "P"}}, 0}});
}

TEST(Benefit, SubtractsOnlyThePeriodsAbsencesEvenUnderTheMonthReview) {
    // A day is 20,000. The two days missed in the first fortnight are not subtracted again.
    auto payroll = benefit(second_fortnight()).absence("2024-04-02", 16).absence("2024-04-16", 24);
    // The 24 hours from the 16th are three days, so 300,000 - 60,000 = 240,000. Taking off the
    // earlier two days as well would leave 200,000.
    payroll.keys({{"RestAusIncVac", "S"}, {"TipoDiasRest", "A"}, {"Revisames", "M"}});
    EXPECT_THAT(payroll.run(), Pays(tested, 240'000));
}

TEST(Benefit, PaysNeitherTheDaysBeforeTheEntryNorThoseFromTheRetirement) {
    const std::initializer_list<Fields> controls{{{"RestAusIncVac", "S"}, {"Ctl_Ing", "A"}}, {{"Ctl_Ing", "S"}}};
    for (const Fields& control : controls) {
        // The 11th to the 25th are 15 days, because the retirement day itself is not paid.
        EXPECT_THAT(benefit().keys(control).hired("2024-04-11").set("EMP", {{"F_RETIRO", "2024-04-26"}}).run(),
                    Pays(tested, 150'000));
        // An entry on 21 March that has never been paid brings ten days of March, up to the 30th,
        // on top of April: 100,000 + 300,000.
        EXPECT_THAT(newly_hired(benefit().keys(control), "2024-03-21").run(), Pays(tested, 400'000));
    }
}

// A day of a fortnight's 150,000 is 10,000: a leaver on 25 April is paid the 9 days from the 16th to the 24th. A month
// of 230 hours of 8 still has 30 days: a leaver on 30 April is paid 29 of them, not more than the whole month.
TEST(Benefit, PricesADayOfTheEntryControlAsADayOfThePeriod) {
    auto payroll =
        benefit(second_fortnight()).set("EMPC", {{"VALOR", 150'000}}).set("EMP", {{"F_RETIRO", "2024-04-25"}});
    EXPECT_THAT(payroll.key("Ctl_Ing", "S").run(), Pays(tested, 90'000));
    // 230 / 8 is 28.75 days. A day priced by that divisor would be about 10,435, and 29 of them
    // would pass 300,000.
    auto shorter_month = benefit().set("TNM", {{"HORS_POR_MES", 230}}).set("EMP", {{"F_RETIRO", "2024-04-30"}});
    EXPECT_THAT(shorter_month.key("Ctl_Ing", "S").run(), Pays(tested, 290'000));
}

TEST(Benefit, SplitsAMonthlyAmountInTwoFortnightsInFebruaryToo) {
    EXPECT_THAT(benefit(fortnightly_payroll().period("2023", "02")).key("TpVlrFijo", "M").run(), Pays(tested, 150'000));
}

TEST(Benefit, SplitsAtASalaryChangeBetweenTheTwoTemplates) {
    auto payroll = benefit().set("HSL", {{"TPSALARIO", "F"}, {"CNSEMPB", "P1"}, {"PORCDESAL", 100}});
    // The raise has to come before the UPDATE, which finds the new salary row by its amount. P2
    // then pays 20 of 30 days, 200,000. P1 holds its 150,000 under "1199", so its ten days add
    // 50,000 only once CptEMPC names that concept.
    payroll.raise("2024-04-11", 3'000'000)
        .sql("UPDATE HSL SET TPSALARIO = 'F', CNSEMPB = 'P2', PORCDESAL = 100 WHERE SALARIO = 3000000")
        .row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", "1199"}, {"VALOR", 150'000}});
    EXPECT_THAT(payroll.run(), AllOf(Pays(tested, 200'000), Traces("pantilla anterior no encontrada")));
    EXPECT_THAT(payroll.key("CptEMPC", "1199").run(), Pays(tested, 250'000));
}

TEST(Benefit, IsCalculatedOnTheFlexiblePartOfTheSalary) {
    expect_each(
        [] {
            // Two wages are 2,600,000, which leaves 200,000 above the salary of 2,400,000: 12 % of
            // that for 27 of 30 days is 21,600. The cap of 25 wages is far above the pay of
            // 4,000,000 and cuts nothing.
            return flexible()
                .set("EMPC", {{"CALCULADO", "1"}})
                .absence("2024-04-02", 24)
                .keys({{"SalariosTope", "Legal"}, {"NSalTope", 25}, {"TpPorc", "V"}, {"PorcSS", 12}});
        },
        {{{}, 172'800},  // 12 % of 1,600,000, for 27 days
         {{{"TipoDiasRest", "A"}}, 172'800},
         {{{"TpPorc", ""}}, 1'440'000},
         {{{"NSalTope", 2}}, 21'600},
         {{{"MnjSalario", "70"}}, 103'680},
         {{{"SalariosTope", ""}}, 0}});
}

TEST(Benefit, GivesWayToTheEqualityFactor) {
    auto payroll = flexible().keys({{"AplicFactIgu", "S"}, {"Factor", "2000000000"}});
    EXPECT_THAT(payroll.run(), Pays(tested, 320'000));
    // The second run still has the factor's keys. Its 240,000 is the 320,000 of the first run less
    // 25 %.
    payroll.set("VSY", {{"REL_SALIN", "SI"}}).set("EMP", {{"REL_LABORAL", "SI"}, {"FACT_PREST", 25}});
    EXPECT_THAT(payroll.key("Fact_Pres", "S").run(), Pays(tested, 240'000));
}

TEST(Benefit, PaysAnIndicatorFromItsLeastFulfilment) {
    // 900,000 of the 1,000,000 aimed at is 90 %, above the least of 80: half of 2,400,000 is
    // 1,200,000, and 90 % of it is 1,080,000. 70 % falls short and pays nothing, not a smaller
    // share.
    for (const auto& [achieved, value] : {std::pair{900'000, 1'080'000}, {700'000, 0}}) {
        auto payroll = benefit().set("HSL", {{"TPSALARIO", "I"}, {"CNSEMPB", "P2"}, {"PORCDESAL", 80}});
        payroll.set("EMPC", {{"VALOR", 50}, {"VALORLIQ", 1'000'000}}).novelty(tested, 0, achieved);
        EXPECT_THAT(payroll.run(), Pays(tested, value));
    }
}

TEST(Benefit, CountsReportedAndInformedValuesOnce) {
    // Without keys the reported 10 replaces the template's amount and the informed 1,000 is added.
    // MnjNovRep takes the 10 as a percentage of 301,000, or with TpReportado "V" as an amount on
    // top of it.
    expect_each([] { return benefit().novelty(tested, 0, 10).informed(tested, 0, 1'000); },
                {{{}, 1'010},
                 {{{"MnjNovRep", "S"}}, 30'100},
                 {{{"MnjNovRep", "S"}, {"TpReportado", "V"}}, 301'010},
                 {{{"MnjNovRep", "S"}, {"Npag", "S"}}, 1'010}});
}

TEST(Benefit, BecomesTaxableFromTheCapUpward) {
    auto payroll = benefit().keys(
        {{"MnjTope", "G"}, {"TpTope", "S"}, {"CptGrabado", "1299"}, {"SalariosTope", "Legal"}, {"NSalTope", 2}});
    EXPECT_THAT(payroll.run(), AllOf(Pays(tested, 300'000), PaysNothing("1299")));
    // The salary is exactly two wages. Reaching the cap is enough to move the payment to "1299",
    // while the cap of the extended allowance still admits an equal salary.
    EXPECT_THAT(payroll.salary(2'600'000).run(), AllOf(PaysNothing(tested), Pays("1299", 300'000)));
}

TEST(Benefit, ComparesAGroupingOrTheSalaryPartWithTheCap) {
    expect_each(
        [] {
            // The basic pay is set equal to the company's cap of 2,000,000, so comparing the
            // grouping "BAS" already takes the payment away from the tested concept.
            return benefit(with_basic_pay(monthly_payroll(), 2'000'000, 0))
                .set("VSY", {{"REL_SALIN", "SI"}, {"PORC_SAL_INT", 30}, {"SAL_MIN_EMPR", 2'000'000}})
                .set("EMP", {{"REL_LABORAL", "SI"}})
                .keys({{"MnjTope", "G"}, {"CptGrabado", "1299"}, {"SalariosTope", "Empresa"}});
        },
        {{{}, 300'000},
         {{{"AgrSalario", "BAS"}}, 0},
         {{{"TpTope", "S"}}, 0},
         {{{"TpTope", "S"}, {"FACT_PRES", "D"}}, 300'000}});
}

TEST(Benefit, KeepsItsOwnEntryControlOnceItIsTaxable) {
    // The 20 days from the 11th to the 30th must still be counted when the amount is posted under
    // "1299".
    auto payroll = benefit().hired("2024-04-11").keys({{"MnjTope", "G"}, {"CptGrabado", "1299"}, {"Ctl_Ing", "S"}});
    EXPECT_THAT(payroll.run(), Pays("1299", 200'000));
}

TEST(Benefit, AddsThe31stForWhoLeavesOnVacation) {
    const auto leaving = [](const char* month, const char* day) {
        return benefit(with_basic_pay(monthly_payroll().period("2024", month), 600'000, 0))
            .vacation(day, "2024-08-10")
            .keys({{"MnjDia31", "C"}, {"CptDia31", "1231"}, {"AgrDia31", "BAS"}});
    };
    // "C" posts a day of the benefit apart, 300,000 / 30. "A" adds to the benefit a day of the
    // basic pay, 600,000 / 30. June has no 31st to pay.
    EXPECT_THAT(leaving("07", "2024-07-20").run(), AllOf(Pays(tested, 300'000), Pays("1231", 10'000)));
    EXPECT_THAT(leaving("07", "2024-07-20").key("MnjDia31", "A").run(), Pays(tested, 320'000));
    EXPECT_THAT(leaving("06", "2024-06-20").run(), PaysNothing("1231"));

    // A day of a fortnight's 300,000 and of its basic pay of 300,000 is a fifteenth of each.
    auto fortnight = benefit(with_basic_pay(fortnightly_payroll().period("2024", "07", "02"), 300'000, 0))
                         .vacation("2024-07-20", "2024-08-10")
                         .keys({{"MnjDia31", "C"}, {"CptDia31", "1231"}, {"AgrDia31", "BAS"}});
    EXPECT_THAT(fortnight.run(), AllOf(Pays(tested, 300'000), Pays("1231", 20'000)));
    EXPECT_THAT(fortnight.key("MnjDia31", "A").run(), Pays(tested, 320'000));
}

TEST(Benefit, WhoseRowConditionerFailsIsPaidOnlyAroundAVacation) {
    expect_each(
        [] {
            return benefit().set("EMPC", {{"COND_PER", 2}}).vacation("2024-04-20", "2024-05-10");
        },
        {{{}, 0}, {{{"RestVac", "I"}}, 300'000}, {{{"RestVac", "E"}}, 0}, {{{"RestVac", "I"}, {"Revisames", "M"}}, 0}});
}

TEST(Benefit, PostsWhatExceedsTheFirstCyclesAverageApart) {
    auto payroll = benefit().parameter("Liq:MnjPromarit", "S");
    payroll.keys({{"RftePromedio", "S"}, {"CptGrabado", "1299"}, {"RftePromResto", "R"}});
    // Rows added from here on belong to E2, whose template pays 100,000. The average of 300,000
    // and 100,000 is 200,000, and E1's excess goes to "1299".
    payroll.employee("E2").row("EMPB", {{"CNSEMPB", "P1"}});
    payroll.row("EMPC", {{"CNSEMPB", "P1"}, {"CONCEPTO", tested}, {"VALOR", 100'000}});
    EXPECT_THAT(payroll.run().of("E1"), AllOf(Pays(tested, 200'000), Pays("1299", 100'000)));
}

}  // namespace
}  // namespace kavro::test
