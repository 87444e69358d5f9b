/*
 * Gives each TestDatabase its tables, created and empty. In memory that is a new SQLite database
 * every time. On a server, the constructor takes a spare schema before it creates one, and the
 * destructor returns its schema to the spares if make_empty succeeds. The list of spares has no
 * lock, so tests in one process must not create or destroy these objects concurrently.
 */
#include "support/test_database.hpp"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/schema.hpp"
#include "shared/tables/tables.hpp"

namespace kavro::test {
namespace {

const char* server() { return std::getenv("KAVRO_TEST_SERVER"); }

// Creating the tables on a server is slow, so a schema that a test has finished with is emptied for the next.
std::vector<std::unique_ptr<Database>>& spare_schemas() {
    static auto& spare = *new std::vector<std::unique_ptr<Database>>;  // outlives the ODBC driver's own shut-down
    return spare;
}

std::unique_ptr<Database> new_database() {
    static int schemas = 0;
    auto db = server() != nullptr ? std::make_unique<Database>(connect(server(), Opening::create_if_missing))
                                  : std::make_unique<Database>(std::make_unique<BatchingConnection>(
                                      connect(":memory:", Opening::create_if_missing)));
    if (server() != nullptr) {
        // The process id separates test programs that share a server, and the counter the schemas
        // of one program: test_812_1, then test_812_2.
        const std::string schema = joined("test_", getpid(), '_', ++schemas);
        db->execute_script(joined("CREATE SCHEMA ", schema, "; SET search_path TO ", schema));
    }
    create_tables(*db);
    return db;
}

// False when the test has changed the tables themselves.
bool make_empty(Database& db) try {
    // Deleting rows would leave a trigger in place to act on the next test, so such a schema is
    // not reused.
    if (db.value<int>("SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = current_schema()") > 0)
        return false;
    for (const Table* table : all_tables()) db.execute(joined("DELETE FROM ", table->name()));
    // Deleting rows does not rewind sequences. With false, setval makes the next number 1 itself,
    // not 2; SUM folds the calls into a single row.
    db.value<int>(
        "SELECT SUM(setval(oid, 1, false)) FROM pg_class WHERE relkind = 'S' AND relnamespace = "
        "current_schema()::regnamespace");
    return true;
} catch (const Failure&) {
    return false;
}

}  // namespace

TestDatabase::TestDatabase() {
    if (spare_schemas().empty()) {
        db_ = new_database();
    } else {
        db_ = std::move(spare_schemas().back());
        spare_schemas().pop_back();
    }
}

TestDatabase::~TestDatabase() {
    if (is_on_server() && make_empty(*db_)) spare_schemas().push_back(std::move(db_));
}

bool TestDatabase::is_on_server() { return server() != nullptr; }

}  // namespace kavro::test
