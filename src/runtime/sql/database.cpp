#include "runtime/sql/database.hpp"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <variant>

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

// A wait given up fails as what stopped it, which is for the one that set `waiting` to say; a cancel, through it too.
[[noreturn]] void fail_for_wait(Connection& connection, const WaitGivenUp& given_up) {
    if (given_up.reason) std::rethrow_exception(given_up.reason);
    if (connection.waiting) connection.waiting();
    throw given_up;
}

// The statement kept under a key, added with its SQL when it is new.
template <class WriteSql>
PreparedStatement& cached(Statements& statements, std::string_view key, WriteSql write_sql) {
    auto found = statements.find(key);
    if (found == statements.end()) found = statements.emplace(key, PreparedStatement{write_sql(), nullptr}).first;
    return found->second;
}

// Runs the statement, preparing it first when it is new, or could not be prepared before.
template <class Run>
long run_prepared(Connection& connection, PreparedStatement& prepared, Run run) {
    try {
        if (!prepared.statement) prepared.statement = connection.prepare(translate(prepared.sql, connection.dialect()));
        return run(prepared);
    } catch (const WaitGivenUp& given_up) {
        fail_for_wait(connection, given_up);
    } catch (const SqlFailure&) {
        throw;  // an earlier statement's, whose answer came late
    } catch (const ConnectionLost&) {
        throw;  // no statement's own
    } catch (const Failure& failure) {
        throw SqlFailure{failure.what(), prepared.sql};
    }
}

template <class WriteSql, class Run>
long run_cached(Connection& connection, Statements& statements, std::string_view key, WriteSql write_sql, Run run) {
    return run_prepared(connection, cached(statements, key, write_sql), run);
}

bool is_finite(const SqlValue& value) {
    const auto* number = std::get_if<double>(&value.value);
    return number == nullptr || std::isfinite(*number);
}

bool is_date(const Column& column) { return column.kind == ColumnKind::date || column.kind == ColumnKind::date_time; }

// The columns that an insert names: all but the consecutive key, which the database assigns.
std::string inserted_columns(const Table& table) {
    std::string names;
    for (const Column& column : table.columns()) {
        if (column.kind != ColumnKind::serial) names += joined(names.empty() ? "" : ", ", column.name());
    }
    return names;
}

// `bound` has a '?' for each column that takes a value; the others get their blank, 0 or NULL in the text.
std::string insert_sql(const Table& table, std::string_view bound, std::size_t rows = 1) {
    std::string values;
    for (std::size_t at = 0; at < bound.size(); ++at) {
        const Column& column = table.columns()[at];
        if (column.kind == ColumnKind::serial) continue;
        const char* const nothing = column.kind == ColumnKind::text ? "''" : is_date(column) ? "NULL" : "0";
        values += joined(values.empty() ? "" : ", ", bound[at] == '?' ? "?" : nothing);
    }
    std::string sql = joined("INSERT INTO ", table.name(), " (", inserted_columns(table), ") VALUES (", values, ")");
    for (std::size_t row = 1; row < rows; ++row) sql += joined(", (", values, ")");
    return sql;
}

// A COPY names only the columns that its batch binds, and the others take the table's defaults: the blank, 0 or NULL
// that an insert writes. The server takes such rows faster than whole ones.
std::string copy_sql(const Table& table, std::string_view bound) {
    std::string names;
    for (std::size_t at = 0; at < bound.size(); ++at) {
        if (bound[at] == '?') names += joined(names.empty() ? "" : ", ", table.columns()[at].name());
    }
    return joined("COPY ", table.name(), " (", names, ") FROM STDIN");
}

// One insert of a batch's rows, which takes the values of each column that they bind as one array, bound as a text;
// the others get their blank, 0 or NULL in the text.
std::string arrays_insert_sql(const Table& table, std::string_view bound, const Dialect& dialect) {
    std::string selected;
    std::string arrays;
    std::string names;
    for (std::size_t at = 0; at < bound.size(); ++at) {
        const Column& column = table.columns()[at];
        if (column.kind == ColumnKind::serial) continue;
        const char* const nothing = column.kind == ColumnKind::text ? "''" : is_date(column) ? "NULL" : "0";
        selected += joined(selected.empty() ? "" : ", ", bound[at] == '?' ? joined("U.", column.name()) : nothing);
        if (bound[at] != '?') continue;
        const std::string_view type = column.kind == ColumnKind::text  ? dialect.text_array
                                    : column.kind == ColumnKind::real  ? dialect.real_array
                                    : column.kind == ColumnKind::whole ? dialect.whole_array
                                                                       : dialect.date_array;
        arrays += joined(arrays.empty() ? "" : ", ", "CAST(? AS ", type, ")");
        names += joined(names.empty() ? "" : ", ", column.name());
    }
    const std::size_t at = dialect.rows_of_arrays.find('@');
    return joined("INSERT INTO ", table.name(), " (", inserted_columns(table), ") SELECT ", selected, " FROM ",
                  dialect.rows_of_arrays.substr(0, at), arrays, dialect.rows_of_arrays.substr(at + 1), " AS U (", names,
                  ")");
}

