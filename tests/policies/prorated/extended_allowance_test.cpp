// The allowance of 2024 is 162,000 a month, 5,400 a day.

#include "cases.hpp"

namespace kavro::test {
namespace {

// The concept's VALOR is a number of days, not an amount: 30 days are 162,000 and 15 are 81,000. A
// fortnight built with the default of 30 therefore holds the value of a whole month.
Payroll allowance(Payroll payroll, std::string_view mode, int days = 30) {
    return payroll.concept_(tested, "LQ26A", {{"VALOR", days}}).key("TpPago", mode);
}
Payroll whole_month() { return allowance(monthly_payroll(), "MC"); }
Payroll by_days(Payroll payroll = monthly_payroll()) { return allowance(payroll, "D").key("TiposdeDias", "HD"); }
// Each hour is paid at 10,000, so 240 hours make 2,400,000. The hours reach the concept through
// the grouping "BAS"; without Agrup_Cpt_BH it would not know which ones to count.
Payroll by_time(Payroll payroll, double hours, int days = 30) {
    return allowance(with_basic_pay(payroll, hours * 10'000, hours), "T", days).key("Agrup_Cpt_BH", "BAS");
}
// Two legal wages are 2,600,000 in 2024, the figure on which the cap tests below turn.
const Fields two_wages{{"SalariosTope", "Legal"}, {"NSalTope", 2}};

TEST(ExtendedAllowance, FormsThePeriodsValue) {
    expect_each(
        [] {
            // A month of 200 hours raises the value, since 30 days of 8 hours are 240: 162,000 *
            // 240 / 200 = 194,400. The "VF" case does not get that increase and is a plain 50 % of
            // 300,000.
            return whole_month().set("TNM", {{"HORS_POR_MES", 200}});
        },
        {{{}, 194'400},
         {{{"LiqESSO", "F"}, {"Vlr_Sub", 1500}}, 81'000},
         {{{"LiqESSO", "F"}, {"AgrupEmp", "S"}, {"VlrAgrupEmp", 1000}}, 54'000},
         {{{"LiqESSO", "VF"}, {"VlrAuxilio", 300'000}, {"PorcSub", 50}}, 150'000},
         {{{"LiqESSO", "V"}, {"Vlr_Sub", 5'000'000}}, 50'000}});
    EXPECT_THAT(whole_month().sql("DELETE FROM ESSO").run(), AllOf(PaysNothing(tested), Traces("No encontrado")));
}

TEST(ExtendedAllowance, ValuesReportedHoursAndHeedsNpag) {
    // 100 reported hours of 240 earn 67,500, and GrbHoras stores the hours beside the amount.
    EXPECT_THAT(whole_month().novelty(tested, 100, 0).key("GrbHoras", "S").run(), Pays(tested, 67'500, hours(100)));
    // Npag drops the allowance but leaves the informed 500, which goes too once MnjNpag is set.
    // Naming "1002", which has a novelty here, brings both back.
    expect_each([] { return whole_month().informed(tested, 0, 500).novelty("1002", 1, 1); },
                {{{}, 162'500},
                 {{{"Npag", "S"}}, 500},
                 {{{"Npag", "S"}, {"MnjNpag", "S"}}, 0},
                 {{{"Npag", "S"}, {"MnjNpag", "S"}, {"CptReportado", "1002"}}, 162'500}});
}

TEST(ExtendedAllowance, IsDeniedByConditionerVacationOrAssociation) {
    expect_each(
        [] {
            // No test line makes conditioner 1 hold, so N_Con_Per alone denies the payment.
            // RestVac "I" overrides that denial because of the vacation, even when PagEnVac "V" is
            // also set, whereas "IV" and "VA" do not. In the last case both the concept and the
            // association must match the ASE row.
            return whole_month()
                .vacation("2024-04-10", "2024-04-30")
                .row("ASE", {{"CONCEPTO", "2200"}, {"ASOCIACION", "BUS"}});
        },
        {{{{"PagEnVac", "N"}}, 162'000},
         {{{"PagEnVac", "V"}}, 0},
         {{{"N_Con_Per", 1}}, 0},
         {{{"N_Con_Per", 1}, {"RestVac", "I"}, {"PagEnVac", "V"}}, 162'000},
         {{{"N_Con_Per", 1}, {"RestVac", "IV"}}, 0},
         {{{"N_Con_Per", 1}, {"RestVac", "VA"}}, 0},
         {{{"TpPromedio", "AS"}, {"CptAso", "2200"}, {"EmpAsociacion", "BUS"}}, 0}});
}

TEST(ExtendedAllowance, ChoosesTheKindOfPeriodThatPaysAVacationIntoNextMonth) {
    const auto leaving_in = [](const char* kind) {
        // The inner lambda copies kind because it is called after leaving_in has returned; a
        // reference to the parameter would dangle by then.
        return [=] {
            auto payroll = whole_month().vacation("2024-04-20", "2024-05-10").key("N_Con_Per", 1);
            return payroll.set("CPR", {{"TIPOPERIODO", kind}});
        };
    };
    expect_each(leaving_in("N"), {{{{"RestVac", "IR"}}, 162'000}, {{{"RestVac", "R"}}, 0}});
    expect_each(leaving_in("V"), {{{{"RestVac", "IR"}}, 0}, {{{"RestVac", "R"}}, 162'000}});
}

TEST(ExtendedAllowance, CanBeDeniedToWhoIsAwayAllPeriod) {
    expect_each(
        [] {
            // The vacation covers all of April, and here PagEnVac "N" denies the payment. In the
            // test above, a vacation that starts on the 10th leaves the same key paying the full
            // 162,000.
            return whole_month().vacation("2024-03-25", "2024-05-10", {{"ESTADO", "2"}});
        },
        {{{}, 162'000}, {{{"PagEnVac", "N"}}, 0}});
}

TEST(ExtendedAllowance, PaysARehiredEmployeeTheDaysOfHisEntryMonth) {
    // A payment dated before the entry makes this a rehired employee. The 10th to the 30th are 21
    // days, 113,400, added to the 162,000 of the month (275,400). When the conditioner fails only
    // those 21 days remain, and BuscaPriLiq "N" removes them as well.
    expect_each(
        [] { return newly_hired(whole_month(), "2024-04-10").paid("1001", "2024-04-05", 1).grouping("BAS", {"1001"}); },
        {{{}, 162'000},
         {{{"Agrup_Cpt_AC", "BAS"}}, 275'400},
         {{{"Agrup_Cpt_AC", "BAS"}, {"N_Con_Per", 1}}, 113'400},
         {{{"Agrup_Cpt_AC", "BAS"}, {"N_Con_Per", 1}, {"BuscaPriLiq", "S"}}, 113'400},
         {{{"BuscaPriLiq", "N"}, {"N_Con_Per", 1}}, 0}});
}

TEST(ExtendedAllowance, LetsAWorkerGroupingChooseThePath) {
    expect_each(
        [] {
            // Both paths are switched on, and the monthly one wins by default. The worker belongs
            // to grouping "G" with datum "A", so a key that names that pair changes the result:
            // 120 of 240 hours give 81,000. Datum "B" does not match and leaves the month's value.
            return by_time(monthly_payroll(), 120)
                .row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "G"}, {"DATO", "A"}})
                .keys({{"TpPago", ""}, {"Paga_Tiempo", "S"}, {"Paga_Mes", "S"}});
        },
        {{{}, 162'000},
         {{{"Agrup_Sctl", "G"}, {"Dato_Sctl", "A"}}, 81'000},
         {{{"Agrup_Dias", "G"}, {"Dato_Dias", "A"}, {"DivisorDIAS", 52}}, 81'000},
         {{{"Agrup_Tiempo", "G"}, {"Dato_Tiempo", "B"}}, 162'000},
         {{{"Agrup_Min", "G"}, {"Dato_Min", "A"}}, 0}});
}

TEST(ExtendedAllowance, StoresASecondAllowanceOrInhibitsThePayment) {
    auto payroll = by_time(monthly_payroll(), 120).keys({{"OtroSubsidio", 100'000}, {"CptOtroSubsidio", "1298"}});
    EXPECT_THAT(payroll.run(), AllOf(Pays(tested, 81'000, hours(0)), Pays("1298", 15'000)));
    // The keys add to those of the first run, so the second allowance is still configured. The
    // grouping "BAS" has been paid, which moves the 81,000 to "1299" and suppresses both
    // allowances.
    EXPECT_THAT(payroll.keys({{"Agrup_NPag", "BAS"}, {"CptNPag", "1299"}}).run(),
                AllOf(PaysNothing(tested), PaysNothing("1298"), Pays("1299", 81'000)));
}

// The base is 43 hours. Rounding to days of 8 gives 40 hours with "S" and 48 with "D"; taking off
// the 8 of absence and 5 more leaves 30. Base_mes "S" adds the 100 hours paid on the 15th: 143 *
// 675 = 96,525. With "T" those 143 pass the limit of 120 and pay nothing, unless Tiempoigual cuts
// them to it. "SN" counts "BAS" a second time as licence, 86 hours.
TEST(AllowanceByTime, ProratesTheBaseHours) {
    // A fortnight is 81,000 for 120 hours: 675 an hour.
    expect_each(
        [] { return by_time(second_fortnight(), 43, 15).paid("1001", "2024-04-15", 0, 100).absence("2024-04-16", 8); },
        {{{}, 29'025},
         {{{"RedondeoBase", "S"}}, 27'000},
         {{{"RedondeoBase", "D"}}, 32'400},
         {{{"RestaApe", "S"}, {"RestaTemporal", 5}}, 20'250},
         {{{"BuscaPriLiq", "N"}}, 14'512.5},
         {{{"Base_mes", "S"}}, 96'525},
         {{{"Base_mes", "T"}, {"TiempoTope", 120}}, 0},
         {{{"Base_mes", "T"}, {"TiempoTope", 120}, {"Tiempoigual", "S"}}, 81'000},
         {{{"Base_mes", "TL"}, {"TiempoTope", 240}, {"AgrupLicencias", "BAS"}}, 32'737.5},
         {{{"Base_mes", "SN"}, {"AgrupLicencias", "BAS"}}, 58'050},
         {{{"Base_mes", "PA"}, {"TopeMax", 80}}, 54'000},
         {{{"Base_mes", "PAD"}, {"TpVlrAux", "P"}}, 81'000},
         {{{"Base_mes", "PAA"}, {"TpVlrAux", "M"}}, 78'300},
         {{{"Ctl_min", "S"}, {"VlrTope", 1'000'000}}, 0}});
}

TEST(AllowanceByTime, AllowsForPartTimeAndThe31st) {
    // The half-time factor halves the hours the month is divided by: 60 of 100 when TiempoTope is
    // 200, and 60 of 120 when it is 0.
    expect_each([] { return by_time(half_time(monthly_payroll()), 60).key("TiempoTope", 200); },
                {{{}, 97'200}, {{{"ProporFact", "S"}, {"TiempoTope", 0}}, 81'000}});
    // 248 hours over 240 pay more than the month, 167,400, until the keys for the 31st and the
    // limit hold them to 240.
    expect_each([] { return by_time(monthly_payroll().period("2024", "05"), 248).key("TiempoTope", 240); },
                {{{}, 167'400}, {{{"CtrolDia31", "S"}, {"Tiempoigual", "S"}}, 162'000}});
}

TEST(AllowanceByTime, TakesThePeriodsDaysFromItsVariable) {
    // 20 days of 8 hours are 160, so 120 hours earn three quarters of 162,000.
    auto payroll = by_time(monthly_payroll(), 120).set("CPR", {{"VAR_PER_01", 20}}).key("N_Var_Per", 1);
    EXPECT_THAT(payroll.run(), Pays(tested, 121'500));
}

TEST(AllowanceByTime, CompletesTheFebruaryOfAnEntry) {
    // February 2024 has 29 days. The one missing to reach 30 is added as a day of 5,400 to the
    // 81,000 earned by 120 hours.
    auto payroll = by_time(monthly_payroll().period("2024", "03"), 120).hired("2024-02-20");
    EXPECT_THAT(payroll.keys({{"TpTope", "MA"}, {"AgrupTope", "BAS"}}).run(), Pays(tested, 86'400));
}

TEST(AllowanceByDays, SubtractsDaysInEachCountingMode) {
    // 2.5 days of absence, 2 of incapacity and 3 of vacation, with no novelty.
    expect_each(
        [] {
            // The vacation ends on the day of return, so the 22nd to the 25th are three days,
            // while both ends of the incapacity count. CtlDiasMes "S" takes off 2 whole days of
            // absence, 2 of incapacity and 3 of vacation, leaving 23, or 124,200. "MA" and "MAC"
            // look at the previous month, where only the 8 hours of 4 March fall: 29 days,
            // 156,600. OtroSubsidio adds 1,000 for each of the 23 days, and an unknown mode such
            // as "X" pays nothing.
            return by_days()
                .absence("2024-03-04", 8)
                .absence("2024-04-02", 20)
                .incapacity("2024-04-11", "2024-04-12")
                .vacation("2024-04-22", "2024-04-25")
                .key("TpOrdinario", "P");
        },
        {{{}, 145'800},
         {{{"TpOrdinario", ""}}, 162'000.0 / 26 * 23},
         {{{"TpOrdinario", "V"}, {"Diastll", 20}, {"DivisorDIAS", 30}}, 91'800},
         {{{"TpOrdinario", "TP"}, {"TiposdeDias", "H"}, {"MnjDiaTNM", "S"}}, 124'200},
         {{{"MnjDiasLab", "S"}}, 124'200},
         {{{"CtlDiasMes", "S"}}, 124'200},
         {{{"CtlDiasMes", "S"}, {"OtroSubsidio", 3'000'000}}, 147'200},
         {{{"CtlDiasMes", "S"}, {"DiasVac", "S"}}, 91'800},
         {{{"CtlDiasMes", "S"}, {"VerDomingo", "S"}, {"RestaBas", "S"}}, 162'000},
         {{{"CtlDiasMes", "MN"}}, 124'200},
         {{{"CtlDiasMes", "MA"}}, 156'600},
         {{{"CtlDiasMes", "MAC"}, {"Divisor", "U"}, {"Vlr_Sub", 100}}, 156'600},
         {{{"CtlDiasMes", "X"}}, 0}});
}

TEST(AllowanceByDays, RoundsAPartTimeAbsenceByItsForm) {
    // 14 hours are 3.5 days of four hours or 1.75 of eight. In order, the cases lose 2, 1, 3, 0
    // and 3 days of 5,400, so both the part-time factor and the rounding form decide the result.
    expect_each([] { return by_days(half_time(monthly_payroll())).absence("2024-04-02", 14).key("CtlDiasMes", "S"); },
                {{{}, 151'200},
                 {{{"AplicaFactor", "N"}}, 156'600},
                 {{{"RestaBas", "VE"}}, 145'800},
                 {{{"RestaBas", "E"}}, 162'000},
                 {{{"RestaBas", "E"}, {"DesDiasCom", "S"}}, 145'800}});
}

TEST(AllowanceByDays, SubtractsTheDaysBeforeTheEntryOnce) {
    // The 11th to the 30th are 20 days, 108,000, however the days are counted. A mode that took
    // the ten days before the entry off twice would pay 54,000.
    expect_each([] { return newly_hired(by_days(), "2024-04-11").key("TpOrdinario", "L"); },
                {{{}, 108'000},
                 {{{"MnjDiasLab", "S"}}, 108'000},
                 {{{"MnjDiasLab", "S"}, {"DiasLab", "TP"}}, 162'000},
                 {{{"TpOrdinario", "MC"}}, 108'000},
                 {{{"CtlDiasMes", "S"}}, 108'000}});
    // 40 days are paid: ten of March, from the 21st to a 30th, and the 30 of April. With a failing
    // conditioner, "AMC" pays just the ten of March.
    expect_each([] { return newly_hired(by_days(), "2024-03-21").key("CtlDiasMes", "S"); },
                {{{}, 216'000}, {{{"N_Con_Per", 1}, {"BuscaPriLiq", "AMC"}}, 54'000}});
}

TEST(AllowanceByDays, CountsTheFortnightOrTheMonthFromTheEntry) {
    // The concept's value is the month's, and it has a conditioner that holds.
    expect_each(
        [] {
            // The entry falls in the fortnight before the one being paid. By default 15 days are
            // paid; "CP" and "MC" go back to the entry and pay the 25 days from the 6th to the
            // 30th.
            return by_days(second_fortnight())
                .hired("2024-04-06")
                .set("CPR", {{"CON_PER_01", "S"}})
                .keys({{"CtlDiasMes", "S"}, {"N_Con_Per", 1}});
        },
        {{{}, 81'000},
         {{{"Base_mes", "Q"}}, 162'000},
         {{{"BuscaPriLiq", "CP"}}, 135'000},
         {{{"BuscaPriLiq", "MC"}}, 135'000}});
}

TEST(AllowanceByDays, StartsAtTheEntryWithoutAConditionerToo) {
    auto payroll = by_days(second_fortnight()).hired("2024-04-06");
    EXPECT_THAT(payroll.keys({{"CtlDiasMes", "S"}, {"BuscaPriLiq", "MC"}}).run(), Pays(tested, 135'000));
}

TEST(AllowanceByDays, TakesItsDaysFromTheCalendarOrAPeriodVariable) {
    expect_each(
        [] {
            // May counts as 30 days unless TipCld "J" asks for its 31. The period's variable of 20
            // days has no effect until N_Var_Per points to it.
            return by_days(monthly_payroll().period("2024", "05")).set("CPR", {{"VAR_PER_01", 20}});
        },
        {{{{"CtlDiasMes", "S"}}, 162'000},
         {{{"CtlDiasMes", "S"}, {"TipCld", "J"}}, 167'400},
         {{{"TpOrdinario", "V"}, {"DivisorDIAS", 30}, {"N_Var_Per", 1}}, 108'000},
         {{{"TpOrdinario", "V"}, {"DivisorDIAS", 30}}, 162'000}});
}

TEST(AllowanceByDays, IsDeniedAboveTheCap) {
    const auto earning = [](double salary) {
        auto payroll = by_days().salary(salary).keys(two_wages);
        // Ctl_min has to be set for the day path to look at the cap, which here is 2,600,000 and
        // lies between the two salaries tried.
        return payroll.keys({{"CtlDiasMes", "S"}, {"Ctl_min", "S"}, {"VerSalBas", "S"}}).run();
    };
    EXPECT_THAT(earning(2'400'000), Pays(tested, 162'000));
    EXPECT_THAT(earning(2'700'000), PaysNothing(tested));
}

TEST(AllowanceByDays, CanRunPastTheContractsExpiryUpToAVacation) {
    expect_each(
        [] {
            // The contract covers five days, 27,000. "VA" extends them to the eve of the vacation,
            // the 9th: nine days, 48,600.
            auto payroll = by_days().set("EMP", {{"F_VCMT_CONTR", "2024-04-05"}});
            return payroll.vacation("2024-04-10", "2024-04-20").key("CtlDiasMes", "S");
        },
        {{{}, 27'000}, {{{"DiasVac", "VA"}}, 48'600}});
}

TEST(AllowanceByDays, PaysThe31stOnlyOnRequest) {
    expect_each(
        [] {
            // The period is made to end on the 30th, so the 31st can only come from PagaDia31.
            return by_days(monthly_payroll().period("2024", "05"))
                .set("CPR", {{"F_FIN", "2024-05-30"}})
                .keys({{"TpOrdinario", "L"}, {"MnjDiaTNM", "S"}});
        },
        {{{}, 162'000}, {{{"PagaDia31", "S"}}, 167'400}});
}

TEST(AllowanceByDays, SubtractsReportedHoursOrWholeDaysOfAbsence) {
    expect_each(
        [] {
            // The two absences add up to 16 hours, two days. With DesDiasCom each one counts by
            // its own complete days, so the 4 hours cost nothing and one day is lost. The last
            // case ignores them and takes off the 40 hours of "BAS", five days.
            return by_days(with_basic_pay(monthly_payroll(), 1, 40))
                .absence("2024-04-02", 12)
                .absence("2024-04-09", 4)
                .key("TpOrdinario", "P");
        },
        {{{}, 151'200},
         {{{"DesDiasCom", "S"}}, 156'600},
         {{{"CtlDiasMes", "S"}, {"RestaBas", "S"}, {"AgrRestaBas", "BAS"}}, 135'000}});
}

TEST(AllowanceByDays, FitsItsWindowToAVacation) {
    // Back on the 11th: the ten days are out of the window, and are not subtracted again.
    auto back = by_days().vacation("2024-03-25", "2024-04-11", {{"ESTADO", "2"}});
    EXPECT_THAT(back.keys({{"CtlDiasMes", "S"}, {"DiasVac", "VE"}}).run(), Pays(tested, 108'000));

    // Two vacations, of 2 and 3 days. Both count although RestVac has walked them before.
    expect_each([] { return by_days().vacation("2024-04-02", "2024-04-04").vacation("2024-04-22", "2024-04-25"); },
                {{{{"CtlDiasMes", "S"}}, 135'000},
                 {{{"TpOrdinario", "P"}}, 135'000},
                 {{{"TpOrdinario", "P"}, {"N_Con_Per", 1}, {"RestVac", "I"}}, 135'000}});
}

TEST(AllowanceByDays, EndsWithTheContract) {
    auto payroll =
        by_days().set("EMP", {{"F_VCMT_CONTR", "2024-04-20"}}).keys({{"TpOrdinario", "P"}, {"MnjDiaTNM", "S"}});
    EXPECT_THAT(payroll.run(), Pays(tested, 162'000));
    EXPECT_THAT(payroll.key("CtlDiasMes", "S").run(), Pays(tested, 108'000));
    // The payroll still has CtlDiasMes "S" from the run before. It is put back to "N" so that the
    // parameter alone accounts for the cut at the 20th.
    EXPECT_THAT(payroll.key("CtlDiasMes", "N").parameter("liq:CtlVcmtCtr", "S").run(), Pays(tested, 108'000));
}

TEST(AllowanceByDays, CompletesFebruary) {
    // February 2024 has 29 days and is completed to 30 unless MNJFEBRERO is "N", which pays
    // 156,600.
    const auto february = [] { return by_days(monthly_payroll().period("2024", "02")); };
    expect_each(february, {{{{"CtlDiasMes", "S"}}, 162'000},
                           {{{"CtlDiasMes", "MN"}, {"TpOrdinario", "L"}}, 162'000},
                           {{{"CtlDiasMes", "MN"}, {"TpOrdinario", "L"}, {"MNJFEBRERO", "N"}}, 156'600}});
    // The 20th to the 29th are ten days, leaving 20 of 30. RestaDiasVacFeb also takes off the day
    // that completes the month, leaving 19.
    expect_each([&] { return february().vacation("2024-02-20", "2024-03-10").key("TpOrdinario", "P"); },
                {{{}, 108'000}, {{{"RestaDiasVacFeb", "S"}}, 102'600}});
}

TEST(AllowanceByDays, LooksBackOverTheMonthWhenItsConditionerHolds) {
    expect_each(
        [] {
            // Five days of the incapacity fall in this fortnight, and 15 - 5 = 10 days are paid.
            // BusIncPrdAnt takes off the whole 20 days, more than the fortnight has, and the
            // payment is 0, not negative. RevLqNeg then goes back to the ten days.
            return allowance(second_fortnight(), "D", 15)
                .set("CPR", {{"CON_PER_01", "S"}})
                .incapacity("2024-04-01", "2024-04-20")
                .keys({{"N_Con_Per", 1}, {"TpOrdinario", "P"}, {"DiasNetos", "S"}, {"TipodeDiasInc", "M"}});
        },
        {{{}, 54'000}, {{{"BusIncPrdAnt", "S"}}, 0}, {{{"BusIncPrdAnt", "S"}, {"RevLqNeg", "S"}}, 54'000}});
}

TEST(AllowanceByDays, FindsVacationsThatThePeriodDoesNotSee) {
    // The vacation is bound to a later pay period. It takes the 10th to the 30th.
    expect_each(
        [] {
            // The period does not see this vacation by itself and pays the full month. "V" finds
            // it by its dates and leaves the nine days before the 10th. "S" goes by what was paid
            // in the grouping "VAC": 40 hours are five days, leaving 25.
            return by_days()
                .vacation("2024-04-10", "2024-05-05", {{"ANOP", "2024"}, {"MESP", "05"}, {"PRDP", "01"}})
                .paid("1101", "2024-04-02", 0, 40)
                .grouping("VAC", {"1101"})
                .keys({{"TpOrdinario", "P"}, {"AgrupVac", "VAC"}});
        },
        {{{}, 162'000}, {{{"BuscaVac", "V"}}, 48'600}, {{{"BuscaVac", "S"}}, 135'000}});
}

TEST(AllowanceByDays, LosesOrRegainsSundays) {
    expect_each(
        [] {
            // The absence costs three days, leaving 27. The 16 hours of "BAS" stand for two
            // Sundays, which "A" gives back (29 days) and TumDom takes away (25).
            return by_days(with_basic_pay(monthly_payroll(), 1, 16))
                .absence("2024-04-02", 24)
                .keys({{"TpOrdinario", "P"}, {"AgrupDom", "BAS"}});
        },
        {{{}, 145'800}, {{{"VerDomingo", "A"}}, 156'600}, {{{"MnjDiasLab", "S"}, {"TumDom", "S"}}, 135'000}});

    // The weekly control takes days of type "N" as the working ones.
    auto payroll = by_days().set("VSY", {{"CLASE_DIA", "N"}}).absence("2024-04-02", 8);
    // 28 days are paid: besides the day of absence, its week loses the Sunday.
    EXPECT_THAT(payroll.keys({{"TiposdeDias", "N"}, {"CtlDiasMes", "S"}, {"VerDomingo", "S"}}).run(),
                Pays(tested, 151'200));
}

TEST(AllowanceCap, AdmitsASalaryEqualToIt) {
    expect_each(
        [] {
            // With no cap given, nothing is paid unless Ver_tope_Salarios is "N". A salary equal
            // to the cap is admitted, and one unit less in the cap denies it. VerSalBas "M" turns
            // the comparison round: the salary must then reach VlrTope, so 2,599,999 pays and
            // 2,600,001 does not.
            return allowance(monthly_payroll(), "").salary(2'600'000).set("VSY", {{"VAR_SYS_01", 2}});
        },
        {{{}, 0},
         {{{"Ver_tope_Salarios", "N"}}, 162'000},
         {two_wages, 162'000},
         {{{"SalariosTope", "Legal"}, {"NSalTope", 150}, {"DivNSalTope", "S"}}, 0},
         {{{"N_Var_Sys", 1}, {"SalariosTope", "otro"}, {"VerSalBas", "S"}}, 162'000},
         {{{"N_Var_Sys", 1}, {"VlrTope", 2'599'999}}, 0},
         {{{"VlrTope", 2'599'999}, {"VerSalBas", "M"}}, 162'000},
         {{{"VlrTope", 2'600'001}, {"VerSalBas", "M"}}, 0}});

    // A cap of 1 is exceeded by any real salary. VerSalBas "o" then sends the allowance to "1299"
    // instead of dropping it.
    auto above = allowance(monthly_payroll(), "").keys({{"VlrTope", 1}, {"VerSalBas", "o"}, {"CptOtro", "1299"}});
    EXPECT_THAT(above.run(), AllOf(PaysNothing(tested), Pays("1299", 162'000)));
}

TEST(AllowanceCap, ComparesTheAverageOfItsWindow) {
    // The trace tells the figure compared. March paid 2,000,000, the first fortnight 1,000,000 and this one 800,000.
    const struct {
        Fields keys;
        // Kept as text because it is searched for in the trace exactly as printed there, without
        // separators.
        const char* average;
    } cases[] = {
        {{{"TpTope", "MC"}}, "1000000"},
        {{{"TpTope", "MC"}, {"TipSalTop", "U"}}, "4200000"},
        {{{"TpTope", "MC"}, {"TipSalTop", "BP"}}, "3200000"},
        {{{"TpTope", "MCF"}, {"TipSalTop", "SB"}}, "1000000"},
        {{{"TpTope", "MT"}, {"TipSalTop", "SB"}, {"AgrupNVN", "BAS"}}, "1000000"},
        {{{"TpTope", "MA"}}, "1500000"},
        {{{"TpTope", "MAC"}}, "2000000"},
        {{{"TpTope", "P"}}, "3000000"},
        {{{"TpTope", "MC"}, {"TipSalTop", "B"}, {"Agrup_Extr", "BAS"}}, "2600000"},
        {{{"TpTope", "MC"}, {"TipSalTop", "SB"}, {"Agrup_Cpt_HB", "BAS"}, {"CTLINGMA", "T"}}, "2160000"},
        {{{"TpTope", "MA"}, {"TipSalTop", "T"}, {"Agrup_Extr", "BAS"}}, "4500000"},
        {{{"TpTope", "MA"}, {"CTLINGMA", "S"}, {"SiempDias", "S"}, {"Agrup_Extr", "BAS"}}, "3000000"},
        {{{"TpTope", "MC"}, {"PropVac", "S"}, {"Agrup_Cpt_BV", "BAS"}}, "1200000"},
    };
    for (const auto& c : cases) {
        auto payroll = allowance(with_basic_pay(second_fortnight(), 800'000, 80), "");
        // March is paid in two parts so that the window shows in the figure: "MA" stops at the
        // 30th and finds 1,500,000, while "MAC" reaches the 31st and finds 2,000,000. "P" adds the
        // first fortnight of April to March, 3,000,000.
        payroll.paid("1001", "2024-03-30", 1'500'000, 120).paid("1001", "2024-03-31", 500'000, 40);
        payroll.paid("1001", "2024-04-15", 1'000'000, 120);
        payroll.vacation("2024-03-25", "2024-04-03",
                         {{"ESTADO", "2"}, {"ANOP", "2024"}, {"MESP", "03"}, {"PRDP", "02"}});
        payroll.sql("UPDATE CPR SET F_FIN = '2024-03-31' WHERE ANO = '2024' AND MES = '03' AND PERIODO = '02'");
        // A cap of 1 puts each average above it, which is what makes the message with the figure
        // appear. The keys of the case come last, after the ones all cases share.
        payroll.keys({{"AgrupTope", "BAS"}, {"VlrTope", 1}, {"Debug", 1}}).keys(c.keys);
        EXPECT_THAT(payroll.run(), Traces(joined(" Por tope Sal_Pro$ ", c.average, " Nayor"))) << c.average;
    }
}

TEST(AllowanceCap, AllowsForTheHoursWorked) {
    // The half-time salary passes under the cap as it is, but not once ProyJorn projects it to a
    // full working day.
    expect_each([] { return allowance(half_time(monthly_payroll()), "").key("VlrTope", 2'000'000); },
                {{{}, 162'000}, {{{"ProyJorn", "S"}}, 0}, {{{"ProyJorn", "S"}, {"AplicaFactSalpro", "N"}}, 162'000}});
    expect_each(
        [] {
            // 1,400,000 in 120 hours is within two wages. ProyTope projects it to 240 hours,
            // 2,800,000, and the allowance is denied.
            return allowance(with_basic_pay(monthly_payroll(), 1'400'000, 120), "")
                .keys(two_wages)
                .keys({{"TpTope", "MC"}, {"AgrupTope", "BAS"}, {"TipSalTop", "B"}, {"Agrup_Cpt_HB", "BAS"}});
        },
        {{{}, 162'000}, {{{"ProyTope", "S"}}, 0}});
}

// The first fortnight paid 120 hours and its allowance; this one has 80 hours.
Payroll month_to_settle(double allowance_paid, double first_pay = 1'200'000) {
    // Together the month has 200 hours and, by default, 2,000,000 of basic pay. The grouping "AUX"
    // holds the tested concept itself, which is how the settlement finds the allowance already
    // paid; "2299" receives what has to be given back.
    return by_time(second_fortnight(), 80, 15)
        .paid("1001", "2024-04-15", first_pay, 120)
        .paid(tested, "2024-04-15", allowance_paid)
        .grouping("AUX", {tested})
        .keys({{"Reliquida", "V"}, {"Agrup_Rel", "AUX"}, {"Cpto_dev", "2299"}});
}

TEST(AllowanceSettlement, PaysOrRefundsTheBalanceOfTheMonth) {
    // 200 hours earn 135,000.
    expect_each([] { return month_to_settle(60'000); }, {{{}, 75'000},
                                                         {{{"TopeHorasRL", "25"}}, 102'000},
                                                         {{{"TpPago", "M"}}, 0},
                                                         {{{"TpPago", "M"}, {"Reliquida", "F"}}, 75'000}});

    // 162,000 was paid and 135,000 earned, so 27,000 goes back under "2299". The ASSERT must stop
    // the test if that fails, since front() on an empty list of rows is undefined.
    const Result overpaid = month_to_settle(162'000).run();
    ASSERT_THAT(overpaid, AllOf(PaysNothing(tested), Pays("2299", 27'000)));
    EXPECT_EQ(overpaid.rows("2299").front().tipo_c, "2");
    // CtlVlrPagado leaves the month unsettled here: the 80 hours of this fortnight are paid alone,
    // 80 * 675.
    EXPECT_THAT(month_to_settle(162'000).hired("2024-03-20").key("CtlVlrPagado", "S").run(), Pays(tested, 54'000));
}

TEST(AllowanceSettlement, CapsTheHoursOrAddsLicences) {
    // The month has paid 136 hours, 8 of licence and 81,000.
    expect_each(
        [] {
            // 216 hours earn 145,800, and 81,000 is already paid. TopeHorasRL holds the first
            // fortnight to 120 hours, 200 in all. "SN" counts the 8 hours of licence again, 224 in
            // all.
            return month_to_settle(81'000)
                .paid("1001", "2024-04-15", 0, 16)
                .paid("1002", "2024-04-15", 0, 8)
                .grouping("LIC", {"1002"});
        },
        {{{}, 64'800}, {{{"TopeHorasRL", "S"}}, 54'000}, {{{"Base_mes", "SN"}, {"AgrupLicencias", "LIC"}}, 70'200}});
}

TEST(AllowanceSettlement, RefundsAMonthThatEndsAboveTheCap) {
    const auto above = [] {
        // The basic pay of the month is 2,800,000, above two wages, so nothing is due and the
        // 81,000 of the first fortnight is refunded. Reliquida "S" refunds it only together with
        // TipRel "MC". Without the control of the base, the usual balance is paid: 135,000 -
        // 81,000.
        return month_to_settle(81'000, 2'000'000)
            .keys(two_wages)
            .keys({{"Ctl_min", "S"}, {"TpTope", "MC"}, {"AgrupTope", "BAS"}, {"TipSalTop", "SB"}});
    };
    const auto refunded = AllOf(PaysNothing(tested), Pays("2299", 81'000));
    EXPECT_THAT(above().run(), refunded);
    EXPECT_THAT(above().keys({{"Reliquida", "S"}, {"TipRel", "MC"}}).run(), refunded);
    EXPECT_THAT(above().key("Reliquida", "S").run(), AllOf(PaysNothing(tested), PaysNothing("2299")));
    EXPECT_THAT(above().key("CtlBase_tope", "N").run(), Pays(tested, 54'000));
}

TEST(AllowanceSettlement, ScalesTheBaseOfALongMonthDownBeforeComparingItWithTheCap) {
    // 2,700,000 in 256 hours is 2,531,250 in 240, within two wages. The 256 hours earn 172,800.
    auto payroll = by_time(second_fortnight(), 136, 15).paid("1001", "2024-04-15", 1'340'000, 120);
    payroll.paid(tested, "2024-04-15", 81'000).grouping("AUX", {tested}).keys(two_wages);
    payroll.keys({{"Reliquida", "V"}, {"Agrup_Rel", "AUX"}, {"Cpto_dev", "2299"}});
    payroll.keys({{"Ctl_min", "S"}, {"TpTope", "MC"}, {"AgrupTope", "BAS"}, {"TipSalTop", "SB"}});
    // 172,800 - 81,000 = 91,800. Compared unscaled, 2,700,000 would exceed the cap of 2,600,000
    // and the month would end in a refund.
    EXPECT_THAT(payroll.run(), AllOf(Pays(tested, 91'800), PaysNothing("2299")));
}

TEST(AllowanceSettlement, LeavesOutWhatAnEarlierContractsSettlementPaid) {
    auto payroll = month_to_settle(81'000).hired("2024-04-12");
    payroll.keys({{"TpTope", "MCF"}, {"AgrupTope", "BAS"}, {"Agrup_Cpt_HB", "BAS"}});
    // The earlier contract ended on the 5th, before the entry on the 12th. Its detail rows refer
    // to the settlement through CNS_LQE, and both their 40 hours and their 30,000 must leave the
    // month's totals; dropping only one of them would distort the balance.
    payroll.row("LQE", {{"F_RETIRO", "2024-04-05"}, {"ESTADO", "2"}})
        .row("LQD", {{"CNS_LQE", 1}, {"F_RETIRO", "2024-04-05"}, {"CONCEPTO", "1001"}, {"HORAS", 40}})
        .row("LQD", {{"CNS_LQE", 1}, {"F_RETIRO", "2024-04-05"}, {"CONCEPTO", tested}, {"VALOR", 30'000}});
    EXPECT_THAT(payroll.run(), Pays(tested, 57'000));  // 160 hours earn 108,000, and 51,000 is paid
}

}  // namespace
}  // namespace kavro::test
