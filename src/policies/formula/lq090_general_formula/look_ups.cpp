// Range tables, employee variables and memberships.

#include "policies/formula/lq090_general_formula/formula.hpp"
#include "shared/rows.hpp"
#include "shared/tables/declarations.hpp"
#include "shared/tables/employee_records.hpp"
#include "vosk/parameters.hpp"

namespace kavro::formula {

const TimRow* Formula::range_row(std::string_view table_class, double amount, std::string_view label) const {
    // A blank class returns before the look-up and leaves no trace; a class that is set but yields
    // no row is traced below.
    if (is_blank(table_class)) return nullptr;
    const TimRow* row = vosk::o_tabimp(ctx, table_class, amount);
    if (row == nullptr) {
        trace(" No liquidado por Valor de Tabla de Impuestos ", table_class, " no encontrado ", label, amount);
    }
    return row;
}

const EmvRow* Formula::employee_variable(const Text<20>& name) const {
    if (name.blank()) return nullptr;
    return find_row(rows_of<EmvRow>(ctx), [&](const EmvRow& row) { return row.variable_.is(name); });
}

bool Formula::find_membership(std::string_view concept_code, std::string_view association) const {
    if (is_blank(concept_code) || is_blank(association)) return false;
    // Both fields have to match, so a membership of the same association under another concept
    // does not count.
    const AseRow* found = find_row(rows_of<AseRow>(ctx), [&](const AseRow& row) {
        return row.concepto == concept_code && row.asociacion == association;
    });
    // A miss overwrites the row as well, since a restriction read afterwards could otherwise still
    // see the membership that an earlier look-up left there.
    ase = found != nullptr ? *found : AseRow{};
    return found != nullptr;
}

}  // namespace kavro::formula
