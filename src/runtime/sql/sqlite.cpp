// The embedded back end. Dates are ISO text.

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"

namespace kavro {
namespace {

constexpr int longest_pause_ms = 50;
constexpr auto between_tellings = std::chrono::milliseconds{200};  // of a wait, so that a host can stop it

std::string reason_of_failure(sqlite3* db) {
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_BUSY) return "the database is locked by another program; try again when it has finished";
    if (code == SQLITE_NOTADB) return "the file is not a payroll database; check its name";
    if (code == SQLITE_INTERRUPT) return "it took longer than its time limit";
    return sqlite3_errmsg(db);
}

[[noreturn]] void fail(sqlite3* db) {
    const std::string reason = reason_of_failure(db);
    if (reason.starts_with("no such table")) fail_for_missing_table(reason);
    if (reason.starts_with("no such column")) fail_for_missing_column(reason);
    throw Failure{reason};
}

// How the last wait for the lock ended, when it was given up. A statement that fails for it says so.
struct GivenUp {
    bool given_up = false;
    std::exception_ptr reason;  // what the telling of the wait threw

    [[noreturn]] void fail(sqlite3* db) {
        if (std::exchange(given_up, false) && sqlite3_errcode(db) == SQLITE_BUSY)
            throw WaitGivenUp{std::exchange(reason, nullptr)};
        kavro::fail(db);
    }
};

// A value bound to a statement, as it was given. A number compares by its bits, so that -0 is not taken for 0.
struct HeldValue {
    enum class Kind : std::uint8_t { nothing, text, whole, real, moment } kind = Kind::nothing;
    std::string text;
    long whole = 0;
    double real = 0;
    DateTime moment;
    NoDay no_day = NoDay::null;

    bool is(const SqlValue& value, NoDay asked) const {
        switch (kind) {
            case Kind::nothing: return false;
            case Kind::text: {
                const auto* given = std::get_if<std::string_view>(&value.value);
                return given != nullptr && *given == std::string_view{text};
            }
            case Kind::whole: {
                const auto* given = std::get_if<long>(&value.value);
                return given != nullptr && *given == whole;
            }
            case Kind::real: {
                const auto* given = std::get_if<double>(&value.value);
                return given != nullptr && std::bit_cast<std::uint64_t>(*given) == std::bit_cast<std::uint64_t>(real);
            }
            case Kind::moment: {
                const auto* given = std::get_if<DateTime>(&value.value);
                return given != nullptr && *given == moment && (given->date || asked == no_day);
            }
        }
        return false;
    }

    // Keeps the value, and gives what is to be bound: a text from the copy kept, which outlives the caller's row.
    SqlValue hold(const SqlValue& value, NoDay given_no_day) {
        if (const auto* given = std::get_if<std::string_view>(&value.value)) {
            text.assign(*given);
            kind = Kind::text;
            return std::string_view{text};
        }
        if (const auto* given = std::get_if<double>(&value.value)) {
            real = *given;
            kind = Kind::real;
        } else if (const auto* given = std::get_if<long>(&value.value)) {
            whole = *given;
            kind = Kind::whole;
        } else {
            moment = std::get<DateTime>(value.value);
            no_day = given_no_day;
            kind = Kind::moment;
        }
        return value;
    }
};

class SqliteStatement;

// The inserts of a transaction, which a thread of the connection's own makes in their order while the run goes on
// with its next employees. The connection is never used by two threads at once: whatever else uses it waits first for
// every insert to be made, so each statement finds the file as it would if the inserts had been made at once. An
// insert that fails ends the others, which are dropped; its failure is then told, as its own refusal says, by the next
// statement, the next insert to be prepared, or the commit, and a rollback tells it before it drops it. The thread
// that makes the inserts tells no wait for the lock itself: it says that it waits, and the thread that waits for it
// tells the run.
class WritingBehind {
public:
    explicit WritingBehind(std::function<void()> tell_waiting) : tell_waiting_{std::move(tell_waiting)} {}
    ~WritingBehind();
    WritingBehind(const WritingBehind&) = delete;
    WritingBehind& operator=(const WritingBehind&) = delete;

