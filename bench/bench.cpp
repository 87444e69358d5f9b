// Times a run of a large company against the floor: what it takes the database just to insert the run's movements.
//
//     kavro_bench EMPLOYEES...      on SQLite, or in a schema of its own on the PostgreSQL that KAVRO_DB names

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "large_company.hpp"
#include "run/run.hpp"
#include "runtime/sql/connection.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/movements.hpp"

namespace kavro::bench {
namespace {

// A place for one company, which is removed afterwards.
class Scratch {
public:
    Scratch() = default;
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

    bool on_server() const { return server_ != nullptr && *server_ != '\0'; }

    std::unique_ptr<Database> open() const {
        auto db =
            std::make_unique<Database>(connect(on_server() ? server_ : file_.string(), Opening::create_if_missing));
        if (on_server()) db->execute_script("CREATE SCHEMA IF NOT EXISTS " + name_ + "; SET search_path TO " + name_);
        return db;
    }

private:
    const char* server_ = std::getenv("KAVRO_DB");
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

double floor_seconds(Database& db) {
    const std::string columns = column_list(MlqRow::table());
    db.execute_script("CREATE TEMPORARY TABLE MOVEMENTS AS SELECT * FROM MLQ ORDER BY CNSMLQ; DELETE FROM MLQ");
    return seconds_for([&] {
        Transaction transaction{db};
        db.execute("INSERT INTO MLQ (" + columns + ") SELECT " + columns + " FROM MOVEMENTS");
        transaction.commit();
    });
}

void measure(int employees) {
    const Scratch scratch;
    create_large_company(*scratch.open(), employees);

    const auto db = scratch.open();
    // A company's history has long been vacuumed on its server, which lets the totals read it from the index alone.
    if (scratch.on_server()) db->execute_script("VACUUM ANALYZE");
    forget_peak_memory();
    const double seconds = seconds_for([&] { liquidate_april(*db); });
    const double megabytes = peak_megabytes();
    const double statements = static_cast<double>(db->statements_run()) / employees;
    const double round_trips = static_cast<double>(db->round_trips()) / employees;
    const int movements = db->value<int>("SELECT COUNT(*) FROM MLQ");
    const double floor = floor_seconds(*db);

    std::printf("%9d %10d %8.2f %12.0f %8.1f %14.1f %15.2f %8.3f %10.1f\n", employees, movements, seconds,
                employees / seconds, megabytes, statements, round_trips, floor, seconds / floor);
    std::fflush(stdout);
}

}  // namespace
}  // namespace kavro::bench

int main(int argc, char** argv) try {
    std::puts(
        "employees  movements  seconds  employees/s  peak MB  SQL/employee  trips/employee   floor s  over floor");
    for (int at = 1; at < argc; ++at) kavro::bench::measure(std::max(std::atoi(argv[at]), 1));
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "kavro_bench: %s\n", failure.what());
    return 1;
}
