// One person may have several employee records (EMX), in other payrolls too. Contributions and taxes go by the person,
// so the other records' open periods are liquidated first, and the policies find them in the alias queue.
#include "run/cycle.hpp"
#include "run/payroll_rows.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/calendar.hpp"

namespace kavro::run {
namespace {

auto key_of(const AliasRow& row) {
    return std::array{row.empleado.view(), row.tipo.view(), row.clase.view(),
                      row.ano.view(),      row.mes.view(),  row.periodo.view()};
}

class AliasPeriods : public Step {
public:
    using Step::Step;

    void liquidate(Segment segment) {
        const bool enabled = settings.mnjalias.is("N", "C");
        trace(" ALIAS LOC:EMXTIPO_REL ", enabled ? settings.mnjalias.upper() : Text<1>{}, " Liq:MnjAlias ",
              settings.mnjalias, " EMP:TIPO_NOM ", emp.tipo_nom, " CLASE_NOM ", emp.clase_nom);
        if (!enabled || run.liqconv) return;

        const std::vector<EmxRow> relations = active_relations();
        trace(" FILTRADO EMX EMPLEADO ", emp.empleado, " ESTADO en blanco TALIAS# ", relations.size());
        if (relations.empty()) return;

        run.alias = true;
        for (const EmxRow& relation : relations) queue_periods_of(relation);
        trace(" Records(QALIAS) ", ctx.qalias.size());
        const std::vector<AliasRow> periods = ctx.qalias;
        {
            // Each record is paid as when it is liquidated alone. The person's queue is for his own concepts: were it
            // there now, a record's bases would count its own movements a second time.
            const Restore alone{ctx.qalias, std::vector<AliasRow>{}};
            const Restore own_orders{ctx.garnished};  // a later segment's alias periods are liquidations of their own
            for (const AliasRow& row : periods) {
                if (row.liquida == 0) {
                    report_closed(row);
                } else if (segment == Segment::first || !is_own_period(row)) {
                    liquidate_period(row);
                }
            }
        }

        PayrollRows{ctx, run.period}.position_all(ctx);
        trace(" ANTESDE ,MOVERCPRNOMCPR TNM:TIPO_NOM ", tnm.tipo_nom, " TNM:DIAS_P ", tnm.dias_p, " CLASE_NOM ",
              cnm.clase_nom);
    }

private:
    // By kind of relation, then by the other code, as the table's index gives them.
    std::vector<EmxRow> active_relations() const {
        std::vector<EmxRow> active;
        std::ranges::copy_if(rows_of<EmxRow>(ctx), std::back_inserter(active),
                             [](const EmxRow& relation) { return relation.estado.blank(); });
        std::ranges::stable_sort(active, {}, [](const EmxRow& relation) { return relation.tipo_rel.stored(); });
        return active;
    }

    // A relation of kind "N" spells out its payroll; any other goes by the alias's own record.
    void queue_periods_of(const EmxRow& relation) {
        trace(" EMX:TIPO_REL ", relation.tipo_rel, " EMX:RELACION ", relation.relacion, " emX:IDempleado ",
              relation.idempleado);
        if (relation.tipo_rel.is("N")) {
            const std::string_view payroll = relation.relacion;
            buscarprds(relation.idempleado, left(payroll, 2), left(after(payroll, 2), 2), emp.estado);
        } else if (const auto record = record_of(relation.idempleado)) {
            buscarprds(relation.idempleado, record->tipo_nom, record->clase_nom, record->estado);
        }
    }

    // Sharing just the first or the last day of the run's period is no overlap.
    void buscarprds(const Text<20>& code, std::string_view type, std::string_view payroll_class, const Text<1>& state) {
        const PeriodVariables& own = run.period;
        trace(" FILTRADO CPR ", type, ' ', payroll_class, " Oloc:f_INICIAL ", own.f_inicial, " Oloc:f_FINAL ",
              own.f_final);
        for (const CprRow& period : all_rows<CprRow>(ctx)) {
            if (period.f_fin <= own.f_inicial || period.f_ini >= own.f_final) continue;
            if (period.tipo_nom != type || period.clase_nom != payroll_class) continue;
            enqueue({.empleado = code,
                     .tipo = period.tipo_nom,
                     .clase = period.clase_nom,
                     .ano = period.ano,
                     .mes = period.mes,
                     .periodo = period.periodo,
                     .f_inicial = period.f_ini,
                     .f_final = period.f_fin,
                     .otipo = own.tipo_nom,
                     .oclase = own.clase_nom,
                     .oano = own.ano,
                     .omes = own.mes,
                     .oprd = own.prd,
                     .liquida = period.estado.blank() && period.tipoperiodo.blank() ? 1 : 0,
                     .estadoo = state});
        }
    }

    void enqueue(const AliasRow& row) {
        const auto place = std::ranges::lower_bound(ctx.qalias, key_of(row), {}, key_of);
        if (place != ctx.qalias.end() && key_of(*place) == key_of(row)) return;
        ctx.qalias.insert(place, row);
        trace(" ADICIONANDO QALIAS EMPLEADO ", row.empleado, " TIPO ", row.tipo, " CLASE ", row.clase, " PERIODO ",
              row.ano, row.mes, row.periodo, " LIQUIDA ", row.liquida);
    }

    // An employee may be listed as his own alias. Clearing that period again would take his earlier segments.
    bool is_own_period(const AliasRow& row) const {
        return row.empleado == emp.empleado && row.tipo == row.otipo && row.clase == row.oclase && row.ano == row.oano
            && row.mes == row.omes && row.periodo == row.oprd;
    }

    void liquidate_period(const AliasRow& row) {
        const auto record = record_of(row.empleado);
        if (!record || record->tipo_nom != row.tipo || record->clase_nom != row.clase) return;
        const PayrollRows payroll{ctx, {row.tipo, row.clase, row.ano, row.mes, row.periodo}};
        if (!payroll.complete()) return;

        const Restore employee{emp, *record};
        const Restore current{ctx.alias, row};
        const MovedPeriod period{ctx, *payroll.cpr};
        payroll.position_all(ctx);
        vosk::o_prdact(ctx);

        // The mark stays for the rest of the cycle: a record paid here may yet come up in the queue.
        run.delmlq = Clearing::each_employee;
        const Restore own_clearing{run.clearing_due};  // that of the employee whose part this is
        check_and_liquidate(run, Segment::first);
    }

    std::optional<EmpRow> record_of(std::string_view code) const {
        return db.first<EmpRow>("WHERE EMPLEADO = ?", code);
    }

    void report_closed(const AliasRow& row) const {
        trace_always(" Revise Periodo Ya cerrado para qALIAS:empleado ", row.empleado, " QALIAS:TIPO ", row.tipo,
                     " QALIAS:CLASE ", row.clase, " QALIAS:ANO ", row.ano, " QALIAS:MES ", row.mes, " QALIAS:PERIODO ",
                     row.periodo);
    }
};

}  // namespace

void alias_(Run& run, Segment segment) { AliasPeriods{run}.liquidate(segment); }

}  // namespace kavro::run
