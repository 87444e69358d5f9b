// What a back end of the SQL driver implements. Everything above it is the same for every database.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "runtime/pictures.hpp"
#include "runtime/sql/database.hpp"
#include "runtime/sql/dialect.hpp"

namespace kavro {

// How a bound day "none" reaches the database: NULL when it is stored, the earliest date when it is compared.
enum class NoDay { null, earliest };

// A value of a row that waits in a batch. The row that it was taken from may be gone when the batch is sent, so a
// text is copied.
using KeptValue = std::variant<std::string, long, double, DateTime>;

inline SqlValue to_bind(const KeptValue& value) {
    return std::visit([](const auto& held) { return SqlValue{held}; }, value);
}

inline KeptValue kept(const SqlValue& value) {
    return std::visit(
        [](const auto& held) -> KeptValue {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::string_view>)
                return std::string{held};
            else
                return held;
        },
        value.value);
}

// The rows of a batch as a COPY takes them, read where they wait: row after row, the values of the columns that the
// batch binds, which are those that the COPY names, in their order.
struct CopiedRows {
    std::size_t rows = 0;
    std::span<const KeptValue> values;

    // Hands each value to `write(value, ends_row)`, row after row.
    template <class Write>
    void each(Write write) const {
        const std::size_t width = values.size() / std::max<std::size_t>(rows, 1);
        for (std::size_t at = 0; at < values.size(); ++at) write(to_bind(values[at]), (at + 1) % width == 0);
    }
};

// A row that the connection inserts behind the run, on a thread of its own. It holds the row's values, which last as
// long as it does, and tells the row's refusal. The connection lets it go on the thread that gave it, once its insert
// has been made or dropped: the row is not deleted, for only its maker knows where its memory lies.
class RowBehind {
public:
    struct LetGo {
        void operator()(RowBehind* row) const noexcept { row->let_go(); }
    };

    virtual std::span<const SqlValue> values() const = 0;
    // Tells whoever the row's insert asked, and throws what the refusal fails the run with.
    [[noreturn]] virtual void refuse(const Failure& failure) = 0;

protected:
    ~RowBehind() = default;

private:
    virtual void let_go() noexcept = 0;
};

using HeldRow = std::unique_ptr<RowBehind, RowBehind::LetGo>;

class Statement {
public:
    virtual ~Statement() = default;

    // Runs to the end, handing each row to the receiver when there is one. Gives the number of rows changed.
    virtual long run(std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) = 0;

    // Sends a batch's rows to a `COPY ... FROM STDIN`, where the dialect `copies_batches`. Gives the number of rows.
    // The server may answer after it has returned: a refusal is told to `refused` then, and what that throws goes on.
    virtual long copy(const CopiedRows& /*rows*/, const OnRefused& /*refused*/) {
        throw Failure{"this database takes no COPY"};
    }

    // Runs an insert whose answer may come with the connection's next call, where the back end sends the two in one
    // round trip: a refusal is told to `refused` then, and what that throws goes on. The values are read when it goes,
    // and last as long as `refused` does. Elsewhere it runs at once, and a refusal throws here. Gives whether it waits
    // to go with the connection's next call, and then `gathered_calls` counts the call that it goes in.
    virtual bool run_later(std::span<const SqlValue> values, const OnRefused& /*refused*/) {
        run(values, NoDay::null, nullptr);
        return false;
    }

    // Where the connection `writes_behind`, takes the row, and inserts it on the connection's thread while the caller
    // goes on: a refusal is told then, by the row, as `run_later` tells one. While a statement of the caller's steps
    // through its rows, the row is inserted at once and left with the caller, and a refusal throws here.
    virtual void run_behind(HeldRow& /*row*/) { throw Failure{"this database inserts nothing behind the run"}; }

    // Sends a select without waiting for its answer, which the server gives while the run goes on. False where the
    // back end cannot, or not yet for this statement. A statement has one sent ahead at a time; sending another lets
    // the earlier one go.
    virtual bool send_ahead(std::span<const SqlValue> /*values*/, NoDay /*no_day*/) { return false; }
    // Hands the rows of what was sent ahead with the same values as `run` would, and gives what `run` gives; nothing
    // when none was sent, or with other values, which it lets go.
    virtual std::optional<long> take_ahead(std::span<const SqlValue> /*values*/, const RowReceiver* /*receiver*/) {
        return std::nullopt;
    }
};

