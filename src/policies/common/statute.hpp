// The fixed figures of Colombian labour and tax law that the rules apply when a concept sets no figure of its own.
// Each says the year from which it holds, or, where that year is not certain, only that it is in force in 2024; a
// figure that the law replaced keeps its name with the year it held to.
// Counts of UVT are converted with the year's UVT; counts of minimum wages with the legal minimum wage.
#pragma once

namespace kavro::statute {

// Working time.

// Hours of a month: 30 days of 8 hours, the month of the 48-hour week. The law shortens the week step by step from
// July 2023; the rules keep 240.
inline constexpr double hours_of_a_month = 240;

// Pay and contributions.

// The share of an integral salary that stands for the benefits and is not salary, in percent, from 1991.
inline constexpr double integral_prestational_factor = 30;

// The highest contribution base, in minimum wages, from 2003.
inline constexpr double most_contribution_base_wages = 25;

// What the employee pays of a contribution on his pay: 4 % to health and 4 % to pension, in force in 2024.
inline constexpr double employee_health_and_pension_share = 0.08;

// The transport allowance is paid to those who earn up to so many minimum wages, in force in 2024.
inline constexpr double transport_allowance_wages = 2;

// Pay that is not salary enters the contribution base in what exceeds this share of the whole pay, from 2010.
inline constexpr double non_salary_share = 0.4;

// Withholding on labour income, in UVT.

// The exempt labour income: up to 240 UVT a month from 2013 to 2022, 790 UVT a year from 2023.
inline constexpr double exempt_a_month_to_2022 = 240;
inline constexpr double exempt_a_year = 790;

// Deductions and exempt income together: up to 40 % of the income, and up to 5,040 UVT a year from 2017 to 2022,
// 1,340 UVT a year from 2023.
inline constexpr double overall_percentage = 40;
inline constexpr double overall_a_year_to_2022 = 5040;
inline constexpr double overall_a_year = 1340;

// Savings for a pension or a house: up to 3,800 UVT a year, or 317 a month, from 2017.
inline constexpr double savings_a_year = 3800;
inline constexpr double savings_a_month = 317;

// Voluntary contributions to the mandatory pension fund: up to 25 % of the income and 2,500 UVT a year, from 2017.
inline constexpr double pension_contributions_percentage = 25;
inline constexpr double pension_contributions_a_year = 2500;

// The interest of a home loan: up to 100 UVT a month, in force in 2024. The rules take the same for a student loan.
inline constexpr double loan_interest_a_month = 100;

// Prepaid health: up to 16 UVT a month, from 2013.
inline constexpr double prepaid_health_a_month = 16;

// Dependents: 10 % of the gross income up to 32 UVT a month from 2013 to 2022; from 2023, 72 UVT a month for each of
// at most four.
inline constexpr double dependents_share_to_2022 = 0.1;
inline constexpr double dependents_a_month_to_2022 = 32;
inline constexpr double one_dependent_a_month = 72;
inline constexpr double most_dependents = 4;

// Food tickets are free of tax up to 41 UVT a month, for a salary of up to 310 UVT, from 2017.
inline constexpr double food_tickets_a_month = 41;
inline constexpr double food_tickets_salary = 310;

}  // namespace kavro::statute
