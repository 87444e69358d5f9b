// The back end for PostgreSQL through its own client library, libpq. A location is a connection URI.
//
// A statement runs first as it stands, and its result comes as text; from its second run on it is prepared on the
// server, and its rows come in the server's binary form where each of its columns is of a type read here. A batch of
// rows goes in as one COPY. Numbers are bound in binary and texts as the server's own literals, which it reads as
// whatever the statement compares them with. A select sent ahead goes in libpq's pipeline mode, each with a mark of
// its own, so that the server answers it while the run goes on and a failure stops nothing else in the pipeline.
// Within a write transaction those selects go on a second connection, which reads while the first stores rows.

#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"

namespace kavro {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result result_of(PGresult* result) { return {result, PQclear}; }

// The results of one statement: its rows one to a result where they come one at a time, then the last, which says
// how it ended.
using Answer = std::deque<Result>;

// The types of the server whose binary form is read here, by their fixed numbers.
enum class Type : Oid {
    bytes = 17,
    name = 19,
    whole64 = 20,
    whole16 = 21,
    whole32 = 23,
    text = 25,
    real32 = 700,
    real64 = 701,
    blank_padded = 1042,
    varying = 1043,
    date = 1082,
    timestamp = 1114,
};

bool is_text_type(Oid type) {
    switch (static_cast<Type>(type)) {
        case Type::bytes:
        case Type::name:
        case Type::text:
        case Type::blank_padded:
        case Type::varying: return true;
        default: return false;
    }
}

bool is_read_in_binary(Oid type) {
    switch (static_cast<Type>(type)) {
        case Type::whole16:
        case Type::whole32:
        case Type::whole64:
        case Type::real32:
        case Type::real64:
        case Type::date:
        case Type::timestamp: return true;
        default: return is_text_type(type);
    }
}

// The binary forms are big-endian; dates count days, and timestamps microseconds, from the start of 2000.
template <class Whole>
Whole big_endian(const char* bytes) {
    std::make_unsigned_t<Whole> number = 0;
    for (std::size_t at = 0; at < sizeof(Whole); ++at) {
        number = static_cast<std::make_unsigned_t<Whole>>(number << 8 | static_cast<unsigned char>(bytes[at]));
    }
    return static_cast<Whole>(number);
}

void put_big_endian(std::uint64_t number, char* bytes) {
    for (std::size_t at = 8; at-- > 0; number >>= 8) bytes[at] = static_cast<char>(number & 0xff);
}

double real64_in(const char* bytes) { return std::bit_cast<double>(big_endian<std::uint64_t>(bytes)); }
float real32_in(const char* bytes) { return std::bit_cast<float>(big_endian<std::uint32_t>(bytes)); }

constexpr std::int64_t microseconds_a_day = 86'400'000'000;

int day_of_2000() {
    static const int number = Day::of(2000, 1, 1).number();
    return number;
}

// The day "none" compares as the earliest date, day 0, and dates beyond 9999 go as its last day.
std::int64_t microseconds_of(DateTime moment) {
    static const Day last = Day::of(9999, 12, 31);
    const Day date = moment.date ? std::min(moment.date, last) : Day{};
    return (std::int64_t{date.number()} - day_of_2000()) * microseconds_a_day
         + std::int64_t{moment.seconds} * 1'000'000;
}

DateTime moment_of(std::int64_t microseconds) {
    const std::int64_t days = microseconds >= 0 ? microseconds / microseconds_a_day
                                                : -((-microseconds + microseconds_a_day - 1) / microseconds_a_day);
    const auto seconds = static_cast<int>((microseconds - days * microseconds_a_day) / 1'000'000);
    return {Day{static_cast<long>(std::clamp<std::int64_t>(days + day_of_2000(), 0, std::numeric_limits<int>::max()))},
            seconds};
}

// What the server says of a failure, as one line: its message and its state.
std::string reason_of(const PGconn* connection, const PGresult* result, const std::vector<std::string>& passwords) {
    const char* const primary = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    const char* const state = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const std::string line = without_passwords(primary != nullptr ? primary : PQerrorMessage(connection), passwords);
    return state == nullptr ? line : joined(line, " (SQLSTATE ", state, ")");
}

using Clock = std::chrono::steady_clock;

// How long the connection waits, from libpq's own settings in the address, with these where it has none. Keep-alives
// find a server that is gone; `quiet` is how long they take to, after which a connection that has heard nothing asks
// a new one whether the server still answers. A setting that is not a number keeps its default here.
struct Bounds {
    std::chrono::seconds connect{10};
    std::chrono::seconds quiet{40};
};

constexpr std::array<std::pair<const char*, const char*>, 6> default_settings{{
    {"connect_timeout", "10"},
    {"keepalives", "1"},
    {"keepalives_idle", "20"},
    {"keepalives_interval", "5"},
    {"keepalives_count", "4"},
    {"tcp_user_timeout", "40000"},
}};

Bounds bounds_of(PGconn* connection) {
    std::map<std::string, long, std::less<>> settings;
    for (const auto& [keyword, value] : default_settings) settings[keyword] = std::atol(value);
    if (PQconninfoOption* options = PQconninfo(connection)) {
        for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
            const auto found = settings.find(std::string_view{option->keyword});
            long number = 0;
            if (found == settings.end() || option->val == nullptr) continue;
            const std::string_view written = trimmed(option->val);
            const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), number);
            if (error == std::errc{} && end == written.data() + written.size() && number >= 0) found->second = number;
        }
        PQconninfoFree(options);
    }
    // As libpq itself: no bound is shorter than 2 seconds, and 0 is none, which here is the default.
    const auto at_least_2 = [](long seconds, long otherwise) {
        return std::chrono::seconds{seconds == 0 ? otherwise : std::max(seconds, 2L)};
    };
    return {
        at_least_2(settings["connect_timeout"], 10),
        at_least_2(settings["keepalives_idle"] + settings["keepalives_interval"] * settings["keepalives_count"], 40)};
}

class PgConnection;

// A statement's result in text or in binary, read row by row.
class PgStatement final : public Statement, ResultRow {
public:
    PgStatement(PgConnection& connection, std::string sql);
    ~PgStatement() override;
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;

    long run(std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) override;
    bool send_ahead(std::span<const SqlValue> values, NoDay no_day) override;
    std::optional<long> take_ahead(std::span<const SqlValue> values, const RowReceiver* receiver) override;
    long copy(const CopiedRows& rows, const OnRefused& refused) override;

    const std::string& sql() const { return sql_; }

