/*
 * Pins how ordinary basic pay, concept 1001, turns a period into hours and money. Each test builds
 * a payroll through chained calls, changing keys, table rows or novelties, then runs it and
 * compares the stored movements. Most tables go through expect_days, which pairs a label with a
 * payroll and the days it must pay. The figures rest on a month of 30 days of 8 hours worth
 * 2,400,000, so an hour is worth 10,000, and on April 2024 unless a case sets another period. A
 * payroll can be changed and run again, so later expectations may carry earlier settings.
 */
#include "basic_pay_fixture.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by the cases whose absences and incapacities must come off the pay day by day.
const Fields by_day_type{{"Pm1Ps2", "I"}};

// The period is cut out of the hire date, so the day must be written year-month-day with two-digit
// months: characters 0 to 3 give the year, 5 and 6 the month. Blanking IND_P_LIQ is what makes
// this a first liquidation; the same kind of hire date without it pays the full 30 days. A later
// call to period replaces the one set here.
Payroll new_hire(std::string_view day, const Fields& keys = {}) {
    return basic_pay(keys).period(day.substr(0, 4), day.substr(5, 2)).hired(day).set("EMP", {{"IND_P_LIQ", ""}});
}

// Hours reported under concept 1090, which the system subtracts from the basic pay.
Payroll with_unpaid_hours(Payroll payroll, double count) {
    // The grouping is named in VSY, so concept 1001 needs no key of its own for the subtraction.
    // The count is in hours: 16 are two days, which turns 30 into 28.
    return payroll.set("VSY", {{"AGR_CP_B", "REST"}}).grouping("REST", {"1090"}).novelty("1090", count, 0);
}

// 12,000 an hour from that day on.
Payroll raised(std::string_view day, const Fields& keys = {}) {
    // 2,880,000 over 240 hours gives the new rate. The period is the month of the raise, so the
    // change falls inside what is paid.
    return basic_pay(keys).period(day.substr(0, 4), day.substr(5, 2)).raise(day, 2'880'000);
}

// The commercial calendar pays 30 days whatever the month's length, and the J calendar pays the
// real ones.
TEST(BasicPay, PaysThePeriodOfItsCalendar) {
    const Fields real_days{{"Calendario", "J"}};
    // Days here are always 8 hours, even when the payroll works fewer: 30 days of 6 hours are 180
    // hours, expected as 22.5. With shift dates from 26 March to 25 April the start is ignored, so
    // the count runs from 1 to 25 April and gives 25, not 31.
    expect_days({
        {"30 days", basic_pay(), 30},
        {"31 days", basic_pay().period("2024", "05"), 30},
        {"February", basic_pay().period("2023", "02"), 30},
        {"second fortnight", fortnightly_payroll().concept_("1001", "LQ001").period("2024", "05", "02"), 15},
        {"31 real days", basic_pay(real_days).period("2024", "05"), 31},
        {"a real February", basic_pay(real_days).period("2023", "02"), 28},
        {"the system's calendar",
         basic_pay().set("NOM", {{"CALENDARIO", ""}}).set("VSY", {{"S_SYS_11", "C"}}).period("2024", "05"), 30},
        {"six hours a day", basic_pay({{"HrsDia", 6}}), 22.5},
        {"period variable", basic_pay({{"N_Var_Per", 2}}).set("CPR", {{"VAR_PER_02", 20}}), 20},
        {"shift dates, of which the end counts",
         basic_pay(real_days)
             .key("FecTiempo", "S")
             .set("CPR", {{"FCH_INI_TUR", "2024-03-26"}, {"FCH_FIN_TUR", "2024-04-25"}}),
         25},
        {"no shift dates", basic_pay(real_days).key("FecTiempo", "S"), 30},
    });
    // The period variable is requested but holds no value: the pay falls back to 30 days and the
    // trace says so.
    EXPECT_THAT(basic_pay({{"N_Var_Per", 2}}).run(), AllOf(PaysDays(30), Traces("PERO NO INDICO DATO")));
}

// February is paid as 30 days, yet its movements must carry 28 February, a date that exists.
TEST(BasicPay, DatesItsMovementAtThePeriodsOwnEnd) {
    const Result result = basic_pay().period("2023", "02").fixed("1500", 1).run();
    // Without this count the loop below would pass on an empty result.
    ASSERT_EQ(result.movements.size(), 2);
    for (const MlqRow& row : result.movements) EXPECT_EQ(DateTime{row.f_liq}.date, date("2023-02-28"));
}