// A back end reports with `Failure`; the driver adds the statement.
class Connection {
public:
    virtual ~Connection() = default;

    virtual const Dialect& dialect() const = 0;
    // Whether its statements can be sent ahead of being asked for.
    virtual bool sends_ahead() const noexcept { return false; }
    // Whether what is sent ahead is gathered, and goes in one call with the rest when the first of it is wanted,
    // rather than at once; then `gathered_calls` counts those calls, and those of the inserts that waited.
    virtual bool gathers_ahead() const noexcept { return false; }
    // Whether the selects sent ahead in this transaction go on a connection of their own, beside the one that writes;
    // a refusal of one, or a wait for it, is then the statement's that takes it alone.
    virtual bool reads_beside() const noexcept { return false; }
    virtual long gathered_calls() const noexcept { return 0; }
    // Whether, within a transaction, a row that goes alone is inserted with `run_behind`, on a thread of the
    // connection's own that makes the inserts in their order while the caller goes on.
    virtual bool writes_behind() const noexcept { return false; }
    virtual std::unique_ptr<Statement> prepare(const std::string& sql) = 0;

    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;

    // Until end_reading, statements may only read, and fail once the limit has passed. It is for SQL that the engine
    // did not write, and outside the engine's own transaction.
    virtual void begin_reading(std::chrono::seconds limit) = 0;
    virtual void end_reading() noexcept = 0;

    // The connection holds every answer that the server still owes: a batch's COPY, which returns once its rows are
    // sent, the selects sent ahead, and the inserts that SQLite makes behind the run. This waits for them all, and
    // fails as the first of them that failed, as the one who sent it says. The driver calls it before it sends a batch
    // or prepares an insert behind the run, and each statement before it is sent.
    virtual void await_answers() {}
    // Reads off what the server has answered so far of what was sent ahead, without waiting for the rest, so that a
    // server that answers while the run goes on is not kept waiting for the client to read. The run calls it at each
    // turn of its queue.
    virtual void take_in_answers() {}

    // What was sent ahead is not wanted: the run wrote to a table that it names, or to the database otherwise than by
    // inserting rows. Its answer is thrown away when it comes.
    virtual void forget_ahead_naming(std::string_view /*table*/) noexcept {}
    virtual void forget_all_ahead() noexcept {}
    // Before a statement that writes otherwise than by inserting rows.
    virtual void forget_ahead_written_by(std::string_view /*sql*/) noexcept { forget_all_ahead(); }

    // Called with each notice or warning of the server, as one line. A run sets it, so that its trace has them.
    std::function<void(std::string_view)> noticed;

    // Called when a statement starts to wait for another program's lock, and where the back end can, now and then
    // while it waits. A run sets it, to say that it waits. What it throws gives the wait up, and fails the statement.
    std::function<void()> waiting;

    // Gives up the statement that waits for another program's lock or for a server's answer, and any wait that starts
    // until `resume`: the statement fails with `WaitGivenUp`. It sets a flag and tells the back end, and returns at
    // once whatever the network does, so a signal handler or another thread may call it.
    void cancel() noexcept {
        cancelled_ = true;
        cancel_statement();
    }
    void resume() noexcept { cancelled_ = false; }
    bool is_cancelled() const noexcept { return cancelled_; }

    // Whether the connection to a server is lost for good, so that only opening the database again helps.
    virtual bool is_lost() const noexcept { return false; }

private:
    // Stops the statement that runs on the connection now, if any, as only the back end can. It is called from a
    // signal handler or another thread, while the connection's own thread may be inside any other call, and must not
    // wait for the network. A back end fails with `WaitGivenUp` a statement that this stopped, and one that starts
    // while `is_cancelled`.
    virtual void cancel_statement() noexcept = 0;