// Adds a value to the text of an array, as the server reads its elements: a text between double quotes, with its
// quotes and backslashes escaped; a number in as many digits as read back the same; a moment as a date and time, and
// NULL for none.
void add_element(std::string& array, const SqlValue& value) {
    if (array.size() > 1) array += ',';
    char digits[32];
    if (const auto* text = std::get_if<std::string_view>(&value.value)) {
        array += '"';
        for (const char letter : *text) {
            if (letter == '"' || letter == '\\') array += '\\';
            array += letter;
        }
        array += '"';
    } else if (const auto* real = std::get_if<double>(&value.value)) {
        array.append(digits, std::to_chars(digits, digits + sizeof digits, *real).ptr);
    } else if (const auto* whole = std::get_if<long>(&value.value)) {
        array.append(digits, std::to_chars(digits, digits + sizeof digits, *whole).ptr);
    } else if (const DateTime moment = std::get<DateTime>(value.value); !moment.date) {
        array += "NULL";
    } else {
        array += joined('"', iso_text(moment), '"');  // a date beyond 9999 as its last day
    }
}

// What an insert writes in a column that its row leaves out, as an element of an array.
std::string_view nothing_element(const Column& column) {
    if (column.kind == ColumnKind::text) return "\"\"";
    return is_date(column) ? "NULL" : "0";
}

// Whether a column's default, as the server lists it with its casts (''::character varying, 0, 0.0), is the blank, 0
// or NULL that an insert writes where a row has no value for it.
bool defaults_to_nothing(const Column& column, std::string_view by_default, bool nullable) {
    const std::string_view value = by_default.substr(0, by_default.find("::"));
    if (column.kind == ColumnKind::text) return value == "''";
    if (is_date(column)) return value.empty() && nullable;
    return value.starts_with('0') && value.find_first_not_of("0.") == std::string_view::npos;
}

// Whether a COPY may leave out any column that its rows do not set. A table that the engine created may; one that
// another program created may give such a column no default, or another, and then its rows go as inserts, which write
// each value.
bool leaves_columns_to_defaults(Database& db, const Table& table, std::string_view column_defaults) {
    const auto defaults = db.query<std::string, std::string, std::string>(column_defaults, table.name());
    return std::ranges::all_of(table.columns(), [&](const Column& column) {
        if (column.kind == ColumnKind::serial) return true;
        const auto found =
            std::ranges::find_if(defaults, [&](const auto& listed) { return std::get<0>(listed) == column.name(); });
        return found != defaults.end()
            && defaults_to_nothing(column, std::get<1>(*found), std::get<2>(*found) == "YES");
    });
}

// The rows of a table that are inserted but not yet sent, in the order of their inserts. They share the columns that
// they bind, so that one statement takes them all.
struct Batch {
    std::string bound;
    std::vector<KeptValue> values;    // row after row
    std::vector<std::string> arrays;  // where the rows go as arrays: for each bound column, "{" and its values so far
    std::size_t rows = 0;
    std::vector<std::pair<std::size_t, OnRefused>> on_refused;  // by the row's place in the batch
};

// What an insert writes in a column that its row leaves out.
KeptValue nothing_in(const Column& column) {
    if (column.kind == ColumnKind::text) return std::string{};
    if (column.kind == ColumnKind::real) return 0.0;
    if (is_date(column)) return DateTime{};
    return 0L;
}

// The rows that wait take a column more, each with what its insert would have written there, so that they go with the
// rows that follow in one statement, in the order of their inserts.
void widen(Batch& batch, const Table& table, std::string_view bound, std::size_t rows_per_batch) {
    if (!batch.arrays.empty()) {
        std::vector<std::string> widened;
        auto array = batch.arrays.begin();
        for (std::size_t at = 0; at < bound.size(); ++at) {
            if (bound[at] != '?') continue;
            if (batch.bound[at] == '?') {
                widened.push_back(std::move(*array++));
                continue;
            }
            std::string& added = widened.emplace_back("{");
            for (std::size_t row = 0; row < batch.rows; ++row) {
                added += joined(row == 0 ? "" : ",", nothing_element(table.columns()[at]));
            }
        }
        batch.arrays = std::move(widened);
        batch.bound = bound;
        return;
    }
    const std::size_t width = batch.values.size() / batch.rows;
    std::vector<KeptValue> widened;
    widened.reserve(rows_per_batch * static_cast<std::size_t>(std::ranges::count(bound, '?')));
    for (std::size_t row = 0; row < batch.rows; ++row) {
        auto value = batch.values.begin() + static_cast<std::ptrdiff_t>(row * width);
        for (std::size_t at = 0; at < bound.size(); ++at) {
            if (bound[at] != '?') continue;
            widened.push_back(batch.bound[at] == '?' ? std::move(*value++) : nothing_in(table.columns()[at]));
        }
    }
    batch.values = std::move(widened);
    batch.bound = bound;
}

