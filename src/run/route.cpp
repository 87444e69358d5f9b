/*
 * Takes one employee through the steps that lead to his concepts being liquidated. follow sets the
 * minimum deduction, the affiliations, the salary and the vacation state, loads the novelties and
 * caps overtime, limits the period and then runs the concept loop. The steps share their results
 * through the context, mainly glo, so their order matters. An employee without a salary leaves the
 * route early, before any novelty is loaded.
 */
#include "run/route.hpp"

#include "run/cycle.hpp"
#include "run/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "shared/vacation.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"
#include "vosk/vacations.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {
namespace {

class Route : public Step {
public:
    using Step::Step;

    void follow() {
        // The route and the policies narrow and replace these for the one employee.
        const MovedPeriod period{ctx};
        // These guards are declared before the first step and last until follow ends, so the early
        // return for a missing salary passes through them too.
        const Restore payroll_type{tnm};
        const Restore calendar{cpr};
        const Restore<ClassVariables> benefits{glo};
        const Restore<AssignmentVariables> assignment{glo};

        vosk::begin_pass(ctx);
        set_minimum_deduction();
        matriculaese(run);
        if (!establish_salary(run)) return;
        establish_vacation();

        // Novelties are loaded and overtime is capped before limit_period can move the end of the
        // period, so both steps work with the dates from before that cut.
        carga_nov(run);
        revisa_tope_extras(run);
        trace_limits(" Despues de Carga_Nov emp:f_vcmt_contr ");
        // Empty unless the contract cut the period. If the contract ends it on the 20th and a
        // retirement then moves it to the 15th, this is the 15th, because the day is read after
        // both checks.
        const Day contract_end = limit_period(run);
        trace_limits(" despues CtrolRet emp:f_vcmt_contr ");

        liquidate_concepts(contract_end);
    }

private:
    void set_minimum_deduction() {
        glo.w_dscto_min = tnm.dscto_min;
        // By default the minimum comes from the payroll type. "E" takes it from the base concept's
        // key Liq:DescMin, but only when tipoperiodo is blank, and otherwise sets it to 0. "M"
        // keeps the payroll type's minimum and also works out what the month leaves free for
        // deductions.
        if (settings.mandescmin.is("E")) {
            glo.w_dscto_min = glo.tipoperiodo.blank() ? keys.of(vsy.cpto_bas).number("Liq:DescMin") : 0;
        } else if (settings.mandescmin.is("M")) {
            buscar_acu(run);
        }
    }

    void establish_vacation() {
        // With "E" the vacation class's values go into glo before o_vacaci runs; otherwise those
        // already in glo stay, and the traced TVA:BAS_PEN_V is blank.
        const bool own_class = vsy.mnj_vacac.is("E");
        const Text<1> class_bas_pen_v = own_class ? apply_vacation_class() : Text<1>{};

        trace(" ANTES O_VACACI EMPLEADO ", emp.empleado, " Glo:TipNmn ", glo.tipnmn, " EMP:IND_P_LIQ ", emp.ind_p_liq,
              " GLO:IND_DINERO ", glo.ind_dinero);
        vosk::o_vacaci(ctx);
        tell_reversed_vacations();
        trace(" DESPUES DE O_VACACI EMPLEADO ", emp.empleado, " GLO:W_VAC ", glo.w_vac, " GLO:F_SAL_R ", glo.f_sal_r,
              " GLO:F_REG_R ", glo.f_reg_r, " TIPO_NOM ", emp.tipo_nom, " CLASE_NOM ", emp.clase_nom, " LOC:CLASEDNH ",
              own_class ? emp.clase_vac : glo.clase_nom, " EMP:CLASE_VAC ", emp.clase_vac, " VSY:MNJ_VACAC ",
              vsy.mnj_vacac, " GLO:BAS_PEN_V ", glo.bas_pen_v, " TVA:BAS_PEN_V ", class_bas_pen_v, " RECORDS(GLOQVAC) ",
              ctx.gloqvac.size(), " GLO:IND_DINERO ", glo.ind_dinero);
    }

