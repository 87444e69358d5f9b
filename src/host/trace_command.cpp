// kavro trace: the last run's trace of one employee, in the order it was written, so that nobody reads RRU by hand.

#include <iostream>

#include "host/host.hpp"

namespace kavro::console {
namespace {

struct Printed {
    std::string employee;
    long lines = 0;
};

// Each line after its concept, blank outside the concepts.
void print(void* to, const kavro_trace_line* line) {
    auto& printed = *static_cast<Printed*>(to);
    if (++printed.lines == 1) std::cout << "Run " << line->run << ", employee " << printed.employee << ":\n";
    std::cout << fitted(escaped(line->concept_), 4) << "  " << escaped(line->text) << '\n';
}

}  // namespace

int trace(const Options& options) {
    if (kavro_open(options.database.c_str()) != KAVRO_DONE) return report_failure();
    Printed printed{escaped(options.employee)};
    if (kavro_list_trace(options.employee.c_str(), options.concept_code.c_str(), print, &printed) != KAVRO_DONE)
        return report_failure();
    if (printed.lines == 0) {
        std::cout << "The last run wrote no trace line of employee " << printed.employee
                  << (options.concept_code.empty() ? "" : ", concept " + escaped(options.concept_code))
                  << ". To trace a concept, give it the key Debug = 1 (or set Liq:Debug), and run the period again.\n";
    }
    return KAVRO_DONE;
}

}  // namespace kavro::console
