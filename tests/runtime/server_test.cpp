// A server that stops answering: every wait ends within its bound or at a cancel, and says what it left.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "frame/proxy.h"
#include "runtime/pictures.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "support/payroll.hpp"

namespace kavro::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ThrowsMessage;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// A socket on loopback that takes connections and says nothing: the system accepts them, and no one reads.
class MuteServer {
public:
    MuteServer() : socket_{::socket(AF_INET, SOCK_STREAM, 0)} {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(socket_, 16);
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~MuteServer() { close(socket_); }
    MuteServer(const MuteServer&) = delete;
    MuteServer& operator=(const MuteServer&) = delete;

    int socket() const { return socket_; }
    int port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

// The tests' proxy between the engine and the test server, which plays a server that stops answering when told. Its
// program is built beside this test's.
class TestProxy {
public:
    TestProxy(const std::string& host, const std::string& port) {
        const std::string program =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kavro_test_proxy").string();
        if (start_proxy(&proxy_, program.c_str(), host.c_str(), port.c_str()) == 0)
            throw std::runtime_error{"the tests' proxy did not start"};
    }
    ~TestProxy() { stop_proxy(&proxy_); }
    TestProxy(const TestProxy&) = delete;
    TestProxy& operator=(const TestProxy&) = delete;

    const char* port() const { return proxy_.port; }
    // It takes what each side sends and passes on nothing, and a new connection is taken and never answered.
    void go_mute() { EXPECT_TRUE(tell_proxy(&proxy_, "mute")); }
    // The connections under way go on; a new one is taken and never answered.
    void stop_taking() { EXPECT_TRUE(tell_proxy(&proxy_, "hold")); }
    // How many connections it has taken and never answered, each held open.
    int held() { return proxy_held(&proxy_); }

private:
    Proxy proxy_{};
};

// The test server's location, through ODBC or libpq, or blank when the tests run elsewhere.
std::string server_location() {
    const char* const server = std::getenv("KAVRO_TEST_SERVER");
    return server != nullptr ? server : "";
}

// The libpq address of the test server, or blank when the tests run elsewhere.
std::string server_address() {
    const std::string server = server_location();
    return is_postgresql_address(server) ? server : "";
}

// Short bounds: 2 s to connect, and keep-alives that give up after 2 s; the second as ODBC's driver takes them.
constexpr std::string_view short_bounds =
    "connect_timeout=2&keepalives_idle=1&keepalives_interval=1&keepalives_count=1";
constexpr std::string_view short_driver_bounds =
    "pqopt={connect_timeout=2 keepalives_idle=1 keepalives_interval=1 keepalives_count=1}";

// The value of a setting in an ODBC connection string, and the string with another value for it.
std::string_view odbc_setting(std::string_view settings, std::string_view name) {
    const std::size_t at = settings.find(joined(name, "="));
    if (at == std::string_view::npos) return {};
    const std::string_view value = settings.substr(at + name.size() + 1);
    return value.substr(0, value.find(';'));
}

// The test server's location, libpq's or ODBC's, through a proxy of this test's, with short bounds.
class ThroughProxy {
public:
    explicit ThroughProxy(const std::string& server) {
        if (server.starts_with("odbc:")) {
            const std::string_view port = odbc_setting(server, "Port");
            proxy_.emplace(std::string{odbc_setting(server, "Server")}, port.empty() ? "5432" : std::string{port});
            const std::size_t at = server.find("Port=");
            const std::size_t end = std::min(server.find(';', at), server.size());
            location_ =
                joined(server.substr(0, at), "Port=", proxy_->port(), server.substr(end), ";", short_driver_bounds);
            return;
        }
        const std::string_view rest = std::string_view{server}.substr(server.find("://") + 3);
        const std::string_view authority = rest.substr(0, rest.find('/'));
        const std::size_t at = authority.rfind('@');
        const std::string_view host_port = authority.substr(at == std::string_view::npos ? 0 : at + 1);
        const std::size_t colon = host_port.rfind(':');
        proxy_.emplace(std::string{host_port.substr(0, colon)},
                       colon == std::string_view::npos ? "5432" : std::string{host_port.substr(colon + 1)});
        const std::string_view user = at == std::string_view::npos ? "" : authority.substr(0, at + 1);
        std::string_view path = rest.substr(authority.size());
        location_ = joined("postgresql://", user, "127.0.0.1:", proxy_->port(), path, contains(path, "?") ? "&" : "?",
                           short_bounds);
    }

    const std::string& address() const { return location_; }
    TestProxy& proxy() { return *proxy_; }

private:
    std::optional<TestProxy> proxy_;
    std::string location_;
};

// How long the work took, and what it failed with.
struct Ending {
    Clock::duration took;
    std::string error;
    bool untold = false;
    bool given_up = false;
};

template <class Work>
Ending ending_of(Work work) {
    const Clock::time_point started = Clock::now();
    Ending ending;
    try {
        work();
    } catch (const WaitGivenUp& given_up) {
        ending.given_up = true;
        ending.error = given_up.what();
    } catch (const UntoldCommit& failure) {
        ending.untold = true;
        ending.error = failure.what();
    } catch (const Failure& failure) {
        ending.error = failure.what();
    }
    ending.took = Clock::now() - started;
    return ending;
}

// Connecting to a server that never answers ends by itself at the address's bound, and at once when the one who
// waits says to stop.
TEST(Server, ConnectingEndsAtItsBoundOrWhenToldToStop) {
    const MuteServer mute;
    const std::string address = joined("postgresql://kavro@127.0.0.1:", mute.port(), "/payroll");

    const Ending bounded = ending_of([&] { connect(joined(address, "?connect_timeout=2"), Opening::existing); });
    EXPECT_THAT(bounded.error, AllOf(HasSubstr("cannot connect"), HasSubstr("did not answer within 2 s")));
    EXPECT_GE(bounded.took, seconds(2));
    EXPECT_LT(bounded.took, seconds(4));

    const Clock::time_point started = Clock::now();
    const Ending stopped = ending_of([&] {
        connect(address, Opening::existing, [&] {
            if (Clock::now() - started > std::chrono::milliseconds(300)) throw Failure{"stopped"};
        });
    });
    EXPECT_EQ(stopped.error, "stopped");
    EXPECT_LT(stopped.took, seconds(1));
}

// A cancel returns at once, whatever the server does; the statement that waits for a server that has stopped
// answering gives up within the connect bound, and leaves the connection lost.
TEST(Server, GivesUpAStatementAtACancelThoughTheServerIsMute) {
    const std::string server = server_location();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server";
    ThroughProxy through{server};
    Database db{connect(through.address(), Opening::existing)};
    const Transaction transaction{db};
    EXPECT_EQ(db.value<int>("SELECT 1"), 1);
    through.proxy().go_mute();

    auto waiting = std::async(std::launch::async, [&] { return ending_of([&] { db.value<int>("SELECT 2"); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Ending cancel = ending_of([&] { db.cancel(); });
    EXPECT_LT(cancel.took, std::chrono::milliseconds(100));
    const Ending statement = waiting.get();
    EXPECT_TRUE(statement.given_up) << statement.error;
    EXPECT_LT(statement.took, seconds(4));
    EXPECT_TRUE(db.is_lost());
}

// A cancel request that a mute server takes and never answers holds a thread and a socket: a service that meets such
// a server again and again holds only a few of them, and its waits are given up all the same.
TEST(Server, HoldsFewCancelRequestsThatAMuteServerKeeps) {
    const std::string server = server_location();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server";
    std::vector<std::unique_ptr<ThroughProxy>> proxies;
    std::vector<std::unique_ptr<Database>> databases;
    for (int round = 0; round < 7; ++round) {
        proxies.push_back(std::make_unique<ThroughProxy>(server));
        databases.push_back(std::make_unique<Database>(connect(proxies.back()->address(), Opening::existing)));
        EXPECT_EQ(databases.back()->value<int>("SELECT 1"), 1);
        proxies.back()->proxy().go_mute();
    }
    for (const auto& db : databases) {
        auto waiting = std::async(std::launch::async, [&] { return ending_of([&] { db->value<int>("SELECT 2"); }); });
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        db->cancel();
        const Ending statement = waiting.get();
        EXPECT_TRUE(statement.given_up) << statement.error;
        EXPECT_LT(statement.took, seconds(3));
    }
    int held = 0;
    for (const auto& through : proxies) held += through->proxy().held();
    EXPECT_LE(held, 4);
    databases.clear();
}

// A cancel request that has not reached the server when the answer comes could stop a later statement instead, after
// the wait is resumed: the connection is left, so that nothing later runs on it.
TEST(Server, LeavesAConnectionWhoseCancelRequestHasNotGone) {
    const std::string server = server_location();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server";
    ThroughProxy through{server};
    Database db{connect(through.address(), Opening::existing)};
    EXPECT_EQ(db.value<int>("SELECT 1"), 1);
    through.proxy().stop_taking();  // the cancel request's connection is never answered
    auto waiting = std::async(std::launch::async,
                              [&] { return ending_of([&] { db.value<int>("SELECT 1 FROM pg_sleep(0.4)"); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    db.cancel();
    const Ending statement = waiting.get();
    EXPECT_LT(statement.took, seconds(2));
    EXPECT_TRUE(db.is_lost()) << statement.error;
}

// A statement that waits for another program's lock hears nothing for longer than the quiet bound (here 2 s), yet the
// server answers a new connection: it is waited for, and not taken for lost.
TEST(Server, WaitsForAnotherProgramsLockPastTheQuietBound) {
    const std::string server = server_location();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server";
    Database holder{connect(server, Opening::existing)};
    EXPECT_EQ(holder.value<int>("SELECT 1 FROM pg_advisory_lock(4711)"), 1);
    ThroughProxy through{server};
    Database db{connect(through.address(), Opening::existing)};
    std::thread releasing{[&] {
        std::this_thread::sleep_for(seconds(5));
        holder.value<int>("SELECT 1 FROM pg_advisory_unlock(4711)");
    }};
    const Ending waited = ending_of([&] { db.value<int>("SELECT 1 FROM pg_advisory_lock(4711)"); });
    releasing.join();
    EXPECT_EQ(waited.error, "");
    EXPECT_GE(waited.took, seconds(4));
    EXPECT_FALSE(db.is_lost());
}

// The statements of a trigger that takes its time at the commit.
constexpr std::string_view slow_commit =
    "CREATE TEMPORARY TABLE SLOW (N INTEGER); "
    "CREATE FUNCTION pg_temp.slowly() RETURNS trigger LANGUAGE plpgsql AS "
    "'BEGIN PERFORM pg_sleep(3); RETURN NULL; END'; "
    "CREATE CONSTRAINT TRIGGER slowly AFTER INSERT ON SLOW DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
    "EXECUTE FUNCTION pg_temp.slowly()";

// A connection that goes mute in a transaction is found lost once it has heard nothing for as long as its keep-alives
// take, and a new connection cannot be made: what it says is that nothing was changed. A commit that goes mute so
// cannot be told, for its outcome cannot be asked.
TEST(Server, FindsAMuteConnectionLostWithinItsBound) {
    const std::string server = server_location();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server";
    for (const bool commits : {false, true}) {
        ThroughProxy through{server};
        Database db{connect(through.address(), Opening::existing)};
        db.execute_script(slow_commit);
        Transaction transaction{db};
        db.execute("INSERT INTO SLOW (N) VALUES (1)");
        std::thread muting{[&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(commits ? 500 : 0));
            through.proxy().go_mute();
        }};
        if (!commits) muting.join();
        const Ending ending = ending_of([&] {
            if (commits) {
                transaction.commit();
            } else {
                db.value<int>("SELECT COUNT(*) FROM SLOW");
            }
        });
        if (commits) muting.join();
        // The quiet bound, a new connection's bound, and for the commit the asking of its outcome.
        EXPECT_LT(ending.took, seconds(commits ? 9 : 6)) << commits;
        EXPECT_TRUE(db.is_lost()) << commits;
        if (commits) {
            EXPECT_TRUE(ending.untold) << ending.error;
        } else {
            EXPECT_THAT(ending.error,
                        AllOf(HasSubstr("the connection to the server was lost"), HasSubstr("; nothing was changed")));
        }
    }
}

// A connection that is closed while it asks a new one whether the server is there does not wait for the answer: a
// host that stops is not held for the new connection's bound (here 8 s).
TEST(Server, ClosesAtOnceWhileItAsksWhetherTheServerIsThere) {
    const std::string server = server_location();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server";
    ThroughProxy through{server};
    std::string location = through.address();
    location.replace(location.find("connect_timeout=2"), 17, "connect_timeout=8");
    auto db = std::make_unique<Database>(connect(location, Opening::existing));
    EXPECT_EQ(db->value<int>("SELECT 1"), 1);
    through.proxy().go_mute();
    auto waiting = std::async(std::launch::async, [&] { return ending_of([&] { db->value<int>("SELECT 2"); }); });
    std::this_thread::sleep_for(seconds(3));  // past the quiet bound of 2 s, while the server is asked
    db->cancel();
    const Ending statement = waiting.get();
    EXPECT_TRUE(statement.given_up) << statement.error;
    const Ending closing = ending_of([&] { db.reset(); });
    EXPECT_LT(closing.took, seconds(1));
}

// A cancel that lands in the commit, while the server checks a deferred constraint, stops it: the commit fails as a
// wait given up, and nothing is stored.
TEST(Server, StopsACommitAtACancel) {
    const std::string server = server_address();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    Database db{connect(server, Opening::existing)};
    db.execute_script(slow_commit);
    const Ending ending = ending_of([&] {
        Transaction transaction{db};
        db.execute("INSERT INTO SLOW (N) VALUES (1)");
        std::thread cancel{[&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.cancel();
        }};
        try {
            transaction.commit();
        } catch (...) {
            cancel.join();
            throw;
        }
        cancel.join();
    });
    EXPECT_TRUE(ending.given_up) << ending.error;
    EXPECT_LT(ending.took, seconds(5));
    db.resume();
    EXPECT_EQ(db.value<int>("SELECT COUNT(*) FROM SLOW"), 0);
}

// The server's notices and warnings are told, each as one line with its severity.
TEST(Server, TellsWhatTheServerWarnsOf) {
    const std::string server = server_address();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    Database db{connect(server, Opening::existing)};
    std::vector<std::string> told;
    db.noticed() = [&](std::string_view notice) { told.emplace_back(notice); };
    db.execute_script("DO 'BEGIN RAISE WARNING ''no rate for %'', 2024; RAISE NOTICE ''read''; END'");
    EXPECT_THAT(told, ::testing::ElementsAre(HasSubstr("WARNING: no rate for 2024"), HasSubstr("NOTICE: read")));
}

// A block's read names some hundreds of codes. Planned for the codes at hand, the server would scan a small table
// whole, at a cost that grows with the company; the one plan that it keeps for any codes reads them by the index.
TEST(Server, ReadsABlocksCodesByTheIndexHoweverSmallTheTable) {
    const std::string server = server_address();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    Database db{connect(server, Opening::existing)};
    db.execute_script(
        "CREATE TEMPORARY TABLE BLOCK_ROWS (CODE VARCHAR(20) NOT NULL DEFAULT '', N INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX ON BLOCK_ROWS (CODE);"
        "INSERT INTO BLOCK_ROWS SELECT LPAD(CAST(N AS TEXT), 7, '0'), N FROM generate_series(5, 20000, 5) AS N;"
        "ANALYZE BLOCK_ROWS");
    std::string marks;
    std::string codes;
    for (int code = 1; code <= 400; ++code) {
        marks += joined(code > 1 ? ", $" : "$", code);
        codes += joined(code > 1 ? ", '" : "'", std::string(7 - std::to_string(code).size(), '0'), code, "'");
    }
    db.execute_script(
        joined("PREPARE BLOCK_READ AS SELECT CODE, N FROM BLOCK_ROWS WHERE CODE IN (", marks, ") ORDER BY CODE"));
    std::string plan;
    db.for_each_row(joined("EXPLAIN EXECUTE BLOCK_READ (", codes, ")"), {},
                    [&](ResultRow& row) { plan += joined(row.text(0), "\n"); });
    EXPECT_THAT(plan, AllOf(HasSubstr("Index"), Not(HasSubstr("Seq Scan"))));
    EXPECT_EQ(db.value<int>(joined("SELECT COUNT(*) FROM BLOCK_ROWS WHERE CODE IN (", codes, ")")), 80);
}

long resident_bytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream{"/proc/self/statm"} >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The rows of a large answer are handed as they come, so reading them holds no more than a few of them beside what
// the receiver keeps: here nothing. So it is for a statement that answered with few rows before, or with a block's,
// for one read ahead, whether it is taken as it comes, or something else is asked first, which lets it go and has it
// asked again.
TEST(Server, HoldsNoWholeAnswerAsItHandsTheRows) {
    const std::string server = server_address();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    Database db{connect(server, Opening::existing)};
    long highest = 0;
    const auto count_rows = [&](std::string_view sql, long wanted) {
        long rows = 0;
        db.for_each_row(sql, SqlValues{SqlValue{wanted}}, [&](ResultRow& row) {
            if (++rows % 10'000 == 0) highest = std::max(highest, resident_bytes());
            (void)row.text(1);
        });
        return rows;
    };
    const auto read_ahead = [&](std::string_view sql) {
        const ReadingAhead ahead{db};
        count_rows(sql, 300'000);
    };
    constexpr std::string_view read = "SELECT N, REPEAT('x', 200), N * 1.5 FROM generate_series(1, ?) AS N";
    constexpr std::string_view read_so = "SELECT N, REPEAT('y', 200), N * 2.5 FROM generate_series(1, ?) AS N";
    constexpr std::string_view read_block = "SELECT N, REPEAT('z', 200), N * 3.5 FROM generate_series(1, ?) AS N";
    for (const std::string_view sql : {read, read, read_so, read_so}) count_rows(sql, 10);  // in text, then binary
    for (int run = 0; run < 2; ++run) count_rows(read_block, 1'400);
    const long before = resident_bytes();
    highest = before;
    EXPECT_EQ(count_rows(read, 300'000), 300'000);

    read_ahead(read_so);
    long trips = db.round_trips();
    EXPECT_EQ(count_rows(read_so, 300'000), 300'000);
    EXPECT_EQ(db.round_trips(), trips);

    read_ahead(read_block);
    trips = db.round_trips();
    EXPECT_EQ(count_rows(read_block, 300'000), 300'000);
    EXPECT_EQ(db.round_trips(), trips);

    read_ahead(read);
    trips = db.round_trips();
    EXPECT_EQ(count_rows(read, 300'000), 300'000);
    EXPECT_EQ(db.round_trips(), trips);

    read_ahead(read);
    EXPECT_EQ(db.value<int>("SELECT 1"), 1);
    trips = db.round_trips();
    EXPECT_EQ(count_rows(read, 300'000), 300'000);
    EXPECT_EQ(db.round_trips(), trips + 1);
    EXPECT_LT(std::max(highest, resident_bytes()) - before, 20L << 20);  // the whole answer is some 80 MB
}

// A block's answer sent ahead and taken before it came hands every row, in order, at no second round trip; a refusal
// after many of its rows fails the take, and the connection answers what comes next.
TEST(Server, TakesABlocksAnswerSentAheadWithEveryRowOrItsRefusal) {
    const std::string server = server_address();
    if (server.empty()) GTEST_SKIP() << "for a PostgreSQL server through libpq";
    Database db{connect(server, Opening::existing)};
    const auto numbers_to = [&](long last) {
        std::vector<long> numbers;
        db.for_each_row("SELECT N, 100 / (1500 - N) FROM generate_series(1, ?) AS N", SqlValues{SqlValue{last}},
                        [&](ResultRow& row) { numbers.push_back(static_cast<long>(row.number(0))); });
        return numbers;
    };
    const auto read_ahead = [&](long last) {
        const ReadingAhead ahead{db};
        numbers_to(last);
    };
    for (int run = 0; run < 2; ++run) EXPECT_EQ(numbers_to(1400).size(), 1400U);  // in text, then prepared
    std::vector<long> wanted(1300);
    std::iota(wanted.begin(), wanted.end(), 1L);

    read_ahead(1300);
    const long trips = db.round_trips();
    EXPECT_EQ(numbers_to(1300), wanted);
    EXPECT_EQ(db.round_trips(), trips);

    read_ahead(2000);
    EXPECT_THAT([&] { numbers_to(2000); }, ThrowsMessage<SqlFailure>(HasSubstr("division by zero")));
    EXPECT_EQ(db.value<int>("SELECT 1"), 1);
    EXPECT_EQ(numbers_to(1300), wanted);
}

}  // namespace
}  // namespace kavro::test