    // One sent ahead is kept whole until it is taken, which reads ahead at no cost, unless it has answered with more
    // rows than a block keeps of a table.
    bool answers_hugely() const { return most_rows_ >= 100'000; }
    // The server's answer to what was sent ahead, read off the connection before it is taken.
    void answered_ahead(Answer answer) { answer_ahead_ = std::move(answer); }
    const Answer& answer_ahead() const { return *answer_ahead_; }
    // What was sent ahead is not wanted: its answer is thrown away when it comes.
    void let_go() noexcept;

private:
    void bind(std::span<const SqlValue> values, NoDay no_day);
    template <class NextPart>
    long receive_answer(const RowReceiver* receiver, NextPart next_part);
    long stream_answer(const RowReceiver* receiver, bool learns_binary = false);
    void prepare_on_server();
    void receive(const RowReceiver& receiver);
    PgStatement& beside(PgConnection& reader);

    std::string_view text(int column) override;
    double number(int column) override;
    DateTime date_time(int column) override;
    [[noreturn]] void refuse(int column, std::string_view expected) override;
    // A bytea column, whether its rows come in text or in binary.
    bool holds_bytes(int column) override { return PQftype(result_.get(), column) == static_cast<Oid>(Type::bytes); }

    bool is_null(int column) const { return PQgetisnull(result_.get(), row_, column) != 0; }
    std::string_view stored(int column) const {
        return {PQgetvalue(result_.get(), row_, column),
                static_cast<std::size_t>(PQgetlength(result_.get(), row_, column))};
    }
    // 0 for a value that comes as text.
    Oid type_of(int column) const { return in_binary_ ? PQftype(result_.get(), column) : 0; }
    std::string_view words(int column);  // the value as text, whatever its type
    std::string table_of(int column);

    PgConnection& connection_;
    std::string sql_;
    std::string name_;       // on the server, once prepared
    std::string signature_;  // of the values that it was prepared for: t, r or d for each
    bool has_run_ = false;
    bool binary_ = false;     // whether its rows are asked for in binary once it is prepared
    bool in_binary_ = false;  // whether those of the run under way are
    bool streams_ = false;    // whether they come off the connection as they are handed
    long most_rows_ = 0;      // of any of its answers

    // The values of the run under way. A text goes as a literal that ends in a NUL, so it is copied.
    std::string signature_of_run_;
    std::vector<Oid> types_;
    std::vector<const char*> pointers_;
    std::vector<int> sizes_;
    std::vector<int> formats_;
    std::string literals_;
    std::vector<std::size_t> literal_at_;
    std::vector<char> binaries_;

    Result result_{nullptr, PQclear};
    // What it was last sent ahead with, while its answer is wanted; the answer, once read off the connection.
    std::optional<std::vector<KeptValue>> sent_ahead_with_;
    std::optional<Answer> answer_ahead_;
    std::unique_ptr<PgStatement> beside_;  // the same on the reading connection, which reads it ahead there
    int row_ = 0;
    std::string words_;
};

// An answer that the server still owes, in the order that they come: a batch's COPY, or a select sent ahead.
struct Owed {
    PgStatement* reader = nullptr;  // of a select sent ahead, while its answer is wanted
    bool is_copy = false;
    // Told of a refusal; it reports it, and what it throws goes on.
    OnRefused refused;
};

// What a transaction that may write has written, as far as the reads ahead beside it must know.
struct Writing {
    std::vector<std::string> tables;  // that it has written or locked
    bool reads_beside = true;         // false once it has written otherwise, or beside failed
    bool reader_ready = false;        // whether the reading connection has been given this one's settings
};

// The settings of a connection that the reading connection takes over, by name.
using Settings = std::vector<std::pair<std::string, std::string>>;

std::optional<std::string> setting_in(const Settings& settings, std::string_view name) {
    const auto found = std::ranges::find(settings, name, &Settings::value_type::first);
    return found == settings.end() ? std::nullopt : std::optional{found->second};
}

// The settings that a connection was given, the role that it took ('none' while it has its own), and its user; a row of
// NULLs where it has a temporary table, which only it can see, or where its transaction reads what was committed when
// it began, which a read of its own would not.
constexpr const char* given_settings_sql =
    "SELECT name, setting FROM pg_settings WHERE source = 'session' AND context IN ('user', 'superuser') "
    "AND name NOT IN ('default_transaction_read_only', 'transaction_read_only') "
    "UNION ALL SELECT 'role', CASE WHEN current_user <> session_user THEN current_user ELSE 'none' END "
    "UNION ALL SELECT '', session_user "
    "UNION ALL SELECT NULL, NULL WHERE EXISTS (SELECT 1 FROM pg_class WHERE relnamespace = pg_my_temp_schema()) "
    "OR current_setting('transaction_isolation') <> 'read committed'";

class PgConnection final : public Connection {
public:
    PgConnection(const std::string& address, const std::function<void()>& while_connecting);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    const Dialect& dialect() const override { return postgresql_dialect; }
    bool sends_ahead() const noexcept override { return true; }
    bool reads_beside() const noexcept override { return writing_ && writing_->reads_beside && reader_ != nullptr; }

    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        return std::make_unique<PgStatement>(*this, sql);
    }

    // Whatever a failed rollback left open must not be committed with this transaction.
    void begin() override {
        await_answers();
        if (PQtransactionStatus(handle()) != PQTRANS_IDLE) rollback();
        execute("BEGIN");
        in_transaction_ = true;
        writing_.emplace();
    }

