// Whether an employee is paid in the period at all. One in service is, once he has started. A retired one needs a final
// settlement (LQE) for that very retirement, in the state that the parameter liq:CtrolRet asks for. The same rule
// tells the clearing of earlier results whose results a run deletes, so that it deletes those of exactly the employees
// whom it pays again.
#include "run/cycle.hpp"
#include "run/route.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/salaries.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"

namespace kavro::run {
namespace {

// CONTINUAEMP and VERIFICARLQE, of one employee record in the period's days. It changes nothing: what it finds is the
// continuation's to apply.
class AdmissionRule : public Step {
public:
    AdmissionRule(Run& state, const Standing& employee, std::span<const LqeRow> settlements, Span days, bool traced)
        : Step{state}, employee_{employee}, settlements_{settlements}, days_{days} {
        if (!traced) trace.turn(false);
    }

    Admission decide() {
        trace(" INICIO CONTINUAEMP EMP:Ind_P_Liq ", employee_.ind_p_liq, " EMP:Estado ", employee_.estado,
              " Glo:TipNmn ", glo.tipnmn, " SEGUIR# ", 1, " LOC:LIQCONV ", run.liqconv, " EMP:F_Antiguedad ",
              employee_.f_antiguedad, " GLO:F_Final ", days_.to, " FechaCarge$ ", glo.f_i);
        const bool in_service = employee_.estado.blank();
        const bool not_started = !run.liqconv && employee_.f_antiguedad > days_.to && employee_.ind_p_liq.number() == 0;
        const Day fctrolret = days_.from - settings.limiteretiro;
        const bool long_retired = !in_service && employee_.f_retiro && employee_.f_retiro < fctrolret;
        seguir_ = !not_started && !long_retired;
        if (not_started) {
            because(joined("hired on ", date_text(employee_.f_antiguedad), ", after the period, and never paid"));
        } else if (long_retired) {
            because(joined("retired on ", date_text(employee_.f_retiro), ", more than ", settings.limiteretiro,
                           " days (KEPU:limiteRetiro) before the period"));
        }
        trace(" VALIDE RETIRO SEGUIR# ", seguir_, " EMP:ESTADO ", employee_.estado, " EMP:IND_P_LIQ ",
              employee_.ind_p_liq, " EMP:F_RETIRO ", employee_.f_retiro, " FCTROLRET ", fctrolret, " RETEMPV# ",
              run.retempv);

        if (!run.takes_up(employee_.estado)) {
            seguir_ = false;
            because(run.kind == RunKind::vacations
                        ? joined("state ", employee_.estado, "; a run of kind P pays only those in service")
                        : std::string{"in service; a run of kind D pays only the retired, unless "
                                      "Pask:ManjCambioReg is S"});
        } else if (!in_service && ind_convenio() == 0) {
            verificarlqe();
            // One who retired before the period was paid up to then by the periods before, as a leaver is.
            const bool lately_retired = !(employee_.f_retiro && employee_.f_retiro < days_.from);
            if (!seguir_ && !not_started) {
                found_.unsettled = lately_retired;
                because(joined(employee_.f_retiro ? joined("retired on ", date_text(employee_.f_retiro))
                                                  : joined("state ", employee_.estado),
                               " without a settlement in LQE that liq:CtrolRet ", settings.ctrolret, " takes"));
            }
        } else if (run.kind != RunKind::vacations) {
            // Under an agreement it is the agreement's row that retires, whatever the employee's own state.
            if (!in_service) trace(" RETEMPV# ", run.retempv);
            if (run.retempv) found_.ret = Retirement::settled;
        }
        trace(" FIN CONTINUAEMP SEGUIR# ", seguir_, " Pask:ManjCambioReg ", settings.manjcambioreg, " Glo:TipNmn ",
              glo.tipnmn);

        found_.continues = seguir_;
        if (seguir_ && settings.restinc == "S" && vosk::o_listarst(ctx, "RI", employee_.docto_ident)) {
            found_.restricted = true;
            because("on the restriction list RI, which Liq:RestInc S leaves out");
        }
        return found_;
    }

private:
    void because(std::string why) {
        if (found_.why_not.empty()) found_.why_not = std::move(why);
    }

