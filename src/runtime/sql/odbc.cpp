// The back end for database servers, through ODBC. Dates and numbers are of the server's own types.

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"

namespace kavro {
namespace {

SQLCHAR* sql_text(const char* text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)); }

constexpr std::chrono::seconds login_bound{10};

// What a handle's failures are told with: the passwords never to show, and the server's dialect once it is known.
struct Login {
    std::vector<std::string> passwords;
    const Dialect* dialect = nullptr;
};

// Owns an ODBC handle, and turns what fails on it into one line that never shows a password. A handle keeps its
// parent, which is freed after it, and a connection's handle disconnects when it is freed.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent, const Login& login, std::shared_ptr<const Handle> kept = {})
        : type_{type}, login_{login}, parent_{std::move(kept)} {
        if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_)))
            throw Failure{"ODBC could not allocate a handle; is the connection lost?"};
    }
    ~Handle() {
        if (connected) SQLDisconnect(handle_);
        SQLFreeHandle(type_, handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    operator SQLHANDLE() const { return handle_; }

    bool connected = false;  // a connection's handle, once its login has been made

    SQLRETURN check(SQLRETURN status, std::string_view preface = {}) const {
        if (!SQL_SUCCEEDED(status) && status != SQL_NO_DATA) fail(preface);
        return status;
    }

    // Of what failed last on the handle.
    std::string diagnosis() const { return diagnosis(nullptr); }
    std::string state() const {
        std::string state;
        diagnosis(&state);
        return state;
    }

private:
    // The states of a missing table and column, in the standard's words and in the server's.
    [[noreturn]] void fail(std::string_view preface) const {
        std::string code;
        const std::string line = diagnosis(&code);
        const auto is = [&](std::string_view standard, std::string_view Dialect::*own) {
            return code == standard || (login_.dialect != nullptr && code == login_.dialect->*own);
        };
        if (is("42S02", &Dialect::missing_table_state)) fail_for_missing_table(line);
        if (is("42S22", &Dialect::missing_column_state)) fail_for_missing_column(line);
        throw Failure{joined(preface, line)};
    }

    std::string diagnosis(std::string* state_of_failure) const {
        char state[6] = {};
        char text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT size = 0;
        SQLGetDiagRec(type_, handle_, 1, sql_text(state), &native, sql_text(text), sizeof text, &size);
        if (state_of_failure != nullptr) *state_of_failure = state;

        return joined(without_passwords(text, login_.passwords), " (SQLSTATE ", state, ")");
    }

    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
    const Login& login_;  // not read once the handle's owner is gone
    std::shared_ptr<const Handle> parent_;
};

using Clock = std::chrono::steady_clock;

// The process's sockets, each by its descriptor and its inode, which tells a new socket from an old descriptor.
std::vector<std::pair<int, ino_t>> open_sockets() {
    std::vector<std::pair<int, ino_t>> sockets;
    DIR* const folder = opendir("/proc/self/fd");
    if (folder == nullptr) return sockets;
    while (const dirent* const entry = readdir(folder)) {
        struct stat status {};
        const int descriptor = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fstat(descriptor, &status) == 0 && S_ISSOCK(status.st_mode))
            sockets.emplace_back(descriptor, status.st_ino);
    }
    closedir(folder);
    return sockets;
}

// The one stream socket opened since `before` that is connected to the server, by its port where the location names
// one; -1 when there is not exactly one.
int socket_opened_since(const std::vector<std::pair<int, ino_t>>& before, int port) {
    int found = -1;
    for (const auto& socket : open_sockets()) {
        if (std::find(before.begin(), before.end(), socket) != before.end()) continue;
        int type = 0;
        socklen_t size = sizeof type;
        sockaddr_storage peer{};
        socklen_t peer_size = sizeof peer;
        if (getsockopt(socket.first, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM
            || getpeername(socket.first, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0)
            continue;
        const auto* const v4 = reinterpret_cast<const sockaddr_in*>(&peer);
        const auto* const v6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        const int peer_port = peer.ss_family == AF_INET  ? ntohs(v4->sin_port)
                            : peer.ss_family == AF_INET6 ? ntohs(v6->sin6_port)
                                                         : 0;  // a local socket, named by the port
        if (port > 0 && peer_port > 0 && peer_port != port) continue;
        if (found >= 0) return -1;
        found = socket.first;
    }
    return found;
}

// Shuts down the socket that the login opened, through a descriptor of its own, so that the driver's is never cut
// after the driver let it go; whether there was one.
bool shut_down_socket_opened_since(const std::vector<std::pair<int, ino_t>>& before, int port) {
    const int socket = socket_opened_since(before, port);
    const int own = socket >= 0 ? fcntl(socket, F_DUPFD_CLOEXEC, 0) : -1;
    if (own < 0) return false;
    shutdown(own, SHUT_RDWR);
    close(own);
    return true;
}

// Makes the driver's login, which has no end of its own but its bound: where `while_connecting` throws, a thread of the
// login's own shuts down the socket that the login has opened, which fails the login at once, and `stopped` holds
// what it threw. The socket is the one stream socket opened to the server's port since `before`; while none is yet,
// or another part of the process opens one too, only the bound ends the login.
template <class Login>
SQLRETURN stoppable_login(const std::function<void()>& while_connecting,
                          const std::vector<std::pair<int, ino_t>>& before, int port, std::exception_ptr& stopped,
                          Login login) {
    if (!while_connecting) return login();
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watch{[&] {
        std::unique_lock lock{mutex};
        bool shut = false;
        while (!shut && !ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; })) {
            if (!stopped) {
                try {
                    while_connecting();
                } catch (...) {
                    stopped = std::current_exception();
                }
            }
            if (stopped) shut = shut_down_socket_opened_since(before, port);
        }
    }};
    const SQLRETURN status = login();
    {
        const std::lock_guard lock{mutex};
        done = true;
    }
    ended.notify_one();
    watch.join();
    return status;
}

// The value of a connection string's setting, blank when it has none.
std::string setting_in(std::string_view settings, std::string_view name) {
    for (std::size_t equals = 0; (equals = settings.find('=')) != std::string_view::npos;) {
        const std::size_t from = settings.rfind(';', equals) + 1;  // 0 when none comes before
        const std::string named = upper(trimmed(settings.substr(from, equals - from)));
        settings.remove_prefix(equals + 1);
        if (named == name) return std::string{trimmed(settings.substr(0, settings.find(';')))};
    }
    return {};
}

