// A payroll with known totals, for a formula concept to work on. The salary is 2,400,000, or 10,000 an hour.
//
//   grouping  liquidated in April  reported         paid 10 April  paid 20 March     paid before
//   AC        800,000, 48 h        1,000,000, 10 h  300,000, 24 h  1,500,000, 120 h  600,000, 40 h (15 February)
//   PAG       100,000, 8 h                          50,000, 4 h    200,000, 16 h     70,000 (15 January)
//   PCT                            12.5
//
// ALL is the liquidated and paid part of AC and PAG together. April has 26 days of type "H" and 4 Sundays.
#pragma once

#include "support/payroll.hpp"

namespace kavro::test {

inline int day_number(std::string_view iso) { return date(iso).number(); }

inline Fields range(std::string_view table, double from, double to, double value, const Fields& more = {}) {
    Fields row{{"CLASE_TIMP", table}, {"LIMITE_INF", from}, {"LIMITE_SUP", to}, {"VAR_IMP_01", value}};
    row.insert(row.end(), more.begin(), more.end());
    return row;
}

inline Payroll plain_payroll(Payroll payroll = monthly_payroll()) {
    return payroll.set("VSY", {{"REL_SALIN", "SI"}, {"PORC_SAL_INT", 30}});
}

inline Payroll known_totals() {
    Payroll payroll = plain_payroll();
    payroll.concept_("1100", "LQ018").informed("1100", 48, 800'000);
    payroll.concept_("1200", "LQ018").informed("1200", 8, 100'000);
    // A formula without keys stores nothing, so these two are reported and not liquidated.
    payroll.concept_("1900", "LQ090").novelty("1900", 10, 1'000'000);
    payroll.concept_("1901", "LQ090").novelty("1901", 0, 12.5);
    payroll.grouping("AC", {"1100", "1900"}).grouping("PAG", {"1200"}).grouping("PCT", {"1901"});
    payroll.grouping("ALL", {"1100", "1200"});

    payroll.paid("1100", "2024-04-10", 300'000, 24).paid("1100", "2024-03-20", 1'500'000, 120);
    payroll.paid("1100", "2024-02-15", 600'000, 40);
    payroll.paid("1200", "2024-04-10", 50'000, 4).paid("1200", "2024-03-20", 200'000, 16);
    payroll.paid("1200", "2024-01-15", 70'000);

    payroll.row("TIM", range("T1", 0, 100, 250, {{"VAR_IMP_02", 260}, {"CAMPO_IMP_01", "T2"}}));
    payroll.row("TIM", range("T1", 100.01, 2'500'000, 9'000)).row("TIM", range("T1", 2'500'000.01, 1e9, 12'000));
    return payroll.row("TIM", range("T2", 0, 40, 40)).row("TIM", range("T2", 40.01, 1e9, 0));
}

// Adds the formula concept 1500, on the grouping AC unless the keys say otherwise.
inline Payroll formula(Payroll payroll, std::string_view method, const Fields& keys = {}) {
    payroll.concept_("1500", "LQ090", {{"FACTOR", 1.5}});
    return payroll.keys({{"TpBase", method}, {"Agrup_Cpt_AC", "AC"}}).keys(keys);
}

inline Payroll formula(std::string_view method, const Fields& keys = {}) {
    return formula(known_totals(), method, keys);
}

inline Payroll integral(Payroll payroll) { return payroll.set("EMP", {{"REL_LABORAL", "SI"}}); }

inline Payroll half_time(Payroll payroll) {
    return payroll.row("JOR", {{"JORNADA", "M"}, {"FACTOR", 0.5}}).set("EMP", {{"JORNADA", "M"}});
}

// The type under which a concept's only movement was stored.
inline std::string type_of(const Result& result, std::string_view concept_code) {
    const auto rows = result.rows(concept_code);
    return rows.size() == 1 ? std::string{rows[0].tipo_c.view()} : joined(rows.size(), " movements");
}

}  // namespace kavro::test
