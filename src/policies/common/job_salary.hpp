// The salary table of the jobs (OSA).
#pragma once

#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro {

// A job has one row, or one for each union relation. This is the employee's, the oldest of several; null without one.
const OsaRow* job_salary_row(Context& ctx, std::string_view job);

}  // namespace kavro
