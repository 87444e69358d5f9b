// What the run shows and asks of the person at the host.
#pragma once

#include <string_view>

#include "shared/context.hpp"

namespace kavro::run {

void show_stage(Context& ctx, std::string_view text);   // in place of the employee's name
void show_status(Context& ctx, std::string_view text);  // in place of the concept's

// A cycle starts with nobody counted, and each of its passes adds its employees to those to process.
void restart_count(Context& ctx);
void expect_employees(Context& ctx, std::size_t count);

// The current employee has been through the continuation check; and then through the route.
void count_checked(Context& ctx);
void count_liquidated(Context& ctx);

// Hundredths of a second between two times of day, across midnight too.
int time_between(int start, int end);

// The names by which a host tells the questions apart. The interface gives them to hosts, and checks that they agree.
namespace question_names {
inline constexpr std::string_view pending_sendings = "pending_sendings";            // modules that have not sent
inline constexpr std::string_view replace_results = "replace_results";              // delete the period's and go on
inline constexpr std::string_view rerun_without_results = "rerun_without_results";  // of an employee who has none
}  // namespace question_names

// A question that OK answers. The web host has nobody to ask, and goes on.
struct Question {
    std::string_view name;  // by which a host tells the questions apart
    std::string_view caption;
    std::string_view text;
    std::string_view web_line;  // traced in its place under the web host
    std::string_view refusal;   // the run's closing text when the answer is No
};

// Comes back only when the run is to go on.
void confirm(Context& ctx, const Tracer& trace, const Question& question);

// The same, of replacing the earlier results of so many employees, whom the run pays again: the question names how
// many, and how many more it clears and does not pay again.
void confirm_replacing(Context& ctx, const Tracer& trace, Question question, long employees, long not_paid_again = 0);

// PROCEDURERETURN's line: the last of a run that did not fail.
void trace_return(const Context& ctx, const Tracer& trace);

}  // namespace kavro::run