    // One that the run reads, pending or leaving or back within the period, whose return comes before its departure:
    // no day of it is paid as vacation.
    void tell_reversed_vacations() {
        // This is the period before limit_period shortens it. A departure on the 20th with a
        // return on the 10th is reported, while equal dates are not, nor is a row that lacks
        // either date.
        const Span period{glo.f_inicial, glo.f_final};
        const auto reversed = [&](const VacRow& row) {
            return row.f_sal_r && row.f_reg_r && row.f_reg_r < row.f_sal_r
                && (row.estado == "1" || period.holds(row.f_sal_r) || period.holds(row.f_reg_r));
        };
        if (std::ranges::none_of(rows_of<VacRow>(ctx), reversed)) return;
        tell_slip_of_employee(ctx,
                              "a vacation (VAC) whose return (F_REG_R) comes before its departure (F_SAL_R), so "
                              "no day of it is paid as vacation; correct the dates");
    }

    // The employee's vacation class replaces the payroll class's benefits and calendar. Gives its BAS_PEN_V.
    Text<1> apply_vacation_class() {
        const TvaRow* found =
            find_row(all_rows<TvaRow>(ctx), [&](const TvaRow& row) { return row.clase == emp.clase_vac; });
        // A class that is not found gives an empty row, so the payroll class's benefits are still
        // overwritten, with empty values.
        const TvaRow tva = found != nullptr ? *found : TvaRow{};
        // "S" keeps the payroll class's BAS_PEN_V while the other benefits are still replaced. The
        // value returned is the vacation class's in either case.
        if (settings.origbaspen != "S") glo.bas_pen_v = tva.bas_pen_v;
        glo.dias_vac = tva.dias_vac;
        glo.prim_vac = tva.prim_vac;
        glo.tp_prim = tva.tp_prim;
        cargartab_d(run, emp.clase_vac);
        return tva.bas_pen_v;
    }

    void liquidate_concepts(Day contract_end) {
        // Arguments are evaluated before a call, so without this test paid_rows could read the
        // history even when nothing is traced.
        if (tracing()) {
            trace(" inicia O_CPTOS DEL EMPLEADO ", emp.empleado, " EMP:IND_P_LIQ ", emp.ind_p_liq,
                  " RECORDS(GLO:QACU) ", paid_rows(), " RECORDS(MEM:QLAPE) ", rows_of<ApeRow>(ctx).size(),
                  " RECORDS(MEM:QLINE) ", rows_of<IneRow>(ctx).size());
        }
        o_cptos(run, contract_end);
        trace(" FINALIZO O_CPTOS DEL EMPLEADO ", emp.empleado);
        if (settings.debugtime) {
            trace_time(
                joined(" TIEMPO DE LIQUIDACION EMPLEADO ", emp.empleado, " CONCEPTO ", tbc.concepto, " locHraini$ "),
                run.lochraini, " RECORDS(GLO:QACU) ", paid_rows());
        }
    }

    // Only a trace has the paid history read here; otherwise the first total that needs it reads it.
    std::size_t paid_rows() const {
        // A 0 in the trace may only mean that CargaAcu is not "S", not that the employee has no
        // paid history.
        return settings.cargaacu.is("S") ? vosk::paid_history(ctx, emp.empleado).size() : 0;
    }

    // Called on both sides of limit_period, so that comparing the two lines shows whether
    // GLO:F_FINAL moved.
    void trace_limits(std::string_view label) const {
        trace(label, emp.f_vcmt_contr, " EMP:IND_P_LIQ ", emp.ind_p_liq, " GLO:F_INICIAL ", glo.f_inicial,
              " GLO:F_FINAL ", glo.f_final, " liq:CtlVcmtCtr ", settings.ctlvcmtctr, " GLO:N_NVN ", glo.n_nvn(),
              " liq:CargaAcu ", settings.cargaacu);
    }
};

}  // namespace

// The Route object lasts for this one call, so it keeps nothing of its own from one employee to
// the next.
void ruta_liq(Run& run) { Route{run}.follow(); }

}  // namespace kavro::run
