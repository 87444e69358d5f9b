// The payroll database. Every value is bound, every statement is prepared once, and a failure throws `SqlFailure`.
//
// Statements are portable SQL with `?` for each value. What differs between databases is written with three words
// that the driver translates:
//
//     DATE_OF(F_LIQ)     the date of a date-time column, to compare with a bound `Day`
//     IS_BLANK(ESTADO)   true for NULL, '' and ' '
//     IS_DATE(F_P)       true for a date that reads as one: on SQLite, a text written YYYY-MM-DD, with a time or not
//     TEXT_OF(CONVENIO)  a text that equals another whenever both are blank: TEXT_OF(CONVENIO) = TEXT_OF(?)
//
// A date column that holds none is NULL and passes no comparison. A bound day "none" is before every date.
// A result is read in full before it is returned, so the caller may write while it walks the rows.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "runtime/failure.hpp"
#include "runtime/sql/table.hpp"
#include "runtime/sql/value.hpp"

namespace kavro {

class Connection;
class Statement;
struct CopiedRows;
enum class NoDay;

// A statement that the database refused or could not finish.
class SqlFailure : public Failure {
public:
    SqlFailure(const std::string& reason, std::string_view statement) : Failure{reason}, statement_{statement} {}

    const std::string& statement() const { return statement_; }

private:
    std::string statement_;
};

// Receives the rows of a result one by one. It borrows the function that it is made from.
class RowReceiver {
public:
    template <class Function>
    RowReceiver(const Function& function)
        : function_{&function}, call_{[](const void* target, ResultRow& row) {
              (*static_cast<const Function*>(target))(row);
          }} {}

    void operator()(ResultRow& row) const { call_(function_, row); }

private:
    const void* function_;
    void (*call_)(const void*, ResultRow&);
};

// The values of a statement, for one whose conditions are put together at run time.
using SqlValues = std::vector<SqlValue>;

// What a caller does when the database refuses its row.
using OnRefused = std::function<void(const Failure&)>;

class Database {
public:
    explicit Database(std::unique_ptr<Connection> connection);
    ~Database();

    // Whole rows: select<VacRow>("WHERE EMPLEADO = ? ORDER BY ANO, CNS", employee).
    template <class Row, class... Values>
    std::vector<Row> select(std::string_view clauses, const Values&... values) {
        std::vector<Row> rows;
        const Table& table = Row::table();
        select_rows(table, clauses, bound(values...), [&](ResultRow& row) { table.read(row, &rows.emplace_back()); });
        return rows;
    }

    // The same rows, handed one at a time to `receive(Row&)`, which runs no statement of its own. It may keep a row by
    // moving or copying it, but not by its address: each row is read into the same one.
    template <class Row, class Receive>
    void each(std::string_view clauses, const SqlValues& values, const Receive& receive) {
        const Table& table = Row::table();
        Row row;  // whatever the receiver took of it, reading the next row sets every column in use again
        select_rows(table, clauses, values, [&](ResultRow& result) {
            table.read(result, &row);
            receive(row);
        });
    }

    // The first of those rows.
    template <class Row, class... Values>
    std::optional<Row> first(std::string_view clauses, const Values&... values) {
        std::optional<Row> found;
        const Table& table = Row::table();
        select_rows(table, clauses, bound(values...), [&](ResultRow& row) {
            if (!found) table.read(row, &found.emplace());
        });
        return found;
    }

    // Just some columns: for (auto& [code, amount] : query<Code<4>, double>("SELECT CONCEPTO, VALOR FROM ...", ...)).
    // A column that holds a code is declared a `Code`, and gives a `Text` of that width.
    template <class... Declared, class... Values>
    std::vector<std::tuple<FieldOf<Declared>...>> query(std::string_view sql, const Values&... values) {
        std::vector<std::tuple<FieldOf<Declared>...>> rows;
        for_each_row(sql, bound(values...), [&](ResultRow& row) {
            int column = 0;
            std::apply(
                [&](FieldOf<Declared>&... fields) {
                    (row.read(column++, fields, std::type_identity<Declared>{}), ...);
                },
                rows.emplace_back());
        });
        return rows;
    }

    // The first column of the first row; blank, 0 or "none" without one: value<double>("SELECT SUM(VALOR) ...").
    template <class Field, class... Values>
    Field value(std::string_view sql, const Values&... values) {
        std::optional<Field> found;
        for_each_row(sql, bound(values...), [&](ResultRow& row) {
            if (!found) row.read(0, found.emplace());
        });
        return found.value_or(Field{});
    }

    // A statement without a result. Gives the number of rows that it changed.
    template <class... Values>
    long execute(std::string_view sql, const Values&... values) {
        return run(sql, bound(values...), nullptr, Asks::writes);
    }

    // Adds a row, whose consecutive key the database assigns. A number that is not finite is refused.
    // Within a transaction the rows of a table wait in a batch, which is sent with one statement when it is full,
    // before any statement that names the table, and before the commit. A statement that the database refuses
    // there fails as the insert would have.
    template <class Row>
    void insert(const Row& row) {
        insert_row(Row::table(), &row, nullptr);
    }

    // The same, and `on_refused` is told the reason if the row is refused, before the failure goes on: a row that
    // waits in a batch is sent, and one that the connection inserts behind the caller is made, and either may be
    // refused, after this has returned.
    template <class Row>
    void insert(const Row& row, OnRefused on_refused) {
        insert_row(Row::table(), &row, &on_refused);
    }

    // Streams a result. The receiver runs no statement of its own.
    void for_each_row(std::string_view sql, std::span<const SqlValue> values, RowReceiver receiver) {
        run(sql, values, &receiver, Asks::reads);
    }

