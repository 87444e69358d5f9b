// Counting days of service, of vacation and of absence, on the real calendar or on the 30-day one.
#pragma once

#include <functional>
#include <vector>

#include "shared/routine.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vacation {

enum class Calendar { real, commercial };

constexpr Calendar commercial_if(bool commercial) { return commercial ? Calendar::commercial : Calendar::real; }

constexpr int days_of_a_year(Calendar calendar) { return calendar == Calendar::commercial ? 360 : 365; }

// The key TipCld, or the payroll's calendar when it is blank. "C" is the commercial one.
Text<1> tipcld(const Routine& policy);

// From one day to another, with no day added: 1 to 30 April is 29.
int days_between(Day from, Day to, Calendar calendar);

// With both ends included: 1 to 30 April is 30. The rule says how the commercial calendar reads the last day.
int days_served(Day from, Day to, Calendar calendar, MonthEnd end = MonthEnd::as_dated);

// A plain move back: 360 commercial days before 1 April is 1 April. A negative number moves forward.
Day days_before(Day day, int days, Calendar calendar);

// The real day that a number of days leads back to. A part of a day goes back a whole one.
Day days_before(Day day, double days);

// A date's month and day in another year; 29 February of a common year is 1 March. No date has no anniversary.
Day anniversary(Day day, int year);

// The last day of the month before a day's. The commercial calendar has no 31st.
Day end_of_previous_month(Day day, Calendar calendar);

Span calendar_year(int year);

// The days being liquidated.
inline Span period_days(const Context& ctx) { return {ctx.glo.f_inicial, ctx.glo.f_final}; }

// From the leave day to the day before the return. A vacation that lacks either date has no days.
Span days_away(Day leaves, Day back);

// The days that bring a year's February to 30, for a vacation that holds its last day; else 0.
int february_days(Span away, int year);

// The employee's vacations, in order of year and number.
std::vector<std::reference_wrapper<const VacRow>> vacations_by_year(Context& ctx);

// The days of all his earlier employments, for seniority. Keys TipCldEMR and TodosEMR.
int earlier_service(const Routine& policy);

// What his earlier employments add to a bonus period.
struct EarlierEmployments {
    int days = 0;               // worked from the start of the period on
    bool held_cut_off = false;  // one of them, or the current one, held the cut-off day
};
EarlierEmployments earlier_employments(const Routine& policy, Day period_start, Day cut_off);

// The absence days that can shorten an average or a service time.
struct Absences {
    double total = 0;      // from the key Fi_Au to Ff_Au, which default to the ends of the window
    double last_year = 0;  // in the averaging window
};

// Counts the absences that the keys TipAu and Agrup_Cpt_AU name; none without TipAu.
Absences review_absences(const Routine& policy, Span window);

}  // namespace kavro::vacation
