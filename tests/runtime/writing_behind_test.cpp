// On SQLite the inserts of a transaction are made on a thread of the connection's own while the run goes on: every
// other statement still finds the file as if they had been made at once, a refusal is told as the insert's own, and a
// wait for the lock is told on the run's thread.

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/schema.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payroll_types.hpp"
#include "support/payroll.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using ::testing::HasSubstr;

constexpr int more_than_wait = 3000;  // inserts: more than wait for the thread at once

std::vector<double> values_in_order(Database& db) {
    std::vector<double> values;
    for (const auto& [value] : db.query<double>("SELECT VALOR FROM MLQ ORDER BY CNSMLQ")) values.push_back(value);
    return values;
}

TEST(WritingBehind, FindsEveryRowInsertedBeforeAStatementAndTellsARefusalAsTheInsertsOwn) {
    if (TestDatabase::is_on_server() || sqlite3_threadsafe() == 0)
        GTEST_SKIP() << "only SQLite makes its inserts on a thread of its own";
    Database db{connect(":memory:", Opening::create_if_missing)};
    create_tables(db);
    db.insert(TnmRow{.tipo_nom = "01"});
    std::string told;
    const auto tell = [&](const char* code) { return [&told, code](const Failure&) { told += code; }; };
    const auto refused_tnm = [](const SqlFailure& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("UNIQUE"));
        EXPECT_THAT(failure.statement(), HasSubstr("INSERT INTO TNM ("));
    };

    // The refusal is told by the next statement, whatever it is; the rows after the refused one are never made.
    {
        Transaction transaction{db};
        std::vector<double> inserted;
        for (int row = 0; row < more_than_wait; ++row) {
            db.insert(MlqRow{.empleado = "E1", .valor = row + 0.5});
            inserted.push_back(row + 0.5);
        }
        EXPECT_EQ(values_in_order(db), inserted);

        db.insert(TnmRow{.tipo_nom = "01"}, tell("01"));  // its key is taken
        db.insert(MlqRow{.empleado = "E2"}, tell("E2"));
        EXPECT_EQ(told, "");
        try {
            db.value<int>("SELECT COUNT(*) FROM MLQ");
            ADD_FAILURE() << "the refusal was not told";
        } catch (const SqlFailure& failure) {
            refused_tnm(failure);
        }
        EXPECT_EQ(std::exchange(told, ""), "01");
    }
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ"), 0);
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM TNM"), 1);

    // A row that binds a column more goes in a new insert, whose preparing tells the refusal as the earlier row's.
    {
        Transaction transaction{db};
        db.insert(TnmRow{.tipo_nom = "01"}, tell("01"));
        try {
            db.insert(MlqRow{.empleado = "E3", .turno = "A"}, tell("E3"));
            ADD_FAILURE() << "the refusal was not told";
        } catch (const SqlFailure& failure) {
            refused_tnm(failure);
        }
        EXPECT_EQ(std::exchange(told, ""), "01");
    }

    // A refusal made before the run fails for another reason is told as the rollback drops the rest. (The thread makes
    // the inserts once a few wait, and is given the time.)
    {
        Transaction transaction{db};
        db.insert(MlqRow{.empleado = "E6"});
        db.insert(TnmRow{.tipo_nom = "01"}, tell("01"));
        for (int row = 0; row < 100; ++row) db.insert(MlqRow{.empleado = "E6", .valor = row + 0.5});
        std::this_thread::sleep_for(std::chrono::milliseconds{300});
    }
    EXPECT_EQ(std::exchange(told, ""), "01");

    // The next transaction is the connection's as before, and a rollback makes none of what waited.
    {
        Transaction transaction{db};
        for (int row = 0; row < more_than_wait; ++row) db.insert(MlqRow{.empleado = "E4", .valor = row + 0.5});
    }
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ"), 0);
    Transaction transaction{db};
    db.insert(MlqRow{.empleado = "E5", .valor = 1});
    transaction.commit();
    EXPECT_EQ(values_in_order(db), std::vector<double>{1});
}

