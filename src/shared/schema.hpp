#pragma once

#include <string_view>

#include "runtime/sql/database.hpp"

namespace kavro {

// Creates every table and runs a script on them, all or nothing. Fails when one of the tables exists already.
void create_tables(Database& db, std::string_view script = {});

// Fails unless the database holds a payroll.
void check_is_payroll(Database& db);

}  // namespace kavro