    void verificarlqe() {
        if (!verlqe_estado("1")) seguir_ = false;
        found_.ret = Retirement::settled;
        found_.settlement_sought = true;
        trace(" verificarlqe liq:CtrolRet ", settings.ctrolret, " SEGUIR# ", seguir_, " Ret# ", found_.ret,
              " LQE:F_Retiro ", found_.settlement.f_retiro);
        apply_retirement_rule();
        trace(" liq:CtrolRet ", settings.ctrolret, " LQE:Estado ", found_.settlement.estado, " LQE:Empleado ",
              found_.settlement.empleado, " LQE:F_Retiro ", found_.settlement.f_retiro, " Ret# ", found_.ret,
              " LOC:LQEESTADO ", lqeestado_);
    }

    // A settlement that one of these rules finds also lifts the limit on how long ago he retired.
    void apply_retirement_rule() {
        const Text<4>& rule = settings.ctrolret;
        const bool retired_in_period = days_.holds(employee_.f_retiro);
        if (rule.is("A")) {
            seguir_ = seguir_ || verlqe_estado("2");
        } else if (rule.is("S")) {
            const bool already_settled = verlqe_estado("2");
            if (!already_settled && retired_in_period && !seguir_) pay_up_to_retirement();
        } else if (rule.is("H", "X")) {
            if (rule.is("X")) seguir_ = seguir_ || verlqe_estado("X");
            if (seguir_ && retired_in_period) pay_up_to_retirement();
        } else if (rule.is("U")) {
            seguir_ = seguir_ || verlqe_estado("1");
        } else if (rule.is("P")) {
            seguir_ = verlqe_estado("1") && found_.settlement.per_pro_acum == joined(glo.ano, glo.mes, glo.prd);
        }
    }

    void pay_up_to_retirement() {
        seguir_ = true;
        found_.ret = Retirement::in_period;
        found_.up_to_retirement = true;
    }

    // Whether the settlement of the employee's retirement is in that state; it becomes the one last looked up.
    bool verlqe_estado(std::string_view state) {
        lqeestado_ = state;
        trace("FILTRADO verificarlqe ", "EMPLEADO ", employee_.empleado, " ESTADO ", state);
        const LqeRow* found = find_row(
            settlements_, [&](const LqeRow& row) { return row.estado == state && row.f_retiro == employee_.f_retiro; });
        found_.settlement = found != nullptr ? *found : LqeRow{};
        if (found != nullptr) found_.cnslqe = found->cns;
        trace(" ENCONTRADOLQE_ESTADO# ", found != nullptr, " GLO:CNSLQE ", found_.cnslqe.value_or(glo.cnslqe),
              " liq:CtrolRet ", settings.ctrolret, " LOC:LQEESTADO ", state, " LOC:PERACUM ",
              found_.settlement.per_pro_acum);
        return found != nullptr;
    }

    const Standing& employee_;
    std::span<const LqeRow> settlements_;
    const Span days_;
    Admission found_;
    bool seguir_ = true;          // the employee is to be liquidated
    std::string_view lqeestado_;  // the state of settlement last searched for
};

class Continuation : public Step {
public:
    using Step::Step;

    void valiemp_(Segment segment) {
        run.lochraini = clock();
        run.alias = false;
        trace("******** VALIDANDO PARA LIQUIDAR EMPLEADO ", emp.empleado, " GLO:TIPOOC ", glo.inddtrv,
              " GLO:IND_DINERO 0");
        trace(" ANTES DEL ALIAS TIPO_NOM ", emp.tipo_nom, " CLASE_NOM ", emp.clase_nom, " Diasperido$ ", tnm.dias_p,
              " RECORDS(GLO:TAB_D) ", glo.tab_d.size());
        alias_(run, segment);
        trace_payroll(" DESPUES DEL ALIAS TIPO_NOM ");

        if (check_and_liquidate(segment)) {
            if (settings.debugtime) {
                trace_time(joined(" finaliza tIEMPO DE LIQUIDACION DE UN EMPLEADO ", emp.empleado, " locHraini$ "),
                           run.lochraini);
            }
            trace(" FINALIZA PROCESO EMPLEADO ", emp.empleado);
            distribuirhsl(run);
        }
        ctx.qalias.clear();
    }

