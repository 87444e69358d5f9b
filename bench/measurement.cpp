// A run of a large company timed beside what its database needs for it: to insert the run's movements, and to read
// the run's inputs whole and insert all that the run writes. On a server, beside what the server itself spent.

#include "measurement.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <thread>

#include "distance.hpp"
#include "large_company.hpp"
#include "run/run.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/tables.hpp"

namespace kavro::bench {
namespace {

// A place for one company, which is removed afterwards.
class Scratch {
public:
    explicit Scratch(std::string server) : server_{std::move(server)} {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    ~Scratch() {
        try {
            if (on_server()) open()->execute_script("DROP SCHEMA " + name_ + " CASCADE");
            std::filesystem::remove(file_);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "kavro_bench: %s is left behind: %s\n", name_.c_str(), failure.what());
        }
    }

    bool on_server() const { return !server_.empty(); }

    // A connection to the company; to a server through another location of it where one is given.
    std::unique_ptr<Database> open(const std::string& through = "") const {
        const std::string location = !through.empty() ? through : on_server() ? server_ : file_.string();
        auto db = std::make_unique<Database>(connect(location, Opening::create_if_missing));
        if (on_server()) db->execute_script("CREATE SCHEMA IF NOT EXISTS " + name_ + "; SET search_path TO " + name_);
        return db;
    }

private:
    std::string server_;
    std::string name_ = joined("kavro_bench_", getpid());
    std::filesystem::path file_ = std::filesystem::temp_directory_path() / (name_ + ".db");
};

class AgreeingHost : public Host {
    bool ask(std::string_view /*caption*/, std::string_view /*text*/) override { return true; }
};

template <class Work>
double seconds_for(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>{std::chrono::steady_clock::now() - start}.count();
}

void forget_peak_memory() { std::ofstream{"/proc/self/clear_refs"} << '5'; }

double peak_megabytes() {
    std::ifstream status{"/proc/self/status"};
    double kilobytes = 0;
    for (std::string word; status >> word;) {
        if (word == "VmHWM:") status >> kilobytes;
    }
    return kilobytes / 1024;
}

void liquidate_april(Database& db) {
    AgreeingHost host;
    Context ctx{db, host};
    run::prepare_period(ctx, {"01", "01", "2024", "04", "01"});
    ctx.glo.tipnmn = "N";
    const run::Outcome outcome = run::o_lqd(ctx, "");
    if (outcome.ending != run::Ending::done) throw Failure{outcome.error};
}

// A table as the run reads it, and which of the columns that it reads are numbers.
struct Input {
    std::string statement;
    std::vector<bool> numbers;
};

// The paid history's columns of ACU, which its index covers, and every other table's rows whole.
Input input_of(const Table& table) {
    if (table.name() == AcuRow::table().name()) {
        return {"SELECT EMPLEADO, CONCEPTO, F_P, HORAS, VALOR FROM ACU ORDER BY EMPLEADO, F_P, CONCEPTO, VALOR, HORAS",
                {false, false, false, true, true}};
    }
    Input input{table.select_all() + table.order_by(), {}};
    for (const Column& column : table.columns()) {
        if (column.is_unused()) continue;
        input.numbers.push_back(column.kind == ColumnKind::real || column.kind == ColumnKind::whole
                                || column.kind == ColumnKind::serial);
    }
    return input;
}

// The tables that hold rows before the run, as the run reads them.
std::vector<Input> inputs_of(Database& db) {
    std::vector<Input> inputs;
    for (const Table* table : all_tables()) {
        if (db.has_rows(*table)) inputs.push_back(input_of(*table));
    }
    return inputs;
}

// Reads each input whole, each column as text or as a number.
double read_seconds(Database& db, const std::vector<Input>& inputs) {
    return seconds_for([&] {
        for (const auto& [statement, numbers] : inputs) {
            db.for_each_row(statement, {}, [&](ResultRow& row) {
                for (int at = 0; at < static_cast<int>(numbers.size()); ++at) {
                    if (numbers[at]) {
                        row.number(at);
                    } else {
                        row.text(at);
                    }
                }
            });
        }
    });
}

// The tables that hold no rows before the run, of which those that hold rows after it are the run's result: its
// movements, and the withholding's workings and the trace that it writes beside them.
std::vector<const Table*> empty_tables(Database& db) {
    std::vector<const Table*> empty;
    for (const Table* table : all_tables()) {
        if (!db.has_rows(*table)) empty.push_back(table);
    }
    return empty;
}

// What the database takes to insert again what these tables hold, in one statement each and one transaction.
double insert_seconds(Database& db, const std::vector<const Table*>& tables) {
    std::vector<const Table*> written;
    for (const Table* table : tables) {
        if (!db.has_rows(*table)) continue;
        const std::string order = table->serial() != nullptr ? joined(" ORDER BY ", table->serial()->name()) : "";
        db.execute_script(joined("CREATE TEMPORARY TABLE WRITTEN_", table->name(), " AS SELECT * FROM ", table->name(),
                                 order, "; DELETE FROM ", table->name()));
        written.push_back(table);
    }
    const double seconds = seconds_for([&] {
        Transaction transaction{db};
        for (const Table* table : written) {
            const std::string columns = column_list(*table);
            db.execute(joined("INSERT INTO ", table->name(), " (", columns, ") SELECT ", columns, " FROM WRITTEN_",
                              table->name()));
        }
        transaction.commit();
    });
    for (const Table* table : written) db.execute_script(joined("DROP TABLE WRITTEN_", table->name()));
    return seconds;
}

double cpu_seconds() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

// The median of a few statements that ask the server for nothing, in milliseconds.
double round_trip_ms(Database& db) {
    std::vector<double> trips;
    for (int trip = 0; trip < 21; ++trip) trips.push_back(seconds_for([&] { db.value<int>("SELECT 1"); }) * 1000);
    std::nth_element(trips.begin(), trips.begin() + 10, trips.end());
    return trips[10];
}

// What the server has spent executing statements in this database, all its connections together, in seconds. A
// connection adds what it spent to the statistics when it goes idle, and at once when told to.
double server_busy_seconds(Database& db) {
    db.execute_script("SELECT pg_stat_force_next_flush()");
    return db.value<double>("SELECT active_time FROM pg_stat_database WHERE datname = current_database()") / 1000;
}

// The connections that made the company add what they spent as they end, which they are given a few seconds to do.
void wait_for_other_connections(Database& db) {
    for (int tries = 0; tries < 100; ++tries) {
        const int others = db.value<int>(
            "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
            "AND backend_type = 'client backend'");
        if (others == 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds{50});
    }
}

constexpr double not_measured = std::numeric_limits<double>::quiet_NaN();

}  // namespace

std::string Target::name() const {
    const std::string back_end = !on_server() ? "SQLite" : is_odbc(location) ? "ODBC" : "libpq";
    return at_a_distance() ? joined(back_end, " at ", delay_ms, " ms") : back_end;
}

Measured measure(const Target& target, int employees) {
    const Scratch scratch{target.location};
    create_large_company(*scratch.open(), employees);

    const std::vector<Input> inputs = inputs_of(*scratch.open());
    const std::vector<const Table*> results = empty_tables(*scratch.open());
    // A company's history has long been vacuumed on its server, which lets the totals read it from the index alone.
    if (scratch.on_server()) scratch.open()->execute_script("VACUUM ANALYZE");
    std::optional<Distance> distance;
    if (target.at_a_distance()) distance.emplace(target.location, target.delay_ms);
    const auto db = scratch.open(distance ? distance->location() : "");

    Measured measured{};
    double server_before = not_measured;
    measured.round_trip_ms = not_measured;
    if (scratch.on_server()) {
        measured.round_trip_ms = round_trip_ms(*db);
        wait_for_other_connections(*db);
        server_before = server_busy_seconds(*db);
    }
    const long statements = db->statements_run();
    const long round_trips = db->round_trips();
    const double cpu_before = cpu_seconds();
    forget_peak_memory();
    measured.seconds = seconds_for([&] { liquidate_april(*db); });
    measured.megabytes = peak_megabytes();
    measured.cpu_seconds = cpu_seconds() - cpu_before;
    measured.statements = static_cast<double>(db->statements_run() - statements) / employees;
    measured.round_trips = static_cast<double>(db->round_trips() - round_trips) / employees;
    measured.server_seconds = scratch.on_server() ? server_busy_seconds(*db) - server_before : not_measured;
    measured.movements = db->value<int>("SELECT COUNT(*) FROM MLQ");

    measured.insert_floor = measured.whole_floor = not_measured;
    if (!distance) {
        // After the run, so that what reading them holds is not in its peak; on a connection of its own, whose page
        // cache the run did not fill.
        const double reading = read_seconds(*scratch.open(), inputs);
        measured.insert_floor = insert_seconds(*db, {&MlqRow::table()});
        measured.whole_floor = reading + insert_seconds(*db, results);
    }
    return measured;
}

}  // namespace kavro::bench
