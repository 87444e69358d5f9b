// Times a run of a large company against two floors: what it takes the database just to insert the run's movements,
// and what it takes it to read the run's inputs whole and insert all that the run writes.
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
#include "shared/tables/tables.hpp"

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

void measure(int employees) {
    const Scratch scratch;
    create_large_company(*scratch.open(), employees);

    const std::vector<Input> inputs = inputs_of(*scratch.open());
    const std::vector<const Table*> results = empty_tables(*scratch.open());
    const auto db = scratch.open();
    // A company's history has long been vacuumed on its server, which lets the totals read it from the index alone.
    if (scratch.on_server()) db->execute_script("VACUUM ANALYZE");
    forget_peak_memory();
    const double seconds = seconds_for([&] { liquidate_april(*db); });
    const double megabytes = peak_megabytes();
    const double statements = static_cast<double>(db->statements_run()) / employees;
    const double round_trips = static_cast<double>(db->round_trips()) / employees;
    const int movements = db->value<int>("SELECT COUNT(*) FROM MLQ");
    // After the run, so that what reading them holds is not in its peak; on a connection of its own, whose page cache
    // the run did not fill.
    const double reading = read_seconds(*scratch.open(), inputs);
    const double floor = insert_seconds(*db, {&MlqRow::table()});
    const double whole_floor = reading + insert_seconds(*db, results);

    std::printf("%9d %10d %8.2f %12.0f %8.1f %14.1f %15.2f %8.3f %10.1f %11.3f %12.2f\n", employees, movements, seconds,
                employees / seconds, megabytes, statements, round_trips, floor, seconds / floor, whole_floor,
                seconds / whole_floor);
    std::fflush(stdout);
}

}  // namespace
}  // namespace kavro::bench

int main(int argc, char** argv) try {
    std::puts(
        "employees  movements  seconds  employees/s  peak MB  SQL/employee  trips/employee   floor s  over floor"
        "  read+write s  over it");
    for (int at = 1; at < argc; ++at) kavro::bench::measure(std::max(std::atoi(argv[at]), 1));
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "kavro_bench: %s\n", failure.what());
    return 1;
}
