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

}  // namespace kavro::test
