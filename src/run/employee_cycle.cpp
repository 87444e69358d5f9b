// One cycle: deal with the period's earlier results, select the employees of the run's kind, and liquidate each.
#include <optional>
#include <unordered_set>

#include "run/cycle.hpp"
#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

constexpr Question rerun_without_results{
    .name = question_names::rerun_without_results,
    .caption = "Debe hacer Una Liquidacion Completa",
    .text = "No Existe Mvto liquidado - Continua?",
    .web_line = "NORMALCICLOEMPLEADOS NO Existe Mvto liquidado - Debe hacer Una Liquidacion Completa !! POR WEB",
    .refusal = "Proceso no Continuado NO EXISTE EN NORMALCICLOEMPLEADOS"};

constexpr Question delete_results{
    .name = question_names::replace_results,
    .caption = "Liquidacion de Nomina",
    .text = "Existe Mvto liquidado - Borrar y Continuar ?",
    .web_line = "NORMALCICLOEMPLEADOS Existe Mvto liquidado - Borrar y Continuar !! POR WEB",
    .refusal = "Proceso no Continuado EN NORMALCICLOEMPLEADOS"};

class EmployeeCycle : public Step {
public:
    using Step::Step;

    bool liquidate() {
        start_afresh();
        run.liqconv = run.selection.by_agreement;
        trace(" EN CICLOEMPLEADOS GLO:IND_CONVENIO ", glo.ind_convenio, " Glo:clasifica ", run.selection.clasifica,
              " LOC:LIQCONV ", run.liqconv);
        if (!run.liqconv) return normalcicloempleados();

        agreement_cycle(run);
        return true;
    }

private:
    void start_afresh() {
        run.delmlq = Clearing::none;
        borra_mgl(run);
        restart_count(ctx);
        reset<AssignmentVariables>(glo);
        ctx.empv = EmpvRow{};
        ctx.empz = EmpzRow{};
        ctx.qalias.clear();
    }

    bool normalcicloempleados() {
        const bool by_kind = run.replaces_only_those_taken_up();
        if (!by_kind) settle_earlier_results();
        // A re-run clears its employee's results as his turn comes, but whether it replaces them waits for the queue.
        const bool by_queue = by_kind || run.delmlq == Clearing::each_employee;
        switch (run.kind) {
            case RunKind::vacations: {
                const EmployeeQueue queue = por_vac(run);
                if (by_queue) replace_results_of({&queue});
                if (pass(queue, "PERSONAL A VACACIONES NO Existen empleado para hacer la Liquidacion ")) return true;
                tell_if_nobody_selected();
                return false;
            }
            case RunKind::reported_values: {
                const EmployeeQueue queue = porvalores_reportados(run);
                if (by_queue) replace_results_of({&queue});
                pass(queue, "POR VALORES REPORTADO NO Existen empleadoS CON NOVEDADE para hacer la Liquidacion ");
                break;
            }
            case RunKind::first_liquidation: {
                const EmployeeQueue queue = select_emp(run);
                if (by_queue) replace_results_of({&queue});
                timed_pass(queue, " POR POR_PRIMERA_LIQUIDACION NO EXISTEN EMPLEADOS PARA HACER LA LIQUIDACION ");
                break;
            }
            case RunKind::normal:
            case RunKind::additional: {
                const EmployeeQueue queue = select_emp(run);
                const bool retired_pass = settings.cicloxestado.is("S");
                // Those whose results are replaced must be known before the first is liquidated.
                std::optional<EmployeeQueue> retired;
                if (by_queue && retired_pass) retired = select_retired(run);
                if (by_queue) replace_results_of({&queue, retired ? &*retired : nullptr});

                timed_pass(queue, "NORMALCICLOEMPLEADOS NO Existen empleado para hacer la Liquidacion ");
                trace_time(" *****FINALIZA TIEMPO DE LIQUIDACION Glo:HraIni ", ctx.progress.hraini,
                           " Liq:CicloxEstado ", settings.cicloxestado);
                if (retired_pass) {
                    liquidate_retired(retired ? *retired : select_retired(run));
                    report_passed_over();
                }
                break;
            }
        }
        tell_if_nobody_selected();
        return true;
    }

    void tell_if_nobody_selected() {
        const auto restriction = run.selection.restriction();
        if (anyone_taken || !restriction) return;
        Sql selected{"EMP.TIPO_NOM = ? AND EMP.CLASE_NOM = ?", {run.period.tipo_nom, run.period.clase_nom}};
        if (run.selection.rerun) selected = selected & of_employee("EMP", *run.selection.rerun);
        if (count("SELECT COUNT(*) FROM EMP WHERE " + (selected & *restriction)) == 0)
            tell_nobody_selected(run, "employee");
    }

    void settle_earlier_results() {
        const int holding = buscarmlq(run);
        // Then MLQ holds no movement of the selection in the period that the run does not store itself.
        nothing_stored_before = holding == 0 || (!run.selection.rerun && ind_convenio() != 1);
        if (run.selection.rerun && holding > 0) {
            run.delmlq = Clearing::each_employee;
        } else if (run.selection.rerun) {
            confirm(ctx, trace, rerun_without_results);
        } else if (holding > 0) {
            confirm_replacing(ctx, trace, delete_results, holding);
            run.delmlq = Clearing::whole_selection;
            limpiarmlq(run);
        }
    }

