#include "policies/common/statute.hpp"

#include <compare>
#include <iterator>
#include <string_view>

namespace kavro::statute {
namespace {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;

    constexpr auto operator<=>(const Date&) const = default;
};

// A value of a figure and the day from which it holds, with the rule of law it comes from. A rule that says only
// "from" a year holds from its 1 January; where not even the year is certain, the row is dated 1 January of a year in
// which the value is known to hold, and its rule says "in force in" that year. The first row of a figure stands for
// the days before it too, so its date changes no amount.
struct Value {
    Figure figure;
    Date from;
    double value;
    std::string_view rule;
};

// The rows of a figure follow each other in order of date.
constexpr Value values[] = {
    // Ley 2101 de 2021 shortens the week from July 2023; the rules keep its earlier 48 hours.
    {hours_of_a_month, {2024, 1, 1}, 240, "Código Sustantivo del Trabajo, art. 161, before Ley 2101 de 2021"},

    {integral_prestational_factor, {1991, 1, 1}, 30, "Código Sustantivo del Trabajo, art. 132; from 1991"},
    {most_contribution_base_wages, {1994, 4, 1}, 20, "Ley 100 de 1993, art. 18, from 1 April 1994 (art. 151)"},
    {most_contribution_base_wages, {2003, 1, 29}, 25, "Ley 100 de 1993, art. 18, as Ley 797 de 2003 wrote it"},
    {employee_health_and_pension_share, {2024, 1, 1}, 0.08, "Ley 100 de 1993, arts. 20 and 204; in force in 2024"},
    {transport_allowance_wages, {2024, 1, 1}, 2, "the yearly decree of the transport allowance; in force in 2024"},
    {non_salary_share, {2010, 7, 12}, 0.4, "Ley 1393 de 2010, art. 30"},

    {exempt_a_month, {2022, 1, 1}, 240, "Estatuto Tributario, art. 206, num. 10; in force in 2022"},
    {exempt_a_year, {2023, 1, 1}, 790, "Estatuto Tributario, art. 206, num. 10, as Ley 2277 de 2022 wrote it"},
    {overall_percentage, {2017, 1, 1}, 40, "Estatuto Tributario, art. 336, as Ley 1819 de 2016 wrote it"},
    {overall_a_year, {2017, 1, 1}, 5040, "Estatuto Tributario, art. 336, as Ley 1819 de 2016 wrote it"},
    {overall_a_year, {2023, 1, 1}, 1340, "Estatuto Tributario, art. 336, as Ley 2277 de 2022 wrote it"},
    {savings_a_year, {2024, 1, 1}, 3800, "Estatuto Tributario, arts. 126-1 and 126-4; in force in 2024"},
    {savings_a_month, {2024, 1, 1}, 317, "Estatuto Tributario, arts. 126-1 and 126-4; in force in 2024"},
    {pension_contributions_percentage, {2024, 1, 1}, 25, "Estatuto Tributario, art. 55; in force in 2024"},
    {pension_contributions_a_year, {2024, 1, 1}, 2500, "Estatuto Tributario, art. 55; in force in 2024"},
    {loan_interest_a_month, {2024, 1, 1}, 100, "Estatuto Tributario, arts. 119 and 387; in force in 2024"},
    {prepaid_health_a_month, {2024, 1, 1}, 16, "Estatuto Tributario, art. 387; in force in 2024"},
    {dependents_share, {2013, 1, 1}, 0.1, "Estatuto Tributario, art. 387, as Ley 1607 de 2012 wrote it"},
    {dependents_a_month, {2013, 1, 1}, 32, "Estatuto Tributario, art. 387, as Ley 1607 de 2012 wrote it"},
    {one_dependent_a_month, {2023, 1, 1}, 72, "Estatuto Tributario, art. 336, as Ley 2277 de 2022 wrote it"},
    {most_dependents, {2023, 1, 1}, 4, "Estatuto Tributario, art. 336, as Ley 2277 de 2022 wrote it"},
    {food_tickets_a_month, {2024, 1, 1}, 41, "Estatuto Tributario, art. 387-1; in force in 2024"},
    {food_tickets_salary, {2024, 1, 1}, 310, "Estatuto Tributario, art. 387-1; in force in 2024"},
};

constexpr bool is_well_kept() {
    for (auto at = std::begin(values); at != std::end(values); ++at) {
        if (at->rule.empty() || at->figure.number < 0 || at->figure.number >= figures) return false;
        for (auto later = at + 1; later != std::end(values); ++later) {
            if (later->figure.number == at->figure.number && later->from <= at->from) return false;
        }
    }
    for (int figure = 0; figure < figures; ++figure) {
        bool known = false;
        for (const Value& value : values) known = known || value.figure.number == figure;
        if (!known) return false;
    }
    return true;
}
static_assert(is_well_kept(), "every figure has a value, each value a rule, and a figure's values go by date");

}  // namespace

double Figure::operator()(Day day) const {
    const Date date{day.year(), day.month(), day.day()};
    const Value* found = nullptr;
    for (const Value& value : values) {
        if (value.figure.number == number && (found == nullptr || value.from <= date)) found = &value;
    }
    return found->value;
}

}  // namespace kavro::statute
