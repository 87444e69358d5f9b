// Tables of keys and what the concept pays with them.
#pragma once

#include <functional>

#include "support/payroll.hpp"

namespace kavro::test {

// The concept under test in this folder.
inline constexpr std::string_view tested = "1200";

struct Case {
    Fields keys;
    double value;
};

// Runs each case on a payroll of its own.
inline void expect_each(const std::function<Payroll()>& payroll, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        std::string settings;
        for (const Field& key : c.keys) settings += joined(' ', key.name, '=', key.text);
        SCOPED_TRACE(settings);
        EXPECT_THAT(payroll().keys(tested, c.keys).run(), Pays(tested, c.value));
    }
}

// A payroll that has liquidated a basic pay, which is the grouping "BAS".
inline Payroll with_basic_pay(Payroll payroll, double value, double hours) {
    return payroll.fixed("1001", value, hours).grouping("BAS", {"1001"});
}

inline Payroll second_fortnight() { return fortnightly_payroll().period("2024", "04", "02"); }

inline Payroll half_time(Payroll payroll) {
    return payroll.row("JOR", {{"JORNADA", "M"}, {"FACTOR", 0.5}}).set("EMP", {{"JORNADA", "M"}});
}

// An employee who has never been paid.
inline Payroll newly_hired(Payroll payroll, std::string_view day) {
    return payroll.hired(day).set("EMP", {{"IND_P_LIQ", ""}});
}

}  // namespace kavro::test
