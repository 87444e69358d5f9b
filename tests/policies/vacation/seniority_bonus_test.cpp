/*
 * Runs whole payrolls under policy LQ007 and checks what concept 1100 pays when an employee
 * completes years of service. The usual employee has a seniority row that grants ten days at
 * 80,000 a day, so 800,000 is the full bonus, and the tests change a few settings at a time to see
 * it appear, change or drop to zero. Lambdas build a fresh payroll at each call. Elsewhere one
 * payroll object is changed step by step, and there the order of the statements matters.
 */
#include "vacation_fixture.hpp"

namespace kavro::test {
namespace {

// Five years of service earn ten days: 800,000 at the current salary.
Payroll hired_on(std::string_view day) {
    // The row reaches up to 5.5 years so that it still covers a January hire in April, at about
    // five years and three months.
    return company()
        .hired(day)
        .row("TAG", seniority("T1", 5, 5.5, 10, "D"))
        .concept_("1100", "LQ007")
        .keys({{"TablaAntg", "T1"}, {"Tipo_Sal", "H"}});
}

// Hired on 10 April 2019, he completes exactly five years inside April 2024, the period in use
// unless a test sets another.
Payroll fifth_anniversary() { return hired_on("2019-04-10"); }

TEST(SeniorityBonus, TurnsTheRowIntoMoneyByType) {
    const auto payroll = [] {
        return with_a_year_paid(company())
            .hired("2019-04-10")
            .row("TAG", seniority("T1", 5, 5, 10, "D"))
            .row("TIM", range("R1", 0, 60'000, 300))
            .fixed("1003", 50'000, 4)
            .grouping("HOY", {"1003"})
            .concept_("1100", "LQ007")
            .keys({{"TablaAntg", "T1"}, {"Tipo_Sal", "H"}});
    };
    // The monthly salary is 2,400,000, so ten percent is 240,000. With TipPorc H the four hours of
    // 1003 count at 10,000 each, and ten percent of 40,000 is 4,000; Tipo_Sal L takes ten percent
    // of the 50,000 that 1003 pays. VSY works from 1,300,000, and SAL averages 88,000 a day. Type
    // v returns the ten days themselves.
    expect_pays(payroll,
                {
                    {{}, 800'000, 0},
                    {{{"FctInt", 50}}, 400'000},
                    {{{"Tp_Prim", "v"}}, 10},
                    {{{"Tp_Prim", "P"}}, 240'000},
                    {{{"Tp_Prim", "P"}, {"TipPorc", "H"}, {"AgrupPaga", "HOY"}}, 4'000},
                    {{{"Tp_Prim", "P"}, {"Tipo_Sal", "L"}, {"AgrupBase", "HOY"}}, 5'000},
                    {{{"Tp_Prim", "T"}, {"TipPorc", "V"}, {"AgrupPaga", "HOY"}, {"TablaTope", "R1"}}, 30'000},
                    {{{"Tp_Prim", "E"}, {"TipPorc", "V"}, {"AgrupPaga", "HOY"}, {"TablaTope", "R1"}}, 30},
                    {{{"Tp_Prim", "A"}, {"TipPorc", "A"}, {"DiasFctAntg", 3'642}}, 400'000},  // 1,821 days served
                    {{{"Tp_Prim", "P"}, {"Tipo_Sal", "VSY"}}, 130'000},
                    {{{"Tipo_Sal", ""}, {"Agrup_Cpt_BA", "SAL"}}, 880'000},
                    {{{"Tipo_Sal", "N"}}, 0},
                });
    expect_pays(
        [] {
            return fifth_anniversary().set("EMP", {{"JORNADA", "M"}}).key("Tp_Prim", "P");
        },
        {{{{"TipPorc", "M"}}, 120'000}, {{{"TipPorc", "C"}}, 240'000}});
    // An empty Tipo_Sal with no grouping to average leaves no salary to pay from, and the trace
    // has to say so.
    EXPECT_THAT(fifth_anniversary().key("Tipo_Sal", "").run(),
                AllOf(PaysNothing("1100"), Traces("sin Salario Calculado Revise LQ007 E1")));
}

TEST(SeniorityBonus, AveragesOverTheDaysThatAbsencesLeave) {
    // 320 hours are forty days of absence, which cut the 360 days of the average to 320.
    auto payroll = with_a_year_paid(fifth_anniversary()).absence("2023-10-02", 320);
    payroll.keys({{"Tipo_Sal", ""}, {"Agrup_Cpt_BA", "SAL"}, {"TipAu", "S"}, {"APlicaAu", "A"}});
    EXPECT_THAT(payroll.run(), Pays("1100", 880'000));  // without DiaSlrPrm no earlier absence is looked for
    EXPECT_THAT(payroll.key("DiaSlrPrm", 360).run(), Pays("1100", 990'000));  // 31,680,000 over 320 days
}

TEST(SeniorityBonus, CanPayTheAnniversariesOfTheWholeMonth) {
    // The anniversary on 10 April lies in the first fortnight, but this run pays the second.
    // PagoQSgte M alone is not enough: N_Con_Per must also name the conditioner that this period
    // carries as S.
    auto payroll = fortnightly_payroll().period("2024", "04", "02").hired("2019-04-10");
    payroll.set("CPR", {{"CON_PER_01", "S"}}).row("TAG", seniority("T1", 5, 5, 10, "D")).concept_("1100", "LQ007");
    payroll.keys({{"TablaAntg", "T1"}, {"Tipo_Sal", "H"}, {"PagoQSgte", "M"}, {"Pm2Ps3", "T"}});
    EXPECT_THAT(payroll.run(), PaysNothing("1100"));
    EXPECT_THAT(payroll.key("N_Con_Per", 1).run(), Pays("1100", 800'000));
}

TEST(SeniorityBonus, PassesItsChecks) {
    // The salary limit sits one below 2,400,000, so an excess of one already pays nothing. The
    // payment of 5 April blocks the bonus only when AgrupPag says which concepts to search;
    // CtrolPag alone still pays.
    expect_pays([] { return fifth_anniversary().paid("1100", "2024-04-05", 1).grouping("PRI", {"1100"}); },
                {
                    {{{"Npag", "S"}}, 0},
                    {{{"N_Con_Per", 1}}, 0},
                    {{{"TablaAntg", ""}}, 0},
                    {{{"TopeSalarial", 2'399'999}}, 0},
                    {{{"CtrolVac", "S"}}, 0},
                    {{{"Pm2Ps1", "S"}}, 0},
                    {{{"Pm2Ps3", "i"}}, 0},
                    {{{"CtrolPag", "S"}}, 800'000},
                    {{{"CtrolPag", "S"}, {"AgrupPag", "PRI"}}, 0},
                });
    expect_pays(
        [] {
            return fifth_anniversary().set("EMP", {{"REL_LABORAL", "SI"}});
        },
        {{{}, 0}, {{{"Pm2Ps3", "I"}}, 800'000}, {{{"Pm2Ps3", "T"}}, 800'000}});
    // An empty TablaAntg falls back on the concept's own TABLA, so the zero above holds only while
    // both are unset.
    EXPECT_THAT(fifth_anniversary().key("TablaAntg", "").set("CPT", {{"TABLA", "T1"}}).run(), Pays("1100", 800'000));
}

TEST(SeniorityBonus, GoesWithAVacationWhenAnySegmentLeaves) {
    // The anniversary was in January, so only a vacation can bring this payment into April. The
    // first segment has ESTADO 2 and began in March; the second starts on 20 April and is enough.
    // Once both have ESTADO 2, nothing is paid.
    auto payroll = hired_on("2019-01-10")
                       .vacation("2024-03-25", "2024-04-03", {{"ESTADO", "2"}})
                       .vacation("2024-04-20", "2024-04-25");
    EXPECT_THAT(payroll.keys({{"Pm2Ps1", "S"}, {"CtrolVac", "S"}}).run(), Pays("1100", 800'000));
    EXPECT_THAT(payroll.key("CtrolVac", "").set("VAC", {{"ESTADO", "2"}}).run(), PaysNothing("1100"));
}

TEST(SeniorityBonus, MovesTheAnniversary) {
    // The anniversary of the hire date, 20 March, misses April, so a payment below shows that the
    // setting brought in another date or window. F_INGRESO and F_NACE fall on 2 and 3 April, and
    // the cut-off window from 15 March to 14 April takes in 20 March itself.
    const auto march = [] {
        return hired_on("2019-03-20")
            .set("EMP", {{"F_INGRESO", "2019-04-02"}, {"F_NACE", "2019-04-03"}})
            .absence("2022-06-01", 96);
    };
    expect_pays(
        march,
        {
            {{}, 0},
            {{{"PagoQSgte", "S"}}, 800'000},
            {{{"PagoQSgte", "Q"}}, 800'000},
            {{{"PorFIngreso", "S"}}, 800'000},
            {{{"PorFIngreso", "C"}}, 800'000},
            {{{"Pm2Ps2", "C"}}, 800'000},
            {{{"TipCalPrm", "f"}, {"F_iniCA", day_key("2024-03-15")}, {"F_finCA", day_key("2024-04-14")}}, 800'000},
            {{{"TipAu", "S"}, {"APlicaAu", "D"}, {"Fi_Au", 1}}, 800'000},  // twelve days later is 2 April
            {{{"TipAu", "S"}, {"APlicaAu", "U"}}, 0},
        });
    // U shifts the other way: 96 hours are twelve days, which bring 5 May back to 23 April.
    EXPECT_THAT(hired_on("2019-05-05").absence("2022-06-01", 96).keys({{"TipAu", "S"}, {"APlicaAu", "U"}}).run(),
                Pays("1100", 800'000));
}

// PagoQSgte "Q" pays an anniversary one period later, and one that this would carry out of February on the 28th. The
// fifth year counts from 2019 either way.
TEST(SeniorityBonus, DefersAnAnniversaryByAPeriodButNotOutOfFebruary) {
    const struct {
        const char* hired;
        const char* month;
        const char* fortnight;
        double value;
    } cases[] = {
        {"2019-02-20", "02", "02", 800'000},  // 20 February and 15 days is 7 March: paid on the 28th
        {"2019-02-20", "02", "01", 0},       {"2019-02-20", "03", "01", 0},  // and not again in March
        {"2019-01-20", "02", "01", 800'000},                                 // 4 February
        {"2019-07-20", "02", "02", 0},                                       // 4 August is not February's
    };
    for (const auto& c : cases) {
        auto payroll = fortnightly_payroll().period("2024", c.month, c.fortnight).hired(c.hired);
        payroll.row("TAG", seniority("T1", 5, 5, 10, "D")).concept_("1100", "LQ007");
        payroll.keys({{"TablaAntg", "T1"}, {"Tipo_Sal", "H"}, {"PagoQSgte", "Q"}, {"Pm2Ps3", "T"}});
        const Result result = payroll.run();
        if (c.value > 0) {
            EXPECT_THAT(result, Pays("1100", c.value)) << c.hired << " " << c.month << c.fortnight;
        } else {
            EXPECT_THAT(result, PaysNothing("1100")) << c.hired << " " << c.month << c.fortnight;
        }
    }
    // A month later on a monthly payroll: 10 January and 30 days is 9 February.
    EXPECT_THAT(hired_on("2019-01-10").period("2024", "02").key("PagoQSgte", "Q").run(), Pays("1100", 800'000));
    EXPECT_THAT(hired_on("2024-02-01").keys({{"PagoQSgte", "Q"}, {"Pm2Ps2", "C"}}).run(),
                Traces("NO PAGAR POR LocF_control$ 01.02.2023"));
}

TEST(SeniorityBonus, CountsAgainFromTheDayAfterTheLastAbsence) {
    for (const auto& [absent_hours, value] : {std::pair{16, 0}, {20, 800'000}}) {
        // Counting from the 2017 absence would give seven years, outside the row. Sixteen hours
        // from 29 March last two days, so the count restarts on 31 March and misses April; twenty
        // hours run into a third day and restart it on 1 April.
        auto payroll =
            hired_on("2015-01-01").absence("2017-04-10", 8).absence("2019-03-29", absent_hours).key("AusAfecCump", "S");
        EXPECT_THAT(payroll.run(), Pays("1100", value)) << absent_hours;
    }
}

TEST(SeniorityBonus, CreditsEarlierEmployments) {
    // All of February 2019 is 30 days, which moves 30 May to 30 April, but only with the retirement day.
    auto payroll = hired_on("2019-05-30").row("EMR", {{"F_ANTIGUEDAD", "2019-02-01"}, {"F_RETIRO", "2019-02-28"}});
    EXPECT_THAT(payroll.keys({{"VerEMR", "S"}, {"TipCldEMR", "C"}}).run(), PaysNothing("1100"));
    EXPECT_THAT(payroll.row("VLD", {{"F_RET_INCL", "S"}}).run(), Pays("1100", 800'000));
}

TEST(SeniorityBonus, CanLookUpThePlainServiceTimeInTheTableOfItsHireDate) {
    // April is not the anniversary month here, so the amounts come from the length of service
    // alone. T2 grants one day, 80,000, against the ten of T1. A hire date equal to FechaLim1
    // takes T2, and one equal to FechaLim2 pays nothing.
    const auto payroll = [] {
        return hired_on("2019-01-10")
            .row("TAG", seniority("T2", 5, 6, 1, "D"))
            .keys({{"BusCarTag", "T"}, {"TablaAntg1", "T2"}});
    };
    expect_pays(payroll, {
                             {{}, 800'000},
                             {{{"FechaLim1", day_key("2019-01-10")}, {"FechaLim2", day_key("2019-01-11")}}, 80'000},
                             {{{"FechaLim1", day_key("2019-01-09")}, {"FechaLim2", day_key("2019-01-10")}}, 0},
                         });
}

TEST(SeniorityBonus, PutsThePeriodBackAfterItsCutOffDates) {
    // Concept 1200 is a plain novelty in the same run. If the cut-off dates leaked out of the
    // bonus, its row could be dated 14 April.
    auto payroll = fifth_anniversary().keys(
        {{"TipCalPrm", "F"}, {"F_iniCA", day_key("2024-03-15")}, {"F_finCA", day_key("2024-04-14")}});
    EXPECT_EQ(payroll.fixed("1200", 1).run().rows("1200").at(0).f_liq.date, date("2024-04-30"));
}

TEST(SeniorityBonus, CountsPlainServiceTimeToTheAnniversaryInItsPeriod) {
    // The row takes exactly five years; the period's end would give twenty days more.
    const auto in = [](const char* month) {
        // Lowering the upper limit from 5.5 to 5 makes a single day beyond five years miss the
        // row.
        auto payroll = fifth_anniversary().period("2024", month).set("TAG", {{"LIMITE_SUP", 5}});
        return payroll.keys({{"BusCarTag", "T"}, {"Dias_antg", 360}}).run();
    };
    EXPECT_THAT(in("04"), Pays("1100", 800'000));
    EXPECT_THAT(in("05"), PaysNothing("1100"));
}

}  // namespace
}  // namespace kavro::test
