// A liquidation run, as a host sees it: prepare a period, set the host variables, and call o_lqd.
#pragma once

#include <string>
#include <string_view>

#include "shared/context.hpp"

namespace kavro::run {

// Does what a host does before a run: takes the period's dates from the calendar, positions the payroll's rows and
// queues the concepts. It leaves the other host variables alone. Throws a Failure when the calendar lacks the period.
void prepare_period(Context& ctx, const PeriodKey& period);

// A run whose commit failed may yet be stored: `untold` says that it cannot be known.
enum class Ending { done, declined, failed, untold };

struct Outcome {
    Ending ending = Ending::done;
    std::string error{};             // one line, when it failed or its outcome is untold
    std::string trace_not_stored{};  // why the run's trace could not be written, however the run ended
};

// O_LQD: liquidates the prepared period, all or nothing. The selection is three fields of 20 characters: a
// classification (blank for everyone) and the two ends of its range.
Outcome o_lqd(Context& ctx, std::string_view selection);

}  // namespace kavro::run
