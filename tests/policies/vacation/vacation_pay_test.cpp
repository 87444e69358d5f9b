/*
 * Checks one vacation policy from the choice of the vacation rows to the movements it stores and
 * the flags, days and refunds it hands to later concepts. Tests set dates and states on VAC rows
 * and keys on the concept, then compare days times 80,000, or hours times an hourly base of 10,000
 * plus an average. A small fixed bonus after the vacation pay makes its otherwise hidden bonus
 * flag visible. Dates are chosen for their weekday or month end, so moving one changes the
 * expected count.
 */
#include "runtime/sql/database.hpp"
#include "shared/tables/movements.hpp"
#include "vacation_fixture.hpp"

namespace kavro::test {
namespace {

Payroll vacation_pay(const Fields& cpt = {}) { return company().concept_("1100", "LQ034", cpt); }

// Fifteen days from Monday 8 April, two Sundays among them.
Payroll on_vacation() {
    // The 15 calendar days less the Sundays of 14 and 21 April give the 13 of DIAS_VAC. DIAS_P is
    // twice that, which the case with DiasPagar relies on to pay half.
    return vacation_pay().vacation("2024-04-08", "2024-04-23", {{"DIAS_VAC", 13}, {"DIAS_P", 26}});
}

// A bonus of 1,000 shows whether the vacation pay raised its flag.
Payroll with_bonus(Payroll payroll) {
    // Copies of a Payroll share their content: some tests call this helper, drop or extend what it
    // returns, and still find the bonus when they run their own variable. Concept "1110" is the
    // last one added afterwards, so keys given without a concept go to the bonus.
    return payroll.concept_("1110", "LQ035").keys({{"Tp_Prima", "V"}, {"Dias_Prima", 1'000}, {"SinPromedio", "S"}});
}

TEST(VacationPay, StoresEachVacationWithItsDatesAndSalary) {
    const Result result = on_vacation().vacation("2024-04-25", "2024-04-27").informed("1100", 0, 500).run();
    // The informed 500 is added to the first vacation only, and each vacation keeps its own
    // movement.
    ASSERT_THAT(result.values("1100"), ElementsAre(1'200'500, 160'000));
    const MlqRow second = result.rows("1100").back();
    EXPECT_EQ(second.fecha_inicio.date, date("2024-04-25"));
    // The stored end is the last day of leave, one before the return.
    EXPECT_EQ(second.fecha_final.date, date("2024-04-26"));
    EXPECT_EQ(second.salpro, 2'400'000);
}

TEST(VacationPay, CountsTheDaysThatTheKeysAskFor) {
    // Between 8 and 22 April lie two Saturdays and two Sundays. Thirteen days are those without
    // Sundays, "SA" with "H" pays the two Saturdays, and "SA" without a TipoDia changes nothing.
    // GrbHrs "N" and "P" keep the value and store no hours.
    expect_pays(on_vacation,
                {
                    {{{"PagaDiasT", "S"}}, 1'040'000, 104},
                    {{{"TipoDia", "H"}, {"OperacionDia", "SR"}}, 1'040'000, 104},
                    {{{"TipoDia", "H"}, {"OperacionDia", "u"}}, 1'120'000, 112},  // the day of the return too
                    {{{"TipoDia", "D H"}, {"OperacionDia", "AM"}}, 1'200'000, 120},
                    {{{"TipoDia", "D"}, {"OperacionDia", "R"}}, 1'040'000, 104},
                    {{{"TipoDia", "H"}, {"OperacionDia", "SA"}}, 160'000, 16},
                    {{{"OperacionDia", "SA"}}, 1'200'000, 120},
                    {{{"GrbHrs", "N"}}, 1'200'000, 0},
                    {{{"GrbHrs", "P"}}, 1'200'000, 0},
                    {{{"Npag", "S"}}, 0},
                    {{{"CtrolFlexible", "S"}}, 0},
                    {{{"TipoPag", "E"}}, 0},
                    {{{"PagPrimPVac", "E"}}, 0},
                });
    // The half-day factor cuts value and hours alike, unless AplicJornada is "n".
    expect_pays(
        [] {
            return on_vacation().set("EMP", {{"JORNADA", "M"}});
        },
        {{{}, 600'000, 60}, {{{"AplicJornada", "n"}}, 1'200'000, 120}});
}

TEST(VacationPay, MovesTheFirstSaturdayOfALeaveThatBeginsOnAThursday) {
    // Of the twelve days, Saturday 13 April joins the two Sundays, which gives three against nine.
    // Saturday 20 April stays among the nine.
    expect_pays(
        [] {
            return vacation_pay().vacation("2024-04-11", "2024-04-23").keys({{"OperacionDia", "SR"}, {"PolEsp", "S"}});
        },
        {{{{"TipoDia", "D"}}, 240'000, 24}, {{{"TipoDia", "NH"}}, 720'000, 72}});
}

TEST(VacationPay, CorrectsForThe31stAndForFebruary) {
    const auto from = [](const char* month, const char* leaves, const char* back) {
        return [=] { return vacation_pay().period("2024", month).vacation(leaves, back); };
    };
    // Seven days of March and four of April make 11, and the correction takes out the 31st.
    expect_pays(from("03", "2024-03-25", "2024-04-05"),
                {
                    {{}, 880'000, 88},
                    {{{"VAC:DIA31", "3"}}, 800'000, 80},
                    {{{"VAC:DIA31", "1"}, {"TipoDia", "HD"}, {"OperacionDia", "SR"}}, 800'000, 80},
                });
    // He returns on the 31st, so that day is not part of the leave and nothing is taken off.
    expect_pays(from("03", "2024-03-20", "2024-03-31"), {{{{"VAC:DIA31", "1"}}, 880'000, 88}});
    // Ver31Vac keeps the 31st in a leave that begins on it: 31 May and 1 June are both paid.
    expect_pays(from("05", "2024-05-31", "2024-06-02"),
                {
                    {{{"VAC:DIA31", "1"}, {"TipoDia", "H"}, {"OperacionDia", "SR"}, {"Ver31Vac", "S"}}, 160'000, 16},
                });
    // Ten days of February and five of March are 15. This February has 29 days, so completing it
    // adds one day, but not with Calendario "J".
    expect_pays(from("02", "2024-02-20", "2024-03-06"), {
                                                            {{{"MnjFeb", "S"}}, 1'280'000, 128},
                                                            {{{"MnjFeb", "S"}, {"Calendario", "J"}}, 1'200'000, 120},
                                                        });
    // The leave ends with February and has 30 days. "C" still adds the missing day, while "S" adds
    // none.
    expect_pays(from("01", "2024-01-31", "2024-03-01"),
                {{{{"MnjFeb", "C"}}, 2'480'000}, {{{"MnjFeb", "S"}}, 2'400'000}});
}

TEST(VacationPay, PaysA31stApartOnlyForTheRecordThatHoldsIt) {
    auto payroll =
        vacation_pay().period("2024", "05").vacation("2024-05-27", "2024-06-03").vacation("2024-06-11", "2024-06-13");
    payroll.keys({{"VAC:DIA31", "2"},
                  {"TipoDia", "H"},
                  {"OperacionDia", "SR"},
                  {"TpDia31", "H"},
                  {"CptDia31", "1101"},
                  {"Promedio", "S"},
                  {"Tipo_Sal", "B"}});
    const Result result = payroll.run();
    // The first leave has six days without its Sunday. The 31st goes to "1101" and leaves five;
    // the June leave has no 31st and keeps both its days.
    EXPECT_THAT(result.values("1100"), ElementsAre(400'000, 160'000));
    EXPECT_THAT(result, Pays("1101", 80'000, hours(8)));
}

TEST(VacationPay, PaysByPeriodOnlyTheDaysInsideIt) {
    const auto by_period = [](const char* month, const char* state) {
        return vacation_pay()
            .period("2024", month)
            .vacation("2024-03-20", "2024-04-10", {{"TIPO_PAG", "S"}, {"ESTADO", state}});
    };
    // March holds 12 of the days, from the 20th to the 31st, and April the nine before the return
    // on the 10th. State "2" stands for a leave that an earlier period has begun to pay.
    EXPECT_THAT(by_period("03", "1").run(), Pays("1100", 960'000, hours(96)));
    EXPECT_THAT(by_period("04", "2").run(), Pays("1100", 720'000, hours(72)));
    EXPECT_THAT(by_period("02", "1").run(), PaysNothing("1100"));
    EXPECT_THAT(by_period("05", "2").run(), PaysNothing("1100"));

    // A period that ends on the 30th takes the 31st in.
    EXPECT_THAT(by_period("03", "1").set("CPR", {{"F_FIN", "2024-03-30"}}).run(), Pays("1100", 960'000));

    // A return inside the period stops a leave in state "2" once RevEnVac is "S", and CtrolReg "N"
    // lifts that.
    expect_pays(
        [] {
            return vacation_pay().vacation("2024-04-08", "2024-04-13", {{"ESTADO", "2"}}).key("VacPar", "S");
        },
        {
            {{}, 400'000},
            {{{"RevEnVac", "S"}}, 0},
            {{{"RevEnVac", "S"}, {"CtrolReg", "N"}}, 400'000},
        });
}

TEST(VacationPay, HoldsAVacationUnderWayAgainstThePeriod) {
    // Each expected count is the part of the leave inside April: nine days until the return on the
    // 10th, or the full 30 when it goes on into May. A leave that begins in April gives nothing
    // while its pay month is April, and 30 days when that month is already March. None of them
    // earns a bonus again.
    const struct {
        const char *leaves, *back, *pay_month;
        int days;
    } cases[] = {{"2024-03-20", "2024-04-10", "04", 9},
                 {"2024-03-20", "2024-05-10", "04", 30},
                 {"2024-04-01", "2024-05-10", "04", 0},
                 {"2024-04-01", "2024-05-10", "03", 30},  // its pay period is over
                 {"2024-04-10", "2024-05-10", "04", 0}};
    for (const auto& c : cases) {
        auto payroll = vacation_pay().keys({{"VacPar", "S"}, {"RevEnVac", "S"}, {"PagPrimPVac", "P"}});
        payroll.vacation(c.leaves, c.back, {{"ESTADO", "2"}, {"ANOP", "2024"}, {"MESP", c.pay_month}, {"PRDP", "01"}});
        EXPECT_THAT(with_bonus(payroll).run(), AllOf(Pays("1100", c.days * 80'000), PaysNothing("1110")))
            << c.leaves << " " << c.back << " " << c.pay_month;
    }
}

TEST(VacationPay, WaitsForThePayPeriodThatAVacationNames) {
    auto payroll = on_vacation().set("VAC", {{"INDPER", "1"}, {"ANOP", "2024"}, {"MESP", "03"}, {"PRDP", "01"}});
    EXPECT_THAT(payroll.run(), PaysNothing("1100"));
    // Only the month changes, and the earlier INDPER, year and period number remain in the row.
    EXPECT_THAT(payroll.set("VAC", {{"MESP", "04"}}).run(), Pays("1100", 1'200'000));
}

TEST(VacationPay, ChoosesBetweenTimeMoneyAndExtraVacations) {
    const auto payroll = [] {
        return with_money_days(on_vacation(), 5)
            .vacation("2024-04-24", "2024-04-26", {{"INDIAD", "1"}})
            .key("PagExtras", "N");
    };
    // The payroll holds 15 days of leave, five money days and two extra days, so each sum tells
    // which rows were taken: 1,600,000 is leave and money, 1,360,000 leave and extra days. "ED"
    // finds no money on the extra row and pays nothing.
    expect_pays(payroll, {
                             {{}, 1'200'000},
                             {{{"PagVaDi", "S"}}, 400'000, 40},
                             {{{"PagVaDi", "G"}}, 1'600'000},
                             {{{"PagVaDi", "C"}}, 1'200'000},
                             {{{"PagVaDi", "G"}, {"PagPrimPVac", "S"}}, 1'200'000},
                             {{{"PagExtras", "E"}}, 160'000},
                             {{{"PagExtras", "ED"}}, 0},
                             {{{"PagExtras", "EP"}}, 1'360'000},
                         });
}

TEST(VacationPay, PaysAnExtraVacationAsTimeOrMoneyAndRaisesTheBonusByItsKey) {
    // Time is two days and money three, so 160,000 or 240,000 shows how the row was paid. "EA"
    // follows the row itself: money when IND_DINERO is "1", otherwise time. The bonus depends on
    // PagPrDi as well, so rows with equal pay can differ there.
    const struct {
        const char *pagextras, *pagprdi, *in_money;
        double value, bonus;
    } cases[] = {{"E", "E", "1", 160'000, 1'000}, {"E", "ED", "", 160'000, 0},       {"ED", "ED", "1", 240'000, 1'000},
                 {"ED", "S", "1", 240'000, 0},    {"EA", "EA", "1", 240'000, 1'000}, {"EA", "EA", "", 160'000, 0},
                 {"EA", "ED", "", 160'000, 1'000}};
    for (const auto& c : cases) {
        auto payroll = vacation_pay().keys({{"PagExtras", c.pagextras}, {"PagPrDi", c.pagprdi}});
        payroll.vacation("2024-04-24", "2024-04-26", {{"INDIAD", "1"}, {"IND_DINERO", c.in_money}, {"DIAS_DIN", 3}});
        EXPECT_THAT(with_bonus(payroll).run(), AllOf(Pays("1100", c.value), Pays("1110", c.bonus)))
            << c.pagextras << " " << c.pagprdi << " " << c.in_money;
    }
}

TEST(VacationPay, GivesMoneyDaysTheWorkingDayFactorOnlyWhenAsked) {
    const auto half_day = [] {
        return with_money_days(vacation_pay(), 10).set("EMP", {{"JORNADA", "M"}}).key("PagVaDi", "S");
    };
    // Without AplicFactJor ten days are paid in full. The value at Tipo_Sal "B" is already halved,
    // so the key then lowers only the hours and does not halve the value twice.
    expect_pays(half_day, {
                              {{}, 800'000, 80},
                              {{{"AplicFactJor", "S"}}, 400'000, 40},
                              {{{"Promedio", "S"}, {"Tipo_Sal", "B"}}, 400'000, 80},
                              {{{"Promedio", "S"}, {"Tipo_Sal", "B"}, {"AplicFactJor", "S"}}, 400'000, 40},
                          });
    auto part_time = half_day().set("EMP", {{"JORNADA", "P"}, {"N_HRS_P", 60}}).set("VAC", {{"F_SAL_P", "2023-06-15"}});
    // Sixty hours of a month's 240 are a quarter, and 800,000 / 4 is 200,000.
    EXPECT_THAT(part_time.key("BasicoCaus", "S").run(), Pays("1100", 200'000));
}

TEST(VacationPay, GivesTheTemplatesFactorToTheSpanButNotToCountedDays) {
    const auto payroll = [] {
        return on_vacation()
            .row("EMD", {{"CNSEMD", "7"}, {"FACTOR", 0.5}})
            .set("HSL", {{"CNSEMD", "7"}, {"TPSALARIO", "H"}})
            .key("Aplic_Fact", "S");
    };
    // The template halves the whole span, 120 hours to 60. The two Sundays are then taken off at
    // their full eight hours each, not at four.
    EXPECT_EQ(payroll().run().hours("1100"), 60);
    EXPECT_EQ(payroll().keys({{"TipoDia", "D"}, {"OperacionDia", "R"}}).run().hours("1100"), 60 - 16);
}

TEST(VacationPay, CountsNoTimeForARowWithoutDates) {
    auto payroll = with_money_days(vacation_pay(), 5).keys({{"TipoDia", "H"}, {"OperacionDia", "U"}});
    EXPECT_THAT(payroll.run(), PaysNothing("1100"));
    // A return without a leave day is still no span to count, so the result must not change.
    EXPECT_THAT(payroll.set("VAC", {{"F_REG_R", "2024-04-10"}}).run(), PaysNothing("1100"));
}

TEST(VacationPay, JoinsVacationsThatContinueEachOtherWithAllTheirDays) {
    auto payroll = vacation_pay()
                       .vacation("2024-04-08", "2024-04-15", {{"DIAS_VAC", 6}})
                       .vacation("2024-04-01", "2024-04-08", {{"DIAS_VAC", 5}});
    // The rows are entered in reverse order and still join into one movement of 14 days. With
    // PagaDiasT the days on both rows are summed: 6 + 5.
    EXPECT_THAT(payroll.run().values("1100"), ElementsAre(1'120'000));
    EXPECT_THAT(payroll.key("PagaDiasT", "S").run().values("1100"), ElementsAre(880'000));

    // A row of another kind with the same leave day is not the one that is extended.
    payroll.vacation("2024-04-01", "2024-04-03", {{"INDIAD", "1"}}).keys({{"PagExtras", "EP"}, {"PagaDiasT", ""}});
    // The extra vacation leaves on 1 April like the joined one, and keeps its own movement of two
    // days.
    EXPECT_THAT(payroll.run().values("1100"), ElementsAre(1'120'000, 160'000));
}

TEST(VacationPay, ValuesTimeAtTheBaseThatTheKeysChoose) {
    // Every value is 120 hours times a base. Divisor replaces the 2,880 hours of the year:
    // 2,880,000 / 1,440 adds 2,000. With Pm1Ps1 "A" the results are those of the higher of the
    // two: VAR's average of 1,000 loses to 10,000, and SAL's 11,000 wins. Pm1Ps2 "L" pays the
    // average alone.
    expect_pays([] { return with_a_year_paid(on_vacation()).key("Agrup_Cpt_AC", "VAR"); },
                {
                    {{}, 1'320'000},                         // 2,880,000 / (360 x 8) more an hour
                    {{{"Agrup_Cpt_AH", "VAR"}}, 2'640'000},  // 2,880,000 / 240
                    {{{"Divisor", 1'440}}, 1'440'000},
                    {{{"TipoBase", "L"}}, 1'200'000},
                    {{{"Pm1Ps1", "A"}}, 1'200'000},
                    {{{"Pm1Ps1", "A"}, {"Agrup_Cpt_AC", "SAL"}}, 1'320'000},
                    {{{"Pm1Ps2", "L"}}, 120'000},
                    {{{"Pm1Ps2", "S"}}, 1'200'000},
                    {{{"Pm1Ps2", "F"}}, 1'400'000},
                });
    // Promedio "S" replaces the basic hour with SAL's 11,000. Factor_BsV is in hundredths of a
    // percent, so 5,000 adds half of VAR's 1,000 to 10,000. DiasPagar is in hundredths of a day:
    // 13 days against the 26 of DIAS_P give the half.
    expect_pays(
        [] {
            return with_a_year_paid(on_vacation()).keys({{"Promedio", "S"}, {"Agrup_Cpt_AC", "SAL"}});
        },
        {
            {{}, 1'320'000},
            {{{"ClaseSal", "H"}}, 1'320'000},
            {{{"ClaseSal", "D"}, {"SalRd", "R"}}, 1'320'000},
            {{{"Por_Exceso", 2'500}}, 1'620'000},
            {{{"Tipo_Sal", "B"}, {"Agrup_Cpt_BsV", "VAR"}, {"Factor_BsV", 5'000}}, 1'260'000},
            {{{"Ext_Agrup", "VAR"}}, 1'440'000},
            {{{"Ext_Agrup", "VAR"}, {"RevExtPrd", "S"}}, 1'320'000},
            {{{"PagaDiasT", "S"}, {"DiasPagar", 1'300}, {"GrbHrs", "P"}}, 572'000, 52},  // half of 104 hours
            {{{"PagaDiasT", "E"}, {"DiasPagar", 1'300}, {"GrbHrs", "P"}}, 660'000, 120},
        });
}

TEST(VacationPay, AddsAMonthAndAHalfAYearOutsideTheWorkerGrouping) {
    auto payroll = with_a_year_paid(vacation_pay({{"AGRUP_TRAB", "PLANTA"}, {"DATO", "A"}}));
    payroll.vacation("2024-04-08", "2024-04-23").keys({{"Agrup_Cpt_AC", "SAL"}, {"Agrup_Cpt_BA", "VAR"}});
    // The 1,250 is a month and a half spread over twelve, 10,000 x 1.5 / 12. The 1,000 is VAR's
    // average: outside the grouping Agrup_Cpt_BA takes the place of Agrup_Cpt_AC, whose SAL would
    // have given 11,000. No OGR row puts his trade into PLANTA.
    EXPECT_THAT(payroll.run(), Pays("1100", 120 * (10'000 + 1'000 + 1'250)));
}

TEST(VacationPay, PaysAnIntegralSalaryOnlyWhenAsked) {
    // The value of PagSalInt is case-sensitive: "s" pays nothing. Fact_Pres then adds the 30
    // percent of the VSY row.
    expect_pays(
        [] {
            return on_vacation().set("EMP", {{"REL_LABORAL", "SI"}});
        },
        {
            {{{"PagSalInt", "s"}}, 0},
            {{{"PagSalInt", "S"}}, 1'200'000},
            {{{"PagSalInt", "S"}, {"Fact_Pres", "S"}}, 1'560'000},
        });
    auto traced = on_vacation().set("EMP", {{"REL_LABORAL", "SI"}});
    EXPECT_THAT(traced.keys({{"PagSalInt", "S"}, {"Fact_Pres", "S"}, {"Debug", 1}}).run(),
                AllOf(Traces("Para Salario Integral 13000"), ::testing::Not(Traces("Basico Hora 10000"))));
}

TEST(VacationPay, ValuesMoneyDaysAtTheCurrentOrThePlannedSalary) {
    const auto payroll = [] {
        return with_a_year_paid(with_money_days(vacation_pay(), 5))
            .set("VAC", {{"F_SAL_P", "2023-06-15"}})
            .raise("2023-07-01", 3'600'000)
            .keys({{"PagVaDi", "S"}, {"Agrup_Cpt_AC", "VAR"}});
    };
    // Today's hour is 15,000 plus 1,000 of average, for 40 hours. BasicoCaus goes back to the
    // planned leave in June 2023, before the raise, and gives 10,000 without an average.
    expect_pays(payroll, {{{}, 640'000}, {{{"BasicoCaus", "S"}}, 400'000}});
}

// Three days of March, at the average of 30 days. January paid a million, February two and March three.
Payroll late_vacation_on_a_rising_salary() {
    return vacation_pay()
        .vacation("2024-03-04", "2024-03-07", {{"F_SAL_P", "2024-02-10"}})
        .grouping("SAL", {"1001"})
        .paid("1001", "2024-01-28", 1'000'000)
        .paid("1001", "2024-02-28", 2'000'000)
        .paid("1001", "2024-03-28", 3'000'000)
        .keys({{"Promedio", "S"}, {"Agrup_Cpt_AC", "SAL"}, {"Vlr_1", 30}});
}

TEST(VacationPay, EndsTheAverageWhereTheKeysSay) {
    // Each result names the month that was read, at 100,000 for each million: "P" counts back from
    // the planned leave in February and reaches January, "S" from the real one in March and
    // reaches February.
    expect_pays(late_vacation_on_a_rising_salary, {
                                                      {{{"UltPerCer", "P"}}, 100'000},
                                                      {{{"UltPerCer", "S"}}, 200'000},
                                                      {{{"UltPerCer", "MA"}}, 200'000},
                                                      {{{"UltPerCer", "MAP"}}, 300'000},
                                                      {{{"UltPerCer", "PA"}, {"Vlr_1", 90}}, 250'000},
                                                  });
    // Ten days of absence in February leave twenty to divide by.
    EXPECT_THAT(
        late_vacation_on_a_rising_salary().absence("2024-02-05", 80).keys({{"UltPerCer", "MA"}, {"TipAu", "S"}}).run(),
        Pays("1100", 300'000));
}

TEST(VacationPay, CanLookBackFromOneLeaveDayForAllItsRecords) {
    const auto payroll = [] {
        return late_vacation_on_a_rising_salary()
            .vacation("2024-04-08", "2024-04-11")
            .vacation("2024-02-05", "2024-02-06", {{"ESTADO", "3"}, {"ANO", 2022}});
    };
    // Two leaves of three days are paid. On their own dates they average February and March,
    // 200,000 + 300,000. With "S" both look back from 4 March. With "B" the leave of 5 February
    // counts too, although it is already paid, and both average January.
    expect_pays(payroll, {{{}, 500'000}, {{{"RespFSalIni", "S"}}, 400'000}, {{{"RespFSalIni", "B"}}, 200'000}});
}

TEST(VacationPay, TakesALeaveOnThe31stIntoAPeriodThatEndsOnThe30th) {
    const auto payroll = [] {
        return vacation_pay()
            .period("2024", "05")
            .set("CPR", {{"F_FIN", "2024-05-30"}})
            .vacation("2024-05-31", "2024-06-10")
            .keys({{"VacPar", "S"}, {"VAC:DIA31", "2"}});
    };
    // The leave begins a day after the period's last day and is left out. Valida31 lets it in, and
    // the 31st is the one day paid.
    expect_pays(payroll, {{{}, 0}, {{{"Valida31", "S"}}, 80'000}});
}

TEST(VacationPay, AveragesAnAdvanceOverTheDaysWorked) {
    auto payroll = on_vacation().hired("2024-01-08").paid("1002", "2024-02-28", 720'000).grouping("VAR", {"1002"});
    // Over a full year of 2,880 hours the 720,000 adds 250 an hour. From 8 January to 7 April he
    // has worked 90 days of the 30-day calendar, or 720 hours, and so it adds 1,000.
    EXPECT_THAT(payroll.key("Agrup_Cpt_AC", "VAR").run(), Pays("1100", 120 * 10'250));
    EXPECT_THAT(payroll.key("VacAnticipos", "S").run(), Pays("1100", 120 * 11'000));
}

TEST(VacationPay, CanPayAtLastMonthsContributionBase) {
    auto payroll = on_vacation().keys({{"Promedio", "A"}, {"Servicio", "SA"}});
    payroll.row("SER", {{"SERVICIO", "SA"}})
        .row("ESE", {{"EMP_SS", "EPS"}, {"SERVICIO", "SA"}, {"F_VIGENCIA", "2020-01-01"}});
    // Without a base for March nothing is paid, and the trace is the only sign of it. There is no
    // fallback to the salary.
    EXPECT_THAT(payroll.run(),
                AllOf(PaysNothing("1100"), Traces("NO SE ENCONTRO EL IBC PARA  empleado E1 Periodo 202403")));
    payroll.row("AMA", {{"DOCTO_IDENT", "DE1"},
                        {"EMP_SS", "EPS"},
                        {"SERVICIO", "SA"},
                        {"ANO", "2024"},
                        {"MES", "03"},
                        {"BASE", 3'000'000},
                        {"DIAS", 30}});
    // 3,000,000 over 30 days is 100,000 a day, for 15 days.
    EXPECT_THAT(payroll.run(), Pays("1100", 1'500'000));
}

TEST(VacationPay, PaysAReportedNoveltyInPlaceOfAnyVacation) {
    // The 15 days of leave are ignored. The reported value stands as it is, or with Valoriza the
    // 16 hours are paid at 10,000.
    expect_pays([] { return with_savings(on_vacation()).novelty("1100", 16, 999).key("CptAhorro", "2200"); },
                {{{}, 999, 16}, {{{"Valoriza", "S"}}, 160'000, 16}});
    // An informed value without a vacation does not release the savings either.
    EXPECT_THAT(with_savings(vacation_pay()).informed("1100", 8, 700).key("CptAhorro", "2200").run(),
                AllOf(Pays("1100", 700), PaysNothing("1150")));
}

TEST(VacationPay, MovesAVacationOfAnEarlierYearToTheOtherConcept) {
    auto payroll = on_vacation().vacation("2024-04-25", "2024-04-27", {{"ANO", 2023}});
    payroll.keys({{"PVacConsOtrCpt", "S"}, {"OtroCpt", "1102"}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1100", 1'200'000), Pays("1102", 160'000, hours(16))));
}

TEST(VacationPay, SetsApartTheDaysAfterTheLastWorkingDayOfEachRecord) {
    // The second vacation is a lone Sunday: it has no working day, and loses nothing.
    auto payroll = vacation_pay().vacation("2024-04-08", "2024-04-15").vacation("2024-04-21", "2024-04-22");
    payroll.keys({{"TipoDia", "H"}, {"OperacionDia", "UN"}, {"PVacConsOtrCpt", "UN"}, {"OtroCpt", "1102"}});
    const Result result = payroll.run();
    // Sunday 14 April follows the last working day of the first leave and goes to "1102", which
    // leaves six days.
    EXPECT_THAT(result.values("1100"), ElementsAre(480'000, 80'000));
    EXPECT_THAT(result, Pays("1102", 80'000, hours(8)));
    EXPECT_THAT(payroll.key("PVacConsOtrCpt", "PD").run(), Pays("1102", 80'000));  // he is back within the period
}

TEST(VacationPay, LeavesOnePendingNoveltyForDaysSetApartAfterThePeriod) {
    auto payroll = vacation_pay().vacation("2024-04-29", "2024-05-06").today("2025-01-02");
    // This run leaves a novelty behind, and the run below must not add a second one, which the
    // count of one row checks.
    payroll.keys({{"TipoDia", "H"}, {"OperacionDia", "UN"}, {"PVacConsOtrCpt", "PD"}, {"OtroCpt", "1102"}}).run();
    EXPECT_THAT(payroll.run(), AllOf(Pays("1100", 480'000), PaysNothing("1102")));

    // Sunday 5 May lies after the period, so its 80,000 and eight hours wait in the table with
    // that date instead of being paid now.
    const auto pending = payroll.db().select<NvpRow>("");
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(joined(pending[0].numero, " ", pending[0].concepto, " ", pending[0].valor, " ", pending[0].horas, " ",
                     pending[0].f_p_liq),
              "25000002 1102 80000 8 05.05.2024");
}

TEST(VacationPay, RefundsTheSavingsWithTheirInterest) {
    const auto saver = [] {
        return with_savings(vacation_pay({{"FACTOR", 12}}))
            .vacation("2024-04-08", "2024-04-23")
            .key("CptAhorro", "2200")
            .keys("1150", {{"CptIntAhorro", "1151"}});
    };
    const Result result = saver().run();
    // The interest rate is the concept's FACTOR: 1,000,000 x 12 percent x 180 / 360.
    ASSERT_THAT(result, AllOf(Pays("1100", 1'200'000), Pays("1150", 1'000'000, hours(0)), Pays("1151", 60'000)));
    // One refund covers both accounts and carries the number of the last.
    EXPECT_EQ(result.rows("1150")[0].n_prestamo.view(), "A2");

    // The vacation concept itself is in the grouping that AgrAhorro names, and that holds the
    // refund back.
    EXPECT_THAT(saver().grouping("AHO", {"1100"}).key("AgrAhorro", "AHO").run(), PaysNothing("1150"));
    // A refund reported by hand is paid as reported. The computed one is not added, and the
    // message tells the user.
    const Result reported = saver().concept_("1150", "LQ018").novelty("1150", 0, 5).run();
    EXPECT_THAT(reported, Pays("1150", 5));
    EXPECT_THAT(reported.messages, ElementsAre(::testing::StartsWith("Hay Ahorro reportado")));
}

TEST(VacationPay, RaisesTheBonusFlagByItsRule) {
    // "S" wants vacation number 1 with no days taken. "D" wants fewer than seven taken, so 6 earns
    // it and 7 does not. "F" wants this leave to reach seven: 3 + 4 does, 3 + 3 falls short, and 7
    // was there before.
    const struct {
        const char* rule;
        int number, taken, days;
        double bonus;
    } cases[] = {{"", 2, 9, 5, 1'000}, {"NP", 1, 0, 5, 0},    {"S", 1, 0, 5, 1'000}, {"S", 2, 0, 5, 0},
                 {"S", 1, 3, 5, 0},    {"D", 1, 6, 0, 1'000}, {"D", 1, 7, 5, 0},     {"F", 1, 3, 4, 1'000},
                 {"F", 1, 3, 3, 0},    {"F", 1, 7, 5, 0}};
    for (const auto& c : cases) {
        auto payroll = vacation_pay().key("PagPrimPVac", c.rule);
        payroll.vacation("2024-04-08", "2024-04-13", {{"CNS", c.number}, {"DIAS_T", c.taken}, {"DIAS_VAC", c.days}});
        EXPECT_THAT(with_bonus(payroll).run(), AllOf(Pays("1100", 400'000), Pays("1110", c.bonus)))
            << c.rule << c.number << c.taken << c.days;
    }
}

TEST(VacationPay, EarnsTheBonusOfAnAdditionalVacationByTheDaysTakenInItsYear) {
    // The bonus goes with the part that reaches seven days.
    for (const auto& [taken, bonus] : {std::pair{1, 0}, {2, 1'000}, {7, 0}}) {
        auto payroll = vacation_pay().key("PagPrimPVac", "F");
        // The days taken stand on part 1 of the year and the leave of five days is part 2: 1 + 5
        // stays below seven, 2 + 5 reaches it, and 7 had reached it already.
        payroll.row("VAC", {{"ANO", 2023}, {"CNS", 1}, {"ESTADO", "3"}, {"DIAS_T", taken}})
            .vacation("2024-04-08", "2024-04-13", {{"ANO", 2023}, {"CNS", 2}, {"INDADIC", "1"}});
        EXPECT_THAT(with_bonus(payroll).run(), AllOf(Pays("1100", 400'000), Pays("1110", bonus))) << taken;
    }
}

TEST(VacationPay, CountsARowOfMoneyAloneForTheBonusWithoutPayingIt) {
    for (const auto& [pagvadi, bonus] : {std::pair{"G", 2'000}, {"T", 1'000}}) {
        // State "3" is set before the real leave is added below. In the other order it would reach
        // that row as well, and the three days would not be paid.
        auto payroll = with_money_days(vacation_pay(), 5).set("VAC", {{"ESTADO", "3"}});
        payroll.keys({{"PagPrimPVac", "S"}, {"PrimaxPrd", "S"}, {"PagVaDi", pagvadi}});
        payroll.vacation("2024-04-08", "2024-04-11", {{"CNS", 1}});
        with_bonus(payroll).keys({{"Tp_Prima", "VU"}, {"Vlr_Prim", 1'000}, {"Divisor", "NP"}});
        EXPECT_THAT(payroll.run(), AllOf(Pays("1100", 240'000), Pays("1110", bonus))) << pagvadi;
    }
}

TEST(VacationPay, ForfeitsTheBonusForAnAbsenceInTheYearBefore) {
    // The year before the leave of 8 April 2024 begins on 8 April 2023, and that day counts.
    for (const auto& [absent, bonus] : {std::pair{"2023-04-07", 1'000}, {"2023-04-08", 0}}) {
        auto payroll = on_vacation().absence(absent, 8).set("APT", {{"CONCEPTO", "2900"}}).grouping("AUS", {"2900"});
        payroll.keys({{"ValAusPrimV", "S"}, {"TipAuPrim", "S"}, {"Agrup_Cpt_AUPrim", "AUS"}});
        EXPECT_THAT(with_bonus(payroll).run(), Pays("1110", bonus)) << absent;
    }
}

TEST(VacationPay, CountsVacationsForTheBonus) {
    // Two vacations of different years are paid, and "NP" multiplies the 1,000 by their number.
    for (const auto& [divisor, bonus] : {std::pair{"NP", 2'000}, {"ESP", 200}, {"ESP2", 1'000}, {"ESP3", 1'000}}) {
        auto payroll = vacation_pay().keys({{"PagPrimPVac", "S"}, {"PrimaxPrd", "S"}, {"CtrolAno", "2024"}});
        payroll.vacation("2024-04-01", "2024-04-06", {{"ANO", 2023}, {"CNS", 1}})
            .vacation("2024-04-08", "2024-04-11", {{"CNS", 1}});
        with_bonus(payroll).keys({{"Tp_Prima", "VU"}, {"Vlr_Prim", 1'000}, {"Divisor", divisor}});
        EXPECT_THAT(payroll.run(), Pays("1110", bonus)) << divisor;
    }
}

TEST(VacationPay, HandsTheDaysLeftOfAnExtraVacationToTheBonusOfThatEmployeeAlone) {
    // "CF" hands over 15 - 6 = 9 days, and "FL" also takes off the two of DIAS_VAC, which leaves
    // seven.
    for (const auto& [rule, days] : {std::pair{"CF", 9}, {"FL", 7}}) {
        auto payroll = vacation_pay().keys({{"PagExtras", "E"}, {"PagCump", rule}});
        payroll.row("VAC", {{"ANO", 2023},
                            {"CNS", 1},
                            {"INDIAD", "1"},
                            {"F_SAL_P", "2023-04-10"},
                            {"FLIMITE", "2024-04-30"},
                            {"DIAS_P", 15},
                            {"DIAS_T", 6},
                            {"DIAS_VAC", 2}});
        payroll.concept_("1110", "LQ035").keys({{"PagCump", "CF"}, {"Tp_Prima", "D"}, {"SinPromedio", "S"}});
        // From here on the rows belong to E2. He is in the same run, so days kept from E1 would
        // show up as a bonus "1110" for him.
        payroll.employee("E2").vacation("2024-04-08", "2024-04-09").concept_("1111", "LQ005");
        payroll.concept_("1112", "LQ006").keys({{"Tp_Prima", "V"}, {"Dias_Prima", 500}});

        const Result result = payroll.run();
        EXPECT_THAT(result.of("E1"), Pays("1110", days * 80'000)) << rule;
        EXPECT_THAT(result.of("E2"), AllOf(PaysNothing("1110"), Pays("1112", 500))) << rule;

        payroll.keys("1110", {{"Dias_Prima", 30}, {"Divisor", "FC"}});
        // The days handed over win over the 30 in the key, so the result is the same.
        EXPECT_THAT(payroll.run().of("E1"), Pays("1110", days * 80'000)) << rule;
    }
}

}  // namespace
}  // namespace kavro::test
