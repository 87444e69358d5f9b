/*
 * Checks how o_vacaci reads an employee's VAC rows and sets the vacation state, the dates of leave
 * and return, the days taken and the days paid in money. A row's own state, its dates against
 * April 2024, its pay period and bas_pen_v decide the result together. The segments also carry a
 * day vector, which marks the vacation days and the tails after them.
 */
#include "shared/vacation.hpp"
#include "support/payroll.hpp"
#include "vosk/vosk.hpp"

namespace kavro::vosk {
namespace {

using namespace test;

// A blank month leaves the year and the period blank as well, which stands for a row with no pay
// period given.
Fields paid_in(std::string_view state, std::string_view month) {
    return {
        {"ESTADO", state}, {"ANOP", month.empty() ? "" : "2024"}, {"MESP", month}, {"PRDP", month.empty() ? "" : "01"}};
}

TEST(Vacations, TheStateFollowsTheDatesAndThePayPeriod) {
    const struct {
        const char* estado;
        const char* leaves;
        const char* back;
        const char* pay_month;
        int state;
        const char* bas_pen_v = "";
    } cases[]{
        {"", "2024-04-08", "2024-04-20", "", 0},    {"1", "2024-04-08", "2024-04-20", "05", 0},
        {"1", "2024-03-10", "2024-04-01", "", 7},   {"1", "2024-03-10", "2024-04-02", "03", 2},
        {"1", "2024-04-30", "2024-05-20", "", 2},   {"1", "2024-05-06", "2024-05-20", "04", 2},
        {"1", "2024-05-01", "2024-05-20", "", 0},   {"2", "2024-03-10", "2024-04-01", "", 0},
        {"2", "2024-05-01", "2024-05-20", "", 0},   {"3", "2024-04-01", "2024-05-01", "", 1},
        {"2", "2024-04-20", "2024-05-06", "03", 1}, {"2", "2024-04-20", "2024-05-06", "03", 4, "S"},
        {"2", "2024-04-20", "2024-05-06", "", 4},   {"2", "2024-04-08", "2024-04-30", "03", 5},
        {"2", "2024-03-25", "2024-04-10", "03", 3}, {"2", "2024-04-08", "2024-04-20", "03", 3, "S"},
    };
    auto payroll = monthly_payroll();
    for (const auto& [estado, leaves, back, pay_month, state, bas_pen_v] : cases) {
        // The former row is deleted first; two rows left in VAC could merge into the state for
        // several segments.
        Context& ctx = payroll.sql("DELETE FROM VAC").vacation(leaves, back, paid_in(estado, pay_month)).context();
        ctx.glo.bas_pen_v = bas_pen_v;
        o_vacaci(ctx);
        SCOPED_TRACE(joined(estado, " ", leaves, " ", back, " ", pay_month));
        EXPECT_EQ(code(ctx.glo.w_vac), state);
        // State 0 also has to leave the date of leave empty, though a row with dates exists.
        EXPECT_EQ(ctx.glo.f_sal_r, state != 0 ? date(leaves) : Day{});
    }
}

TEST(Vacations, SeveralSegmentsShareOneDayVector) {
    auto payroll =
        monthly_payroll().vacation("2024-04-22", "2024-04-25").vacation("2024-03-30", "2024-04-03", {{"ESTADO", "2"}});
    Context& ctx = payroll.context();
    o_vacaci(ctx);
    EXPECT_EQ(ctx.glo.w_vac, VacationState::several);
    EXPECT_EQ(ctx.glo.f_sal_r, date("2024-03-30"));
    EXPECT_EQ(ctx.glo.f_reg_r, date("2024-04-25"));
    // The days of return are not counted: 30 March to 2 April makes 4 and 22 to 24 April makes 3.
    EXPECT_EQ(ctx.glo.dias_vr, 7);

    ASSERT_EQ(ctx.gloqvac.size(), 2);
    for (const VacationSegment& segment : ctx.gloqvac) {
        EXPECT_EQ(segment.vectorfecha.front().fecha, date("2024-03-30"));
        std::string days;  // the state of a vacation day, "c" in a tail, "." otherwise
        // 34 slots run from 30 March to 2 May, two days past the period, to show where the last
        // tail stops.
        for (const DaySlot& slot : std::span{segment.vectorfecha}.first(34)) {
            days += slot.is_vacation() ? slot.wvac.view() : slot.cola == "S" ? "c" : ".";
        }
        // Each vacation day carries the state of its own segment, 3 or 2. The first tail fills the
        // 19 days from 3 to 21 April, the second the 6 days from the 25th to the 30th, and May has
        // none.
        EXPECT_EQ(days, "3333" + std::string(19, 'c') + "222" + std::string(6, 'c') + "..");
    }
}

TEST(Vacations, TheDayVectorLooksBackThirtyDaysAtMost) {
    auto payroll = monthly_payroll().vacation("2023-06-01", "2023-06-20");
    Context& ctx = payroll.context();
    o_vacaci(ctx);
    // 30 days before 1 April is 2 March. Without this limit the vector would reach back to June
    // 2023.
    EXPECT_EQ(ctx.gloqvac.at(0).vectorfecha.front().fecha, date("2024-03-02"));
}

TEST(Vacations, OnlyDueRowsArePaidInMoneyEvenWithoutDates) {
    auto payroll = monthly_payroll()
                       .row("VAC", {{"ESTADO", "1"}, {"IND_DINERO", "1"}, {"DIAS_DIN", 7}})
                       .vacation("2023-06-01", "2023-06-20", {{"ESTADO", "2"}, {"IND_DINERO", "1"}, {"DIAS_DIN", 1}})
                       .vacation("2024-08-01", "2024-08-20", {{"IND_DINERO", "1"}, {"DIAS_DIN", 2}});
    Context& ctx = payroll.context();
    o_vacaci(ctx);
    EXPECT_EQ(ctx.glo.w_vac, VacationState::none);
    EXPECT_EQ(ctx.glo.ind_dinero.view(), "1");
    EXPECT_EQ(ctx.glo.dias_din, 7);
}

}  // namespace
}  // namespace kavro::vosk