    // The row lasts until its insert has been made, or dropped, and is let go by the thread that added it.
    void add(SqliteStatement& statement, HeldRow row);
    // Waits for every insert, and throws the failure of one as its refusal says.
    void settle();
    // Waits for every insert, and gives whether all were made: a failure is kept for `settle`, and drops the rest.
    bool finish() noexcept;
    // Drops the inserts not yet begun, waits for the one being made, and tells a failure's refusal, which it forgets.
    void forget() noexcept;

    // The wait for the lock of the thread that makes the inserts, which is told by the one that waits for them.
    bool is_own_thread() const noexcept { return writing_for == this; }
    void note_lock_wait() noexcept { lock_waited_ = true; }
    bool is_given_up() const noexcept { return given_up_; }

    // Whether a statement of the run's thread is between its rows, whose receiver may insert: the connection is in
    // use then, and such an insert is made at once. Only the run's thread counts them.
    bool is_stepping() const noexcept { return stepping_ > 0; }
    struct Stepping {
        explicit Stepping(WritingBehind& behind) : behind{behind} { ++behind.stepping_; }
        ~Stepping() { --behind.stepping_; }
        Stepping(const Stepping&) = delete;
        Stepping& operator=(const Stepping&) = delete;
        WritingBehind& behind;
    };

private:
    struct Insert {
        SqliteStatement* statement;
        HeldRow row;
    };

    static constexpr std::size_t most_waiting = 1024;  // inserts, each holding its row's values
    static constexpr std::size_t wake_at = 32;
    static thread_local const WritingBehind* writing_for;

    void serve();
    void make(Insert& insert);
    bool is_idle() const { return waiting_.empty() && !making_; }
    // Takes the failure and its row out, under the lock, so that the inserts of what follows go as before.
    std::pair<std::exception_ptr, HeldRow> take_failure();
    // Waits until every insert is made or dropped, and hands the rows of those made to be let go after the lock.
    std::unique_lock<std::mutex> idle(std::vector<Insert>& made) noexcept;
    // Waits under the lock until `done`, telling the run of a wait for the lock on the way.
    template <class Done>
    void wait_until(std::unique_lock<std::mutex>& lock, Done done) noexcept;
    // Tells the run, out of the lock, that the thread waits for another program's lock. What the telling throws
    // gives the wait up, and is the inserts' failure.
    void tell_lock_wait(std::unique_lock<std::mutex>& lock) noexcept;
    // Under the lock: the first failure is the one told, by its row, if any; those after it come of it.
    void keep_first(std::exception_ptr failure, HeldRow refused);

    std::function<void()> tell_waiting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Insert> waiting_;
    std::vector<Insert> made_;  // whose rows are let go by the thread that gave them
    bool making_ = false;
    bool sleeping_ = false;  // the thread, waiting for inserts
    bool awaited_ = false;   // the inserts, by another thread
    bool stopping_ = false;
    std::atomic<bool> dropping_{false};  // the inserts taken and not yet made, after a failure
    std::exception_ptr failure_;         // the first, and the row that tells it
    HeldRow refused_;
    std::atomic<bool> lock_waited_{false};
    std::atomic<bool> given_up_{false};  // by the run, which gave up a wait for the lock
    int stepping_ = 0;
    std::thread thread_;  // started with the first insert
};

thread_local const WritingBehind* WritingBehind::writing_for = nullptr;

class SqliteStatement final : public Statement, ResultRow {
public:
    SqliteStatement(sqlite3* db, GivenUp& waits, WritingBehind& behind, const std::string& sql)
        : db_{db}, waits_{waits}, behind_{behind} {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK)
            fail(db);
        statement_.reset(prepared);
    }

