// The employee's novelties of the period (NVN), less those that this run must not liquidate, become glo.tab_n.
#include "run/cycle.hpp"
#include "run/keys.hpp"
#include "run/route.hpp"
#include "runtime/sql/database.hpp"
#include "shared/paid_apart.hpp"
#include "shared/rows.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/system_record.hpp"

KAVRO_KEYS_READ_HERE(the_run);

namespace kavro::run {
namespace {

NoveltyRow novelty_row(const NvnRow& nvn) {
    return {.concepto = nvn.concepto,
            .horas = nvn.horas,
            .valor = nvn.valor,
            .operacion = nvn.operacion,
            .ccosto = nvn.ccosto,
            .n_prestamo = nvn.n_prestamo,
            .cuota_p = nvn.cuota_p,
            .f_p_liq = nvn.f_p_liq,
            .f_novedad = nvn.f_novedad,
            .cpto_asoc = nvn.cpto_asoc,
            .labor = nvn.labor,
            .turno = nvn.turno,
            .area = nvn.area,
            .dpto = nvn.dpto,
            .oficio = nvn.oficio,
            .grupo = nvn.grupo,
            .subgrupo = nvn.subgrupo,
            .ubicacion = nvn.ubicacion,
            .nivel = nvn.nivel,
            .suc_cia = nvn.suc_cia,
            .seccion = nvn.seccion,
            .division = nvn.division,
            .subdivision = nvn.subdivision,
            .proyecto = nvn.proyecto,
            .fechamoneda = nvn.fechamoneda,
            .tasa = nvn.tasa,
            .producto = nvn.producto,
            .rel_laboral = nvn.rel_laboral,
            .rel_sindical = nvn.rel_sindical,
            .convenio = nvn.convenio,
            .cptconvenio = nvn.cptconvenio,
            .base = nvn.base,
            .fecha_inicio = nvn.fecha_inicio,
            .fecha_final = nvn.fecha_final,
            .porc_f_solidaridad = nvn.porc_f_solidaridad,
            .porc_f_subsistencia = nvn.porc_f_subsistencia,
            .porcentaje = nvn.porcentaje,
            .sal_int = nvn.sal_int,
            .tipo_incapacidad = nvn.tipo_incapacidad,
            .valor_f_solidaridad = nvn.valor_f_solidaridad,
            .valor_f_subsistencia = nvn.valor_f_subsistencia,
            .cantidad = nvn.cantidad,
            .dias = nvn.dias,
            .cnsnvn = nvn.cnsnvn};
}

// Written out rather than put together, since it serves every employee.
constexpr std::string_view of_employee_and_period =
    "WHERE EMPLEADO = ? AND TIPO_NOM = ? AND CLASE_NOM = ? AND ANO = ? AND MES = ? AND PERIODO = ?"
    " AND TEXT_OF(OPERACION) <> '5'";

class NoveltyLoader : public Step {
public:
    using Step::Step;

    void load() {
        if (writes_back()) inicializanvn();
        trace(" FILTRADO NVN ", of_employee_and_period);
        trace(" LOC:ENVIOLQE ", settings.enviolqe, " LOC:ENVIOPRO ", settings.enviopro, " Nvn:CtrlEnvioLQE ",
              settings.ctrlenviolqe);

        std::vector<NvnRow> reported = read_novelties();
        glo.tab_n.reserve(reported.size());
        NoveltySubtraction subtraction{run};
        for (NvnRow* each : in_loading_order(reported)) {
            NvnRow& nvn = *each;
            if (!is_known_concept(ctx, nvn.concepto)) tell_unknown_concept(nvn);
            if (!is_for_this_run(nvn)) continue;
            const double reported_hours = nvn.horas;
            if (subtraction.restar_(nvn, is_rotating_shift(nvn)) && writes_back()) {
                store_reduced(nvn, reported_hours);
                trace(" MODIFICANDO NVN HORAS ", nvn.horas, " NVN:CANTIDAD ", nvn.cantidad);
            }
            add(nvn);
        }
    }

private:
    bool writes_back() const { return settings.afectanvn.is("S"); }

