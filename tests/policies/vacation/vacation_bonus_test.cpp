/*
 * Checks what several bonus policies pay once an earlier concept has paid the vacation. A base
 * payroll gives ten days of leave, and each test adds the rows and keys that decide whether a
 * bonus is due, how many days or what amount it has, at which salary a day is valued and what
 * share is paid. Expected values follow from 80,000 a day, so a wrong count of days shows as a
 * multiple of that. Payrolls that are run more than once keep their earlier rows and keys, so the
 * order of the calls matters there.
 */
#include "vacation_fixture.hpp"

namespace kavro::test {
namespace {

// Ten of the class's fifteen days, paid by an earlier concept. The employee has served four years and a third.
Payroll bonus(std::string_view policy, const Fields& cpt = {}) {
    // Concept "1099" stands first so that the vacation is already paid when "1100" runs. "1100" is
    // added last, since the key() and keys() calls that follow without a concept are meant for it.
    return company().vacation("2024-04-08", "2024-04-18").concept_("1099", "LQ005").concept_("1100", policy, cpt);
}

// Twenty days in a job that pays 3,600,000 to union relation "U".
Payroll with_replacement(Payroll payroll) {
    // Two details of these rows must stay. Both OSA rows match, and the first one counts:
    // 3,600,000 / 30 is 120,000 a day, where the second would give 300,000. The second REE row
    // lasts 22 days but begins on 9 April, the day after the leave, so it must not help to reach a
    // minimum.
    return payroll.set("EMP", {{"REL_SINDICAL", "U"}})
        .row("OFI", {{"OFICIO", "JEFE"}, {"INDICEOSA", "Rel_Sindical"}})
        .row("OSA", {{"OFICIO", "JEFE"}, {"INDICEOSA", "Rel_Sindical"}, {"DATOINDICE", "U"}, {"SAL_MES", 3'600'000}})
        .row("OSA", {{"OFICIO", "JEFE"}, {"INDICEOSA", "Rel_Sindical"}, {"DATOINDICE", "U"}, {"SAL_MES", 9'000'000}})
        .row("REE", {{"F_INI", "2024-01-01"}, {"F_FIN", "2024-01-20"}, {"OFICIO_R", "JEFE"}})
        .row("REE", {{"F_INI", "2024-04-09"}, {"F_FIN", "2024-04-30"}, {"OFICIO_R", "JEFE"}});
}

TEST(VacationBonus, PaysByTypeAndSize) {
    const auto payroll = [] {
        return bonus("LQ006").keys({{"Tp_Prima", "D"}, {"Dias_Prima", 6}}).row("TAG", seniority("T1", 4, 5, 2, "D"));
    };
    // Pm1Ps3 "P" pays 10 of the class's 15 days, so six days become four. Type "P" takes 50
    // percent of the month's 2,400,000. Type "V" reads Dias_Prima as an amount: 6, plus two days
    // of 80,000 when the seniority table has a row. topeMin includes its limit, as ten days pass
    // against 10 and fail against 11.
    expect_pays(payroll, {
                             {{}, 480'000, 48},
                             {{{"Promedio", "S"}, {"Vlr_2", 70}}, 480'000, 0},
                             {{{"Vlr_2", 69.5}}, 480'070},
                             {{{"Pm1Ps3", "P"}}, 320'000, 32},
                             {{{"Tp_Prima", "P"}, {"Dias_Prima", 50}}, 1'200'000, 0},
                             {{{"Tp_Prima", "V"}, {"Tbl_antg", "T1"}}, 160'006},
                             {{{"Tp_Prima", "V"}, {"Tbl_antg", "T2"}}, 6},
                             {{{"topeMin", 10}}, 480'000},
                             {{{"topeMin", 11}}, 0},
                             {{{"Tp_Prima", ""}}, 0},
                             {{{"Npag", "S"}}, 0},
                         });
    // Terms in the class row win over the concept's keys: 900 as an amount, not six days.
    EXPECT_THAT(payroll().set("CNM", {{"TP_PRIM", "V"}, {"PRIM_VAC", 900}}).run(), Pays("1100", 900));
    EXPECT_THAT(payroll().set("VAC", {{"DIAS_T", 1}}).keys({{"Tp_Prima", "V"}, {"Tbl_antg", "T1"}}).run(),
                PaysNothing("1100"));
    // With no class days the share of 10 in 15 has nothing to divide by, and the result is no
    // movement.
    EXPECT_THAT(payroll().set("CNM", {{"DIAS_VAC", 0}}).key("Pm1Ps3", "P").run(), PaysNothing("1100"));
    // An integral salary earns this bonus only with Pm2Ps3 "I", and then without the 30 percent on
    // top.
    expect_pays([&] { return payroll().set("EMP", {{"REL_LABORAL", "SI"}}); }, {{{}, 0}, {{{"Pm2Ps3", "I"}}, 480'000}});
}

TEST(VacationBonus, WaitsForAReturnInAnySegment) {
    auto payroll = bonus("LQ006")
                       .keys({{"Tp_Prima", "V"}, {"Dias_Prima", 900}, {"Pm1Ps1", "R"}})
                       .vacation("2024-04-25", "2024-05-10");
    // One segment back on 18 April is enough, although the other lasts until 10 May.
    EXPECT_THAT(payroll.run(), Pays("1100", 900));
    // Now no segment has a return in April. The change stays in the payroll for the next run too,
    // which pays only because it asks for money days.
    EXPECT_THAT(payroll.set("VAC", {{"F_REG_R", "2024-05-01"}}).run(), PaysNothing("1100"));
    EXPECT_THAT(with_money_days(payroll, 5).key("Pm1Ps2", "D").run(), Pays("1100", 900));  // money does not wait
}

TEST(VacationBonus, AveragesPastPeriodsByItsMethod) {
    // The window is the two periods before April: 31 January to 31 March.
    const auto payroll = [] {
        return with_a_year_paid(bonus("LQ006"))
            .row("EMV", {{"VARIABLE_", "N_Var_Trab"}, {"DATO", "480000"}})
            .keys({{"Tp_Prima", "D"}, {"Dias_Prima", 1}, {"Vlr_1", 2}, {"Agrup_Cpt_AC", "VAR"}});
    };
    // February and March bring 480,000 of VAR. Over 60 days that is 8,000 a day; over the 480
    // hours of BAS it adds 1,000 an hour, so 11,000 x 8; over VAR's own 40 hours it adds 2,000, so
    // 12,000 x 8. In the last case 80 hours less the 60 of VAR since January leave 20.
    expect_pays(payroll, {
                             {{}, 8'000},
                             {{{"Pm2Ps1", "B"}, {"Agrup_Cpt_AH", "BAS"}}, 88'000},
                             {{{"Pm2Ps1", "B"}}, 80'000},
                             {{{"Pm2Ps1", "A"}, {"Agrup_Cpt_AH", "VAR"}}, 96'000},
                             {{{"Pm2Ps1", "S"}, {"Agrup_Cpt_BH", "BAS"}, {"N_Var_Trab", 1}},
                              112'000},  // 10,000 + 2,000 + 1,000 + 1,000
                             {{{"Agrup_Cpt_AC", ""}, {"Dias_Prima", 10}, {"Agrup_CtlAcu", "VAR"}}, 200'000, 20},
                         });
    // A grouping without hours stops the bonus, while a missing number of periods, below, only
    // drops the average and pays the plain day. Both leave a message for the user.
    const Result without_hours = payroll().keys({{"Pm2Ps1", "A"}, {"Agrup_Cpt_AH", "NO"}}).run();
    EXPECT_THAT(without_hours, PaysNothing("1100"));
    EXPECT_THAT(without_hours.boxes, Contains("NO   No contiene Horas"));
    const Result without_periods = payroll().key("Vlr_1", 0).run();
    EXPECT_THAT(without_periods, Pays("1100", 80'000));
    EXPECT_THAT(without_periods.boxes, Contains("Falta el Numero de Periodos en VALOR_1"));
}

TEST(VacationBonuses, PayTheSalaryOfALongEnoughReplacementBeforeTheLeave) {
    // The January replacement lasts 20 days with both ends counted. It meets a minimum of 20 and
    // pays 3,600,000 / 30; against 21 the bonus falls back to the employee's own 80,000.
    for (const auto& [minimum, value] : {std::pair{20, 120'000}, {21, 80'000}}) {
        const Fields terms{{"Rel_Sindical", "U"}, {"Dias_Minimos", minimum}};
        const Fields one_day{
            {"Tp_Prima", "D"}, {"Dias_Prima", 1}, {"Pm1Ps4", "R"}, {"SalReemp", "R"}, {"SinPromedio", "S"}};
        // LQ006 finds the terms under the union relation, while LQ035 reads them as plain keys of
        // the concept.
        EXPECT_THAT(with_replacement(bonus("LQ006")).keys(one_day).keys_by("RS", "U", terms).run(),
                    Pays("1100", value));
        EXPECT_THAT(with_replacement(bonus("LQ035")).keys(one_day).keys(terms).run(), Pays("1100", value));
    }
}

TEST(AssociationBonus, PaysAFixedValueOrSeniorityDaysAtTheSalaryOfAYear) {
    const auto member = [] {
        return bonus("LQ055", {{"ASOCIACION", "FON"}, {"POL_RESTRIC", "RTDNN"}})
            .raise("2022-02-01", 2'700'000)
            .raise("2022-09-01", 3'000'000)
            .raise("2023-01-01", 6'000'000)
            .set("EMP", {{"REL_SINDICAL", "U"}})
            .row("ASE", {{"CONCEPTO", "1100"}, {"ASOCIACION", "FON"}, {"VR_FIJO", 2022}})
            .row("TAG", seniority("T1", 4, 5, 2, "D"))
            .row("TAG", seniority("T2", 4, 5, 3, "D"))
            .keys({{"Campo_1", "T1"}, {"Campo_2", "T2"}, {"Dias_Antg", 36'500}});
    };
    // VR_FIJO holds a year here, not an amount. The last salary of 2022 is 3,000,000, so a day is
    // 100,000, and neither the earlier 2,700,000 nor the raise of January 2023 counts. T2 gives
    // three days; naming the employee's union relation in the key selects T1 with two.
    expect_pays(member, {
                            {{}, 300'000, 24},
                            {{{"Rel_sindical", "U"}}, 200'000, 16},
                            {{{"Tipo_Sal", "f"}, {"VlrFijo", 300'000}}, 200'000},
                        });
    EXPECT_THAT(member().key("Dias_Antg", 0).run(), Traces("Dias por Ano (Dias_Antg) no definidos Concepto 1100"));
    EXPECT_THAT(member().set("ASE", {{"VR_FIJO", 2021}}).run(),
                AllOf(PaysNothing("1100"), Traces("EMP:EMPLEADO E1 AñO 2021")));
}

// Twenty days at the current salary: 1,600,000.
Payroll full_bonus() {
    return bonus("LQ035").keys({{"Tp_Prima", "D"}, {"Dias_Prima", 20}, {"SinPromedio", "S"}, {"ReportaHrs", "S"}});
}

TEST(FullVacationBonus, DecidesWhetherItIsDue) {
    // Limits include their own value: 2,400,000 passes TopeSalarial and 1,560 days served pass
    // Dias_Minimos. DiasVacMin is in hundredths of a day, so 1,000 is the ten days of the leave
    // and 1,001 is just out of reach unless ForzarVac is "S".
    expect_pays(full_bonus, {
                                {{}, 1'600'000, 160},
                                {{{"ReportaHrs", ""}}, 1'600'000, 0},
                                {{{"Npag", "S"}}, 0},
                                {{{"TopeSalarial", 2'400'000}}, 1'600'000},
                                {{{"TopeSalarial", 2'399'999}}, 0},
                                {{{"CtrolFAntig", day_key("2019-12-31")}}, 0},
                                {{{"PagReg", "R"}}, 1'600'000},
                                {{{"PagCump", "C"}}, 0},
                                {{{"PagCump", "D"}, {"Dias_Minimos", 1'560}}, 1'600'000},
                                {{{"PagCump", "D"}, {"Dias_Minimos", 1'561}}, 0},
                                {{{"DiasVacMin", 1'000}}, 1'600'000},
                                {{{"DiasVacMin", 1'001}}, 0},
                                {{{"DiasVacMin", 1'001}, {"ForzarVac", "S"}}, 1'600'000},
                                {{{"Vux:CptoPrimVac", "S"}}, 0},
                            });
    EXPECT_THAT(full_bonus().set("VAC", {{"F_REG_R", "2024-05-01"}}).key("PagReg", "R").run(), PaysNothing("1100"));
    EXPECT_THAT(full_bonus().row("EMV", {{"VARIABLE_", "DiasPrima"}, {"DATO", "5"}}).key("TipoDiasprima", "EMV").run(),
                Pays("1100", 400'000));
    // The novelty's 6 is taken as days and its 50 is added: 6 x 80,000 + 50. The divisor does not
    // reduce it.
    EXPECT_THAT(full_bonus().novelty("1100", 6, 50).keys({{"Vux:CptoPrimVac", "S"}, {"Divisor", "P"}}).run(),
                Pays("1100", 480'050));
}

TEST(FullVacationBonus, FindsADecemberAnniversaryWhenRunInJanuary) {
    // The anniversary of 10 December lies in the period that is paid, while the clock already
    // shows the next year. Taking the year from the clock would miss it.
    auto payroll = full_bonus().hired("2020-12-10").period("2024", "12").today("2025-01-03").key("PagCump", "C");
    EXPECT_THAT(payroll.run(), Pays("1100", 1'600'000));
}

TEST(FullVacationBonus, HoldsTheHoursPaidInTheYearAgainstItsDays) {
    // Twenty days are 160 hours, so 160 hours already paid in the year leave nothing.
    for (const auto& [paid, value] : {std::pair{0, 1'600'000}, {40, 80'000}, {160, 0}}) {
        auto payroll = full_bonus().paid("1100", "2024-01-28", 9'999, paid).grouping("PRI", {"1100"});
        EXPECT_THAT(payroll.keys({{"CtrolAno", "A"}, {"AgrupPagHrs", "PRI"}}).run(), Pays("1100", value)) << paid;
    }
}

TEST(FullVacationBonus, PaysOnceForEachCausationYearThatReachesTheMinimum) {
    const auto payroll = [] {
        return full_bonus().vacation("2024-04-18", "2024-04-23", {{"ANO", 2023}, {"DIAS_T", 5}}).key("ForzarVac", "C");
    };
    // The second leave adds five days to five already taken in its year. A minimum of ten is
    // reached by both years, and two bonuses are due. A minimum of five was reached by the days
    // taken earlier, so that year earns nothing now. Eleven days are reached by neither.
    expect_pays(
        payroll,
        {{{{"DiasVacMin", 1'000}}, 3'200'000}, {{{"DiasVacMin", 500}}, 1'600'000}, {{{"DiasVacMin", 1'100}}, 0}});
}

TEST(FullVacationBonus, PaysTheShareThatItsDivisorGives) {
    // Dias_Vac is 40 so that its share differs from that of Dias_Prima: "P" pays 10/20 of
    // 1,600,000 and "PV" 10/40. TopeMin raises the bonus before it is shared: 2,000,000 x 10/40 is
    // 500,000.
    expect_pays([] { return full_bonus().grouping("VAC", {"1099"}).key("Dias_Vac", 40); },
                {
                    {{{"Divisor", "P"}}, 800'000, 80},
                    {{{"Divisor", "PV"}}, 400'000},
                    {{{"Divisor", "PH"}, {"AgrupCptVac", "VAC"}}, 400'000},
                    {{{"Divisor", "PH"}, {"VlrAdic", 100}}, 0},
                    {{{"Divisor", "FCAU"}}, 720'000},  // nine ordinary days
                    {{{"Divisor", "AN"}}, 1'600'000},
                    {{{"Divisor", "ESP2"}}, 0},
                    {{{"Divisor", "PV"}, {"TopeMin", 2'000'000}}, 500'000},
                    {{{"Divisor", "CS"}, {"TopeMin", 2'000'000}}, 2'000'000},
                });
    // Four money days give 4/20 of the bonus. PagSolDis "S" gives 6/20, which matches ten days of
    // leave less four.
    expect_pays([] { return with_money_days(full_bonus(), 4); }, {
                                                                     {{{"Divisor", "P"}}, 320'000},
                                                                     {{{"Divisor", "P"}, {"PagSolDis", "S"}}, 480'000},
                                                                 });
    // From 1 November to 30 April he has served 180 of 360 days, which is half.
    EXPECT_THAT(full_bonus().hired("2023-11-01").key("Divisor", "AN").run(), Pays("1100", 800'000));
    // A share of a year is at most the whole bonus: 10 April 2023 to 30 April 2024 is 381 days of the 30-day
    // calendar, more than its 360; and 180 days served against a Dias_Max of 90 would be twice the bonus.
    EXPECT_THAT(full_bonus().hired("2023-04-10").key("Divisor", "AN").run(), Pays("1100", 1'600'000));
    EXPECT_THAT(full_bonus().hired("2023-11-01").keys({{"Divisor", "PT"}, {"Dias_Max", 90}}).run(),
                Pays("1100", 1'600'000, hours(160)));
}

TEST(FullVacationBonus, PaysByType) {
    const auto payroll = [] {
        return full_bonus().row("TIM", range("R1", 0, 2, 70'000)).row("TIM", range("R2", 2'000'000, 3'000'000, 4));
    };
    // VlrAdic is in hundredths, so type "v" pays 20 + 50. Type "VC" pays VLR1 in the first year
    // after FechaConv, VLR2 in the second and nothing in the third. Type "I" finds the salary of
    // 2,400,000 in R2, whose 4 means days or, with VlrFijo "S", an amount. Type "RS" searches with
    // a much smaller figure, which fits R1 and misses R2.
    expect_pays(payroll,
                {
                    {{{"Tp_Prima", "v"}, {"VlrAdic", 5'000}}, 70, 0},
                    {{{"Tp_Prima", "P"}}, 480'000, 1.6},
                    {{{"Tp_Prima", "MP"}, {"Divisor", "P"}}, 1'200'000, 80},
                    {{{"Tp_Prima", "VU"}, {"Vlr_Prim", 9'000}, {"Divisor", "P"}}, 4'500, 80},
                    {{{"Tp_Prima", "VU"}, {"TopeMin", 100}}, 0},
                    {{{"Tp_Prima", "VC"}, {"FechaConv", day_key("2024-01-01")}, {"VLR1", 100}, {"VLR2", 200}}, 100},
                    {{{"Tp_Prima", "VC"}, {"FechaConv", day_key("2023-01-01")}, {"VLR1", 100}, {"VLR2", 200}}, 200},
                    {{{"Tp_Prima", "VC"}, {"FechaConv", day_key("2022-01-01")}, {"VLR1", 100}, {"VLR2", 200}}, 0},
                    {{{"Tp_Prima", "RS"}, {"TABLAIMP", "R1"}}, 70'000},
                    {{{"Tp_Prima", "RS"}, {"TABLAIMP", "R2"}}, 0},
                    {{{"Tp_Prima", "I"}, {"TABLA_IMP", "R2"}}, 320'000, 32},
                    {{{"Tp_Prima", "I"}, {"TABLA_IMP", "R2"}, {"VlrFijo", "S"}}, 4, 0},
                });
}

TEST(FullVacationBonus, TurnsASeniorityRowIntoMoney) {
    const auto payroll = [] {
        return full_bonus()
            .row("TAG", seniority("T1", 4, 5, 10, "D"))
            .keys({{"Tp_Prima", "T"}, {"Tbl_antg", "T1"}, {"Divisor", "P"}});
    };
    // "P" shares by the table's own ten days here, so ten days of leave earn the whole 800,000.
    // Type "V" adds Dias_Prima as an amount, hence the extra 20.
    expect_pays(payroll, {
                             {{}, 800'000, 80},
                             {{{"TAGTp_Prim", "V"}}, 10, 80},
                             {{{"TAGTp_Prim", "P"}}, 240'000, 0.8},
                             {{{"TAGTp_Prim", "M"}}, 240'000, 0.8},
                             {{{"TAGTp_Prim", "F"}}, 4'000, 0.4},
                             {{{"TAGTp_Prim", "E"}}, 120'000, 0.4},
                             {{{"TAGTp_Prim", "CS"}}, 400'000, 40},
                             {{{"Tp_Prima", "V"}}, 800'020},
                             {{{"Tp_Prima", "V"}, {"TpDiasTabla", "VAC"}}, 0},
                             {{{"TpDiasTabla", "CUM"}}, 0},
                         });
    auto pending = payroll()
                       .vacation("2024-04-20", "2024-04-22")
                       .vacation("2024-04-25", "2024-04-27", {{"F_SAL_P", "2021-06-01"}});
    // Two of the three leaves earn 800,000 each. The one planned for June 2021 falls before the
    // four years of service at which T1 begins. The hours stay those of a single bonus.
    EXPECT_THAT(pending.key("TpDiasTabla", "CVA").run(), Pays("1100", 1'600'000, hours(80)));
}

TEST(FullVacationBonus, ValuesItsDaysAtTheBaseThatTheKeysChoose) {
    // The absence of 288 hours is 36 days from 2 October, and a bonus of 30 days makes each value
    // a month's base.
    const auto payroll = [] { return with_a_year_paid(full_bonus()).absence("2023-10-02", 288).key("Dias_Prima", 30); };
    // DiaSlrPrm divides the twelve payments of VAR: 2,880,000 / 720 x 30 is 120,000. Ff_Au ends
    // the count of absence on 19 October, so 18 of 360 days cost five percent.
    expect_pays(
        payroll,
        {
            {{{"SinPromedio", "F"}}, 520'000},
            {{{"TipoPromedio", "F"}}, 2'800'000},
            {{{"SinPromedio", ""}, {"Agrup_Cpt_BA", "SAL"}}, 2'640'000},
            {{{"SinPromedio", ""}, {"Agrup_Cpt_BA", "SAL"}, {"Por_Exceso", 25}}, 3'240'000},
            {{{"SinPromedio", ""}, {"Agrup_Cpt_BA", "VAR"}, {"UltPerCer", "MA"}, {"DiaSlrPrm", 720}}, 120'000},
            {{{"TipAu", "S"}, {"APlicaAu", "A"}, {"MnjAusencias", "P"}}, 2'160'000},  // 36 of 360 days absent
            {{{"TipAu", "S"}, {"APlicaAu", "T"}, {"MnjAusencias", "P"}, {"Ff_Au", day_key("2023-10-19")}}, 2'280'000},
            {{{"TipAu", "S"}, {"APlicaAu", "D"}, {"MnjAusencias", "P"}}, 2'400'000},
        });
    EXPECT_THAT(payroll().key("SinPromedio", "").run(),
                AllOf(PaysNothing("1100"), Traces("sin Salario Calculado Revise LQ035 E1")));
    // The salary is that of the leave day itself: a raise on 9 April comes too late, and one on
    // the 8th counts.
    EXPECT_THAT(payroll().raise("2024-04-09", 3'000'000).key("BasicoCaus", "S").run(), Pays("1100", 2'400'000));
    EXPECT_THAT(payroll().raise("2024-04-08", 3'000'000).key("BasicoCaus", "S").run(), Pays("1100", 3'000'000));
}

TEST(FullVacationBonus, EndsTheAverageWhereTheKeySays) {
    const auto left_in_march = [] {
        return full_bonus()
            .set("VAC", {{"F_SAL_R", "2024-03-04"}, {"F_REG_R", "2024-03-07"}})
            .grouping("SAL", {"1001"})
            .paid("1001", "2024-02-28", 2'000'000)
            .paid("1001", "2024-03-28", 3'000'000)
            .keys({{"SinPromedio", ""}, {"Agrup_Cpt_BA", "SAL"}, {"DiaSlrPrm", 30}, {"Dias_Prima", 3}});
    };
    // Three days at a 30-day average show which month was read: 300,000 means March and 200,000
    // February.
    expect_pays(left_in_march, {{{}, 300'000},
                                {{{"UltPerCer", "S"}}, 200'000},
                                {{{"UltPerCer", "MA"}}, 200'000},
                                {{{"UltPerCer", "MAP"}}, 300'000}});
}

TEST(FullVacationBonus, ReturnsWhatWasSavedSinceTheLastVacation) {
    auto payroll = with_a_year_paid(full_bonus())
                       .grouping("VAC", {"1099"})
                       .keys({{"Tp_Prima", "AH"}, {"AgrupDev", "VAC"}, {"AgrupDevPag", "VAR"}});
    // The first part is what "1099" pays for the ten days, and the second is twelve payments of
    // 240,000.
    EXPECT_THAT(payroll.run(), Pays("1100", 800'000 + 2'880'000));
    // Saving starts again at the return on 1 February, so the payment of 28 January is out and two
    // remain.
    EXPECT_THAT(payroll.vacation("2024-01-10", "2024-02-01", {{"ESTADO", "3"}}).run(), Pays("1100", 800'000 + 480'000));
}

}  // namespace
}  // namespace kavro::test
