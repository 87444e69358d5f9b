#pragma once

#include "runtime/sql/database.hpp"

namespace kavro::test {

// A payroll database with every table and no row, which lasts as long as this object.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    Database& get() { return db_; }

private:
    Database db_;
};

}  // namespace kavro::test