// The rows from `first` to before `end` that the database refused: each caller that asked is told, and the failure is
// reported with the insert of one row, as it is written when the rows go one at a time.
[[noreturn]] void fail_rows(const Table& table, const Batch& batch, std::size_t first, std::size_t end,
                            const Failure& failure) {
    for (const auto& [row, on_refused] : batch.on_refused) {
        if (row >= first && row < end) on_refused(failure);
    }
    throw SqlFailure{failure.what(), insert_sql(table, batch.bound)};
}

// A number that is not finite is refused before anything is sent.
[[noreturn]] void refuse_infinite(const Table& table, const Column& column, OnRefused* on_refused) {
    const Failure failure{joined(table.name(), '.', column.name(), " would not be a finite number")};
    if (on_refused != nullptr) (*on_refused)(failure);
    throw failure;
}

// The batch of a row that goes alone, which tells its refusal as a batch's rows are told.
Batch alone(std::string_view bound, OnRefused* on_refused) {
    Batch batch{.bound = std::string{bound}, .rows = 1};
    if (on_refused != nullptr) batch.on_refused.emplace_back(0, std::move(*on_refused));
    return batch;
}

// Rows that go behind the run one after another are copied into a page that they share, which goes with the last of
// them: a row costs no allocation of its own, and a page lasts no longer than its rows. The rows are made on the run's
// thread; the last of a page's holders may let it go on another.
class alignas(std::max_align_t) RowPage {
public:
    struct LetGo {
        void operator()(RowPage* page) const noexcept { page->let_go(); }
    };
    using Held = std::unique_ptr<RowPage, LetGo>;

    static constexpr std::size_t usual_room = 32 * 1024;

    // Held by its maker; a page is made larger than usual for a row that would not fit in one.
    static Held with_room_for(std::size_t size) {
        const std::size_t room = std::max(size, usual_room);
        return Held{::new (::operator new(sizeof(RowPage) + room)) RowPage{room}};
    }

    // Where `size` bytes start, at an alignment that any row takes, or null when the page has no room for them.
    void* take(std::size_t size) noexcept {
        const std::size_t aligned = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        if (room_ - used_ < aligned) return nullptr;
        void* const place = reinterpret_cast<std::byte*>(this + 1) + used_;
        used_ += aligned;
        return place;
    }

    void hold() noexcept { holders_.fetch_add(1, std::memory_order_relaxed); }

    void let_go() noexcept {
        if (holders_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        std::destroy_at(this);
        ::operator delete(this);
    }

private:
    explicit RowPage(std::size_t room) : room_{room} {}

    std::atomic<std::size_t> holders_{1};
    std::size_t used_ = 0;
    std::size_t room_;
};

// A row of a table that the connection inserts behind the run, copied into a page: the row, its values after it, and
// their texts after those, which the values point into. It keeps its refusal, and the columns that it binds, which it
// shares with the table's rows before and after it that bind the same.
class CopiedRow final : public RowBehind {
public:
    // Into `page`, or into a new one that `page` then holds when it has no room.
    static HeldRow into(RowPage::Held& page, const Table& table, std::shared_ptr<const std::string> bound,
                        std::span<const SqlValue> values, OnRefused* on_refused) {
        std::size_t size = sizeof(CopiedRow) + values.size() * sizeof(SqlValue);
        for (const SqlValue& value : values) size += text_in(value).size();
        void* place = page == nullptr ? nullptr : page->take(size);
        if (place == nullptr) {
            page = RowPage::with_room_for(size);
            place = page->take(size);
        }
        page->hold();
        return HeldRow{::new (place) CopiedRow{*page, table, std::move(bound), values, on_refused}};
    }

    std::span<const SqlValue> values() const override { return {values_, count_}; }

    [[noreturn]] void refuse(const Failure& failure) override {
        fail_rows(*table_, alone(*bound_, on_refused_ ? &on_refused_ : nullptr), 0, 1, failure);
    }

private:
    static std::string_view text_in(const SqlValue& value) {
        const auto* text = std::get_if<std::string_view>(&value.value);
        return text == nullptr ? std::string_view{} : *text;
    }