    std::atomic<bool> cancelled_{false};
};

// A statement whose wait for another program's lock was given up: cancelled, or stopped by what `waiting` threw,
// which is kept as the reason.
class WaitGivenUp : public Failure {
public:
    explicit WaitGivenUp(std::exception_ptr reason = nullptr)
        : Failure{"the wait for another program's lock was given up"}, reason{std::move(reason)} {}

    std::exception_ptr reason;
};

// Runs `attempt`, and gives what `refused` makes of a failure that the database itself answered: a cancel, a wait
// given up and a lost connection go on as they are. `refused` runs while the failure is handled, and may throw it on.
template <class Attempt, class Refused>
auto on_refusal(Attempt&& attempt, Refused&& refused) -> decltype(attempt()) {
    try {
        return attempt();
    } catch (const WaitGivenUp&) {
        throw;
    } catch (const ConnectionLost&) {
        throw;
    } catch (const Failure& failure) {
        return refused(failure);
    }
}

// A table or a column that the database lacks, said as the other errors are: what is wrong and what to do. The name
// is taken from the database's own words, between quotes or after a colon.
[[noreturn]] void fail_for_missing_table(std::string_view database_text);
[[noreturn]] void fail_for_missing_column(std::string_view database_text);
// A value as a refusal shows it: a NUL would end the message where a caller reads it as a C string.
inline std::string shown(std::string_view text) {
    std::string line;
    for (const char byte : text) {
        if (byte == '\0') {
            line += "\\0";
        } else {
            line += byte;
        }
    }
    return line;
}

// A server keeps no NUL in a text: PostgreSQL refuses one, and a driver may end the text there. So a text that holds
// one is refused before it is sent, whether it is bound or copied.
inline void refuse_nul(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        throw Failure{joined("the text '", shown(text), "' holds a NUL, which the server cannot store")};
}

// What a failed commit says once its outcome is known, or known to be unknown.
inline Failure unchanged_after(std::string_view reason) { return Failure{joined(reason, "; nothing was changed")}; }
inline UntoldCommit untold_after(std::string_view reason) {
    return UntoldCommit{joined(reason,
                               " when committing, and whether the changes were stored cannot be told; look at them ",
                               "before running again")};
}

// Settles a commit that a server refused or did not answer. A commit whose answer is lost with the connection may have
// been made or not. Where the server keeps the outcome of a recent transaction, `told` is what a new connection learnt
// of it: "committed", "aborted", or blank when it could not be asked. Elsewhere a server is taken at its word when it
// answered, for it has rolled back what it refused to commit; without an answer, that it cannot be told is said.
// Returns when the commit was made after all.
void settle_failed_commit(std::string_view reason, bool answered, const std::optional<std::string>& told);

// Whether the library, whose code a thread of its own runs, stays loaded however long that thread outlives its
// connection and the host's use of the library: a request to a server that does not answer may hold it for ever.
// Once asked, the library is never unloaded.
bool keeps_library_loaded() noexcept;

// A server's message as one line, with each of the passwords put out of sight.
std::string without_passwords(std::string_view message, const std::vector<std::string>& passwords);

// The text that stands for "none" under `NoDay::earliest`.
inline constexpr std::string_view earliest_date = "1800-12-28";

std::unique_ptr<Connection> connect_sqlite(const std::string& file, Opening opening);

// The values of PWD and Password in a connection string, even a malformed one. No error may show them.
std::vector<std::string> passwords_in(std::string_view settings);

// The driver's login waits within its bound, and calls `while_connecting` now and then: what it throws gives the login
// up at once.
std::unique_ptr<Connection> connect_odbc(const std::string& settings,
                                         const std::function<void()>& while_connecting = {});

// Whether the location is a libpq connection URI, which opens PostgreSQL through its own client library.
bool is_postgresql_address(std::string_view location);
// Connecting waits for the server within the address's `connect_timeout`, and calls `while_connecting` now and then:
// what it throws gives the connecting up.
std::unique_ptr<Connection> connect_postgresql(const std::string& address,
                                               const std::function<void()>& while_connecting = {});

}  // namespace kavro
