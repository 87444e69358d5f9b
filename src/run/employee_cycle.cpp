// One cycle: deal with the period's earlier results, select the employees of the run's kind, and liquidate each.
#include <unordered_map>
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

// An employee whose earlier results the cycle cleared, and why it will not pay him again, if it foresaw it.
struct ClearedHolder {
    std::string code;
    std::string why;
};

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
        run.liquidated.clear();
        run.not_paid_because.clear();
        borra_mgl(run);
        restart_count(ctx);
        reset<AssignmentVariables>(glo);
        ctx.empv = EmpvRow{};
        ctx.empz = EmpzRow{};
        ctx.qalias.clear();
    }

    bool normalcicloempleados() {
        switch (run.kind) {
            case RunKind::vacations: {
                const EmployeeQueue queue = por_vac(run);
                settle_earlier_results({&queue});
                if (pass(queue, "PERSONAL A VACACIONES NO Existen empleado para hacer la Liquidacion ")) {
                    report_cleared_not_paid();
                    return true;
                }
                tell_if_nobody_selected();
                return false;
            }
            case RunKind::reported_values: {
                const EmployeeQueue queue = porvalores_reportados(run);
                settle_earlier_results({&queue});
                pass(queue, "POR VALORES REPORTADO NO Existen empleadoS CON NOVEDADE para hacer la Liquidacion ");
                break;
            }
            case RunKind::first_liquidation: {
                const EmployeeQueue queue = select_emp(run);
                settle_earlier_results({&queue});
                timed_pass(queue, " POR POR_PRIMERA_LIQUIDACION NO EXISTEN EMPLEADOS PARA HACER LA LIQUIDACION ");
                break;
            }
            case RunKind::normal:
            case RunKind::additional: {
                const EmployeeQueue queue = select_emp(run);
                const bool retired_pass = settings.cicloxestado.is("S");
                // Those whose results are replaced must be known before the first is liquidated.
                const EmployeeQueue retired = retired_pass ? select_retired(run) : EmployeeQueue{};
                settle_earlier_results({&queue, &retired});

                timed_pass(queue, "NORMALCICLOEMPLEADOS NO Existen empleado para hacer la Liquidacion ");
                trace_time(" *****FINALIZA TIEMPO DE LIQUIDACION Glo:HraIni ", ctx.progress.hraini,
                           " Liq:CicloxEstado ", settings.cicloxestado);
                if (retired_pass) {
                    liquidate_retired(retired);
                    report_passed_over();
                }
                break;
            }
        }
        report_cleared_not_paid();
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

    // The period's earlier results of the selection. A normal run clears them all, a run of kind P, V or D those of
    // the employees that it pays again, and a re-run its employee's as his turn comes, when he is paid again.
    void settle_earlier_results(std::initializer_list<const EmployeeQueue*> queues) {
        Foresight foreseen = foresee(queues);
        const long replaced = static_cast<long>(foreseen.paid_again.size());
        if (run.selection.rerun) {
            nothing_stored_before = !foreseen.any_holder;
            if (!foreseen.any_holder) return confirm(ctx, trace, rerun_without_results);
            run.delmlq = Clearing::each_employee;
            return ctx.report.replaced_results(replaced);
        }
        // Those that a run of kind P, V or D does not pay again keep theirs, so their movements are not asked for.
        const bool by_kind = run.replaces_only_those_taken_up();
        if (by_kind) foreseen.not_paid_again.clear();
        const bool clears = by_kind ? replaced > 0 : foreseen.any_holder;
        nothing_stored_before = !clears || ind_convenio() != 1;
        if (!clears) return;

        confirm_replacing(ctx, trace, delete_results, replaced, static_cast<long>(foreseen.not_paid_again.size()));
        run.delmlq = Clearing::whole_selection;
        if (by_kind) {
            limpiarmlq(run, foreseen.paid_again);
        } else {
            limpiarmlq(run);
        }
        cleared_ = std::move(foreseen.not_paid_again);
        for (std::string& code : foreseen.paid_again) cleared_.push_back({std::move(code), {}});
    }

    // Whom of the selection's holders of earlier results the run will pay again: those queued whom the continuation's
    // own rule lets through.
    struct Foresight {
        bool any_holder = false;
        std::vector<std::string> paid_again;
        std::vector<ClearedHolder> not_paid_again;
    };
    Foresight foresee(std::initializer_list<const EmployeeQueue*> queues) {
        std::unordered_set<std::string_view> queued;
        for (const EmployeeQueue* queue : queues) queued.insert(queue->begin(), queue->end());
        const Span days{run.period.f_inicial, run.period.f_final};
        Foresight foreseen;
        for_each_holder(run, [&](const Standing& holder, std::span<const LqeRow> settlements) {
            foreseen.any_holder = true;
            if (!queued.contains(holder.empleado))
                return foreseen.not_paid_again.push_back({holder.empleado, not_queued_because(holder)});
            const Admission admission = admit(run, holder, settlements, days, Admitting::quiet);
            if (admission.liquidates()) return foreseen.paid_again.push_back(holder.empleado);
            foreseen.not_paid_again.push_back({holder.empleado, admission.why_not});
        });
        return foreseen;
    }

    // Why the selection did not queue an employee of the filter: by his state.
    std::string not_queued_because(const Standing& holder) const {
        if (holder.estado == "R" && run.kind != RunKind::first_liquidation)
            return "retired with no novelty of the period; Liq:CicloxEstado S takes a retired employee only for his "
                   "novelties";
        return joined("state ", holder.estado, "; Liq:CicloxEstado S takes only those whose state is blank");
    }

    // Each employee whose earlier results the run cleared and did not pay again, and why: the Part's clearing of a
    // normal run takes the whole selection's.
    void report_cleared_not_paid() {
        for (const ClearedHolder& holder : cleared_) {
            if (run.liquidated.contains(holder.code)) continue;
            const auto reason = run.not_paid_because.find(holder.code);
            std::string why = reason != run.not_paid_because.end() ? reason->second : holder.why;
            if (why.empty()) why = "none of his parts of the period was paid";
            why = joined("his earlier results of the period were cleared and not paid again: ", why);
            const std::string employee{trimmed(holder.code)};
            const Restore about{ctx.trace.employee(), employee};
            ctx.report.note(Undone::cleared_not_paid, employee, {}, why);
            trace_always(" employee ", employee, ": ", why);
        }
        cleared_.clear();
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
    bool anyone_taken = false;            // by any pass of the cycle
    std::vector<ClearedHolder> cleared_;  // by the whole selection's clearing
};

}  // namespace

bool cicloempleados(Run& run) { return EmployeeCycle{run}.liquidate(); }

void tell_nobody_selected(Run& run, std::string_view whom) {
    run.ctx.report.note(Undone::nobody_selected,
                        joined("no ", whom, " of payroll type ", run.period.tipo_nom, ", class ", run.period.clase_nom,
                               " is in the selection: ", run.selection.described()));
}

}  // namespace kavro::run
