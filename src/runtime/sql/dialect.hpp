// What differs between databases. In each pattern, `@` stands for the argument.
// No table or column is named with a word that one of them reserves, so no name needs quoting.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/sql/table.hpp"

namespace kavro {

struct Dialect {
    std::string_view name;

    // Column definitions. That of a text takes its width.
    std::string_view text;
    std::string_view whole;
    std::string_view real;
    std::string_view date;
    std::string_view date_time;
    std::string_view serial;

    std::string_view date_of;  // the date of a date-time
    // Whether a date column's value reads as a date: where dates are kept as text, one whose text sorts as its day
    // does.
    std::string_view is_date = "(@ IS NOT NULL)";
    std::string_view concatenate;    // what stands for ||
    std::string_view lock_table;     // keeps other writers off a table; empty where beginning a transaction does
    std::string_view lock_holders;   // counts the others that hold a lock on the table named by the bound value
    std::string_view from_nothing;   // ends a SELECT that reads no table
    std::string_view count_tables;   // counts the tables whose upper-case name is the bound value
    std::string_view count_columns;  // counts the columns of the first bound table whose upper-case name is the second
    std::string_view add_column;     // begins the statement that adds a column to the table `@`

    // What makes the transaction just begun read only, and what limits each of its statements to `@` milliseconds.
    // Empty where the database has none.
    std::string_view read_only;
    std::string_view time_limit;

    // A batch of rows goes in inserts of several rows each, as many as both limits allow.
    std::size_t rows_per_insert;
    std::size_t values_per_statement;

    // Where the server takes a batch as one insert of rows made from arrays, one bound text for each column that the
    // batch binds, however many rows it holds (`rows_per_insert` of them): what makes the rows of the arrays `@`, and
    // what an array of each kind of column is cast to. Empty where it does not.
    std::string_view rows_of_arrays;
    std::string_view text_array;
    std::string_view whole_array;
    std::string_view real_array;
    std::string_view date_array;

    // Added to the connection's settings, each that it does not name already. PostgreSQL's driver would otherwise undo
    // a failed statement alone, at the cost of a savepoint around each statement, where a run that fails is undone
    // whole anyway, and prepare each statement on the server.
    std::string_view connection_settings;

    // How the n-th bound value is written, `@` standing for n; empty where each is a `?`.
    std::string_view numbered_value;
    // How many employees' rows a block reads at once unless the run says otherwise. Through ODBC a larger block saves
    // round trips that cost the driver dearly; SQLite has none to save. Through libpq each block's read first waits for
    // the batch that the server is still taking, so fewer blocks wait less.
    int employees_per_block = 200;

    // Whether a batch of rows goes in one COPY ... FROM STDIN, whatever its size, in place of inserts of several rows.
    bool copies_batches = false;
    // The most values that one insert binds, where that is fewer than a batch may hold, as one meant for a COPY does;
    // 0 where a batch is never more than one insert.
    std::size_t values_per_insert = 0;
    // Lists the columns of the table whose upper-case name is the bound value: each one's upper-case name, its default
    // (blank where it has none) and "YES" where it may be NULL. A COPY leaves a column out only where that default is
    // what an insert writes.
    std::string_view column_defaults;

    // Where the server keeps the outcome of a recent transaction, which settles a commit whose answer was lost: what
    // gives the number of the transaction under way, and what tells, for the bound number, "committed", "aborted" or
    // another word. Empty where it keeps none.
    std::string_view transaction_number;
    std::string_view transaction_outcome;

    // The states by which the server says that it lacks a table or a column, where they are not the standard's.
    std::string_view missing_table_state;
    std::string_view missing_column_state;
};

extern const Dialect sqlite_dialect;
// PostgreSQL through its own client library.
extern const Dialect postgresql_dialect;

// The dialect of the server that ODBC names so, or null.
const Dialect* server_dialect(std::string_view product);
// The servers that have a dialect: "PostgreSQL, SQL Server or Oracle".
std::string server_names();

// Whether the SQL names the table, in any case, as a word of its own.
bool names_table(std::string_view sql, std::string_view table);

// The one table that an insert, update, delete or lock names as the one it writes or locks, as a plain name; none
// for any other statement.
std::optional<std::string_view> table_written_by(std::string_view sql);

// A statement with DATE_OF, IS_BLANK, IS_DATE and TEXT_OF put into the database's own words, and its values numbered
// where the database numbers them.
std::string translate(std::string_view sql, const Dialect& dialect);

// The statements that create a table and its indexes.
std::vector<std::string> definition_of(const Table& table, const Dialect& dialect);

// The statements that add columns to a table created before they were declared, and the indexes that name them.
std::vector<std::string> addition_of(const Table& table, const std::vector<const Column*>& columns,
                                     const Dialect& dialect);

std::string lock_statement(const Table& table, const Dialect& dialect);

// The statements that begin a transaction that reads only, within a time limit.
std::vector<std::string> reading_statements(const Dialect& dialect, std::chrono::seconds limit);

// The statements of a script, without its comments.
std::vector<std::string> split_script(std::string_view script);

}  // namespace kavro
