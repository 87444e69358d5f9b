// Worker groupings (OGR) restrict a concept to a list of employees.
#pragma once

#include <string_view>

#include "shared/context.hpp"
#include "shared/tables/declarations.hpp"

namespace kavro {

// The employee's first row in a grouping, or null.
const OgrRow* worker_grouping_row(Context& ctx, std::string_view grouping);

// Whether the concept names a grouping in which the employee has the concept's datum.
bool in_worker_grouping(Context& ctx);

}  // namespace kavro
