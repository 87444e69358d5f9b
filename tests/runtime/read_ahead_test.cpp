// What is read ahead within a write transaction is read as the transaction itself would read it then: with its own
// writes, what others committed before, the connection's settings, its temporary tables, its locks and its cancels.

#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/movements.hpp"
#include "support/test_database.hpp"

namespace kavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::ThrowsMessage;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

std::string environment(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The test server's location, through ODBC or libpq; blank where the tests run on SQLite.
std::string server_location() { return environment("KAVRO_TEST_SERVER"); }

// Its libpq address, when the tests go through libpq.
std::string server_address() {
    const std::string server = server_location();
    return is_postgresql_address(server) ? server : "";
}

// Does what it holds when it goes out of scope, whatever the test did before.
template <class Work>
struct AtEnd {
    Work work;
    ~AtEnd() { work(); }
};

// A database of the test's own, which starts with no table: in memory, or a schema of the test server that is dropped
// when the test ends, which the connections that it makes search first.
class OwnDatabase {
public:
    OwnDatabase() {
        if (server_location().empty()) {
            db_ = std::make_unique<Database>(connect(":memory:", Opening::create_if_missing));
            return;
        }
        static int made = 0;
        schema_ = joined("read_ahead_", getpid(), '_', ++made);
        owner_ = std::make_unique<Database>(connect(server_location(), Opening::existing));
        owner_->execute_script(joined("CREATE SCHEMA ", schema_));
        db_ = another();
    }
    ~OwnDatabase() {
        db_.reset();
        if (owner_) try {
                owner_->execute_script(joined("DROP SCHEMA ", schema_, " CASCADE"));
            } catch (const Failure&) {
            }
    }
    OwnDatabase(const OwnDatabase&) = delete;
    OwnDatabase& operator=(const OwnDatabase&) = delete;

    Database& get() { return *db_; }
    const std::string& schema() const { return schema_; }

    // Another connection to the same schema of the server.
    std::unique_ptr<Database> another() const {
        auto db = std::make_unique<Database>(connect(server_location(), Opening::existing));
        db->execute_script(joined("SET search_path TO ", schema_));
        return db;
    }

private:
    std::string schema_;
    std::unique_ptr<Database> owner_;
    std::unique_ptr<Database> db_;
};

std::vector<int> numbers(Database& db, std::string_view sql) {
    std::vector<int> found;
    for (const auto& [number] : db.query<int>(sql)) found.push_back(number);
    return found;
}

// Reads ahead what `ask` asks, and then asks it: the answer is what was sent ahead, taken at no round trip of its own,
// or where reads ahead are gathered, in the one call that sends them. A server sends ahead only a select that it has
// run before, so the caller has asked it once already.
template <class Ask>
auto read_ahead_and_take(Database& db, Ask ask) {
    {
        const ReadingAhead ahead{db};
        ask();
    }
    const long trips = db.round_trips();
    auto answer = ask();
    if (db.reads_ahead()) {
        EXPECT_EQ(db.round_trips() - trips, db.gathers_reads_ahead() ? 1 : 0) << "what was read ahead was asked again";
    }
    return answer;
}

// Asks once what `read` asks, then in a transaction that writes a row of W reads it ahead and takes it, the same
// answer, and commits.
template <class Read>
auto read_ahead_in_a_commit(Database& db, Read read) {
    const auto asked = read();
    Transaction transaction{db};
    db.execute("INSERT INTO W VALUES (1)");
    auto answer = read_ahead_and_take(db, read);
    EXPECT_EQ(answer, asked);
    transaction.commit();
    return answer;
}

// Runs the work on a thread of its own within a time limit. Past it the test fails, and the database is cancelled so
// that the work ends; a work that goes on even then stops the program, rather than hold up the tests after it.
// The table W that a test writes, to begin writing, and a function of the server's own language that its reads call.
void make_written_table_and_function(Database& db, std::string_view signature, std::string_view body) {
    db.execute_script(joined("CREATE TABLE W (N INTEGER); CREATE FUNCTION ", signature,
                             " RETURNS INTEGER LANGUAGE plpgsql AS '", body, "'"));
}

template <class Work>
void within(seconds limit, Database& db, Work work) {
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "it did not end within " << limit.count() << " s";
        db.cancel();
        if (done.wait_for(seconds(10)) != std::future_status::ready) {
            std::fputs("it went on after a cancel, so the tests stop here\n", stderr);
            std::_Exit(1);
        }
        db.resume();
    }
    done.get();
}