    CopiedRow(RowPage& page, const Table& table, std::shared_ptr<const std::string> bound,
              std::span<const SqlValue> given, OnRefused* on_refused) noexcept
        : page_{page}, table_{&table}, bound_{std::move(bound)}, count_{given.size()} {
        if (on_refused != nullptr) on_refused_ = std::move(*on_refused);
        auto* const first = reinterpret_cast<SqlValue*>(reinterpret_cast<std::byte*>(this) + sizeof(CopiedRow));
        std::uninitialized_copy(given.begin(), given.end(), first);
        values_ = std::launder(first);
        char* texts = reinterpret_cast<char*>(values_ + count_);
        for (SqlValue& value : std::span{values_, count_}) {
            auto* const text = std::get_if<std::string_view>(&value.value);
            if (text == nullptr) continue;
            text->copy(texts, text->size());
            *text = std::string_view{texts, text->size()};
            texts += text->size();
        }
    }

    // Its values go with the page, without being destroyed.
    void let_go() noexcept override {
        RowPage& page = page_;
        std::destroy_at(this);
        page.let_go();
    }

    RowPage& page_;
    const Table* table_;
    std::shared_ptr<const std::string> bound_;
    OnRefused on_refused_;
    SqlValue* values_ = nullptr;
    std::size_t count_;
};

static_assert(std::is_trivially_destructible_v<SqlValue> && alignof(CopiedRow) % alignof(SqlValue) == 0
              && alignof(CopiedRow) <= alignof(std::max_align_t));

}  // namespace

struct Database::Prepared {
    struct OfTable {
        Statements selects;              // by their clauses
        Statements inserts;              // by the columns that they bind
        std::string bound;               // the columns that some row has had a value for
        std::size_t rows_per_batch = 0;  // for `bound`, as rows_per_insert gives it; 0 until worked out
        Batch batch;
        std::optional<bool> copied;  // whether its batches go as a COPY, once the server has been asked
        // Of the row that went behind the run last: the columns that it bound, and the insert that it went with,
        // which a row that binds the same goes with too, without looking it up.
        std::shared_ptr<const std::string> bound_behind;
        PreparedStatement* insert_behind = nullptr;
        // The columns that a row may give a value, in their order, by whether `bound` binds them yet: a row that binds
        // no column more is asked only what each needs, its value or whether it holds what the column is left with.
        std::vector<const Column*> bound_columns;
        std::vector<const Column*> unbound_columns;
        bool columns_listed = false;  // since `bound` last grew

        bool binds_a_column_more(const void* row) const {
            return std::ranges::any_of(unbound_columns,
                                       [row](const Column* column) { return !column->holds_default_in(row); });
        }

        // The values of a row that binds no column more. Each place is written over: only those that the row before
        // lacked are filled first.
        void read_bound(const Table& table, const void* row, SqlValues& values, OnRefused* on_refused) const {
            values.resize(bound_columns.size(), SqlValue{0L});
            for (std::size_t at = 0; at < bound_columns.size(); ++at) {
                values[at] = bound_columns[at]->value_in(row);
                if (!is_finite(values[at])) refuse_infinite(table, *bound_columns[at], on_refused);
            }
        }

        // The values of a row that may bind columns more, each of which `bound` then binds from this row on.
        void bind_and_read(const Table& table, const void* row, SqlValues& values, OnRefused* on_refused) {
            values.clear();
            columns_listed = false;  // until this row's columns are all bound
            const std::span<const Column> columns = table.columns();
            for (std::size_t at = 0; at < columns.size(); ++at) {
                const Column& column = columns[at];
                if (column.kind == ColumnKind::serial || column.is_unused()) continue;
                const bool was_bound = bound[at] == '?';
                if (!was_bound && column.holds_default_in(row)) continue;
                const SqlValue value = column.value_in(row);
                if (!is_finite(value)) refuse_infinite(table, column, on_refused);
                if (!was_bound) {
                    rows_per_batch = 0;  // a column more: the batch's size is worked out again
                    bound[at] = '?';
                }
                values.push_back(value);
            }
            list_columns(table);
        }

        void list_columns(const Table& table) {
            bound_columns.clear();
            unbound_columns.clear();
            const std::span<const Column> columns = table.columns();
            for (std::size_t at = 0; at < columns.size(); ++at) {
                const Column& column = columns[at];
                if (column.kind == ColumnKind::serial || column.is_unused()) continue;
                (bound[at] == '?' ? bound_columns : unbound_columns).push_back(&column);
            }
            columns_listed = true;
        }
    };

    Statements by_text;
    std::unordered_map<const Table*, OfTable> by_table;
    std::vector<const Table*> batched;  // the tables whose batch has rows
    SqlValues row_values;
    RowPage::Held page_behind;  // that the next row behind the run goes into, while it has room
    bool in_transaction = false;
    bool reading_ahead = false;
};

Database::Database(std::unique_ptr<Connection> connection)
    : connection_{std::move(connection)}, prepared_{std::make_unique<Prepared>()} {}

Database::~Database() = default;