    bool check_and_liquidate(Segment segment) {
        reset_for_employee(ctx);
        // An order's balance counts what the earlier segments took for it, since ACU holds only earlier periods.
        const std::string code{emp.empleado.stored()};
        if (segment == Segment::first) {
            ctx.garnished.clear();
            run.clearing_due = run.delmlq == Clearing::each_employee || run.cleared_at_turn.contains(code);
        }
        glo.e_d = emp.empleado;
        if (settings.cargarape == "S") vosk::o_cargarape(ctx);
        if (settings.cargarine == "S") vosk::o_cargarine(ctx);

        const Admission admission = continuaemp();
        trace(" DESPUES DE CONTINUAEMP EMP:ESTADO ", emp.estado, " SEGUIR# ", admission.continues, " EMP:IND_P_LIQ ",
              emp.ind_p_liq, " EMP:CCOSTO ", emp.ccosto, " EMP:DPTO ", emp.dpto, " EMP:AREA ", emp.area);
        // The route stops one without a salary before it pays him anything.
        const bool salaried = has_salary(run, rows_of<HslRow>(ctx), glo.f_final);
        if (!admission.liquidates() || !salaried) {
            run.not_paid(code, admission.liquidates() ? without_salary : std::string_view{admission.why_not});
        } else {
            // His earlier results go just before his first part that is paid again, and only then.
            if (std::exchange(run.clearing_due, false)) clear_own_results(code);
            run.paid(code);
        }
        if (admission.continues) proceso_(admission);
        return admission.continues;
    }

private:
    // As a re-run clears its employee's: one whom a run of kind P, V or D could only judge as his turn came.
    void clear_own_results(const std::string& code) {
        run.cleared_at_turn.erase(code);
        const Restore alone{run.delmlq, Clearing::each_employee};
        limpiarmlq(run);
    }

    Admission continuaemp() {
        const Admission admission =
            admit(run, Standing::of(emp), rows_of<LqeRow>(ctx), Span{glo.f_inicial, glo.f_final}, Admitting::traced);
        run.ret = admission.ret;
        if (admission.settlement_sought) glo.indret = 1;
        if (admission.up_to_retirement) glo.ctrolret = 1;
        ctx.lqe = admission.settlement;
        if (admission.cnslqe) glo.cnslqe = *admission.cnslqe;
        if (admission.unsettled) {
            ctx.report.note_left_out(emp.empleado.view(), admission.why_not);
            trace_always(" employee ", emp.empleado, " not liquidated: ", admission.why_not);
        }
        count_checked(ctx);
        return admission;
    }

    void proceso_(const Admission& admission) {
        trace(" en proceso_ Liq:RestInc ", settings.restinc, " EMPLEADO ", emp.empleado, " EMP:IND_P_LIQ ",
              emp.ind_p_liq);
        if (settings.restinc == "S") {
            trace(" LOC:RESTRINGIDO ", admission.restricted);
            if (admission.restricted) return;
        }
        trace_payroll(" en proceso_ TIPO_NOM ");
        ruta_liq(run);
        count_liquidated(ctx);
    }

    void trace_payroll(std::string_view label) const {
        trace(label, emp.tipo_nom, " CLASE_NOM ", emp.clase_nom, " TNM:DIAS_P ", tnm.dias_p, " TNM:HRS_DIA ",
              tnm.hrs_dia, " Diasperido$ ", tnm.dias_p, " Glo:TipNmn ", glo.tipnmn, " EMP:IND_P_LIQ ", emp.ind_p_liq,
              " GLO:INDRET ", glo.indret);
    }
};

}  // namespace

Standing Standing::of(const EmpRow& employee) {
    return {std::string{employee.empleado.stored()},
            employee.estado,
            employee.f_retiro,
            employee.f_antiguedad,
            employee.ind_p_liq,
            employee.docto_ident};
}

Standing Standing::read(ResultRow& row) {
    Standing employee{std::string{row.code(0, decltype(EmpRow::empleado)::width)}};
    row.read(1, employee.estado);
    row.read(2, employee.f_retiro);
    row.read(3, employee.f_antiguedad);
    row.read(4, employee.ind_p_liq);
    row.read(5, employee.docto_ident);
    return employee;
}

Admission admit(Run& run, const Standing& employee, std::span<const LqeRow> settlements, Span days,
                Admitting admitting) {
    return AdmissionRule{run, employee, settlements, days, admitting == Admitting::traced}.decide();
}

void valiemp_(Run& run, Segment segment) { Continuation{run}.valiemp_(segment); }

bool check_and_liquidate(Run& run, Segment segment) { return Continuation{run}.check_and_liquidate(segment); }

}  // namespace kavro::run