    ~SqliteStatement() override { behind_.finish(); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    long run(std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) override {
        behind_.settle();
        return execute(values, no_day, receiver);
    }

    // Within a transaction, the insert is made while the caller goes on, unless the caller reads a statement's rows.
    void run_behind(HeldRow& row) override {
        if (behind_.is_stepping()) {
            // Another's failure is told by the next statement, not as this row's; this row is dropped with the rest.
            if (behind_.finish()) execute(row->values(), NoDay::null, nullptr);
            return;
        }
        behind_.add(*this, std::move(row));
    }

    long execute(std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) {
        if (std::ssize(values) != sqlite3_bind_parameter_count(handle())) {
            throw Failure{"the statement has not as many values as question marks"};
        }
        // Run again by a receiver of its own rows, it would go on with those rows, and rebind what they are read by.
        if (sqlite3_stmt_busy(handle()) != 0) throw Failure{"the statement is run again while its rows are read"};
        // A statement left unfinished would keep its lock on the file.
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_reset)> reset_at_exit{handle(), sqlite3_reset};
        bind_changed(values, no_day);
        values_ = values;

        const std::optional<WritingBehind::Stepping> stepping =
            receiver == nullptr ? std::nullopt : std::make_optional<WritingBehind::Stepping>(behind_);
        int status = SQLITE_OK;
        while ((status = sqlite3_step(handle())) == SQLITE_ROW) {
            value_column_ = -1;
            if (receiver != nullptr) (*receiver)(*this);
        }
        if (status != SQLITE_DONE) waits_.fail(db_);
        return sqlite3_changes(db_);
    }

private:
    sqlite3_stmt* handle() const { return statement_.get(); }

    // SQLite keeps what is bound to a statement from one run to the next, and the rows that a table is given one after
    // another share most of their values: an employee's name, bank and structure, the period, the blanks. So only a
    // value that differs from the one bound before is bound again.
    void bind_changed(std::span<const SqlValue> values, NoDay no_day) {
        if (held_.size() != values.size()) held_.assign(values.size(), {});  // so nothing points into a moved copy
        for (std::size_t at = 0; at < values.size(); ++at) {
            HeldValue& held = held_[at];
            if (held.is(values[at], no_day)) continue;
            if (bind(static_cast<int>(at) + 1, held.hold(values[at], no_day), no_day) == SQLITE_OK) continue;
            held.kind = HeldValue::Kind::nothing;  // a bind that failed leaves its place empty, bound again next time
            fail(db_);
        }
    }

    int bind(int position, const SqlValue& value, NoDay no_day) {
        if (const auto* text = std::get_if<std::string_view>(&value.value)) return bind(position, *text, SQLITE_STATIC);
        if (const auto* real = std::get_if<double>(&value.value)) return sqlite3_bind_double(handle(), position, *real);
        if (const auto* whole = std::get_if<long>(&value.value)) return sqlite3_bind_int64(handle(), position, *whole);

        const auto moment = std::get<DateTime>(value.value);
        if (moment.date) return bind(position, iso_text(moment), SQLITE_TRANSIENT);
        if (no_day == NoDay::earliest) return bind(position, earliest_date, SQLITE_STATIC);
        return sqlite3_bind_null(handle(), position);
    }

    int bind(int position, std::string_view text, sqlite3_destructor_type keeping) {
        const char* const bytes = text.empty() ? "" : text.data();  // no pointer would bind NULL
        return sqlite3_bind_text(handle(), position, bytes, static_cast<int>(text.size()), keeping);
    }

    // One thread at a time uses the connection, so a column's value can be read directly, which is much the faster
    // way. A code is asked for its type and then read, so the column read last is kept for the row.
    sqlite3_value* value_of(int column) {
        if (column != value_column_) {
            value_ = sqlite3_column_value(handle(), column);
            value_column_ = column;
        }
        return value_;
    }

