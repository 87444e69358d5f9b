// A table of key settings and what concept "1020" pays with each.
#pragma once

#include <functional>
#include <vector>

#include "support/payroll.hpp"

namespace kavro::test {

struct KeyCase {
    Fields keys;
    double value = 0;
    double hours = 0;
};

// `build` makes a fresh payroll whose last concept is "1020".
inline void expect_each(const std::function<Payroll()>& build, const std::vector<KeyCase>& cases) {
    for (const KeyCase& each : cases) {
        std::string settings;
        for (const Field& key : each.keys) settings += key.name + "=" + key.text + " ";
        SCOPED_TRACE(settings);
        const Result result = build().keys("1020", each.keys).run();
        if (each.value == 0 && each.hours == 0) {
            EXPECT_THAT(result, PaysNothing("1020"));
        } else {
            EXPECT_THAT(result, Pays("1020", each.value, hours(each.hours)));
        }
    }
}

// The employee retired on that day, and his final settlement, number 1, is open. The run takes him because he has a
// novelty, and gives each concept its own policy.
inline Payroll retired(Payroll payroll, std::string_view day) {
    return payroll.set("EMP", {{"ESTADO", "R"}, {"F_RETIRO", day}})
        .row("LQE", {{"F_RETIRO", day}, {"ESTADO", "1"}})
        .parameter("Lqe:Normal", "S")
        .parameter("lqd:SoloLqd", "N")
        .novelty("1090", 0, 1);
}

// A vacation from 10 May that is paid with April.
inline Payroll leaving_in_may(Payroll payroll) {
    return payroll.vacation("2024-05-10", "2024-05-20", {{"ANOP", "2024"}, {"MESP", "04"}, {"PRDP", "01"}});
}

// The range table "PS" gives half of any salary.
inline Payroll with_half_salary_table(Payroll payroll) {
    return payroll.row("TIM", {{"CLASE_TIMP", "PS"}, {"LIMITE_SUP", 9'000'000}, {"VAR_IMP_01", 50}});
}

}  // namespace kavro::test