// The operating system's keep-alives find a server that is gone: set as for libpq, unless the location gives the
// driver keep-alives of its own. How long they take is how long a call may hear nothing before the server is asked
// whether it is there, and no less than 2 s.
std::chrono::seconds keep_alive(int socket, const std::string& settings) {
    const auto set = [socket](int level, int option, int value) {
        setsockopt(socket, level, option, &value, sizeof value);
    };
    if (!contains(upper(settings), "KEEPALIVE")) {
        set(SOL_SOCKET, SO_KEEPALIVE, 1);
        set(IPPROTO_TCP, TCP_KEEPIDLE, 20);
        set(IPPROTO_TCP, TCP_KEEPINTVL, 5);
        set(IPPROTO_TCP, TCP_KEEPCNT, 4);
        set(IPPROTO_TCP, TCP_USER_TIMEOUT, 40'000);
    }
    const auto get = [socket](int level, int option) {
        int value = 0;
        socklen_t size = sizeof value;
        return getsockopt(socket, level, option, &value, &size) == 0 ? value : 0;
    };
    if (get(SOL_SOCKET, SO_KEEPALIVE) == 0) return std::chrono::seconds{40};
    const int taken = get(IPPROTO_TCP, TCP_KEEPIDLE) + get(IPPROTO_TCP, TCP_KEEPINTVL) * get(IPPROTO_TCP, TCP_KEEPCNT);
    return std::chrono::seconds{std::max(taken, 2)};
}

// How long ago the socket last received data; none when the system does not say.
std::optional<Clock::duration> heard_last(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return std::nullopt;
    return std::chrono::milliseconds{info.tcpi_last_data_recv};
}

// Sends the driver's cancel from a thread of its own: the cancel waits for the server to answer it, which a server
// that has stopped answering never does. So the thread keeps the statement that it cancels, and may outlive the
// connection, which then leaves it to free what it kept once its cancel has returned.
class Canceller {
public:
    Canceller() : thread_{[requests = requests_] { serve(*requests); }} {}
    ~Canceller() {
        std::unique_lock lock{requests_->mutex};
        requests_->closing = true;
        const bool held = requests_->cancelling != nullptr;
        lock.unlock();
        requests_->wake.notify_one();
        if (held && keeps_library_loaded()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
    Canceller(const Canceller&) = delete;
    Canceller& operator=(const Canceller&) = delete;

    bool is_busy() const {
        const std::lock_guard lock{requests_->mutex};
        return requests_->wanted != nullptr || requests_->cancelling != nullptr;
    }

    void cancel(std::shared_ptr<Handle> statement) {
        const std::lock_guard lock{requests_->mutex};
        if (requests_->cancelling != nullptr) return;  // a cancel is under way, or held by the server
        requests_->wanted = std::move(statement);
        requests_->wake.notify_one();
    }

private:
    struct Requests {
        std::mutex mutex;
        std::condition_variable wake;
        std::shared_ptr<Handle> wanted;
        std::shared_ptr<Handle> cancelling;
        bool closing = false;
    };

    static void serve(Requests& requests) noexcept {
        std::unique_lock lock{requests.mutex};
        for (;;) {
            requests.wake.wait(lock, [&] { return requests.closing || requests.wanted != nullptr; });
            if (requests.closing) return;
            requests.cancelling = std::move(requests.wanted);
            lock.unlock();
            if (in_flight.fetch_add(1) < most_in_flight && keeps_library_loaded()) SQLCancel(*requests.cancelling);
            --in_flight;
            lock.lock();
            requests.cancelling = nullptr;
        }
    }

    // Cancels that a server holds are few at a time in the process, each with its thread and socket: past them, or
    // where the library could be unloaded under a thread that a server holds, a call is freed by the watch alone.
    static constexpr int most_in_flight = 4;
    static inline std::atomic<int> in_flight{0};

    std::shared_ptr<Requests> requests_ = std::make_shared<Requests>();
    std::thread thread_;  // last, so that it starts once the rest is ready
};

// Watches each call on the driver from a thread of the connection's own. A call that the driver cannot end is freed by
// shutting down the connection's socket under it, which fails the call: once a cancel has not stopped it within half
// a second, or once it has heard nothing for the quiet bound and a new connection finds that the server is not there.
// A server that answers the new connection is busy, with another program's lock say, and is waited for.
class Watch {
public:
    Watch(const Connection& connection, std::function<bool()> server_answers)
        : connection_{connection}, server_answers_{std::move(server_answers)}, thread_{[this] { serve(); }} {}
    ~Watch() {
        {
            const std::lock_guard lock{mutex_};
            closing_ = true;
        }
        tick_.notify_one();
        thread_.join();
        if (asker_.joinable()) asker_.join();
        if (socket_ >= 0) close(socket_);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The connection's own socket, found once after connecting; without one, only the driver's bounds hold. The watch
    // keeps a descriptor of its own for it: the driver closes its descriptor when it finds the connection lost, and
    // the number may then be given to another connection of the process, which shutting it down would cut.
    void watch_socket(int socket, std::chrono::seconds quiet) {
        const std::lock_guard lock{mutex_};
        if (socket_ >= 0) close(socket_);
        socket_ = socket >= 0 ? fcntl(socket, F_DUPFD_CLOEXEC, 0) : -1;
        quiet_ = quiet;
    }

    // Makes the call, which the driver's cancel may stop through `statement` where there is one.
    template <class Call>
    SQLRETURN during(std::shared_ptr<Handle> statement, Call call) {
        {
            const std::lock_guard lock{mutex_};
            call_ = Call_{.number = call_.number + 1, .started = Clock::now(), .statement = std::move(statement)};
        }
        const SQLRETURN status = call();
        std::optional<Clock::time_point> cancelled;
        {
            const std::lock_guard lock{mutex_};
            cancelled = call_.cancelled;
            call_.started.reset();
            call_.statement = nullptr;
        }
        if (cancelled) await_cancel(*cancelled + after_cancel);
        return status;
    }

    // Why the socket was shut down, when it was; the connection is then lost for good.
    std::optional<std::string> freed() const {
        const std::lock_guard lock{mutex_};
        return freed_;
    }

private:
    static constexpr std::chrono::milliseconds after_cancel{500};  // a host that asks to stop is not held longer

    struct Call_ {
        unsigned number = 0;
        std::optional<Clock::time_point> started;
        std::shared_ptr<Handle> statement;
        std::optional<Clock::time_point> cancelled;
        Clock::time_point asked;  // when the server was last asked whether it is there
    };

    void serve() {
        std::unique_lock lock{mutex_};
        std::future<bool> asking;
        unsigned asked_for = 0;
        while (!tick_.wait_for(lock, std::chrono::milliseconds(100), [this] { return closing_; })) {
            if (!call_.started || freed_) continue;
            const Clock::time_point now = Clock::now();
            // A cancel stops a statement; a commit, whose outcome is then asked, waits for its answer within the
            // bounds. Without the socket, only the driver's cancel and bounds can.
            if (connection_.is_cancelled() && call_.statement != nullptr) {
                if (!call_.cancelled) {
                    canceller_.cancel(call_.statement);
                    call_.cancelled = now;
                }
                if (socket_ >= 0 && now - *call_.cancelled >= after_cancel) free("");
                continue;
            }
            if (socket_ < 0) continue;
            if (asking.valid()) {
                if (asking.wait_for(std::chrono::seconds{0}) != std::future_status::ready) continue;
                const bool answers = asking.get();
                if (asked_for != call_.number) continue;
                if (!answers) {
                    free(joined("the server has not answered for ", quiet_.count(), " s"));
                    continue;
                }
                call_.asked = Clock::now();
            }
            if (is_quiet(now)) {
                asked_for = call_.number;
                asking = ask();
            }
        }
    }

    // The question runs on a thread of its own, which a connection that closes does not wait for, so that a host that
    // stops while the server is asked is not held for the login's bound; where the library could be unloaded under
    // the thread, the connection waits for it after all.
    std::future<bool> ask() {
        if (asker_.joinable()) asker_.join();  // it has answered
        std::packaged_task<bool()> question{server_answers_};
        std::future<bool> answer = question.get_future();
        asker_ = std::thread{std::move(question)};
        if (keeps_library_loaded()) asker_.detach();
        return answer;
    }

    // A cancel that reached the server after the call ended would stop a later statement instead: a connection whose
    // cancel has not returned by `until` is left.
    void await_cancel(Clock::time_point until) {
        while (canceller_.is_busy() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::lock_guard lock{mutex_};
        if (canceller_.is_busy()) free("");
    }

    // Whether the call has heard nothing for the quiet bound, since it started and since the server was last asked.
    bool is_quiet(Clock::time_point now) const {
        const Clock::duration silent = std::min(now - *call_.started, now - call_.asked);
        return std::min(silent, heard_last(socket_).value_or(silent)) >= quiet_;
    }

    // Once: the first reason is the one told.
    void free(std::string reason) {
        if (freed_) return;
        freed_ = std::move(reason);
        if (socket_ >= 0) shutdown(socket_, SHUT_RDWR);
    }

    const Connection& connection_;
    std::function<bool()> server_answers_;
    mutable std::mutex mutex_;
    std::condition_variable tick_;
    int socket_ = -1;
    std::chrono::seconds quiet_{40};
    Call_ call_;
    std::optional<std::string> freed_;
    bool closing_ = false;
    std::thread asker_;
    Canceller canceller_;
    std::thread thread_;  // last, so that it starts once the rest is ready
};

// What the statements of a connection share while they run.
struct Running {
    const Connection& connection;
    Watch& watch;
    bool in_transaction = false;  // which the server rolls back when the connection is lost

    // A connection lost in a transaction has changed nothing: the server rolls back what it had not committed.
    ConnectionLost lost(std::string_view reason) const {
        return ConnectionLost{joined("the connection to the server was lost (", reason, ")",
                                     in_transaction ? "; nothing was changed" : "")};
    }
};

// A connection exception, in the standard's states.
bool is_connection_lost(std::string_view state) { return state.starts_with("08"); }

// Makes a call on a statement's handle under the watch. A call that a cancel came before or during gives the
// statement up, even when it ended first, as the driver's cancel may have closed what it answered.
template <class Call>
SQLRETURN called(Running& running, const std::shared_ptr<Handle>& statement, Call call) {
    const SQLRETURN status = running.connection.is_cancelled() ? SQL_ERROR : running.watch.during(statement, call);
    if (running.connection.is_cancelled()) throw WaitGivenUp{};
    if (!SQL_SUCCEEDED(status) && status != SQL_NO_DATA) {
        if (const auto freed = running.watch.freed()) throw running.lost(*freed);
        if (is_connection_lost(statement->state())) throw running.lost(statement->diagnosis());
    }
    return statement->check(status);
}

// ODBC reads a bound value when the statement runs, so each has a place that lasts until then.
struct Parameter {
    SQLLEN size = 0;
    SQLDOUBLE real = 0;
    SQLBIGINT whole = 0;
    SQL_TIMESTAMP_STRUCT moment{};
};

SQL_TIMESTAMP_STRUCT timestamp_of(DateTime moment) {
    if (!moment.date) return {.year = 1800, .month = 12, .day = 28};
    const Day date = std::min(moment.date, Day::of(9999, 12, 31));
    const auto part = [](int number) { return static_cast<SQLUSMALLINT>(number); };
    return {static_cast<SQLSMALLINT>(date.year()),
            part(date.month()),
            part(date.day()),
            part(moment.seconds / 3600),
            part(moment.seconds / 60 % 60),
            part(moment.seconds % 60),
            0};
}

// Binds the value as the parameter at that place (from 1), which `kept` holds until the statement runs.
void bind(const Handle& statement, SQLUSMALLINT place, Parameter& kept, const SqlValue& value, NoDay no_day) {
    kept = {};
    const auto bind_as = [&](SQLSMALLINT c_type, SQLSMALLINT sql_type, SQLULEN width, const void* data) {
        statement.check(SQLBindParameter(statement, place, SQL_PARAM_INPUT, c_type, sql_type, width, 0,
                                         const_cast<void*>(data), 0, &kept.size));
    };
    if (const auto* text = std::get_if<std::string_view>(&value.value)) {
        refuse_nul(*text);
        kept.size = std::ssize(*text);
        bind_as(SQL_C_CHAR, SQL_VARCHAR, std::max<std::size_t>(text->size(), 255), text->empty() ? "" : text->data());
    } else if (const auto* real = std::get_if<double>(&value.value)) {
        bind_as(SQL_C_DOUBLE, SQL_DOUBLE, 15, &(kept.real = *real));
    } else if (const auto* whole = std::get_if<long>(&value.value)) {
        bind_as(SQL_C_SBIGINT, SQL_BIGINT, 19, &(kept.whole = *whole));
    } else {
        const auto moment = std::get<DateTime>(value.value);
        if (!moment.date && no_day == NoDay::null) kept.size = SQL_NULL_DATA;
        bind_as(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, &(kept.moment = timestamp_of(moment)));
    }
}

// The widest text that a column gives: the widest column has 1,500 characters of up to four bytes.
constexpr SQLLEN widest_text = 6'001;

// A declared text column holds at most its width in characters of up to four bytes; anything else gets the widest
// place.
SQLLEN text_width(SQLSMALLINT sql_type, SQLULEN size) {
    const bool declared =
        sql_type == SQL_CHAR || sql_type == SQL_VARCHAR || sql_type == SQL_WCHAR || sql_type == SQL_WVARCHAR;
    constexpr SQLULEN widest = (widest_text - 1) / 4;
    if (declared && size > 0 && size < widest) return static_cast<SQLLEN>(4 * size + 1);
    return widest_text;
}

bool holds_bytes_type(SQLSMALLINT sql_type) {
    return sql_type == SQL_BINARY || sql_type == SQL_VARBINARY || sql_type == SQL_LONGVARBINARY;
}

// In upper case, as the tables are declared; a server may fold names to lower case.
std::string column_name(const Handle& statement, int column, SQLUSMALLINT field) {
    char name[256] = {};
    SQLSMALLINT size = 0;
    SQLColAttribute(statement, static_cast<SQLUSMALLINT>(column + 1), field, name, sizeof name, &size, nullptr);
    return upper(name);
}

// "EMP.F_INGRESO holds '31/01/2024', which is not a date, in the row with EMPRESA '01', EMPLEADO '7'".
Failure refusal(std::string_view table, std::string_view column, std::string_view held, std::string_view expected,
                std::string_view row) {
    return Failure{joined(table, table.empty() ? "" : ".", column, " holds '", shown(held), "', which is not ",
                          expected, row.empty() ? "" : ", in the row with ", row)};
}

// How the server described a column of a select's rows.
struct Described {
    SQLSMALLINT sql_type = 0;
    SQLULEN size = 0;
};

// The column's type, and a text's size, as SQLDescribeCol gives them, asked field by field (a number's length is not
// its size, and only a text's size is read): PostgreSQL's driver answers SQLDescribeCol, and the concise type, only
// once it has asked the server's catalogue about the column's table (for whether it may be NULL, which nothing here
// reads), a round trip for each table that a result names. The type of a date or a time is told by its interval
// code, or where the driver leaves that out, by the length of its text: 10 for a date, 8 to 15 for a time with its
// fraction, 16 or more for a moment.
Described described(const Handle& statement, std::size_t at) {
    const auto field = [&](SQLUSMALLINT which) {
        SQLLEN value = 0;
        statement.check(
            SQLColAttribute(statement, static_cast<SQLUSMALLINT>(at + 1), which, nullptr, 0, nullptr, &value));
        return value;
    };
    const auto type = static_cast<SQLSMALLINT>(field(SQL_DESC_TYPE));
    const SQLLEN length = field(SQL_DESC_LENGTH);
    Described column{.sql_type = type, .size = static_cast<SQLULEN>(std::max<SQLLEN>(length, 0))};
    if (type == SQL_DATETIME) {
        SQLLEN code = 0;  // which PostgreSQL's driver refuses to tell
        SQLColAttribute(statement, static_cast<SQLUSMALLINT>(at + 1), SQL_DESC_DATETIME_INTERVAL_CODE, nullptr, 0,
                        nullptr, &code);
        switch (code) {
            case SQL_CODE_DATE: column.sql_type = SQL_TYPE_DATE; break;
            case SQL_CODE_TIME: column.sql_type = SQL_TYPE_TIME; break;
            case SQL_CODE_TIMESTAMP: column.sql_type = SQL_TYPE_TIMESTAMP; break;
            default: column.sql_type = length == 10 ? SQL_TYPE_DATE : length < 16 ? SQL_TYPE_TIME : SQL_TYPE_TIMESTAMP;
        }
    }
    return column;
}

// What a select that is gathered brings of its own statement: how its columns were described when it ran on its own,
// and the statement's handle, which names them. The driver asks the server's catalogue the first time that it names
// the table of a column in an answer to a call of several statements, which costs a round trip a table.
struct Learnt {
    std::vector<Described> columns;  // none before the statement has run on its own
    std::shared_ptr<const Handle> statement;
};

// The rows of a select that was answered in one call with others, kept as the server's texts until its statement
// asks for them.
class KeptAnswer final : public ResultRow {
public:
    // Reads the result under way on the handle whole. Its columns are described as its statement learnt them, where
    // it has, and named by that statement only when a value is refused.
    KeptAnswer(const std::shared_ptr<Handle>& statement, Running& running, const Learnt& learnt) {
        SQLSMALLINT count = 0;
        statement->check(SQLNumResultCols(*statement, &count));
        columns_.resize(static_cast<std::size_t>(std::max<SQLSMALLINT>(count, 0)));
        if (learnt.columns.size() == columns_.size()) named_by_ = learnt.statement;
        std::size_t row_width = 0;
        for (std::size_t at = 0; at < columns_.size(); ++at) {
            Column& column = columns_[at];
            SQLULEN size = 0;
            if (named_by_ != nullptr) {
                column.sql_type = learnt.columns[at].sql_type;
                size = learnt.columns[at].size;
            } else {
                const Described description = described(*statement, at);
                column.sql_type = description.sql_type;
                size = description.size;
                column.name = column_name(*statement, static_cast<int>(at), SQL_DESC_NAME);
                column.table = column_name(*statement, static_cast<int>(at), SQL_DESC_BASE_TABLE_NAME);
            }
            column.width = column.holds_moment() ? sizeof(SQL_TIMESTAMP_STRUCT) : text_width(column.sql_type, size);
            row_width += static_cast<std::size_t>(column.width) + sizeof(SQLLEN);
        }
        const SQLULEN rowset = std::clamp<SQLULEN>((1 << 20) / std::max<std::size_t>(row_width, 1), 1, 512);
        std::vector<std::vector<char>> data(columns_.size());
        std::vector<std::vector<SQLLEN>> sizes(columns_.size());
        SQLULEN fetched = 0;
        for (std::size_t at = 0; at < columns_.size(); ++at) {
            data[at].resize(rowset * static_cast<std::size_t>(columns_[at].width));
            sizes[at].resize(rowset);
            const SQLSMALLINT c_type = columns_[at].holds_moment() ? SQL_C_TYPE_TIMESTAMP : SQL_C_CHAR;
            statement->check(SQLBindCol(*statement, static_cast<SQLUSMALLINT>(at + 1), c_type, data[at].data(),
                                        columns_[at].width, sizes[at].data()));
        }
        statement->check(SQLSetStmtAttr(*statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowset), 0));
        statement->check(SQLSetStmtAttr(*statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0));
        while (called(running, statement, [&] { return SQLFetch(*statement); }) != SQL_NO_DATA) {
            for (SQLULEN row = 0; row < fetched; ++row) {
                for (std::size_t at = 0; at < columns_.size(); ++at) keep(at, data[at], sizes[at][row], row);
            }
            rows_ += fetched;
        }
        SQLFreeStmt(*statement, SQL_UNBIND);
        statement->check(SQLSetStmtAttr(*statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0));
    }

    // Hands each row to the receiver, and gives how many there were.
    long hand(const RowReceiver& receiver) {
        for (row_ = 0; row_ < rows_; ++row_) receiver(*this);
        return static_cast<long>(rows_);
    }

private:
    struct Column {
        SQLSMALLINT sql_type = 0;
        SQLLEN width = 0;
        std::string name;
        std::string table;

        // A date or a moment is kept as the driver reads it, which spares it writing each one as a text.
        bool holds_moment() const { return sql_type == SQL_TYPE_DATE || sql_type == SQL_TYPE_TIMESTAMP; }
    };

    // Where a value is in `texts`, and its size; none for NULL.
    struct Value {
        std::uint32_t from = 0;
        std::int32_t size = none;
    };
    static constexpr std::int32_t none = -1;

    void keep(std::size_t column, const std::vector<char>& data, SQLLEN size, SQLULEN row) {
        Value& value = values_.emplace_back();
        if (size == SQL_NULL_DATA) return;
        const SQLLEN room = columns_[column].width - (columns_[column].holds_moment() ? 0 : 1);
        value.size = static_cast<std::int32_t>(size >= 0 ? std::min(size, room) : room);  // a longer text is cut
        value.from = static_cast<std::uint32_t>(texts_.size());
        texts_.append(data.data() + row * static_cast<std::size_t>(columns_[column].width),
                      static_cast<std::size_t>(value.size));
    }

    const Value& at(int column) const { return values_[row_ * columns_.size() + static_cast<std::size_t>(column)]; }

    std::optional<std::string_view> held(int column) const {
        if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return std::nullopt;
        const Value& value = at(column);
        if (value.size == none) return std::nullopt;
        return std::string_view{texts_}.substr(value.from, static_cast<std::size_t>(value.size));
    }

    std::optional<SQL_TIMESTAMP_STRUCT> moment_held(int column) const {
        const std::optional<std::string_view> held_here = held(column);
        if (!held_here || !columns_[static_cast<std::size_t>(column)].holds_moment()) return std::nullopt;
        SQL_TIMESTAMP_STRUCT moment{};
        std::memcpy(&moment, held_here->data(), sizeof moment);
        return moment;
    }

    // A date or a moment in the words the driver gives it; any other value as the server wrote it.
    std::string_view text(int column) override {
        const std::optional<SQL_TIMESTAMP_STRUCT> moment = moment_held(column);
        if (!moment) return last_read_ = held(column).value_or("");
        const bool is_date = columns_[static_cast<std::size_t>(column)].sql_type == SQL_TYPE_DATE;
        const bool before_christ = moment->year < 0;  // as the server writes it
        char words[32] = {};
        const int written = std::snprintf(words, sizeof words, "%04d-%02d-%02d %02d:%02d:%02d",
                                          before_christ ? -moment->year : moment->year, moment->month, moment->day,
                                          moment->hour, moment->minute, moment->second);
        moment_text_.assign(words, is_date ? 10 : static_cast<std::size_t>(std::max(written, 0)));
        if (!is_date && moment->fraction != 0) {  // in nanoseconds, without the zeros that end it
            std::snprintf(words, sizeof words, ".%09u", static_cast<unsigned>(moment->fraction));
            moment_text_ += std::string_view{words}.substr(0, std::string_view{words}.find_last_not_of('0') + 1);
        }
        if (before_christ) moment_text_ += " BC";
        return last_read_ = moment_text_;
    }

    bool holds_bytes(int column) override {
        return column >= 0 && static_cast<std::size_t>(column) < columns_.size()
            && holds_bytes_type(columns_[static_cast<std::size_t>(column)].sql_type);
    }

    // A number comes as the server's text, read as the driver reads it for a statement on its own: a text that is
    // not only a number is read as far as it is one (after spaces, with a sign or in hexadecimal), one that is not a
    // number at all as 0, and one too large for a real is refused.
    double number(int column) override {
        const std::string_view number_text = text(column);
        const char* const end = number_text.data() + number_text.size();
        double number = 0;
        if (const auto read = std::from_chars(number_text.data(), end, number);
            read.ec != std::errc{} || read.ptr != end)
            number = std::strtod(std::string{number_text}.c_str(), nullptr);
        if (!std::isfinite(number)) refuse(column, "a finite number");
        return number;
    }

    DateTime date_time(int column) override {
        if (const std::optional<SQL_TIMESTAMP_STRUCT> moment = moment_held(column)) {
            return {std::max(Day::of(moment->year, moment->month, moment->day), Day{}),
                    3600 * moment->hour + 60 * moment->minute + moment->second};
        }
        const std::string_view date_text = text(column);
        if (date_text.empty()) return {};
        const std::optional<DateTime> date = parse_iso_date(date_text);
        if (!date) refuse(column, "a date");
        return DateTime{std::max(date->date, Day{}), date->seconds};
    }

    [[noreturn]] void refuse(int column, std::string_view expected) override {
        const std::string refused_text{last_read_};
        std::string row;
        for (int other = 0; other < std::min(column, kept_columns); ++other)
            row += joined(other > 0 ? ", " : "", name_of(other, SQL_DESC_NAME), " '", shown(text(other)), "'");
        throw refusal(name_of(column, SQL_DESC_BASE_TABLE_NAME), name_of(column, SQL_DESC_NAME), refused_text, expected,
                      row);
    }

    std::string name_of(int column, SQLUSMALLINT field) const {
        if (named_by_ != nullptr) return column_name(*named_by_, column, field);
        const Column& named = columns_[static_cast<std::size_t>(column)];
        return field == SQL_DESC_NAME ? named.name : named.table;
    }

    static constexpr int kept_columns = 3;  // the key of every table, which names a row in a refusal

    std::vector<Column> columns_;
    std::shared_ptr<const Handle> named_by_;  // where the columns were described as their statement learnt them
    std::vector<Value> values_;               // row after row
    std::string texts_;
    std::size_t rows_ = 0;
    std::size_t row_ = 0;
    std::string moment_text_;
    std::string_view last_read_;
};

// The selects sent ahead, gathered until the first of them is wanted and then sent in one call, which the server
// answers with each one's rows in turn. The call is one savepoint: a select that fails there takes the others with
// it, and then each runs on its own when it is wanted, and fails with its own report.
class GatheredReads {
public:
    GatheredReads(const std::shared_ptr<Handle>& connection, const Login& login)
        : connection_{connection}, login_{login} {}

    // False when the call would bind more values than ODBC numbers: then the select runs on its own.
    bool gather(const Statement& statement, const std::string& sql, std::span<const SqlValue> values, NoDay no_day,
                Learnt learnt) {
        let_go(statement);
        std::size_t bound = values.size();
        for (const Read& read : reads_) bound += read.answer ? 0 : read.values.size();
        if (bound > most_values) return false;
        Read& read = reads_.emplace_back(Read{&statement, sql, {}, no_day, std::move(learnt), std::nullopt});
        std::ranges::transform(values, std::back_inserter(read.values), kept);
        return true;
    }

    // The rows of what was gathered for the statement with these values, once the server has answered it; nothing
    // when none was, or with other values, which it lets go.
    std::optional<long> take(const Statement& statement, std::span<const SqlValue> values, const RowReceiver* receiver,
                             Running& running) {
        const auto found = find(statement);
        if (found == reads_.end()) return std::nullopt;
        if (!std::ranges::equal(found->values, values, {}, {}, kept)) {
            reads_.erase(found);
            return std::nullopt;
        }
        if (!found->answer) send(running);
        const auto answered = find(statement);
        if (answered == reads_.end() || !answered->answer) return std::nullopt;
        KeptAnswer answer = std::move(*answered->answer);
        reads_.erase(answered);
        const auto nothing = [](ResultRow&) {};
        return answer.hand(receiver != nullptr ? *receiver : RowReceiver{nothing});
    }

    void let_go(const Statement& statement) noexcept {
        if (const auto found = find(statement); found != reads_.end()) reads_.erase(found);
    }

    template <class Which>
    void let_go_if(Which which) noexcept {
        std::erase_if(reads_, [&](const Read& read) { return which(read.sql); });
    }

    long calls() const noexcept { return calls_; }

    // Keeps an insert whose answer is not awaited: it goes first in the next call of gathered reads, or alone before
    // anything else is asked of the connection. Its values are read then.
    void hold(const std::string& sql, std::span<const SqlValue> values, const OnRefused& refused, Running& running) {
        send_held(running);
        held_ = Held{sql, {values.begin(), values.end()}, refused};
    }

    // Sends the insert that waits, alone; a refusal is told to its caller, and what that throws goes on.
    void send_held(Running& running) {
        if (!held_) return;
        const Held held = *std::exchange(held_, std::nullopt);
        const auto statement = std::make_shared<Handle>(SQL_HANDLE_STMT, *connection_, login_, connection_);
        std::vector<Parameter> parameters(held.values.size());
        ++calls_;
        on_refusal(
            [&] {
                bind_values(*statement, parameters, &held, {});
                called(running, statement,
                       [&] { return SQLExecDirect(*statement, sql_text(held.sql.c_str()), SQL_NTS); });
            },
            [&](const Failure& failure) {
                held.refused(failure);
                throw;
            });
    }

    // The transaction ends without it.
    void drop_held() noexcept { held_.reset(); }

private:
    struct Held {
        std::string sql;
        std::vector<SqlValue> values;  // whose texts `refused` keeps
        OnRefused refused;
    };

    static constexpr std::size_t most_values = 30'000;  // a parameter's number has 16 bits

    struct Read {
        const Statement* statement;
        std::string sql;
        std::vector<KeptValue> values;
        NoDay no_day;
        Learnt learnt;
        std::optional<KeptAnswer> answer;
    };

    std::vector<Read>::iterator find(const Statement& statement) {
        return std::ranges::find(reads_, &statement, &Read::statement);
    }

    // Sends every read not yet answered, in one call, after the insert that waits, if any. A refusal of the insert
    // fails that call whole: the insert's caller is told, and the transaction can only be rolled back. A select that
    // the server refuses after the insert has gone leaves the insert's rows.
    void send(Running& running) {
        const std::optional<Held> held = std::exchange(held_, std::nullopt);
        const Held* const insert = held ? &*held : nullptr;
        const std::string_view savepoint = held ? "after_rows" : "ahead";
        std::vector<Read*> unanswered;
        for (Read& read : reads_) {
            if (!read.answer) unanswered.push_back(&read);
        }
        const std::string sql = call_sql(insert, unanswered, savepoint);
        const auto statement = std::make_shared<Handle>(SQL_HANDLE_STMT, *connection_, login_, connection_);
        std::vector<Parameter> parameters;
        bind_values(*statement, parameters, insert, unanswered);
        ++calls_;
        bool inserted = false;  // the call's first answer, which is the insert's, came
        on_refusal(
            [&] {
                called(running, statement, [&] { return SQLExecDirect(*statement, sql_text(sql.c_str()), SQL_NTS); });
                inserted = true;
                hand_out_answers(running, statement, unanswered);
            },
            [&](const Failure& failure) {
                if (!held || inserted) return roll_back_to(running, savepoint);
                // The server answers such a call with its first failure, the insert's or a select's after it: only a
                // select's leaves the savepoint that the insert's rows stand behind.
                on_refusal([&] { roll_back_to(running, savepoint); },
                           [&](const Failure&) {
                               held->refused(failure);
                               throw;
                           });
            });
    }

    // The text of a call: the insert that waits, if any, a savepoint, the selects, and the savepoint's release.
    static std::string call_sql(const Held* insert, std::span<Read* const> unanswered, std::string_view savepoint) {
        std::string sql = joined(insert != nullptr ? insert->sql + "; " : "", "SAVEPOINT ", savepoint);
        for (const Read* read : unanswered) sql += joined("; ", read->sql);
        return sql += joined("; RELEASE SAVEPOINT ", savepoint);
    }

    // Binds the values of a call in the order of its marks: the insert's, then each select's.
    static void bind_values(const Handle& statement, std::vector<Parameter>& parameters, const Held* insert,
                            std::span<Read* const> unanswered) {
        std::size_t count = insert != nullptr ? insert->values.size() : 0;
        for (const Read* read : unanswered) count += read->values.size();
        parameters.resize(count);  // bound where they stand, so made once
        SQLUSMALLINT place = 0;
        const auto bind_next = [&](const SqlValue& value, NoDay no_day) {
            bind(statement, place + 1, parameters[place], value, no_day);
            ++place;
        };
        if (insert != nullptr) {
            for (const SqlValue& value : insert->values) bind_next(value, NoDay::null);
        }
        for (const Read* read : unanswered) {
            for (const KeptValue& value : read->values) bind_next(to_bind(value), read->no_day);
        }
    }

    // Hands each select of the call the answer that is its, in the order of the call.
    static void hand_out_answers(Running& running, const std::shared_ptr<Handle>& statement,
                                 std::span<Read* const> unanswered) {
        std::size_t next = 0;
        for (SQLRETURN more = SQL_SUCCESS; more != SQL_NO_DATA;
             more = called(running, statement, [&] { return SQLMoreResults(*statement); })) {
            SQLSMALLINT columns = 0;
            statement->check(SQLNumResultCols(*statement, &columns));
            if (columns > 0 && next < unanswered.size()) {
                Read& read = *unanswered[next++];
                read.answer.emplace(statement, running, read.learnt);
            }
        }
    }

    // Each that was not answered runs on its own when it is wanted.
    void roll_back_to(Running& running, std::string_view savepoint) {
        std::erase_if(reads_, [](const Read& read) { return !read.answer; });
        const auto statement = std::make_shared<Handle>(SQL_HANDLE_STMT, *connection_, login_, connection_);
        const std::string sql = joined("ROLLBACK TO SAVEPOINT ", savepoint, "; RELEASE SAVEPOINT ", savepoint);
        ++calls_;
        called(running, statement, [&] { return SQLExecDirect(*statement, sql_text(sql.c_str()), SQL_NTS); });
    }

    const std::shared_ptr<Handle>& connection_;  // the connection's, once it is made
    const Login& login_;
    std::vector<Read> reads_;  // in the order that they were gathered
    std::optional<Held> held_;
    long calls_ = 0;
};

// Whether a text among the values holds a NUL, which the server refuses in a text written into a statement.
bool holds_nul(std::span<const SqlValue> values) {
    return std::ranges::any_of(values, [](const SqlValue& value) {
        const auto* text = std::get_if<std::string_view>(&value.value);
        return text != nullptr && text->find('\0') != std::string_view::npos;
    });
}

class OdbcStatement final : public Statement, ResultRow {
public:
    OdbcStatement(const std::shared_ptr<const Handle>& connection, Running& running, GatheredReads& gathered,
                  const Login& login, const std::string& sql)
        : statement_{std::make_shared<Handle>(SQL_HANDLE_STMT, *connection, login, connection)},
          running_{running},
          gathered_{gathered},
          sql_{sql} {
        statement_->check(SQLPrepare(*statement_, sql_text(sql.c_str()), SQL_NTS));
    }
    ~OdbcStatement() override { gathered_.let_go(*this); }
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    // A select is gathered with the others sent ahead within the run's transaction, whose savepoint a failure among
    // them rolls back to. One with a text that the server cannot take runs on its own, and is refused there.
    bool send_ahead(std::span<const SqlValue> values, NoDay no_day) override {
        if (!running_.in_transaction || holds_nul(values)) return false;
        Learnt learnt{.statement = statement_};
        for (const Column& column : columns_) learnt.columns.push_back({column.sql_type, column.size});
        return gathered_.gather(*this, sql_, values, no_day, std::move(learnt));
    }

    std::optional<long> take_ahead(std::span<const SqlValue> values, const RowReceiver* receiver) override {
        return gathered_.take(*this, values, receiver, running_);
    }

    // Within the run's transaction an insert waits for the connection's next call, and goes with the reads gathered
    // there when that is their call. One with a text that the server cannot take runs at once, and is refused there.
    bool run_later(std::span<const SqlValue> values, const OnRefused& refused) override {
        if (!running_.in_transaction || holds_nul(values)) {
            run(values, NoDay::null, nullptr);
            return false;
        }
        gathered_.hold(sql_, values, refused, running_);
        return true;
    }

    long run(std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) override {
        gathered_.send_held(running_);
        SQLFreeStmt(*statement_, SQL_CLOSE);
        parameters_.resize(values.size());
        for (std::size_t at = 0; at < values.size(); ++at)
            bind(*statement_, static_cast<SQLUSMALLINT>(at + 1), parameters_[at], values[at], no_day);
        if (receiver != nullptr && learnt_ && !bound_) bind_columns();
        if (execute() == SQL_NO_DATA) return 0;

        SQLLEN changed = 0;
        SQLRowCount(*statement_, &changed);
        if (receiver != nullptr) receive(*receiver);
        SQLFreeStmt(*statement_, SQL_CLOSE);
        return changed;
    }

private:
    SQLRETURN execute() {
        return called([this] { return SQLExecute(*statement_); });
    }

    template <class Call>
    SQLRETURN called(Call call) {
        return kavro::called(running_, statement_, call);
    }

    // The first time a statement's rows are read, each value is asked of the driver as it is read, and how each column
    // is read is learnt. From then on, the columns read one way are bound once and come a rowset at a time, which
    // spares the driver a call for every value.
    void receive(const RowReceiver& receiver) {
        if (!learnt_) {
            SQLSMALLINT count = 0;
            statement_->check(SQLNumResultCols(*statement_, &count));
            columns_.assign(static_cast<std::size_t>(std::max<SQLSMALLINT>(count, 0)), {});
            for (std::size_t at = 0; at < columns_.size(); ++at) describe(at);
        }
        while (called([this] { return SQLFetch(*statement_); }) != SQL_NO_DATA) {
            for (row_ = 0; row_ < (bound_ ? fetched_ : 1); ++row_) receiver(*this);
            learnt_ = true;  // from a row that was read
        }
    }

    enum class Kind : unsigned char { unread, text, number, date_time, mixed };

    // A column bound to the place of its values: `width` bytes a row, and the size or SQL_NULL_DATA of each.
    struct Column {
        Kind kind = Kind::unread;
        SQLSMALLINT sql_type = 0;  // as the server describes it
        SQLULEN size = 0;
        SQLSMALLINT c_type = 0;
        SQLLEN width = 0;
        std::vector<char> data;
        std::vector<SQLLEN> sizes;
    };

    // A number comes as the server's own text, which is read here; one longer than this, or in a form that is not
    // read here, is left to the driver as before.
    static constexpr SQLLEN number_width = 32;

    static constexpr std::size_t rowset_bytes = 1 << 20;
    static constexpr SQLULEN most_rows = 512;

    // A number is bound only where the server holds a number, and a date where it holds a date, so that what the
    // driver cannot convert is still refused when, and as, it is read.
    void bind_columns() {
        std::size_t row_width = 0;
        for (std::size_t at = 0; at < columns_.size(); ++at) {
            Column& column = columns_[at];
            column.c_type = bound_type(column.kind, column.sql_type);
            if (column.c_type == SQL_C_TYPE_TIMESTAMP) column.width = sizeof(SQL_TIMESTAMP_STRUCT);
            if (column.c_type == SQL_C_CHAR)
                column.width = column.kind == Kind::number ? number_width : text_width(column.sql_type, column.size);
            row_width += static_cast<std::size_t>(column.width) + sizeof(SQLLEN);
        }
        fetched_ = 0;
        rowset_ = std::clamp<SQLULEN>(rowset_bytes / std::max<std::size_t>(row_width, 1), 1, most_rows);
        for (std::size_t at = 0; at < columns_.size(); ++at) {
            Column& column = columns_[at];
            if (column.c_type == 0) continue;
            column.data.resize(rowset_ * static_cast<std::size_t>(column.width));
            column.sizes.resize(rowset_);
            statement_->check(SQLBindCol(*statement_, static_cast<SQLUSMALLINT>(at + 1), column.c_type,
                                         column.data.data(), column.width, column.sizes.data()));
        }
        statement_->check(
            SQLSetStmtAttr(*statement_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowset_), 0));
        statement_->check(SQLSetStmtAttr(*statement_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0));
        bound_ = true;
    }

    void describe(std::size_t at) {
        const Described description = described(*statement_, at);
        columns_[at].sql_type = description.sql_type;
        columns_[at].size = description.size;
    }

    static SQLSMALLINT bound_type(Kind kind, SQLSMALLINT sql_type) {
        switch (kind) {
            case Kind::text: return SQL_C_CHAR;
            case Kind::number: return holds_number(sql_type) ? SQL_C_CHAR : 0;
            case Kind::date_time:
                return sql_type == SQL_TYPE_DATE || sql_type == SQL_TYPE_TIMESTAMP ? SQL_C_TYPE_TIMESTAMP : 0;
            default: return 0;
        }
    }

    static bool holds_number(SQLSMALLINT sql_type) {
        switch (sql_type) {
            case SQL_NUMERIC:
            case SQL_DECIMAL:
            case SQL_INTEGER:
            case SQL_SMALLINT:
            case SQL_BIGINT:
            case SQL_TINYINT:
            case SQL_FLOAT:
            case SQL_REAL:
            case SQL_DOUBLE: return true;
            default: return false;
        }
    }

    // The column bound as `kind`, if it is; otherwise how it is read is learnt.
    Column* bound_as(int column, Kind kind) {
        if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return nullptr;
        Column& held = columns_[static_cast<std::size_t>(column)];
        if (!bound_) {
            held.kind = held.kind == Kind::unread || held.kind == kind ? kind : Kind::mixed;
            return nullptr;
        }
        return held.kind == kind && held.c_type != 0 ? &held : nullptr;
    }

    const char* place_of(const Column& column) const {
        return column.data.data() + row_ * static_cast<std::size_t>(column.width);
    }

    // The size of the value in bytes, or SQL_NULL_DATA. In a rowset, the row is chosen first.
    SQLLEN get(int column, SQLSMALLINT c_type, void* data, SQLLEN capacity) {
        SQLLEN size = 0;
        const auto position = static_cast<SQLUSMALLINT>(column + 1);
        if (bound_ && rowset_ > 1)
            statement_->check(
                SQLSetPos(*statement_, static_cast<SQLSETPOSIROW>(row_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE));
        if (statement_->check(SQLGetData(*statement_, position, c_type, data, capacity, &size)) == SQL_NO_DATA)
            return SQL_NULL_DATA;
        return size;
    }

    // By its length, which a NUL inside does not end; a text longer than the place for it is cut there.
    std::string_view text(int column) override {
        const char* place = text_;
        SQLLEN capacity = sizeof text_;
        SQLLEN size = 0;
        if (const Column* bound = bound_as(column, Kind::text)) {
            place = place_of(*bound);
            capacity = bound->width;
            size = bound->sizes[row_];
        } else {
            size = get(column, SQL_C_CHAR, text_, sizeof text_);
        }
        if (size == SQL_NULL_DATA) return note(column, "");
        const SQLLEN room = capacity - 1;
        return note(column, std::string_view{place, static_cast<std::size_t>(size >= 0 ? std::min(size, room) : room)});
    }

    // A server holds a value of the column's own type, which the column's description tells.
    bool holds_bytes(int column) override {
        if (column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return false;
        return holds_bytes_type(columns_[static_cast<std::size_t>(column)].sql_type);
    }

    double number(int column) override {
        SQLDOUBLE number = 0;
        if (const Column* bound = bound_as(column, Kind::number)) {
            const SQLLEN size = bound->sizes[row_];
            if (size == SQL_NULL_DATA) return 0;
            const char* place = place_of(*bound);
            const bool whole = size >= 0 && size < number_width;
            const auto [end, error] = std::from_chars(place, place + (whole ? size : 0), number);
            if (!whole || error != std::errc{} || end != place + size)
                get(column, SQL_C_DOUBLE, &number, sizeof number);
        } else if (get(column, SQL_C_DOUBLE, &number, sizeof number) == SQL_NULL_DATA) {
            return 0;
        }
        if (!std::isfinite(number)) {
            note(column, std::isnan(number) ? "NaN" : number > 0 ? "Infinity" : "-Infinity");
            refuse(column, "a finite number");
        }
        if (column < kept_columns) first_columns_[column].raw = number;
        return number;
    }

    DateTime date_time(int column) override {
        SQL_TIMESTAMP_STRUCT moment{};
        const Column* bound = bound_as(column, Kind::date_time);
        if (bound != nullptr && bound->sizes[row_] == SQL_NULL_DATA) return {};
        if (bound != nullptr) std::memcpy(&moment, place_of(*bound), sizeof moment);
        if (bound == nullptr && get(column, SQL_C_TYPE_TIMESTAMP, &moment, sizeof moment) == SQL_NULL_DATA) return {};
        const DateTime read{std::max(Day::of(moment.year, moment.month, moment.day), Day{}),
                            3600 * moment.hour + 60 * moment.minute + moment.second};
        if (column < kept_columns) first_columns_[column].raw = read;
        return read;
    }

    // A column can be read only once, so what names a row is kept as it is read: its first columns, which hold the
    // key of every table, and the column last read. A number or a date is put into words only for a refusal.
    struct Noted {
        std::string text;
        std::variant<std::monostate, double, DateTime> raw;

        std::string words() const {
            if (const auto* number = std::get_if<double>(&raw)) return joined(*number);
            if (const auto* moment = std::get_if<DateTime>(&raw)) return iso_text(*moment);
            return text;
        }
    };

    std::string_view note(int column, std::string_view text) {
        if (column >= kept_columns) return last_read_ = text;
        Noted& noted = first_columns_[column];
        noted.raw = {};
        return last_read_ = noted.text.assign(text);
    }

    [[noreturn]] void refuse(int column, std::string_view expected) override {
        std::string row;
        for (int other = 0; other < std::min(column, kept_columns); ++other) {
            row += joined(other > 0 ? ", " : "", column_name(*statement_, other, SQL_DESC_NAME), " '",
                          shown(first_columns_[other].words()), "'");
        }
        throw refusal(column_name(*statement_, column, SQL_DESC_BASE_TABLE_NAME),
                      column_name(*statement_, column, SQL_DESC_NAME), last_read_, expected, row);
    }

    static constexpr int kept_columns = 3;

    std::shared_ptr<Handle> statement_;
    Running& running_;
    GatheredReads& gathered_;
    std::string sql_;
    std::vector<Parameter> parameters_;
    char text_[widest_text] = {};
    Noted first_columns_[kept_columns];
    std::string_view last_read_;  // in `text_`, a bound column or one of `first_columns_`, when a read is refused
    std::vector<Column> columns_;
    bool learnt_ = false;
    bool bound_ = false;
    SQLULEN rowset_ = 1;
    SQLULEN fetched_ = 0;
    SQLULEN row_ = 0;
};

class OdbcConnection final : public Connection {
public:
    explicit OdbcConnection(const std::string& settings, std::function<void()> while_connecting = {})
        : settings_{settings}, while_connecting_{std::move(while_connecting)}, login_{passwords_in(settings)} {
        environment_->check(
            SQLSetEnvAttr(*environment_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
        connection_ = std::make_shared<Handle>(SQL_HANDLE_DBC, *environment_, login_, environment_);
        Handle& connection = *connection_;
        connect(settings);

        char product[128] = {};
        SQLGetInfo(connection, SQL_DBMS_NAME, product, sizeof product, nullptr);
        dialect_ = login_.dialect = server_dialect(product);
        if (dialect_ == nullptr) throw Failure{joined("the server is ", product, "; use ", server_names())};
        // Which driver it is shows only once connected. A setting that the connection names already is kept.
        std::string extra;
        for (std::string_view rest = dialect_->connection_settings; !rest.empty();) {
            const std::string_view setting = rest.substr(0, rest.find(';'));
            rest.remove_prefix(std::min(rest.size(), setting.size() + 1));
            if (!contains(upper(settings), upper(setting.substr(0, setting.find('=') + 1))))
                extra += joined(extra.empty() ? "" : ";", setting);
        }
        if (!extra.empty()) {
            disconnect();
            connect(joined(settings, settings.ends_with(';') ? "" : ";", extra));
        }
    }

    const Dialect& dialect() const override { return *dialect_; }

    bool sends_ahead() const noexcept override { return true; }
    bool gathers_ahead() const noexcept override { return true; }
    long gathered_calls() const noexcept override { return gathered_.calls(); }

    void forget_ahead_naming(std::string_view table) noexcept override {
        gathered_.let_go_if([&](const std::string& sql) { return names_table(sql, table); });
    }
    void forget_all_ahead() noexcept override {
        gathered_.let_go_if([](const std::string&) { return true; });
    }

    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        return std::make_unique<OdbcStatement>(connection_, running_, gathered_, login_, sql);
    }

    bool is_lost() const noexcept override {
        SQLUINTEGER dead = SQL_CD_FALSE;
        SQLGetConnectAttr(*connection_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
        return dead == SQL_CD_TRUE || watch_.freed();
    }

    // An insert whose answer is not yet awaited is awaited before anything else is asked.
    void await_answers() override { gathered_.send_held(running_); }

    // Whatever a failed rollback left open must not be committed with this transaction.
    void begin() override {
        gathered_.drop_held();
        connection_->check(set_autocommit(SQL_AUTOCOMMIT_OFF));
        connection_->check(end_transaction(SQL_ROLLBACK));
        running_.in_transaction = true;
    }

    void commit() override {
        gathered_.send_held(running_);
        const std::string_view numbering = dialect_->transaction_number;
        const std::string transaction = numbering.empty() ? "" : first_text(std::string{numbering}, {});
        running_.in_transaction = false;  // its outcome is settled here
        if (SQL_SUCCEEDED(end_transaction(SQL_COMMIT))) {
            set_autocommit(SQL_AUTOCOMMIT_ON);
            return;
        }
        const std::string reason = watch_.freed().value_or(connection_->diagnosis());
        settle_failed_commit(reason, was_answered(),
                             transaction.empty() ? std::nullopt : std::optional{outcome_of(transaction)});
    }

    // Turning autocommit on commits what is open, so it waits for a rollback that worked.
    void rollback() noexcept override {
        gathered_.drop_held();
        running_.in_transaction = false;
        if (SQL_SUCCEEDED(end_transaction(SQL_ROLLBACK))) set_autocommit(SQL_AUTOCOMMIT_ON);
    }

    // A transaction of its own that the server keeps from writing, with the server's own limit on each statement. The
    // rollback that ends it ends both.
    void begin_reading(std::chrono::seconds limit) override {
        begin();
        try {
            for (const std::string& sql : reading_statements(*dialect_, limit)) {
                const Handle statement{SQL_HANDLE_STMT, *connection_, login_};
                statement.check(
                    watch_.during(nullptr, [&] { return SQLExecDirect(statement, sql_text(sql.c_str()), SQL_NTS); }));
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    void end_reading() noexcept override { rollback(); }

private:
    // The watch sees the request within a tenth of a second, and sends the driver's cancel from a thread of its own.
    void cancel_statement() noexcept override {}

    // A server that takes the connection but never answers is given up after the login's bound, unless the location
    // gives the driver a bound of its own (PostgreSQL's driver takes `pqopt={connect_timeout=N}`, and refuses both).
    // A statement may wait for another program's lock for as long as it is held, while the server answers.
    void connect(const std::string& settings) {
        if (!contains(upper(settings), "CONNECT_TIMEOUT")) {
            SQLSetConnectAttr(*connection_, SQL_ATTR_LOGIN_TIMEOUT,
                              reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(login_bound.count())), 0);
        }
        const auto before = open_sockets();
        const int port = std::atoi(setting_in(settings, "PORT").c_str());
        std::exception_ptr stopped;
        const SQLRETURN status = stoppable_login(while_connecting_, before, port, stopped, [&] {
            return SQLDriverConnect(*connection_, nullptr, sql_text(settings.c_str()), SQL_NTS, nullptr, 0, nullptr,
                                    SQL_DRIVER_NOPROMPT);
        });
        connection_->connected = SQL_SUCCEEDED(status);
        if (stopped) std::rethrow_exception(stopped);
        connection_->check(status, "cannot connect to the database; check the ODBC driver, the server and the login: ");
        if (const int socket = socket_opened_since(before, port); socket >= 0)
            watch_.watch_socket(socket, keep_alive(socket, settings));
    }

    void disconnect() {
        watch_.watch_socket(-1, {});
        SQLDisconnect(*connection_);
        connection_->connected = false;
    }

    // Whether a new connection is made and answers, within the login's bound.
    static bool server_answers(const std::string& settings) noexcept try {
        const OdbcConnection probe{settings};
        return true;
    } catch (const std::exception&) {
        return false;
    }

    // Whether the server answered what failed last: a lost connection, or a wait that the driver gave up, says nothing
    // of what the server did.
    bool was_answered() const {
        const std::string state = connection_->state();
        return !state.starts_with("08") && !state.starts_with("HYT") && !is_lost();
    }

    // "committed", "aborted", or blank when it cannot be told.
    std::string outcome_of(const std::string& transaction) const noexcept try {
        const SqlValue value{transaction};
        return OdbcConnection{settings_}.first_text(std::string{dialect_->transaction_outcome}, {&value, 1});
    } catch (const Failure&) {
        return {};
    }

    std::string first_text(const std::string& sql, std::span<const SqlValue> values) {
        std::string text;
        const auto take = [&](ResultRow& row) { text = row.text(0); };
        const RowReceiver receiver{take};
        prepare(sql)->run(values, NoDay::null, &receiver);
        return text;
    }

    SQLRETURN end_transaction(SQLSMALLINT completion) {
        return watch_.during(nullptr, [&] { return SQLEndTran(SQL_HANDLE_DBC, *connection_, completion); });
    }

    SQLRETURN set_autocommit(SQLULEN mode) {
        return watch_.during(nullptr, [&] {
            return SQLSetConnectAttr(*connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), 0);
        });
    }

    std::string settings_;
    std::function<void()> while_connecting_;  // for its logins, not for the new connections that ask after the server
    Login login_;
    std::shared_ptr<const Handle> environment_ = std::make_shared<Handle>(SQL_HANDLE_ENV, nullptr, login_);
    std::shared_ptr<Handle> connection_;  // once the environment is set
    const Dialect* dialect_ = nullptr;
    Watch watch_{*this, [settings = settings_] { return server_answers(settings); }};
    Running running_{*this, watch_};
    GatheredReads gathered_{connection_, login_};  // once the connection's handle is made
};

}  // namespace

std::vector<std::string> passwords_in(std::string_view settings) {
    std::vector<std::string> passwords;
    for (std::size_t equals = 0; (equals = settings.find('=')) != std::string_view::npos;) {
        const std::string name = upper(trimmed(settings.substr(0, equals)));
        settings.remove_prefix(equals + 1);
        if (!name.ends_with("PWD") && !name.ends_with("PASSWORD")) continue;

        // A value in braces may hold semicolons.
        const bool braced = settings.starts_with('{');
        const std::string_view value = settings.substr(braced ? 1 : 0);
        const std::string_view password = value.substr(0, value.find(braced ? '}' : ';'));
        if (!password.empty()) passwords.emplace_back(password);
    }
    return passwords;
}

std::unique_ptr<Connection> connect_odbc(const std::string& settings, const std::function<void()>& while_connecting) {
    return std::make_unique<OdbcConnection>(settings, while_connecting);
}

}  // namespace kavro
