// Every table of the payroll database.

#pragma once

#include <span>

#include "shared/tables/agreements.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/loans.hpp"
#include "shared/tables/logs.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/parameters.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/salaries.hpp"
#include "shared/tables/social_security.hpp"
#include "shared/tables/structure.hpp"
#include "shared/tables/system_record.hpp"
#include "shared/tables/withholding.hpp"

namespace kavro {

// All the tables, in order of name.
std::span<const Table* const> all_tables();

}  // namespace kavro
