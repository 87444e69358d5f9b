// One cycle: deal with the period's earlier results, select the employees of the run's kind, and liquidate each.
#include <optional>
#include <unordered_set>

#include "run/cycle.hpp"
#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

constexpr Question rerun_without_results{
    .name = "rerun_without_results",
    .caption = "Debe hacer Una Liquidacion Completa",
    .text = "No Existe Mvto liquidado - Continua?",
    .web_line = "NORMALCICLOEMPLEADOS NO Existe Mvto liquidado - Debe hacer Una Liquidacion Completa !! POR WEB",
    .refusal = "Proceso no Continuado NO EXISTE EN NORMALCICLOEMPLEADOS"};

constexpr Question delete_results{
    .name = "replace_results",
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
        switch (run.kind) {
            case RunKind::vacations: {
                const EmployeeQueue queue = por_vac(run);
                if (by_kind) replace_results_of({&queue});
                if (pass(queue, "PERSONAL A VACACIONES NO Existen empleado para hacer la Liquidacion ")) return true;
                tell_if_nobody_selected();
                return false;
            }
            case RunKind::reported_values: {
                const EmployeeQueue queue = porvalores_reportados(run);
                if (by_kind) replace_results_of({&queue});
                pass(queue, "POR VALORES REPORTADO NO Existen empleadoS CON NOVEDADE para hacer la Liquidacion ");
                break;
            }
            case RunKind::first_liquidation:
                timed_pass(select_emp(run),
                           " POR POR_PRIMERA_LIQUIDACION NO EXISTEN EMPLEADOS PARA HACER LA LIQUIDACION ");
                break;
            case RunKind::normal:
            case RunKind::additional: {
                const EmployeeQueue queue = select_emp(run);
                const bool retired_pass = settings.cicloxestado.is("S");
                // Those whose results are replaced must be known before the first is liquidated.
                std::optional<EmployeeQueue> retired;
                if (by_kind && retired_pass) retired = select_retired(run);
                if (by_kind) replace_results_of({&queue, retired ? &*retired : nullptr});

                timed_pass(queue, "NORMALCICLOEMPLEADOS NO Existen empleado para hacer la Liquidacion ");
                trace_time(" *****FINALIZA TIEMPO DE LIQUIDACION Glo:HraIni ", ctx.progress.hraini,
                           " Liq:CicloxEstado ", settings.cicloxestado);
                if (retired_pass) {
                    liquidate_retired(retired ? *retired : select_retired(run));
                    tell_leavers_left_out();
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
        const Sql of_payroll{"EMP.TIPO_NOM = ? AND EMP.CLASE_NOM = ?", {run.period.tipo_nom, run.period.clase_nom}};
        if (count("SELECT COUNT(*) FROM EMP WHERE " + (of_payroll & *restriction)) == 0)
            tell_nobody_selected(run, "employee");
    }

    void settle_earlier_results() {
        const int holding = buscarmlq(run);
        // Then MLQ holds no movement of the selection in the period that the run does not store itself.
        nothing_stored_before = holding == 0 || (!run.selection.rerun && ind_convenio() != 1);
        if (run.selection.rerun && holding > 0) {
            run.delmlq = Clearing::each_employee;
            ctx.report.replaced_results(holding);
        } else if (run.selection.rerun) {
            confirm(ctx, trace, rerun_without_results);
        } else if (holding > 0) {
            ask_to_replace(holding);
            run.delmlq = Clearing::whole_selection;
            limpiarmlq(run);
        }
    }

    // The earlier results of the queued employees whom the run's kind takes up, and of nobody else.
    void replace_results_of(std::initializer_list<const EmployeeQueue*> queues) {
        std::unordered_set<std::string_view> queued;
        for (const EmployeeQueue* queue : queues) {
            if (queue != nullptr) queued.insert(queue->begin(), queue->end());
        }
        std::vector<std::string> replaced;
        for (EmployeeState& holder : holders_of_results(run)) {
            if (queued.contains(holder.code) && run.takes_up(holder.estado)) replaced.push_back(std::move(holder.code));
        }
        // Those that it does not take up are never liquidated, so their movements are not asked for.
        nothing_stored_before = replaced.empty() || ind_convenio() != 1;
        if (replaced.empty()) return;

        ask_to_replace(static_cast<int>(replaced.size()));
        run.delmlq = Clearing::whole_selection;
        limpiarmlq(run, replaced);
    }

    void ask_to_replace(int employees) {
        const std::string text =
            joined(delete_results.text, " (", employees, employees == 1 ? " empleado)" : " empleados)");
        Question question = delete_results;
        question.text = text;
        confirm(ctx, trace, question);
        ctx.report.replaced_results(employees);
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

    // liq:CtrolRet pays a leaver up to his retirement, but only one whom the run takes: with the retired in a pass of
    // their own, one without novelties, or in another state than "R", is taken by neither pass.
    void tell_leavers_left_out() {
        if (!settings.pays_up_to_retirement()) return;
        for (const auto& [employee, f_retiro] : leavers_left_out(run)) {
            const std::string text = joined(" Empleado retirado en el periodo no liquidado: EMP:F_RETIRO ", f_retiro,
                                            " liq:CtrolRet ", settings.ctrolret, " Liq:CicloxEstado ",
                                            settings.cicloxestado, " sin novedades o con EMP:ESTADO distinto de R");
            trace_always(text);
            ctx.report.note(Undone::leaver_not_paid, employee, {}, text);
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