    // By concept, cost centre and key. Sorting rows as wide as these costs the database more than finding them, and
    // moving them costs more than comparing them, so what is sorted is where they are.
    static std::vector<NvnRow*> in_loading_order(std::vector<NvnRow>& rows) {
        std::vector<NvnRow*> order;
        order.reserve(rows.size());
        for (NvnRow& row : rows) order.push_back(&row);
        std::ranges::sort(order, {},
                          [](const NvnRow* nvn) { return std::tie(nvn->concepto, nvn->ccosto, nvn->cnsnvn); });
        return order;
    }

    // Those of the queue's employees are read a block at a time, unless the run writes the hours back as it goes.
    // The block brings the paid-apart ones too, which the withholding then finds in memory.
    std::vector<NvnRow> read_novelties() {
        const auto read_block = [this](std::span<const std::string> employees, Novelties& novelties,
                                       RowBudget& budget) { return read_novelties_of(employees, novelties, budget); };
        if (!writes_back() && in_queue_period(ctx)) {
            if (auto block = from_block<NvnRow, PeriodNovelties>(ctx, emp.empleado, read_block)) {
                keep_paid_apart(ctx, emp.empleado, std::move(block->paid_apart));
                return std::move(block->to_load);
            }
        }
        paid_apart_unknown(ctx);
        return db.select<NvnRow>(of_employee_and_period, emp.empleado, glo.tipo_nom, glo.clase_nom, glo.ano, glo.mes,
                                 glo.prd);
    }

    // An employee's novelties of the period: those that the run may load, and those paid apart.
    struct PeriodNovelties {
        std::vector<NvnRow> to_load;
        std::vector<NvnRow> paid_apart;

        // A block's employees most often have as many novelties as the one before, which is room made once.
        std::size_t size() const { return to_load.size(); }
        void reserve(std::size_t rows) { to_load.reserve(rows); }
    };
    using Novelties = PartsByEmployee<PeriodNovelties>;

    bool read_novelties_of(std::span<const std::string> employees, Novelties& novelties, RowBudget& budget) {
        SqlValues values;
        const std::string clauses = "WHERE EMPLEADO IN " + list_of(employees, values)
                                  + " AND TIPO_NOM = ? AND CLASE_NOM = ? AND ANO = ? AND MES = ? AND PERIODO = ?";
        values.insert(values.end(), {glo.tipo_nom, glo.clase_nom, glo.ano, glo.mes, glo.prd});
        BlockRows owned{novelties, budget};
        db.each<NvnRow>(clauses, values, [&](NvnRow& nvn) {
            PeriodNovelties* owner = owned.part_of(nvn.empleado.stored());
            if (owner == nullptr) return;
            auto& part = nvn.operacion == novelty_operation::already_paid ? owner->paid_apart : owner->to_load;
            part.push_back(std::move(nvn));
        });
        return owned.all_owned();
    }

    // An earlier run kept the reported hours in CANTIDAD when it reduced them.
    void inicializanvn() {
        const Sql statement = "UPDATE NVN SET HORAS = CANTIDAD WHERE NVN.CANTIDAD > 0"
                            & of_employee("NVN", emp.empleado) & novelties_to_pay(glo);
        execute(statement);
        trace(" INICIALIZANVN FILTRADO UPDATE NVN ", run.filters.filtradootro);
    }

    void store_reduced(NvnRow& nvn, double reported_hours) {
        nvn.cantidad = reported_hours;
        db.execute("UPDATE NVN SET HORAS = ?, CANTIDAD = ? WHERE CNSNVN = ?", nvn.horas, nvn.cantidad, nvn.cnsnvn);
        if (settings.f_liqnvn == "S") db.execute("UPDATE NVN SET F_P_LIQ = F_NOVEDAD WHERE CNSNVN = ?", nvn.cnsnvn);
    }

