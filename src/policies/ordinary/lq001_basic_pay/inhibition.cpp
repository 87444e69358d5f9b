// What the concept's worker grouping means to the basic pay. Elsewhere it lists who is paid; here it lists who is not
// or, with Pm1Ps5 "O", who is paid the full period.

#include <algorithm>

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employee_records.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

bool grouping_gives_full_period(const Step& step) { return step.keys.text<1>("Pm1Ps5") == "O"; }

// Whether the employee is listed with the concept's datum. Unlike in_worker_grouping, any of his rows will do.
bool buscarogr(const Step& step) {
    const ConceptRow& tbc = step.tbc;
    return !tbc.agrup_trab.blank() && std::ranges::any_of(rows_of<OgrRow>(step.ctx), [&](const OgrRow& row) {
        return row.agrupacion == tbc.agrup_trab && row.dato == tbc.dato;
    });
}

}  // namespace

bool inhibirpago(const Step& step) { return !grouping_gives_full_period(step) && buscarogr(step); }

bool is_owed_full_period(const Step& step) { return grouping_gives_full_period(step) && buscarogr(step); }

}  // namespace kavro::ordinary::basic_pay
