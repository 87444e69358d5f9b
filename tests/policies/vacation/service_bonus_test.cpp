/*
 * Checks three policies that pay a bonus for days worked in a span of months: LQ092 for a calendar
 * semester, and LQ004 and LQ079 for a bonus agreed with a union. A builder for each policy sets up
 * a payroll with a known full amount, and the tests change settings and follow the amount through
 * the days worked, the daily salary and the limits. Days mostly follow months of thirty, eight
 * hours make a day, and the bonus shrinks in proportion when fewer days than the full span were
 * worked. The last tests of each group cover what was already paid or what is not configured.
 */
#include "shared/tables/movements.hpp"
#include "vacation_fixture.hpp"

namespace kavro::test {
namespace {

// Fifteen days of the basic salary for the first semester: 1,200,000.
Payroll semester(Payroll payroll = company().period("2024", "06")) {
    // Keys go to the concept added last, so a test that adds a second concept has to give it a
    // full set of its own.
    return payroll.concept_("1100", "LQ092")
        .keys({{"Dias_Sem", 180}, {"Dias_Pag", 15}, {"MnjFechasInf", "Semestre"}, {"F_FinSem", 99}, {"Tipo_Sal", "B"}});
}

TEST(ServiceBonus, PaysByItsBase) {
    const auto payroll = [] { return with_a_year_paid(semester()).row("TIM", range("R1", 700'000, 2'500'000, 7)); };
    // Fifteen days are 120 hours, the quantity of the plain case; DivDias 30 turns them into 4.
    // The SAL average divides 7,920,000 by the 150 days of January to May, giving 52,800 a day.
    // Ending the accumulation in March leaves 90 days and 88,000. With type F, 90 accumulated days
    // of 180 pay half of the fixed 100, while R pays it whole. The table cases return the 7 of row
    // R1, whose range covers both the 720,000 paid under VAR and the bonus of 1,200,000.
    expect_pays(payroll,
                {
                    {{}, 1'200'000, 120},
                    {{{"Grabdia", "S"}, {"PorcAplic", 50}}, 600'000, 15},
                    {{{"ClaseSal", "M"}, {"DivDias", 30}}, 1'200'000, 4},
                    {{{"Tipo_Sal", ""}, {"Agrup_Cpt_AC", "SAL"}}, 792'000},  // three months' pay over January to May
                    {{{"Tipo_Sal", ""}, {"Agrup_Cpt_AC", "SAL"}, {"F_FinAcu", 30}, {"CalcMesFinACU", 3}}, 1'320'000},
                    {{{"Por_Exceso", 1'000}, {"Vlr_Exceso", 60'000}}, 1'350'000},
                    {{{"TpPrima", "V"}}, 15},
                    {{{"TpPrima", "P"}, {"Dias_Pag", 1'500}}, 15},
                    {{{"TpPrima", "VF"}, {"VlrFijo", 100}}, 1'500},
                    {{{"TpPrima", "F"}, {"VlrFijo", 100}, {"PagDias_Acu", 90}}, 50},
                    {{{"TpPrima", "R"}, {"VlrFijo", 100}, {"PagDias_Acu", 90}}, 100},
                    {{{"TpPrima", "T"}, {"Agrup_Cpt_AC", "VAR"}, {"TABLAIMP", "R1"}, {"TPTABLAIMP", "T"}}, 7},
                    {{{"TABLAIMP", "R1"}}, 7},
                    {{{"Npag", "s"}}, 0},
                    {{{"Dias_Sem", 0}}, 0},
                    {{{"F_FinSem", 0}}, 0},
                    {{{"N_Con_Per", 1}, {"RestVac", "S"}}, 0},
                    {{{"N_Con_Per", 1}, {"RestVac", "X"}}, 1'200'000},
                });
    // A table that does not exist stops the payment and leaves a trace; the amount is not paid
    // without the lookup.
    EXPECT_THAT(payroll().key("TABLAIMP", "R9").run(),
                AllOf(PaysNothing("1100"), Traces("Tabla de Impuestos R9 no encontrado")));
    // This period lacks conditioner 1, which paid nothing above with RestVac S. A vacation in June
    // lets the same settings pay.
    EXPECT_THAT(payroll().vacation("2024-06-03", "2024-06-10").keys({{"N_Con_Per", 1}, {"RestVac", "S"}}).run(),
                Pays("1100", 1'200'000));
}

// Each day worked pays 1,000.
Payroll by_the_day() { return semester().keys({{"TpPrima", "F"}, {"VlrFijo", 180'000}}); }

TEST(ServiceBonus, CountsFromTheSeniorityDateToTheEndOfTheContract) {
    const auto recent = [] {
        return by_the_day().hired("2024-03-10").set("EMP", {{"DIAS_PRUEBA", 60}, {"F_VCMT_CONTR", "2024-05-31"}});
    };
    // From 10 March to 30 June there are 21 + 90 = 111 days in months of thirty, or 113 on the
    // calendar under TipCld J. Taking off the 60 trial days leaves 51, and stopping at the
    // contract's end in May leaves 81. FctlContr one day before that end lifts the cut.
    // Meses_completos keeps only the three whole months, and Dias_Minimos accepts exactly 111.
    expect_pays(recent, {
                            {{}, 111'000},
                            {{{"TipCld", "J"}}, 113'000},
                            {{{"RespetaAntg", "N"}}, 180'000},
                            {{{"RespetaAntg", "D"}, {"CtrolDiasPr", "S"}}, 51'000},
                            {{{"RespetaAntg", "R"}, {"F_FinSem", 15}}, 111'000},
                            {{{"MnjFechasInf", "anual"}, {"Dias_Sem", 360}}, 145'500},  // 291 days of 360
                            {{{"VcmtoCtr", "S"}}, 81'000},
                            {{{"VcmtoCtr", "S"}, {"FctlContr", day_key("2024-05-30")}}, 111'000},
                            {{{"Meses_completos", "S"}}, 90'000},
                            {{{"Dias_Minimos", 111}}, 111'000},
                            {{{"Dias_Minimos", 112}}, 0},
                        });
    // RespetaAntg S counts from the hire date even before the semester: July 2023 to June 2024 is
    // 360 days, twice the full amount.
    EXPECT_THAT(by_the_day().hired("2023-07-01").key("RespetaAntg", "S").run(), Pays("1100", 360'000));
    EXPECT_THAT(by_the_day().hired("2024-01-01").run(), Pays("1100", 180'000));
}

TEST(ServiceBonus, AddsEarlierEmploymentsInsideThePeriod) {
    // The current contract gives 30 days. The 2022 employment lies outside the semester, and the
    // one that ended on 1 March adds January and February, without its retirement day. The last
    // row repeats the current contract and must not count twice.
    auto payroll = by_the_day().hired("2024-06-01").key("VerEMR", "S");
    payroll.row("EMR", {{"F_ANTIGUEDAD", "2022-01-01"}, {"F_RETIRO", "2022-12-31"}});
    payroll.row("EMR", {{"F_ANTIGUEDAD", "2023-06-01"}, {"F_RETIRO", "2024-03-01"}});
    payroll.row("EMR", {{"F_ANTIGUEDAD", "2024-06-01"}, {"F_RETIRO", "2024-06-30"}});
    EXPECT_THAT(payroll.run(), Pays("1100", 30'000 + 60'000));
}

TEST(ServiceBonus, SettlesTheDaysByAbsencesAndHours) {
    const auto absent = [] {
        return with_a_year_paid(by_the_day())
            .absence("2024-02-05", 80)
            .row("TIM", range("R1", 170, 175, 2))
            .keys({{"TipAu", "S"}, {"Fi_Au", 99}, {"Ff_Au", 99}});
    };
    // Eighty hours of absence take ten days off 180. The 720 hours paid under BAS make 90 days,
    // and with DiasProp the absence brings them to 80. A DiasFijo of 20,000 works out as 200 days.
    // TopeAus2 is inclusive: 60 passes and 59 pays nothing. In R1 the 170 days worked, exactly its
    // lower limit, find a 2, which doubles the fixed value.
    expect_pays(absent, {
                            {{}, 170'000},
                            {{{"caldiasT", "C"}}, 180'000},
                            {{{"caldiasT", "C"}, {"ControlAus", "S"}}, 0},
                            {{{"caldiasT", "F"}, {"DiasFijo", 20'000}}, 200'000},
                            {{{"caldiasT", "S"}, {"AgrupHrsTTL", "BAS"}}, 90'000},
                            {{{"DiasProp", "A"}, {"AgrDiasProp", "BAS"}}, 80'000},
                            {{{"ControlausAcu", "S"}, {"Agrup_Cpt_AUS2", "VAR"}, {"TopeAus2", 60}}, 170'000},
                            {{{"ControlausAcu", "S"}, {"Agrup_Cpt_AUS2", "VAR"}, {"TopeAus2", 59}}, 0},
                            {{{"Mnj_DiasTbl", "S"}, {"TABLAIMP_DIAS", "R1"}}, 360'000},
                            {{{"Mnj_DiasTbl", "S"}, {"TABLAIMP_DIAS", "R9"}}, 0},
                        });
}

TEST(ServiceBonus, CanCountTheHoursOfThisRunToo) {
    // Concept 1001 brings the hours of past months and 1003 those of this run. 120 days of 180
    // reduce fifteen days to ten, at 80,000.
    auto payroll = semester(with_a_year_paid(company().period("2024", "06")).fixed("1003", 1, 240));
    payroll.grouping("HRS", {"1001", "1003"}).keys({{"caldiasT", "T"}, {"AgrupHrsTTL", "HRS"}});
    EXPECT_THAT(payroll.run(), Pays("1100", 800'000));  // 720 and 240 hours are 120 days
}

TEST(ServiceBonus, FitsTheDivisorsOfTheAverageToTheDaysWorked) {
    // 36 days of absence leave 12 to pay. VAR paid 720,000 in the semester.
    const auto absent = [] {
        return with_a_year_paid(semester())
            .absence("2024-02-05", 288)
            .keys({{"TipAu", "S"}, {"Fi_Au", 99}, {"Ff_Au", 99}, {"Ext_Agrup", "VAR"}, {"Ext_Div", 360}});
    };
    // The extra grouping adds a daily amount to the 80,000. 720,000 over the 360 of Ext_Div gives
    // 2,000, over the semester's 180 days 4,000, and over the 144 days worked 5,000. With TipAu SN
    // the divisor goes back to 180, although the absence still reduces the days paid to twelve.
    expect_pays(absent, {
                            {{}, 12 * 82'000},
                            {{{"REVEXT_DIV", "A"}}, 12 * 84'000},
                            {{{"REVEXT_DIV", "S"}}, 12 * 85'000},
                            {{{"REVEXT_DIV", "S"}, {"TipAu", "SN"}}, 12 * 84'000},
                        });
}

TEST(ServiceBonus, PaysARetiredEmployeeOnlyHisEarlierEmployments) {
    // The contract from April to 20 June earns nothing here; the 60 days are January and February
    // of the earlier employment. FechaTopRet is compared with the end of that employment, 1 March,
    // and a limit on that same day still passes.
    const auto retired = [] {
        return by_the_day()
            .hired("2024-04-01")
            .set("EMP", {{"ESTADO", "R"}, {"F_RETIRO", "2024-06-20"}})
            .row("EMR", {{"F_ANTIGUEDAD", "2023-06-01"}, {"F_RETIRO", "2024-03-01"}})
            .key("VerEMR", "S")
            .parameter("Lqe:Normal", "S")
            .parameter("lqd:SoloLqd", "N")
            .parameter("liq:CtrolRet", "S")
            .fixed("1003", 1, 8);  // the run takes a retired employee only for his novelties
    };
    expect_pays(retired, {
                             {{}, 60'000},
                             {{{"VerificaRet", "S"}, {"FechaTopRet", day_key("2024-03-01")}}, 60'000},
                             {{{"VerificaRet", "S"}, {"FechaTopRet", day_key("2024-03-02")}}, 0},
                         });
}

TEST(ServiceBonus, TakesTheDaysOfAnAverageOnlyFromItsOwn) {
    // Concept 1100 takes 90 days from Dias_Acu, half of 180, and pays 7.5 days. Concept 1101 asks
    // for calculated days too but sets no Dias_Acu, so it must count its own and reach the full
    // fifteen; days left over from 1100 would give 7.5.
    auto payroll = semester().keys({{"Dias_Acu", 90}, {"Prs:CalculaDias", "S"}}).concept_("1101", "LQ092");
    payroll.keys({{"Dias_Sem", 180},
                  {"Dias_Pag", 15},
                  {"F_FinSem", day_key("2024-06-30")},
                  {"TpPrima", "V"},
                  {"Prs:CalculaDias", "S"}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1100", 600'000), Pays("1101", 15)));
}

TEST(ServiceBonus, DividesARecentHiresExtraGroupingByHisOwnDays) {
    // Hired on 1 April, he has 90 days, so the 900,000 adds 10,000 a day. The configured 180 would
    // add only 5,000. The same 90 days reduce the fifteen days to 7.5.
    auto payroll = semester().hired("2024-04-01").paid("1002", "2024-05-28", 900'000).grouping("VAR", {"1002"});
    EXPECT_THAT(payroll.keys({{"Ext_Agrup", "VAR"}, {"Ext_Div", 180}}).run(), Pays("1100", 90'000 * 7.5));
}

TEST(ServiceBonus, KeepsToItsLimits) {
    // Limits are tried on both sides of the salary, 2,400,000 a month or 80,000 a day. P caps the
    // bonus at half of the legal 1,300,000, and PR accepts a limit equal to the daily salary.
    // TopePrima gives fifteen thirtieths of 3,000,000, more than the salary would. After the first
    // cut-off date, a retirement up to Fecha_Corte2 pays only if the salary fits in NroSalMin
    // minimum salaries: two are 2,600,000, one is too few.
    expect_pays(
        [] {
            return semester().set("EMP", {{"F_JUBILADO", "2023-06-01"}});
        },
        {
            {{{"TopeSalarial", 2'399'999}}, 0},
            {{{"Tptope", "M"}, {"SalariosTope", "Legal"}}, 0},
            {{{"Tptope", "MY"}, {"SalariosTope", "legal"}}, 1'200'000},
            {{{"Tptope", "MY"}, {"SalariosTope", "SalFijo"}, {"NSalTope", 2'000'000}}, 0},
            {{{"Tptope", "P"}, {"SalariosTope", "Legal"}, {"NSalTope", 0.5}}, 650'000},
            {{{"Tptope", "P"}}, 0},
            {{{"Tptope", "PR"}, {"SalariosTope", "SalFijo"}, {"NSalTope", 1}}, 1'200'000},
            {{{"Tptope", "PR"}, {"SalariosTope", "SalFijo"}, {"NSalTope", 79'999}, {"TpPrima", "TS"}, {"VlrFijo", 10}},
             0},
            {{{"Tptope", "PR"}, {"SalariosTope", "SalFijo"}, {"NSalTope", 80'000}, {"TpPrima", "TS"}, {"VlrFijo", 10}},
             150},
            {{{"TopePrima", 3'000'000}}, 1'500'000},
            {{{"Fecha_Corte", day_key("2023-05-31")}}, 0},
            {{{"Fecha_Corte", day_key("2023-05-31")}, {"Fecha_Corte2", day_key("2023-06-01")}, {"NroSalMin", 2}},
             1'200'000},
            {{{"Fecha_Corte", day_key("2023-05-31")}, {"Fecha_Corte2", day_key("2023-06-01")}, {"NroSalMin", 1}}, 0},
        });
}

TEST(ServiceBonus, ReadsTheSeniorityTableAndConsolidatedBalances) {
    const auto payroll = [] {
        return semester()
            .row("TAG", seniority("T1", 4, 5, 20, "D"))
            .grouping("CON", {"1300"})
            .row("ECS", {{"CONCEPTO", "1300"}, {"F_CONS", "2023-12-31"}, {"VLRSLDACT", 3'600'000}});
    };
    // T1XX still finds table T1, whose row grants twenty days in place of fifteen. The
    // consolidated balance of 3,600,000 adds 10,000 a day, as over 360 days, and its grouping
    // matches in lower case.
    expect_pays(payroll, {
                             {{{"BusCarTag", "T"}, {"TablaAntg", "T1XX"}}, 1'600'000},
                             {{{"BusCarTag", "T"}, {"TablaAntg", "T2"}}, 0},
                             {{{"Fconsolidado", day_key("2023-12-31")}, {"Agrupconsolidado", "con"}}, 1'350'000},
                         });
}

TEST(ServiceBonus, ReliquidatesAgainstWhatWasPaid) {
    // An overpayment is deducted whole once it exceeds the tolerance, not just the part above it:
    // 50,000 against 30,000 takes back 50,000. One equal to the tolerance is left alone.
    const struct {
        double paid, tolerance, due, deducted;
    } cases[] = {{0, 0, 1'200'000, 0},
                 {1'000'000, 0, 200'000, 0},
                 {1'200'000, 0, 0, 0},
                 {1'250'000, 30'000, 0, 50'000},
                 {1'250'000, 50'000, 0, 0}};
    for (const auto& c : cases) {
        // The 7 paid on 31 May lies outside the window to compare; if it were counted, the amounts
        // due would be off by 7.
        auto payroll =
            semester().paid("1100", "2024-06-15", c.paid).paid("1100", "2024-05-31", 7).grouping("PRI", {"1100"});
        payroll.keys({{"Reliquida", "R"},
                      {"Agrup_Cpt_RlqP", "PRI"},
                      {"Fi_RlqP", 99},
                      {"Ff_RlqP", 99},
                      {"CPto_RLq", "2300"},
                      {"TopeVlrRlq", c.tolerance}});
        const Result result = payroll.run();
        EXPECT_THAT(result, AllOf(Pays("1100", c.due), Pays("2300", c.deducted))) << c.paid;
        for (const MlqRow& row : result.rows("2300")) EXPECT_EQ(row.tipo_c.view(), deduction);
    }
}

// A bonus for October to March, paid in April, which carries conditioner 1. System variable 1 is 180.
Payroll agreed_bonus(std::string_view policy, const Fields& cpt = {}) {
    // The past year pays 88,000 a day under SAL, above the basic 80,000, so an amount shows which
    // of the two salaries was used. The RS keys hold the terms of union relation U, the relation
    // of this employee.
    return with_a_year_paid(company())
        .set("CPR", {{"CON_PER_01", "S"}, {"VAR_PER_01", 300'000}})
        .set("VSY", {{"VAR_SYS_01", 180}, {"VAR_SYS_02", 2'400'000}})
        .set("EMP", {{"REL_SINDICAL", "U"}, {"TP_CONTR", "F"}})
        .concept_("1100", policy, cpt)
        .keys({{"N_Con_Per", 1}, {"Agrup_Cpt_AC", "SAL"}})
        .keys_by("RS", "U",
                 {{"Rel_Sindical", "U"},
                  {"F_Referencia", day_key("2023-10-01")},
                  {"F_Top_Pag", day_key("2024-03-31")},
                  {"F_Top_Acm", day_key("2024-03-30")}});
}

// Ten days at 80,000 pay 800,000 for a full span. F_2 ends on 9 April, and system variable 1 gives
// the 180 days to divide by.
Payroll class_bonus() {
    return agreed_bonus("LQ004", {{"AGRUP_TRAB", "PLANTA"}})
        .set("CNM", {{"DIAS_P_SERV", 10}, {"TIPO_P_SERV", "B"}})
        .keys({{"N_Var_Sys", 1}, {"F_1", day_key("2023-10-01")}, {"F_2", day_key("2024-04-09")}});
}

TEST(ClassServiceBonus, PaysTheBasicSalaryUnlessItChangedLately) {
    // The salary changed on 30 March, ten days before the end on 9 April if both days count, so
    // Vlr_2 of 10 switches to the average and 9 does not. N_Var_Per adds 300,000 to the monthly
    // salary, which makes 90,000 a day.
    expect_pays(
        [] {
            return class_bonus()
                .row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "PLANTA"}})
                .set("EMP", {{"F_ULT_SALAR", "2024-03-30"}});
        },
        {
            {{{"Vlr_2", 9}}, 800'000},
            {{{"Vlr_2", 10}}, 880'000},
            {{{"Vlr_2", 10}, {"Pm1Ps1", "P"}}, 920'000},  // nine more days at 80,000
            {{{"N_Var_Per", 1}}, 900'000},
            {{{"Pm1Ps1", "T"}}, 1'200'000},
            {{{"N_Con_Per", 0}}, 0},
        });
    // From 10 January to 9 April there are exactly 90 days, half of 180. A minimum equal to them
    // pays half the bonus, and one more day pays nothing.
    expect_pays([] { return class_bonus().hired("2024-01-10"); }, {{{{"Vlr_1", 90}}, 400'000}, {{{"Vlr_1", 91}}, 0}});
    EXPECT_THAT(class_bonus().set("CNM", {{"TIPO_P_SERV", "P"}}).run(), Pays("1100", 880'000));
    EXPECT_THAT(class_bonus().set("EMP", {{"REL_LABORAL", "SI"}}).run(), PaysNothing("1100"));
    // System variable 3 is not set, so there is no number of days to divide by, and the run
    // reports it in a message box.
    EXPECT_THAT(class_bonus().key("N_Var_Sys", 3).run().boxes, Contains("Revise variable del sistema "));
}

TEST(ClassServiceBonus, FollowsTheTermsOfTheUnionRelation) {
    // Fifteen days from the union terms replace the ten of the class. They pay 1,320,000 at the
    // average of 88,000 and 1,200,000 at the basic salary.
    const auto agreed = [](const Fields& terms) {
        return class_bonus()
            .keys({{"Pm1Ps2", "S"}, {"Pm1Ps3", "C"}})
            .keys_by("RS", "U", {{"Dias_Pag", 15}})
            .keys_by("RS", "U", terms);
    };
    EXPECT_THAT(agreed({}).run(), Pays("1100", 1'320'000));
    EXPECT_THAT(agreed({{"Tipo_Sal", "B"}}).run(), Pays("1100", 1'200'000));
    // A raise on 1 January falls within the last 91 days, so the basic salary gives way to the
    // average. Type M takes the higher of the two instead: 100,000 a day against 88,000.
    EXPECT_THAT(agreed({{"Tipo_Sal", "B"}, {"Dias_Chg_Sal", 91}}).raise("2024-01-01", 3'000'000).run(),
                Pays("1100", 1'320'000));
    EXPECT_THAT(agreed({{"Tipo_Sal", "M"}}).raise("2024-01-01", 3'000'000).run(), Pays("1100", 1'500'000));

    // From 1 January to the end of March there are 90 days, one short of the minimum. A fixed-term
    // contract type marked in CTB is exempt and pays half of fifteen days.
    auto recent = agreed({{"Tipo_Sal", "B"}, {"Dias_Minimos", 91}}).hired("2024-01-01");
    EXPECT_THAT(recent.run(), PaysNothing("1100"));
    EXPECT_THAT(recent.row("CTB", {{"TP_CONTR", "F"}, {"FIJO", "S"}}).run(), Pays("1100", 600'000));
    EXPECT_THAT(agreed({{"Rel_Sindical", "X"}}).run().messages,
                ElementsAre("Sin Relacion Sindical Bonificacion no Generada"));
}

TEST(ClassServiceBonus, ReliquidatesOnlyWhatWasPaidBefore) {
    // The full bonus is 800,000. Without an earlier payment there is nothing to correct, so a zero
    // paid gives zero and not the whole bonus. An overpayment needs Campo_2 to name the concept
    // that takes it back.
    const auto again = [](double paid) {
        return class_bonus().paid("1100", "2023-12-20", paid).keys({{"Pm1Ps1", "R"}, {"Campo_2", "2300"}});
    };
    EXPECT_THAT(again(0).run(), PaysNothing("1100"));
    EXPECT_THAT(again(700'000).run(), Pays("1100", 100'000));
    EXPECT_THAT(again(850'000).key("Campo_2", "").run().movements, IsEmpty());

    const Result overpaid = again(850'000).run();
    ASSERT_THAT(overpaid, AllOf(PaysNothing("1100"), Pays("2300", 50'000)));
    EXPECT_EQ(overpaid.rows("2300")[0].tipo_c.view(), deduction);
    // Once 2300 is a concept with a policy of its own, its row is an earning instead of a
    // deduction.
    EXPECT_EQ(again(850'000).concept_("2300", "LQ018").run().rows("2300").at(0).tipo_c.view(), earning);
}

// Eighteen days, at 88,000, for 180.
Payroll average_bonus(const Fields& terms = {}) {
    return agreed_bonus("LQ079", {{"VALOR", 300'000}})
        .keys({{"Vlr_1", 180}, {"Vlr_2", 180}, {"Pm1Ps3", "C"}})
        .keys_by("RS", "U", {{"Dias_Pag", 180'000}})
        .keys_by("RS", "U", terms);
}

TEST(AverageSalaryBonus, PaysTheAverageForTheDaysWorked) {
    const auto payroll = [] {
        return average_bonus()
            .absence("2024-02-05", 80)
            .paid("2900", "2024-02-28", 5'000, 80)
            .grouping("AUS", {"2900"});
    };
    // 183 days make 18.3 days to pay. The ten days under AUS leave 17, or 1,496,000, and W then
    // adds the 5,000 which that grouping paid. Y adds the thirty days of September to the 180: 210
    // days make 21 days to pay.
    expect_pays(payroll,
                {
                    {{}, 1'584'000},
                    {{{"Pm1Ps3", ""}}, 1'610'400},  // 183 real days
                    {{{"Pm1Ps3", ""}, {"Pm1Ps4", "S"}}, 1'584'000},
                    {{{"Agrup_Cpt_BH", "AUS"}}, 1'496'000},  // 80 hours are ten days
                    {{{"Agrup_Cpt_BH", "AUS"}, {"Pm1Ps4", "W"}}, 1'501'000},
                    {{{"Agrup_Cpt_AH", "VAR"}}, 19'008'000},
                    {{{"Agrup_Cpt_AH", "NADA"}}, 0},
                    {{{"Pm1Ps4", "Y"}, {"F_1", day_key("2023-09-01")}, {"F_2", day_key("2023-09-30")}}, 1'848'000},
                    {{{"N_Con_Per", 0}}, 0},
                });
    // Por_Exceso leaves the basic salary at eighteen times 80,000 and raises only the average.
    EXPECT_THAT(average_bonus({{"Tipo_Sal", "B"}, {"Por_Exceso", 1'000}}).run(), Pays("1100", 1'440'000));
    EXPECT_THAT(average_bonus({{"Por_Exceso", 1'000}}).run(), Pays("1100", 1'728'000));
}

TEST(AverageSalaryBonus, CountsARecentHireFromHisSeniorityDate) {
    // Ninety days since 1 January pay nine days. With E and P the 30 minimum days are taken off
    // first, and the 60 left pay six.
    expect_pays(
        [] {
            return average_bonus({{"Dias_Minimos", 30}}).hired("2024-01-01");
        },
        {{{}, 792'000}, {{{"Pm1Ps1", "E"}, {"Pm1Ps4", "P"}}, 528'000}});
    // He is one day short of the minimum of 91. The fixed-term row in CTB exempts him under L but
    // not under E.
    auto below_minimum =
        average_bonus({{"Dias_Minimos", 91}}).hired("2024-01-01").row("CTB", {{"TP_CONTR", "F"}, {"FIJO", "S"}});
    EXPECT_THAT(below_minimum.key("Pm1Ps1", "L").run(), Pays("1100", 792'000));
    EXPECT_THAT(below_minimum.key("Pm1Ps1", "E").run(), PaysNothing("1100"));
}

TEST(AverageSalaryBonus, KeepsTheCurrentSalaryAsItsFloor) {
    // The concept's VALOR of 300,000 joins the salary only up to the limit in the system variable.
    // Variable 2 equals the salary of 2,400,000, so the sum gives 90,000 a day and beats the
    // average. Variable 1 is 180, so the salary stays at 80,000 and the average wins.
    expect_pays(
        [] {
            return average_bonus({{"Tipo_Sal", "M"}});
        },
        {{{{"Pm1Ps2", "A"}, {"N_Var_Sys", 2}}, 1'620'000}, {{{"Pm1Ps2", "A"}, {"N_Var_Sys", 1}}, 1'584'000}});
    // The second raise comes within the last 30 days. The plain case takes it, 200,000 a day,
    // while C goes back to the salary before it, 100,000.
    expect_pays(
        [] {
            return average_bonus({{"Tipo_Sal", "M"}, {"Dias_Chg_Sal", 30}})
                .raise("2024-01-01", 3'000'000)
                .raise("2024-03-21", 6'000'000);
        },
        {{{}, 3'600'000}, {{{"Pm1Ps2", "C"}}, 1'800'000}});
}

TEST(AverageSalaryBonus, TakesOffTheBonusAlreadyPaid) {
    // Pm1Ps3 is R here and no longer C, so the 183 real days count and 18.3 days at 80,000 give
    // 1,464,000. When no earlier bonus is found, the trace says so and the whole amount is paid.
    auto payroll =
        average_bonus({{"Tipo_Sal", "B"}}).grouping("PRI", {"1100"}).keys({{"Pm1Ps3", "R"}, {"Agrup_Cpt_BA", "PRI"}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1100", 1'464'000), Traces("Prima no ubicada")));
    // The fraction in the payment shows the rounding: 463,999.6 becomes 464,000.
    EXPECT_THAT(payroll.paid("1100", "2023-12-20", 1'000'000.4).run(), Pays("1100", 464'000));
}

TEST(AverageSalaryBonus, TracesAMissingSetting) {
    // The last two cases differ in what is missing: first the number of the variable, then the
    // value of variable 3, which the period never sets.
    const std::pair<Fields, const char*> cases[] = {{{{"Vlr_1", 0}}, "Falta definir los dias del Semestre"},
                                                    {{{"Vlr_2", 0}}, "Definir los dias para Dividir Promedio"},
                                                    {{{"Pm1Ps2", "A"}}, "Falta No. Variable Tope"},
                                                    {{{"Pm1Ps2", "A"}, {"N_Var_Sys", 3}}, "Falta Tope Auxilio"}};
    for (const auto& [keys, line] : cases)
        EXPECT_THAT(average_bonus().keys(keys).run(), AllOf(PaysNothing("1100"), Traces(line)));
}

}  // namespace
}  // namespace kavro::test
