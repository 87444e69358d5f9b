#pragma once

#include <memory>

#include "runtime/sql/database.hpp"

namespace kavro::test {

// A payroll database with every table and no row, which lasts as long as this object. It is in memory, or a schema of
// the PostgreSQL server that KAVRO_TEST_SERVER names.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    Database& get() { return *db_; }

    // For the few tests that need what only SQLite does.
    static bool is_on_server();

private:
    std::unique_ptr<Database> db_;
};

}  // namespace kavro::test
