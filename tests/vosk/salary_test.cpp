/*
 * Checks which salary row is in force on a date, how a change inside a span is found, and how
 * amounts turn into hourly, daily or foreign-currency figures. Most functions work on the context:
 * they read the period's dates from ctx.glo and leave results in ctx.glo or ctx.hsl. An hourly
 * figure is the monthly one divided by 240, which links the salaries and bases to the hourly
 * values expected here.
 */
#include "runtime/sql/database.hpp"
#include "shared/tables/salaries.hpp"
#include "support/payroll.hpp"
#include "vosk/vosk.hpp"

namespace kavro::vosk {
namespace {

using namespace test;

TEST(Salary, TheRowInForceAndTheChangeInsideASpan) {
    auto payroll =
        monthly_payroll().raise("2024-04-16", 3'000'000).raise("2024-04-16", 3'600'000).raise("2024-05-01", 9'000'000);
    Context& ctx = payroll.context();
    ASSERT_TRUE(o_cnshsl(ctx));
    // Of the two rows of the 16th the one added last is taken. The raise of May starts after the
    // period ends and is ignored.
    EXPECT_EQ(ctx.hsl.salario, 3'600'000);

    // The current hourly salary is an input of o_chgsal: 3'600'000 / 240 = 15'000. The earlier
    // one, 10'000, comes from the row in force before the change.
    ctx.glo.w_salh_act = 15'000;
    o_chgsal(ctx, date("2024-04-01"), date("2024-04-30"));
    EXPECT_EQ(ctx.glo.w_f_cambio, date("2024-04-16"));
    EXPECT_EQ(ctx.glo.w_salh_ant, 10'000);

    // A change on the span's first day is none, and neither is the hire.
    for (const Span span :
         {Span{date("2024-04-16"), date("2024-04-30")}, Span{date("2019-12-15"), date("2020-01-15")}}) {
        // Without a change the earlier hourly salary is set to the current one, so the 10'000 left
        // by the call above must not survive.
        o_chgsal(ctx, span.from, span.to);
        EXPECT_FALSE(ctx.glo.w_f_cambio);
        EXPECT_EQ(ctx.glo.w_salh_ant, 15'000);
    }

    // No row is in force this early. The row held in ctx.hsl is cleared, so that a caller cannot
    // go on with the former salary.
    ctx.glo.f_final = date("2019-12-31");
    EXPECT_FALSE(o_cnshsl(ctx));
    EXPECT_EQ(ctx.hsl.salario, 0);
}

TEST(Salary, TheHoursOfASalaryRowOverrideTheWorkingDayFactor) {
    auto payroll = monthly_payroll()
                       .row("JOR", {{"JORNADA", "M"}, {"FACTOR", 0.5}})
                       .row("HSL", {{"F_AUMENTO", "2024-04-16"}, {"N_HRS_P", 180}});
    Context& ctx = payroll.context();
    EXPECT_EQ(o_factor_hsl(ctx, "M", date("2024-04-15")), 0.5);
    EXPECT_EQ(o_factor_hsl(ctx, "C", date("2024-04-15")), 1);
    // From the 16th the row's own hours decide: 180 / 240 = 0.75. The day before, the factor of
    // the working day M still applies.
    EXPECT_EQ(o_factor_hsl(ctx, "M", date("2024-04-16")), 0.75);
}

TEST(Salary, ConvertsAtTheLatestRateAndReportsAMissingOne) {
    auto payroll = monthly_payroll();
    for (const auto& [day, rate] : {std::pair{"2024-04-01", 3800.0}, {"2024-04-30", 3900.5}, {"2024-05-01", 4000}}) {
        payroll.row("TAS", {{"MONEDA_DE", "USD"}, {"MONEDA_A", "COP"}, {"FECHA", day}, {"TASA", rate}});
    }
    Context& ctx = payroll.context();
    // The rate of 30 April is the latest within the period: 3 * 3900.5 = 11'701.5, which U rounds
    // to 11'702. The rate of 1 May comes too late.
    EXPECT_EQ(o_multiplemnd(ctx, 3, "USD", "COP", "U"), 11'702);
    EXPECT_EQ(o_multiplemnd(ctx, 3, "COP", "COP", ""), 3);

    ctx.glo.salario = 1000;
    ctx.hsl.moneda = "EUR";
    // True means that the rate is missing. The salary has to stay at 1000 then, or the conversion
    // from USD below would start from a wrong amount.
    EXPECT_TRUE(polsalariomnd(ctx));
    EXPECT_THAT(ctx.db.value<std::string>("SELECT MENSAJE FROM MGL"), testing::HasSubstr("EUR a COP"));
    ctx.hsl.moneda = "USD";
    EXPECT_FALSE(polsalariomnd(ctx));
    EXPECT_EQ(ctx.glo.salario, 3'900'500);
    EXPECT_EQ(ctx.glo.tasa, 3900.5);
}

TEST(Salary, ReportedContributionBasesAreDailyOrHourly) {
    auto payroll = monthly_payroll().absence("2024-04-02", 16);
    payroll.row("AMA", {{"DOCTO_IDENT", "DE1"},
                        {"EMP_SS", "EPS1"},
                        {"SERVICIO", "SA"},
                        {"ANO", "2024"},
                        {"MES", "03"},
                        {"BASE", 2'400'000},
                        {"VLR_FONDO", 7}});
    Context& ctx = payroll.context();
    // The date only picks the month, March: 2'400'000 / 240 = 10'000 per hour. The fund's value
    // goes to qgcig.
    EXPECT_EQ(o_ibcama(ctx, "DE1", "EPS1", "", "SA", date("2024-03-09"), BasePer::hour), 10'000);
    EXPECT_EQ(ctx.glo.qgcig, 7);
    EXPECT_EQ(o_ibcama(ctx, "DE1", "EPS1", "", "SA", date("2024-04-01"), BasePer::day), 0);
    // A month without a row also resets qgcig, so the 7 of the earlier call is not carried over.
    EXPECT_EQ(ctx.glo.qgcig, 0);
    // The absence is in April but is valued at March's base: 16 hours * 10'000.
    EXPECT_EQ(o_ausenibc(ctx, date("2024-04-01"), date("2024-04-30"), "SA"), 160'000);
}

TEST(Salary, EachServiceInForceAddsItsRateOnce) {
    auto payroll = monthly_payroll()
                       .row("SER", {{"SERVICIO", "SA"}, {"TIPO", "S"}, {"APORTE", 12.5}})
                       .row("SER", {{"SERVICIO", "PE"}, {"TIPO", "P"}, {"APORTE", 16}})
                       .row("SER", {{"SERVICIO", "RI"}, {"TIPO", "R"}, {"APORTE", 1}})
                       .row("ESE", {{"SERVICIO", "SA"}, {"EMP_SS", "EPS1"}})
                       .row("ESE", {{"SERVICIO", "SA"}, {"EMP_SS", "EPS2"}, {"F_VIGENCIA", "2023-01-01"}})
                       .row("ESE", {{"SERVICIO", "PE"}})
                       .row("ESE", {{"SERVICIO", "RI"}, {"ESTADO", "R"}})
                       .row("ESE", {{"SERVICIO", "RI"}, {"F_VIGENCIA", "2024-05-01"}});
    Context& ctx = payroll.context();
    EXPECT_DOUBLE_EQ(o_pctjess(ctx, "S"), 0.125);
    // SA counts once despite its two rows, and RI not at all, one row being in state R and the
    // other starting in May: (12.5 + 16) / 100 = 0.285.
    EXPECT_DOUBLE_EQ(o_pctjess(ctx, ""), 0.285);
}

}  // namespace
}  // namespace kavro::vosk