// A read ahead within a transaction sees the transaction's own writes to the table that it reads: a row that waits in
// a batch, one that was sent, and rows that a statement inserted, changed or deleted.
TEST(ReadAhead, SeesTheTransactionsOwnWrites) {
    struct Case {
        const char* write;
        std::function<void(Database&)> run;
        std::vector<std::string> employees;
    };
    const Case cases[]{
        {"a row in a batch", [](Database& db) { db.insert(NvnRow{.empleado = "C"}); }, {"A", "B", "C"}},
        {"a row sent",
         [](Database& db) {
             db.insert(NvnRow{.empleado = "C"});
             EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM NVN"), 3);
         },
         {"A", "B", "C"}},
        {"an insert", [](Database& db) { db.execute("INSERT INTO NVN (EMPLEADO) VALUES ('C')"); }, {"A", "B", "C"}},
        {"an update",
         [](Database& db) { db.execute("UPDATE NVN SET EMPLEADO = 'Z' WHERE EMPLEADO = 'A'"); },
         {"B", "Z"}},
        {"a delete", [](Database& db) { db.execute("DELETE FROM NVN WHERE EMPLEADO = 'A'"); }, {"B"}},
        {"a delete asked for its rows, of which it has none",
         [](Database& db) { db.for_each_row("DELETE FROM NVN WHERE EMPLEADO = 'A'", {}, [](ResultRow& /*none*/) {}); },
         {"B"}},
    };
    for (const Case& each : cases) {
        TestDatabase test;
        Database& db = test.get();
        db.insert(NvnRow{.empleado = "A"});
        db.insert(NvnRow{.empleado = "B"});
        const auto employees = [&] {
            std::vector<std::string> found;
            for (const NvnRow& row : db.select<NvnRow>("WHERE VALOR >= ? ORDER BY EMPLEADO", 0.0))
                found.emplace_back(row.empleado.view());
            return found;
        };
        const Transaction transaction{db};
        EXPECT_THAT(employees(), ElementsAre("A", "B"));
        each.run(db);
        EXPECT_EQ(read_ahead_and_take(db, employees), each.employees) << each.write;
    }
}

// A temporary table that shadows another of the same name is what a read ahead reads.
TEST(ReadAhead, ReadsATemporaryTableThatShadowsAnother) {
    OwnDatabase own;
    Database& db = own.get();
    db.execute_script(
        "CREATE TABLE SHADOWED (N INTEGER); INSERT INTO SHADOWED VALUES (1);"
        "CREATE TEMPORARY TABLE SHADOWED (N INTEGER); INSERT INTO SHADOWED VALUES (2);"
        "CREATE TABLE W (N INTEGER)");
    const auto read = [&] { return numbers(db, "SELECT N FROM SHADOWED ORDER BY N"); };
    const Transaction transaction{db};
    db.execute("INSERT INTO W VALUES (1)");
    EXPECT_THAT(read(), ElementsAre(2));
    EXPECT_THAT(read_ahead_and_take(db, read), ElementsAre(2));
}

// A transaction that has written W and read T's one row, 1, after `settings`; then another connection adds 2, and
// `then(db, other, read)` goes on within the transaction.
template <class Then>
void after_another_adds_a_row(std::string_view settings, Then then) {
    OwnDatabase own;
    Database& db = own.get();
    db.execute_script(
        joined("CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1); CREATE TABLE W (N INTEGER);", settings));
    const std::unique_ptr<Database> other = own.another();
    const auto read = [&] { return numbers(db, "SELECT N FROM T ORDER BY N"); };
    const Transaction transaction{db};
    db.execute("INSERT INTO W VALUES (1)");
    EXPECT_THAT(read(), ElementsAre(1));
    other->execute("INSERT INTO T VALUES (2)");
    then(db, *other, read);
}

// A read ahead sees what another connection committed before it was sent, as each statement of the transaction does:
// at every read, not only the first.
TEST(ReadAhead, SeesWhatAnotherConnectionCommittedBefore) {
    if (server_location().empty()) GTEST_SKIP() << "for a PostgreSQL server";
    after_another_adds_a_row("", [](Database& db, Database& other, const auto& read) {
        EXPECT_THAT(read_ahead_and_take(db, read), ElementsAre(1, 2));
        other.execute("DELETE FROM T WHERE N = 1");
        EXPECT_THAT(read_ahead_and_take(db, read), ElementsAre(2));
    });
}

