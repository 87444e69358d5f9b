#include "runtime/sql/database.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"

namespace kavro {
namespace {

struct TextHash : std::hash<std::string_view> {
    using is_transparent = void;
};

struct PreparedStatement {
    std::string sql;
    std::unique_ptr<Statement> statement;
};

using Statements = std::unordered_map<std::string, PreparedStatement, TextHash, std::equal_to<>>;

// Runs the statement kept under a key, preparing it first when it is new.
template <class WriteSql, class Run>
long run_cached(Connection& connection, Statements& statements, std::string_view key, WriteSql write_sql, Run run) {
    auto found = statements.find(key);
    if (found == statements.end()) found = statements.emplace(key, PreparedStatement{write_sql(), nullptr}).first;
    PreparedStatement& prepared = found->second;
    try {
        if (!prepared.statement) prepared.statement = connection.prepare(translate(prepared.sql, connection.dialect()));
        return run(*prepared.statement);
    } catch (const Failure& failure) {
        throw SqlFailure{failure.what(), prepared.sql};
    }
}

bool is_finite(const SqlValue& value) {
    const auto* number = std::get_if<double>(&value.value);
    return number == nullptr || std::isfinite(*number);
}

// Whether a value is what its column holds when an insert leaves it out.
bool is_default(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string_view>(&value.value)) return text->empty();
    if (const auto* number = std::get_if<double>(&value.value)) return *number == 0;
    if (const auto* whole = std::get_if<long>(&value.value)) return *whole == 0;
    return !std::get<DateTime>(value.value).date;
}

// `bound` has a '?' for each column that takes a value; the others get their blank, 0 or NULL in the text.
std::string insert_sql(const Table& table, std::string_view bound) {
    std::string names;
    std::string values;
    for (std::size_t at = 0; at < bound.size(); ++at) {
        const Column& column = table.columns()[at];
        if (column.kind == ColumnKind::serial) continue;
        const bool is_date = column.kind == ColumnKind::date || column.kind == ColumnKind::date_time;
        const char* const nothing = column.kind == ColumnKind::text ? "''" : is_date ? "NULL" : "0";
        const char* const comma = names.empty() ? "" : ", ";
        names += comma + column.name();
        values += joined(comma, bound[at] == '?' ? "?" : nothing);
    }
    return joined("INSERT INTO ", table.name(), " (", names, ") VALUES (", values, ")");
}

}  // namespace

struct Database::Prepared {
    struct OfTable {
        Statements selects;  // by their clauses
        Statements inserts;  // by the columns that they bind
        std::string bound;   // the columns that some row has had a value for
    };

    Statements by_text;
    std::unordered_map<const Table*, OfTable> by_table;
    SqlValues row_values;
};

Database::Database(std::unique_ptr<Connection> connection)
    : connection_{std::move(connection)}, prepared_{std::make_unique<Prepared>()} {}

Database::~Database() = default;

long Database::run(std::string_view sql, std::span<const SqlValue> values, const RowReceiver* receiver) {
    ++statements_run_;
    if (!std::ranges::all_of(values, is_finite)) throw SqlFailure{"a value is not a finite number", sql};
    const NoDay no_day = sql.starts_with("INSERT") ? NoDay::null : NoDay::earliest;
    return run_cached(
        *connection_, prepared_->by_text, sql, [&] { return std::string{sql}; },
        [&](Statement& statement) { return statement.run(values, no_day, receiver); });
}

void Database::select_rows(const Table& table, std::string_view clauses, std::span<const SqlValue> values,
                           RowReceiver receiver) {
    ++statements_run_;
    run_cached(
        *connection_, prepared_->by_table[&table].selects, clauses,
        [&] { return joined(table.select_all(), ' ', clauses); },
        [&](Statement& statement) { return statement.run(values, NoDay::earliest, &receiver); });
}

