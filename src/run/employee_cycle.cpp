// One cycle: deal with the period's earlier results, select the employees of the run's kind, and liquidate each.
#include "run/cycle.hpp"
#include "vosk/storing.hpp"

namespace kavro::run {
namespace {

constexpr Question rerun_without_results{
    .caption = "Debe hacer Una Liquidacion Completa",
    .text = "No Existe Mvto liquidado - Continua?",
    .web_line = "NORMALCICLOEMPLEADOS NO Existe Mvto liquidado - Debe hacer Una Liquidacion Completa !! POR WEB",
    .refusal = "Proceso no Continuado NO EXISTE EN NORMALCICLOEMPLEADOS"};

constexpr Question delete_results{
    .caption = "Liquidacion de Nomina",
    .text = "Existe Mvto liquidado - Borrar y Continuar ?",
    .web_line = "NORMALCICLOEMPLEADOS Existe Mvto liquidado - Borrar y Continuar !! POR WEB",
    .refusal = "Proceso no Continuado EN NORMALCICLOEMPLEADOS"};

class EmployeeCycle : public Step {
public:
    using Step::Step;

    bool liquidate() {
        start_afresh();
        run.liqconv = ind_convenio() == 1 && run.selection.clasifica.is("CONVENIO");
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
        settle_earlier_results();
        switch (run.kind) {
            case RunKind::vacations:
                return pass(por_vac(run), "PERSONAL A VACACIONES NO Existen empleado para hacer la Liquidacion ");
            case RunKind::reported_values:
                pass(porvalores_reportados(run),
                     "POR VALORES REPORTADO NO Existen empleadoS CON NOVEDADE para hacer la Liquidacion ");
                break;
            case RunKind::first_liquidation:
                timed_pass(" POR POR_PRIMERA_LIQUIDACION NO EXISTEN EMPLEADOS PARA HACER LA LIQUIDACION ");
                break;
            case RunKind::normal:
            case RunKind::additional:
                timed_pass("NORMALCICLOEMPLEADOS NO Existen empleado para hacer la Liquidacion ");
                trace_time(" *****FINALIZA TIEMPO DE LIQUIDACION Glo:HraIni ", ctx.progress.hraini,
                           " Liq:CicloxEstado ", settings.cicloxestado);
                if (settings.cicloxestado.is("S")) {
                    retired_pass();
                    report_passed_over();
                }
                break;
        }
        return true;
    }

    void settle_earlier_results() {
        const bool haymlq = buscarmlq(run);
        // Then MLQ holds no movement of the selection in the period that the run does not store itself.
        nothing_stored_before = !haymlq || (!run.selection.rerun && ind_convenio() != 1);
        if (run.selection.rerun && haymlq) {
            run.delmlq = Clearing::each_employee;
        } else if (run.selection.rerun) {
            confirm(ctx, trace, rerun_without_results);
        } else if (haymlq) {
            confirm(ctx, trace, delete_results);
            run.delmlq = Clearing::whole_selection;
            limpiarmlq(run);
        }
    }

    void timed_pass(std::string_view nobody_line) {
        const EmployeeQueue queue = select_emp(run);
        if (settings.debugtime) {
            trace_time(" 2021 tIEMPO DE CARGA ANTES DE POR_COLA_EMP Glo:HraIni ", ctx.progress.hraini,
                       " RECORDS(GLO:QCVR) ", count("SELECT COUNT(*) FROM CVR"), " RECORDS(GLO:QCPR) ", glo.qcpr.size(),
                       " RECORDS(GLO:QCAD) ", glo.qcad.size());
        }
        const int start = clock();
        pass(queue, nobody_line);
        trace_time(" TIEMPO DE LIQUIDACION TOTAL horaini$ ", start, " RECORDS(SYF:QEMP) ", queue.size());
    }

    void retired_pass() {
        pass(select_retired(run),
             "NORMALCICLOEMPLEADOS NO Existen empleadoS RETIRADOS CON NOVEDADE para hacer la Liquidacion ");
    }

    // The trace has each of them, the report the first few.
    void report_passed_over() {
        for (const PassedOver& employee : passed_over_by_state(run)) {
            const std::string why =
                employee.estado == "R"
                    ? joined("retired on ", date_text(employee.f_retiro),
                             " with no novelty of the period; Liq:CicloxEstado S takes a retired employee only for "
                             "his novelties")
                    : joined("state ", employee.estado, "; Liq:CicloxEstado S takes only those whose state is blank");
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
        por_cola_emp(queue);
        return true;
    }

    void por_cola_emp(const EmployeeQueue& queue) {
        expect_employees(ctx, queue.size());
        trace(" ---------INICIA POR_COLA_EMP RECORDS(SYF:QEMP) ", queue.size());
        QueueTurns turns{ctx, queue, static_cast<std::size_t>(std::max(settings.bloqueemp, 1))};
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
};

}  // namespace

bool cicloempleados(Run& run) { return EmployeeCycle{run}.liquidate(); }

}  // namespace kavro::run
