// The employee's concepts, in order: each starts from clean registers, passes the filters and goes to its policy.
#include "run/concept_filters.hpp"
#include "run/dispatcher.hpp"
#include "run/route.hpp"
#include "runtime/sql/database.hpp"
#include "shared/rows.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/salaries.hpp"

namespace kavro::run {
namespace {

// The keys of each concept that the run takes from glo.tab_c, in the same order, and the policy that each chose last.
struct QueuedConcepts {
    // The keys are read under the flag that marks a reading as made for the whole run, and Restore
    // puts the flag back on leaving.
    explicit QueuedConcepts(Context& ctx) {
        const Restore for_everyone{ctx.report.reading_for_the_run(), true};
        for (const ConceptRow& row : ctx.glo.tab_c) {
            // n_cpt caps the list: with 5 rows and an n_cpt of 3, the last 2 get no keys and the
            // loop never reaches them.
            if (std::ssize(keys) < ctx.glo.n_cpt) keys.emplace_back(Keys{ctx}.of(row.concepto));
        }
        policies.resize(keys.size());
    }

    std::vector<LoopKeys> keys;
    // Handed by reference to case_, so what is chosen for one employee is still there for the
    // next.
    std::vector<ChosenPolicy> policies;
};

// Made anew for each call of o_cptos. Its members copy the vacation dates, the agreement and the
// trace switch on construction, so these must be settled in glo and settings before then.
class ConceptLoop : public ConceptFilters {
public:
    ConceptLoop(Run& state, Day contract_end) : ConceptFilters{state}, contract_end_{contract_end} {}

    void liquidate_all() {
        glo.valor_a = 0;
        QueuedConcepts& queued = ctx.per_run.get<QueuedConcepts>(ctx);
        // Bounded by the keys and not by tab_c, which may be longer. One position serves the row,
        // its keys and its policy, so the three must keep the same order.
        for (std::size_t position = 0; position < queued.keys.size(); ++position) {
            const LoopKeys& key = queued.keys[position];
            // Taken before the filters, so the time reported for a concept includes them.
            const int start = clock();
            begin_concept(glo.tab_c[position]);
            // In thousandths of the whole list: the third of 8 concepts gives 3 * 1000 / 8 = 375.
            ctx.progress.regcpt = static_cast<int>((position + 1) * 1000 / glo.tab_c.size());
            show_status(ctx, tbc.descripcion);

            // The run's switch is spent on the first concept that has none of its own.
            trace.turn(key.debug || std::exchange(run_switch_, false));
            if (tracing()) trace_start();
            // A concept turned down here may leave tbc and glo changed; begin_concept sets them
            // right for the next one.
            if (admit(key)) liquidate(key, queued.policies[position], start);
        }
        ctx.trace.about_concept({});
    }

private:
    void begin_concept(const ConceptRow& row) {
        // A copy, so that filters and policies can change the row while tab_c stays as it was for
        // the next employee.
        tbc = row;
        ctx.trace.about_concept(row.concepto.view());
        tbc.cantidad = 0;
        empty(tbn);
        empty(ctx.affiliation);
        reset<ResultRegisters>(glo);
        glo.w_ccosto = emp.ccosto;
        // One is the starting value; the filters put 0 for some retired employees and special
        // runs.
        glo.sinn_con_per = 1;
        glo.clase_antg = cnm.clase_antg;

        // Policies leave these changed.
        glo.f_sal_r = f_sal_r_;
        glo.f_reg_r = f_reg_r_;
        // Outside an agreement, a code left by one policy must not reach the next concept.
        if (!by_agreement_) glo.convenio = {};
        // Set again for each concept, so that in an agreement run each one starts from the
        // seniority date in empv.
        if (run.liqconv) emp.f_antiguedad = ctx.empv.f_antiguedad;
    }

    void liquidate(const LoopKeys& key, ChosenPolicy& policy, int start) {
        const Text<4> concepto = tbc.concepto;  // the policy may leave another code in the row
        // Only a contract end that is set replaces the period's end. The loop itself does not put
        // the old date back, so the following concepts work with it too.
        if (contract_end_) glo.f_final = contract_end_;

        if (tracing()) trace_before_policy(key);
        case_(ctx, policy);
        // Depends on its own setting and not on whether the concept is traced.
        if (settings.debugtime) trace_time_taken(start);
        if (tracing()) trace_after_policy(key);
        verqempc(concepto);
    }

    // A calculated benefit of the employee's plan remembers what it came to.
    void verqempc(const Text<4>& concepto) {
        const auto is_calculated = [&](const EmpcRow& row) {
            return row.concepto == concepto && row.calculado.number() == 1;
        };
        // Leaves early for a concept that is not a calculated benefit, which spares the sum and
        // the update.
        if (std::ranges::none_of(ctx.qempc, is_calculated)) return;

        // A concept may have several movements, and all count: 100 and 50 store 150. A total of
        // zero or less stores nothing, so VALORLIQ keeps its earlier value.
        double total = 0;
        for (const MovementRow& movement : glo.qmlq) {
            if (movement.concepto.is(concepto)) total += movement.valor;
        }
        if (total <= 0) return;
        db.execute("UPDATE EMPC SET VALORLIQ = ? WHERE EMPLEADO = ? AND CNSEMPB = ? AND CONCEPTO = ?", total,
                   emp.empleado, glo.hslcnmed, concepto);
        // The update goes straight to the table, so rows of it kept in memory would still show the
        // old VALORLIQ.
        forget_rows<EmpcRow>(ctx);
    }

