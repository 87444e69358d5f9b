/*
 * Checks what sets LQ74A apart, and the minimum withholding that is read from the concept's own
 * table. The first tests use the flat 10 %, so the tax shows at once which deductions were taken
 * and whether they were projected. The others start from minimum, which leaves the procedure empty
 * so that the ordinary calculation gives no tax of its own, and then vary the period, the
 * procedure and the declarant's data.
 */
#include "withholding_fixture.hpp"

namespace kavro::test {
namespace {

TEST(Lq74a, HasTheEarlierCapsAndNoOverallCapOrRecord) {
    // The deductions of 8,000,000 and the exempt quarter of 12,000,000 come to 11,000,000, over
    // half of the pay, and nothing limits their sum.
    auto payroll = at_ten_percent(20'000'000, monthly_payroll(), "LQ74A");
    exempt_25(payroll).set("EMP", {{"VAR_TRA_01", 6'000'000}, {"VAR_TRA_03", 2}});
    feed(payroll, "Ded_Top", "2201", 1'400'000);
    // 5,000,000 of interest, 32 UVT for dependents and the savings leave 12,000,000.
    EXPECT_THAT(payroll.run(), Withholds(900'000));
    // This policy writes no record, so record_of cannot be used with it.
    EXPECT_EQ(payroll.db().value<int>("SELECT COUNT(*) FROM MEFT"), 0);
    // The fixed exemption replaces the 25 %: 10 UVT is 500,000, which leaves 11,500,000.
    EXPECT_THAT(run_with(payroll, {{"ExcFijo", "S"}, {"TopeExc", 10}}), Withholds(1'150'000));
}

TEST(Lq74a, ProjectsTheSavingsAndKnowsFewerCodes) {
    const auto payroll = [] {
        auto fortnight = at_ten_percent(5'000'000, fortnightly_payroll(), "LQ74A");
        return feed(feed(fortnight, "Ded_Top", "2201", 1'000'000), "Ded_STp", "2002", 200'000);
    };
    // Both double the pay and the savings, to 10,000,000 and 2,000,000. ME takes the 200,000 once,
    // so half of 780,000 is due, and MT takes it twice.
    expect_cases(payroll, {{{{"ProyectarRet", "ME"}}, 390'000}, {{{"ProyectarRet", "MT"}}, 380'000}});
    expect_cases([] { return by_table(5'000'000, fortnightly_payroll(), "LQ74A"); },
                 {{{{"Pm1Ps1", "P"}}, 600'000}, {{{"Pm1Ps3", "C"}}, 47'500}});
}

TEST(Lq74a, HasOneYearlyCodeAndTaxesAnAdvanceWhole) {
    const auto payroll = [] {
        auto saver = at_ten_percent(10'000'000, monthly_payroll(), "LQ74A").key("Agrup_Cpt_Ded", "AFC");
        saver.grouping("AFC", {"2111"}).paid("2111", "2024-01-31", 189'000'000);
        return feed(saver, "Ded_Top", "2201", 3'500'000);
    };
    // Code A counts the 189,000,000 already saved this year and lets only 1,000,000 more off, up
    // to 190,000,000 or 3,800 UVT. TA takes off all 3,500,000, and with MnjAnticipos M nothing
    // comes off.
    expect_cases(payroll,
                 {{{{"TipDed", "A"}}, 900'000}, {{{"TipDed", "TA"}}, 650'000}, {{{"MnjAnticipos", "M"}}, 1'000'000}});
}

// 1.12 UVT up to 150, and then 27 % less 35 UVT.
Payroll minimum(double pay, const Payroll& payroll = monthly_payroll()) {
    return by_table(pay, payroll, "LQ74A")
        .set("EMP", {{"PROCEDIMTO", ""}})
        .key("RetMinima", "S")
        .sql(
            "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, VAR_IMP_02, VAR_IMP_03) VALUES"
            " ('MI', 100, 150, 112, 0, 0), ('MI', 150, 1000, 0, 27, 3500)");
}

TEST(MinimumWithholding, ComesFromTheConceptsOwnTable) {
    EXPECT_THAT(minimum(6'000'000).run(), Withholds(56'000));

    auto payroll = minimum(10'000'000);
    const Result result = exempt_25(payroll).run();
    // 200 UVT × 27 % - 35 is 19 UVT. The exempt 25 % does not lower this base.
    EXPECT_THAT(result, Withholds(950'000));
    EXPECT_DOUBLE_EQ(result.rows("2101").at(0).por_base, 10);

    // The fortnight is projected without any key, and half of 950,000 is due. With N it stays at
    // 100 UVT, the lower limit of the first row, which already owes 1.12 UVT.
    EXPECT_THAT(minimum(5'000'000, fortnightly_payroll()).run(), Withholds(475'000));
    EXPECT_THAT(minimum(5'000'000, fortnightly_payroll()).key("ProyectarRet", "N").run(), Withholds(56'000));
    EXPECT_THAT(minimum(5'000'000, fortnightly_payroll()).key("ProyectarRet", "ME").run(), Withholds(475'000));

    auto no_percentage = minimum(6'000'000).set("EMP", {{"PROCEDIMTO", "2"}});
    EXPECT_THAT(no_percentage.run(), Withholds(56'000));
    EXPECT_THAT(no_percentage.key("CtrolMinima", "S").run(), PaysNothing("2101"));
}

TEST(MinimumWithholding, CanBeKeptForDeclarants) {
    // The threshold is 403 UVT, 20,150,000.
    const struct {
        const char* test;
        const char* procedure;
        double income, declares, category, tax;
    } cases[] = {{"S", "2", 20'150'000, 1, 0, 56'000}, {"S", "2", 20'149'000, 1, 0, 0}, {"S", "1", 20'150'000, 1, 0, 0},
                 {"S", "2", 20'150'000, 0, 0, 0},      {"E", "1", 0, 1, 1, 56'000},     {"E", "1", 0, 1, 0, 0}};
    // Test S needs procedure 2, a declarant and an income that reaches the threshold, which itself
    // counts. Test E passes by the category, even with an income of 0.
    for (const auto& c : cases) {
        auto payroll = minimum(6'000'000);
        // These numbers choose the VAR_TRA columns that hold the income, the declarant mark and
        // the category.
        payroll.keys({{"ManejDeclar", c.test}, {"PRF:Vrb_Ing", 6}, {"PRF:Vrb_dec", 7}, {"PRF:Vrb_Emp", 8}});
        payroll.set("EMP", {{"PROCEDIMTO", c.procedure},
                            {"VAR_TRA_06", c.income},
                            {"VAR_TRA_07", c.declares},
                            {"VAR_TRA_08", c.category}});
        EXPECT_THAT(payroll.run(), Withholds(c.tax)) << c.test << c.procedure << ' ' << c.income;
    }
}

TEST(MinimumWithholding, IsNotGrossedUpByTheOrdinaryTable) {
    // The ordinary table would take 237,500 from these 120 UVT, and the allowance would raise it
    // further.
    auto payroll = minimum(6'000'000).set("EMP", {{"PROCEDIMTO", "1"}}).key("CptAuxilio", "1292");
    EXPECT_THAT(feed(payroll, "AgrupCptAuxilio", "1293", 50'000).run(), AllOf(Withholds(56'000), PaysNothing("1292")));
}

}  // namespace
}  // namespace kavro::test
