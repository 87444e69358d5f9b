// The back end for PostgreSQL through its own client library, libpq. A location is a connection URI.
//
// A statement runs first as it stands, and its result comes as text; from its second run on it is prepared on the
// server, and its rows come in the server's binary form where each of its columns is of a type read here. A batch of
// rows goes in as one COPY. Numbers are bound in binary and texts as the server's own literals, which it reads as
// whatever the statement compares them with. A select sent ahead goes in libpq's pipeline mode, each with a mark of
// its own, so that the server answers it while the run goes on and a failure stops nothing else in the pipeline.

#include <libpq-fe.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <vector>

#include "runtime/lent.hpp"
#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"

namespace kavro {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result result_of(PGresult* result) { return {result, PQclear}; }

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
    long take_ahead(const RowReceiver* receiver) override;
    void forget_ahead() noexcept override;
    long copy(const CopiedRows& rows) override;

    // A prepared statement's values, as libpq sends them.
    struct Sending {
        const char* name;
        int count;
        const char* const* pointers;
        const int* sizes;
        const int* formats;
        bool binary;
    };

    // The server's answer to what was sent ahead, read off the connection before it is taken.
    void answered_ahead(Result answer) { answer_ahead_ = std::move(answer); }

private:
    void bind(std::span<const SqlValue> values, NoDay no_day);
    long hand_rows(const RowReceiver* receiver);
    void prepare_on_server();
    void receive(const RowReceiver& receiver);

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
    bool is_copy_;
    std::string name_;       // on the server, once prepared
    std::string signature_;  // of the values that it was prepared for: t, r or d for each
    bool has_run_ = false;
    bool binary_ = false;     // whether its rows are asked for in binary once it is prepared
    bool in_binary_ = false;  // whether those of the run under way are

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
    Result answer_ahead_{nullptr, PQclear};
    int row_ = 0;
    std::string words_;
};

class PgConnection final : public Connection {
public:
    explicit PgConnection(const std::string& address);
    ~PgConnection() override { PQfreeCancel(cancel_.take_back()); }
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    const Dialect& dialect() const override { return postgresql_dialect; }
    bool sends_ahead() const noexcept override { return true; }

    std::unique_ptr<Statement> prepare(const std::string& sql) override {
        return std::make_unique<PgStatement>(*this, sql);
    }

    // Whatever a failed rollback left open must not be committed with this transaction.
    void begin() override {
        await_answers();
        if (PQtransactionStatus(handle()) != PQTRANS_IDLE) rollback();
        execute("BEGIN");
    }