    bool is_for_this_run(NvnRow& nvn) {
        if (is_from_excluded_module(nvn)) {
            if (nvn.envio.blank()) tell_blank_module(nvn);
            return false;
        }
        trace(" NVN:EMPLEADO ", nvn.empleado, " NVN:CONCEPTO ", nvn.concepto, " NVN:F_P_Liq ", nvn.f_p_liq,
              " NVN:HORAS ", nvn.horas, " NVN:VALOR ", nvn.valor, " NVN:ENVIO ", nvn.envio, " VSY:ENVIO_VIN ",
              vsy.envio_vin, " NVN:CONVENIO ", nvn.convenio, " CPR:TIPOPERIODO ", cpr.tipoperiodo, " GLO:CONVENIO ",
              glo.convenio, " NVN:CNSEMPZ ", nvn.cnsempz, " EMPZ:CNSEMPZ ", ctx.empz.cnsempz, " NvnSinCnv ",
              is_for_any_agreement(nvn), " LOC:LIQCONV ", run.liqconv);
        if (run.liqconv && !is_for_any_agreement(nvn) && !is_for_this_agreement(nvn)) return false;
        if (!controlfecha(nvn)) return false;
        if (settings.ctlantg == "S" && !run.liqconv && nvn.f_p_liq < emp.f_antiguedad) return false;
        if (!passes_retirement(nvn)) return false;

        if (run.kind == RunKind::additional && settings.sololqd == "S" && !is_from_settlement(nvn)) {
            trace(" EMPLEADO ", emp.empleado, " Novedad cicliada por que no es de definitva");
            return false;
        }
        return true;
    }

    // Mind that a blank module equals a parameter that is not set, so a novelty needs its ENVIO to be paid.
    bool is_from_excluded_module(const NvnRow& nvn) const {
        if (nvn.envio.is(vsy.envio_vacac) && !keys.of(nvn.concepto).text<4>("Vux:CptoPrimVac").is("S")) return true;
        return nvn.envio.is(settings.enviolqe, settings.enviopro);
    }

    // Its policy is no concept's, so the novelty is paid by none.
    void tell_unknown_concept(const NvnRow& nvn) {
        const std::string text = joined("novelties of the period name concept ", trimmed(nvn.concepto.view()),
                                        ", which CPT lacks, and are not paid; correct CONCEPTO in NVN");
        ctx.report.note(Undone::set_up_slip, emp.empleado.view(), {}, text);
        trace_always(" set-up: ", text);
    }

    // Most often a novelty keyed in by hand, which no module sent.
    void tell_blank_module(const NvnRow& nvn) {
        const std::string text =
            "a novelty with a blank ENVIO, which equals a module that is not set (Lqe:EnvioDistr, DEST:EnvioProc or "
            "VSY.ENVIO_VACAC), so it is left out; give ENVIO its module's code, or set those three";
        ctx.report.note(Undone::set_up_slip, emp.empleado.view(), nvn.concepto.view(), text);
        trace_always(" set-up: concept ", nvn.concepto, ": ", text);
    }

    bool is_for_any_agreement(const NvnRow& nvn) const {
        return run.liqconv && cpr.tipoperiodo != "D" && keys.of(nvn.concepto).text<4>("NvnSinCnv").is("S");
    }

    bool is_for_this_agreement(const NvnRow& nvn) const {
        return nvn.convenio.is(glo.convenio) && nvn.cnsempz == ctx.empz.cnsempz;
    }

    bool is_rotating_shift(const NvnRow& nvn) const {
        return settings.rotadias.is("D") && nvn.envio.is(vsy.envio_turno);
    }

    bool is_from_settlement(const NvnRow& nvn) const { return nvn.envio == vsy.envio_vin; }

