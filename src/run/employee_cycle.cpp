// One cycle: deal with the period's earlier results, select the employees of the run's kind, and liquidate each.
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "run/cycle.hpp"
#include "run/route.hpp"
#include "shared/blocks.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/employees.hpp"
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
        run.paid_closed_already.clear();
        run.not_paid_because.clear();
        run.cleared_at_turn.clear();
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
                    count_replaced();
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
        count_replaced();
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
        holders_ = std::move(foreseen.holders);
        for (const ClearedHolder& holder : holders_) run.followed.insert(holder.code);
        counts_replaced_ = ctx.report.replaces_earlier_results();
        if (run.selection.rerun) {
            nothing_stored_before = holders_.empty();
            if (holders_.empty()) return confirm(ctx, trace, rerun_without_results);
            run.delmlq = Clearing::each_employee;
            return;
        }
        // Those that a run of kind P, V or D does not pay again keep theirs, so their movements are not asked for.
        const bool by_kind = run.replaces_only_those_taken_up();
        const long not_paid_again = static_cast<long>(holders_.size()) - foreseen.expected;
        const bool clears = by_kind ? foreseen.expected > 0 : !holders_.empty();
        nothing_stored_before = !clears || ind_convenio() != 1;
        if (!clears) return;

        confirm_replacing(ctx, trace, delete_results, foreseen.expected, by_kind ? 0 : not_paid_again);
        run.delmlq = Clearing::whole_selection;
        if (!by_kind) {
            reports_cleared_ = true;
            return limpiarmlq(run);
        }
        // One whom it could not judge before his turn keeps his until a part of his is paid.
        const std::unordered_set<std::string_view> cleared{foreseen.paid_again.begin(), foreseen.paid_again.end()};
        for (const ClearedHolder& holder : holders_) {
            if (!cleared.contains(holder.code)) run.cleared_at_turn.insert(holder.code);
        }
        if (!foreseen.paid_again.empty()) limpiarmlq(run, foreseen.paid_again);
    }

    // Whom of the selection's holders of earlier results the run will pay again: those queued whom the continuation's
    // own rule lets through and who have a salary. One split into structure segments is judged part by part.
    struct Foresight {
        std::vector<ClearedHolder> holders;   // each, with why the run will not pay him again
        std::vector<std::string> paid_again;  // those known before the loop
        long expected = 0;                    // those, and the split ones that it is to judge as they come
    };
    Foresight foresee(std::initializer_list<const EmployeeQueue*> queues) {
        // Gathered at the first holder, so that a period without earlier results holds nothing more for each employee.
        std::optional<std::unordered_set<std::string_view>> queued;
        const Span days{run.period.f_inicial, run.period.f_final};
        Foresight foreseen;
        for_each_holder(run, [&](const Holder& holder) {
            if (!queued) {
                queued.emplace();
                for (const EmployeeQueue* queue : queues) queued->insert(queue->begin(), queue->end());
            }
            const std::string& code = holder.standing.empleado;
            std::string why = queued->contains(code) ? why_not_paid_again(holder, days) : not_queued_because(holder);
            if (why.empty()) ++foreseen.expected;
            if (why.empty() && !holder.split) foreseen.paid_again.push_back(code);
            foreseen.holders.push_back({code, std::move(why)});
        });
        return foreseen;
    }

    // Empty when he is paid again, or is split and judged part by part: a part's days change what the rule finds, but
    // not his salary, which goes by the period's last day in each.
    std::string why_not_paid_again(const Holder& holder, Span days) {
        if (!holder.split) {
            const Admission admission = admit(run, holder.standing, holder.settlements, days, Admitting::quiet);
            if (!admission.liquidates()) return admission.why_not;
        }
        if (!has_salary(run, holder.salaries, days.to)) return std::string{without_salary};
        return {};
    }

    // Why the selection did not queue an employee of the filter: by his state.
    std::string not_queued_because(const Holder& holder) const {
        const Text<1>& estado = holder.standing.estado;
        if (estado == "R" && run.kind != RunKind::first_liquidation)
            return "retired with no novelty of the period; Liq:CicloxEstado S takes a retired employee only for his "
                   "novelties";
        return joined("state ", estado, "; Liq:CicloxEstado S takes only those whose state is blank");
    }

    // The count of those whose earlier results the cycle replaced, and, after a normal run's clearing of the whole
    // selection, each employee whose results it cleared and did not pay again, and why.
    void count_replaced() {
        long replaced = 0;
        for (const ClearedHolder& holder : holders_) {
            if (run.liquidated.contains(holder.code)) {
                ++replaced;
            } else if (reports_cleared_) {
                report_cleared_not_paid(holder);
            }
        }
        if (counts_replaced_) ctx.report.replaced_results(replaced);
        holders_.clear();
    }

    void report_cleared_not_paid(const ClearedHolder& holder) {
        const auto reason = run.not_paid_because.find(holder.code);
        std::string why = reason != run.not_paid_because.end() ? reason->second : holder.why;
        if (why.empty()) why = "none of his parts of the period was paid";
        why = joined("his earlier results of the period were cleared and not paid again: ", why);
        const std::string employee{trimmed(holder.code)};
        const Restore about{ctx.trace.employee(), employee};
        ctx.report.note(Undone::cleared_not_paid, employee, {}, why);
        trace_always(" employee ", employee, ": ", why);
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
    std::vector<ClearedHolder> holders_;  // of earlier results of the period
    bool counts_replaced_ = false;        // they are earlier runs' results, not this run's own
    bool reports_cleared_ = false;        // the whole selection's were cleared, also of those not paid again
};

}  // namespace

bool cicloempleados(Run& run) { return EmployeeCycle{run}.liquidate(); }

void tell_nobody_selected(Run& run, std::string_view whom) {
    run.ctx.report.note(Undone::nobody_selected,
                        joined("no ", whom, " of payroll type ", run.period.tipo_nom, ", class ", run.period.clase_nom,
                               " is in the selection: ", run.selection.described()));
}

}  // namespace kavro::run
