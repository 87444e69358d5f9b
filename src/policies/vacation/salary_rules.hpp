// The salaries at which vacations and bonuses are valued, other than the average.
#pragma once

#include "shared/routine.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro::vacation {

// The current salary of a day and of a month. Neither has the working-day factor.
double daily_salary(const Context& ctx);
double monthly_salary(const Context& ctx);

double hours_of_a_period(const Context& ctx);

// The monthly salary of a salary row, whose own is that of a period.
double monthly_salary_of(const Context& ctx, const HslRow& row);

// Whether the monthly salary for the employee's working day is within the key TopeSalarial. No key is no cap.
bool tope_salarial(const Routine& policy);

// Whether the trace shows an integral salary before it is raised, as well as after.
enum class TracePlainSalary { no, yes };

// The current hourly salary. With the key Fact_Pres "S" an integral one is raised by its prestational factor.
double hourly_salary_with_benefits(const Routine& policy, TracePlainSalary trace_plain);

// FACTSALNum over FACTSALDem, both in hundredths. Left blank they pay 14 salaries in 12 months.
struct SalaryScale {
    double numerator;
    double denominator;

    double of(double salary) const { return numerator / denominator * salary; }
};
SalaryScale salary_scale(const Keys& keys);

// The hourly share of a grouping's pay in the days up to the period's first. Calendar "J" divides by one day more.
// A recent hire keeps the full divisor.
double variable_hourly_pay(Context& ctx, std::string_view grouping, double days, std::string_view calendar);

// The salary row in force on a day; before the first, the one that EMP names. Without that either, an empty row.
const HslRow& salary_row_in_force(Context& ctx, Day day);

// How the salary of a job is found among its OSA rows.
enum class JobSalaryBy {
    job_index,      // by union relation only when the job says that its salaries differ so
    union_relation  // always by union relation
};

// The hourly salary of the best-paid job that the employee covered before his leave day. It is his own rate when that
// is higher, or when all his replacements together fall short of the minimum days.
double replacement_rate(Context& ctx, double own_rate, double minimum_days, JobSalaryBy lookup);

// The employee's named variable N_Var_Trab, a monthly amount, for each hour. 0 unless the key of that name is set.
double worker_variable_per_hour(const Routine& policy);

// A key that is kept as a whole number, rounded rather than cut.
inline int rounded_key(const Keys& keys, Key key) { return whole(round_to(keys.number(key), 1)); }

}  // namespace kavro::vacation
