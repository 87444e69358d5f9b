#pragma once

#include <memory>

#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"

namespace kavro::test {

// SQLite that takes the inserts of a transaction in batches of a few rows, as a server does, so that every test runs
// with rows waiting to be sent.
class BatchingConnection : public Connection {
public:
    static constexpr std::size_t rows_per_insert = 4;

    explicit BatchingConnection(std::unique_ptr<Connection> sqlite)
        : sqlite_{std::move(sqlite)}, dialect_{sqlite_->dialect()} {
        dialect_.rows_per_insert = rows_per_insert;
    }

    const Dialect& dialect() const override { return dialect_; }
    std::unique_ptr<Statement> prepare(const std::string& sql) override { return sqlite_->prepare(sql); }
    void begin() override { sqlite_->begin(); }
    void commit() override { sqlite_->commit(); }
    void rollback() noexcept override { sqlite_->rollback(); }
    void begin_reading(std::chrono::seconds limit) override { sqlite_->begin_reading(limit); }
    void end_reading() noexcept override { sqlite_->end_reading(); }

private:
    void cancel_statement() noexcept override {}  // a database in memory has no other program to wait for

    std::unique_ptr<Connection> sqlite_;
    Dialect dialect_;
};

// A payroll database with every table and no row, which lasts as long as this object. It is in memory, or a schema of
// the PostgreSQL server that KAVRO_TEST_SERVER names. In memory, it takes inserts in batches as the server does.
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
