/*
 * Checks statutory figures by calling each with a date and comparing the value in force that day.
 * Days on both sides of a change are paired, so 2003-01-28 must still give 20 and 2003-01-29
 * already 25.
 */
#include "policies/common/statute.hpp"

#include "support/payroll.hpp"

namespace kavro::test {
namespace {

TEST(Statute, GivesTheValueInForceOnTheDay) {
    const struct {
        statute::Figure figure;
        const char* day;
        double value;
    } cases[] = {
        {statute::most_contribution_base_wages, "1990-06-30", 20},  // before the first value the table knows
        {statute::most_contribution_base_wages, "2003-01-28", 20},
        {statute::most_contribution_base_wages, "2003-01-29", 25},
        {statute::most_contribution_base_wages, "2024-04-30", 25},
        {statute::overall_a_year, "2022-12-31", 5'040},
        {statute::overall_a_year, "2023-01-01", 1'340},
        {statute::hours_of_a_month, "2016-04-30", 240},
    };
    // The message adds the figure's number and the day, since one figure fills several rows.
    for (const auto& c : cases) EXPECT_EQ(c.figure(date(c.day)), c.value) << c.figure.number << ' ' << c.day;
    EXPECT_EQ(statute::most_dependents(Day{}), 4);  // no day at all
}

}  // namespace
}  // namespace kavro::test