    // Waits for other writers of a table, and keeps them off it until the transaction ends.
    void lock(const Table& table);

    void create(const Table& table);
    bool has_table(std::string_view name);
    // Adds to a table that an earlier version created the columns that it lacks, with their indexes. False when it
    // had them all.
    bool add_missing_columns(const Table& table);
    // Whether a table holds every column that its declaration names, as the table of this version does.
    bool has_columns(const Table& table);
    bool has_rows(const Table& table);

    // Statements separated by semicolons, with no values to bind.
    void execute_script(std::string_view script);

    // Called when a statement starts to wait for another program's lock, and on SQLite now and then while it waits.
    // A run sets it, to say that it waits; what it throws gives the wait up, and fails the statement with it.
    std::function<void()>& waiting();

    // Called with each notice or warning of a server, as one line. A run sets it, to trace them.
    std::function<void(std::string_view)>& noticed();

    // Gives up a statement that waits for another program's lock, and any wait that starts until `resume`; the
    // statement fails as `waiting` says, or else that its wait was given up. A signal handler or another thread may
    // call it.
    void cancel() noexcept;
    void resume() noexcept;
    // Whether the connection to a server is lost, so that only opening the database again helps.
    bool is_lost() const noexcept;

    // How many employees' rows a block reads at once, unless the run says otherwise.
    int employees_per_block() const;

    // Whether what `ReadingAhead` asks for goes to the database before it is wanted.
    bool reads_ahead() const;
    // Whether it keeps that back until the first of it is wanted, and then sends it all in one call.
    bool gathers_reads_ahead() const;
    // Reads off what the database has answered of what was read ahead, without waiting for the rest.
    void take_in_answers();
    // Whether, in this transaction, it goes on a connection of its own beside the one that writes.
    bool reads_ahead_beside() const;

    long statements_run() const { return statements_run_; }
    long round_trips() const;  // the statements sent, a batch of inserts being one

private:
    struct Prepared;

    template <class... Values>
    static std::array<SqlValue, sizeof...(Values)> bound(const Values&... values) {
        return {SqlValue{values}...};
    }
    static std::span<const SqlValue> bound(const SqlValues& values) { return values; }

    // What a statement does, as its caller says: a statement that writes lets go what was read ahead.
    enum class Asks { reads, writes };

    long run(std::string_view sql, std::span<const SqlValue> values, const RowReceiver* receiver, Asks asks);
    long ask(Statement& statement, std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver);
    void select_rows(const Table& table, std::string_view clauses, std::span<const SqlValue> values,
                     RowReceiver receiver);
    void insert_row(const Table& table, const void* row, OnRefused* on_refused);

    bool goes_as_arrays(std::string_view bound) const;
    std::size_t rows_per_insert(std::string_view bound) const;
    void outgrow_batch(const Table& table);
    void send_batch(const Table& table);
    void send_batches_named_in(std::string_view sql);
    void send_all_batches();
    void send_rows(const Table& table, std::string_view bound, std::span<const SqlValue> values, std::size_t rows);
    void send_row_behind(const Table& table, std::string_view bound, std::span<const SqlValue> values,
                         OnRefused* on_refused);
    void copy_rows(const Table& table, std::string_view bound, const CopiedRows& rows, const OnRefused& refused);
    template <class WriteSql, class Send>
    void send_inserts(const Table& table, std::string_view bound, std::string_view key, WriteSql write_sql, Send send);
    template <class Insert, class Send>
    void send_insert(const Table& table, std::string_view bound, Insert& insert, Send send);
    void await_answers();

    friend class Transaction;
    void begin();
    void commit();
    void rollback() noexcept;

    friend class ReadingOnly;
    void begin_reading(std::chrono::seconds limit);
    void end_reading() noexcept;

    friend class ReadingAhead;

    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Prepared> prepared_;  // after the connection, so that its statements are released first
    long statements_run_ = 0;
    long round_trips_ = 0;
};

// All or nothing: what is not committed is rolled back when the transaction goes out of scope.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& db_;
    bool committed_ = false;
};

// Reads only, within a time limit, for as long as it lives. It is for SQL that the engine did not write, and outside
// the engine's own transaction.
class ReadingOnly {
public:
    ReadingOnly(Database& db, std::chrono::seconds limit);
    ~ReadingOnly();
    ReadingOnly(const ReadingOnly&) = delete;
    ReadingOnly& operator=(const ReadingOnly&) = delete;

private:
    Database& db_;
};

// While it lives, the selects that the database is asked for are sent without waiting for their answers, and hand no
// rows; any other statement of its own that it is asked is not run. It is for readers, which insert nothing. The
// server answers while the run goes on, and the same select asked later with the same values takes that answer,
// unless the run has written in between to a table that it names, or to the database otherwise than by inserting
// rows. Where the database cannot send ahead, nothing is sent.
class ReadingAhead {
public:
    explicit ReadingAhead(Database& db);
    ~ReadingAhead();
    ReadingAhead(const ReadingAhead&) = delete;
    ReadingAhead& operator=(const ReadingAhead&) = delete;

private:
    Database& db_;
};

enum class Opening { existing, create_if_missing };

// Opens an SQLite file, or a database in memory for ":memory:", or a server. A server is waited for within the bound
// that its location sets, and `while_connecting` is called now and then as it is: what it throws gives the connecting
// up.
std::unique_ptr<Connection> connect(const std::string& location, Opening opening,
                                    const std::function<void()>& while_connecting = {});

}  // namespace kavro