    // A commit whose answer does not come, within the bounds or at a cancel, is settled as one whose answer was lost.
    // One that the server stopped at a cancel was not made.
    void commit() override {
        await_answers();
        const std::string transaction = first_text(std::string{dialect().transaction_number}, {});
        in_transaction_ = false;
        writing_.reset();
        Result result{nullptr, PQclear};
        try {
            sent(PQsendQuery(handle(), "COMMIT"));
            result = last_result();
        } catch (const Failure&) {
        }
        const bool answered = result != nullptr && PQstatus(handle()) == CONNECTION_OK;
        // A transaction that the server had given up is ended by a COMMIT that answers ROLLBACK.
        if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) {
            if (std::string_view{PQcmdStatus(result.get())} == "COMMIT") return;
            throw unchanged_after("the server had rolled the transaction back");
        }
        if (answered && stopped()) throw WaitGivenUp{};
        settle_failed_commit(reason(result.get()), answered,
                             transaction.empty() ? std::nullopt : std::optional{outcome_of(transaction)});
    }

    // What the server refused is undone with the rest, and told to no one.
    void rollback() noexcept override {
        in_transaction_ = false;
        writing_.reset();
        try {
            read_owed(owed_.size(), false);
            if (PQtransactionStatus(handle()) != PQTRANS_IDLE) execute("ROLLBACK");
        } catch (const Failure&) {
        }
    }

    void await_answers() override { read_owed(owed_.size(), true); }

    // What the reading connection's server has answered so far is read off, whole but for a very large answer, and
    // kept for the statement that takes it, which is told of a refusal: so its server goes on with the next answer
    // rather than wait for the client to read, and the rows cost less read whole than one at a time. Nothing waits.
    void take_in_answers() override {
        if (reader_ != nullptr) reader_->read_off_answered();
    }

    // A COPY that has sent its rows goes on while the run does.
    void copy_sent(OnRefused refused) { owed_.push_back({nullptr, true, std::move(refused)}); }

    // A prepared select goes in the pipeline, which a COPY cannot share, with a mark of its own.
    void send_ahead(PgStatement& statement, const char* name, int count, const char* const* pointers, const int* sizes,
                    const int* formats, bool binary) {
        if (!owed_.empty() && owed_.front().is_copy) await_answers();
        PGconn* const connection = handle();
        const bool first = owed_.empty();
        const bool in_pipeline = PQpipelineStatus(connection) == PQ_PIPELINE_ON || PQenterPipelineMode(connection) == 1;
        const bool queued =
            in_pipeline && PQsendQueryPrepared(connection, name, count, pointers, sizes, formats, binary ? 1 : 0) == 1;
        // The first in the pipeline is the statement under way, whose mode is chosen now; the others' at their turn.
        if (queued && first && statement.answers_hugely()) PQsetSingleRowMode(connection);
        sent(queued && PQpipelineSync(connection) == 1);
        const std::string sql = statement.sql();
        owed_.push_back({&statement, false, [sql](const Failure& failure) { throw SqlFailure{failure.what(), sql}; }});
        flush();
    }

    // Its answer is no longer wanted, whether it has come or not.
    void forget_ahead(const PgStatement& statement) noexcept {
        for (Owed& owed : owed_) {
            if (owed.reader == &statement) owed.reader = nullptr;
        }
        std::erase(answered_, &statement);
    }

    // The table is written, and the transaction reads it here from now on, to see what it wrote.
    void forget_ahead_naming(std::string_view table) noexcept override {
        forget_ahead_if([&](const PgStatement& reader) { return names_table(reader.sql(), table); });
        if (reader_ != nullptr) reader_->forget_ahead_naming(table);
        note_written(table);
    }

    // The reading connection reads off what it owes, so that its server holds no lock that the write may wait for.
    // The table that it writes is read here from now on; where the write names none, the rest of the transaction is.
    void forget_ahead_written_by(std::string_view sql) noexcept override {
        forget_ahead_if([](const PgStatement&) { return true; });
        if (reader_ != nullptr) reader_->settle();
        if (const std::optional<std::string_view> table = table_written_by(sql)) {
            note_written(*table);
        } else if (writing_) {
            writing_->reads_beside = false;
        }
    }

    void forget_all_ahead() noexcept override { forget_ahead_written_by(""); }

    // The connection that reads a select ahead beside this one, within a write transaction: none for a select of a
    // table that the transaction has written, nor where the server gives no second connection.
    PgConnection* reader_for(const PgStatement& statement);

    // A transaction of its own that the server keeps from writing, with the server's own limit on each statement. The
    // rollback that ends it ends both.
    void begin_reading(std::chrono::seconds limit) override {
        begin();
        writing_.reset();
        try {
            for (const std::string& sql : reading_statements(dialect(), limit)) execute(sql.c_str());
        } catch (...) {
            rollback();
            throw;
        }
    }

    void end_reading() noexcept override { rollback(); }

    bool is_lost() const noexcept override { return PQstatus(handle()) == CONNECTION_BAD; }

    PGconn* handle() const { return connection_.get(); }
    std::string next_name() { return joined("kavro_", ++statements_named_); }

    // A result that is not `expected` fails, in the server's words; a missing table or column as the others do, a
    // statement that a cancel stopped as a wait given up, and a lost connection as such.
    void check(const PGresult* result, ExecStatusType expected) const {
        const ExecStatusType status = PQresultStatus(result);
        if (result != nullptr && (status == expected || (expected == PGRES_COMMAND_OK && status == PGRES_TUPLES_OK)))
            return;
        if (stopped()) throw WaitGivenUp{};
        const std::string line = reason(result);
        if (PQstatus(handle()) == CONNECTION_BAD) throw lost(line);
        const char* const state = result == nullptr ? nullptr : PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string_view code = state == nullptr ? "" : state;
        if (code == dialect().missing_table_state) fail_for_missing_table(line);
        if (code == dialect().missing_column_state) fail_for_missing_column(line);
        throw Failure{line};
    }

    std::string reason(const PGresult* result) const { return reason_of(handle(), result, passwords_); }

    // The first column of the first row, as text; blank without one.
    std::string first_text(const std::string& sql, std::span<const std::string> values) {
        await_answers();
        std::vector<const char*> pointers;
        for (const std::string& value : values) pointers.push_back(value.c_str());
        sent(PQsendQueryParams(handle(), sql.c_str(), static_cast<int>(pointers.size()), nullptr, pointers.data(),
                               nullptr, nullptr, 0));
        const Result result = last_result();
        check(result.get(), PGRES_TUPLES_OK);
        return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    }

    // A reading connection stops with the one that it reads for.
    bool stopped() const noexcept { return is_cancelled() || (reads_for_ != nullptr && reads_for_->is_cancelled()); }

    // A statement that starts after a cancel fails at once, as the cancel would have stopped it.
    void start_statement() const {
        if (stopped()) throw WaitGivenUp{};
    }

    // What libpq could not send fails as the connection says.
    void sent(int sent) {
        if (sent != 1) check(nullptr, PGRES_COMMAND_OK);
        flush();
    }

    // The next result of what was sent, once it has come; none at the end of the answer.
    Result next_result() {
        flush();
        while (PQisBusy(handle()) == 1) {
            await_socket(POLLIN);
            if (PQconsumeInput(handle()) == 0) break;
        }
        return result_of(PQgetResult(handle()));
    }

    // The answer to one statement, as PQexec gives it: the first result that failed, else the last. A COPY's start
    // is the end of what comes before its rows.
    Result last_result() {
        Result kept{nullptr, PQclear};
        while (Result next = next_result()) {
            const ExecStatusType status = PQresultStatus(next.get());
            const bool ends = status == PGRES_COPY_IN || status == PGRES_COPY_OUT;
            if (kept == nullptr || !is_failure(kept.get())) kept = std::move(next);
            if (ends) break;
        }
        return kept;
    }

    // What is left of the answer under way, thrown away; of one sent ahead, up to its mark.
    void discard_answer() noexcept try {
        while (next_result() != nullptr) {
        }
        if (streaming_ahead_) end_answer_ahead();
    } catch (const Failure&) {
    }

    // Reads the answers owed before that of `statement`: true when its own is the next to come, and then its rows
    // are read as they come, by `next_result` up to its end, and `end_answer_ahead` after them. False when it is not
    // owed, or when its answer had begun to be read off: then it is read whole, and kept for the statement.
    bool answers_next(const PgStatement& statement) {
        const auto found = std::ranges::find(owed_, &statement, &Owed::reader);
        if (found == owed_.end()) return false;
        read_owed(static_cast<std::size_t>(found - owed_.begin()), true);
        if (coming_.begun) {
            read_owed(1, false);  // a refusal is the statement's own to tell, as it takes the answer
            return false;
        }
        owed_.pop_front();
        streaming_ahead_ = true;
        PQsetSingleRowMode(handle());
        return true;
    }

    // After the last result of the answer under way: one sent ahead ends at its mark.
    void end_answer() {
        if (streaming_ahead_) end_answer_ahead();
    }

    // Reads up to the mark that ends an answer sent ahead, and leaves the pipeline after the last.
    void end_answer_ahead() {
        streaming_ahead_ = false;
        bool ended = false;
        read_to_mark(true, ended);
        if (owed_.empty() && PQpipelineStatus(handle()) != PQ_PIPELINE_OFF) PQexitPipelineMode(handle());
    }

    // Sends a batch's rows, waiting while libpq's buffer is full. False when they could not be sent.
    bool put_copy_data(std::string_view data) {
        for (;;) {
            const int put = PQputCopyData(handle(), data.data(), static_cast<int>(data.size()));
            if (put != 0) return put == 1;
            await_socket(POLLOUT);
        }
    }

    void end_copy(bool sent_whole) {
        while (PQputCopyEnd(handle(), sent_whole ? nullptr : "the rows could not be sent") == 0) await_socket(POLLOUT);
        flush();
    }

