// The run from its first line to its last: prepare, liquidate the selection once or twice, close.
#include "run/driver.hpp"

#include "run/cycle.hpp"
#include "run/payroll_rows.hpp"
#include "shared/dialogs.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"

namespace kavro::run {
namespace {

// Settles the period in glo and hands it to the run, loads the caches, then goes through the
// cycles. The steps share run and glo, so each builds on what the one before left there.
class Driver : public Step {
public:
    using Step::Step;

    void drive() {
        settings.publish(glo);
        // VERIFICA_ENVIOS puts a question, so neither a re-run nor a web host goes through it.
        if (!run.selection.rerun && !is_web_host(ctx)) verifica_envios(run);
        establish_period();
        load_caches(run);
        // When a cycle ends the run, the final status is left out but the closing trace is still
        // written.
        if (liquidate_cycles()) show_status(ctx, " Fin del Proceso ");
        trace_return(ctx, trace);
    }

private:
    void establish_period() {
        PayrollRows{ctx, glo}.position(ctx);
        trace(" --INICIANDO PROCESO GLO:F_iNICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final, " CPR:f_INI ",
              cpr.f_ini, " CPR:F_FIN ", cpr.f_fin, " Glo:TipNmn ", glo.tipnmn, " PERIODO CPR ", cpr.ano, cpr.mes,
              cpr.periodo, " PERIODO VENTANA ", glo.ano, glo.mes, glo.prd);

        vosk::o_prdact(ctx);
        // An advance starts from glo.f_i; the change is made before run.period is taken from glo
        // below.
        if (run.is_advance()) glo.f_inicial = glo.f_i;
        trace(" PERIODO CPR ", cpr.ano, cpr.mes, cpr.periodo, " PERIODO VENTANA ", glo.ano, glo.mes, glo.prd,
              " GLO:F_FINAL ", glo.f_final, " CPR:f_INI ", cpr.f_ini, " CPR:F_FIN ", cpr.f_fin, " Glo:TipNmn ",
              glo.tipnmn, " CPR:TIPOPERIODO ", cpr.tipoperiodo, " GLO:TIPOPERIODO ", glo.tipoperiodo);
        trace(" glo:f_i ", glo.f_i, " GLO:F_F ", glo.f_f);

        // True just for a run of reported values for which o_conper answers false; for the other
        // kinds o_conper is not called at all.
        run.conper = run.kind == RunKind::reported_values && !vosk::o_conper(ctx, settings.n_con_per);
        glo.ffintem = glo.f_final;
        glo.tipoperiodo = cpr.tipoperiodo;
        // Comes after the lines that adjust glo, so that whatever it takes from there is already
        // settled.
        run.period = glo;
        run.filters.filtroemp = arma_filtroemp(run).shown();
        trace(" GLO:F_INICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final, " CPR:TIPOPERIODO ", cpr.tipoperiodo,
              " GLO:TIPOPERIODO ", glo.tipoperiodo, " CNM:Bas_Pen_V ", cnm.bas_pen_v, " GLO:Bas_Pen_V ", glo.bas_pen_v,
              " loc:conper ", run.conper);
    }

    // False when a cycle has ended the run.
    bool liquidate_cycles() {
        // A re-run has only one employee to average over.
        const Text<4> promartimet = run.selection.rerun ? Text<4>{"N"} : settings.promartimet;
        // Must be empty before the first cycle: whatever the queue holds afterwards is what calls
        // for a second one.
        ctx.qproma.clear();
        trace(" Loc:PromARTIMET ", promartimet);
        ctx.prfclase_timp = ctx.prf.clase_timp;
        trace(" PRFClase_TImp ", ctx.prfclase_timp, " PRF:Clase_TImp ", ctx.prf.clase_timp);
        trace_time(" ANTES DE CARGAR EMPLEADOS Glo:HraIni ", ctx.progress.hraini, " Liq:MnjPromarit ", promartimet);

        watch_set_up(run);
        // A false here also skips the reports and the averaging below, which look back on a
        // finished first cycle.
        if (!cicloempleados(run)) return false;
        report_earlier_periods(run);
        report_set_up(run);
        if (promartimet.is("S")) manejopromarit(run);
        // With nothing queued one cycle is enough. A re-run skips MANEJOPROMARIT, as promartimet
        // is N there.
        if (ctx.qproma.empty()) return true;

        show_status(ctx, " Segundo Ciclo ............... ");
        // The second cycle takes the same selection again, and its answer becomes that of the run;
        // the set-up reports are not repeated.
        return cicloempleados(run);
    }
};

}  // namespace

void start_run(Context& ctx) {
    // Reset first, since the start time set next would otherwise be wiped with the rest. The
    // cycles later trace that time, so start_run goes before drive.
    ctx.progress = Progress{};
    ctx.progress.hraini = ctx.host.time_of_day();
    show_stage(ctx, "Inicio Liquidacion");
    ctx.trace.write(
        {" ********INICIA LIQUIDACION Glo:HraIni ", time_text(ctx.progress.hraini), " Desde el APP - KAVRO"});
    report_unusable_counts(ctx);
}

void drive(Context& ctx, const Selection& selection, SelectionFilters& filters) {
    // The system record holds the payroll's configuration: without it every concept would go by blank settings.
    if (all_rows<VsyRow>(ctx).empty()) stop_box("VSY has no system record; add it");
    Run run{ctx, selection, filters};
    Driver{run}.drive();
}

}  // namespace kavro::run
