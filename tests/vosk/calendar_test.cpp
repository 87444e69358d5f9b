/*
 * Checks how days are classed, shifted by a number of days and placed in a pay period. A payroll
 * fixture holds the rows and its context carries the run's state; some functions return their
 * answer, others leave it in ctx.glo, where the test reads it.
 */
#include "shared/tables/system_record.hpp"
#include "support/payroll.hpp"
#include "vosk/vosk.hpp"

namespace kavro::vosk {
namespace {

using namespace test;

TEST(Calendar, DayTypesComeFromThePayrollClassOrTheEmployeesOwn) {
    auto payroll = monthly_payroll().holiday("2024-04-10").set("EMP", {{"CLASE_VAC", "0299"}});
    payroll.row("DNH", {{"CLASE", "02"}, {"F_NOHABIL", "2024-04-06"}, {"CLASE_DIA", "D"}});
    Context& ctx = payroll.context();
    EXPECT_EQ(o_tomtip(ctx, date("2024-04-10")).view(), "F");
    EXPECT_EQ(ind_fest(ctx, date("2024-04-10")).view(), "S");
    EXPECT_EQ(o_tomtip(ctx, date("2024-04-11")).view(), "H");
    EXPECT_EQ(ind_fest(ctx, date("2024-04-11")).view(), "");
    // April has 4 Sundays and a holiday: D is 4, DF 5 and H 30 - 5 = 25. The 6th is no D here,
    // because its row is of class 02.
    const std::pair<const char*, int> counts[]{{"D", 4}, {"df", 5}, {"H", 25}, {"H DF", 30}, {" ", 0}, {"X", 0}};
    for (const auto& [types, days] : counts) EXPECT_EQ(o_dia_fd(ctx, types), days) << types;

    // The days now come from the employee's class: 0299 matches the row of class 02, whose one day
    // is the 6th, so DF falls from 5 to 1.
    ctx.vsy.mnj_vacac = "E";
    EXPECT_EQ(o_dia_fd(ctx, "DF"), 1);
}

TEST(Calendar, MovesOnTheThirtyDayCalendar) {
    const struct {
        const char* day;
        int n;
        char sign;
        const char* result;
    } moves[]{
        {"2024-06-30", 180, '-', "2024-01-01"}, {"2024-04-01", 2, '-', "2024-03-30"},
        {"2024-12-31", 360, '-', "2024-01-01"}, {"2023-02-28", 30, '-', "2023-02-01"},
        {"2023-03-01", 2, '-', "2023-02-28"},   {"2024-01-31", 30, '+', "2024-02-29"},
        {"2024-02-28", 2, '+', "2024-02-29"},   {"2024-02-29", 1, '+', "2024-03-01"},
        {"2024-12-30", 1, '+', "2025-01-01"},   {"2024-01-31", 0, '+', "2024-01-31"},
    };
    // A month's last day counts as its 30th. '-' counts the starting day too: 180 from 30 June
    // goes back 179 days, to 1 January. '+' does not: 31 January and 30 more is 30 February, given
    // as the 29th.
    for (const auto& [day, n, sign, result] : moves) {
        EXPECT_EQ(iso_text(o_fchcomercial(date(day), n, sign)), result) << day << sign << n;
    }
    EXPECT_FALSE(o_fchcomercial(date("2024-04-30"), 2'000'000'000, '-'));
}

TEST(Calendar, PlacesAPeriodInItsMonth) {
    auto payroll = fortnightly_payroll().period("2024", "02", "02");
    payroll.row("CPR", {{"ANO", "2024"},
                        {"MES", "02"},
                        {"PERIODO", "09"},
                        {"TIPOPERIODO", "V"},
                        {"F_INI", "2024-02-10"},
                        {"F_FIN", "2024-02-12"},
                        {"F_CIERRE", "2024-02-11"}});
    Context& ctx = payroll.context();
    auto& glo = ctx.glo;
    const auto dates = [&] { return joined(glo.f_i, " ", glo.f_f, " ", glo.f_cierre); };

    o_perant(ctx);
    EXPECT_EQ(dates(), "01.02.2024 15.02.2024 29.02.2024");
    o_peract(ctx);
    EXPECT_EQ(dates(), "01.02.2024 29.02.2024 29.02.2024");
    EXPECT_EQ(std::pair(glo.prdact, glo.prdmes), std::pair(2, 2));

    // Period 09 takes its closing date from its own row, while f_inicial is still the 16th, the
    // start of fortnight 02.
    glo.prd = "09";
    o_prdact(ctx);
    EXPECT_EQ(std::pair(glo.prdact, glo.prdmes), std::pair(1, 2));
    EXPECT_EQ(glo.f_cierre, date("2024-02-11"));
    EXPECT_EQ(glo.f_inicial, date("2024-02-16"));
}

TEST(Calendar, TheLastClosedPeriodEndsBeforeTheDayAndBeforeThisPeriod) {
    auto payroll = fortnightly_payroll();
    Context& ctx = payroll.context();
    // A period that ends on the day itself is not yet closed, so the 15th gives 29 February and
    // the 16th gives the 15th.
    EXPECT_EQ(o_prdult(ctx, date("2024-03-15")), date("2024-02-29"));
    EXPECT_EQ(o_prdult(ctx, date("2024-03-16")), date("2024-03-15"));
    EXPECT_EQ(o_prdult(ctx, date("2024-06-01")), date("2024-03-31"));
    // The day before is the fallback here, as 9 May ends no fortnight.
    EXPECT_EQ(o_prdult(ctx, date("2021-05-10")), date("2021-05-09"));
}

}  // namespace
}  // namespace kavro::vosk