    void commit() override {
        await_answers();
        const std::string transaction = first_text(std::string{dialect().transaction_number}, {});
        const Result result = result_of(PQexec(handle(), "COMMIT"));
        const bool answered = PQstatus(handle()) == CONNECTION_OK;
        // A transaction that the server had given up is ended by a COMMIT that answers ROLLBACK.
        if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) {
            if (std::string_view{PQcmdStatus(result.get())} == "COMMIT") return;
            throw unchanged_after("the server had rolled the transaction back");
        }
        settle_failed_commit(reason(result.get()), answered,
                             transaction.empty() ? std::nullopt : std::optional{outcome_of(transaction)});
    }

    // What the server refused is undone with the rest.
    void rollback() noexcept override {
        try {
            await_answers();
        } catch (const Failure&) {
        }
        PQclear(PQexec(handle(), "ROLLBACK"));
    }

    void await_answers() override {
        read_all_answers_ahead();
        await_copy();
    }

    void await_copy() {
        if (!copy_unanswered_) return;
        copy_unanswered_ = false;
        const Result ended = result_of(PQgetResult(handle()));
        while (PGresult* more = PQgetResult(handle())) PQclear(more);
        check(ended.get(), PGRES_COMMAND_OK);
    }

    // A COPY that has sent its rows goes on while the run does.
    void copy_sent() { copy_unanswered_ = true; }

    // A prepared select goes in the pipeline, which a COPY cannot share, with a mark of its own.
    void send_ahead(PgStatement& statement, const PgStatement::Sending& sending) {
        await_copy();
        PGconn* const connection = handle();
        const bool sent = (PQpipelineStatus(connection) == PQ_PIPELINE_ON || PQenterPipelineMode(connection) == 1)
                       && PQsendQueryPrepared(connection, sending.name, sending.count, sending.pointers, sending.sizes,
                                              sending.formats, sending.binary ? 1 : 0)
                              == 1
                       && PQpipelineSync(connection) == 1;
        if (!sent) throw Failure{reason(nullptr)};
        unread_ahead_.push_back(&statement);
    }

    // Reads the first answers to what was sent ahead, in the order sent, handing each to its statement. A failure
    // stops the transaction on the server, so then every answer is read, which leaves the connection out of the
    // pipeline, before the first failure is thrown.
    void read_answers_ahead(std::size_t count) {
        std::exception_ptr failure;
        for (std::size_t read = 0; !unread_ahead_.empty() && (read < count || failure); ++read) {
            PgStatement* const statement = unread_ahead_.front();
            unread_ahead_.pop_front();
            Result answer = next_answer_ahead();
            if (!failure) {
                try {
                    check(answer.get(), PGRES_TUPLES_OK);
                } catch (const Failure&) {
                    failure = std::current_exception();
                }
            }
            if (statement != nullptr) statement->answered_ahead(std::move(answer));
        }
        if (unread_ahead_.empty() && PQpipelineStatus(handle()) != PQ_PIPELINE_OFF) PQexitPipelineMode(handle());
        if (failure) std::rethrow_exception(failure);
    }

    void read_answers_ahead_until(const PgStatement& statement) {
        read_answers_ahead(
            static_cast<std::size_t>(std::ranges::find(unread_ahead_, &statement) - unread_ahead_.begin()) + 1);
    }
    void read_all_answers_ahead() { read_answers_ahead(unread_ahead_.size()); }

    // The answer of a statement that is let go is read and thrown away.
    void forget_ahead(const PgStatement& statement) noexcept {
        std::ranges::replace(unread_ahead_, &statement, nullptr);
    }

    // A transaction of its own that the server keeps from writing, with the server's own limit on each statement. The
    // rollback that ends it ends both.
    void begin_reading(std::chrono::seconds limit) override {
        begin();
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

    // A result that is not `expected` fails, in the server's words; a missing table or column as the others do, and
    // a statement that a cancel stopped as a wait given up.
    void check(const PGresult* result, ExecStatusType expected) const {
        const ExecStatusType status = PQresultStatus(result);
        if (result != nullptr && (status == expected || (expected == PGRES_COMMAND_OK && status == PGRES_TUPLES_OK)))
            return;
        if (is_cancelled()) throw WaitGivenUp{};
        const std::string line = reason(result);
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
        const Result result = result_of(PQexecParams(handle(), sql.c_str(), static_cast<int>(pointers.size()), nullptr,
                                                     pointers.data(), nullptr, nullptr, 0));
        check(result.get(), PGRES_TUPLES_OK);
        return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    }

    // A statement that starts after a cancel fails at once, as the cancel would have stopped it.
    void start_statement() const {
        if (is_cancelled()) throw WaitGivenUp{};
    }

private:
    // The server stops the statement that runs, which fails; PQcancel sends the request on a connection of its own,
    // and may be called from a signal handler. A server that runs nothing takes no notice.
    void cancel_statement() noexcept override {
        cancel_.use([](PGcancel* cancel) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
        });
    }

    // A statement's result, the end of its results, and its mark. A lost connection gives nothing more.
    Result next_answer_ahead() {
        Result answer = result_of(PQgetResult(handle()));
        // Two ends in a row: nothing more is on its way.
        for (bool ended = false; PQstatus(handle()) == CONNECTION_OK;) {
            const Result next = result_of(PQgetResult(handle()));
            if (next == nullptr && ended) break;
            if (next != nullptr && PQresultStatus(next.get()) == PGRES_PIPELINE_SYNC) break;
            ended = next == nullptr;
        }
        return answer;
    }

    void execute(const char* sql) {
        await_answers();
        const Result result = result_of(PQexec(handle(), sql));
        check(result.get(), PGRES_COMMAND_OK);
    }

    // "committed", "aborted", or blank when it cannot be told.
    std::string outcome_of(const std::string& transaction) noexcept try {
        const std::string sql = translate(dialect().transaction_outcome, dialect());
        return PgConnection{address_}.first_text(sql, {&transaction, 1});
    } catch (const Failure&) {
        return {};
    }

    std::string address_;
    std::vector<std::string> passwords_;
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
    // What asks the server to give up the statement under way, lent to a cancel until the connection is closed.
    Lent<PGcancel*> cancel_;
    long statements_named_ = 0;
    bool copy_unanswered_ = false;
    std::deque<PgStatement*> unread_ahead_;  // a null one is no longer wanted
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

void ignore_notice(void* /*unused*/, const char* /*message*/) {}

PgConnection::PgConnection(const std::string& address)
    : address_{address},
      passwords_{passwords_in_address(address)},
      connection_{PQconnectdb(address.c_str()), PQfinish} {
    if (PQstatus(handle()) != CONNECTION_OK) {
        throw Failure{
            joined("cannot connect to the database; check the address, the server and the login: ", reason(nullptr))};
    }
    PQsetNoticeProcessor(handle(), ignore_notice, nullptr);
    cancel_.lend(PQgetCancel(handle()));
    // Texts are UTF-8, dates ISO, and a real comes in words that read back as the same number.
    execute("SET client_encoding = 'UTF8'; SET DateStyle = 'ISO, YMD'; SET extra_float_digits = 3");
}

PgStatement::PgStatement(PgConnection& connection, std::string sql)
    : connection_{connection}, sql_{std::move(sql)}, is_copy_{sql_.starts_with("COPY ")} {}