TEST(BasicPay, CountsAFirstLiquidationFromTheHire) {
    // Both ends count. From 16 to 30 April are 15 days, and 16 May also gives 15 because the 31st
    // is left out unless the calendar is real. A hire on 26 March paid in April adds March's 26th
    // to 30th: 5 + 30 = 35, or 34 when the 27th was an absence. Completing February adds its
    // missing days: 13 + 2 = 15 in 2023, 14 + 1 = 15 in 2024. With S that happens only for a hire
    // on the last day: 1 + 2 = 3.
    expect_days({
        {"mid-month", new_hire("2024-04-16"), 15},
        {"not the 31st", new_hire("2024-05-16"), 15},
        {"real days", new_hire("2024-05-16", {{"Calendario", "J"}}), 16},
        {"last month's days too", new_hire("2024-03-26").period("2024", "04"), 35},
        {"already paid once", basic_pay().hired("2024-04-16"), 30},
        {"complete on request", new_hire("2024-04-16", {{"PagPrdComp", "S"}}), 30},
        {"no hire date", new_hire("2024-04-01").set("EMP", {{"F_ANTIGUEDAD", ""}}), 30},
        {"February as it is", new_hire("2023-02-16"), 13},
        {"February completed", new_hire("2023-02-16", {{"VerFeb_fantg", "E"}}), 15},
        {"a leap February", new_hire("2024-02-16", {{"VerFeb_fantg", "F"}}), 15},
        {"only on its last day", new_hire("2023-02-16", {{"VerFeb_fantg", "S"}}), 13},
        {"on its last day", new_hire("2023-02-28", {{"VerFeb_fantg", "S"}}), 3},
        {"absent last month",
         new_hire("2024-03-26", by_day_type).period("2024", "04").key("MnjPrimLiq", "S").absence("2024-03-27", 8), 34},
    });
}

// The expiry date has no effect until VcmtoCtr is S. The day of expiry is still paid, so the 20th
// gives 20 days.
TEST(BasicPay, EndsWithTheContract) {
    const auto expiring = [](std::string_view day, const Fields& keys) {
        return basic_pay(keys).set("EMP", {{"F_VCMT_CONTR", day}});
    };
    const Fields controlled{{"VcmtoCtr", "S"}};
    // An expiry on 1 March lies after a 28-day February but within 30 days of its start; it must
    // not shorten the period.
    expect_days({
        {"not controlled", expiring("2024-04-20", {}), 30},
        {"inside the period", expiring("2024-04-20", controlled), 20},
        {"before it", expiring("2024-03-20", controlled), 0},
        {"just after February", expiring("2023-03-01", controlled).period("2023", "02"), 30},
    });
}

// The day of retirement is paid. Unlike the ordinary count, which stops at 30, a retirement on 31
// May gives 31 days.
TEST(BasicPay, EndsWithARetirement) {
    const auto retired = [](std::string_view day) {
        // The novelty carries no hours, so it gets the employee selected without changing the days
        // expected.
        auto payroll = basic_pay().period("2024", "05").parameter("liq:CtrolRet", "S");
        // A retired employee is only selected when he has some novelty.
        return payroll.set("EMP", {{"ESTADO", "R"}, {"F_RETIRO", day}}).novelty("1090", 0, 1);
    };
    expect_days({{"mid-month", retired("2024-05-20"), 20}, {"a last 31st counts", retired("2024-05-31"), 31}});
}

