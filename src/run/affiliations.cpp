// The employee's social-security affiliations: one for each entity and service.
#include "run/cycle.hpp"
#include "run/route.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/social_security.hpp"

namespace kavro::run {
namespace {

using EntityAndService = std::pair<std::string_view, std::string_view>;

// Keeps the queue in order. The first affiliation to an entity and service stands.
void add(std::vector<AffiliationRow>& qese, const AffiliationRow& row) {
    // The views point into the rows themselves, so a key must not outlive its row.
    const auto key = [](const AffiliationRow& of) { return EntityAndService{of.emp_ss, of.servicio}; };
    // The binary search relies on qese being sorted by entity, then service; inserting at the
    // place found keeps it so.
    const auto place = std::ranges::lower_bound(qese, key(row), {}, key);
    if (place == qese.end() || key(*place) != key(row)) qese.insert(place, row);
}

// Occupational risk is rated by the work centre.
AffiliationRow affiliation_of(Context& ctx, const EseRow& ese) {
    AffiliationRow row{.emp_ss = ese.emp_ss,
                       .servicio = ese.servicio,
                       .sal_fijo = std::to_string(ese.sal_fijo),
                       .sal_rep = ese.sal_rep,
                       .estado = ese.estado};
    const SerRow* service =
        find_row(all_rows<SerRow>(ctx), [&](const SerRow& ser) { return ser.servicio == ese.servicio; });
    // An unknown service does not drop the affiliation: it is still returned, without a type, and
    // the employee's slip is told.
    if (service != nullptr) {
        row.sertipo = service->tipo;
    } else {
        tell_slip_of_employee(ctx, joined("affiliations (ESE) to service ", trimmed(ese.servicio.view()),
                                          ", which SER lacks, have no type or rate; correct SERVICIO in ESE"));
    }
    if (row.sertipo.is("R")) {
        const CtrRow* centre =
            find_row(all_rows<CtrRow>(ctx), [&](const CtrRow& ctr) { return ctr.codigo_ct == ese.codigo_ct; });
        // A centre that is not found leaves the rate at its default, with no message.
        if (centre != nullptr) row.aporte = centre->aporte;
    }
    return row;
}

void add_family_fund(Context& ctx) {
    const CcfRow* fund =
        find_row(all_rows<CcfRow>(ctx), [&](const CcfRow& ccf) { return ccf.cdg_ccf == ctx.emp.cdg_ccf; });
    if (fund == nullptr) return;
    // The service and type are fixed here, not read from SER. Since the ESE rows go in first, one
    // for the same fund under "CF" stands and this one is dropped.
    add(ctx.qese,
        {.emp_ss = fund->cdg_ccf, .servicio = "CF", .sal_fijo = "0", .sertipo = "C", .aporte = fund->porc_ccf});
}

}  // namespace

void matriculaese(Run& run) {
    Context& ctx = run.ctx;
    const std::vector<EseRow>& rows = rows_of<EseRow>(ctx);
    for (const EseRow& ese : rows) {
        // Of branches 01 and 02 with the same entity and service, only 01 is taken. Testing before
        // affiliation_of spares the dropped row its lookups and any message. Rows of equal branch
        // both pass, and add keeps the first.
        const auto at_earlier_branch = [&](const EseRow& other) {
            return other.servicio == ese.servicio && other.emp_ss == ese.emp_ss && other.sucursal < ese.sucursal;
        };
        if (std::ranges::none_of(rows, at_earlier_branch)) add(ctx.qese, affiliation_of(ctx, ese));
    }
    if (run.settings.cajacff.is("S") && !ctx.emp.cdg_ccf.blank()) add_family_fund(ctx);
}

}  // namespace kavro::run