// A statement that the server keeps is let go; not in a transaction that has failed, which refuses even that, nor
// after the connection is lost.
PgStatement::~PgStatement() {
    forget_ahead();
    PGconn* const connection = connection_.handle();
    if (name_.empty() || PQstatus(connection) != CONNECTION_OK) return;
    try {
        connection_.read_all_answers_ahead();
    } catch (const Failure&) {
    }
    if (PQtransactionStatus(connection) == PQTRANS_INERROR) return;
    PQclear(PQexec(connection, joined("DEALLOCATE ", name_).c_str()));
}

long PgStatement::run(std::span<const SqlValue> values, NoDay no_day, const RowReceiver* receiver) {
    connection_.await_answers();
    connection_.start_statement();
    bind(values, no_day);
    const int count = static_cast<int>(values.size());
    PGconn* const connection = connection_.handle();
    if (has_run_ && (name_.empty() || signature_ != signature_of_run_)) prepare_on_server();
    const bool prepared = !name_.empty();
    result_ = prepared ? result_of(PQexecPrepared(connection, name_.c_str(), count, pointers_.data(), sizes_.data(),
                                                  formats_.data(), binary_ ? 1 : 0))
                       : result_of(PQexecParams(connection, sql_.c_str(), count, types_.data(), pointers_.data(),
                                                sizes_.data(), formats_.data(), 0));
    has_run_ = true;
    connection_.check(result_.get(), PGRES_COMMAND_OK);
    in_binary_ = prepared && binary_;
    // Whether its rows can come in binary is learnt from the types of its first result.
    if (!prepared) {
        binary_ = true;
        for (int column = 0; column < PQnfields(result_.get()); ++column)
            binary_ = binary_ && is_read_in_binary(PQftype(result_.get(), column));
    }
    return hand_rows(receiver);
}

// Only a select that has run before is sent ahead: it is prepared, and how its rows come is known.
bool PgStatement::send_ahead(std::span<const SqlValue> values, NoDay no_day) {
    if (is_copy_ || !has_run_) return false;
    forget_ahead();
    connection_.start_statement();
    bind(values, no_day);
    if (name_.empty() || signature_ != signature_of_run_) {
        connection_.await_answers();
        prepare_on_server();
    }
    connection_.send_ahead(*this, {name_.c_str(), static_cast<int>(values.size()), pointers_.data(), sizes_.data(),
                                   formats_.data(), binary_});
    return true;
}

long PgStatement::take_ahead(const RowReceiver* receiver) {
    connection_.start_statement();
    if (answer_ahead_ == nullptr) connection_.read_answers_ahead_until(*this);
    result_ = std::move(answer_ahead_);
    connection_.check(result_.get(), PGRES_TUPLES_OK);
    in_binary_ = binary_;
    return hand_rows(receiver);
}

void PgStatement::forget_ahead() noexcept {
    connection_.forget_ahead(*this);
    answer_ahead_.reset();
}

long PgStatement::hand_rows(const RowReceiver* receiver) {
    if (receiver != nullptr) receive(*receiver);
    const char* const changed = PQcmdTuples(result_.get());
    const long changed_rows = *changed == '\0' ? 0 : std::atol(changed);
    result_.reset();
    return changed_rows;
}

void PgStatement::prepare_on_server() {
    PGconn* const connection = connection_.handle();
    if (!name_.empty()) PQclear(PQexec(connection, joined("DEALLOCATE ", name_).c_str()));
    name_.clear();
    const std::string name = connection_.next_name();
    const Result prepared =
        result_of(PQprepare(connection, name.c_str(), sql_.c_str(), static_cast<int>(types_.size()), types_.data()));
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
// chunk at a time. The server's answer is awaited by the next thing asked of it. A text that the server would refuse
// is refused before the COPY starts.
long PgStatement::copy(const CopiedRows& rows) {
    connection_.await_answers();
    connection_.start_statement();
    for (const KeptValue& value : rows.values) {
        if (const auto* text = std::get_if<std::string>(&value)) refuse_nul(*text);
    }
    PGconn* const connection = connection_.handle();
    const Result started = result_of(PQexec(connection, sql_.c_str()));
    connection_.check(started.get(), PGRES_COPY_IN);

    std::string data;
    bool sent = true;
    const auto send = [&] {
        sent = sent && PQputCopyData(connection, data.data(), static_cast<int>(data.size())) == 1;
        data.clear();
    };
    constexpr std::size_t chunk = 1 << 18;
    rows.each([&](const SqlValue& value, bool ends_row) {
        append_copied(data, value);
        data += ends_row ? '\n' : '\t';
        if (data.size() >= chunk) send();
    });
    if (!data.empty()) send();
    PQputCopyEnd(connection, sent ? nullptr : "the rows could not be sent");
    connection_.copy_sent();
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
    const std::string number = std::to_string(table);
    return upper(connection_.first_text("SELECT relname FROM pg_class WHERE oid = CAST($1 AS OID)", {&number, 1}));
} catch (const Failure&) {
    return {};
}

}  // namespace

bool is_postgresql_address(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<Connection> connect_postgresql(const std::string& address) {
    return std::make_unique<PgConnection>(address);
}

}  // namespace kavro
