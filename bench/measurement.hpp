#pragma once

#include <string>

namespace kavro::bench {

// Where a run goes: SQLite when the location is empty, else the server that it names, through the delaying proxy when
// a delay is given.
struct Target {
    std::string location;
    std::string delay_ms;

    bool on_server() const { return !location.empty(); }
    bool at_a_distance() const { return !delay_ms.empty(); }
    std::string name() const;  // "SQLite", "ODBC", "libpq at 2.5 ms"
};

// What a run of a large company shows. A figure that does not apply to its target is not a number: what the server
// spent on SQLite, and the floors at a distance, which are those of the same server at none.
struct Measured {
    double movements;
    double seconds;
    double cpu_seconds;     // the bench's own, on every core, the database's work included on SQLite
    double server_seconds;  // what the server spent executing statements of the database, by its statistics
    double round_trip_ms;   // a statement of nothing, there and back
    double megabytes;       // the bench's peak
    double statements;      // an employee
    double round_trips;     // an employee
    double insert_floor;    // what the database takes to insert the run's movements
    double whole_floor;     // what it takes to read the run's inputs whole and insert all that the run writes
};

// Creates a company of so many employees where the target says, times the liquidation of its April 2024 and what
// its database needs for it, and removes the company.
Measured measure(const Target& target, int employees);

}  // namespace kavro::bench