// Whatever writes otherwise than by inserting rows may change what a select sent ahead reads.
long Database::run(std::string_view sql, std::span<const SqlValue> values, const RowReceiver* receiver, Asks asks) {
    if (prepared_->reading_ahead && asks == Asks::writes) return 0;
    if (!prepared_->reading_ahead) ++statements_run_;
    if (asks == Asks::writes) {
        connection_->forget_ahead_written_by(sql);
    } else if (const std::optional<std::string_view> table = table_written_by(sql)) {
        connection_->forget_ahead_naming(*table);  // a statement put together may write while asked for rows
    }
    if (!std::ranges::all_of(values, is_finite)) throw SqlFailure{"a value is not a finite number", sql};
    send_batches_named_in(sql);
    const NoDay no_day = sql.starts_with("INSERT") ? NoDay::null : NoDay::earliest;
    return run_cached(
        *connection_, prepared_->by_text, sql, [&] { return std::string{sql}; },
        [&](PreparedStatement& prepared) { return ask(*prepared.statement, values, no_day, receiver); });
}

void Database::select_rows(const Table& table, std::string_view clauses, std::span<const SqlValue> values,
                           RowReceiver receiver) {
    if (!prepared_->reading_ahead) ++statements_run_;
    send_batch(table);
    send_batches_named_in(clauses);
    run_cached(
        *connection_, prepared_->by_table[&table].selects, clauses,
        [&] { return joined(table.select_all(), ' ', clauses); },
        [&](PreparedStatement& prepared) { return ask(*prepared.statement, values, NoDay::earliest, &receiver); });
}

// Runs the statement, or takes what was sent ahead for the same values; while reading ahead, sends it ahead.
long Database::ask(Statement& statement, std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) {
    if (prepared_->reading_ahead) {
        if (statement.send_ahead(values, no_day) && !connection_->gathers_ahead()) ++round_trips_;
        return 0;
    }
    if (const std::optional<long> taken = statement.take_ahead(values, receiver)) return *taken;
    ++round_trips_;
    return statement.run(values, no_day, receiver);
}

bool Database::reads_ahead() const { return connection_->sends_ahead(); }

void Database::take_in_answers() { connection_->take_in_answers(); }

bool Database::gathers_reads_ahead() const { return connection_->gathers_ahead(); }

bool Database::reads_ahead_beside() const { return connection_->reads_beside(); }

long Database::round_trips() const { return round_trips_ + connection_->gathered_calls(); }

ReadingAhead::ReadingAhead(Database& db) : db_{db} { db_.prepared_->reading_ahead = true; }

ReadingAhead::~ReadingAhead() { db_.prepared_->reading_ahead = false; }

// Most columns of a wide table are never filled, and binding them would cost more than the insert. So a column is bound
// from the first row on that has a value for it, and a table soon settles on one statement.
void Database::insert_row(const Table& table, const void* row, OnRefused* on_refused) {
    ++statements_run_;
    auto& of_table = prepared_->by_table[&table];
    std::string& bound = of_table.bound;
    bound.resize(table.columns().size(), '-');

    SqlValues& values = prepared_->row_values;
    if (of_table.columns_listed && !of_table.binds_a_column_more(row)) {
        of_table.read_bound(table, row, values, on_refused);
    } else {
        of_table.bind_and_read(table, row, values, on_refused);
    }
    if (of_table.rows_per_batch == 0) {  // the first row, or one that binds a column more
        of_table.rows_per_batch = rows_per_insert(bound);
        outgrow_batch(table);
    }
    const std::size_t rows_per_batch = of_table.rows_per_batch;
    // Outside a transaction each insert is its own, and is made at once; so is one that goes alone anyway, unless the
    // connection makes it behind the run.
    if (!prepared_->in_transaction || rows_per_batch == 1) {
        send_batch(table);
        if (prepared_->in_transaction && connection_->writes_behind())
            return send_row_behind(table, bound, values, on_refused);
        await_answers();  // another's refusal is not this row's
        try {
            return send_rows(table, bound, values, 1);
        } catch (const SqlFailure& failure) {
            fail_rows(table, alone(bound, on_refused), 0, 1, failure);
        }
    }

    const Dialect& dialect = connection_->dialect();
    if (!of_table.copied) {
        of_table.copied = dialect.copies_batches && leaves_columns_to_defaults(*this, table, dialect.column_defaults);
    }
    Batch& batch = of_table.batch;
    const bool as_arrays = goes_as_arrays(bound);
    if (as_arrays) {
        // The server would refuse the whole batch for it, with the array's text.
        for (const SqlValue& value : values) {
            const auto* text = std::get_if<std::string_view>(&value.value);
            try {
                if (text != nullptr) refuse_nul(*text);
            } catch (const Failure& failure) {
                if (on_refused != nullptr) (*on_refused)(failure);
                throw SqlFailure{failure.what(), insert_sql(table, bound)};
            }
        }
    }
    if (batch.rows == 0) {
        batch.bound = bound;
        if (as_arrays) {
            batch.arrays.assign(values.size(), "{");
        } else {
            batch.values.reserve(rows_per_batch * values.size());  // a full batch's, so that it never moves as it grows
        }
        prepared_->batched.push_back(&table);
    }
    if (as_arrays) {
        for (std::size_t at = 0; at < values.size(); ++at) add_element(batch.arrays[at], values[at]);
    } else {
        std::ranges::transform(values, std::back_inserter(batch.values), kept);
    }
    if (on_refused != nullptr) batch.on_refused.emplace_back(batch.rows, std::move(*on_refused));
    if (++batch.rows == rows_per_batch) send_batch(table);
}