// Most columns of a wide table are never filled, and binding them would cost more than the insert. So a column is bound
// from the first row on that has a value for it, and a table soon settles on one statement.
void Database::insert_row(const Table& table, const void* row) {
    ++statements_run_;
    auto& [selects, inserts, bound] = prepared_->by_table[&table];
    bound.resize(table.columns().size(), '-');

    SqlValues& values = prepared_->row_values;
    values.clear();
    for (std::size_t at = 0; at < bound.size(); ++at) {
        const Column& column = table.columns()[at];
        if (column.kind == ColumnKind::serial || column.is_unused()) continue;
        const SqlValue value = column.value_in(row);
        if (bound[at] != '?' && is_default(value)) continue;
        if (!is_finite(value)) throw Failure{joined(table.name(), '.', column.name(), " would not be a finite number")};
        bound[at] = '?';
        values.push_back(value);
    }
    const std::string_view shape = bound;
    run_cached(
        *connection_, inserts, shape, [&] { return insert_sql(table, shape); },
        [&](Statement& statement) { return statement.run(values, NoDay::null, nullptr); });
}

void Database::lock(const Table& table) {
    const Dialect& dialect = connection_->dialect();
    // Where the server tells who holds a lock, a wait is told before it starts.
    const bool told = !dialect.lock_holders.empty() && connection_->waiting;
    if (told && value<int>(dialect.lock_holders, table.name()) > 0) connection_->waiting();
    execute_script(lock_statement(table, dialect));
}

void Database::create(const Table& table) {
    for (const std::string& sql : definition_of(table, connection_->dialect())) execute_script(sql);
}

bool Database::has_table(std::string_view name) { return value<int>(connection_->dialect().count_tables, name) > 0; }

bool Database::has_rows(const Table& table) {
    return value<int>(joined("SELECT CASE WHEN EXISTS (SELECT 1 FROM ", table.name(), ") THEN 1 ELSE 0 END",
                             connection_->dialect().from_nothing))
         > 0;
}

void Database::execute_script(std::string_view script) {
    for (const std::string& sql : split_script(script)) {
        Statements once;
        run_cached(
            *connection_, once, sql, [&] { return sql; },
            [](Statement& statement) { return statement.run({}, NoDay::null, nullptr); });
    }
}

namespace {

// `relation "cpt" does not exist` gives CPT; `no such column: C.VALOR` gives VALOR, as the statement's own name for
// the table means nothing to the user.
std::string name_in(std::string_view text) {
    std::string_view name;
    if (const std::size_t open = text.find('"'); open != std::string_view::npos) {
        name = text.substr(open + 1);
        name = name.substr(0, name.find('"'));
    } else if (const std::size_t colon = text.rfind(": "); colon != std::string_view::npos) {
        name = text.substr(colon + 2);
        name = name.substr(0, name.find_first_of(" ;"));
    }
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    std::string upper{name};
    std::ranges::transform(upper, upper.begin(), [](unsigned char letter) { return std::toupper(letter); });
    return upper;
}

}  // namespace

void fail_for_missing_table(std::string_view database_text) {
    throw Failure{joined("the database has no table ", name_in(database_text),
                         "; create the tables with kavro init, or check --db")};
}

void fail_for_missing_column(std::string_view database_text) {
    throw Failure{joined("a table of the database has no column ", name_in(database_text),
                         "; add it as kavro init creates it, or check --db")};
}

Transaction::Transaction(Database& db) : connection_{db.connection()} { connection_.begin(); }

Transaction::~Transaction() {
    if (!committed_) connection_.rollback();
}

void Transaction::commit() {
    connection_.commit();
    committed_ = true;
}

std::unique_ptr<Connection> connect(const std::string& location, Opening opening) {
    constexpr std::string_view odbc = "odbc:";
    if (equal_ignoring_case(left(location, odbc.size()), odbc)) return connect_odbc(location.substr(odbc.size()));
    if (!passwords_in(location).empty() || contains(location, "://")) {
        throw Failure{"that is not a file; for a server, give odbc: and a connection string"};
    }
    return connect_sqlite(location, opening);
}

}  // namespace kavro