TEST(BasicPay, ChargesEachPlaceOfTheStructureItsOwnDays) {
    // The move on the 11th leaves 10 days on the first cost centre and 20 on the second, at 80,000
    // a day.
    auto payroll = basic_pay({{"VcmtoCtr", "S"}}).moves_cost_centre("2024-04-11");
    EXPECT_THAT(payroll.run().values("1001"), ElementsAre(800'000, 1'600'000));

    // The same when it is the run that ends the first segment, and the concept is prorated.
    payroll.parameter("liq:CtlVcmtCtr", "A").keys({{"VcmtoCtr", ""}, {"PropDTRV", "S"}});
    // The second run keeps the move but drops VcmtoCtr and prorates instead. The amounts must
    // match the first run: cutting the segment and prorating the concept must not both reduce the
    // same days.
    EXPECT_THAT(payroll.run().values("1001"), ElementsAre(800'000, 1'600'000));
}

TEST(BasicPay, IsTurnedAwayByItsSwitches) {
    // Two OGR rows share the trade and the grouping and differ in their datum. The first, A, does
    // not match the concept's B, so the search has to go on to the second row before it decides.
    const auto listed = [](std::string_view datum, const Fields& keys = {}) {
        return monthly_payroll()
            .concept_("1001", "LQ001", {{"AGRUP_TRAB", "PAGO"}, {"DATO", "B"}})
            .keys(keys)
            .row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "PAGO"}, {"DATO", "A"}})
            .row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "PAGO"}, {"DATO", datum}});
    };
    // Npag by itself changes nothing; together with MnjNpag the concept pays just what was
    // reported, so 80 hours give 10 days and no report gives 0. NpagRep set to N overrides both.
    const Fields only_reported{{"MnjNpag", "S"}, {"Npag", "S"}};
    expect_days({
        {"Npag alone", basic_pay({{"Npag", "S"}}), 30},
        {"not reported", basic_pay(only_reported), 0},
        {"reported", basic_pay(only_reported).novelty("1001", 80, 0), 10},
        {"NpagRep goes first", basic_pay(only_reported).key("NpagRep", "N"), 30},
        {"conditioner", basic_pay({{"N_Con_Per", 1}, {"ManejConPer", "S"}, {"RestVac", "X"}}), 0},
        {"in the worker grouping", listed("B"), 0},
        {"with another datum", listed("C"), 30},
        {"owed the full period", listed("B", {{"Pm1Ps5", "O"}, {"N_Var_Per", 1}}).set("CPR", {{"VAR_PER_01", 20}}), 30},
    });
}

