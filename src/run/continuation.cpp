// Whether an employee is paid in the period at all. One in service is, once he has started. A retired one needs a final
// settlement (LQE) for that very retirement, in the state that the parameter liq:CtrolRet asks for.
#include "run/cycle.hpp"
#include "run/route.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"

namespace kavro::run {
namespace {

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
        if (segment == Segment::first) ctx.garnished.clear();
        glo.e_d = emp.empleado;
        const bool clears = run.delmlq == Clearing::each_employee && segment == Segment::first;
        if (clears && run.takes_up(emp.estado)) limpiarmlq(run);
        if (settings.cargarape == "S") vosk::o_cargarape(ctx);
        if (settings.cargarine == "S") vosk::o_cargarine(ctx);

        continuaemp();
        trace(" DESPUES DE CONTINUAEMP EMP:ESTADO ", emp.estado, " SEGUIR# ", seguir_, " EMP:IND_P_LIQ ", emp.ind_p_liq,
              " EMP:CCOSTO ", emp.ccosto, " EMP:DPTO ", emp.dpto, " EMP:AREA ", emp.area);
        if (seguir_) proceso_();
        return seguir_;
    }

private:
    void continuaemp() {
        trace(" INICIO CONTINUAEMP EMP:Ind_P_Liq ", emp.ind_p_liq, " EMP:Estado ", emp.estado, " Glo:TipNmn ",
              glo.tipnmn, " SEGUIR# ", seguir_, " LOC:LIQCONV ", run.liqconv, " EMP:F_Antiguedad ", emp.f_antiguedad,
              " GLO:F_Final ", glo.f_final, " FechaCarge$ ", glo.f_i);
        const bool in_service = emp.estado.blank();
        const bool not_started = !run.liqconv && emp.f_antiguedad > glo.f_final && emp.ind_p_liq.number() == 0;
        const Day fctrolret = glo.f_inicial - settings.limiteretiro;
        const bool long_retired = !in_service && emp.f_retiro && emp.f_retiro < fctrolret;
        seguir_ = !not_started && !long_retired;
        trace(" VALIDE RETIRO SEGUIR# ", seguir_, " EMP:ESTADO ", emp.estado, " EMP:IND_P_LIQ ", emp.ind_p_liq,
              " EMP:F_RETIRO ", emp.f_retiro, " FCTROLRET ", fctrolret, " RETEMPV# ", run.retempv);

        run.ret = Retirement::none;
        if (!run.takes_up(emp.estado)) {
            seguir_ = false;
        } else if (!in_service && ind_convenio() == 0) {
            verificarlqe();
            if (!seguir_ && !not_started && !(emp.f_retiro && emp.f_retiro < glo.f_inicial))
                report_unsettled_retirement();
        } else if (run.kind != RunKind::vacations) {
            // Under an agreement it is the agreement's row that retires, whatever the employee's own state.
            if (!in_service) trace(" RETEMPV# ", run.retempv);
            if (run.retempv) run.ret = Retirement::settled;
        }
        trace(" FIN CONTINUAEMP SEGUIR# ", seguir_, " Pask:ManjCambioReg ", settings.manjcambioreg, " Glo:TipNmn ",
              glo.tipnmn);
        count_checked(ctx);
    }

    void verificarlqe() {
        if (!verlqe_estado("1")) seguir_ = false;
        run.ret = Retirement::settled;
        glo.indret = 1;
        trace(" verificarlqe liq:CtrolRet ", settings.ctrolret, " SEGUIR# ", seguir_, " Ret# ", run.ret,
              " LQE:F_Retiro ", ctx.lqe.f_retiro);
        apply_retirement_rule();
        trace(" liq:CtrolRet ", settings.ctrolret, " LQE:Estado ", ctx.lqe.estado, " LQE:Empleado ", ctx.lqe.empleado,
              " LQE:F_Retiro ", ctx.lqe.f_retiro, " Ret# ", run.ret, " LOC:LQEESTADO ", lqeestado_);
    }

    // One who retires in the period, or later, or on no day, and has no settlement that the rule takes. One who retired
    // before the period was paid up to then by the periods before, as a leaver is.
    void report_unsettled_retirement() {
        const std::string state =
            emp.f_retiro ? joined("retired on ", date_text(emp.f_retiro)) : joined("state ", emp.estado);
        const std::string why =
            joined(state, " without a settlement in LQE that liq:CtrolRet ", settings.ctrolret, " takes");
        ctx.report.note_left_out(emp.empleado.view(), why);
        trace_always(" employee ", emp.empleado, " not liquidated: ", why);
    }

    // A settlement that one of these rules finds also lifts the limit on how long ago he retired.
    void apply_retirement_rule() {
        const Text<4>& rule = settings.ctrolret;
        const bool retired_in_period = Span{glo.f_inicial, glo.f_final}.holds(emp.f_retiro);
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
            seguir_ = verlqe_estado("1") && ctx.lqe.per_pro_acum == joined(glo.ano, glo.mes, glo.prd);
        }
    }

    void pay_up_to_retirement() {
        seguir_ = true;
        run.ret = Retirement::in_period;
        glo.ctrolret = 1;
    }

    // Makes the settlement of the employee's retirement current, if it is in that state.
    bool verlqe_estado(std::string_view state) {
        lqeestado_ = state;
        trace("FILTRADO verificarlqe ", "EMPLEADO ", emp.empleado, " ESTADO ", state);
        const LqeRow* found = find_row(rows_of<LqeRow>(ctx), [&](const LqeRow& row) {
            return row.estado == state && row.f_retiro == emp.f_retiro;
        });
        ctx.lqe = found != nullptr ? *found : LqeRow{};
        if (found != nullptr) glo.cnslqe = found->cns;
        trace(" ENCONTRADOLQE_ESTADO# ", found != nullptr, " GLO:CNSLQE ", glo.cnslqe, " liq:CtrolRet ",
              settings.ctrolret, " LOC:LQEESTADO ", state, " LOC:PERACUM ", ctx.lqe.per_pro_acum);
        return found != nullptr;
    }

    void proceso_() {
        trace(" en proceso_ Liq:RestInc ", settings.restinc, " EMPLEADO ", emp.empleado, " EMP:IND_P_LIQ ",
              emp.ind_p_liq);
        if (settings.restinc == "S") {
            const bool restringido = vosk::o_listarst(ctx, "RI", emp.docto_ident);
            trace(" LOC:RESTRINGIDO ", restringido);
            if (restringido) return;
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

    bool seguir_ = true;          // the employee is to be liquidated
    std::string_view lqeestado_;  // the state of settlement last searched for
};

}  // namespace

void valiemp_(Run& run, Segment segment) { Continuation{run}.valiemp_(segment); }

bool check_and_liquidate(Run& run, Segment segment) { return Continuation{run}.check_and_liquidate(segment); }

}  // namespace kavro::run
