#include "runtime/sql/database.hpp"
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

// Two rows of 3 hours, for 4 and 2 units; the second is of a Sunday. Another concept's row follows them.
Payroll units(const Fields& keys) {
    return monthly_payroll()
        .row("TIM", {{"CLASE_TIMP", "C"}, {"LIMITE_SUP", 9'000'000}, {"VAR_IMP_01", 10}, {"VAR_IMP_02", 30}})
        .novelty("1600", 3, 4, {{"F_NOVEDAD", "2024-04-06"}})
        .novelty("1600", 3, 2, {{"F_NOVEDAD", "2024-04-07"}, {"TURNO", "n"}})
        .fixed("1700", 1, 1)
        .concept_("1600", "LQ014", {{"VALOR", 20'000}})
        .keys({{"TablaImp", "C"}, {"ValorFijo", 150'000}})
        .keys(keys);
}

TEST(NoveltyHours, ValueTheRowsByModeAndType) {
    const struct {
        const char* mode;
        const char* type;
        std::vector<double> values;
    } cases[] = {{"", "F", {9'000}},  {"I", "F", {6'000, 3'000}},
                 {"H", "F", {}},      {"", "L", {120'000}},
                 {"", "H", {20'000}}, {"H", "L", {60'000, 60'000}},
                 {"", "", {60}},      {"I", "", {60}},
                 {"", "S", {}},       {"S", "F", {4, 2}}};
    for (const auto& c : cases) {
        EXPECT_EQ(units({{"LiqIndiv", c.mode}, {"TpValor", c.type}}).run().values("1600"), c.values)
            << c.mode << "/" << c.type;
    }
}

TEST(NoveltyHours, PriceAUnitByTheSalaryAndWhatTheMonthPaid) {
    const std::pair<Fields, double> cases[] = {
        {{{"FijoPorc", 2}}, 4'500},
        {{{"Agrup_Cpt_PA", "PAG"}}, 11'000},
        {{{"MnjTope", "S"}, {"VlrTope", 2'400'000}}, 1'200},
        {{{"MnjTope", "S"}, {"VlrTope", 2'401'000}}, 600},
        {{{"MnjTope", "S"}, {"VlrTope", 2'401'000}, {"Agrup_Cpt_AC", "PAG"}, {"TpBase", "U"}}, 1'200},
        {{{"MnjTope", "S"}, {"VlrTope", 2'400'000}, {"Agrup_Cpt_AC", "PAG"}, {"TpBase", "P"}}, 600},
    };
    for (const auto& [keys, value] : cases) {
        auto payroll = units({{"TpValor", "F"}, {"ValorFijoB", 20'000}, {"ValorFijoC", 10'000}}).keys(keys);
        EXPECT_THAT(payroll.grouping("PAG", {"1600"}).paid("1600", "2024-04-02", 1'000, 2).run(), Pays("1600", value));
    }
}

TEST(NoveltyHours, PayAReportedRowWithoutValueByItsHoursInWholeUnits) {
    auto payroll = monthly_payroll().concept_("1600", "LQ014", {{"FACTOR", 1.23456}}).key("LiqIndiv", "S");
    const auto result = payroll.novelty("1600", 2, 0, {{"F_NOVEDAD", "2024-04-06"}, {"CCOSTO", "B"}}).run();
    ASSERT_THAT(result, Pays("1600", 24'691, hours(2)));
    EXPECT_EQ(result.rows("1600")[0].f_liq.date, date("2024-04-06"));
    EXPECT_EQ(result.rows("1600")[0].ccosto, "B");
}

// Below two legal wages the value that the valuation leaves in the registers goes to 1601 as exempt: a fixed price
// of 1,500 a unit, 20,000 an hour ("L") or a task ("H"), or the table's 10 a unit. A row that is written at once
// leaves nothing, except as reported ("S"), where the last row written is left. The contributions or the company's
// aid that VerVlrAdic posts under CptAdic take the value's place: a labour value has none of either.
TEST(NoveltyHours, PostAsExemptWhatTheValuationLeavesInEveryMode) {
    const Fields split{{"SalariosTope", "Legal"}, {"NSalTope", 2}, {"CptExcento", "1601"}, {"CptGrabable", "1602"}};
    const struct {
        Fields keys;
        std::vector<double> concept_values;
        std::vector<double> exempt;
    } cases[] = {
        {{}, {}, {60}},                              // (4 + 2) x 10
        {{{"TpValor", "F"}}, {}, {9'000}},           // 6 x 1,500
        {{{"TpValor", "L"}}, {120'000}, {120'000}},  // 6 hours x 20,000
        {{{"TpValor", "H"}}, {20'000}, {20'000}},    // once
        {{{"LiqIndiv", "I"}, {"TpValor", "F"}}, {6'000, 3'000}, {}},
        {{{"LiqIndiv", "I"}, {"TpValor", "L"}}, {60'000, 60'000}, {60'000}},
        {{{"LiqIndiv", "H"}, {"TpValor", "F"}}, {}, {3'000}},  // the last row's 2 x 1,500
        {{{"LiqIndiv", "H"}, {"TpValor", "L"}}, {60'000, 60'000}, {}},
        {{{"LiqIndiv", "S"}}, {4, 2}, {2}},
        {{{"TpValor", "L"}, {"VerVlrAdic", "S"}, {"CptAdic", "1603"}}, {120'000}, {}},
        {{{"TpValor", "L"}, {"VerVlrAdic", "A"}, {"CptAdic", "1603"}}, {120'000}, {}},
        {{{"TpValor", "L"}, {"VerVlrAdic", "F"}, {"CptAdicRec", "1603"}}, {120'000}, {120'000}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Result result = units(split).keys(cases[i].keys).run();
        EXPECT_EQ(result.values("1600"), cases[i].concept_values) << "case " << i;
        EXPECT_EQ(result.values("1601"), cases[i].exempt) << "case " << i;
    }
    // As reported, the exempt row carries the last row's 3 hours.
    EXPECT_THAT(units(split).key("LiqIndiv", "S").run(), Pays("1601", 2, hours(3)));
    // From the cap on, the contributions (4 + 2) x (10 + 30) are taxable and the concept keeps its value.
    EXPECT_THAT(units(split).key("NSalTope", 1).run(), AllOf(Pays("1602", 240), Pays("1600", 60)));
}

TEST(NoveltyHours, PostAdditionalValuesByTheirOwnLastRow) {
    auto payroll = units({{"TpValor", "F"}, {"VerVlrAdic", "F"}, {"Turno", "N"}, {"TipoDia", "FD"}});
    payroll.keys({{"CptAdicRec", "1601"}, {"FactorRec", 3500}, {"CptAdicDom", "1602"}, {"FactorDom", 7500}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("1600", 9'000, hours(6)), Pays("1601", 3'150), Pays("1602", 6'750)));
    EXPECT_THAT(payroll.keys({{"VerVlrAdic", "A"}, {"CptAdic", "1603"}}).run(), Pays("1603", 900));
    EXPECT_THAT(payroll.keys({{"VerVlrAdic", "S"}, {"TpValor", ""}}).run(), Pays("1603", 240));
}

TEST(FactorHours, FollowTheSalaryOfTheirDayAndSkipAbsences) {
    auto payroll = monthly_payroll().raise("2024-04-16", 2'880'000).concept_("1600", "LQ072", {{"FACTOR", 1.5}});
    for (const char* day : {"2024-04-10", "2024-04-18", "2024-04-19"})
        payroll.novelty("1600", 4, 0, {{"F_P_LIQ", day}});
    payroll.absence("2024-04-19", 8).novelty("1600", 2, 50'000);
    EXPECT_THAT(payroll.run(), Pays("1600", 182'000, hours(10)));
}

TEST(FactorHours, EarnTheDifferenceOfEachReplacement) {
    auto payroll =
        monthly_payroll().fixed("1700", 1, 1).concept_("1600", "LQ072", {{"FACTOR", 1}}).key("Campo_1", "1601");
    payroll.row("REE", {{"F_INI", "2024-04-01"}, {"F_FIN", "2024-04-10"}, {"SAL_MES", 3'000'000}});
    payroll.row("REE", {{"F_INI", "2024-04-20"}, {"F_FIN", "2024-04-25"}, {"SAL_MES", 3'600'000}});
    for (const char* day : {"2024-04-05", "2024-04-15", "2024-04-22", "2024-04-29"}) {
        payroll.novelty("1600", 4, 0, {{"F_P_LIQ", day}, {"N_PRESTAMO", "7"}});
    }
    const auto result = payroll.run();
    ASSERT_THAT(result, Pays("1601", 30'000, hours(0)));
    EXPECT_EQ(result.rows("1601")[0].n_prestamo, "7");
    EXPECT_EQ(result.rows("1601")[0].f_liq.date, date("2024-04-22"));
}

// The employee saves 10 % in account A1, and 50,000 is reported for it.
Payroll savings(const Fields& keys, Payroll payroll = monthly_payroll()) {
    return payroll.row("AHE", {{"N_AHORRO", "A1"}, {"VR_CUOTA", 1000}})
        .novelty("2240", 0, 50'000, {{"N_PRESTAMO", "A1"}})
        .deduction("2240", "LQ094")
        .keys({{"CptAdic", "2241"}, {"GenCalcAd", "LQ"}, {"CalAporteAdc", "S"}, {"AbonoCalc", "S"}, {"PrcMax", 10}})
        .keys(keys);
}

TEST(ExtraSavings, AddHalfTheAccountsPercentageUpToAMaximum) {
    EXPECT_THAT(savings({{"PrcMax", 3}}).run(), Pays("2241", 72'000));
    EXPECT_THAT(savings({{"Operacion", "M"}, {"FactorCal", 80}}).run(), Pays("2241", 192'000));
    EXPECT_THAT(savings({{"AbonoCalc", ""}}).run(), Pays("2241", 50'000));
    EXPECT_THAT(savings({{"TipAbono", "M"}}, fortnightly_payroll()).run(),
                AllOf(Pays("2240", 100'000), Pays("2241", 120'000)));
    EXPECT_THAT(savings({}).novelty("2240", 0, 1'000, {{"N_PRESTAMO", "A2"}}).run(),
                AllOf(Pays("2240", 51'000), Pays("2241", 120'000)));
}

// Two banks number an account A1: each employee's percentage is that of his own, 6 % and 2 %, of which the company adds
// half, 3 % and 1 % of 2,400,000.
TEST(ExtraSavings, TakeTheEmployeesOwnAccountOfTheNumber) {
    auto payroll = savings({}).set("AHE", {{"VR_CUOTA", 600}});
    payroll.employee("E2")
        .row("AHE", {{"N_AHORRO", "A1"}, {"VR_CUOTA", 200}})
        .novelty("2240", 0, 50'000, {{"N_PRESTAMO", "A1"}});
    const auto result = payroll.run();
    EXPECT_THAT(result.of("E1"), Pays("2241", 72'000));
    EXPECT_THAT(result.of("E2"), Pays("2241", 24'000));
}

TEST(ExtraSavings, LeaveWhatTheTableDoesNotUseToALaterConcept) {
    auto payroll =
        savings({{"TipCalcAbono", "T"}, {"TablaImp", "A"}}).novelty("2240", 0, 1'000, {{"N_PRESTAMO", "A2"}});
    payroll.row("TIM", {{"CLASE_TIMP", "A"}, {"LIMITE_SUP", 100}, {"VAR_IMP_01", 650}});
    payroll.deduction("2242", "LQ094").novelty("2242", 0, 1, {{"N_PRESTAMO", "A1"}});
    payroll.keys({{"TipCalcAbono", "R"}, {"CptAdic", "2243"}, {"GenCalcAd", "LQ"}, {"PrcMax", 10}});
    EXPECT_THAT(payroll.run(), AllOf(Pays("2240", 50'000), Pays("2241", 156'000), Pays("2243", 72'000)));
}

TEST(ExtraSavings, CanGoToAnEmployeeVariable) {
    auto payroll = savings({{"GenCalcAd", "VE"}});
    for (const auto& [type, text] : {std::pair{"A", "120000"}, {"N", "120,000"}}) {
        EXPECT_THAT(payroll.key("TipoVarAbono", type).run(), PaysNothing("2241"));
        EXPECT_EQ(payroll.db().value<Text<20>>("SELECT DATO FROM EMV WHERE VARIABLE_ = '2240224120240401'"), text);
    }
}

}  // namespace
}  // namespace kavro::test