    void trace_start() const {
        trace(" ------------INICIA CONCEPTO ", tbc.concepto, " EMPLEADO ", emp.empleado, " EMP:ESTADO ", emp.estado,
              " EMP:Ind_P_Liq ", emp.ind_p_liq, " Tbc:Pol_Period ", tbc.pol_period, " GLO:w_Prima_V ", glo.w_prima_v,
              " glo:F_Inicial ", glo.f_inicial, " glo:F_Final ", glo.f_final);
        // Liq:Debug shows what is left of the run's switch: on the very concept that spent it, it
        // already reads as off.
        trace("     VERSION ", glo.cnfopcion, " GLO:N_Nvn ", glo.n_nvn(), " Liq:Debug ", run_switch_, " Debug ",
              tracing());
        trace(" Ret# ", run.ret, " Lqe:Normal ", settings.lqe_normal, " Glo:TipNmn ", glo.tipnmn, " liq:CtrolRet ",
              settings.ctrolret, " EMP:F_ANTIGUEDAD ", emp.f_antiguedad, " EMP:DIVISION ", emp.division,
              " GLO:IND_CONVENIO ", glo.ind_convenio);
        trace_agreement(" EMPLEADO ");
    }

    void trace_before_policy(const LoopKeys& key) const {
        trace("       despues de ValidaCptos Concepto ", tbc.concepto, " LOC:ORIGEN ", key.origen, " Politica ",
              tbc.pol_period, " Empleado ", emp.empleado, " EMP:TIPO_NOM ", emp.tipo_nom, " EMP:CLASE_NOM ",
              emp.clase_nom, " TNM:TIPO ", tnm.tipo_nom, " TNM:Dias_P ", tnm.dias_p, " TNM:Hrs_Dia ", tnm.hrs_dia);
        trace(" PERIODO ", glo.ano, glo.mes, glo.prd, " qALIAS:empleado ", ctx.alias.empleado, " emp:f_vcmt_contr ",
              emp.f_vcmt_contr, " LOC:F_VCMT_CONTR_F ", contract_end_, " GLO:F_SAL_R ", glo.f_sal_r, " GLO:F_REG_R ",
              glo.f_reg_r, " GLO:W_VAC ", glo.w_vac);
        trace(" ANTES DEL CASE_  GLO:F_I Inicio Mes ", glo.f_i, " GLO:F_F ", glo.f_f, " Tbw:Cpto_Asoc ",
              glo.tbw.cpto_asoc);
        trace_agreement(" ANTES DEL CASE_ EMPLEADO ");
    }

    void trace_after_policy(const LoopKeys& key) const {
        // The code shown is the one in the row after the policy, which may differ from the one
        // that the concept started with.
        trace("DESPUES DEL_ CASE Empleado ", emp.empleado, " Concepto ", tbc.concepto, " PERIODO ", glo.ano, glo.mes,
              glo.prd, " qALIAS:empleado ", ctx.alias.empleado, " emp:f_vcmt_contr ", emp.f_vcmt_contr);
        trace("      GLO:w_Vlr_Liq ", glo.w_vlr_liq, " GLO:w_Hrs_Liq ", glo.w_hrs_liq);
        trace("---------Fin Concepto ", tbc.concepto, " LOC:ORIGEN ", key.origen, " Politica ", tbc.pol_period);
    }

    void trace_agreement(std::string_view label) const {
        if (!run.liqconv) return;
        trace(label, emp.empleado, " CONVENIO ", glo.convenio, " EMPV:F_ANTIGUEDAD ", ctx.empv.f_antiguedad,
              " EMPV:F_RETIRO ", ctx.empv.f_retiro, " EMPV:ESTADO ", ctx.empv.estado, " EMPZ:F_ANTIGUEDAD ",
              ctx.empz.f_antiguedad, " EMPZ:F_RETIRO ", ctx.empz.f_retiro, " EMPZ:ESTADO ", ctx.empz.estado,
              " RETEMPV# ", run.retempv);
    }

    void trace_time_taken(int start) const {
        const int end = clock();
        const int spent = time_between(start, end);
        trace_always(" TIEMPO DE LIQUIDACION ", emp.empleado, " CONCEPTO ", tbc.concepto, " POLITICA ", tbc.pol_period,
                     " HraINICPT$ ", time_text(start), " HraFINCPT$ ", time_text(end), " Tiempo = ", spent, " - ",
                     time_text(spent));
    }

    // Blank when no contract end applies, and then glo.f_final is left alone.
    const Day contract_end_;
    const Day f_sal_r_ = glo.f_sal_r;  // the vacation's dates, as the route found them
    const Day f_reg_r_ = glo.f_reg_r;
    const bool by_agreement_ = ind_convenio() != 0;
    // A copy for this employee: spending it leaves settings.debug as it was, so the next
    // employee's first concept without a key of its own is traced too.
    bool run_switch_ = settings.debug;
};

}  // namespace

void o_cptos(Run& run, Day contract_end) { ConceptLoop{run, contract_end}.liquidate_all(); }

}  // namespace kavro::run
