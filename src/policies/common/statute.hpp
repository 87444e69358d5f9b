// The figures of Colombian labour and tax law that the rules apply when a concept sets no figure of its own.
// A figure is dated: each of its values holds from the day the law put it in force until the next, and a rule reads
// the value in force on the day that it looks at, so that a payroll of an earlier year pays that year's figures.
// statute.cpp holds the values, each with the rule of law it comes from.
// Counts of UVT are converted with the year's UVT; counts of minimum wages with the legal minimum wage.
#pragma once

#include "runtime/day.hpp"

namespace kavro::statute {

// A figure of the law: `statute::hours_of_a_month(day)` is its value in force on that day. A day before its first
// known value takes that value, since the law's earlier figures are not kept.
struct Figure {
    int number;  // its place in statute.cpp

    double operator()(Day day) const;
};

// Working time.

// 30 days of 8 hours, which the rules keep while the law shortens the week.
inline constexpr Figure hours_of_a_month{0};

// Pay and contributions.

inline constexpr Figure integral_prestational_factor{1};  // the percent of an integral salary that is not salary
inline constexpr Figure most_contribution_base_wages{2};  // the highest contribution base, in minimum wages
// What the employee pays to health and pension on his pay, as a fraction.
inline constexpr Figure employee_health_and_pension_share{3};
// The transport allowance is paid to those who earn up to so many minimum wages.
inline constexpr Figure transport_allowance_wages{4};
// Pay that is not salary enters the contribution base in what exceeds this share of the whole pay.
inline constexpr Figure non_salary_share{5};

// Withholding on labour income, in UVT.

inline constexpr Figure exempt_a_month{6};  // the exempt labour income by the rules of 2022 and before
inline constexpr Figure exempt_a_year{7};   // the exempt labour income from 2023
// Deductions and exempt income together: up to a percent of the income and a cap a year.
inline constexpr Figure overall_percentage{8};
inline constexpr Figure overall_a_year{9};
// Savings for a pension or a house, a year, and by the month as the rules round it.
inline constexpr Figure savings_a_year{10};
inline constexpr Figure savings_a_month{11};
// Voluntary contributions to the mandatory pension fund: up to a percent of the income and a cap a year.
inline constexpr Figure pension_contributions_percentage{12};
inline constexpr Figure pension_contributions_a_year{13};
// The interest of a home loan. The rules take the same for a student loan.
inline constexpr Figure loan_interest_a_month{14};
inline constexpr Figure prepaid_health_a_month{15};
// Dependents by the earlier rule: a share of the gross income, up to a cap.
inline constexpr Figure dependents_share{16};
inline constexpr Figure dependents_a_month{17};
// Dependents from 2023: so much for each, of at most so many.
inline constexpr Figure one_dependent_a_month{18};
inline constexpr Figure most_dependents{19};
// Food tickets are free of tax up to a cap a month, for a salary of up to so many UVT.
inline constexpr Figure food_tickets_a_month{20};
inline constexpr Figure food_tickets_salary{21};

inline constexpr int figures = 22;

}  // namespace kavro::statute
