#pragma once

#include <string>

#include "runtime/sql/database.hpp"

namespace kavro::bench {

// Creates the sample company with its active employees copied up to a number. Each has a whole payslip in April 2024
// (overtime, a commission and a loan besides what the sample gives him) and a year of paid history.
void create_large_company(Database& db, int employees);

// The table's columns but its consecutive key, separated by commas.
std::string column_list(const Table& table);

}  // namespace kavro::bench