// Where the transaction reads what was committed when it began, so does a read ahead: not what another committed since.
TEST(ReadAhead, ReadsWhatATransactionOfOneSnapshotSees) {
    if (server_location().empty()) GTEST_SKIP() << "for a PostgreSQL server";
    after_another_adds_a_row(
        "SET default_transaction_isolation TO 'repeatable read'",
        [](Database& db, Database&, const auto& read) { EXPECT_THAT(read_ahead_and_take(db, read), ElementsAre(1)); });
}

// A read ahead is read as the connection's settings say: in the schemas of its search path, whether that was set
// before the transaction or within it, and with the rights of the role that it has set, which may refuse the read, and
// with its own again once it has reset the role.
TEST(ReadAhead, ReadsWithTheConnectionsSettings) {
    if (server_location().empty()) GTEST_SKIP() << "for a PostgreSQL server";
    OwnDatabase own;
    Database& db = own.get();
    const std::string other = joined(own.schema(), "_other");
    const std::string role = joined(own.schema(), "_reader");
    db.execute_script(joined("CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1), (2);",
                             "CREATE TABLE U (N INTEGER); CREATE TABLE W (N INTEGER);",  //
                             "CREATE SCHEMA ", other, "; CREATE TABLE ", other, ".T (N INTEGER);", "INSERT INTO ",
                             other, ".T VALUES (30);",  //
                             "CREATE ROLE ", role, "; GRANT USAGE ON SCHEMA ", own.schema(), " TO ", role,
                             "; GRANT SELECT ON T TO ", role, "; GRANT INSERT ON W TO ", role));
    const AtEnd dropped{[&] {
        try {
            db.execute_script(
                joined("RESET ROLE; DROP SCHEMA ", other, " CASCADE; DROP OWNED BY ", role, "; DROP ROLE ", role));
        } catch (const Failure&) {
        }
    }};
    const auto read = [&] { return numbers(db, "SELECT N FROM T ORDER BY N"); };
    const auto unreadable = [&] { return numbers(db, "SELECT N FROM U"); };
    EXPECT_THAT(unreadable(), IsEmpty());
    {
        const Transaction transaction{db};
        db.execute("INSERT INTO W VALUES (1)");
        EXPECT_THAT(read(), ElementsAre(1, 2));
        EXPECT_THAT(read_ahead_and_take(db, read), ElementsAre(1, 2));
        db.execute(joined("SET search_path TO ", other));
        EXPECT_THAT(read_ahead_and_take(db, read), ElementsAre(30));
    }
    db.execute(joined("SET ROLE ", role));
    {
        const Transaction transaction{db};
        db.execute("INSERT INTO W VALUES (2)");
        EXPECT_THAT(read_ahead_and_take(db, read), ElementsAre(1, 2));
        {
            const ReadingAhead ahead{db};
            unreadable();
        }
        EXPECT_THAT(unreadable, ThrowsMessage<SqlFailure>(HasSubstr("permission denied")));
    }
    db.execute("RESET ROLE");
    const Transaction transaction{db};
    db.execute("INSERT INTO W VALUES (3)");
    EXPECT_THAT(read_ahead_and_take(db, unreadable), IsEmpty());
}

// The address of a libpq server for another user.
std::string address_as(std::string_view address, std::string_view user, std::string_view password) {
    const std::size_t start = address.find("://") + 3;
    const std::string_view rest = address.substr(start);
    const std::size_t at = rest.find('@');
    const std::size_t host = at == std::string_view::npos || at > rest.find('/') ? 0 : at + 1;
    return joined(address.substr(0, start), user, ':', password, '@', rest.substr(host));
}

std::string new_password() {
    std::random_device random;
    std::string password;
    for (int digit = 0; digit < 24; ++digit) password += "0123456789abcdef"[random() % 16];
    return password;
}