    // By its length: a text may hold a NUL, and what follows it is part of the value.
    std::string_view text(int column) override {
        sqlite3_value* const value = value_of(column);
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return bytes == nullptr ? "" : std::string_view{bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))};
    }

    // Reading a blob as text changes the type that SQLite tells, so this is asked first.
    bool holds_bytes(int column) override { return sqlite3_value_type(value_of(column)) == SQLITE_BLOB; }

    double number(int column) override {
        // SQLite keeps as text what it cannot take for a number, and would read "1,300,000" as 1, and a blob as 0.
        // A number stored as such, the common case, needs no conversion to tell its type.
        sqlite3_value* const value = value_of(column);
        const int stored = sqlite3_value_type(value);
        const int type =
            stored == SQLITE_FLOAT || stored == SQLITE_INTEGER ? stored : sqlite3_value_numeric_type(value);
        if ((type == SQLITE_TEXT || type == SQLITE_BLOB) && !is_blank(text(column))) refuse(column, "a number");

        const double number = sqlite3_value_double(value);
        if (!std::isfinite(number)) refuse(column, "a finite number");
        return number;
    }

    // Rows read in order share their dates, a history's nine concepts of a month one date, so the last one parsed is
    // kept.
    DateTime date_time(int column) override {
        const std::string_view stored = text(column);
        if (stored == last_date_text_) return last_date_;
        if (is_blank(stored)) return {};
        const auto moment = parse_iso_date(stored);
        if (!moment) refuse(column, "a date (write it as YYYY-MM-DD)");
        last_date_text_.assign(stored);
        last_date_ = *moment;
        return *moment;
    }

    // Names the row by what was asked for and by its first columns, where every table has its key.
    [[noreturn]] void refuse(int column, std::string_view expected) override {
        std::string row;
        for (int other = 0; other < std::min(sqlite3_column_count(handle()), 3); ++other) {
            row += joined(other > 0 ? ", " : "", sqlite3_column_name(handle(), other), " '", shown(text(other)), "'");
        }
        // A row of an employee's is his, whoever the statement read it for: a block reads for many at once.
        const int columns = sqlite3_column_count(handle());
        int employee = 0;
        while (employee < columns && upper(sqlite3_column_name(handle(), employee)) != "EMPLEADO") ++employee;
        const auto* asked = values_.size() != 1 ? nullptr : std::get_if<std::string_view>(&values_.front().value);
        if (employee >= 3 && employee < columns) {
            row += joined(", of employee '", shown(text(employee)), "'");
        } else if (employee == columns && asked != nullptr) {
            row += joined(" (read for '", *asked, "')");
        }

        const char* const table = sqlite3_column_table_name(handle(), column);
        throw Failure{joined(table == nullptr ? "" : table, '.', sqlite3_column_name(handle(), column), " holds '",
                             shown(text(column)), "', which is not ", expected, ", in the row with ", row)};
    }

    sqlite3* db_;
    GivenUp& waits_;
    WritingBehind& behind_;
    std::vector<HeldValue> held_;  // by position; the statement, which may point into them, is finalized first
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement_{nullptr, sqlite3_finalize};
    std::span<const SqlValue> values_;  // of the run in progress
    int value_column_ = -1;             // of the current row, read last
    sqlite3_value* value_ = nullptr;    // that column's
    std::string last_date_text_;        // of the date read last, and that date ("" is none)
    DateTime last_date_;
};

