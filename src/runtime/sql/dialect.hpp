// What differs between databases. In each pattern, `@` stands for the argument.
// No table or column is named with a word that one of them reserves, so no name needs quoting.
#pragma once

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

    std::string_view date_of;       // the date of a date-time
    std::string_view concatenate;   // what stands for ||
    std::string_view lock_table;    // keeps other writers off a table; empty where beginning a transaction does
    std::string_view lock_holders;  // counts the others that hold a lock on the table named by the bound value
    std::string_view from_nothing;  // ends a SELECT that reads no table
    std::string_view count_tables;  // counts the tables whose upper-case name is the bound value
};

extern const Dialect sqlite_dialect;

// The dialect of the server that ODBC names so, or null.
const Dialect* server_dialect(std::string_view product);

// A statement with DATE_OF, IS_BLANK and TEXT_OF put into the database's own words.
std::string translate(std::string_view sql, const Dialect& dialect);

// The statements that create a table and its indexes.
std::vector<std::string> definition_of(const Table& table, const Dialect& dialect);

std::string lock_statement(const Table& table, const Dialect& dialect);

// The statements of a script, without its comments.
std::vector<std::string> split_script(std::string_view script);

}  // namespace kavro