private:
    // The flag that `cancel` sets is all: the wait for an answer sees it within a slice, and sends the server its
    // cancel request from there.
    void cancel_statement() noexcept override {}

    static bool is_failure(const PGresult* result) {
        const ExecStatusType status = PQresultStatus(result);
        return status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR;
    }

    // A connection lost in a transaction has changed nothing: the server rolls back what it had not committed.
    ConnectionLost lost(std::string_view reason) const {
        return ConnectionLost{joined("the connection to the server was lost (", reason, ")",
                                     in_transaction_ ? "; nothing was changed" : "")};
    }

    // Sends what libpq still holds, waiting while the network takes no more.
    void flush() {
        while (PQflush(handle()) == 1) {
            await_socket(POLLIN | POLLOUT);
            if (PQconsumeInput(handle()) == 0) return;
        }
    }

    // Waits until the socket is ready for `events`, a slice at a time, so that a cancel is seen at once. A cancel
    // sends the server its request from a thread of its own, and a server that has not answered half a second after it
    // (or within the connect bound, when that is shorter) is left. Otherwise a connection that hears nothing for the
    // quiet bound asks a new one whether the server still answers, and is left when it does not.
    void await_socket(short events) {
        if (!stopped()) cancel_sent_.reset();
        Silence silence{.quiet_until = Clock::now() + bounds_.quiet};
        for (;;) {
            pollfd socket{PQsocket(handle()), events, 0};
            const int ready = socket.fd < 0 ? -1 : poll(&socket, 1, 100);
            if (ready > 0 || (ready < 0 && errno != EINTR)) break;
            heard_nothing(silence);
        }
        if (silence.given_up_at) await_cancel_sent(*silence.given_up_at);
    }

    // How long a wait has heard nothing: until when a cancel is waited for, once it is seen, and when to ask whether
    // the server is there.
    struct Silence {
        std::optional<Clock::time_point> given_up_at;
        Clock::time_point quiet_until;
    };

    void heard_nothing(Silence& silence) {
        constexpr std::chrono::milliseconds after_cancel{500};  // a host that asks to stop is not held for longer
        const Clock::time_point now = Clock::now();
        if (stopped() && !silence.given_up_at) {
            if (cancel_sent_ == nullptr) send_cancel();
            silence.given_up_at = now + std::min<Clock::duration>(bounds_.connect, after_cancel);
        }
        if (silence.given_up_at) {
            if (now < *silence.given_up_at) return;
            abandon();
            throw WaitGivenUp{};
        }
        if (now < silence.quiet_until) return;
        if (!server_answers()) {
            abandon();
            if (stopped()) throw WaitGivenUp{};
            throw lost(joined("the server has not answered for ", bounds_.quiet.count(), " s"));
        }
        silence.quiet_until = Clock::now() + bounds_.quiet;
    }

    // The server's cancel request opens a connection of its own and waits for its end, which a server that does not
    // answer never gives: so it goes from a thread that owns its request and touches nothing else, and the wait or
    // the run go on without it. A signal handler's call must not start it, so the wait does, once for each cancel,
    // when the answer does not come at once. Requests that a mute server holds are few at a time, each with its
    // socket: past them, a wait that is given up only leaves its connection.
    void send_cancel() noexcept {
        constexpr int most_in_flight = 4;
        if (cancels_in_flight.fetch_add(1) >= most_in_flight || !keeps_library_loaded()) {
            --cancels_in_flight;
            return;
        }
        PGcancel* const cancel = PQgetCancel(handle());
        auto done = std::make_shared<std::atomic<bool>>(false);
        try {
            if (cancel == nullptr) throw std::system_error{std::make_error_code(std::errc::not_enough_memory)};
            std::thread{[cancel, done] {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
                done->store(true);
                --cancels_in_flight;
            }}.detach();
            cancel_sent_ = std::move(done);
        } catch (const std::system_error&) {
            PQfreeCancel(cancel);
            --cancels_in_flight;
        }
    }

    // A cancel that reached the server after the answer came would stop a later statement instead: a connection
    // whose request has not gone within the bound is left.
    void await_cancel_sent(Clock::time_point until) noexcept {
        while (cancel_sent_ != nullptr && !cancel_sent_->load() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (cancel_sent_ != nullptr && !cancel_sent_->load()) abandon();
    }

    // The connection is closed under libpq, which then finds it lost; the server rolls back what it had not
    // committed, whenever it learns.
    void abandon() noexcept {
        if (PQsocket(handle()) >= 0) shutdown(PQsocket(handle()), SHUT_RDWR);
        PQconsumeInput(handle());
    }

    // Whether a new connection is made and answers, within its bounds.
    bool server_answers() noexcept try {
        const PgConnection probe{address_, [this] { start_statement(); }};
        return true;
    } catch (const std::exception&) {
        return false;
    }

    // Reads the first `count` answers owed, in the order sent, handing an answer ahead to its reader. A failure stops
    // the transaction on the server, so then every answer is read, which leaves the connection out of the pipeline,
    // before the first refusal is told, when `tells`, to the one who sent it, and thrown. A reading connection tells
    // none: there a refusal stops nothing else, and the statement that takes the answer tells it.
    void read_owed(std::size_t count, bool tells) {
        tells = tells && reads_for_ == nullptr;
        std::optional<Owed> refused;
        std::optional<std::string> refusal;
        for (std::size_t read = 0; !owed_.empty() && (read < count || refused); ++read) {
            const bool is_copy = owed_.front().is_copy;
            if (!is_copy) read_on_ahead(true);
            Owed owed = std::move(owed_.front());
            owed_.pop_front();
            Answer answer = is_copy ? answer_to_copy() : std::exchange(coming_, {}).answer;
            if (PgStatement* const reader = owed.reader) {
                reader->answered_ahead(std::move(answer));
                answered_.push_back(reader);
                if (tells && !refused) refusal = refusal_in(reader->answer_ahead(), PGRES_TUPLES_OK);
            } else if (tells && !refused) {
                refusal = refusal_in(answer, owed.is_copy ? PGRES_COMMAND_OK : PGRES_TUPLES_OK);
            }
            if (refusal && !refused) refused = std::move(owed);
        }
        if (owed_.empty() && PQpipelineStatus(handle()) != PQ_PIPELINE_OFF) PQexitPipelineMode(handle());
        if (!refused) return;
        const Failure failure{*refusal};
        if (refused->refused) refused->refused(failure);
        throw failure;
    }

    // What the server said to refuse an answer, none when it did not; a cancel and a lost connection are thrown.
    std::optional<std::string> refusal_in(const Answer& answer, ExecStatusType expected) const {
        return on_refusal(
            [&]() -> std::optional<std::string> {
                check(answer.empty() ? nullptr : answer.back().get(), expected);
                return std::nullopt;
            },
            [](const Failure& failure) -> std::optional<std::string> { return failure.what(); });
    }

    Answer answer_to_copy() {
        Answer answer;
        answer.push_back(next_result());
        discard_answer();
        return answer;
    }

    // Of the first answer owed, a select sent ahead, as much as has been read off.
    struct Coming {
        Answer answer;          // its results so far
        bool begun = false;     // whether it has begun to be read, its mode chosen
        bool answered = false;  // whether the end of its results has come, and its mark is awaited
        bool ended = false;     // whether an end has come since
    };

    // The next result, once it has come when `waits`, else if it has; none at the end of an answer.
    std::optional<Result> result_come(bool waits) {
        if (waits) return next_result();
        if (PQisBusy(handle()) == 1) return std::nullopt;
        return result_of(PQgetResult(handle()));
    }

    // Reads on the first answer owed, a select sent ahead, from where it was left: its results, the end of them and its
    // mark, all when `waits`, else what has come. True once it has ended, and then its results are in `coming_`, only
    // the last where nobody wants its rows, which says how it ended. A lost connection gives nothing more. The rows of
    // the first in the pipeline may come one at a time, as libpq keeps the mode of the statement before.
    bool read_on_ahead(bool waits) {
        if (!coming_.begun) {
            coming_.begun = true;
            // A very large answer is not held beside the rows that the engine holds: it is let go, and asked again.
            if (PgStatement* const reader = owed_.front().reader; reader != nullptr && reader->answers_hugely()) {
                PQsetSingleRowMode(handle());
                reader->let_go();
            }
        }
        while (!coming_.answered) {
            std::optional<Result> part = result_come(waits);
            if (!part) return false;
            if (*part == nullptr) {
                coming_.answered = true;
            } else if (PQresultStatus(part->get()) == PGRES_PIPELINE_SYNC) {
                return true;  // an answer lost on the way
            } else {
                if (owed_.front().reader == nullptr) coming_.answer.clear();
                coming_.answer.push_back(std::move(*part));
            }
        }
        return read_to_mark(waits, coming_.ended);
    }

    // Reads on, after the end of an answer sent ahead's results, up to its mark: all of it when `waits`, else what has
    // come; true once it is read. `ended` says whether an end has come since, and two ends in a row mean that nothing
    // more is on its way. A lost connection gives nothing more.
    bool read_to_mark(bool waits, bool& ended) {
        while (PQstatus(handle()) == CONNECTION_OK) {
            const std::optional<Result> next = result_come(waits);
            if (!next) return false;
            if (*next == nullptr && ended) break;
            if (*next != nullptr && PQresultStatus(next->get()) == PGRES_PIPELINE_SYNC) break;
            ended = *next == nullptr;
        }
        return true;
    }

    // Of a reading connection: reads off the answers that have come, without waiting for the rest, and hands each
    // that has ended to its reader. libpq takes in a buffer's worth at a time, so it is asked again while the socket
    // holds more.
    void read_off_answered() {
        if (streaming_ahead_) return;
        while (!owed_.empty() && !owed_.front().is_copy && PQconsumeInput(handle()) == 1) {
            while (!owed_.empty() && !owed_.front().is_copy && read_on_ahead(false)) {
                const Owed owed = std::move(owed_.front());
                owed_.pop_front();
                Answer answer = std::exchange(coming_, {}).answer;
                if (owed.reader != nullptr) {
                    owed.reader->answered_ahead(std::move(answer));
                    answered_.push_back(owed.reader);
                }
            }
            pollfd socket{PQsocket(handle()), POLLIN, 0};
            if (owed_.empty() || socket.fd < 0 || poll(&socket, 1, 0) <= 0) break;
        }
        if (owed_.empty() && PQpipelineStatus(handle()) != PQ_PIPELINE_OFF) PQexitPipelineMode(handle());
    }

    void execute(const char* sql) {
        await_answers();
        sent(PQsendQuery(handle(), sql));
        const Result result = last_result();
        check(result.get(), PGRES_COMMAND_OK);
    }

    // "committed", "aborted", or blank when it cannot be told: a new connection asks, which a cancel stops.
    std::string outcome_of(const std::string& transaction) noexcept try {
        const std::string sql = translate(dialect().transaction_outcome, dialect());
        return PgConnection{address_, [this] { start_statement(); }}.first_text(sql, {&transaction, 1});
    } catch (const std::exception&) {
        return {};
    }

    // Of a reading connection: lets go of what it owes and reads it off.
    void settle() noexcept {
        forget_ahead_if([](const PgStatement&) { return true; });
        try {
            read_owed(owed_.size(), false);
        } catch (const Failure&) {
        }
    }

    void note_written(std::string_view table) noexcept {
        if (!writing_ || std::ranges::find(writing_->tables, table) != writing_->tables.end()) return;
        try {
            writing_->tables.emplace_back(table);
        } catch (const std::bad_alloc&) {
            writing_->reads_beside = false;
        }
    }

    bool gives_reader_settings();
    std::optional<Settings> given_settings();
    void open_reader();
    void give_reader(Settings settings);

    void connect(const std::function<void()>& while_connecting);
    void keep_one_plan();

    template <class Which>
    void forget_ahead_if(Which which) noexcept {
        std::vector<PgStatement*> readers = answered_;
        for (const Owed& owed : owed_) {
            if (owed.reader != nullptr) readers.push_back(owed.reader);
        }
        for (PgStatement* reader : readers) {
            if (which(*reader)) reader->let_go();
        }
    }

    std::string address_;
    std::vector<std::string> passwords_;
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
    Bounds bounds_;
    long statements_named_ = 0;
    bool in_transaction_ = false;
    std::optional<Writing> writing_;           // while a transaction may write
    std::unique_ptr<PgConnection> reader_;     // the reading connection, once made
    Settings reader_settings_;                 // that it was given
    std::string reader_user_;                  // as whom it reads
    bool reader_refused_ = false;              // the server gave none, or it was lost
    const PgConnection* reads_for_ = nullptr;  // of a reading connection, the one that made it
    std::deque<Owed> owed_;
    std::vector<PgStatement*> answered_;                  // whose answer sent ahead has come, and waits to be taken
    bool streaming_ahead_ = false;                        // whether an answer sent ahead is handed as it comes
    Coming coming_;                                       // of the first answer owed, once it is being read
    std::shared_ptr<std::atomic<bool>> cancel_sent_;      // whether the last cancel request has gone
    static inline std::atomic<int> cancels_in_flight{0};  // of every connection
};

