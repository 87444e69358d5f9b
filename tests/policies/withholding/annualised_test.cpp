/*
 * Checks the withholding that projects the year's income, taxes it by a table and divides the tax
 * over the payments. The tests share one history, 6,000 paid in January and 2,000 now, and change
 * keys, dates or rows before comparing the amount withheld. Calls on a payroll add up, so a later
 * run in a test also sees what was set before it.
 */
#include "withholding_fixture.hpp"

namespace kavro::test {
namespace {

// 8,000 earned in the 120 days to the end of April make 24,000 a year. The tax is 15 % above 11,000: 1,950.
Payroll annualised(const Payroll& calendar = monthly_payroll()) {
    auto payroll = by_table(2'000, calendar, "LQ74P").set("EMP", {{"PROCEDIMTO", "3"}, {"P_CARGO", 2}});
    payroll.keys({{"TipoImp", "PA"},
                  {"Agrup_Cpt_AC", "ORD"},
                  {"Agrup_Cpt_RT", "RET"},
                  {"FIniAno", date("2024-01-01").number()},
                  {"FFinAno", date("2024-12-31").number()}});
    // The rows write their rates differently: 1500 is 15 % for PA, while E takes a fixed 40 plus
    // 0.1 of what exceeds 1,000.
    return payroll.paid("1001", "2024-01-31", 6'000)
        .sql(
            "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, VAR_IMP_02, VAR_IMP_03) VALUES"
            " ('PA', 11000, 200000, 1500, 11000, 0), ('E', 1000, 50000, 40, 0.1, 0), ('C', 1000, 50000, 0, 15, 50)");
}

TEST(Annualised, SpreadsTheYearsTaxOverItsPayments) {
    // The divisor is 13 unless a key changes it: NroMeses sets it to 10, and DivMeses N counts
    // April to December, 9 months, or 17 periods of 15 days. TipCld R counts real days, 121 of
    // 366. Both cases of 135 take 1,300 off the year: 800 + 2 x 250, and 500 + 800.
    expect_cases(
        [] {
            return annualised().set("EMP", {{"VAR_TRA_04", 1}});
        },
        {{{}, 150},
         {{{"NroMeses", 10}}, 195},
         {{{"DivMeses", "N"}}, 1'950.0 / 9},
         {{{"DivMeses", "N"}, {"DiasPRd", 15}}, 1'950.0 / 17},
         {{{"MnjRftexiii", "S"}}, 50},
         {{{"SumDiasPaga", 40.5}}, 1'350.0 / 13},
         {{{"TipCld", "R"}}, (8'000.0 / 121 * 366 - 11'000) * 0.15 / 13},
         {{{"Deducbasica", 800}, {"TarifaDEE", 250}}, 135},
         {{{"PRF:Vrb_Depen", 4}, {"TarifaDEE", 500}, {"PRF:Vrb_Cony", 4}, {"TarifaCONY", 800}}, 135},
         {{{"FactorEdu", 125}}, 1'905.0 / 13},
         {{{"TipCalc", "M"}, {"NroMeses", 2}}, 375}});
}

TEST(Annualised, CountsOtherEmployersProfitSharesAndWhatWasWithheld) {
    auto payroll = annualised().paid("1500", "2024-02-10", 3'000).paid("1501", "2024-03-10", 1'000);
    payroll.grouping("OTRO", {"1500"}).grouping("UTIL", {"1501"}).paid("2101", "2024-03-31", 300);
    payroll.keys({{"Agrup_Cpt_BA", "OTRO"}, {"Agrup_Cpt_UT", "UTIL"}, {"FFinAcuUt", date("2024-12-31").number()}});
    EXPECT_THAT(payroll.run(), Withholds(150));
    // With the 300 above, 5,300 is already withheld, more than the year's tax, so nothing is left
    // to pay.
    EXPECT_THAT(payroll.paid("2101", "2024-02-29", 5'000).run(), PaysNothing("2101"));
}

TEST(Annualised, CountsTheDaysOfEachEmploymentAndCompletesFebruary) {
    // 30 days of January and 30 since the hire: 8,000 for 60 days and 32,000 to come.
    auto rehired = annualised().hired("2024-04-01");
    rehired.row("EMR", {{"F_ANTIGUEDAD", "2020-01-01"}, {"F_RETIRO", "2024-01-31"}});
    // This employment ended before 2024 and adds nothing to the 60 days.
    rehired.row("EMR", {{"F_ANTIGUEDAD", "2015-01-01"}, {"F_RETIRO", "2018-01-31"}});
    EXPECT_THAT(rehired.run(), Withholds(4'350.0 / 13));

    // February counts as 30 days: 8,000 in 60 days make 48,000 a year, and 15 % of 37,000 is
    // 5,550.
    EXPECT_THAT(annualised(monthly_payroll().period("2024", "02")).run(), Withholds(5'550.0 / 13));
}

TEST(Annualised, ReadsTheTableByItsKindOfCalculation) {
    const auto payroll = [] {
        auto tabled = annualised().set("EMP", {{"VAR_TRA_04", 2'200}}).paid("2101", "2024-04-10", 30);
        return tabled.fixed("2001", 200).grouping("DED", {"2001"});
    };
    // For E, 2,000 less the 200 of 2001 gives 40 + 0.1 x 800 = 120. E1 works on the year: 24,000
    // less 2,200 gives 2,120, divided by 12.
    expect_cases(payroll, {{{{"TipCalc", "E"}, {"TipoImp", "E"}, {"Deducbasica", "DED"}}, 120},
                           {{{"TipCalc", "E1"}, {"TipoImp", "E"}, {"PRF:Vrb_GastPer", 4}}, 2'120.0 / 12},
                           {{{"TipCalc", "C"}, {"TipoImp", "C"}, {"Deducbasica", 50}}, 120}});
}

TEST(Annualised, IsForProcedure3ExceptByTheMonthlyTable) {
    auto payroll = annualised().set("EMP", {{"PROCEDIMTO", "1"}}).informed("2101", 0, 7);
    EXPECT_THAT(payroll.run(), Withholds(7));
    // Table E applies whatever the procedure: 40 + 0.1 x 1,000 = 140, on top of the 7 informed.
    EXPECT_THAT(run_with(payroll, {{"TipCalc", "E"}, {"TipoImp", "E"}}), Withholds(147));
}

}  // namespace
}  // namespace kavro::test