TEST(BasicPay, PaysTheDaysUnderAnAgreement) {
    // The agreement needs its period in CPV, the employee's dates in EMPV, the selection by
    // CONVENIO and the host's ind_convenio. The dates limit the pay only with RevCNV; the
    // EstrucCNV cases look at a structure field instead.
    const auto under_agreement = [](const Fields& keys, std::string_view joins, std::string_view leaves) {
        return basic_pay(keys)
            .row("CPV", {{"CONVENIO", "77"}, {"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}})
            .row("EMPV", {{"CONVENIO", "77"}, {"AREA", "77"}, {"F_ANTIGUEDAD", joins}, {"F_RETIRO", leaves}})
            .select("CONVENIO", "77", "77")
            .host_sets([](Globals& glo) { glo.ind_convenio = "1"; });
    };
    const Fields by_dates{{"RevCNV", "S"}};
    // A change of GRUPO to 77 on 10 April, recorded in DTRV.
    const Fields moved_in{{"ENTIDAD", "EMP"},   {"CODIGOENTIDAD", "E1"},   {"INDICE", "GRUPO"},
                          {"DATOINDICE", "77"}, {"FCAMBIO", "2024-04-10"}, {"FVIGENCIA", "2024-04-10"}};
    // Joining on the 10th pays the 10th to the 30th, 21 days; leaving on the 20th cuts that to 11,
    // both ends included. With EstrucCNV the joining date is not applied: Area gives the full 30.
    // GRUPO gives 0 until the DTRV row moves the employee in, and then 21.
    expect_days({
        {"joins", under_agreement(by_dates, "2024-04-10", ""), 21},
        {"joins and leaves", under_agreement(by_dates, "2024-04-10", "2024-04-20"), 11},
        {"left before", under_agreement(by_dates, "2024-01-10", "2024-03-20"), 0},
        {"the field names it", under_agreement({{"EstrucCNV", "Area"}}, "2024-04-10", ""), 30},
        {"the field does not", under_agreement({{"EstrucCNV", "GRUPO"}}, "2024-04-10", ""), 0},
        {"a change of structure", under_agreement({{"EstrucCNV", "GRUPO"}}, "2024-04-10", "").row("DTRV", moved_in),
         21},
    });
}

TEST(BasicPay, SubtractsTheHoursNotWorked) {
    // Absences reported as novelties, which the concept finds through the grouping named in
    // Agr_Cpt_Aus.
    const auto absence_novelties = [] {
        return basic_pay(by_day_type).key("Agr_Cpt_Aus", "AUS").grouping("AUS", {"1090"});
    };
    // April 2024 has Sundays on the 7th, 14th, 21st and 28th; with the holiday on the 10th that is
    // five days off 30. An absence of 24 hours from Saturday the 6th covers the 7th, so the Sunday
    // rule may take three more, not four: 30 - 3 - 3 = 24. An incapacity begun in March takes just
    // its 8 April days. A novelty of 12 hours is held to 8, and with 2 more makes 1.25 days; under
    // a 6-hour schedule, 8 hours are held to 6.
    expect_days({
        {"the system's grouping", with_unpaid_hours(basic_pay(), 16), 28},
        {"unless told not to", with_unpaid_hours(basic_pay({{"No_Restar", "n"}}), 16), 30},
        {"its own grouping", basic_pay({{"Agrup_Rst", "OWN"}}).grouping("OWN", {"1090"}).novelty("1090", 8, 0), 29},
        {"hours already paid",
         monthly_payroll()
             .fixed("1000", 1, 24)
             .grouping("PAID", {"1000"})
             .concept_("1001", "LQ001")
             .key("Agrup_Rsta", "PAID"),
         27},
        {"an hour for a day of incapacity",
         with_unpaid_hours(basic_pay({{"Ine:SoloDiasFeb", "S"}}), 4).incapacity("2024-04-08", "2024-04-11"), 29},
        {"Sundays and holidays", basic_pay({{"Pm1Ps1", "F"}, {"Pm2Ps1", "D"}}).holiday("2024-04-10"), 25},
        {"Saturday to Monday noon", basic_pay(by_day_type).absence("2024-04-06", 20), 27.5},
        {"a Sunday only once", basic_pay(by_day_type).key("Pm2Ps1", "D").absence("2024-04-06", 24), 24},
        {"an incapacity from March", basic_pay(by_day_type).incapacity("2024-03-28", "2024-04-08"), 22},
        {"a novelty is a day at most", absence_novelties().novelty("1090", 12, 0).novelty("1090", 2, 0), 28.75},
        {"a day of the schedule",
         basic_pay(by_day_type)
             .keys_by("NM", "0101", {{"UsaHor", "SI"}})
             .row("NTU", {{"ANO", "2024"}, {"MES", "04"}, {"PERIODO", "01"}, {"HORARIO", "H6"}})
             .row("HCP", {{"HORARIO", "H6"}, {"CLASE_DIA", "H"}, {"CONCEPTO", "1001"}, {"HORAS", 6}})
             .keys({{"Agr_Cpt_Aus", "AUS"}})
             .grouping("AUS", {"1090"})
             .novelty("1090", 8, 0),
         29.25},
    });
}

TEST(BasicPay, WarnsOnlyWhenMoreIsSubtractedThanThePeriodHas) {
    // One hour over the 240 of the period: the pay stops at zero instead of going negative, and
    // the user is told.
    const Result too_many = with_unpaid_hours(basic_pay(), 241).run();
    EXPECT_THAT(too_many, PaysDays(0));
    EXPECT_THAT(too_many.messages, ElementsAre("Con Mayor Horas Descontadas del Basico"));

    // An absence of 300 hours at 7.33 a day runs past the end of April. It empties the period but
    // takes no more than the period has, so there is a trace and no message, even though 7.33
    // makes the products inexact.
    const Result all = basic_pay(by_day_type).key("HrsDia", 7.33).absence("2024-04-01", 300).run();
    EXPECT_THAT(all, AllOf(PaysDays(0), Traces("Basico No Generado por Valor")));
    EXPECT_THAT(all.messages, IsEmpty());
}

TEST(BasicPay, AnAbsenceToTheEndOfFebruaryTakesItsMissingDays) {
    // February 2023 ends on the 28th, so 8 hours cover the 27th alone and 16 reach the last day.
    const auto absent_from_27th = [](double count) {
        return basic_pay(by_day_type)
            .key("BusAusFeb", "S")
            .set("VSY", {{"CLASE_DIA", "N"}})
            .period("2023", "02")
            .absence("2023-02-27", count);
    };
    // One day off leaves 29. Reaching the 28th also costs the two days that February lacks: 30 - 2
    // - 2 = 26.
    EXPECT_THAT(absent_from_27th(8).run(), PaysDays(29));
    EXPECT_THAT(absent_from_27th(16).run(), PaysDays(26));
    // Days of 6 hours: 180 less 12 of absence and 12 for February.
    EXPECT_THAT(absent_from_27th(12).key("HrsDia", 6).run(), Pays("1001", 1'560'000, hours(156)));
    // 120 hours at 10,000, and 120 - 32 at 12,000.
    EXPECT_THAT(absent_from_27th(16).raise("2023-02-16", 2'880'000).run(), Pays("1001", 2'256'000, hours(208)));
}

TEST(BasicPay, AnAbsenceForfeitsTheNextSunday) {
    // The forfeited day is recorded under 1095 with its hours and no value, since the money
    // already came off concept 1001.
    const auto absent = [](std::string_view day) {
        return basic_pay(by_day_type).keys({{"DiaRestar", "D"}, {"CptDiaRestar", "1095"}}).absence(day, 8);
    };
    // The 10th is a Wednesday: that day and Sunday the 14th are lost, 30 - 2 = 28.
    EXPECT_THAT(absent("2024-04-10").run(), AllOf(PaysDays(28), Pays("1095", 0, hours(8))));

    // May's first Sunday is the 5th.
    auto in_may = absent("2024-04-30").period("2024", "05");
    // The absence falls in April and the Sunday it forfeits in May. May loses that day only with
    // RestarPorDia.
    EXPECT_THAT(in_may.run(), AllOf(PaysDays(30), PaysNothing("1095")));
    EXPECT_THAT(in_may.key("RestarPorDia", "S").run(), AllOf(PaysDays(29), Pays("1095", 0, hours(8))));
}

TEST(BasicPay, SplitsAtASalaryChange) {
    // The two numbers are the hours expected at the old and at the new salary. Unpaid hours come
    // off the old side if it can hold them all, otherwise off the new, otherwise off both: 130
    // hours empty the 120 before and take 10 after. Dated absences stay on their own days. A raise
    // on 31 May still gets one day, which the old salary gives up: 29 and 1. The lump of 208 hours
    // splits by working days, 13 on each side once the Sundays are out.
    struct {
        const char* name;
        Payroll payroll;
        double before;
        double after;
    } cases[] = {
        {"mid-month", raised("2024-04-16"), 120, 120},
        {"off the old salary first", with_unpaid_hours(raised("2024-04-16"), 10), 110, 120},
        {"else off the new", with_unpaid_hours(raised("2024-04-06"), 50), 40, 150},
        {"else off both", with_unpaid_hours(raised("2024-04-16"), 130), 0, 110},
        {"an absence on its own side", raised("2024-04-16", by_day_type).absence("2024-04-15", 24), 112, 104},
        {"Sundays on theirs", raised("2024-04-10", by_day_type).key("Pm2Ps1", "D"), 64, 144},
        {"a long month", raised("2024-05-20"), 152, 88},
        {"on the 31st", raised("2024-05-31"), 232, 8},
        {"February", raised("2023-02-16"), 120, 120},
        {"a new hire", new_hire("2024-04-11").raise("2024-04-16", 2'880'000), 40, 120},
        {"reported by date",
         raised("2024-04-16").novelty("1001", 30, 0, {{"F_NOVEDAD", "2024-04-05"}}).novelty("1001", 50, 0), 30, 50},
        {"reported in one lump", raised("2024-04-16", {{"CtrFCambio", "S"}, {"Pm2Ps1", "D"}}).novelty("1001", 208, 0),
         104, 104},
    };
    // Checking money and hours together catches hours that land on the wrong side: 64 and 144 give
    // 640,000 + 1,728,000 over 208 hours.
    for (auto& c : cases) {
        EXPECT_THAT(c.payroll.run(), Pays("1001", c.before * 10'000 + c.after * 12'000, hours(c.before + c.after)))
            << c.name;
    }
}

// Half of 1,200,000 + 1,440,000 is 1,320,000. Concept 1002 has no factor and must see both
// salaries whole, so the scaling may not outlive concept 1001. The hours stay at 240.
TEST(BasicPay, ScalesBothSalariesForItselfAlone) {
    auto payroll = raised("2024-04-16", {{"Factor_Sal", 50}}).concept_("1002", "LQ001");
    EXPECT_THAT(payroll.run(), AllOf(Pays("1001", 1'320'000, hours(240)), Pays("1002", 2'640'000, hours(240))));
}

TEST(BasicPay, PaysWhatWasReportedOrInformed) {
    // Reported hours replace the period: 80 less 8 unpaid are 9 days. Informed hours add to it,
    // 240 + 8 being 31 days, unless RespNovRep is I, when they alone are paid.
    expect_days({
        {"hours", with_unpaid_hours(basic_pay({{"Pm1Ps2", "R"}}), 8).novelty("1001", 80, 0), 9},
        {"less an absence", basic_pay(by_day_type).novelty("1001", 80, 0).absence("2024-04-10", 8), 9},
        {"informed hours on top", basic_pay().informed("1001", 8, 0), 31},
        {"informed hours alone", basic_pay({{"RespNovRep", "I"}}).novelty("1001", 80, 0).informed("1001", 8, 0), 1},
        {"valued by LQ002, at no surcharge", basic_pay({{"RespNovRep", "s"}}).novelty("1001", 80, 0), 10},
        {"a value without hours", basic_pay().novelty("1001", 0, 150'000), 0},
    });
    // A reported value wins over the valuation of its hours, which would give 200,000.
    EXPECT_THAT(basic_pay().novelty("1001", 20, 150'000).run(), Pays("1001", 150'000, hours(20)));

    // The trace counts a Sunday to subtract, while the 80 reported hours are still paid as 10
    // days.
    auto short_week = basic_pay({{"VerDomingo", "S"}, {"Debug", 1}}).set("VSY", {{"CLASE_DIA", "N"}});
    EXPECT_THAT(short_week.novelty("1001", 80, 0).absence("2024-04-10", 8).run(),
                AllOf(PaysDays(10), Traces(" DOMINGOS A RESTAR AL FINAL 1")));
}

TEST(BasicPay, LeavesExcessHoursToTheHourValuation) {
    // Concept 1001 belongs to its own excess grouping, so its reported hours are the excess.
    const auto with_excess = [](double count) {
        return basic_pay({{"CalExcedente", "S"}, {"Agrup_Exced", "EXC"}})
            .grouping("EXC", {"1001"})
            .novelty("1001", count, 0);
    };
    const Result some = with_excess(20).run();
    EXPECT_THAT(some, PaysDays(30));
    // The 20 hours get a movement of their own and the other 220 stay in the basic pay, which
    // together are still 30 days. When the excess is the whole 240, no empty second movement is
    // stored.
    EXPECT_THAT(some.values("1001"), ElementsAre(200'000, 2'200'000));
    EXPECT_THAT(with_excess(240).run().values("1001"), ElementsAre(2'400'000));
}

TEST(BasicPay, MovesHoursToTheAdditionalConcept) {
    // The fixed concept adds 350,000 and its hours to the averages: 2,400,000 + 350,000 over 240 +
    // 10.
    const auto with_night_hours = [](double count) {
        return monthly_payroll()
            .fixed("1000", 350'000, count)
            .grouping("NOC", {"1000"})
            .concept_("1001", "LQ001")
            .keys({{"CptoAdic", "1050"}, {"Agrup_Cpt_AC", "NOC"}, {"Agrup_PromHrs", "NOC"}, {"Agrup_PromVlr", "NOC"}});
    };
    // The average hour is 2,750,000 / 250.
    EXPECT_THAT(with_night_hours(10).run(), AllOf(PaysDays(29), Pays("1050", 88'000, hours(8))));
    // Of ten hours, eight move as one day and the basic pay falls to 29; four do not fill a day,
    // so nothing moves.
    EXPECT_THAT(with_night_hours(4).run(), AllOf(PaysDays(30), PaysNothing("1050")));
}

TEST(BasicPay, AdjustsTheValueAsItStores) {
    // A benefit factor of 30 is discounted from the pay: 70 % of 2,400,000.
    EXPECT_THAT(basic_pay({{"DescFact_Prest", "S"}}).set("EMP", {{"FACT_PREST", 30}}).run(),
                Pays("1001", 1'680'000, hours(240)));

    // The pay is cut at the minimum wage, 1,300,000, and the rest goes to 1060 without hours so
    // that they are not counted twice. A salary below the minimum is neither raised nor split.
    auto split = basic_pay({{"PagarSMin", "S"}, {"CptoRMin", "1060"}});
    EXPECT_THAT(split.run(), AllOf(Pays("1001", 1'300'000, hours(240)), Pays("1060", 1'100'000, hours(0))));
    EXPECT_THAT(split.salary(1'200'000).run(), AllOf(Pays("1001", 1'200'000, hours(240)), PaysNothing("1060")));

    // The table gives 50 % of the salary, 1,200,000, which AjustMin then lifts to the minimum
    // wage.
    auto share = basic_pay({{"PropDTRV", "L"}, {"TablaPorc", "PS"}});
    share.row("TIM", {{"CLASE_TIMP", "PS"}, {"LIMITE_SUP", 9'000'000}, {"VAR_IMP_01", 50}});
    EXPECT_THAT(share.run(), Pays("1001", 1'200'000, hours(240)));
    EXPECT_THAT(share.key("AjustMin", "S").run(), Pays("1001", 1'300'000, hours(240)));
}

}  // namespace
}  // namespace kavro::test