// The passwords that an address holds: after the user and a colon, and as a parameter, both as they are written and
// as libpq reads them.
std::vector<std::string> passwords_in_address(const std::string& address) {
    std::vector<std::string> passwords;
    const auto keep = [&](std::string_view password) {
        if (!password.empty()) passwords.emplace_back(password);
    };
    std::string_view rest = std::string_view{address}.substr(address.find("://") + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::string_view user = authority.substr(0, at);
        if (const std::size_t colon = user.find(':'); colon != std::string_view::npos) keep(user.substr(colon + 1));
    }
    for (std::size_t at = 0; (at = rest.find("password=", at)) != std::string_view::npos;) {
        at += std::string_view{"password="}.size();
        keep(rest.substr(at, rest.find('&', at) - at));
    }
    char* error = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(address.c_str(), &error)) {
        for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
            if (option->val != nullptr && std::string_view{option->keyword} == "password") keep(option->val);
        }
        PQconninfoFree(options);
    }
    PQfreemem(error);
    return passwords;
}

// A notice or warning of the server, as one line for whoever listens.
void tell_notice(void* listener, const PGresult* notice) {
    const auto& connection = *static_cast<const PgConnection*>(listener);
    if (!connection.noticed) return;
    const char* const severity = PQresultErrorField(notice, PG_DIAG_SEVERITY);
    try {
        connection.noticed(joined(severity != nullptr ? severity : "NOTICE", ": ", connection.reason(notice)));
    } catch (...) {
    }
}

