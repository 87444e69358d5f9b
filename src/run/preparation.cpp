/*
 * Sets up the context for a pay period before employees are processed. prepare_period first checks
 * the calendar row and its dates and throws if they cannot be used, before it changes the
 * context's variables. It then clears what earlier work left, sets the new period, and loads the
 * single-row tables, the payroll and the queue of concepts.
 */
#include "run/run.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/calendar.hpp"

namespace kavro::run {
namespace {

ConceptRow concept_row(const CptRow& cpt) {
    return {.tipo = cpt.tipo,
            .prioridad = cpt.prioridad,
            .concepto = cpt.concepto,
            .descripcion = cpt.descripcion,
            .dsct_pend = cpt.dsct_pend,
            .mod_prest = cpt.mod_prest,
            .acumula = cpt.acumula,
            .tiempo = cpt.tiempo,
            .valor = cpt.valor,
            .factor = cpt.factor,
            .pol_period = cpt.pol_period,
            .pol_restric = cpt.pol_restric,
            .agrup_trab = cpt.agrup_trab,
            .dato = cpt.dato,
            .asociacion = cpt.asociacion,
            .tabla = cpt.tabla,
            .cns_vorga = cpt.cns_vorga};
}

void queue_concepts(Context& ctx) {
    std::vector<ConceptRow>& queue = ctx.glo.tab_c;
    queue.clear();
    for (const CptRow& cpt : all_rows<CptRow>(ctx)) queue.push_back(concept_row(cpt));
    // Lower priorities come first. The sort does not keep the order of equal rows, so the concept
    // code decides between them: with the same priority, 0100 goes before 0200.
    std::ranges::sort(queue, {}, [](const ConceptRow& row) { return std::pair{row.prioridad, row.concepto.view()}; });
    ctx.glo.n_cpt = static_cast<int>(queue.size());
}

template <class Row>
Row only_row(Context& ctx) {
    // An empty table gives a default row instead of a failure; when there are several rows, the
    // first is used.
    const std::vector<Row>& rows = all_rows<Row>(ctx);
    return rows.empty() ? Row{} : rows.front();
}

}  // namespace

void prepare_period(Context& ctx, const PeriodKey& period) {
    const auto calendar =
        ctx.db.first<CprRow>("WHERE TIPO_NOM = ? AND CLASE_NOM = ? AND ANO = ? AND MES = ? AND PERIODO = ?",
                             period.tipo_nom, period.clase_nom, period.ano, period.mes, period.prd);
    const std::string name = joined("period ", period.ano, '-', period.mes, '-', period.prd, " of payroll type ",
                                    period.tipo_nom, ", class ", period.clase_nom);
    if (!calendar) throw Failure{joined("the calendar (CPR) has no ", name, "; check the period, or add it")};
    // A period of one day, whose two dates are equal, passes.
    if (!calendar->f_ini || calendar->f_fin < calendar->f_ini) {
        throw Failure{joined("the dates of ", name, " are missing or reversed; correct F_INI and F_FIN in CPR")};
    }

    ctx.per_run.clear();
    ctx.per_employee.clear();
    // The resets must come before the assignments below, or they could wipe the new period's
    // values. The casts to a base reference write only that part of glo.
    reset<RunVariables>(ctx.glo);
    reset<PeriodVariables>(ctx.glo);
    static_cast<PeriodKey&>(ctx.glo) = period;
    ctx.cpr = *calendar;
    ctx.glo.f_inicial = calendar->f_ini;
    ctx.glo.f_final = calendar->f_fin;
    ctx.glo.mes_contable = calendar->mes_contable;
    vosk::o_prdact(ctx);

    ctx.vsy = only_row<VsyRow>(ctx);
    ctx.prf = only_row<PrfRow>(ctx);
    // A missing payroll row does not stop the run here, as a missing calendar row does; ctx.nom is
    // then an empty row.
    ctx.nom = ctx.db.first<NomRow>("WHERE TIPO_NOM = ? AND CLASE_NOM = ?", period.tipo_nom, period.clase_nom)
                  .value_or(NomRow{});
    queue_concepts(ctx);
}

}  // namespace kavro::run