// The rows that wait are widened to the table's columns bound now, unless that leaves no room for the row that binds
// them: then they are sent as they are. A table's columns are never bound less, so its inserts of narrower rows are let
// go. A COPY's batch is sent as it is: it holds so many rows that widening it would hold them twice for a moment.
void Database::outgrow_batch(const Table& table) {
    if (connection_->dialect().copies_batches) return send_batch(table);
    auto& of_table = prepared_->by_table[&table];
    Batch& batch = of_table.batch;
    const bool same_form = batch.arrays.empty() != goes_as_arrays(of_table.bound);
    if (batch.rows > 0 && batch.rows < of_table.rows_per_batch && same_form) {
        widen(batch, table, of_table.bound, of_table.rows_per_batch);
    } else {
        send_batch(table);
    }
    of_table.inserts.clear();
    of_table.insert_behind = nullptr;
}

// A batch that binds no column has no array to go as.
bool Database::goes_as_arrays(std::string_view bound) const {
    return !connection_->dialect().rows_of_arrays.empty() && bound.find('?') != std::string_view::npos;
}

std::size_t Database::rows_per_insert(std::string_view bound) const {
    const Dialect& dialect = connection_->dialect();
    if (goes_as_arrays(bound)) return dialect.rows_per_insert;
    const auto width = static_cast<std::size_t>(std::ranges::count(bound, '?'));
    return std::clamp<std::size_t>(dialect.values_per_statement / std::max<std::size_t>(width, 1), 1,
                                   dialect.rows_per_insert);
}

// A batch goes in one COPY where the database takes one, or in one insert of arrays, else a full one in one insert,
// and one sent sooner in as few inserts as there are bits in its number of rows, so that a table has few statements
// to keep. A batch meant for a COPY may hold more values than an insert binds: then each insert takes a power of two
// of its rows, and a full batch goes in equal ones.
void Database::send_batch(const Table& table) {
    auto& batched = prepared_->batched;
    const auto found = std::ranges::find(batched, &table);
    if (found == batched.end()) return;
    batched.erase(found);

    auto& of_table = prepared_->by_table[&table];
    auto batch = std::make_shared<Batch>(std::exchange(of_table.batch, {}));
    await_answers();  // another's refusal is not this batch's
    // A COPY names at least one column; rows that bind none go as inserts.
    if (batch->rows > 1 && of_table.copied.value_or(false) && !batch->values.empty()) {
        // The server may refuse the rows after this has returned, and then they are told.
        copy_rows(table, batch->bound, {batch->rows, batch->values},
                  [&table, batch](const Failure& failure) { fail_rows(table, *batch, 0, batch->rows, failure); });
        return;
    }
    if (!batch->arrays.empty()) {
        // The arrays' texts are the batch's, which the refusal keeps until the insert has gone.
        SqlValues arrays;
        for (std::string& array : batch->arrays) arrays.emplace_back(std::string_view{array += '}'});
        const std::string key = joined(batch->bound, " arrays");
        const OnRefused refused = [&table, batch](const Failure& failure) {
            fail_rows(table, *batch, 0, batch->rows, failure);
        };
        bool waits = false;
        try {
            send_inserts(
                table, batch->bound, key,
                [&] { return arrays_insert_sql(table, batch->bound, connection_->dialect()); },
                [&](Statement& statement) {
                    waits = statement.run_later(arrays, refused);
                    return 0L;
                });
            if (waits) --round_trips_;  // the connection counts the call that it goes in
        } catch (const SqlFailure& failure) {
            fail_rows(table, *batch, 0, batch->rows, failure);
        }
        return;
    }
    SqlValues values(batch->values.size(), SqlValue{0L});
    std::ranges::transform(batch->values, values.begin(), to_bind);
    const std::size_t width = values.size() / batch->rows;
    const std::size_t most = connection_->dialect().values_per_insert;
    std::size_t full = rows_per_insert(batch->bound);
    if (most > 0 && full * width > most) full = std::bit_floor(std::max<std::size_t>(most / width, 1));
    for (std::size_t sent = 0; sent < batch->rows;) {
        const std::size_t left = batch->rows - sent;
        const std::size_t rows = left >= full ? full : std::bit_floor(left);
        try {
            send_rows(table, batch->bound, std::span{values}.subspan(sent * width, rows * width), rows);
        } catch (const SqlFailure& failure) {
            fail_rows(table, *batch, sent, sent + rows, failure);
        }
        sent += rows;
    }
}

