// kavro trace: a run's trace of one employee, in the order it was written, so that nobody reads RRU by hand. By default
// the last run's; one that did not trace him points to the last that did.

#include <iostream>

#include "host/host.hpp"

namespace kavro::console {
namespace {

struct Printed {
    std::string employee;
    long last = 0;  // the last run
    long lines = 0;
};

// Each line after its concept, blank outside the concepts.
void print(void* to, const kavro_trace_line* line) {
    auto& printed = *static_cast<Printed*>(to);
    if (++printed.lines == 1) {
        std::cout << "Run " << line->run << (line->run == printed.last ? " (the last)" : "") << ", employee "
                  << printed.employee << ":\n";
    }
    std::cout << fitted(escaped(line->concept_), 4) << "  " << escaped(line->text) << '\n';
}

// Why the run wrote no line of him, and where to look instead.
void tell_none(const Options& options, const kavro_trace_runs& runs, long run, const std::string& employee) {
    const std::string of_concept = options.concept_code.empty() ? "" : ", concept " + escaped(options.concept_code);
    if (runs.last == 0) {
        std::cout << "The trace table holds no numbered run yet.\n";
        return;
    }
    if (!runs.employee_exists && runs.last_of_employee == 0) {
        std::cout << "No employee has the code " << employee << ", and no run traced one.\n";
        return;
    }
    std::cout << "Run " << run << (run == runs.last ? ", the last," : "") << " wrote no trace line of employee "
              << employee << of_concept << ".";
    if (runs.last_of_employee > 0 && runs.last_of_employee != run) {
        std::cout << " Run " << runs.last_of_employee << " did: kavro trace --run " << runs.last_of_employee
                  << " --employee " << employee
                  << (options.concept_code.empty() ? "" : " --concept " + escaped(options.concept_code)) << ".";
    }
    if (runs.concept_traced) {
        std::cout << " The concept has the key Debug, so run " << run
                  << " did not reach his concepts: it did not take him, or passed him over before them (kavro run says "
                     "why after \"Done\").\n";
    } else {
        std::cout << " To trace a concept, give it the key Debug = 1 (or set Liq:Debug), and run the period again.\n";
    }
}

}  // namespace

int trace(const Options& options) {
    if (kavro_open(options.database.c_str()) != KAVRO_DONE) return report_failure();
    kavro_trace_runs runs{};
    if (kavro_find_trace(options.employee.c_str(), options.concept_code.c_str(), &runs) != KAVRO_DONE)
        return report_failure();
    if (options.trace_run > runs.last) {
        std::cerr << "kavro: there is no run " << options.trace_run
                  << (runs.last == 0 ? std::string{"; the trace holds none yet"}
                                     : "; the last is " + std::to_string(runs.last))
                  << '\n';
        return usage_error;
    }
    const long run = options.trace_run > 0 ? options.trace_run : runs.last;
    Printed printed{escaped(options.employee), runs.last};
    if (kavro_list_run_trace(run, options.employee.c_str(), options.concept_code.c_str(), print, &printed)
        != KAVRO_DONE)
        return report_failure();
    if (printed.lines == 0) tell_none(options, runs, run, printed.employee);
    return KAVRO_DONE;
}

}  // namespace kavro::console
