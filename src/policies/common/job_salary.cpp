/*
 * Finds the salary row of a job by scanning the table, after the job's definition has settled
 * whether the row must also match the employee's union relation.
 */
#include "policies/common/job_salary.hpp"

#include "policies/common/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/salaries.hpp"

KAVRO_KEYS_READ_HERE(job_salary);

namespace kavro {

const OsaRow* job_salary_row(Context& ctx, std::string_view job) {
    const OfiRow* definition = find_row(all_rows<OfiRow>(ctx), [&](const OfiRow& row) { return row.oficio == job; });
    const bool by_union = definition != nullptr && definition->indiceosa.is("Rel_SINDICAL");
    const std::string_view datum = by_union ? ctx.emp.rel_sindical.view() : "";

    const OsaRow* oldest = nullptr;
    for (const OsaRow& row : all_rows<OsaRow>(ctx)) {
        if (row.oficio != job || row.datoindice != datum) continue;
        // The strict comparison keeps the row read first when two share the lowest cnsosa.
        if (oldest == nullptr || row.cnsosa < oldest->cnsosa) oldest = &row;
    }
    return oldest;
}

}  // namespace kavro
