#pragma once

#include <string>
#include <string_view>

#include "shared/context.hpp"

namespace kavro::run {

// Thrown when the user answers No: the run ends at once and changes nothing.
struct Declined {};

// The conditions that selected the employees, which the report of a failed statement shows.
struct SelectionFilters {
    std::string filtroemp;     // the employee filter
    std::string filtradootro;  // the further condition of the run's kind
};

class Selection;

// Shows that the run has begun, and writes its first trace line.
void start_run(Context& ctx);

// The run itself, inside its transaction and with the parameters loaded.
void drive(Context& ctx, const Selection& selection, SelectionFilters& filters);

}  // namespace kavro::run
