#include "support/test_database.hpp"

#include "runtime/sql/connection.hpp"
#include "shared/schema.hpp"

namespace kavro::test {

TestDatabase::TestDatabase() : db_{connect(":memory:", Opening::create_if_missing)} { create_tables(db_); }

TestDatabase::~TestDatabase() = default;

}  // namespace kavro::test