    // The earlier results of the queued employees whom the run's kind takes up, and of nobody else. A re-run's are
    // cleared as his turn comes, so here they are only counted.
    void replace_results_of(std::initializer_list<const EmployeeQueue*> queues) {
        std::unordered_set<std::string_view> queued;
        for (const EmployeeQueue* queue : queues) {
            if (queue != nullptr) queued.insert(queue->begin(), queue->end());
        }
        std::vector<std::string> replaced;
        for (EmployeeState& holder : holders_of_results(run)) {
            if (queued.contains(holder.code) && run.takes_up(holder.estado)) replaced.push_back(std::move(holder.code));
        }
        if (run.delmlq == Clearing::each_employee)
            return ctx.report.replaced_results(static_cast<long>(replaced.size()));

        // Those that it does not take up are never liquidated, so their movements are not asked for.
        nothing_stored_before = replaced.empty() || ind_convenio() != 1;
        if (replaced.empty()) return;

        confirm_replacing(ctx, trace, delete_results, static_cast<long>(replaced.size()));
        run.delmlq = Clearing::whole_selection;
        limpiarmlq(run, replaced);
    }

    void timed_pass(const EmployeeQueue& queue, std::string_view nobody_line) {
        if (settings.debugtime) {
            trace_time(" 2021 tIEMPO DE CARGA ANTES DE POR_COLA_EMP Glo:HraIni ", ctx.progress.hraini,
                       " RECORDS(GLO:QCVR) ", count("SELECT COUNT(*) FROM CVR"), " RECORDS(GLO:QCPR) ", glo.qcpr.size(),
                       " RECORDS(GLO:QCAD) ", glo.qcad.size());
        }
        const int start = clock();
        pass(queue, nobody_line);
        trace_time(" TIEMPO DE LIQUIDACION TOTAL horaini$ ", start, " RECORDS(SYF:QEMP) ", queue.size());
    }

    void liquidate_retired(const EmployeeQueue& queue) {
        pass(queue, "NORMALCICLOEMPLEADOS NO Existen empleadoS RETIRADOS CON NOVEDADE para hacer la Liquidacion ");
    }

    // The trace has each of them, the report the first few. A leaver whom liq:CtrolRet would pay up to his retirement
    // is kept out by how the two keys combine, and is told so, once.
    void report_passed_over() {
        for (const PassedOver& employee : passed_over_by_state(run)) {
            const Restore about{ctx.trace.employee(), employee.employee};
            const bool retired_in_period = Span{glo.f_inicial, glo.f_final}.holds(employee.f_retiro);
            if (retired_in_period && settings.pays_up_to_retirement()) {
                // "H" and "X" pay up to that day only under the settlement that they take.
                const std::string_view settled = settings.ctrolret.is("S") ? "" : " under his settlement in LQE";
                const std::string why = joined(
                    "retired on ", date_text(employee.f_retiro), "; liq:CtrolRet ", settings.ctrolret,
                    " pays him up to that day", settled,
                    ", but Liq:CicloxEstado S takes a retired employee only in state R and with novelties of the "
                    "period; set Liq:CicloxEstado to N to pay him");
                ctx.report.note(Undone::leaver_not_paid, employee.employee, {}, why);
                trace_always(" employee ", employee.employee, " not liquidated: ", why);
                continue;
            }
            // A leaver of the period is paid up to his last day only by liq:CtrolRet.
            const std::string up_to_retirement =
                retired_in_period ? joined("; liq:CtrolRet ", settings.ctrolret,
                                           " pays no leaver up to that day: set it to S, and Liq:CicloxEstado to N")
                                  : std::string{};
            const std::string why =
                employee.estado == "R"
                    ? joined("retired on ", date_text(employee.f_retiro),
                             " with no novelty of the period; Liq:CicloxEstado S takes a retired employee only for "
                             "his novelties",
                             up_to_retirement)
                    : joined("state ", employee.estado, "; Liq:CicloxEstado S takes only those whose state is blank",
                             up_to_retirement);
            ctx.report.note_left_out(employee.employee, why);
            trace_always(" employee ", employee.employee, " not liquidated: ", why);
        }
    }

    // False, with that line in the trace, when nobody was selected.
    bool pass(const EmployeeQueue& queue, std::string_view nobody_line) {
        if (queue.empty()) {
            trace_always(nobody_line);
            return false;
        }
        anyone_taken = true;
        por_cola_emp(queue);
        return true;
    }

    void por_cola_emp(const EmployeeQueue& queue) {
        expect_employees(ctx, queue.size());
        trace(" ---------INICIA POR_COLA_EMP RECORDS(SYF:QEMP) ", queue.size());
        QueueTurns turns{ctx, queue, static_cast<std::size_t>(settings.bloqueemp),
                         static_cast<std::size_t>(settings.bloquefilas)};
        if (nothing_stored_before) vosk::no_earlier_movements(ctx);
        for (std::size_t place = 0; place < queue.size(); ++place) {
            turns.begin(place);
            if (!fetch_employee(queue[place])) continue;
            const Restore turn{ctx.trace.employee(), std::string{trimmed(emp.empleado.view())}};
            trace(" ---------INICIA EMPLEADO ", emp.empleado, " EMP:CCOSTO ", emp.ccosto, " EMP:IND_P_LIQ ",
                  emp.ind_p_liq, " EMP:F_ULT_SALAR ", emp.f_ult_salar);
            liquidate_in_segments(run);
            vosk::end_of_turn(ctx);
        }
    }

    bool nothing_stored_before = false;
    bool anyone_taken = false;  // by any pass of the cycle
};

}  // namespace

bool cicloempleados(Run& run) { return EmployeeCycle{run}.liquidate(); }

void tell_nobody_selected(Run& run, std::string_view whom) {
    run.ctx.report.note(Undone::nobody_selected,
                        joined("no ", whom, " of payroll type ", run.period.tipo_nom, ", class ", run.period.clase_nom,
                               " is in the selection: ", run.selection.described()));
}

}  // namespace kavro::run