// The address's own settings come after the defaults, so they hold.
PgConnection::PgConnection(const std::string& address, const std::function<void()>& while_connecting)
    : address_{address}, passwords_{passwords_in_address(address)}, connection_{nullptr, PQfinish} {
    connect(while_connecting);
    PQsetNoticeReceiver(handle(), tell_notice, this);
    // Texts are UTF-8, dates ISO, and a real comes in words that read back as the same number.
    execute("SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'; SET extra_float_digits = 3");
    keep_one_plan();
}

// A statement keeps one plan whatever its values, from a server that can be told so (version 12 on). Left to choose,
// the server plans a block's read again for each list of codes, at a cost above the read's own, to a plan that scans a
// small table whole, and so grows with the company; the plan for any list reads by the index. A server that refuses
// the setting plans as it chooses, which changes no row that a statement reads.
void PgConnection::keep_one_plan() {
    if (PQserverVersion(handle()) < 120'000) return;
    on_refusal([&] { execute("SET plan_cache_mode = force_generic_plan"); }, [](const Failure&) {});
}

PgConnection* PgConnection::reader_for(const PgStatement& statement) {
    if (!writing_ || !writing_->reads_beside) return nullptr;
    if (!writing_->reader_ready) {
        writing_->reads_beside = gives_reader_settings();
        writing_->reader_ready = true;
        if (!writing_->reads_beside) return nullptr;
    }
    for (const std::string& table : writing_->tables) {
        if (names_table(statement.sql(), table)) return nullptr;
    }
    return reader_.get();
}

// The reading connection is made at the first transaction that reads ahead, and kept; it reads only, and as this
// connection: with its settings and its role, as its user. While this one has a temporary table, which only it
// sees, in a transaction that reads one snapshot throughout, or where the server refuses a second connection,
// everything is read here.
bool PgConnection::gives_reader_settings() {
    if (reader_refused_) return false;
    std::optional<Settings> settings = given_settings();
    if (!settings) return false;
    try {
        if (reader_ == nullptr) open_reader();
        if (reader_->is_lost()) throw ConnectionLost{"the reading connection is lost"};
        // Another user: this connection's rights are not the reading connection's.
        if (setting_in(*settings, "") != reader_user_) return false;
        give_reader(std::move(*settings));
        return true;
    } catch (const WaitGivenUp&) {
        throw;
    } catch (const Failure&) {
        reader_refused_ = true;
        return false;
    }
}

// A connection to the same address that only reads, stops with this one and tells its notices as this one does.
void PgConnection::open_reader() {
    reader_ = std::make_unique<PgConnection>(address_, [this] { start_statement(); });
    reader_->reads_for_ = this;
    reader_->noticed = [this](std::string_view line) {
        if (noticed) noticed(line);
    };
    reader_->execute("SET default_transaction_read_only = on");
    reader_user_ = reader_->first_text("SELECT session_user", {});
}

// What changed since the reading connection was last given this one's settings is set there, and what is no longer
// set here goes back to what the reading connection would have without it.
void PgConnection::give_reader(Settings settings) {
    for (const auto& [name, value] : settings) {
        if (!name.empty() && setting_in(reader_settings_, name) != value)
            reader_->first_text("SELECT set_config($1, $2, false)", std::array{name, value});
    }
    for (const auto& [name, value] : reader_settings_) {
        if (!setting_in(settings, name))
            reader_->first_text("SELECT set_config(name, reset_val, false) FROM pg_settings WHERE name = $1",
                                {&name, 1});
    }
    reader_settings_ = std::move(settings);
}

std::optional<Settings> PgConnection::given_settings() {
    await_answers();
    sent(PQsendQuery(handle(), given_settings_sql));
    const Result result = last_result();
    check(result.get(), PGRES_TUPLES_OK);
    Settings settings;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        if (PQgetisnull(result.get(), row, 0) != 0) return std::nullopt;
        settings.emplace_back(PQgetvalue(result.get(), row, 0), PQgetvalue(result.get(), row, 1));
    }
    return settings;
}

// Connects a step at a time, so that the bound and a request to stop are seen at once.
void PgConnection::connect(const std::function<void()>& while_connecting) {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : default_settings) {
        keywords.push_back(keyword);
        values.push_back(value);
    }
    keywords.insert(keywords.end(), {"dbname", nullptr});
    values.insert(values.end(), {address_.c_str(), nullptr});
    connection_.reset(PQconnectStartParams(keywords.data(), values.data(), 1));
    const auto cannot = [&](std::string_view why) {
        return Failure{joined("cannot connect to the database; check the address, the server and the login: ", why)};
    };
    if (handle() == nullptr) throw cannot("out of memory");
    bounds_ = bounds_of(handle());
    const Clock::time_point until = Clock::now() + bounds_.connect;
    for (PostgresPollingStatusType status = PGRES_POLLING_WRITING; status != PGRES_POLLING_OK;) {
        if (status == PGRES_POLLING_FAILED || PQstatus(handle()) == CONNECTION_BAD) throw cannot(reason(nullptr));
        pollfd socket{PQsocket(handle()), static_cast<short>(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        for (int ready = 0; ready == 0;) {
            if (while_connecting) while_connecting();
            if (Clock::now() >= until)
                throw cannot(joined("the server did not answer within ", bounds_.connect.count(), " s"));
            ready = poll(&socket, 1, 100);
            if (ready < 0 && errno == EINTR) ready = 0;
        }
        status = PQconnectPoll(handle());
    }
    if (PQsetnonblocking(handle(), 1) != 0) throw cannot(reason(nullptr));
}

PgStatement::PgStatement(PgConnection& connection, std::string sql) : connection_{connection}, sql_{std::move(sql)} {}

// A statement that the server keeps is let go; not in a transaction that has failed, which refuses even that, nor
// after the connection is lost.
PgStatement::~PgStatement() {
    let_go();
    PGconn* const connection = connection_.handle();
    if (name_.empty() || PQstatus(connection) != CONNECTION_OK) return;
    try {
        connection_.await_answers();
    } catch (const Failure&) {
    }
    if (PQtransactionStatus(connection) == PQTRANS_INERROR) return;
    try {
        if (PQsendQuery(connection, joined("DEALLOCATE ", name_).c_str()) == 1) connection_.discard_answer();
    } catch (const Failure&) {
    }
}

// Its rows are handed as they come, one at a time, so that only the engine holds them.
long PgStatement::run(std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) {
    connection_.await_answers();
    connection_.start_statement();
    bind(values, no_day);
    const int count = static_cast<int>(values.size());
    PGconn* const connection = connection_.handle();
    if (has_run_ && (name_.empty() || signature_ != signature_of_run_)) prepare_on_server();
    const bool prepared = !name_.empty();
    connection_.sent(prepared ? PQsendQueryPrepared(connection, name_.c_str(), count, pointers_.data(), sizes_.data(),
                                                    formats_.data(), binary_ ? 1 : 0)
                              : PQsendQueryParams(connection, sql_.c_str(), count, types_.data(), pointers_.data(),
                                                  sizes_.data(), formats_.data(), 0));
    PQsetSingleRowMode(connection);
    bool learns_binary = !has_run_;
    has_run_ = true;
    in_binary_ = prepared && binary_;
    return stream_answer(receiver, learns_binary);
}

// Hands the rows as they come off the connection. Whether they can come in binary is learnt from the types of the
// first result of a statement's first run.
long PgStatement::stream_answer(const RowReceiver* receiver, bool learns_binary) {
    streams_ = true;
    try {
        const long changed_rows = receive_answer(receiver, [&] {
            Result part = connection_.next_result();
            if (learns_binary && part != nullptr) {
                learns_binary = false;
                binary_ = true;
                for (int column = 0; column < PQnfields(part.get()); ++column)
                    binary_ = binary_ && is_read_in_binary(PQftype(part.get(), column));
            }
            return part;
        });
        streams_ = false;
        connection_.end_answer();
        return changed_rows;
    } catch (...) {
        streams_ = false;
        try {
            connection_.end_answer();  // after a refusal, which comes as its last result
        } catch (const Failure&) {
        }
        throw;
    }
}

// Hands the rows of each part of an answer, and gives the number of rows changed. A refusal is thrown once the answer
// has been read to its end, and so is what the receiver throws, so that the connection is ready for what comes next.
template <class NextPart>
long PgStatement::receive_answer(const RowReceiver* receiver, NextPart next_part) {
    long changed_rows = 0;
    long rows = 0;
    Result refused{nullptr, PQclear};
    bool answered = false;
    try {
        while (Result part = next_part()) {
            const ExecStatusType status = PQresultStatus(part.get());
            answered = true;
            if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
                if (refused == nullptr) refused = std::move(part);
                continue;
            }
            if (refused != nullptr) continue;
            result_ = std::move(part);
            rows += PQntuples(result_.get());
            if (receiver != nullptr) receive(*receiver);
            if (status == PGRES_SINGLE_TUPLE) continue;  // a row of many, which changes none
            const char* const changed = PQcmdTuples(result_.get());
            if (*changed != '\0') changed_rows = std::atol(changed);
        }
    } catch (...) {
        connection_.discard_answer();
        result_.reset();
        throw;
    }
    result_.reset();
    most_rows_ = std::max(most_rows_, rows);
    if (refused != nullptr || !answered) connection_.check(refused.get(), PGRES_COMMAND_OK);
    return changed_rows;
}

