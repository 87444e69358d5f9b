// A payroll with one contribution, concept 2001, which is liquidated after every other.
#pragma once

#include "support/payroll.hpp"

namespace kavro::test {

inline Fields range(std::string_view table, double from, double to, double rate) {
    return {{"CLASE_TIMP", table}, {"LIMITE_INF", from}, {"LIMITE_SUP", to}, {"VAR_IMP_01", rate}};
}

// Its range tables: "S" is 4 % of anything; "F" is the solidarity fund's 1 % from 4 minimum wages and 2 % from 16.01.
// Its groupings: SAL is salary (1010), VAC vacation pay (1101), NS and OTRA other pay (1201, 1202), AC the
// contribution.
inline Payroll contributing(Payroll payroll, std::string_view policy = "LQ67S") {
    payroll.set("VSY", {{"REL_SALIN", "SI"}, {"PORC_SAL_INT", 30}});
    payroll.row("SER", {{"SERVICIO", "SA"}, {"TIPO", "S"}});
    payroll.row("ESE", {{"EMP_SS", "E1"}, {"SERVICIO", "SA"}, {"SUCURSAL", "B1"}});
    payroll.row("OGR", {{"OFICIO", "E1"}, {"AGRUPACION", "COTIZA"}, {"DATO", "S"}});
    payroll.row("TIM", range("S", 0, 1e12, 400))
        .row("TIM", range("F", 4, 16, 100))
        .row("TIM", range("F", 16.01, 99, 200));
    payroll.grouping("SAL", {"1010"}).grouping("VAC", {"1101"}).grouping("AC", {"2001"});
    payroll.grouping("NS", {"1201"}).grouping("OTRA", {"1202"});
    payroll.deduction("2001", policy, {{"PRIORIDAD", 900}, {"TABLA", "S"}, {"AGRUP_TRAB", "COTIZA"}, {"DATO", "S"}});
    return payroll.keys({{"EssEpr", "E1"}, {"EssSrv", "SA"}, {"Agrup_Cpt_BA", "SAL"}, {"Agrup_Cpt_AC", "AC"}});
}

inline Payroll april(double pay, double hours = 0) { return contributing(monthly_payroll()).fixed("1010", pay, hours); }

inline Payroll fortnight(std::string_view number, double pay, double hours = 0) {
    return contributing(fortnightly_payroll().period("2024", "04", number)).fixed("1010", pay, hours);
}

inline Payroll integral(Payroll payroll) { return payroll.set("EMP", {{"REL_LABORAL", "SI"}}); }

inline Payroll half_time(Payroll payroll) {
    return payroll.row("JOR", {{"JORNADA", "P"}, {"FACTOR", 0.5}}).set("EMP", {{"JORNADA", "P"}});
}

// A row of AMA: the base reported for a month of 2024.
inline Fields reported(std::string_view month, double base, double fund = 0) {
    return {{"DOCTO_IDENT", "DE1"}, {"EMP_SS", "E1"}, {"SUCURSAL", "B1"}, {"SERVICIO", "SA"},
            {"ANO", "2024"},        {"MES", month},   {"BASE", base},     {"VLR_FONDO", fund}};
}

inline Result run_with(Payroll payroll, const Fields& keys) { return payroll.keys("2001", keys).run(); }

// The contribution is 4 % of this.
inline auto ContributesOn(double base) { return Pays("2001", base * 0.04); }

struct Case {
    Fields keys;
    double expected;
};

// Runs a fresh payroll with each case's keys, and expects 4 % of the case's base.
inline void expect_bases(const std::function<Payroll()>& payroll, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        std::string keys;
        for (const Field& key : c.keys) keys += joined(key.name, '=', key.text, ' ');
        EXPECT_THAT(run_with(payroll(), c.keys), ContributesOn(c.expected)) << keys;
    }
}

inline Fields operator+(Fields keys, const Fields& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

}  // namespace kavro::test
