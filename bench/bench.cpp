// Times the liquidation of a large company on several databases side by side, in alternating turns.
//
//     kavro_bench [--turns N] [--delay MS] [--on VARIABLE]... EMPLOYEES...
//
// Each VARIABLE is the name of one in the environment that holds a database's location, as KAVRO_DB does for the
// console: a postgresql:// address, or odbc: and a connection string, which may hold a password and so stays out of
// the list of processes; SQLite where it is empty, and "sqlite" is SQLite itself. Without one, KAVRO_DB. With a delay,
// each server is measured again through a proxy that holds every chunk of bytes that much on its way, either way. A
// turn runs every size on every database once, the databases one after the other for each size, so that sizes and
// databases are compared within a turn; the table, which comes once the last turn has ended, gives the medians of the
// turns, with the lowest and the highest where they differ.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "measurement.hpp"
#include "runtime/pictures.hpp"
#include "runtime/sql/database.hpp"

namespace kavro::bench {
namespace {

struct Settings {
    int turns = 1;
    std::vector<Target> targets;
    std::vector<int> sizes;
};

// A run beside those of its turn that it is compared with.
struct Compared {
    const Measured& run;
    const Measured* sqlite;  // the run of the same size on SQLite, where there is one
    const Measured* direct;  // the run on the same server at no distance, where this one is at a distance
    const Measured* first;   // the run of the first size on the same target in the same turn, for a later size
    int employees;
};

constexpr double none = std::numeric_limits<double>::quiet_NaN();

struct Figure {
    const char* label;
    int decimals;
    double (*of)(const Compared&);
};

// Each figure of a run, as the table gives them.
const Figure figures[] = {
    {"movements", 0, [](const Compared& c) { return c.run.movements; }},
    {"run s", 2, [](const Compared& c) { return c.run.seconds; }},
    {"employees a second", 0, [](const Compared& c) { return c.employees / c.run.seconds; }},
    {"the bench's CPU s", 2, [](const Compared& c) { return c.run.cpu_seconds; }},
    {"the server's own s", 2, [](const Compared& c) { return c.run.server_seconds; }},
    {"a round trip ms", 3, [](const Compared& c) { return c.run.round_trip_ms; }},
    {"insert floor s", 3, [](const Compared& c) { return c.run.insert_floor; }},
    {"run over the insert floor", 2, [](const Compared& c) { return c.run.seconds / c.run.insert_floor; }},
    {"read+write floor s", 3, [](const Compared& c) { return c.run.whole_floor; }},
    {"run over read+write", 2, [](const Compared& c) { return c.run.seconds / c.run.whole_floor; }},
    {"run over SQLite's", 2,
     [](const Compared& c) { return c.sqlite != nullptr ? c.run.seconds / c.sqlite->seconds : none; }},
    {"run over no distance", 2,
     [](const Compared& c) { return c.direct != nullptr ? c.run.seconds / c.direct->seconds : none; }},
    {"run over the first size's", 2,
     [](const Compared& c) { return c.first != nullptr ? c.run.seconds / c.first->seconds : none; }},
    // What the distance cost, in round trips of it: those that the driver makes beyond the statements that the run
    // sends show here, where they are not counted.
    {"the distance's round trips an employee", 2,
     [](const Compared& c) {
         if (c.direct == nullptr) return none;
         return (c.run.seconds - c.direct->seconds) / (c.run.round_trip_ms - c.direct->round_trip_ms) * 1000
              / c.employees;
     }},
    {"statements an employee", 1, [](const Compared& c) { return c.run.statements; }},
    {"round trips an employee", 2, [](const Compared& c) { return c.run.round_trips; }},
    {"peak MB", 1, [](const Compared& c) { return c.run.megabytes; }},
};

// A run alone in a process that starts as this one did, which takes its location in KAVRO_DB and writes what it
// measured to its standard output, as it is in memory. So its peak memory is what a bench of it alone would show, and
// no earlier run has left anything in it.
constexpr const char* alone = "--alone";

void measure_alone(const Target& target, int employees) {
    const Measured measured = measure(target, employees);
    std::fwrite(&measured, sizeof measured, 1, stdout);
}

Measured measured_alone(const Target& target, int employees) {
    int ends[2];
    if (pipe(ends) != 0) throw Failure{"the bench has no pipe for a run"};
    std::fflush(stdout);
    const std::string size = joined(employees);
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
        setenv("KAVRO_DB", target.location.c_str(), 1);
        execl("/proc/self/exe", "kavro_bench", alone, target.delay_ms.c_str(), size.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    FILE* answer = fdopen(ends[0], "r");
    Measured measured{};
    const bool told = child > 0 && answer != nullptr && std::fread(&measured, sizeof measured, 1, answer) == 1;
    if (answer != nullptr) std::fclose(answer);
    int status = 1;
    if (child > 0) waitpid(child, &status, 0);
    if (!told || status != 0)
        throw Failure{joined("the run of ", employees, " employees on ", target.name(), " failed")};
    return measured;
}

// The turns' runs of one size, by target.
using Turns = std::vector<std::vector<Measured>>;

// Each size's turns, in the order of the sizes. A turn runs every size before the next turn begins, so that the
// machine's changes of pace from turn to turn weigh on every size alike.
std::vector<Turns> measure_in_turns(const Settings& settings) {
    std::vector<Turns> runs(settings.sizes.size(), Turns(settings.turns));
    for (int turn = 0; turn < settings.turns; ++turn) {
        for (std::size_t size = 0; size < runs.size(); ++size) {
            for (const Target& target : settings.targets)
                runs[size][turn].push_back(measured_alone(target, settings.sizes[size]));
        }
    }
    return runs;
}

const Measured* sqlite_of(const Settings& settings, const std::vector<Measured>& turn, std::size_t at) {
    for (std::size_t other = 0; other < settings.targets.size(); ++other) {
        if (other != at && !settings.targets[other].on_server()) return &turn[other];
    }
    return nullptr;
}

const Measured* direct_of(const Settings& settings, const std::vector<Measured>& turn, std::size_t at) {
    if (!settings.targets[at].at_a_distance()) return nullptr;
    for (std::size_t other = 0; other < settings.targets.size(); ++other) {
        const Target& target = settings.targets[other];
        if (target.location == settings.targets[at].location && !target.at_a_distance()) return &turn[other];
    }
    return nullptr;
}

std::string number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The median of the turns, and the lowest and the highest where they differ; "-" where the figure does not apply.
std::string cell(std::vector<double> values, int decimals) {
    std::erase_if(values, [](double value) { return !std::isfinite(value); });
    if (values.empty()) return "-";
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    const std::string lowest = number(values.front(), decimals);
    const std::string highest = number(values.back(), decimals);
    if (lowest == highest) return number(median, decimals);
    return joined(number(median, decimals), " (", lowest, "-", highest, ")");
}

// A figure's row: its label, then a cell for each target. Without `first`, these are the first size's turns.
std::vector<std::string> row_of(const Settings& settings, const Turns& turns, const Turns* first, int employees,
                                const Figure& figure) {
    std::vector<std::string> row{figure.label};
    for (std::size_t at = 0; at < settings.targets.size(); ++at) {
        std::vector<double> values;
        for (std::size_t turn = 0; turn < turns.size(); ++turn) {
            const std::vector<Measured>& runs = turns[turn];
            const Measured* first_run = first != nullptr ? &(*first)[turn][at] : nullptr;
            values.push_back(figure.of(
                {runs[at], sqlite_of(settings, runs, at), direct_of(settings, runs, at), first_run, employees}));
        }
        row.push_back(cell(values, figure.decimals));
    }
    return row;
}

// A block of the table for one size: the targets in columns, and the figures that apply to any of them in rows.
void print(const Settings& settings, const Turns& turns, const Turns* first, int employees) {
    std::vector<std::vector<std::string>> rows{{joined(employees, " employees")}};
    for (const Target& target : settings.targets) rows[0].push_back(target.name());
    for (const Figure& figure : figures) {
        auto row = row_of(settings, turns, first, employees, figure);
        if (std::any_of(row.begin() + 1, row.end(), [](const std::string& text) { return text != "-"; }))
            rows.push_back(std::move(row));
    }
    std::vector<std::size_t> widths(rows[0].size());
    for (const auto& row : rows) {
        for (std::size_t at = 0; at < row.size(); ++at) widths[at] = std::max(widths[at], row[at].size());
    }
    for (const auto& row : rows) {
        std::printf("%-*s", static_cast<int>(widths[0]), row[0].c_str());
        for (std::size_t at = 1; at < row.size(); ++at)
            std::printf("  %*s", static_cast<int>(widths[at]), row[at].c_str());
        std::printf("\n");
    }
    std::printf("\n");
    std::fflush(stdout);
}

std::string location_in(const char* variable) {
    const char* location = std::getenv(variable);
    return location != nullptr ? location : "";
}

bool is_number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(value) && value >= 0;
}

Settings settings_of(int argc, char** argv) {
    Settings settings;
    std::vector<std::string> locations;
    std::string delay_ms;
    for (int at = 1; at < argc; ++at) {
        const std::string word = argv[at];
        const bool has_value = at + 1 < argc;
        if (word == "--turns" && has_value) {
            settings.turns = std::atoi(argv[++at]);
        } else if (word == "--delay" && has_value) {
            delay_ms = argv[++at];
        } else if (word == "--on" && has_value) {
            const std::string variable = argv[++at];
            if (variable != "sqlite" && std::getenv(variable.c_str()) == nullptr)
                throw Failure{joined(variable, " is not set")};
            locations.push_back(variable == "sqlite" ? "" : location_in(variable.c_str()));
        } else if (std::atoi(word.c_str()) > 0) {
            settings.sizes.push_back(std::atoi(word.c_str()));
        } else {
            throw Failure{joined("usage: kavro_bench [--turns N] [--delay MS] [--on VARIABLE]... EMPLOYEES...; ", word,
                                 " is not one of them")};
        }
    }
    if (settings.turns < 1) throw Failure{"--turns takes a number of turns, 1 or more"};
    if (!delay_ms.empty() && !is_number(delay_ms)) throw Failure{"--delay takes milliseconds, 0 or more"};
    if (locations.empty()) locations.push_back(location_in("KAVRO_DB"));
    for (const std::string& location : locations) {
        settings.targets.push_back({location, ""});
        if (!location.empty() && !delay_ms.empty()) settings.targets.push_back({location, delay_ms});
    }
    return settings;
}

}  // namespace
}  // namespace kavro::bench

int main(int argc, char** argv) try {
    using namespace kavro::bench;
    if (argc == 4 && std::string{argv[1]} == alone) {
        measure_alone({location_in("KAVRO_DB"), argv[2]}, std::atoi(argv[3]));
        return 0;
    }
    const Settings settings = settings_of(argc, argv);
    if (settings.turns > 1) {
        std::printf("Medians of %d alternating turns, the lowest and the highest in brackets.\n\n", settings.turns);
    }
    const std::vector<Turns> runs = measure_in_turns(settings);
    for (std::size_t size = 0; size < runs.size(); ++size)
        print(settings, runs[size], size > 0 ? &runs.front() : nullptr, settings.sizes[size]);
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "kavro_bench: %s\n", failure.what());
    return 1;
}
