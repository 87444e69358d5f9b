/*
 * Pins how basic pay counts days around vacations, whether pending, already paid or taken in an
 * earlier period. A vacation is given by its departure and its first day back, so the days paid
 * are those before the first date and those from the second on. ESTADO 2 marks it as paid, and
 * ANOP, MESP and PRDP place it in a payment period, which decides whether the days before the
 * departure are still owed. The cases use the same 30-day month of 240 hours, worth 10,000 each.
 */
#include "basic_pay_fixture.hpp"

namespace kavro::test {
namespace {

// Without a payment period, the vacation counts as paid but not as paid ahead in an earlier month.
const Fields paid{{"ESTADO", "2"}};
const Fields paid_in_march{{"ESTADO", "2"}, {"ANOP", "2024"}, {"MESP", "03"}, {"PRDP", "01"}};
// No ESTADO here: the vacation is processed with April's payroll even when it is taken in May.
const Fields due_in_april{{"ANOP", "2024"}, {"MESP", "04"}, {"PRDP", "01"}};

// The days before a departure are not paid ahead with the vacation.
Payroll basic_pending(const Fields& keys = {}) { return basic_pay(keys).set("CNM", {{"BAS_PEN_V", "S"}}); }

// Marks the period itself as a vacation period, where the days before or after a vacation can be
// left out.
Payroll vacation_period(Payroll payroll) { return payroll.set("CPR", {{"TIPOPERIODO", "V"}}); }

TEST(BasicPayOnVacation, PaysAroundAVacationOfThisPeriod) {
    // Leaves on the 8th and is back on the 25th: 7 days before and 6 after.
    const auto inside = [](Payroll payroll) { return payroll.vacation("2024-04-08", "2024-04-25"); };
    const auto from_march = [](Payroll payroll) { return payroll.vacation("2024-03-27", "2024-04-11"); };
    const auto in_may = [](Payroll payroll) { return payroll.vacation("2024-05-07", "2024-05-25", due_in_april); };
    // Leaving on 27 March and returning on 11 April leaves 20 days; discounting March's 27th to
    // 30th takes 4 more. For a departure on 7 May, April pays its 30 days plus 1 to 6 May, 36 in
    // all, or 31 without April's four Sundays and 5 May.
    expect_days({
        {"7 days and a tail of 6", inside(basic_pay()), 13},
        {"real days leave out the first day back", inside(basic_pay({{"Calendario", "J"}})), 12},
        {"unless asked", inside(basic_pay({{"Calendario", "J"}, {"SumdiaFPrd", "S"}})), 13},
        {"vacations ignored", inside(basic_pay({{"Ve_vac", "N"}})), 30},
        {"only pending days", inside(basic_pay({{"ForZa_bas_pen", "V"}})), 6},
        {"no tail in a vacation period", inside(vacation_period(basic_pay({{"PagaCompleto", "N"}}))), 7},
        {"no pending days in one", inside(vacation_period(basic_pending())), 6},
        {"not back yet", basic_pay().vacation("2024-04-20", "2024-05-10"), 19},
        {"left in March", from_march(basic_pay()), 20},
        {"less March's days", from_march(basic_pay({{"DsctaHrsAntes", "S"}})), 16},
        {"paid ahead up to the departure", in_may(basic_pay()), 36},
        {"without five Sundays", in_may(basic_pay({{"Pm2Ps1", "D"}})), 31},
        {"not paid ahead", in_may(basic_pending()), 30},
    });
}

TEST(BasicPayOnVacation, TakesTheHoursThatTheVacationModuleSent) {
    // Both novelties are present in both runs; ENVIO_VACAC alone decides whether the hours sent
    // replace the 7 days before the departure.
    auto payroll = basic_pay().vacation("2024-04-08", "2024-04-25");
    payroll.novelty("1090", 3, 0, {{"ENVIO", ""}}).novelty("1091", 40.9, 0, {{"ENVIO", "VA"}});
    EXPECT_THAT(payroll.run(), PaysDays(13));
    // The 40.9 hours make 5 whole days of 8 and the fraction is dropped; the tail of 6 is still
    // counted by date.
    EXPECT_THAT(payroll.set("VSY", {{"ENVIO_VACAC", "VA"}}).run(), PaysDays(5 + 6));
}

TEST(BasicPayOnVacation, PaysAroundAVacationThatIsAlreadyPaid) {
    // Back on the 11th, so April keeps 20 days; three of them are Sundays, which gives the 17 of
    // the working-day case.
    const auto back_on_11th = [](const Fields& keys = {}) {
        return basic_pay(keys).vacation("2024-03-20", "2024-04-11", paid);
    };
    const auto inside = [](Payroll payroll, const Fields& vac = paid) {
        return payroll.vacation("2024-04-08", "2024-04-25", vac);
    };
    // With these settings the tail counts as settled only if a concept of the BAS grouping has
    // been paid. The record used below, 1,600,000, is 20 days.
    const auto tail_paid = [&] {
        return back_on_11th({{"PagaCompleto", "S"}, {"AgrVac", "BAS"}})
            .grouping("BAS", {"1001"})
            .parameter("Liq:VerificaVac", "S");
    };
    // Once the vacation is paid, the days before the departure are taken as paid with it, so 6
    // remain; BAS_PEN_V brings back the other 7. A suspended vacation no longer keeps the employee
    // away: the 8th to the 30th are paid, 23 days.
    expect_days({
        {"away", basic_pay().vacation("2024-03-20", "2024-05-10", paid), 0},
        {"leaves", basic_pay().vacation("2024-04-20", "2024-05-10", paid), 19},
        {"returns", back_on_11th(), 20},
        {"working days of the tail", back_on_11th({{"RevisaDiasLabReg", "S"}, {"DiasLabReg", "H"}}), 17},
        {"the tail alone", inside(basic_pay()), 6},
        {"and the pending days", inside(basic_pending()), 13},
        {"the tail went with the vacation", inside(basic_pay({{"CtrolReg", "S"}})), 0},
        {"suspended", inside(basic_pay(), {{"ESTADO", "2"}, {"SUSP", "1"}}), 23},
        {"paid ahead", inside(basic_pay(), paid_in_march), 6},
        {"paid ahead in full", inside(basic_pay({{"PagaCompleto", "S"}}), paid_in_march), 0},
        {"no basic pay on record", tail_paid(), 20},
        {"basic pay on record", tail_paid().paid("1001", "2024-04-10", 1'600'000), 0},
    });
}

TEST(BasicPayOnVacation, DropsTheRestrictedConceptsWithAMonthAlreadyPaid) {
    auto payroll = basic_pay({{"ValidaAgrVac", "S"}, {"AgrVac", "BAS"}}).grouping("BAS", {"1001"});
    // The restricted concept rides along to show that the outcome of the basic pay reaches it.
    payroll.concept_("1500", "LQ018", {{"VALOR", 700}, {"POL_RESTRIC", "RTNSC"}}).key("Turno", "T1");
    EXPECT_THAT(payroll.vacation("2024-04-20", "2024-05-10").run(), AllOf(PaysDays(19), Pays("1500", 700)));
    // 1,520,000 is the 19 days before the departure. With that amount on record nothing is owed,
    // and concept 1500 falls with the basic pay.
    EXPECT_THAT(payroll.paid("1001", "2024-04-10", 1'520'000).run(), AllOf(PaysDays(0), PaysNothing("1500")));
}

TEST(BasicPayOnVacation, RecordsAPeriodWithNothingToPayOnRequest) {
    // Away from the 1st until after the month ends, so no day is left to pay.
    auto payroll = basic_pay().vacation("2024-04-01", "2024-05-10");
    EXPECT_THAT(payroll.run(), PaysNothing("1001"));
    // The check on vacations needs a trace of the period: one movement of value 0, which is not
    // the same as no movement.
    EXPECT_THAT(payroll.parameter("Liq:VerificaVac", "S").run().values("1001"), ::testing::ElementsAre(0));
}

TEST(BasicPayOnVacation, PaysAReturnOnThe31stOnRequest) {
    // With 31 days to pay, a return on the 31st still gives no day until AdiDia31 asks for it.
    auto payroll = basic_pay({{"N_Var_Per", 1}}).period("2024", "05").set("CPR", {{"VAR_PER_01", 31}});
    EXPECT_THAT(payroll.vacation("2024-04-20", "2024-05-31", paid).run(), PaysDays(0));
    EXPECT_THAT(payroll.key("AdiDia31", "S").run(), PaysDays(1));

    // Thirty days to pay end May on the 30th (1 + 30 - 1), so the tail from the 31st counts no day; the key still
    // pays that day: 8 hours. A contract that expires on the 30th or before leaves no 31st to pay; one that expires on
    // the 31st does.
    const auto thirty_days = [] {
        return basic_pay({{"AdiDia31", "S"}}).period("2024", "05").vacation("2024-04-20", "2024-05-31", paid);
    };
    const auto contract_to = [&](std::string_view day) {
        return thirty_days().key("VcmtoCtr", "S").set("EMP", {{"F_VCMT_CONTR", day}});
    };
    expect_days({
        {"thirty days to pay", thirty_days(), 1},
        {"contract to the 20th", contract_to("2024-05-20"), 0},
        {"contract to the 30th", contract_to("2024-05-30"), 0},
        {"contract to the 31st", contract_to("2024-05-31"), 1},
    });
}

TEST(BasicPayOnVacation, TakesBackALateVacation) {
    // Taken in March and not yet discounted: the 4th to the 13th are ten days, which come off
    // April.
    const auto late = [](const Fields& keys = {}) { return basic_pay(keys).vacation("2024-03-04", "2024-03-14"); };
    // The discount stops at zero when it exceeds the 30 days. A second vacation, from the 20th to
    // the 22nd, takes its 3 days without repeating the first ten: 30 - 10 - 3 = 17.
    expect_days({
        {"ten days", late(), 20},
        {"on request, none", late({{"PagSiempre", "S"}}), 30},
        {"more than the period", basic_pay().vacation("2024-02-01", "2024-03-14"), 0},
        {"each of two once", late().vacation("2024-03-20", "2024-03-23"), 17},
    });
}

TEST(BasicPayOnVacation, CountsEachDayOnceAcrossSegments) {
    // Two vacations in one month leave three stretches: the 1st and 2nd, the 8th to the 19th, and
    // the 25th to the 30th.
    const auto after_a_return = [](Payroll payroll, const Fields& first) {
        return payroll.vacation("2024-04-03", "2024-04-08", first).vacation("2024-04-20", "2024-04-25");
    };
    // The stretches add up to 2 + 12 + 6 = 20. When the first vacation was paid in March, only the
    // last stretch counts. In the last case April pays from the 3rd, 28 days, plus 1 to 6 May,
    // less five Sundays: 28 + 6 - 5 = 29.
    expect_days({
        {"two of this period", after_a_return(basic_pay(), {}), 20},
        {"a return, then a departure", after_a_return(basic_pay(), paid), 20},
        {"paid ahead: only from the last return", after_a_return(basic_pay(), paid_in_march), 6},
        {"the next one in May, less five Sundays",
         basic_pay({{"Pm2Ps1", "D"}})
             .vacation("2024-03-25", "2024-04-03", paid)
             .vacation("2024-05-07", "2024-05-25", due_in_april),
         29},
    });
}

// February 2023 is two days short of 30, and those two are what each key adds or leaves out.
TEST(BasicPayOnVacation, CompletesFebruaryOnRequest) {
    const auto february = [](Payroll payroll) { return payroll.period("2023", "02"); };
    const auto leaving = [&](const Fields& keys) {
        return february(basic_pay(keys)).vacation("2023-02-20", "2023-03-10");
    };
    const auto away = [&](const Fields& keys) {
        return february(basic_pending(keys)).vacation("2023-01-20", "2023-03-10", paid);
    };
    // Leaving on the 20th pays 19 days, or 21 completed. PagaDiasFeb tells employees on vacation,
    // P, from those at work, S. Someone away all month can get just the 2 missing days. A return
    // on the 11th has 18 real days and is completed without a key.
    expect_days({
        {"leaving", leaving({}), 19},
        {"always", leaving({{"SiempFeb", "S"}}), 21},
        {"for those on vacation", leaving({{"PagaDiasFeb", "P"}}), 21},
        {"for those at work", leaving({{"PagaDiasFeb", "S"}}), 19},
        {"away", away({{"VacPar", "S"}}), 2},
        {"switched off", away({{"VacPar", "S"}, {"REVfebrero", "N"}}), 0},
        {"a tail has them anyway", february(basic_pay()).vacation("2023-01-20", "2023-02-11", paid), 20},
    });
}

TEST(BasicPayOnVacation, SplitsAtASalaryChange) {
    // The raise is on 16 April in all of the cases, and the last two numbers are hours at 10,000
    // and at 12,000. For the departure in May, April gives 15 days on each side and 1 to 6 May add
    // 48 hours to the new one: 168.
    const struct {
        const char* leaves;
        const char* back;
        Fields vac;
        double before;
        double after;
    } cases[] = {
        {"2024-04-21", "2024-05-10", {}, 120, 40},             // raised before leaving
        {"2024-04-08", "2024-04-25", {}, 0, 104},              // raised while away
        {"2024-04-03", "2024-04-08", {}, 80, 120},             // raised when already back
        {"2024-04-21", "2024-05-10", paid, 120, 40},           // raised before leaving on one that is paid
        {"2024-05-07", "2024-05-25", due_in_april, 120, 168},  // the days paid ahead take the new salary
        {"2024-03-20", "2024-04-11", paid, 40, 120},           // raised after the return
        {"2024-03-20", "2024-04-21", paid, 0, 80},             // raised before it
        {"2024-03-04", "2024-03-14", {}, 0, 160},              // a late vacation is not split, but it is paid
    };
    // The dates in the failure text identify the case, since these have no label.
    for (const auto& c : cases) {
        auto payroll = basic_pay().raise("2024-04-16", 2'880'000).vacation(c.leaves, c.back, c.vac);
        EXPECT_THAT(payroll.run(), Pays("1001", c.before * 10'000 + c.after * 12'000, hours(c.before + c.after)))
            << c.leaves << " to " << c.back;
    }
}

TEST(BasicPayOnVacation, TakesItsDaysOffReportedHours) {
    // A full month of hours is reported although part of it was spent away; the vacation has to
    // come off the report.
    const auto reported = [](const Fields& keys) { return basic_pay(keys).novelty("1001", 240, 0); };
    // Sundays are not taken off: 1 to 10 April without the 7th are nine days, so 30 become 21. The
    // two segments take 4 and 3, the 7th again left out. RespNovRepR keeps the report whole even
    // for someone away all month.
    expect_days({
        {"nine ordinary days", reported({{"Pm1Ps2", "R"}}).vacation("2024-03-20", "2024-04-11", paid), 21},
        {"left before the period", reported({{"Pm1Ps2", "R"}}).vacation("2024-03-20", "2024-04-11"), 0},
        {"two segments",
         reported({{"Pm1Ps2", "I"}}).vacation("2024-04-03", "2024-04-08").vacation("2024-04-22", "2024-04-25"), 23},
        {"away", reported({}).vacation("2024-03-20", "2024-05-10", paid), 0},
        {"paid while away", reported({{"RespNovRepR", "S"}}).vacation("2024-03-20", "2024-05-10", paid), 30},
    });
}

}  // namespace
}  // namespace kavro::test