// Whatever the server still owes is awaited; a refusal is reported by the one who sent it.
void Database::await_answers() {
    try {
        connection_->await_answers();
    } catch (const WaitGivenUp& given_up) {
        fail_for_wait(*connection_, given_up);
    }
}

void Database::send_batches_named_in(std::string_view sql) {
    for (std::size_t at = prepared_->batched.size(); at-- > 0;) {
        const Table& table = *prepared_->batched[at];
        if (names_table(sql, table.name())) send_batch(table);
    }
}

void Database::send_all_batches() {
    while (!prepared_->batched.empty()) send_batch(*prepared_->batched.back());
}

// What fails is reported with the insert of one row, as it is written when the rows go one at a time.
template <class WriteSql, class Send>
void Database::send_inserts(const Table& table, std::string_view bound, std::string_view key, WriteSql write_sql,
                            Send send) {
    send_insert(table, bound, cached(prepared_->by_table[&table].inserts, key, write_sql), send);
}

template <class Insert, class Send>
void Database::send_insert(const Table& table, std::string_view bound, Insert& insert, Send send) {
    connection_->forget_ahead_naming(table.name());
    ++round_trips_;
    try {
        run_prepared(*connection_, insert, [&](PreparedStatement& prepared) { return send(*prepared.statement); });
    } catch (const ConnectionLost&) {
        throw;
    } catch (const SqlFailure& failure) {
        throw SqlFailure{failure.what(), insert_sql(table, bound)};
    }
}

void Database::send_rows(const Table& table, std::string_view bound, std::span<const SqlValue> values,
                         std::size_t rows) {
    const std::string several = rows == 1 ? std::string{} : joined(bound, ' ', std::to_string(rows));
    send_inserts(
        table, bound, rows == 1 ? bound : std::string_view{several}, [&] { return insert_sql(table, bound, rows); },
        [&](Statement& statement) { return statement.run(values, NoDay::null, nullptr); });
}

// A refusal before it goes is told as one after. SQLite makes the insert in no call that gathers others.
void Database::send_row_behind(const Table& table, std::string_view bound, std::span<const SqlValue> values,
                               OnRefused* on_refused) {
    auto& of_table = prepared_->by_table[&table];
    // A row that binds what the row before it bound goes with the insert prepared for that one. Another's refusal is
    // not this row's: one that comes as a new insert is prepared is told first, as is one that comes as an insert that
    // could not be prepared before is prepared again.
    PreparedStatement* insert = std::exchange(of_table.insert_behind, nullptr);
    if (insert == nullptr || *of_table.bound_behind != bound) {
        insert = &cached(of_table.inserts, bound, [&] { return insert_sql(table, bound); });
        if (insert->statement == nullptr) await_answers();
        of_table.bound_behind = std::make_shared<const std::string>(bound);
    }
    HeldRow row = CopiedRow::into(prepared_->page_behind, table, of_table.bound_behind, values, on_refused);
    try {
        send_insert(table, bound, *insert, [&](Statement& statement) {
            statement.run_behind(row);
            return 0L;
        });
    } catch (const SqlFailure& failure) {
        if (row != nullptr) row->refuse(failure);
        throw;
    }
    of_table.insert_behind = insert;
}

// A refusal before the rows are sent is told as one after.
void Database::copy_rows(const Table& table, std::string_view bound, const CopiedRows& rows, const OnRefused& refused) {
    try {
        send_inserts(
            table, bound, joined("copied ", bound), [&] { return copy_sql(table, bound); },
            [&](Statement& statement) { return statement.copy(rows, refused); });
    } catch (const SqlFailure& failure) {
        refused(failure);
        throw;
    }
}

std::function<void()>& Database::waiting() { return connection_->waiting; }

std::function<void(std::string_view)>& Database::noticed() { return connection_->noticed; }

void Database::cancel() noexcept { connection_->cancel(); }

void Database::resume() noexcept { connection_->resume(); }

bool Database::is_lost() const noexcept { return connection_->is_lost(); }

int Database::employees_per_block() const { return connection_->dialect().employees_per_block; }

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

bool Database::add_missing_columns(const Table& table) {
    const Dialect& dialect = connection_->dialect();
    std::vector<const Column*> missing;
    for (const Column& column : table.columns()) {
        if (value<int>(dialect.count_columns, table.name(), column.name()) == 0) missing.push_back(&column);
    }
    for (const std::string& sql : addition_of(table, missing, dialect)) execute_script(sql);
    return !missing.empty();
}

