/*
 * Checks the totals that rules take over a grouping of concepts, where each concept weighs by its
 * sign and percentage. The source depends on the question: the running pass for the current
 * employee and period, MLQ for another employee or period, the paid history for a span of payment
 * dates, and tab_n for novelties. Many amounts use a decimal place of their own, so a wrong sum
 * shows which row was wrongly taken or left out.
 */
#include "runtime/sql/database.hpp"
#include "support/payroll.hpp"
#include "support/test_database.hpp"
#include "vosk/vosk.hpp"

namespace kavro::vosk {
namespace {

using namespace test;

// Stores through o_mvtliq, as a rule would. The hours are written even when they are 0, so that
// those of the movement before do not carry over.
void store(Context& ctx, std::string_view code, double value, double hours = 0) {
    ctx.tbc.concepto = code;
    ctx.glo.w_vlr_liq = value;
    ctx.glo.w_hrs_liq = hours;
    o_mvtliq(ctx);
}

// Builds an MLQ row of concept 1001 in period 01; the last field is what sets one row apart from
// the others.
Fields movement(std::string_view month, double value, const Field& also) {
    return {{"ANO", "2024"}, {"MES", month}, {"PERIODO", "01"}, {"CONCEPTO", "1001"}, {"VALOR", value}, also};
}

TEST(Totals, WeighThisPassesMovementsBySignAndPercentage) {
    auto payroll = monthly_payroll().grouping("BASE", {"1001", "-2001"});
    payroll.row("CAD", {{"AGRUPACION", "BASE"}, {"CONCEPTO", "1002"}, {"SIGNO", "+"}, {"PORCENT", 70}});
    Context& ctx = payroll.context();
    begin_pass(ctx);
    store(ctx, "1001", 1000, 240);
    store(ctx, "1002", 500, 10);
    store(ctx, "2001", 200);
    store(ctx, "1999", 9000);
    ctx.glo.w_nvp_est = "1";
    store(ctx, "1001", 7000);
    // Emptying the list of movements must not change the totals: they are kept as each movement is
    // stored, not summed from this list.
    ctx.glo.qmlq.clear();

    // 1000 + 70% of 500 - 200 = 1150. Concept 1999 is in no grouping row and the 7000 are pending,
    // so neither counts. The hours weigh alike: 240 + 70% of 10 = 247.
    EXPECT_EQ(o_baselq(ctx, "base"), 1150);
    EXPECT_EQ(o_baselq(ctx, "BASE", Total::hours), 247);
    EXPECT_EQ(o_baselq(ctx, ""), 0);
    EXPECT_EQ(o_baselq(ctx, "NADA"), 0);
    // A new pass starts from nothing, so a repeated liquidation does not count its movements
    // twice.
    begin_pass(ctx);
    EXPECT_EQ(o_baselq(ctx, "BASE"), 0);
}

// A movement of a concept that the run liquidates weighs as one of a concept that it does not, in any grouping.
TEST(Totals, WeighTheMovementsOfTheRunsConceptsAsAnyOther) {
    auto payroll = monthly_payroll()
                       .concept_("1001", "LQ018")
                       .deduction("2001", "LQ018")
                       .concept_("3001", "LQ018")
                       .grouping("BASE", {"1001", "-2001"})
                       .grouping("HALF", {"2001"});
    payroll.row("CAD", {{"AGRUPACION", "BASE"}, {"CONCEPTO", "1002"}, {"SIGNO", "+"}, {"PORCENT", 70}})
        .row("CAD", {{"AGRUPACION", "HALF"}, {"CONCEPTO", "1002"}, {"SIGNO", "-"}, {"PORCENT", 50}})
        .row("CAD", {{"AGRUPACION", "HALF"}, {"CONCEPTO", "1001"}, {"SIGNO", "-"}, {"PORCENT", 50}});
    Context& ctx = payroll.context();
    begin_pass(ctx);
    store(ctx, "1001", 1000, 240);
    store(ctx, "1002", 500, 10);  // no concept of the run
    store(ctx, "2001", 200);
    store(ctx, "3001", 9000);  // in no grouping

    EXPECT_EQ(o_baselq(ctx, "BASE"), 1150);
    EXPECT_EQ(o_baselq(ctx, "BASE", Total::hours), 247);
    // The sign belongs to the grouping and not to the concept: 2001 takes away in BASE but adds
    // here, 200 - 50% of 500 - 50% of 1000 = -550. Hours: -5 - 120 = -125.
    EXPECT_EQ(o_baselq(ctx, "HALF"), -550);
    EXPECT_EQ(o_baselq(ctx, "HALF", Total::hours), -125);
}

TEST(Totals, AnotherEmployeeOrPeriodIsReadFromTheStoredMovements) {
    auto payroll = monthly_payroll().grouping("BASE", {"1001"});
    payroll.row("MLQ", movement("04", 10, {"EMPLEADO", "E2"}))
        .row("MLQ", movement("03", 200, {"N_PRESTAMO", "P1"}))
        .row("MLQ", movement("03", 3000, {"ESTADO", "1"}))
        .row("MLQ", movement("05", 40'000, {"N_PRESTAMO", "P2"}));
    Context& ctx = payroll.context();
    begin_pass(ctx);
    store(ctx, "1001", 1);

    EXPECT_EQ(o_baselq(ctx, "BASE", "E2", Total::values), 10);
    // A span takes in a whole month that it touches by a single day: 200 of March and 40'000 of
    // May. The pending 3000 and the 1 of the current period stay out.
    EXPECT_EQ(o_basemlqf(ctx, "BASE", date("2024-03-31"), date("2024-05-01"), Total::values, ""), 40'200);
    EXPECT_EQ(o_basemlqf(ctx, "BASE", date("2024-03-31"), date("2024-05-01"), Total::values, "P1"), 200);
    EXPECT_EQ(o_basemlqf(ctx, "BASE", date("2024-04-01"), date("2024-04-30"), Total::values, ""), 0);
    ctx.glo.mes = "03";
    // With the month moved to March the pass no longer answers for the period asked, so the stored
    // 200 is read.
    EXPECT_EQ(o_baselq(ctx, "BASE"), 200);
}

TEST(Totals, TheHistoryCountsByPaymentDateAndIsReadOnce) {
    auto payroll = monthly_payroll()
                       .grouping("BASE", {"1001"})
                       .paid("1001", "2024-03-31", 100, 8, {{"F_P", "2024-03-31 17:30:00"}})
                       .paid("1001", "2024-01-31", 1, 2)
                       .paid("1001", "2024-02-29", 10, 4, {{"TIPO_NOM", "02"}})
                       .paid("1001", "2024-02-29", 5000, 0, {{"EMPLEADO", "E2"}});
    Context& ctx = payroll.context();
    // Both ends of the span count, as does a row of another payroll type; the row of E2 does not:
    // 100 + 1 + 10 = 111.
    EXPECT_EQ(o_salpro(ctx, "BASE", date("2024-01-31"), date("2024-03-31")), 111);

    const long statements = ctx.db.statements_run();
    EXPECT_EQ(o_salpro(ctx, "BASE", date("2024-02-01"), date("2024-03-30"), Total::hours), 4);
    EXPECT_EQ(o_salpro(ctx, "BASE", date("2024-03-31"), date("2024-01-01")), 0);
    // Another span, hours instead of values, or a span that runs backwards is answered from the
    // history already read, without a new statement.
    EXPECT_EQ(ctx.db.statements_run(), statements);
    EXPECT_EQ(o_salpro(ctx, "BASE", "E2", Day{}, date("2024-03-31"), Total::values), 5000);
}

// Cut to 1001, either would count in the base.
TEST(Totals, RefuseAConceptTooWideInTheHistoryOrTheStoredMovements) {
    if (test::TestDatabase::is_on_server()) GTEST_SKIP() << "a server's text holds no more than its width";
    auto history = monthly_payroll().grouping("BASE", {"1001"}).paid("10011", "2024-03-31", 100);
    EXPECT_THAT([&] { o_salpro(history.context(), "BASE", date("2024-01-31"), date("2024-03-31")); },
                testing::ThrowsMessage<Failure>(
                    testing::HasSubstr("ACU.CONCEPTO holds '10011', which is not a code of at most 4")));

    auto stored = monthly_payroll().grouping("BASE", {"1001"});
    stored.row("MLQ", {{"ANO", "2024"}, {"MES", "03"}, {"PERIODO", "01"}, {"CONCEPTO", "10011"}, {"VALOR", 200}});
    EXPECT_THAT(
        [&] { o_basemlqf(stored.context(), "BASE", date("2024-03-01"), date("2024-03-31"), Total::values, ""); },
        testing::ThrowsMessage<Failure>(testing::HasSubstr("MLQ.CONCEPTO holds '10011'")));
}

TEST(Novelties, ReportedAndInformedRowsAreKeptApart) {
    auto payroll = monthly_payroll().grouping("BASE", {"1001"});
    Context& ctx = payroll.context();
    auto& glo = ctx.glo;
    glo.w_f_cambio = date("2024-04-16");
    // Hours of 1, 2, 4 and 8 show which rows reach each register. A blank operation and 7 go to
    // w_vlr and w_hrs, 2 goes to the _p pair, and 3 to neither.
    glo.tab_n = {{.concepto = "1001", .horas = 1, .valor = 10, .f_novedad = date("2024-04-15")},
                 {.concepto = "1001", .horas = 2, .valor = 20, .operacion = "7", .f_novedad = date("2024-04-16")},
                 {.concepto = "1001", .horas = 4, .valor = 40, .operacion = "2"},
                 {.concepto = "1001", .horas = 8, .valor = 80, .operacion = "3"}};
    const auto registers = [&] {
        return std::array{glo.w_vlr, glo.w_hrs, glo.w_vlr_p, glo.w_hrs_p, glo.w_hrs_basa, glo.w_hrs_basd};
    };

    EXPECT_EQ(o_novrep(ctx, "1001"), 2);
    // The change date splits the 3 hours: 1 from the 15th, before it, and 2 from the 16th, since
    // the day of the change counts as after.
    EXPECT_THAT(registers(), testing::ElementsAre(30, 3, 40, 4, 1, 2));
    EXPECT_EQ(o_novrep(ctx, "1002"), 0);
    // A concept without novelties clears the registers, so a rule cannot read those of the concept
    // before.
    EXPECT_THAT(registers(), testing::Each(0));
    // The registers are 0 by now, so these two work from tab_n itself: 10 + 20 and 1 + 2, with
    // operations 2 and 3 left out.
    EXPECT_EQ(o_basenv(ctx, "BASE"), 30);
    EXPECT_EQ(o_restba(ctx, "BASE"), 3);
}

}  // namespace
}  // namespace kavro::vosk
