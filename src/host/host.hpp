// The console host. It knows the engine through kavro/kavro.h alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kavro/kavro.h"

namespace kavro::console {

inline constexpr int usage_error = 2;  // the other exit statuses are those of kavro_status
inline constexpr int left_undone = 4;  // with --strict: a run that is done, and stored, but left something undone

struct Options {
    std::string database;
    bool sample = false;

    std::string type;
    std::string payroll_class;
    std::string year;
    std::string month;
    std::string period;
    std::string employee;
    std::string concept_code;

    std::string kind = "N";
    std::string select;
    std::string from;
    std::string to;
    std::string where;
    bool yes = false;
    bool web = false;
    bool strict = false;
    long trace_run = 0;  // 0: the last
};

// The commands. Each gives the exit status.
int init(const Options& options);
int run(const Options& options);
int show(const Options& options);
int trace(const Options& options);

// Opens the database and prepares the period.
bool open_period(const Options& options);

// Prints the engine's error, and gives the exit status for it.
int report_failure();

// After "Done": what the run left undone, when there is anything. True when it told something.
bool report_undone(const Options& options);

// Columns are counted in characters, not bytes.
std::size_t width_of(std::string_view text);
std::string fitted(std::string_view text, std::size_t width);  // cut, or padded on the right

// The data's control characters as \xNN, so that none reaches the terminal.
std::string escaped(std::string_view text);

}  // namespace kavro::console
