/*
 * Checks the average pay that o_promsal computes and the seniority rows that o_tbantg and o_tbtag
 * find. The average tests share five paid months and a set of keys; they finish changing the
 * payroll, take the context, then vary keys or engine fields between calls. o_promsal also leaves
 * a count of days in glo.qgcig, which can differ from the divisor of the average.
 */
#include "shared/tables/concepts.hpp"
#include "shared/tables/employees.hpp"
#include "support/payroll.hpp"
#include "vosk/vosk.hpp"

namespace kavro::vosk {
namespace {

using namespace test;

// June's run, with 3,300,000 paid in each month from January to May, and a basic salary of 2,400,000.
class Average : public testing::Test {
protected:
    Average() {
        for (const char* day : {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31"}) {
            payroll.paid("1001", day, 3'300'000, 220);
        }
    }

    Context& context() {
        Context& ctx = payroll.context();
        // The hourly rate of the basic salary: 2,400,000 / 240 hours.
        ctx.glo.w_salh_act = 10'000;
        ctx.glo.hslfct = 1;
        begin_pass(ctx);
        return ctx;
    }

    Payroll payroll = monthly_payroll().period("2024", "06").grouping("BASE", {"1001"}).grouping("VAR", {"1002"});
    AverageKeys keys{.agrup_cpt_ba = "BASE", .f_fin = date("2024-06-30"), .diaslrprm = 180, .tipcld = "C"};
};

TEST_F(Average, TheCurrentPeriodCountsOnceItsBasicPayIsStored) {
    Context& ctx = context();
    // June has no basic pay yet, so its days stay out of the divisor: 16,500,000 / 150 x 30. The
    // count in qgcig includes them all the same.
    EXPECT_DOUBLE_EQ(o_promsal(ctx, keys), 3'300'000);
    EXPECT_EQ(ctx.glo.qgcig, 180);

    ctx.tbc.concepto = "1001";
    ctx.glo.w_vlr_liq = 4'200'000;
    o_mvtliq(ctx);
    // With June stored, 20,700,000 / 180 x 30 = 3,450,000 a month; a day is 1/30 of that and an
    // hour 1/240.
    for (const auto& [unit, amount] : {std::pair{"", 3'450'000}, {"d", 115'000}, {"H", 14'375}}) {
        keys.clasesal = unit;
        EXPECT_DOUBLE_EQ(o_promsal(ctx, keys), amount);
    }
}

TEST_F(Average, TheWindowIsFittedToWholePeriods) {
    // The 99,000,000 lies one month before the window, so counting it would be unmistakable.
    payroll.paid("1001", "2023-03-31", 99'000'000).paid("1001", "2023-04-30", 2'100'000);
    keys.f_fin = date("2024-04-08");
    keys.diaslrprm = 0;
    // April 2023 to March 2024: 2,100,000 + 3 x 3,300,000 over 12 months.
    EXPECT_NEAR(o_promsal(context(), keys), 1'000'000, 0.001);
}

TEST_F(Average, TheThirtiethEndsALongMonthOnTheThirtyDayCalendar) {
    // January's pay is dated the 31st, a day after this end, and must still count.
    keys.f_fin = date("2024-01-30");
    keys.diaslrprm = 30;
    EXPECT_DOUBLE_EQ(o_promsal(context(), keys), 3'300'000);
}

TEST_F(Average, SeniorityAndAbsencesShortenTheDays) {
    Context& ctx = context();
    // From 11 April to 30 June is 80 days of the 30-day calendar, 74 without the absences. Leaving
    // out unpaid June gives the 50 below.
    ctx.emp.f_antiguedad = date("2024-04-11");
    keys.diasause = 6;
    EXPECT_DOUBLE_EQ(o_promsal(ctx, keys), 4'500'000);  // 6,600,000 / (50 - 6) x 30
    EXPECT_EQ(ctx.glo.qgcig, 74);
    // An empty tipcld counts real days: 20 in April and 31 in May.
    keys.tipcld = "";
    keys.diasause = 1;
    EXPECT_DOUBLE_EQ(o_promsal(ctx, keys), 3'960'000);  // 6,600,000 / (51 - 1) x 30
}

TEST_F(Average, TheKeysChooseAndAddTheTerms) {
    // By hours, 16,500,000 / 1,100 hours x 240 = 3,600,000. The raise is 60 days before 30 June,
    // so a limit of 61 still gives the average and 60 the basic salary. Taking 30 days off moves
    // the window back to include an unpaid December: 16,500,000 / 180 x 30. The variable part adds
    // 600,000 / 60 x 30 x 0.5 = 150,000, without June's days, and the extra 600,000 / 360 x 30 =
    // 50,000. The excess is 10% of the basic salary, not of the average: 240,000.
    payroll.raise("2024-05-01", 3'000'000).paid("1002", "2024-05-31", 600'000).set("VSY", {{"VAR_SYS_01", 2'000'000}});
    const struct {
        const char* name;
        void (*change)(AverageKeys&);
        double amount;
    } cases[]{
        {"by hours", [](auto& k) { k.agrup_cpt_bh = "BASE"; }, 3'600'000},
        {"basic", [](auto& k) { k.tipo_sal = "B"; }, 2'400'000},
        {"historic", [](auto& k) { k.tipo_sal = "H"; }, 3'000'000},
        {"greater", [](auto& k) { k.tipo_sal = "M"; }, 3'300'000},
        {"raise 60 days ago", [](auto& k) { k.tipo_sal = "B", k.diaschgsal = 61; }, 3'300'000},
        {"raise too old", [](auto& k) { k.tipo_sal = "B", k.diaschgsal = 60; }, 2'400'000},
        {"days off the end", [](auto& k) { k.diasmenos = 30; }, 2'750'000},
        {"already taken off", [](auto& k) { k.diasmenos = 30, k.tipdmenos = "I"; }, 3'300'000},
        {"variable", [](auto& k) { k.agrup_cpt_bsv = "VAR", k.diasbsv = 90, k.factor_bsv = 0.5; }, 3'450'000},
        {"extra", [](auto& k) { k.ext_agrup = "VAR", k.ext_div = 360; }, 3'350'000},
        {"additions", [](auto& k) { k.por_exceso = 0.1, k.vlr_exceso = 5, k.vlrsub = 100; }, 3'540'105},
        {"above the subsidy cap", [](auto& k) { k.vlrsub = 100, k.var_topsub = 1; }, 3'300'000},
        {"nothing to average", [](auto& k) { k.agrup_cpt_ba = "", k.vlrsub = 100; }, 0},
    };
    Context& ctx = context();
    for (const auto& [name, change, amount] : cases) {
        AverageKeys changed = keys;
        change(changed);
        EXPECT_NEAR(o_promsal(ctx, changed), amount, 0.001) << name;
    }
}

// Years 0 to 4 give 10 and exactly 5 gives 20, so the value tells which row was found, and a
// service between 4 and 5 finds none.
Payroll with_seniority_table() {
    return monthly_payroll()
        .row("TAG", {{"CLASE_ANTG", "A"}, {"LIMITE_INF", 0}, {"LIMITE_SUP", 4}, {"VAR_ANTG_01", 10}})
        .row("TAG", {{"CLASE_ANTG", "A"}, {"LIMITE_INF", 5}, {"LIMITE_SUP", 5}, {"VAR_ANTG_01", 20}});
}

double days_of(const TagRow* row) { return row != nullptr ? row->var_antg_01 : 0; }

TEST(Seniority, ServiceKeepsItsFraction) {
    auto payroll = with_seniority_table();
    Context& ctx = payroll.context();
    ctx.glo.clase_antg = "A";
    EXPECT_EQ(days_of(o_tbantg(ctx, date("2024-03-30"), date("2019-03-31"), 0)), 20);
    // One day short of five years falls in that gap; cut to whole years, it would find the first
    // row and give 10.
    EXPECT_EQ(days_of(o_tbantg(ctx, date("2024-03-29"), date("2019-03-31"), 360)), 0);
    EXPECT_EQ(days_of(o_tbantg(ctx, date("2024-03-29"), date("2019-03-31"), 365)), 20);  // 1,825 days
    EXPECT_EQ(days_of(o_tbantg(ctx, date("2019-03-01"), date("2019-03-31"), 360)), 0);
}

TEST(Seniority, AnAnniversaryIsDueInItsPeriodOrWithTheVacation) {
    auto payroll = with_seniority_table();
    Context& ctx = payroll.context();
    const auto due = [&](const char* hired, int month, bool with_vacation = false, Day vacation_end = {}) {
        const Day first = Day::of(2024, month, 1);
        return days_of(
            o_tbtag(ctx, "A", {first.last_of_month(), date(hired), date(hired), first, vacation_end, with_vacation}));
    };
    // Five years are completed on 10 April, so May has no anniversary of its own. With the
    // vacation flag, the years already completed count: 5 in May, 4 in March.
    EXPECT_EQ(due("2019-04-10", 4), 20);
    EXPECT_EQ(due("2019-04-10", 5), 0);
    EXPECT_EQ(due("2019-04-10", 5, true), 20);
    EXPECT_EQ(due("2019-04-10", 3, true), 10);
    // A vacation that ends on the anniversary itself brings it forward into March.
    EXPECT_EQ(due("2019-04-10", 3, false, date("2024-04-10")), 20);
    // The day of hire is no anniversary, although the first row starts at 0 years.
    EXPECT_EQ(due("2024-04-10", 4), 0);
}

}  // namespace
}  // namespace kavro::vosk
