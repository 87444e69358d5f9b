// The basic concept, 1001, at 10,000 an hour. April 2024 starts on a Monday; its Sundays are the 7th, 14th, 21st and
// 28th.
#pragma once

#include "support/payroll.hpp"

namespace kavro::test {

inline Payroll basic_pay(const Fields& keys = {}) { return monthly_payroll().concept_("1001", "LQ001").keys(keys); }

// The basic concept pays so many days of 8 hours at that salary; 0 days is no movement.
inline ::testing::Matcher<const Result&> PaysDays(double days) {
    return days == 0 ? PaysNothing("1001") : Pays("1001", days * 80'000, hours(days * 8));
}

struct DaysCase {
    const char* name;
    Payroll payroll;
    double days;
};

inline void expect_days(std::vector<DaysCase> cases) {
    for (DaysCase& c : cases) EXPECT_THAT(c.payroll.run(), PaysDays(c.days)) << c.name;
}

}  // namespace kavro::test
