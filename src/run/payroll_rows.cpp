/*
 * Finds the rows that describe one pay period and copies them into the context as the current
 * ones. The constructor only searches, and leaves a null pointer for whatever it does not find.
 * position and position_all then decide which gaps stop the run, and only they write to the
 * context's current rows.
 */
#include "run/payroll_rows.hpp"

#include "shared/dialogs.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"

namespace kavro::run {

PayrollRows::PayrollRows(Context& ctx, const PeriodKey& period) : key{period} {
    const auto of_type = [&](const auto& row) { return row.tipo_nom == key.tipo_nom; };
    const auto of_class = [&](const auto& row) { return row.clase_nom == key.clase_nom; };
    tnm = find_row(all_rows<TnmRow>(ctx), of_type);
    cnm = find_row(all_rows<CnmRow>(ctx), of_class);
    nom = find_row(all_rows<NomRow>(ctx), [&](const NomRow& row) { return of_type(row) && of_class(row); });
    // The calendar needs all five parts of the key to match, while a payroll is found by type and
    // class alone.
    cpr = find_row(all_rows<CprRow>(ctx), [&](const CprRow& row) {
        return row.ano == key.ano && row.mes == key.mes && row.periodo == key.prd && of_type(row) && of_class(row);
    });
}

void PayrollRows::position(Context& ctx) const {
    if (tnm == nullptr) stop_box(joined("TNM has no payroll type ", key.tipo_nom, "; add it"));
    if (cnm == nullptr) stop_box(joined("CNM has no payroll class ", key.clase_nom, "; add it"));
    ctx.tnm = *tnm;
    ctx.cnm = *cnm;
    // Assigned even when nothing was found, so that the calendar row of an earlier period does not
    // stay current.
    ctx.cpr = cpr != nullptr ? *cpr : CprRow{};
    static_cast<ClassVariables&>(ctx.glo) = {.bas_pen_v = cnm->bas_pen_v,
                                             .dias_vac = cnm->dias_vac,
                                             .prim_vac = cnm->prim_vac,
                                             .tp_prim = cnm->tp_prim,
                                             .dias_p_serv = cnm->dias_p_serv,
                                             .tipo_p_serv = cnm->tipo_p_serv};
}

void PayrollRows::position_all(Context& ctx) const {
    if (nom == nullptr)
        stop_box(joined("NOM has no payroll of type ", key.tipo_nom, ", class ", key.clase_nom, "; add it"));
    position(ctx);
    // Checked after position, which accepts a missing calendar row; by then the type, the class
    // and an empty calendar row are already current.
    if (cpr == nullptr) stop_box(joined("CPR has no period ", key.ano, '-', key.mes, '-', key.prd, "; add it"));
    ctx.nom = *nom;
}

}  // namespace kavro::run
