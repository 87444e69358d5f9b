#pragma once

#include "runtime/host.hpp"
#include "runtime/number.hpp"
#include "runtime/sql/database.hpp"
#include "shared/cache.hpp"
#include "shared/parameters.hpp"
#include "shared/trace.hpp"
#include "shared/variables.hpp"

namespace kavro {

// All that the routines of one engine share. There is no other state, so engines can work side by side.
struct Context : CurrentRows, LibraryState {
    Context(Database& database, Host& program) : db{database}, host{program} { trace.report_to(report); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Database& db;
    Host& host;
    Globals glo;
    Progress progress;  // what the host is shown
    Trace trace;
    RunReport report{tbc, emp};  // emptied when a run starts
    Parameters parameters;
    Cache per_run;       // emptied when a period is prepared and when a run starts
    Cache per_employee;  // emptied then too, and by reset_for_employee
};

}  // namespace kavro