WritingBehind::~WritingBehind() {
    forget();
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock{mutex_};
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

// The thread is woken once a few inserts wait, and takes all of them. The rows of those made are let go here, on the
// thread that gave them, and out of the lock.
void WritingBehind::add(SqliteStatement& statement, HeldRow row) {
    std::vector<Insert> made;
    std::unique_lock lock{mutex_};
    if (!thread_.joinable()) thread_ = std::thread{[this] { serve(); }};
    wait_until(lock, [&] { return waiting_.size() < most_waiting; });
    waiting_.push_back({&statement, std::move(row)});
    made.swap(made_);
    const bool wakes = sleeping_ && waiting_.size() >= wake_at;
    lock.unlock();
    if (wakes) changed_.notify_all();
}

// No wait of the thread's goes on once it is idle, so none is told after.
std::unique_lock<std::mutex> WritingBehind::idle(std::vector<Insert>& made) noexcept {
    std::unique_lock lock{mutex_};
    wait_until(lock, [&] { return is_idle(); });
    made.swap(made_);
    lock_waited_ = false;
    return lock;
}

void WritingBehind::settle() {
    std::vector<Insert> made;
    std::unique_lock lock = idle(made);
    if (!failure_) return;
    const auto [failure, refused] = take_failure();
    lock.unlock();
    on_refusal([&] { std::rethrow_exception(failure); },
               [&](const Failure& refusal) {
                   if (refused) refused->refuse(refusal);
                   throw;
               });
}

std::pair<std::exception_ptr, HeldRow> WritingBehind::take_failure() {
    given_up_ = false;
    dropping_ = false;
    return {std::exchange(failure_, nullptr), std::move(refused_)};
}

bool WritingBehind::finish() noexcept {
    std::vector<Insert> made;
    const std::unique_lock lock = idle(made);
    return !failure_;
}

// A refusal that the run has not heard of yet is told to its row, as it would have been had the run gone on: the
// withholding's record still writes that its employee's row was refused.
void WritingBehind::forget() noexcept {
    std::unique_lock lock{mutex_};
    waiting_.clear();
    made_.clear();
    dropping_ = true;
    given_up_ = true;  // the one being made is not waited for any longer than it takes to end
    awaited_ = true;
    changed_.wait(lock, [&] { return !making_; });
    awaited_ = false;
    const auto [failure, refused] = take_failure();
    lock_waited_ = false;
    lock.unlock();
    if (!refused) return;
    try {
        on_refusal([&] { std::rethrow_exception(failure); }, [&](const Failure& refusal) { refused->refuse(refusal); });
    } catch (...) {
        // the run has failed already, with what it reports
    }
}

template <class Done>
void WritingBehind::wait_until(std::unique_lock<std::mutex>& lock, Done done) noexcept {
    while (!done()) {
        if (sleeping_ && !waiting_.empty()) changed_.notify_all();
        awaited_ = true;
        changed_.wait_for(lock, between_tellings);
        awaited_ = false;
        if (lock_waited_.exchange(false) && !given_up_) tell_lock_wait(lock);  // a wait given up is not told again
    }
}

void WritingBehind::tell_lock_wait(std::unique_lock<std::mutex>& lock) noexcept {
    lock.unlock();
    std::exception_ptr reason;
    try {
        if (tell_waiting_) tell_waiting_();
    } catch (...) {
        reason = std::current_exception();
    }
    lock.lock();
    if (!reason) return;
    given_up_ = true;
    dropping_ = true;
    keep_first(std::make_exception_ptr(WaitGivenUp{reason}), nullptr);
}

void WritingBehind::keep_first(std::exception_ptr failure, HeldRow refused) {
    if (failure_) return;
    failure_ = std::move(failure);
    refused_ = std::move(refused);
}

void WritingBehind::serve() {
    writing_for = this;
    std::unique_lock lock{mutex_};
    std::vector<Insert> taken;
    while (true) {
        sleeping_ = true;
        changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        sleeping_ = false;
        if (stopping_) return;
        taken.swap(waiting_);
        making_ = true;
        const bool were_full = taken.size() >= most_waiting;
        lock.unlock();
        if (were_full) changed_.notify_all();
        for (Insert& insert : taken) {
            if (!dropping_) make(insert);  // else dropped, as the run ends with a failure
        }
        lock.lock();
        made_.insert(made_.end(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
        taken.clear();
        making_ = false;
        if (awaited_) changed_.notify_all();
    }
}

void WritingBehind::make(Insert& insert) {
    try {
        insert.statement->execute(insert.row->values(), NoDay::null, nullptr);
    } catch (...) {
        dropping_ = true;
        const std::lock_guard lock{mutex_};
        keep_first(std::current_exception(), std::move(insert.row));
    }
}

// IS_DATE: whether a value is a text that a date column's reading takes for a date. Its first ten characters are then
// written YYYY-MM-DD, so that it sorts as its day does. Rows read in order share their dates, so the text asked about
// last is kept with its answer.
struct LastDateAsked {
    std::string text;
    bool reads = false;
};

void is_date(sqlite3_context* context, int, sqlite3_value** values) noexcept {
    sqlite3_value* const value = values[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) return sqlite3_result_int(context, 0);
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (bytes == nullptr) return sqlite3_result_error_nomem(context);
    const std::string_view text{bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))};
    auto& last = *static_cast<LastDateAsked*>(sqlite3_user_data(context));
    if (text != last.text) {
        try {
            last.text.assign(text);
        } catch (const std::bad_alloc&) {
            return sqlite3_result_error_nomem(context);
        }
        last.reads = parse_iso_date(text).has_value();
    }
    sqlite3_result_int(context, last.reads ? 1 : 0);
}

class SqliteConnection final : public Connection {
public:
    SqliteConnection(const std::string& file, Opening opening) {
        const int creating = opening == Opening::create_if_missing ? SQLITE_OPEN_CREATE : 0;
        sqlite3* db = nullptr;
        const int status =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | creating, nullptr);
        db_.reset(db);
        if (status != SQLITE_OK) {
            std::error_code ignored;
            const bool missing = creating == 0 && !std::filesystem::exists(file, ignored);
            throw Failure{missing ? joined("there is no database ", file, "; check its name, or create it first")
                                  : joined("cannot open ", file, ": ", sqlite3_errstr(status))};
        }
        sqlite3_busy_handler(db, wait_for_lock, this);
        constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
        if (sqlite3_create_function(db, "KAVRO_IS_DATE", 1, pure, &last_date_asked_, is_date, nullptr, nullptr)
            != SQLITE_OK)
            throw Failure{joined("cannot open ", file, ": ", sqlite3_errmsg(db))};
    }

    const Dialect& dialect() const override { return sqlite_dialect; }
    // Only a library built for threads lets a second thread use the connection, even in turns.
    bool writes_behind() const noexcept override { return sqlite3_threadsafe() != 0; }

    // The cache is sized with the first statement: sizing it reads the file, which may have to wait for its lock, and
    // that wait is told once the caller has had the connection.
    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        behind_.settle();
        if (!cache_sized_) {
            execute("PRAGMA cache_size = -16000");  // kilobytes
            cache_sized_ = true;
        }
        return std::make_unique<SqliteStatement>(db_.get(), waits_, behind_, sql);
    }

    // The write lock is taken at once, so that a locked file fails before any work is done.
    void begin() override {
        behind_.settle();
        execute("BEGIN IMMEDIATE");
        commits_at_begin_ = commits_counted();
    }

    // A COMMIT that fails may still have reached the file, or may reach it when the file is next opened: a failure
    // that left the run there would be reported as "nothing was changed". So the outcome is settled before it is told.
    void commit() override {
        behind_.settle();
        const bool logged_ahead = is_logged_ahead();
        if (!logged_ahead) execute("PRAGMA locking_mode = EXCLUSIVE");  // holds the lock through a failed commit
        const bool committed = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        const std::string reason = reason_of_failure(db_.get());
        if (!committed && sqlite3_get_autocommit(db_.get()) == 0) {
            unlock_after_commit(logged_ahead);
            throw unchanged_after(reason);  // still open, and rolled back by the caller
        }
        if (!committed) settle_failed_commit(logged_ahead, reason);
        unlock_after_commit(logged_ahead);
    }

    // The inserts not yet made are rolled back with the rest: they are never made.
    void rollback() noexcept override {
        behind_.forget();
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    void await_answers() override { behind_.settle(); }

    // Each statement is a read of its own. The connection refuses to write, and SQLite asks now and then whether the
    // limit has passed, which interrupts the statement.
    void begin_reading(std::chrono::seconds limit) override {
        behind_.settle();
        execute("PRAGMA query_only = ON");
        deadline_ = std::chrono::steady_clock::now() + limit;
        sqlite3_progress_handler(db_.get(), instructions_between_looks, past_deadline, this);
    }

    void end_reading() noexcept override {
        behind_.finish();
        sqlite3_progress_handler(db_.get(), 0, nullptr, nullptr);
        sqlite3_exec(db_.get(), "PRAGMA query_only = OFF", nullptr, nullptr, nullptr);
    }

private:
    static constexpr int instructions_between_looks = 10'000;

    static int past_deadline(void* self) {
        return std::chrono::steady_clock::now() > static_cast<SqliteConnection*>(self)->deadline_ ? 1 : 0;
    }

    // Only a wait for the lock is given up, and the wait looks at the flag itself, between its pauses.
    void cancel_statement() noexcept override {}

    // Runs on one file take turns, as on a server: a statement that finds the file locked waits for as long as the
    // lock is held, or until it is cancelled or the telling of the wait throws. SQLite itself gives up at once where
    // waiting could never end.
    static int wait_for_lock(void* self, int tries) noexcept {
        auto& connection = *static_cast<SqliteConnection*>(self);
        WritingBehind& behind = connection.behind_;
        const auto now = std::chrono::steady_clock::now();
        if (behind.is_own_thread()) {
            behind.note_lock_wait();
            if (behind.is_given_up()) return 0;  // by the run, which ends with what stopped it
        } else if (tries == 0 || now - connection.last_told_ >= between_tellings) {
            connection.last_told_ = now;
            connection.tell_waiting();
        }
        if (connection.is_cancelled()) connection.waits_.given_up = true;
        if (connection.waits_.given_up) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds{std::min(tries + 1, longest_pause_ms)});
        return 1;
    }

    void tell_waiting() noexcept {
        try {
            if (waiting) waiting();
        } catch (...) {
            waits_.given_up = true;
            waits_.reason = std::current_exception();
        }
    }

    void execute(const char* sql) {
        if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) waits_.fail(db_.get());
    }

    bool is_logged_ahead() {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_.get(), "PRAGMA journal_mode", -1, &statement, nullptr);
        const bool wal = sqlite3_step(statement) == SQLITE_ROW
                      && equal_ignoring_case(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
        sqlite3_finalize(statement);
        return wal;
    }

    // Returns when the failed commit is in the file after all; throws when it is not, or when that cannot be told.
    //
    // With a write-ahead log, a commit counts once the log's index holds it, its last step. One that failed before
    // may have left its pages in the log, where opening the file later would find them; a checkpoint that empties
    // the log discards them for good. With a rollback journal, the journal is rolled back when the file is next used,
    // unless the commit got past ending it; the lock, still held, keeps everyone else out until that is known.
    void settle_failed_commit(bool logged_ahead, const std::string& reason) {
        if (logged_ahead) {
            const int emptied =
                sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            if (emptied == SQLITE_OK) throw unchanged_after(reason);
            throw untold_after(reason);
        }
        const auto commits = commits_once_journal_is_settled();
        unlock_after_commit(logged_ahead);
        if (!commits || !commits_at_begin_) throw untold_after(reason);
        if (*commits == *commits_at_begin_) throw unchanged_after(reason);
    }

    // A journal that a failure left is rolled back as the next transaction begins, if the disk lets it.
    std::optional<std::uint32_t> commits_once_journal_is_settled() {
        if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return std::nullopt;
        const auto commits = commits_counted();
        rollback();
        return commits;
    }

    void unlock_after_commit(bool logged_ahead) {
        if (logged_ahead) return;
        sqlite3_exec(db_.get(), "PRAGMA locking_mode = NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_.get(), "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);  // lets go of it
    }

    // The count of commits that the file's header keeps under a rollback journal, as it stands in the file.
    std::optional<std::uint32_t> commits_counted() {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr
            || file->pMethods == nullptr)
            return std::nullopt;
        unsigned char bytes[4] = {};
        if (file->pMethods->xRead(file, bytes, sizeof bytes, 24) != SQLITE_OK) return std::nullopt;
        return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
    }

    LastDateAsked last_date_asked_;  // before the connection, which asks it until it closes
    std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)> db_{nullptr, sqlite3_close_v2};
    GivenUp waits_;
    bool cache_sized_ = false;
    std::chrono::steady_clock::time_point last_told_;
    std::chrono::steady_clock::time_point deadline_;
    std::optional<std::uint32_t> commits_at_begin_;
    WritingBehind behind_{[this] {  // last, so that its thread ends before the connection closes
        if (waiting) waiting();
    }};
};

}  // namespace

std::unique_ptr<Connection> connect_sqlite(const std::string& file, Opening opening) {
    if (file.empty()) throw Failure{"no database was named; give its file"};
    // Options in an address could open the file without its locks, and let two runs at once pay twice.
    if (file.starts_with("file:")) throw Failure{"give the database as a file name, without file: and options"};
    std::error_code unknown;
    if (std::filesystem::is_directory(file, unknown)) {
        throw Failure{joined(file, " is a folder, not a database file; name the file in it")};
    }
    // Counting its memory makes SQLite take a lock for every text that it reads. The setting is refused, harmlessly,
    // once the process has used SQLite.
    [[maybe_unused]] static const int uncounted = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return std::make_unique<SqliteConnection>(file, opening);
}

}  // namespace kavro
