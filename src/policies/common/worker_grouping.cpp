/*
 * Finds the employee's row for a grouping and compares its datum with the one on the concept row.
 */
#include "policies/common/worker_grouping.hpp"

#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"

namespace kavro {

const OgrRow* worker_grouping_row(Context& ctx, std::string_view grouping) {
    return find_row(rows_of<OgrRow>(ctx), [&](const OgrRow& row) { return row.agrupacion == grouping; });
}

bool in_worker_grouping(Context& ctx) {
    if (ctx.tbc.agrup_trab.blank()) return false;
    const OgrRow* row = worker_grouping_row(ctx, ctx.tbc.agrup_trab);
    // Only the first row found in the grouping is compared; having none counts as outside.
    return row != nullptr && row->dato == ctx.tbc.dato;
}

}  // namespace kavro
