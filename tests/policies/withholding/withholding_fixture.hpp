// Payrolls for the withholding tests. A UVT is 50,000, and the withholding is concept 2101, liquidated last.
#pragma once

#include "runtime/sql/database.hpp"
#include "shared/tables/withholding.hpp"
#include "support/payroll.hpp"

namespace kavro::test {

inline Payroll with_withholding(Payroll payroll, const char* policy) {
    payroll.sql(
        "UPDATE ESSO SET VALOR = 50000 WHERE CODIGO = 'UVT';"
        "INSERT INTO ESSO (ANO, CODIGO, VALOR) VALUES ('2022', 'UVT', 50000);"
        "INSERT INTO PRF (CLASE_TIMP, N_VAR_TRAB, VRB_SLD) VALUES ('RF', 1, 2);"
        "INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01, VAR_IMP_02, VAR_IMP_03) VALUES"
        " ('RF', 0, 95, 0, 0, 0), ('RF', 95, 150, 19, 95, 0), ('RF', 150, 360, 28, 150, 10),"
        " ('RF', 360, 640, 33, 360, 69)");
    payroll.grouping("ORD", {"1001", "1300"}).grouping("RET", {"2101"});
    payroll.deduction("2101", policy, {{"PRIORIDAD", 900}, {"TABLA", "MI"}});
    return payroll.keys({{"Grv_Ord", "ORD"}, {"Cpt_Rft", "RET"}, {"PRF:Vrb_Dep", 3}});
}

// Procedure 1 on this pay for a whole period. No income is exempt.
inline Payroll by_table(double pay, Payroll payroll = monthly_payroll(), const char* policy = "LQ074") {
    const double period_hours = 8 * payroll.db().value<double>("SELECT DIAS_P FROM TNM");
    return with_withholding(payroll.fixed("1001", pay, period_hours), policy).set("EMP", {{"PROCEDIMTO", "1"}});
}

// Procedure 2 at 10 %, so that the tax shows the base.
inline Payroll at_ten_percent(double pay, const Payroll& payroll = monthly_payroll(), const char* policy = "LQ074") {
    return by_table(pay, payroll, policy).set("EMP", {{"PROCEDIMTO", "2"}, {"PORC_RFTE", 10}});
}

// The second half of April, after a first that paid the same.
inline Payroll after_a_fortnight(double pay, const char* policy = "LQ074") {
    return by_table(pay, fortnightly_payroll().period("2024", "04", "02"), policy)
        .key("Pm1Ps2", "A")
        .paid("1001", "2024-04-15", pay, 120);
}

// Pays an amount under a concept that is a grouping by itself, and names that grouping in a key of the withholding.
inline Payroll& feed(Payroll& payroll, const char* key, const char* code, double value) {
    return payroll.fixed(code, value).grouping(code, {code}).keys("2101", {{key, code}});
}

inline Payroll& exempt_25(Payroll& payroll) { return payroll.set("PRF", {{"PRC_DED", 25}}); }

inline Result run_with(Payroll payroll, const Fields& settings) { return payroll.keys("2101", settings).run(); }

inline ::testing::Matcher<const Result&> Withholds(double value) { return Pays("2101", value); }

inline MeftRow record_of(Payroll& payroll) { return payroll.db().first<MeftRow>("WHERE EMPLEADO = 'E1'").value(); }

// Keys, and the withholding that they lead to.
struct Case {
    Fields settings;
    double tax;
};

template <class Build>
void expect_cases(Build build, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        std::string name;
        for (const Field& setting : c.settings) name += joined(setting.name, '=', setting.text, ' ');
        EXPECT_THAT(run_with(build(), c.settings), Withholds(c.tax)) << name;
    }
}

}  // namespace kavro::test
