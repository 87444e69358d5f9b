/*
 * Checks what policy LQ003 pays for reported novelties, aids, loans, savings and charges against
 * another concept. A test starts from reported() or with_loan(), adds keys, novelties and time
 * away, runs the payroll and compares values, hours or stored rows. Cases that differ only in
 * their keys go through expect_each, which builds a fresh payroll for each one. Other tests keep
 * one Payroll and add to it between runs, so their statements must stay in order: a later run
 * still sees the earlier rows and keys. Keys given without a concept code go to the concept added
 * last.
 */
#include "policies/novelty/key_cases.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;

// Adds 1020 last, so that a following key() or keys() without a concept code sets it there.
// Salaried hours in these tests are worth 10,000 each, so 8 hours make 80,000.
Payroll reported() { return monthly_payroll().concept_("1020", "LQ003"); }

// The balance is MONTO_T less ACUM_PAG, so `owed` is exactly what is still to be paid. Earnings of
// 2,000,000 in BAS serve the percentage and net pay cases. 2201 is added last because the loan
// tests set their keys on it, while 2200 stands by as another deduction.
Payroll with_loan(double owed) {
    return monthly_payroll()
        .fixed("1001", 2'000'000)
        .grouping("BAS", {"1001"})
        .deduction("2200", "LQ003")
        .row("MSP", {{"N_PRESTAMO", "P1"},
                     {"MONTO_T", 1'000'000},
                     {"ACUM_PAG", 1'000'000 - owed},
                     {"ACUM_SEG", 50'000},
                     {"CLASE_PRE", "L"}})
        .deduction("2201", "LQ003", {{"MOD_PREST", "S"}});
}

// Ties a novelty to the loan row by the same N_PRESTAMO. A novelty without it names no loan.
const Fields of_loan{{"N_PRESTAMO", "P1"}};

// Two rows reach the concept, and the keys treat them differently: the informed one adds its
// 50,000 but none of its 3 hours.
TEST(ReportedNovelties, ValuesARowAsItsKeysSay) {
    // FactorPag counts in ten-thousandths and leaves the informed 50,000 alone: 15000 gives
    // 100,000 x 1.5 + 50,000 = 200,000, and 150 gives 1,500 + 50,000. AplFactorPag chooses what is
    // multiplied: "h" only the hours, 8 to 16, and "A" both hours and value. The last case pays
    // nothing because no concept has paid into BAS.
    expect_each([] { return reported().novelty("1020", 8, 100'000).informed("1020", 3, 50'000); },
                {{{}, 150'000, 8},
                 {{{"FactorPag", 15000}}, 200'000, 8},
                 {{{"FactorPag", 150}}, 51'500, 8},
                 {{{"FactorPag", 20000}, {"AplFactorPag", "h"}}, 150'000, 16},
                 {{{"FactorPag", 20000}, {"AplFactorPag", "A"}}, 250'000, 16},
                 {{{"Npag", "S"}}},
                 {{{"N_Con_Per", 2}}, 150'000, 8},
                 {{{"N_Con_Per", 2}, {"ManejConPer", "R"}}},
                 {{{"N_Con_Per", 2}, {"ManejConPer", "R"}, {"RestVac", "IP"}}, 150'000, 8},
                 {{{"Agrup_SiPaga", "BAS"}}}});
    // The row brings hours and no value, so the amount comes from the salary: 8 x 10,000.
    EXPECT_THAT(reported().key("Valorice", "S").novelty("1020", 8, 0).run(), Pays("1020", 80'000, hours(8)));
    // A negative total is dropped unless ProcNeg lets it through.
    expect_each([] { return reported().novelty("1020", 0, -500); }, {{{}}, {{{"ProcNeg", "S"}}, -500}});
}

// Rows are grouped by cost centre, and a group keeps the loan and area of its last row: 100 + 200
// for A is stored with loan 2 and area S. The rows of 1021 come last in the payroll so that the
// test would notice if the final group of 1020 took its fields from them.
TEST(ReportedNovelties, EachGroupIsStoredWithItsOwnLastRow) {
    auto payroll = reported()
                       .keys({{"LiqIndv", "N"}, {"SinRmpto", "S"}, {"LiqDistrib", "S"}})
                       .novelty("1020", 1, 100, {{"CCOSTO", "A"}, {"N_PRESTAMO", "1"}, {"AREA", "N"}})
                       .novelty("1020", 2, 200, {{"CCOSTO", "A"}, {"N_PRESTAMO", "2"}, {"AREA", "S"}})
                       .novelty("1020", 4, 400, {{"CCOSTO", "B"}, {"N_PRESTAMO", "3"}, {"AREA", "E"}})
                       .concept_("1021", "LQ003")
                       .novelty("1021", 0, 9, {{"CCOSTO", "Z"}, {"N_PRESTAMO", "9"}, {"AREA", "W"}});
    std::vector<std::string> stored;
    for (const MlqRow& row : payroll.run().rows("1020")) {
        stored.push_back(joined(row.valor, " ", row.ccosto, " ", row.n_prestamo, " ", row.area));
    }
    // Value, cost centre, loan and area, in that order.
    EXPECT_THAT(stored, ElementsAre("300 A 2 S", "400 B 3 E"));
    // The concept must be named here, since 1021 is now the last one. Without LiqDistrib the three
    // rows are stored separately.
    EXPECT_THAT(payroll.keys("1020", {{"LiqDistrib", "N"}}).run().values("1020"), ElementsAre(100, 200, 400));
}

// The 4 hours of absence on 30 April are charged to a single row, in proportion to its hours.
TEST(ReportedNovelties, OneRowBearsTheAbsences) {
    const auto absent = [](double hours) {
        return reported()
            .keys({{"Pm1Ps1", "R"}, {"TipAus", "A"}})
            .absence("2024-04-30", 4)
            .novelty("1020", hours, 160'000);
    };
    // 16 - 4 = 12 hours, and 160,000 x 12 / 16 = 120,000. Doubling by FactorPag leaves this result
    // unchanged.
    expect_each([&] { return absent(16); }, {{{}, 120'000, 12}, {{{"FactorPag", 20000}}, 120'000, 12}});
    // 2 - 4 = -2 hours turns the value into 160,000 x -2 / 2 = -160,000, which is paid only with
    // the two keys for negatives.
    expect_each([&] { return absent(2); }, {{{}}, {{{"MnjNeg", "S"}, {"ProcNeg", "S"}}, -160'000, -2}});
    // Rows without hours can bear an absence too. The first drops to 80,000 and the second stays
    // whole, which shows that the absence is not charged twice.
    EXPECT_THAT(absent(0).novelty("1020", 0, 160'000).run().values("1020"), ElementsAre(80'000, 160'000));
}

// An absence costs its own hours and a Sunday. The second novelty, 1 hour for 1, is there to show
// that only one row is reduced.
TEST(ReportedNovelties, LosesAndSurchargesOnlyThePeriodsSundaysOnce) {
    auto payroll = monthly_payroll()
                       .concept_("1031", "", {{"FACTOR", 0.75}})
                       .concept_("1020", "LQ003")
                       .keys({{"Pm1Ps1", "R"},
                              {"VerAusPrd", "C"},
                              {"TipAus", "A"},
                              {"CptDiaRestar", "1030"},
                              {"CptDiaRdom", "1031"}})
                       .absence("2024-03-12", 8)
                       .novelty("1020", 240, 2'400'000)
                       .novelty("1020", 1, 1);
    // The absence of 12 March lies outside the period, so no Sunday is lost and 1031 pays all
    // four: 32 hours x 10,000 x 0.75 = 240,000.
    EXPECT_THAT(payroll.run(), AllOf(PaysNothing("1030"), Pays("1031", 240'000, hours(32))));
    // The absence of 10 April takes 8 hours and a Sunday of 8 from the first row: 240 + 1 - 16 =
    // 225 hours, and 2,400,001 - 160,000 = 2,240,001. 1030 records the lost Sunday without value,
    // and 1031 keeps three Sundays, 24 x 7,500 = 180,000.
    EXPECT_THAT(
        payroll.absence("2024-04-10", 8).run(),
        AllOf(Pays("1020", 2'240'001, hours(225)), Pays("1030", 0, hours(8)), Pays("1031", 180'000, hours(24))));
}

// 14 April is itself a Sunday, so only its 8 hours go: 240 - 8 = 232. A further lost Sunday would
// leave 224 and show up in 1030.
TEST(ReportedNovelties, ASundayOffIsNotLostASecondTime) {
    auto payroll = reported().keys({{"Pm1Ps1", "R"}, {"VerAusPrd", "C"}, {"TipAus", "A"}, {"CptDiaRestar", "1030"}});
    EXPECT_THAT(payroll.absence("2024-04-14", 8).novelty("1020", 240, 2'400'000).run(),
                AllOf(Pays("1020", 2'320'000, hours(232)), PaysNothing("1030")));
}

// Hired on the 11th, the employee has 20 of 30 days: 600,000 becomes 400,000, and 30 hours become
// 20.
TEST(ReportedNovelties, ProratesByDaysAndTheCompanionOnlyOnce) {
    auto payroll = reported()
                       .keys({{"Proporcional", "S"}, {"ValoriceBAS", "S"}, {"CptBAS", "1021"}})
                       .hired("2024-04-11")
                       .novelty("1020", 30, 600'000, {{"CCOSTO", "X"}});
    const Result result = payroll.run();
    // The companion values the 20 hours that are already prorated, 20 x 10,000. Prorating them
    // again would give 133,333.
    EXPECT_THAT(result, AllOf(Pays("1020", 400'000, hours(20)), Pays("1021", 200'000, hours(20))));
    // Proration by days stores the row under the employee's own cost centre instead of the
    // reported X.
    EXPECT_EQ(result.rows("1020").at(0).ccosto, "CC1");

    // The raise splits the month by salary: 120 hours at 10,000 and 120 at 12,000 make 1,200,000 +
    // 1,440,000. The reported 5 plays no part in the result.
    EXPECT_THAT(reported()
                    .keys({{"Proporcional", "S"}, {"CtrFCambio", "S"}})
                    .raise("2024-04-16", 2'880'000)
                    .novelty("1020", 0, 5)
                    .run(),
                Pays("1020", 2'640'000, hours(240)));
}

TEST(ReportedNovelties, AGroupProratedByDaysHandsItsCostCentreToTheNext) {
    // Rows of 100,000 for cost centres A, B and the employee's own, CC1, in that order; each group is held to the
    // 150,000 paid in BAS. Prorated over the whole of April (30 of 30 days), A is charged to CC1, so the next group
    // starts from CC1: B alone breaks nothing, and CC1 joins it, 200,000 held to 150,000. Unprorated, each row is a
    // group of its own.
    const auto payroll = [](const Fields& keys) {
        return monthly_payroll()
            .fixed("1001", 150'000)
            .grouping("BAS", {"1001"})
            .concept_("1020", "LQ003")
            .keys({{"LiqIndv", "N"}, {"Agrup_SiPaga", "BAS"}, {"ProporAlPago", "S"}})
            .keys(keys)
            .novelty("1020", 0, 100'000, {{"CCOSTO", "A"}})
            .novelty("1020", 0, 100'000, {{"CCOSTO", "B"}})
            .novelty("1020", 0, 100'000, {{"CCOSTO", "CC1"}});
    };
    EXPECT_THAT(payroll({{"Proporcional", "S"}}).run().values("1020"), ElementsAre(100'000, 150'000));
    EXPECT_THAT(payroll({}).run().values("1020"), ElementsAre(100'000, 100'000, 100'000));
}

// 120 of the month's 240 hours were paid in BAS. "P" gives 600,000 x 120 / 240, and "M" with
// TopeProp holds the hours to 100, so 600,000 x 100 / 240 = 250,000. The last case is limited by
// value instead, to the 500,000 paid in BAS.
TEST(ReportedNovelties, FollowsTheHoursPaidInAGrouping) {
    expect_each(
        [] {
            return monthly_payroll()
                .fixed("1001", 500'000, 120)
                .grouping("BAS", {"1001"})
                .concept_("1020", "LQ003")
                .key("AgrupPaga", "BAS")
                .novelty("1020", 0, 600'000);
        },
        {{{{"TipoProp", "P"}}, 300'000},
         {{{"TipoProp", "M"}, {"TopeProp", 100}}, 250'000},
         {{{"TipoProp", "A"}}, 600'000},
         {{{"Agrup_SiPaga", "BAS"}, {"ProporAlPago", "S"}}, 500'000}});
}

// The ten days before 11 April are 80 hours, so 240 becomes 160 and 300,000 becomes 200,000. The
// third case asks for this by absences and by proration together, and must still lose the days
// only once.
TEST(ReportedNovelties, TakesOffTheDaysBeforeHireOnce) {
    expect_each(
        [] {
            return reported()
                .keys({{"Pm1Ps1", "R"}, {"VerAusPrd", "C"}})
                .hired("2024-04-11")
                .set("EMP", {{"IND_P_LIQ", ""}})
                .novelty("1020", 240, 300'000);
        },
        {{{{"TipAus", "A"}}, 300'000, 240},
         {{{"TipAus", "A"}, {"MnjDiasIng", "S"}}, 200'000, 160},
         {{{"TipAus", "T"}, {"Proporcional", "S"}}, 200'000, 160}});
}

// The incapacity covers both its dates, 2 days, while the vacation ends the day before the return,
// 15 to 18 April, 4 days. Six days are 48 hours: 240 - 48 = 192, and 300,000 x 192 / 240 =
// 240,000.
TEST(ReportedNovelties, SearchesThePeriodOnlyForAMonthlySalary) {
    auto payroll = reported()
                       .keys({{"Pm1Ps1", "R"}, {"VerAusPrd", "S"}, {"TipAus", "IV"}})
                       .incapacity("2024-04-08", "2024-04-09")
                       .vacation("2024-04-15", "2024-04-19")
                       .novelty("1020", 240, 300'000);
    // The same payroll is run with each salary type, so the second set() has to replace the first.
    EXPECT_THAT(payroll.set("HSL", {{"TPSALARIO", "V"}}).run(), Pays("1020", 300'000, hours(240)));
    EXPECT_THAT(payroll.set("HSL", {{"TPSALARIO", "M"}}).run(), Pays("1020", 240'000, hours(192)));
}

// Half the salary is 5,000 an hour, so 24 hours give 120,000 in place of the reported 7. AjustMin
// raises this to 130,000, the rate of a monthly 1,300,000.
TEST(ReportedNovelties, RevaluesTheHoursByARangeTable) {
    expect_each(
        [] { return with_half_salary_table(reported()).key("Proporcional", "L").novelty("1020", 24, 7); },
        {{{}, 7, 24}, {{{"TablaPorc", "PS"}}, 120'000, 24}, {{{"TablaPorc", "PS"}, {"AjustMin", "S"}}, 130'000, 24}});
}

// A base is taken from the settlement row that matches by number and by retirement date. Two of
// the three rows match by only one of these, so a lookup that ignored either would risk picking up
// 1 or 2.
TEST(ReportedNovelties, CarriesTheBaseOfTheFinalSettlement) {
    auto payroll = retired(reported(), "2024-04-20").key("GrabaBase", "S").novelty("1020", 0, 100, {{"TASA", 7}});
    const auto settled = [&](int settlement, const char* day, double base) {
        payroll.row(
            "LQD",
            {{"CNS_LQE", settlement}, {"F_RETIRO", day}, {"CONCEPTO", "1020"}, {"BASE", base}, {"POR_BASE", 12}});
    };
    settled(2, "2024-04-20", 1);
    settled(1, "2023-01-31", 2);
    settled(1, "2024-04-20", 900'000);
    // Without BusqBase the stored base is the TASA of the novelty.
    EXPECT_EQ(payroll.run().rows("1020").at(0).base, 7);
    const MlqRow stored = payroll.key("BusqBase", "S").run().rows("1020").at(0);
    EXPECT_EQ(stored.base, 900'000);
    EXPECT_EQ(stored.por_base, 12);
}

// Cost centre X adds 1 + 2 and keeps agreement A from its first row, unlike the loan and area
// above, which come from the last. 1021 does not have the key, so its D is not stored.
TEST(ReportedNovelties, AGroupMayBeStoredUnderItsFirstRowsAgreement) {
    auto payroll = reported()
                       .keys({{"LiqIndv", "N"}, {"LIQ:MNJTERCERO", "S"}})
                       .novelty("1020", 0, 1, {{"CCOSTO", "X"}, {"CONVENIO", "A"}})
                       .novelty("1020", 0, 2, {{"CCOSTO", "X"}, {"CONVENIO", "B"}})
                       .novelty("1020", 0, 4, {{"CCOSTO", "Y"}, {"CONVENIO", "C"}})
                       .concept_("1021", "LQ003")
                       .novelty("1021", 0, 8, {{"CONVENIO", "D"}});
    std::vector<std::string> stored;
    for (const MlqRow& row : payroll.run().movements) stored.push_back(joined(row.valor, row.convenio));
    EXPECT_THAT(stored, ElementsAre("3A", "4C", "8"));
}

// The restriction alone changes nothing: 700 is paid until the employee has a vacation that spans
// the whole of April.
TEST(ReportedNovelties, ARestrictionMayVetoThemDuringAVacation) {
    auto payroll = monthly_payroll().concept_("1020", "LQ003", {{"POL_RESTRIC", "RTNNN"}}).novelty("1020", 0, 700);
    EXPECT_THAT(payroll.run(), Pays("1020", 700));
    EXPECT_THAT(payroll.vacation("2024-03-20", "2024-05-10", {{"ESTADO", "2"}}).run(), PaysNothing("1020"));
}

// 30 percent of 1,000,000 moves to 1021 and the rest stays, so the two still add up to the
// reported amount.
TEST(ReportedNovelties, SplitsOffThePrestationalPart) {
    auto payroll = reported()
                       .keys({{"DistriInteg", "S"}, {"Cpto_Prest", "1021"}})
                       .novelty("1020", 0, 1'000'000)
                       .set("VSY", {{"REL_SALIN", "SI"}, {"PORC_SAL_INT", 30}})
                       .set("EMP", {{"REL_LABORAL", "SI"}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1020", 700'000), Pays("1021", 300'000)));
}

// 300,000 is 10,000 a day. The employee misses 5.5 days, 4 of incapacity and 12 hours of absence,
// and PorcPag 5000 pays half for days within DiasTope. For "I" with 2, two days lose half and two
// lose all, 3 days or 30,000. For "T" with 1, one loses half and 4.5 lose all, 5 days or 50,000.
TEST(Aid, IsPaidByTheDay) {
    expect_each(
        [] {
            return reported()
                .keys({{"AUXILIO", "S"}, {"TipoProp", "M"}, {"PorcPag", 5000}, {"DiasVerificar", "T"}})
                .incapacity("2024-04-08", "2024-04-11")
                .absence("2024-04-17", 12)
                .novelty("1020", 0, 300'000);
        },
        {{{{"DiasPagar", "I"}, {"DiasTope", 2}}, 270'000},
         {{{"DiasPagar", "T"}}, 300'000},
         {{{"DiasPagar", "A"}, {"NoPagAus", "S"}}, 280'000},
         {{{"DiasPagar", "T"}, {"DiasTope", 1}}, 250'000}});
    // Up to 9 May: 39 days.
    expect_each(
        [] { return reported().key("AUXILIO", "S").vacation("2024-04-22", "2024-05-10").novelty("1020", 0, 300'000); },
        {{{}, 390'000}, {{{"RevisaVac", "N"}}, 300'000}});
}

// May and nine days of June make 40 days, and Sin31 leaves out the 31st, 39.
TEST(Aid, MaySkipThe31stAndPaysTheDaysBeforeHire) {
    const auto aid = [] { return reported().period("2024", "05").key("AUXILIO", "S").novelty("1020", 0, 300'000); };
    // Up to 9 June: 40 days.
    expect_each([&] { return aid().vacation("2024-05-22", "2024-06-10"); },
                {{{}, 400'000}, {{{"Sin31", "S"}}, 390'000}});
    // The ten days before the hire are not taken off the aid.
    EXPECT_THAT(aid().hired("2024-05-11").set("EMP", {{"IND_P_LIQ", ""}}).run(), Pays("1020", 300'000));
}

// DiasTope is measured from the start of a vacation, even if that was in an earlier month.
TEST(Aid, CountsEachVacationFromItsOwnFirstDay) {
    // 1 to 3 April are the fifth to seventh days of a vacation that was paid in March.
    const auto returning = [] {
        return reported()
            .keys({{"AUXILIO", "R"}, {"DiasVerificar", "V"}, {"DiasPagar", "V"}, {"DiasTope", 2}, {"PorcPag", 5000}})
            .vacation("2024-03-28", "2024-04-04", {{"ESTADO", "2"}})
            .novelty("1020", 0, 300'000);
    };
    // All three April days are past the limit of 2, so they are unpaid: 300,000 - 30,000. Counting
    // afresh from 1 April would give two days at half pay and one unpaid, 280,000.
    expect_each(returning, {{{}}, {{{"LiqReg", "S"}}, 270'000}});
    // Two days at half pay and five unpaid. With "S" the two become the only unpaid ones.
    expect_each([&] { return returning().vacation("2024-04-15", "2024-04-19"); },
                {{{}, 240'000}, {{{"AUXILIO", "S"}}, 280'000}, {{{"AUXILIO", "S"}, {"LiqReg", "S"}}, 240'000}});
}

// COND_PER 2 points to CON_PER_02 of the employee, who must have "S" there to be paid.
TEST(Aid, FollowsTheConditionerOfItsClass) {
    const auto aid = [](std::string_view conditioner) {
        return reported()
            .keys({{"CONTROLAXE", "C"}, {"RevCondic", "S"}})
            .parameter("LIQ:CARGARAXE", "S")
            .row("AXT", {{"AUXILIO", "ED"}, {"COND_PER", 2}})
            .row("AXE", {{"N_AUXILIO", "A1"},
                         {"AUXILIO", "ED"},
                         {"MONTO", 900'000},
                         {"ACUMULADO", 700'000},
                         {"F_INI", "2024-01-01"},
                         {"F_FIN", "2024-12-31"}})
            .set("CPR", {{"CON_PER_02", conditioner}})
            .novelty("1020", 0, 300'000, {{"N_PRESTAMO", "A1"}});
    };
    EXPECT_THAT(aid("S").run(), Pays("1020", 300'000));
    // The balance is 900,000 - 700,000, which cuts the 300,000 to 200,000.
    EXPECT_THAT(aid("S").key("SaldoModulo", "AX").run(), Pays("1020", 200'000));
    // A vacation within April lowers the aid; the next case, wholly in March, does not.
    EXPECT_THAT(aid("S").vacation("2024-04-02", "2024-04-11").run(), Pays("1020", 100'000));
    EXPECT_THAT(aid("S").vacation("2024-03-04", "2024-03-12").run(), Pays("1020", 300'000));
    EXPECT_THAT(aid("").run(), PaysNothing("1020"));

    // Here the empty conditioner no longer stops the payment.
    auto advanced = aid("").key("RestVac", "IP").vacation("2024-04-22", "2024-05-10");
    EXPECT_THAT(advanced.run(), Pays("1020", 300'000));
}

// The third instalment finds 100,000 - 80,000 left and is cut to 20,000, though its stored base is
// still the whole balance. With CapMasInt all three are paid in full.
TEST(Loan, InstalmentsTogetherStopAtTheBalance) {
    auto payroll = with_loan(100'000);
    for (int instalment = 0; instalment < 3; ++instalment) payroll.novelty("2201", 0, 40'000, of_loan);
    const Result result = payroll.run();
    EXPECT_THAT(result.values("2201"), ElementsAre(40'000, 40'000, 20'000));
    EXPECT_EQ(result.rows("2201").at(2).base, 100'000);
    EXPECT_THAT(payroll.key("CapMasInt", 1).run(), Pays("2201", 120'000));
}

// The instalments already deducted are the period's own: a re-run, or a second employee, starts from none.
TEST(Loan, EachRunAndEachEmployeeCountsOnlyItsOwnInstalments) {
    auto payroll = with_loan(100'000);
    for (int instalment = 0; instalment < 3; ++instalment) payroll.novelty("2201", 0, 40'000, of_loan);
    payroll.employee("E2");
    for (int instalment = 0; instalment < 2; ++instalment) payroll.novelty("2201", 0, 70'000, of_loan);
    // The result is dropped on purpose: this run leaves behind deductions that the next one must
    // not count.
    payroll.run();

    // Only E1 is paid again, and the rows of E2 remain from the first run. If the 100,000 already
    // deducted from E1 still counted, nothing would be left for him.
    const Result rerun = payroll
                             .host_sets([](Globals& glo) {
                                 glo.tipprc = "R";  // E1 alone, again
                                 glo.e_d = "E1";
                             })
                             .run();
    EXPECT_THAT(rerun.of("E1").values("2201"), ElementsAre(40'000, 40'000, 20'000));
    // 100,000 owed: 70,000, then the 30,000 left.
    EXPECT_THAT(rerun.of("E2").values("2201"), ElementsAre(70'000, 30'000));
}

// E2 is E1's alias: paid first within E1's turn, then cleared and paid again in his own.
TEST(Loan, AnAliasCountsOnlyTheInstalmentsOfItsLastLiquidation) {
    auto payroll = with_loan(100'000).parameter("liq:MnjAlias", "N");
    payroll.row("EMX", {{"IDEMPLEADO", "E2"}, {"TIPO_REL", "N"}, {"RELACION", "0101"}});
    payroll.novelty("2201", 0, 40'000, of_loan);
    payroll.employee("E2");
    for (int instalment = 0; instalment < 2; ++instalment) payroll.novelty("2201", 0, 70'000, of_loan);
    const Result result = payroll.run();
    EXPECT_THAT(result.of("E1").values("2201"), ElementsAre(40'000));
    // If the 100,000 deducted within the turn of E1 were still counted, E2 would have no balance
    // left.
    EXPECT_THAT(result.of("E2").values("2201"), ElementsAre(70'000, 30'000));
}

// With AgrupBase the reported 10 is a percentage of BAS, 2,000,000 x 10 / 100. With RestInt the
// instalment includes the interest that 2200 charges on the same loan, so 50,000 - 9,000 = 41,000
// is left for the loan.
TEST(Loan, MayBeAPercentageOrIncludeItsInterest) {
    EXPECT_THAT(with_loan(900'000).key("AgrupBase", "BAS").novelty("2201", 0, 10, of_loan).run(),
                Pays("2201", 200'000));
    EXPECT_THAT(with_loan(900'000)
                    .key("RestInt", "S")
                    .row("CMP", {{"CLASE_PRE", "L"}, {"CPTO_I", "2200"}})
                    .novelty("2200", 0, 9'000, of_loan)
                    .novelty("2201", 0, 50'000, of_loan)
                    .run(),
                Pays("2201", 41'000));
}

// Net pay is BAS less DED, 2,000,000 - 1,800,000, and this limit is reached long before the
// 900,000 owed.
TEST(Loan, ABonusStopsAtTheNetPay) {
    auto payroll = with_loan(900'000)
                       .key("SaldoModulo", "PB")
                       .grouping("DED", {"2200"})
                       .parameter("PXW62:AgrupaDev", "BAS")
                       .parameter("PXW62:AgrupaDed", "DED")
                       .novelty("2200", 0, 1'800'000)
                       .novelty("2201", 0, 500'000, of_loan);
    EXPECT_THAT(payroll.run(), Pays("2201", 200'000));
}

// The payroll is completed step by step: no account, an account without a refund state, and one in
// state "D". The first two still store a movement of zero and explain it in the trace.
TEST(Savings, ARefundNeedsAnAccountThatIsBeingRefunded) {
    auto payroll = reported()
                       .key("SaldoModulo", "AH")
                       .novelty("1020", 0, 70'000, {{"N_PRESTAMO", "H1"}})
                       .row("CHE", {{"CLASE_AHE", "A"}, {"CPTO_DEV", "1099"}})
                       .row("CHE", {{"CLASE_AHE", "B"}, {"CPTO_DEV", "1020"}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1020", 0), Traces("AHorros no encontrado")));
    payroll.row("AHE", {{"N_AHORRO", "H1"}, {"CLASE_AHE", "B"}, {"ACUMULADO", 10}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1020", 0), Traces("REVISE ESTADO DE DEVOLUCION")));
    EXPECT_THAT(payroll.set("AHE", {{"ESTADO", "D"}}).run(), Pays("1020", 70'000));
}

// 2200 takes 1,400,000 of the 2,000,000 in 1001, so 600,000 is left for the concepts after it.
TEST(AssociatedConcept, IsChargedOnlyWhatIsLeftOfIt) {
    const Fields against_basic{{"OPERACION", "3"}, {"CPTO_ASOC", "1001"}, {"N_PRESTAMO", "P1"}, {"CUOTA_P", "2"}};
    const auto charged = [&] { return with_loan(1'000'000).novelty("2200", 0, 1'400'000, against_basic); };

    EXPECT_THAT(charged().novelty("2201", 0, 700'000, against_basic).run(), Pays("2201", 600'000));
    // The percentage from LIB is of the whole concept, 5 percent of 2,000,000, not of what is
    // left. Instalment "2" must match the stored "002".
    EXPECT_THAT(
        charged()
            .novelty("2201", 0, 0, against_basic)
            .row("LIB",
                 {{"N_PRESTAMO", "P1"}, {"CUOTA_P", "002"}, {"CPTO_ASOC", "1001"}, {"VAL_POR", "P"}, {"PORCENT", 5}})
            .run(),
        Pays("2201", 100'000));
    // A savings percentage is of what is left: 10 percent of 600,000.
    EXPECT_THAT(charged()
                    .deduction("2202", "LQ003", {{"MOD_AHORRO", "S"}})
                    .key("AhePorc", "S")
                    .novelty("2202", 0, 10, against_basic)
                    .run(),
                Pays("2202", 60'000));
}

}  // namespace
}  // namespace kavro::test