// Only a select that has run before is sent ahead: it is prepared, and how its rows come is known.
bool PgStatement::send_ahead(std::span<const SqlValue> values, NoDay no_day) {
    if (!has_run_) return false;
    let_go();
    if (PgConnection* const reader = connection_.reader_for(*this)) return beside(*reader).send_ahead(values, no_day);
    connection_.start_statement();
    bind(values, no_day);
    if (name_.empty() || signature_ != signature_of_run_) {
        connection_.await_answers();
        prepare_on_server();
    }
    connection_.send_ahead(*this, name_.c_str(), static_cast<int>(values.size()), pointers_.data(), sizes_.data(),
                           formats_.data(), binary_);
    sent_ahead_with_.emplace();
    std::ranges::transform(values, std::back_inserter(*sent_ahead_with_), kept);
    return true;
}

// What was sent ahead with other values is let go.
std::optional<long> PgStatement::take_ahead(std::span<const SqlValue> values, const RowReceiver* receiver) {
    if (beside_ != nullptr && beside_->sent_ahead_with_) {
        const std::optional<long> taken = beside_->take_ahead(values, receiver);
        most_rows_ = std::max(most_rows_, beside_->most_rows_);
        return taken;
    }
    if (!sent_ahead_with_) return std::nullopt;
    if (!std::ranges::equal(*sent_ahead_with_, values, {}, {}, kept)) {
        let_go();
        return std::nullopt;
    }
    connection_.start_statement();
    in_binary_ = binary_;
    // An answer not yet read off the connection is handed as it comes, unless it had begun to be read off.
    if (!answer_ahead_) {
        const bool next = connection_.answers_next(*this);
        if (next || !answer_ahead_) {
            sent_ahead_with_.reset();
            if (!next) return std::nullopt;
            return stream_answer(receiver);
        }
    }
    connection_.forget_ahead(*this);
    sent_ahead_with_.reset();
    Answer answer = std::move(answer_ahead_).value_or(Answer{});
    answer_ahead_.reset();
    return receive_answer(receiver, [&answer] {
        Result part{nullptr, PQclear};
        if (!answer.empty()) {
            part = std::move(answer.front());
            answer.pop_front();
        }
        return part;
    });
}

void PgStatement::let_go() noexcept {
    connection_.forget_ahead(*this);
    sent_ahead_with_.reset();
    answer_ahead_.reset();
    if (beside_ != nullptr) beside_->let_go();
}

// It has run here, so it is sent ahead there as it would be here.
PgStatement& PgStatement::beside(PgConnection& reader) {
    if (beside_ == nullptr) beside_ = std::make_unique<PgStatement>(reader, sql_);
    beside_->has_run_ = true;
    beside_->binary_ = binary_;
    beside_->most_rows_ = std::max(beside_->most_rows_, most_rows_);
    return *beside_;
}

void PgStatement::prepare_on_server() {
    PGconn* const connection = connection_.handle();
    if (!name_.empty()) {
        connection_.sent(PQsendQuery(connection, joined("DEALLOCATE ", name_).c_str()));
        connection_.discard_answer();
    }
    name_.clear();
    const std::string name = connection_.next_name();
    connection_.sent(
        PQsendPrepare(connection, name.c_str(), sql_.c_str(), static_cast<int>(types_.size()), types_.data()));
    const Result prepared = connection_.last_result();
    connection_.check(prepared.get(), PGRES_COMMAND_OK);
    name_ = name;
    signature_ = signature_of_run_;
}

// A real goes as the server's double and a moment as its timestamp, in binary; a text or a whole number as a
// literal, which the server reads as the type of what it is compared with or stored in.
void PgStatement::bind(std::span<const SqlValue> values, NoDay no_day) {
    const std::size_t count = values.size();
    signature_of_run_.assign(count, 't');
    types_.assign(count, 0);
    pointers_.assign(count, nullptr);
    sizes_.assign(count, 0);
    formats_.assign(count, 0);
    literals_.clear();
    literal_at_.assign(count, std::string::npos);
    binaries_.resize(8 * count);
    for (std::size_t at = 0; at < count; ++at) {
        const auto& value = values[at].value;
        char* const binary = binaries_.data() + 8 * at;
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            refuse_nul(*text);
            literal_at_[at] = literals_.size();
            literals_.append(*text).push_back('\0');
        } else if (const auto* whole = std::get_if<long>(&value)) {
            literal_at_[at] = literals_.size();
            literals_.append(std::to_string(*whole)).push_back('\0');
        } else if (const auto* real = std::get_if<double>(&value)) {
            signature_of_run_[at] = 'r';
            types_[at] = static_cast<Oid>(Type::real64);
            put_big_endian(std::bit_cast<std::uint64_t>(*real), binary);
            pointers_[at] = binary;
        } else {
            const auto moment = std::get<DateTime>(value);
            signature_of_run_[at] = 'd';
            types_[at] = static_cast<Oid>(Type::timestamp);
            put_big_endian(static_cast<std::uint64_t>(microseconds_of(moment)), binary);
            if (moment.date || no_day == NoDay::earliest) pointers_[at] = binary;
        }
        if (types_[at] != 0) {
            sizes_[at] = 8;
            formats_[at] = 1;
        }
    }
    for (std::size_t at = 0; at < count; ++at) {
        if (literal_at_[at] != std::string::npos) pointers_[at] = literals_.data() + literal_at_[at];
    }
}