    bool controlfecha(NvnRow& nvn) const {
        if (settings.f_liqnvn == "S") nvn.f_p_liq = nvn.f_novedad;
        const bool pasar =
            !settings.ctlfnvn.is("S") || is_rotating_shift(nvn) || Span{glo.f_inicial, glo.f_final}.holds(nvn.f_p_liq);
        trace(" CONTROL FECHA NVN:ENVIO ", nvn.envio, " VSY:ENVIO_TURNO ", vsy.envio_turno, " Wabro:RotaDias ",
              settings.rotadias, " liq:CtlFNvn ", settings.ctlfnvn, " NVN:F_P_Liq ", nvn.f_p_liq, " GLO:F_INICIAL ",
              glo.f_inicial, " GLO:F_FINAL ", glo.f_final);
        trace(" CONTROL FECHA pasar# ", pasar);
        return pasar;
    }

    bool passes_retirement(NvnRow& nvn) {
        if (run.ret == Retirement::none) return true;
        if (run.ret == Retirement::settled && !is_part_of_settlement(nvn)) return false;
        if (run.ret == Retirement::in_period && !settings.pays_up_to_retirement()) return false;
        return !settings.ctrlenviolqe.is("S") || is_from_settlement(nvn);
    }

    // The settlement has already taken in whatever else was reported, so paying that again would pay it twice.
    bool is_part_of_settlement(NvnRow& nvn) {
        if (settings.sololqd != "S" || nvn.remision.is(settings.remision)) return true;
        if (is_from_settlement(nvn)) return run.liqconv || validalqd(nvn) || left_out_of_settlement(nvn);

        if (writes_back()) store_reduced(nvn, std::exchange(nvn.horas, 0));
        return false;
    }

    // Whether the settlement of this retirement has a line for the novelty.
    bool validalqd(const NvnRow& nvn) const {
        trace("FILTRADO ", "LQD EMPLEADO ", emp.empleado, " CONCEPTO ", nvn.concepto, " N_PRESTAMO ", nvn.n_prestamo);
        return std::ranges::any_of(rows_of<LqdRow>(ctx), [&](const LqdRow& line) {
            return line.concepto == nvn.concepto && line.n_prestamo == nvn.n_prestamo && line.f_retiro == emp.f_retiro;
        });
    }

    // A settlement's novelty that its settlement does not list is not paid, and the company is told: the settlement's
    // lines (LQD) are what the run holds its novelties against. Always false.
    bool left_out_of_settlement(const NvnRow& nvn) const {
        const std::string loan = nvn.n_prestamo.blank() ? "" : joined(" prestamo ", nvn.n_prestamo);
        const std::string text =
            joined(" Novedad de liquidacion definitiva no liquidada: LQD no tiene linea del concepto ", nvn.concepto,
                   loan, " para el retiro del ", emp.f_retiro);
        trace_always(text);
        ctx.report.note(Undone::settlement_novelty, emp.empleado.view(), nvn.concepto.view(), text);
        return false;
    }

    void add(const NvnRow& nvn) {
        NoveltyRow& row = glo.tab_n.emplace_back(novelty_row(nvn));
        row.altoriesgopension = emp.altoriesgopension;
        // Field work goes by plot, which then takes the place of the loan number.
        if (keys.of(nvn.concepto).text<5>("LIQ:SUERTE") == "S") row.n_prestamo = nvn.suerte;
        trace(" GRABAR NOVEDAD EN GLO:Tab_N TBN:Concepto ", row.concepto, " TBN:CCosto ", row.ccosto, " TBN:Horas ",
              row.horas, " TBN:Valor ", row.valor, " TBN:F_P_Liq ", row.f_p_liq, " TBN:F_Novedad ", row.f_novedad,
              " TBN:TURNO ", row.turno, " TBN:CONVENIO ", row.convenio, " NVN:CONVENIO ", nvn.convenio);
    }
};

}  // namespace

void carga_nov(Run& run) { NoveltyLoader{run}.load(); }

}  // namespace kavro::run