bool Database::has_columns(const Table& table) {
    const Dialect& dialect = connection_->dialect();
    return std::ranges::all_of(table.columns(), [&](const Column& column) {
        return value<int>(dialect.count_columns, table.name(), column.name()) > 0;
    });
}

bool Database::has_rows(const Table& table) {
    return value<int>(joined("SELECT CASE WHEN EXISTS (SELECT 1 FROM ", table.name(), ") THEN 1 ELSE 0 END",
                             connection_->dialect().from_nothing))
         > 0;
}

void Database::execute_script(std::string_view script) {
    for (const std::string& sql : split_script(script)) {
        connection_->forget_ahead_written_by(sql);
        send_batches_named_in(sql);
        await_answers();
        ++round_trips_;
        Statements once;
        run_cached(
            *connection_, once, sql, [&] { return sql; },
            [](PreparedStatement& prepared) { return prepared.statement->run({}, NoDay::null, nullptr); });
    }
}

void Database::begin() {
    connection_->forget_all_ahead();
    await_answers();
    ++round_trips_;
    try {
        connection_->begin();
    } catch (const WaitGivenUp& given_up) {
        fail_for_wait(*connection_, given_up);
    }
    prepared_->in_transaction = true;
}

// Whatever waits in a batch is sent before the transaction ends, and fails it as any other statement would.
void Database::commit() {
    connection_->forget_all_ahead();
    send_all_batches();
    await_answers();
    ++round_trips_;
    try {
        connection_->commit();
    } catch (const WaitGivenUp& given_up) {
        fail_for_wait(*connection_, given_up);  // the server stopped the commit at a cancel, so nothing was changed
    }
    prepared_->in_transaction = false;
    prepared_->page_behind = nullptr;
}

// What waits in a batch is rolled back with the rest: it is never sent.
void Database::rollback() noexcept {
    connection_->forget_all_ahead();
    for (const Table* table : prepared_->batched) prepared_->by_table.find(table)->second.batch = {};
    prepared_->batched.clear();
    prepared_->in_transaction = false;
    prepared_->page_behind = nullptr;
    connection_->rollback();
}

// Nothing waits in a batch outside a transaction, so the reading starts from what the database holds.
void Database::begin_reading(std::chrono::seconds limit) {
    connection_->forget_all_ahead();
    send_all_batches();
    await_answers();
    ++round_trips_;
    connection_->begin_reading(limit);
}

void Database::end_reading() noexcept {
    connection_->forget_all_ahead();
    connection_->end_reading();
}

ReadingOnly::ReadingOnly(Database& db, std::chrono::seconds limit) : db_{db} { db_.begin_reading(limit); }

ReadingOnly::~ReadingOnly() { db_.end_reading(); }

Transaction::Transaction(Database& db) : db_{db} { db_.begin(); }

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

void settle_failed_commit(std::string_view reason, bool answered, const std::optional<std::string>& told) {
    const std::string_view outcome = told ? std::string_view{*told} : answered ? "aborted" : "";
    if (outcome == "committed") return;
    if (outcome == "aborted") throw unchanged_after(reason);
    throw untold_after(reason);
}

std::string without_passwords(std::string_view message, const std::vector<std::string>& passwords) {
    std::string line{message};
    for (const std::string& password : passwords) {
        for (std::size_t at = 0; (at = line.find(password, at)) != std::string::npos; at += 3)
            line.replace(at, password.size(), "***");
    }
    std::ranges::replace_if(
        line, [](char byte) { return byte == '\n' || byte == '\t'; }, ' ');
    return std::string{trimmed(line)};
}

Transaction::~Transaction() {
    if (!committed_) db_.rollback();
}

void Transaction::commit() {
    db_.commit();
    committed_ = true;
}

std::unique_ptr<Connection> connect(const std::string& location, Opening opening,
                                    const std::function<void()>& while_connecting) {
    constexpr std::string_view odbc = "odbc:";
    if (equal_ignoring_case(left(location, odbc.size()), odbc))
        return connect_odbc(location.substr(odbc.size()), while_connecting);
    if (is_postgresql_address(location)) return connect_postgresql(location, while_connecting);
    if (!passwords_in(location).empty() || contains(location, "://")) {
        throw Failure{
            "that is not a file; for a server, give a postgresql:// address, or odbc: and a connection string"};
    }
    return connect_sqlite(location, opening);
}

bool keeps_library_loaded() noexcept {
    static const bool kept = [] {
        Dl_info library{};
        link_map* loaded = nullptr;
        if (dladdr1(reinterpret_cast<void*>(&keeps_library_loaded), &library, reinterpret_cast<void**>(&loaded),
                    RTLD_DL_LINKMAP)
                == 0
            || loaded == nullptr)
            return false;
        // The program itself, which has no name here, is never unloaded; a library is kept by a reference that is
        // never let go.
        return *loaded->l_name == '\0' || dlopen(loaded->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    return kept;
}

}  // namespace kavro
