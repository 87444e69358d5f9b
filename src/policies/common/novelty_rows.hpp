// The employee's novelty rows of one concept, and the runs into which a policy gathers them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "shared/context.hpp"

namespace kavro {

// Neighbouring rows of glo.tab_n, as they were loaded. A policy that changes a row works on the current one, a copy.
using NoveltyRows = std::span<const NoveltyRow>;

// The rows of a concept, of whatever operation; without a code, those of the concept row.
NoveltyRows novelty_rows(const Context& ctx, std::string_view concept_code);
NoveltyRows novelty_rows(const Context& ctx);

// Visits each run of rows that `belongs(first row of the run, row)` holds together. Only neighbours join: cost centres
// A, B, A make three runs. A run is never empty, and its movement is stored with its last row current.
template <class Belongs, class Visit>
void for_each_run(NoveltyRows rows, Belongs belongs, Visit visit) {
    while (!rows.empty()) {
        std::size_t length = 1;
        while (length < rows.size() && belongs(rows.front(), rows[length])) ++length;
        visit(rows.first(length));
        rows = rows.subspan(length);
    }
}

// What every run has in common; a policy may ask for more.
inline bool same_cost_centre_and_loan(const NoveltyRow& one, const NoveltyRow& other) {
    return one.ccosto == other.ccosto && one.n_prestamo == other.n_prestamo;
}

// Makes a row the current one, and charges the next movement to its cost centre and loan.
void make_current(Context& ctx, const NoveltyRow& row);

// A current row without a percentage takes the surcharge that the concept's factor stands for: 1.75 is 75 %.
void default_percentage_from_factor(Context& ctx);

}  // namespace kavro