// An insert whose statement could not be prepared is prepared again with the next row, after the refusals of the
// rows before are told as their own.
TEST(WritingBehind, TellsAnEarlierRefusalAsItsOwnWhenAnInsertIsPreparedAgain) {
    if (TestDatabase::is_on_server() || sqlite3_threadsafe() == 0)
        GTEST_SKIP() << "only SQLite makes its inserts on a thread of its own";
    Database db{connect(":memory:", Opening::create_if_missing)};
    db.create(TnmRow::table());
    db.insert(TnmRow{.tipo_nom = "01"});
    Transaction transaction{db};
    std::string told;
    EXPECT_THROW(db.insert(MlqRow{.empleado = "E1"}, [&](const Failure&) { told += "no table;"; }), SqlFailure);
    db.create(MlqRow::table());
    db.insert(TnmRow{.tipo_nom = "01"}, [&](const Failure&) { told += "01;"; });  // its key is taken
    EXPECT_THROW(db.insert(MlqRow{.empleado = "E2"}, [&](const Failure&) { told += "E2;"; }), SqlFailure);
    EXPECT_EQ(told, "no table;01;");
}

// A receiver of a statement's rows that inserts keeps the connection in use: the insert is made there and then, not
// beside the statement that still steps through its rows.
TEST(WritingBehind, MakesAnInsertFromAReceiverOfRowsAtOnce) {
    if (TestDatabase::is_on_server() || sqlite3_threadsafe() == 0)
        GTEST_SKIP() << "only SQLite makes its inserts on a thread of its own";
    Database db{connect(":memory:", Opening::create_if_missing)};
    create_tables(db);
    Transaction transaction{db};
    for (int row = 0; row < more_than_wait; ++row) db.insert(MlqRow{.empleado = "E1", .valor = row + 0.5});
    int read = 0;
    db.for_each_row("SELECT VALOR FROM MLQ WHERE EMPLEADO = 'E1' ORDER BY CNSMLQ", {}, [&](ResultRow& row) {
        EXPECT_EQ(row.number(0), read + 0.5);
        db.insert(MlqRow{.empleado = "E2", .valor = row.number(0)});
        ++read;
    });
    EXPECT_EQ(read, more_than_wait);
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ WHERE EMPLEADO = 'E2'"), more_than_wait);

    std::string told;
    EXPECT_THROW(db.for_each_row("SELECT 1", {},
                                 [&](ResultRow&) {
                                     db.insert(TnmRow{.tipo_nom = "01"}, [&](const Failure&) { told += "01"; });
                                     db.insert(TnmRow{.tipo_nom = "01"}, [&](const Failure&) { told += "02"; });
                                 }),
                 SqlFailure);
    EXPECT_EQ(told, "02");
}

// Another program that reads the file keeps the inserts from spilling into it once they outgrow the cache: the wait is
// told on the run's own thread, and what the telling throws stops the run.
TEST(WritingBehind, TellsAWaitOfItsThreadOnTheRunsAndStopsAtWhatTheTellingThrows) {
    if (TestDatabase::is_on_server() || sqlite3_threadsafe() == 0)
        GTEST_SKIP() << "a lock of a file is only for SQLite";
    const std::string file = joined(std::filesystem::temp_directory_path().string(), "/kavro_behind_", getpid(), ".db");
    for (const char* suffix : {"", "-journal"}) std::filesystem::remove(file + suffix);
    {
        Database db{connect(file, Opening::create_if_missing)};
        db.create(MlqRow::table());
        db.execute_script("PRAGMA cache_size = 10");

        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM MLQ", nullptr, nullptr, nullptr), SQLITE_OK);

        struct Stopped {};
        const std::thread::id run = std::this_thread::get_id();
        std::vector<std::thread::id> told;
        db.waiting() = [&] {
            told.push_back(std::this_thread::get_id());
            if (told.size() == 3) throw Stopped{};
        };
        EXPECT_THROW(
            {
                Transaction transaction{db};
                for (int row = 0; row < 100'000; ++row) db.insert(MlqRow{.empleado = "E1", .valor = row + 0.5});
                transaction.commit();
            },
            Stopped);
        EXPECT_EQ(told, std::vector<std::thread::id>(3, run));

        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        db.waiting() = {};
        EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM MLQ"), 0);
    }
    for (const char* suffix : {"", "-journal"}) std::filesystem::remove(file + suffix);
}

}  // namespace
}  // namespace kavro::test
