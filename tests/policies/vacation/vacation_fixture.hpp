// What the tests of vacation pay and bonuses share. The concept under test is "1100"; a day pays 80,000.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "support/payroll.hpp"

namespace kavro::test {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The labour relation "SI" is an integral salary, and the working-day type "M" a half day.
inline Payroll company() {
    return monthly_payroll()
        .set("VSY", {{"REL_SALIN", "SI"}, {"PORC_SAL_INT", 30}})
        .row("JOR", {{"JORNADA", "M"}, {"FACTOR", 0.5}});
}

// Twelve months from April 2023, each paid on its 28th: 2,400,000 for 240 hours in grouping BAS, and 240,000 for 20
// hours in VAR. SAL holds both, so its average is 2,640,000 a month and 11,000 an hour.
inline Payroll with_a_year_paid(Payroll payroll) {
    for (int month = 4; month < 16; ++month) {
        const std::string day = iso_text(Day::of(2023, month, 28));
        payroll.paid("1001", day, 2'400'000, 240).paid("1002", day, 240'000, 20);
    }
    return payroll.grouping("BAS", {"1001"}).grouping("VAR", {"1002"}).grouping("SAL", {"1001", "1002"});
}

// Vacation days that are due in money, and never taken.
inline Payroll with_money_days(Payroll payroll, double days, int year = 2022) {
    return payroll.row("VAC", {{"ANO", year}, {"CNS", 1}, {"ESTADO", "1"}, {"IND_DINERO", "1"}, {"DIAS_DIN", days}});
}

// Two accounts under concept "2200" that hold 1,000,000 since 180 days before the period's end; "1150" refunds them.
inline Payroll with_savings(Payroll payroll) {
    const Fields account{{"CPTO", "2200"}, {"CLASE_AHE", "V"}};
    for (const auto& [number, since, balance] :
         {std::tuple{"A1", "2023-11-01", 600'000}, {"A2", "2024-01-01", 400'000}}) {
        Fields fields = account;
        fields.insert(fields.end(), {{"N_AHORRO", number}, {"F_DEPOSITO", since}, {"ACUMULADO", balance}});
        payroll.row("AHE", fields);
    }
    return payroll.row("CHE", {{"CLASE_AHE", "V"}, {"CPTO_DEV", "1150"}});
}

inline Fields seniority(std::string_view table, double from, double to, double figure, std::string_view kind) {
    return {
        {"CLASE_ANTG", table}, {"LIMITE_INF", from}, {"LIMITE_SUP", to}, {"VAR_ANTG_01", figure}, {"TP_PRIM", kind}};
}

inline Fields range(std::string_view table, double from, double to, double figure) {
    return {{"CLASE_TIMP", table}, {"LIMITE_INF", from}, {"LIMITE_SUP", to}, {"VAR_IMP_01", figure}};
}

// A date as a key holds it.
inline int day_key(std::string_view iso) { return date(iso).number(); }

// What concept "1100" pays with some keys. A value of 0 is no movement.
struct Case {
    Fields keys;
    double value;
    std::optional<double> hours{};
};

// Runs each case on a fresh payroll.
inline void expect_pays(const std::function<Payroll()>& payroll, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string keys;
        for (const Field& key : c.keys) keys += joined(" ", key.name, "=", key.text);
        const Result result = payroll().keys("1100", c.keys).run();
        const auto expected_hours = c.hours ? std::optional{hours(*c.hours)} : std::nullopt;
        EXPECT_THAT(result, c.value == 0 ? PaysNothing("1100") : Pays("1100", c.value, expected_hours))
            << "Keys:" << keys;
    }
}

}  // namespace kavro::test
