/*
 * Checks how the withholding policies turn the pay of a month or a fortnight into a tax: which
 * income counts, what comes off it, how it is projected to a month, and when food tickets leave
 * it. Each test takes a fixture payroll, on the table (procedure 1) or at a flat 10 % (procedure
 * 2), adds income with feed, sets keys and compares the amount under 2101. With a UVT of 50,000,
 * pay of 10,000,000 is 200 UVT and owes 50 × 28 % + 10 = 24 UVT, or 1,200,000. expect_cases calls
 * its builder again for every case, so cases do not share settings.
 */
#include "shared/tables/withholding.hpp"
#include "withholding_fixture.hpp"

namespace kavro::test {
namespace {

TEST(Withholding, TakesContributionsAndExemptIncomeOffTheBaseAndRecordsThem) {
    auto payroll = by_table(10'000'000).set("EMP", {{"NOMBRE", "Ana"}, {"F_NACE", "1990-05-02"}});
    feed(exempt_25(payroll), "Ded_STp", "2002", 500'000);
    feed(payroll, "Agrup_Cpt_Sl", "2001", 300'000);
    // 75 % of 9,200,000 is 138 UVT, and 19 % of the 43 above 95 is 8.17.
    EXPECT_THAT(payroll.run(), Withholds(408'500));

    const MeftRow record = record_of(payroll);
    // The columns follow the calculation: 10,000,000 less 500,000 and 300,000 is 9,200,000, a
    // quarter of that is exempt, and 6,900,000 is left to tax. The 3,680,000 in valor3 is 40 % of
    // the 9,200,000, above the 2,300,000 that was exempted.
    EXPECT_THAT((std::vector{record.base_hrs, record.base_ord, record.deduccion, record.salud_oblig, record.base1,
                             record.exento_aplic, record.valor3, record.baseuvt, record.base, record.retencion}),
                ::testing::ElementsAre(240, 10'000'000, 500'000, 300'000, 9'200'000, 2'300'000, 3'680'000, 6'900'000,
                                       6'900'000, 408'500));
    // The birth date set as 1990-05-02 is recorded as 02.05.1990, and 2002 is the grouping named
    // in Ded_STp.
    EXPECT_EQ(joined(record.concepto, record.tipo, record.agrup_ded, record.nombre, record.f_nace, record.f_liq),
              "2101MLQ2002Ana02.05.199030.04.2024");
}

TEST(Withholding, FollowsTheTable) {
    // 4,750,000 is exactly 95 UVT, where the tax is still nothing. 20,000,000 is 400 UVT and owes
    // 40 × 33 % + 69 = 82.2 UVT. 40,000,000 is 800 UVT, above the 640 where the last row ends, and
    // without a row there is no tax.
    for (const auto& [pay, tax] : {std::pair{4'750'000, 0},
                                   {5'000'000, 47'500},
                                   {10'000'000, 1'200'000},
                                   {20'000'000, 4'110'000},
                                   {40'000'000, 0}}) {
        EXPECT_THAT(by_table(pay).run(), Withholds(tax)) << pay;
    }
}

TEST(Withholding, LeavesOnlyARecordWhenThereIsNothingToCompute) {
    auto payroll = by_table(10'000'000).set("EMP", {{"PROCEDIMTO", ""}});
    EXPECT_THAT(payroll.run(), PaysNothing("2101"));
    // record_of fails when there is no row, so this also proves that a record was written.
    EXPECT_EQ(record_of(payroll).base_ord, 0);

    EXPECT_THAT(by_table(10'000'000).key("N_Con_Per", 1).run(), PaysNothing("2101"));
    // SoloProc1 stops an employee of procedure 2, while under procedure 1 it lets the liquidation
    // go on.
    EXPECT_THAT(at_ten_percent(10'000'000).key("SoloProc1", "S").run(), PaysNothing("2101"));
    EXPECT_THAT(by_table(10'000'000).sql("DELETE FROM ESSO WHERE CODIGO = 'UVT'").run(),
                AllOf(PaysNothing("2101"), Traces("   Tabla ESSO ValorUVT No encontrado , para el AÑO 2024")));
    EXPECT_THAT(at_ten_percent(-5).run(), AllOf(PaysNothing("2101"), Traces("Proceso No continuado  w_Base_V$ 0")));
}

// The projected fortnight is 10,000,000 and owes 1,200,000 for the month. 600,000 is the
// fortnight's half of it, and the cases with 1,200,000 keep the month's tax whole. In the last
// case SoloProc1 makes the projected base itself the result, not a tax on it.
TEST(Withholding, BringsTheFirstFortnightToAMonthAndBack) {
    // 5,000,000 alone pays 47,500. As half of 10,000,000 it pays 12 %.
    expect_cases([] { return by_table(5'000'000, fortnightly_payroll()); },
                 {{{}, 47'500},
                  {{{"Pm1Ps1", "P"}}, 600'000},
                  {{{"ProyBasTab", "S"}, {"Vlr_2", 2}}, 300'000},
                  {{{"ProyectarRet", "N"}, {"Pm1Ps1", "P"}}, 47'500},
                  {{{"ProyectarRet", "N"}, {"Pm1Ps3", "C"}}, 600'000},
                  {{{"Pm1Ps2", "A"}, {"MnjPm1Ps3", "S"}}, 600'000},
                  {{{"ProyectarRet", "ME"}}, 600'000},
                  {{{"ProyectarRet", "P1"}}, 600'000},
                  {{{"ProyectarRet", "MP"}}, 1'200'000},
                  {{{"ProyMes", "S"}, {"ProyRet", "S"}}, 600'000},
                  {{{"ProyMes", "S"}, {"TipoImp", "K"}}, 600'000},
                  {{{"ProyMes", "S"}, {"TipoImp", "V"}, {"ExcAlMes", "S"}}, 1'200'000},
                  {{{"Pm1Ps1", "P"}, {"SoloProc1", "S"}}, 10'000'000}});
}

TEST(Withholding, ProjectsHealthUnderMtButNotUnderMe) {
    // feed returns a reference to the local payroll, but the lambda's deduced return type is a
    // value, so nothing dangling leaves it.
    const auto payroll = [] {
        auto fortnight = at_ten_percent(5'000'000, fortnightly_payroll());
        return feed(feed(fortnight, "Ded_STp", "2002", 200'000), "Agrup_Cpt_Sl", "2001", 200'000);
    };
    // MT doubles the pay and both deductions: 10 % of 9,200,000 is 920,000, and half of that is
    // 460,000. Under ME one of the deductions counts only once, so the month is 9,400,000 and the
    // fortnight owes 470,000. TipoImp V halves that again.
    expect_cases(payroll, {{{{"ProyectarRet", "MT"}}, 460'000},
                           {{{"ProyectarRet", "ME"}}, 470'000},
                           {{{"ProyectarRet", "ME"}, {"TipoImp", "V"}}, 235'000},
                           {{{"ProyectarRet", "P1"}}, 460'000},
                           {{{"ProyMes", "A"}}, 470'000}});
}

TEST(Withholding, TaxesAPartMonthAtTheRateOfAWholeOne) {
    const auto half_month = [] {
        // by_table would give the pay the 240 hours of a whole period, so this payroll is built
        // without it, with 120.
        return with_withholding(monthly_payroll().salary(10'000'000).hired("2024-04-16"), "LQ074")
            .set("EMP", {{"PROCEDIMTO", "1"}})
            .fixed("1001", 5'000'000, 120);
    };
    // Alone, 5,000,000 owes 47,500, and at the 12 % of the whole salary it owes 600,000. The
    // 1,300,000 is half of what 15,000,000 owes, the salary and the ordinary pay together: 300 UVT
    // give 150 × 28 % + 10 = 52 UVT, or 2,600,000.
    expect_cases(half_month, {{{}, 47'500},
                              {{{"BaseBasico", "M"}}, 600'000},
                              {{{"BaseBasico", "S"}}, 600'000},
                              {{{"BaseBasico", "F"}, {"AgrOtrosIngr", "ORD"}}, 1'300'000},
                              {{{"BaseBasico", "MC"}}, 1'200'000},
                              {{{"Pm1Ps2", "A"}, {"Pm1Ps3", "O"}, {"TipoImp", "V"}}, 600'000},
                              {{{"MnjHrsPag", "S"}, {"HrsPagIgMes", "N"}}, 600'000}});
}

// When the extra hours count on the way back but not in the projection, the tax of 600,000 grows
// by 150 / 120 to 750,000. The last case is the same on the table: 96 UVT owe 0.19 UVT, or 9,500,
// and 300 / 240 of that is 11,875.
TEST(Withholding, ProjectsByTheHoursThatTheKeysChoose) {
    // 6,000,000 for a period and a quarter of hours.
    const auto with_overtime = [](Payroll payroll, double extra_hours) {
        // BAS leaves out 1300, so the case that takes its hours from Grv_Bas sees only those of
        // the basic pay.
        return payroll.key("ProyectarRet", "ME").fixed("1300", 1'000'000, extra_hours).grouping("BAS", {"1001"});
    };
    expect_cases([&] { return with_overtime(at_ten_percent(5'000'000, fortnightly_payroll()), 30); },
                 {{{}, 750'000},
                  {{{"HrsPagIgMes", "E"}}, 600'000},
                  {{{"HrsPagIgMes", "N"}}, 600'000},
                  {{{"BusHrsBas", "S"}, {"Grv_Bas", "BAS"}}, 600'000}});
    expect_cases([&] { return with_overtime(at_ten_percent(5'000'000), 60); },
                 {{{{"HrsPagIgMes", "E"}}, 750'000}, {{{"HrsPagIgMes", "M"}}, 600'000}});

    // They are 120 UVT, or 96 for 240 hours.
    expect_cases([&] { return with_overtime(by_table(5'000'000).key("HrsPagIgMes", "N"), 60); },
                 {{{{"MnjHrsPag", "S"}}, 237'500}, {{{"MnjHrsPag", "VM"}}, 11'875}});

    // A full working day would owe 500,000, and the factor of 0.5 halves it.
    auto part_time = at_ten_percent(5'000'000, fortnightly_payroll()).set("EMP", {{"JORNADA", "2"}});
    part_time.row("JOR", {{"JORNADA", "2"}, {"FACTOR", 0.5}});
    EXPECT_THAT(run_with(part_time, {{"ProyectarRet", "ME"}}), Withholds(250'000));
}

TEST(Withholding, TakesItsRateFromAnotherBaseOrConcept) {
    // 1500 is not in ORD, so its 10,000,000 only sets the rate. The 12 % is then applied to the
    // 5,000,000 of pay.
    auto other_base = by_table(5'000'000).key("OtraBasProc1", "S");
    EXPECT_THAT(feed(other_base, "AGrupOtraBas", "1500", 10'000'000).run(), Withholds(600'000));

    auto other_concept = by_table(10'000'000).fixed("1500", 1'000'000).grouping("OTRO", {"1500"});
    // Priority 901 puts 2102 after 2101, whose 12 % it needs. It applies that rate to its own
    // income of 1,000,000.
    other_concept.deduction("2102", "LQ074", {{"PRIORIDAD", 901}});
    other_concept.keys({{"Grv_Ord", "OTRO"}, {"TipPorc", "C"}, {"CptoPorc", "2101"}});
    EXPECT_THAT(other_concept.run(), Pays("2102", 120'000));
}

TEST(Withholding, TaxesLegalBonusesApartUnderProcedure1Only) {
    // Pay of -1 leaves the bonus as practically the only income. Three quarters of 8,000,000 is
    // 6,000,000, and 25 UVT above 95 at 19 % is 4.75 UVT.
    auto table = by_table(-1);
    const Result bonus_alone = feed(exempt_25(table), "Grv_Leg", "1110", 8'000'000).run();
    EXPECT_THAT(bonus_alone, Withholds(237'500));  // 120 UVT
    EXPECT_NEAR(bonus_alone.rows("2101").at(0).por_base, 4.75 / 120, 1e-9);

    // Under procedure 2 the bonus shows in the base of 13,000,000 but not in the tax, which is 10
    // % of the pay alone. It is taxed once Grv_Sbr2 names it as well.
    auto percentage = at_ten_percent(5'000'000).key("TipoBase", "I");
    const Result ignored = feed(percentage, "Grv_Leg", "1110", 8'000'000).run();
    EXPECT_THAT(ignored, Withholds(500'000));
    EXPECT_EQ(ignored.rows("2101").at(0).base, 13'000'000);
    EXPECT_THAT(run_with(percentage, {{"MnjSobDif", "S"}, {"Grv_Sbr2", "1110"}}), Withholds(1'300'000));
}

TEST(Withholding, BringsTheTaxOnBonusesToThePeriod) {
    // The bonus owes 1,200,000, and 5,000,000 of pay owe 47,500 alone or 12 % as half a month.
    const auto with_bonus = [](Payroll payroll) { return feed(payroll, "Grv_Leg", "1110", 10'000'000); };
    // Without a projection the two taxes add up to 1,247,500, and TipoImp V halves only the 47,500
    // of the pay. The 900,000 is half of 1,200,000 and 600,000 together.
    expect_cases([&] { return with_bonus(by_table(5'000'000, fortnightly_payroll())); },
                 {{{}, 1'247'500},
                  {{{"TipoImp", "V"}}, 1'223'750},
                  {{{"TipoImp", "V"}, {"Pm1Ps1", "P"}}, 900'000},
                  {{{"ProyectarRet", "MT"}}, 900'000},
                  {{{"ProyectarRet", "P1"}}, 900'000}});

    // Both policies must agree. 0.95 % of 10,000,000 is 95,000, which is added to a bonus tax of
    // 1,200,000 or, with TipoImp V, 2,400,000.
    for (const char* policy : {"LQ074", "LQ74A"}) {
        SCOPED_TRACE(policy);
        // The month's 10,000,000 take the 0.95 % of one period, and the bonus is taxed for two.
        expect_cases([&] { return with_bonus(after_a_fortnight(5'000'000, policy)); },
                     {{{{"Pm1Ps3", "T"}}, 1'295'000}, {{{"Pm1Ps3", "T"}, {"TipoImp", "V"}}, 2'495'000}});

        auto half_month = with_withholding(monthly_payroll().fixed("1001", 5'000'000, 120), policy);
        half_month.set("EMP", {{"PROCEDIMTO", "1"}});
        EXPECT_THAT(run_with(with_bonus(half_month), {{"Pm1Ps2", "A"}, {"Pm1Ps3", "C"}, {"TipoImp", "V"}}),
                    Withholds(900'000));
    }
}

TEST(Withholding, AddsTheOtherKindsOfIncome) {
    const auto payroll = [] {
        auto kinds = at_ten_percent(5'000'000).paid("1400", "2024-02-15", 4'000'000);
        feed(feed(kinds, "Grv_Sbr", "1011", 100'000), "Grv_Ext", "1400", 2'000'000);
        return feed(kinds, "Agrup_VacDin", "1102", 30'000);
    };
    // All the kinds together make 7,130,000. MnjAnticipos M leaves out the 100,000 and the 30,000.
    // The last case also finds the 4,000,000 that 1400 paid in February, for a base of 11,130,000.
    expect_cases(
        payroll,
        {{{}, 713'000}, {{{"MnjAnticipos", "M"}}, 700'000}, {{{"MnjAnticipos", "S"}, {"BuscaMes", "S"}}, 1'113'000}});
}

TEST(Withholding, TaxesAnAliasUnderThePersonsMainCode) {
    auto payroll = with_withholding(monthly_payroll().fixed("1001", 5'000'000), "LQ074");
    payroll.set("EMP", {{"PROCEDIMTO", "1"}}).parameter("liq:MnjAlias", "C");
    payroll.row("EMX", {{"IDEMPLEADO", "A1"}, {"TIPO_REL", "C"}});
    // The alias is on payroll type 0002, so that type needs its own hours, calendar and April
    // period.
    payroll.row("TNM", {{"TIPO_NOM", "0002"}, {"HORS_POR_MES", 240}, {"HRS_DIA", 8}, {"DIAS_P", 30}});
    payroll.row("NOM", {{"TIPO_NOM", "0002"}, {"CALENDARIO", "C"}});
    payroll.sql(
        "INSERT INTO CPR (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, F_INI, F_FIN) "
        "VALUES ('0002', '01', '2024', '04', '01', '2024-04-01', '2024-04-30')");
    payroll.employee("A1", {{"TIPO_NOM", "0002"}, {"IDEMPLEADOOR", "E1"}, {"PROCEDIMTO", "1"}});

    // One value means that only one code withholds. It is the tax on 10,000,000, twice the
    // 5,000,000 of the concept, and LiqBaseAlias N brings it back to the tax on 5,000,000.
    EXPECT_THAT(payroll.run().values("2101"), ::testing::ElementsAre(1'200'000));
    EXPECT_THAT(payroll.key("LiqBaseAlias", "N").run().values("2101"), ::testing::ElementsAre(47'500));
}

TEST(Withholding, CountsAVacationOnceWhenLastMonthPaidIt) {
    // 25 days to the return are 200 hours, or 80 without the 15 paid in March. They prorate 240,000 of interest.
    const auto away = [] {
        return at_ten_percent(5'000'000)
            .keys({{"IndVac", "S"}, {"CptVac", "1101"}, {"Pm1Ps3", "T"}})
            .set("EMP", {{"VAR_TRA_01", 240'000}})
            .vacation("2024-04-10", "2024-04-25");
    };
    auto payroll = away();
    // The interest grows to 240,000 × 440 / 240 = 440,000, so the base is 4,560,000. With 80 hours
    // it is 320,000, and the tax is 468,000.
    EXPECT_THAT(payroll.run(), Withholds(456'000));
    // The record holds 240 hours plus 15 days of 8, not the 440 that prorate the interest.
    EXPECT_EQ(record_of(payroll).base_hrs, 360);
    EXPECT_THAT(away().paid("1101", "2024-03-31", 1).run(), Withholds(468'000));
}

TEST(Withholding, LeavesOutTheVacationDaysCarriedIntoTheMonth) {
    // 36 days from 1 March to the return, less April's 4, are 256 hours. With the period's 240 they prorate the
    // interest.
    auto payroll = at_ten_percent(5'000'000).keys({{"IndVac", "S"}, {"Pm1Ps3", "T"}});
    payroll.set("EMP", {{"VAR_TRA_01", 240'000}}).vacation("2024-03-25", "2024-04-05").set("VAC", {{"ESTADO", "2"}});
    // 240,000 × 496 / 240 is 496,000, which leaves a base of 4,504,000.
    EXPECT_THAT(payroll.run(), Withholds(450'400));
}

// The tickets are paid under 1300, which is also in ORD, so they start as ordinary income and the
// policy has to take them out.
Payroll with_tickets(double salary, double tickets, const char* policy = "LQ074") {
    auto payroll = at_ten_percent(salary, monthly_payroll(), policy);
    payroll.keys({{"CtrolTiket", "S"}, {"Cpt_Tik", "1301"}, {"Dev_Tik", "2301"}, {"Agrup_Tik", "TIK"}});
    payroll.grouping("TIK", {"1301"}).grouping("SAL", {"1001"}).key("AgrBaseTiket", "SAL");
    return feed(payroll, "AgrupTiket", "1300", tickets);
}

TEST(FoodTickets, LeaveTheIncomeAsFarAsTheCapsAllow) {
    // The caps are 15,500,000 of salary and 2,050,000 of tickets.
    const struct {
        const char* policy;
        double salary, tickets;
        const char* operation;
        double tax, posted;
    } cases[] = {{"LQ074", 5'000'000, 1'000'000, "", 500'000, 0},
                 {"LQ074", 5'000'000, 2'500'000, "", 545'000, 2'050'000},
                 {"LQ074", 5'000'000, 2'500'000, "+", 545'000, 450'000},
                 {"LQ074", 16'000'000, 1'000'000, "", 1'600'000, 1'000'000},
                 {"LQ074", 16'000'000, 1'000'000, "+", 1'700'000, 0},
                 {"LQ74A", 5'000'000, 2'500'000, "", 545'000, 0},
                 {"LQ74A", 5'000'000, 2'500'000, "+", 750'000, 0},
                 {"LQ74A", 16'000'000, 1'000'000, "", 1'700'000, 1'000'000}};
    // Of 2,500,000 in tickets, 450,000 is above the cap and stays taxed, hence 545,000. In LQ074
    // the operation chooses which part is posted, the 2,050,000 or the 450,000. In LQ74A a plus
    // leaves all the tickets in the income.
    for (const auto& c : cases) {
        EXPECT_THAT(run_with(with_tickets(c.salary, c.tickets, c.policy), {{"OperTiket", c.operation}}),
                    AllOf(Withholds(c.tax), Pays("1301", c.posted)))
            << c.policy << ' ' << c.salary << ' ' << c.tickets << c.operation;
    }
}

TEST(FoodTickets, CanJudgeAnIntegralSalaryWithoutItsFactor) {
    const auto payroll = [] {
        return with_tickets(16'000'000, 1'000'000)
            .keys("2101", {{"OperTiket", "+"}})
            .set("VSY", {{"REL_SALIN", "IN"}})
            .set("EMP", {{"REL_LABORAL", "IN"}, {"FACT_PREST", 30}});
    };
    // 16,000,000 is above the salary cap, so the tickets stay taxed. Without the 30 % factor the
    // salary falls below 15,500,000 and they leave the income.
    expect_cases(payroll, {{{}, 1'700'000}, {{{"Fact_Pres", "S"}}, 1'600'000}});
}

TEST(FoodTickets, PostEachPartNetOfTheMonth) {
    auto payroll = with_tickets(5'000'000, 2'500'000).grouping("ST", {"1302"}).paid("1302", "2024-04-15", 500'000);
    const Result result = run_with(payroll, {{"CtrolTiket", "C"},
                                             {"Cpt_TikST", "1302"},
                                             {"Dev_TikST", "2302"},
                                             {"Agrup_TikST", "ST"},
                                             {"Cpt_TikCT", "1303"},
                                             {"Dev_TikCT", "2303"},
                                             {"Agrup_TikCT", "CT"}});
    // The excess of 450,000 is less than the 500,000 already paid under 1302, so the difference of
    // 50,000 goes to the return concept 2302 as a deduction. Nothing was paid under 1303, which
    // gets its 2,050,000 whole.
    EXPECT_THAT(result, AllOf(Pays("2302", 50'000), Pays("1303", 2'050'000)));
    EXPECT_EQ(result.rows("2302").at(0).tipo_c, deduction);
}

}  // namespace
}  // namespace kavro::test