// A user whom the server allows one connection alone writes with reads ahead as any other.
TEST(ReadAhead, WorksForAUserAllowedOneConnection) {
    const std::string server = environment("KAVRO_TEST_POSTGRESQL");
    if (server.empty() || server_address().empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    Database owner{connect(server, Opening::existing)};
    if (owner.value<int>("SELECT CASE WHEN rolsuper OR rolcreaterole THEN 1 ELSE 0 END FROM pg_roles "
                         "WHERE rolname = current_user")
        == 0)
        GTEST_SKIP() << "for a user who may make others";
    const std::string user = joined("read_ahead_", getpid(), "_alone");
    const std::string password = new_password();
    owner.execute_script(joined("CREATE ROLE ", user, " LOGIN NOSUPERUSER CONNECTION LIMIT 1 PASSWORD '", password,
                                "'; CREATE SCHEMA ", user, " AUTHORIZATION ", user));
    const AtEnd dropped{[&] {
        try {
            owner.execute_script(joined("DROP SCHEMA ", user, " CASCADE; DROP ROLE ", user));
        } catch (const Failure&) {
        }
    }};
    const std::string address = address_as(server, user, password);
    Database db{connect(address, Opening::existing)};
    EXPECT_THROW(connect(address, Opening::existing), Failure);  // the one connection is this
    db.execute_script(
        joined("SET search_path TO ", user,
               "; CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1), (2); CREATE TABLE W (N INTEGER)"));
    const auto read = [&] { return numbers(db, "SELECT N FROM T ORDER BY N"); };
    EXPECT_THAT(read_ahead_in_a_commit(db, read), ElementsAre(1, 2));
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM W"), 1);
}

// A table of numbered rows of some 270 bytes, some 16 MB in all: more than a connection holds unread. And W.
constexpr long large_table_rows = 60'000;

void make_large_table(Database& db, std::string_view name) {
    db.execute_script(joined("CREATE TABLE ", name, " (N INTEGER, PAD VARCHAR(300)); INSERT INTO ", name,
                             " SELECT N, REPEAT('x', 250) FROM generate_series(1, ", large_table_rows,
                             ") AS N; CREATE TABLE W (N INTEGER)"));
}

// How many of its rows come whole, each in the order of its number.
long rows_read_whole_in_order(Database& db, std::string_view name) {
    long read = 0;
    db.for_each_row(joined("SELECT N, PAD FROM ", name, " ORDER BY N"), {}, [&](ResultRow& row) {
        read += row.number(0) == static_cast<double>(read + 1) && row.text(1).size() == 250 ? 1 : 0;
    });
    return read;
}

// A large table of a database of its own, read whole, and another connection to watch the server that reads it.
struct WatchedLargeTable {
    explicit WatchedLargeTable(std::string_view table) : name{table} { make_large_table(db, name); }

    long read() { return rows_read_whole_in_order(db, name); }

    // Whether, within the time given, the server that reads the table comes to a state (a condition on
    // `pg_stat_activity`); `meanwhile` runs between the watcher's looks.
    bool server_comes_to(
        std::string_view state, Clock::duration within, const std::function<void()>& meanwhile = [] {}) {
        const std::string sql = joined("SELECT COUNT(*) FROM pg_stat_activity WHERE ", state,
                                       " AND query LIKE 'SELECT N, PAD FROM ", name, "%'");
        for (const Clock::time_point until = Clock::now() + within; Clock::now() < until;) {
            if (watcher->value<int>(sql) > 0) return true;
            meanwhile();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    OwnDatabase own;
    Database& db = own.get();
    std::string name;
    std::unique_ptr<Database> watcher = own.another();
};

// A statement that takes a table for itself alone, after a read ahead of that table larger than the connection holds
// unread, neither waits for ever nor fails.
TEST(ReadAhead, TakesATableAloneAfterALargeReadAheadOfIt) {
    if (server_location().empty()) GTEST_SKIP() << "for a PostgreSQL server";
    WatchedLargeTable big{"BIG"};
    Database& db = big.db;
    const auto read = [&] { return big.read(); };
    for (const char* const alone :
         {"ALTER TABLE BIG ADD COLUMN EXTRA INTEGER", "LOCK TABLE BIG IN ACCESS EXCLUSIVE MODE"}) {
        within(seconds(30), db, [&] {
            const Transaction transaction{db};
            db.execute("INSERT INTO W VALUES (1)");
            EXPECT_EQ(read(), large_table_rows);
            {
                const ReadingAhead ahead{db};
                read();
            }
            if (db.reads_ahead() && !db.gathers_reads_ahead()) {
                EXPECT_TRUE(big.server_comes_to("wait_event = 'ClientWrite'", seconds(5)))
                    << "the answer is too small to fill the connection";
            }
            db.execute(alone);
            EXPECT_EQ(read(), large_table_rows) << alone;
        });
    }
}

// What the server has answered of a read ahead beside is read off as the run goes, without waiting for the rest: a
// server whose answer is more than the connection holds unread is not kept waiting for the client to take it, and the
// answer is then taken whole, at no round trip of its own.
TEST(ReadAhead, ReadsOffAnAnswerAsItComesSoThatTheServerGoesOn) {
    if (server_address().empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    WatchedLargeTable sent{"SENT_BESIDE"};
    Database& db = sent.db;
    const auto read = [&] { return sent.read(); };
    // Whether the server has sent its whole answer, or still waits for the client to take the rest.
    const auto until_server_is = [&](std::string_view state, const std::function<void()>& meanwhile) {
        return sent.server_comes_to(state, seconds(10), meanwhile);
    };
    EXPECT_EQ(read(), large_table_rows);
    within(seconds(60), db, [&] {
        const Transaction transaction{db};
        db.execute("INSERT INTO W VALUES (1)");
        {
            const ReadingAhead ahead{db};
            read();
        }
        ASSERT_TRUE(db.reads_ahead_beside());
        EXPECT_TRUE(until_server_is("wait_event = 'ClientWrite'", [] {}))
            << "the answer is too small to fill the connection";
        EXPECT_TRUE(until_server_is("state = 'idle'", [&] { db.take_in_answers(); }))
            << "the server still waits for the client";
        const long trips = db.round_trips();
        EXPECT_EQ(read(), large_table_rows);
        EXPECT_EQ(db.round_trips(), trips);
    });
}

// Answers sent ahead beside and read off in part hand every row, in order, however they are taken: one whose rows
// had begun to come, one refused, and one read off whole. The refusal fails its own take alone, and the transaction
// goes on.
TEST(ReadAhead, TakesAnswersReadOffInPartWithEveryRowOrTheirRefusal) {
    if (server_address().empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    OwnDatabase own;
    Database& db = own.get();
    make_written_table_and_function(db, "PAUSED(N INTEGER, WHERE_N INTEGER)",
                                    "BEGIN IF $1 = $2 THEN PERFORM pg_sleep(0.6); END IF; RETURN $1; END");
    const auto numbers_to = [&](std::string_view sql, long last) {
        std::vector<long> numbers;
        db.for_each_row(sql, SqlValues{SqlValue{last}},
                        [&](ResultRow& row) { numbers.push_back(static_cast<long>(row.number(0))); });
        return numbers;
    };
    const auto paused = [&] {  // half of it comes at once, and the rest after a pause
        return numbers_to("SELECT PAUSED(N, 3000), REPEAT('x', 100) FROM generate_series(1, ?) AS N", 6000);
    };
    const auto refused = [&](long last) {
        return numbers_to("SELECT N, 100 / (1500 - N) FROM generate_series(1, ?) AS N", last);
    };
    const auto small = [&] { return numbers_to("SELECT N FROM generate_series(1, ?) AS N", 10); };
    const auto to = [](long last) {
        std::vector<long> numbers(static_cast<std::size_t>(last));
        std::iota(numbers.begin(), numbers.end(), 1L);
        return numbers;
    };
    EXPECT_EQ(paused(), to(6000));
    EXPECT_EQ(refused(1400), to(1400));
    EXPECT_EQ(small(), to(10));
    for (const bool paused_first : {true, false}) {
        within(seconds(30), db, [&] {
            Transaction transaction{db};
            db.execute("INSERT INTO W VALUES (1)");
            {
                const ReadingAhead ahead{db};
                small();
                paused();
                refused(2000);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.take_in_answers();
            const long trips = db.round_trips();
            const auto fails = [&] {
                EXPECT_THAT([&] { refused(2000); }, ThrowsMessage<SqlFailure>(HasSubstr("division by zero")));
            };
            if (!paused_first) fails();
            EXPECT_EQ(paused(), to(6000)) << paused_first;
            if (paused_first) fails();
            EXPECT_EQ(small(), to(10));
            EXPECT_EQ(db.round_trips(), trips);
            db.execute("INSERT INTO W VALUES (2)");
            transaction.commit();
        });
    }
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM W"), 4);
}

// A read beside that the server refuses fails its own take alone, once, even when a read sent after it is taken first
// and its answer has not yet been read off the connection.
TEST(ReadAhead, ARefusalBesideFailsOnlyItsOwnTakeWhateverIsTakenFirst) {
    if (server_address().empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    OwnDatabase own;
    Database& db = own.get();
    db.execute_script("CREATE TABLE W (N INTEGER)");
    const auto numbers_to = [&](std::string_view sql, long last) {
        long count = 0;
        db.for_each_row(sql, SqlValues{SqlValue{last}}, [&](ResultRow&) { ++count; });
        return count;
    };
    const auto refused = [&](long last) {
        return numbers_to("SELECT N, 100 / (1500 - N) FROM generate_series(1, ?) AS N", last);
    };
    const auto counted = [&] { return numbers_to("SELECT N FROM generate_series(1, ?) AS N", 10); };
    EXPECT_EQ(refused(1400), 1400);
    EXPECT_EQ(counted(), 10);
    within(seconds(30), db, [&] {
        Transaction transaction{db};
        db.execute("INSERT INTO W VALUES (1)");
        {
            const ReadingAhead ahead{db};
            refused(2000);
            counted();
        }
        ASSERT_TRUE(db.reads_ahead_beside());
        EXPECT_EQ(counted(), 10);
        EXPECT_THAT([&] { refused(2000); }, ThrowsMessage<SqlFailure>(HasSubstr("division by zero")));
        EXPECT_EQ(refused(1400), 1400);
        transaction.commit();
    });
}

// A cancel gives up at once a read ahead that waits for another program's lock on its table, and once the database is
// resumed it reads again.
TEST(ReadAhead, GivesUpAReadAheadThatWaitsForALockAtACancel) {
    if (server_location().empty()) GTEST_SKIP() << "for a PostgreSQL server";
    OwnDatabase own;
    Database& db = own.get();
    db.execute_script("CREATE TABLE T (N INTEGER); INSERT INTO T VALUES (1), (2); CREATE TABLE W (N INTEGER)");
    const auto read = [&] { return numbers(db, "SELECT N FROM T ORDER BY N"); };
    // Run twice, and read ahead once in a write transaction, it is prepared wherever it is read ahead; the server
    // reads the table to prepare it, which the lock would stop first.
    for (int run = 0; run < 2; ++run) EXPECT_THAT(read(), ElementsAre(1, 2));
    {
        const Transaction warming{db};
        db.execute("INSERT INTO W VALUES (0)");
        EXPECT_THAT(read_ahead_and_take(db, read), ElementsAre(1, 2));
    }
    const std::unique_ptr<Database> holder = own.another();
    std::optional<Transaction> holding{std::in_place, *holder};
    holder->execute("LOCK TABLE T IN ACCESS EXCLUSIVE MODE");
    within(seconds(30), db, [&] {
        const Transaction transaction{db};
        db.execute("INSERT INTO W VALUES (1)");
        {
            const ReadingAhead ahead{db};
            read();
        }
        std::thread cancelling{[&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.cancel();
        }};
        const Clock::time_point started = Clock::now();
        EXPECT_THROW(read(), WaitGivenUp);
        EXPECT_LT(Clock::now() - started, seconds(3));
        cancelling.join();
    });
    db.resume();
    holding.reset();
    EXPECT_FALSE(db.is_lost());
    EXPECT_THAT(read_ahead_in_a_commit(db, read), ElementsAre(1, 2));
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM W"), 1);
}

// A notice that the server raises while it answers a read ahead is told as any other.
TEST(ReadAhead, TellsTheNoticesOfAReadAhead) {
    if (server_address().empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    OwnDatabase own;
    Database& db = own.get();
    make_written_table_and_function(db, "NOISY(N INTEGER)", "BEGIN RAISE NOTICE ''read %'', N; RETURN N; END");
    std::vector<std::string> told;
    db.noticed() = [&](std::string_view notice) { told.emplace_back(notice); };
    const auto noisy = [&](int number) { return db.value<int>("SELECT NOISY(CAST(? AS INTEGER))", number); };
    const Transaction transaction{db};
    db.execute("INSERT INTO W VALUES (1)");
    EXPECT_EQ(noisy(1), 1);
    told.clear();
    EXPECT_EQ(read_ahead_and_take(db, [&] { return noisy(7); }), 7);
    EXPECT_THAT(told, ElementsAre(HasSubstr("NOTICE: read 7")));
}

}  // namespace
}  // namespace kavro::test