// A value in COPY's text form, \N for NULL.
void append_copied(std::string& data, const SqlValue& value) {
    if (const auto* text = std::get_if<std::string_view>(&value.value)) {
        for (const char byte : *text) {
            switch (byte) {
                case '\\': data += "\\\\"; break;
                case '\n': data += "\\n"; break;
                case '\r': data += "\\r"; break;
                case '\t': data += "\\t"; break;
                default: data += byte;
            }
        }
    } else if (const auto* moment = std::get_if<DateTime>(&value.value)) {
        static const Day last = Day::of(9999, 12, 31);
        data += moment->date ? iso_text(DateTime{std::min(moment->date, last), moment->seconds}) : "\\N";
    } else {
        char number[32];
        const auto* whole = std::get_if<long>(&value.value);
        const auto written = whole != nullptr
                               ? std::to_chars(number, number + sizeof number, *whole)
                               : std::to_chars(number, number + sizeof number, std::get<double>(value.value));
        data.append(number, written.ptr);
    }
}

// The rows go in COPY's text form: a tab between values and a line for each row, written as they are read and sent a
// chunk at a time. The server's answer is awaited by the next thing asked of it, and a refusal told to `refused`. A
// text that the server would refuse is refused before the COPY starts.
long PgStatement::copy(const CopiedRows& rows, const OnRefused& refused) {
    connection_.take_in_answers();
    connection_.await_answers();
    connection_.start_statement();
    for (const KeptValue& value : rows.values) {
        if (const auto* text = std::get_if<std::string>(&value)) refuse_nul(*text);
    }
    connection_.sent(PQsendQuery(connection_.handle(), sql_.c_str()));
    const Result started = connection_.last_result();
    connection_.check(started.get(), PGRES_COPY_IN);

    std::string data;
    bool sent = true;
    const auto send = [&] {
        sent = sent && connection_.put_copy_data(data);
        data.clear();
    };
    constexpr std::size_t chunk = 1 << 18;
    rows.each([&](const SqlValue& value, bool ends_row) {
        append_copied(data, value);
        data += ends_row ? '\n' : '\t';
        if (data.size() >= chunk) send();
    });
    if (!data.empty()) send();
    connection_.end_copy(sent);
    connection_.copy_sent(refused);
    return static_cast<long>(rows.rows);
}

void PgStatement::receive(const RowReceiver& receiver) {
    const int rows = PQntuples(result_.get());
    for (row_ = 0; row_ < rows; ++row_) receiver(*this);
}

std::string_view PgStatement::words(int column) {
    if (is_null(column)) return "";
    const std::string_view bytes = stored(column);
    const Oid type = type_of(column);
    if (type == 0 || is_text_type(type)) return bytes;
    char number[32];
    const auto written = [&](auto held) {
        return std::string_view{number, std::to_chars(number, number + sizeof number, held).ptr};
    };
    switch (static_cast<Type>(type)) {
        case Type::whole16: return words_.assign(written(big_endian<std::int16_t>(bytes.data())));
        case Type::whole32: return words_.assign(written(big_endian<std::int32_t>(bytes.data())));
        case Type::whole64: return words_.assign(written(big_endian<std::int64_t>(bytes.data())));
        case Type::real32: return words_.assign(written(real32_in(bytes.data())));
        case Type::real64: return words_.assign(written(real64_in(bytes.data())));
        case Type::date:
        case Type::timestamp: return words_ = iso_text(date_time(column));
        default: return bytes;
    }
}

// By its length, which a NUL inside does not end.
std::string_view PgStatement::text(int column) { return words(column); }

// A number that comes as text is read as the others read one: blank is 0, and anything else must be a number.
double PgStatement::number(int column) {
    if (is_null(column)) return 0;
    const std::string_view bytes = stored(column);
    const Oid type = type_of(column);
    double number = 0;
    switch (static_cast<Type>(type)) {
        case Type::whole16: number = big_endian<std::int16_t>(bytes.data()); break;
        case Type::whole32: number = big_endian<std::int32_t>(bytes.data()); break;
        case Type::whole64: number = static_cast<double>(big_endian<std::int64_t>(bytes.data())); break;
        case Type::real32: number = real32_in(bytes.data()); break;
        case Type::real64: number = real64_in(bytes.data()); break;
        default: {
            if (type != 0 && !is_text_type(type)) refuse(column, "a number");
            const std::string_view written = trimmed(bytes);
            if (written.empty()) return 0;
            const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), number);
            if (error != std::errc{} || end != written.data() + written.size()) refuse(column, "a number");
        }
    }
    if (!std::isfinite(number)) refuse(column, "a finite number");
    return number;
}

DateTime PgStatement::date_time(int column) {
    if (is_null(column)) return {};
    const std::string_view bytes = stored(column);
    const Oid type = type_of(column);
    if (type == static_cast<Oid>(Type::date))
        return DateTime{moment_of(big_endian<std::int32_t>(bytes.data()) * microseconds_a_day).date};
    if (type == static_cast<Oid>(Type::timestamp)) return moment_of(big_endian<std::int64_t>(bytes.data()));
    if (type != 0 && !is_text_type(type)) refuse(column, "a date (write it as YYYY-MM-DD)");
    if (is_blank(bytes)) return {};
    const auto moment = parse_iso_date(bytes);
    if (!moment) refuse(column, "a date (write it as YYYY-MM-DD)");
    return *moment;
}

// Names the table and the column, in upper case as they are declared, and the row by the columns before the one
// refused, where every table has its key.
void PgStatement::refuse(int column, std::string_view expected) {
    const auto name_of = [&](int other) { return upper(PQfname(result_.get(), other)); };
    std::string row;
    for (int other = 0; other < std::min(column, 3); ++other)
        row += joined(other > 0 ? ", " : "", name_of(other), " '", shown(words(other)), "'");
    const std::string table = table_of(column);
    throw Failure{joined(table, table.empty() ? "" : ".", name_of(column), " holds '", shown(words(column)),
                         "', which is not ", expected, row.empty() ? "" : ", in the row with ", row)};
}

std::string PgStatement::table_of(int column) try {
    const Oid table = PQftable(result_.get(), column);
    if (table == InvalidOid) return {};
    if (streams_) connection_.discard_answer();  // the rows that come after this one make way for the question
    const std::string number = std::to_string(table);
    return upper(connection_.first_text("SELECT relname FROM pg_class WHERE oid = CAST($1 AS OID)", {&number, 1}));
} catch (const Failure&) {
    return {};
}

}  // namespace

bool is_postgresql_address(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<Connection> connect_postgresql(const std::string& address,
                                               const std::function<void()>& while_connecting) {
    return std::make_unique<PgConnection>(address, while_connecting);
}

}  // namespace kavro
