#include "vosk/storing.hpp"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/failure.hpp"
#include "runtime/number.hpp"
#include "runtime/pictures.hpp"
#include "runtime/sql/database.hpp"
#include "shared/blocks.hpp"
#include "shared/tables/agreements.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/logs.hpp"
#include "shared/tables/movements.hpp"
#include "shared/tables/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::vosk {
namespace {

constexpr std::string_view pending = "1";

// The pass of the route that is under way: whose it is, and what it has stored.
struct Pass {
    bool is_of(std::string_view employee_code, const PeriodKey& key) const {
        return begun && employee == employee_code && same_period(period, key);
    }

    bool begun = false;
    Text<20> employee;
    PeriodKey period;
    std::vector<PassMovement> movements;
};

Pass& current_pass(Context& ctx) { return ctx.per_run.get<Pass>(ctx); }

// What the run has stored during the turn under way, for each employee and period, and whether MLQ holds nothing else
// for them. For what was stored in earlier turns, MLQ answers.
struct KnownPeriod {
    bool complete = false;
    std::vector<StoredMovement> movements;
};

// One employee's period.
struct EmployeePeriod {
    bool operator==(const EmployeePeriod& other) const {
        return employee == other.employee && same_period(period, other.period);
    }

    Text<20> employee;
    PeriodKey period;
};

// By the employee alone: the few periods of one employee that the run stores to may share a bucket.
struct EmployeePeriodHash {
    std::size_t operator()(const EmployeePeriod& key) const {
        return std::hash<std::string_view>{}(key.employee.view());
    }
};

struct RunMovements {
    std::unordered_map<EmployeePeriod, KnownPeriod, EmployeePeriodHash> by_period;
    std::vector<EmployeePeriod> this_turn;  // the periods above
    // Stored to in an earlier turn that was not their employee's.
    std::unordered_set<EmployeePeriod, EmployeePeriodHash> unknown;
    int clean_queue = -1;  // whose employees had no movement in its period before the run

    // The one stored to last, which most often is stored to next.
    KnownPeriod* last = nullptr;
    std::size_t last_count = 0;  // of the movements of the one added last, which the next most likely has as many of
    Text<20> last_employee;
    PeriodKey last_period;
};

RunMovements& run_movements(Context& ctx) { return ctx.per_run.get<RunMovements>(ctx); }

EmployeePeriod period_key(std::string_view employee, const PeriodKey& period) {
    return {employee, {period.tipo_nom, period.clase_nom, period.ano, period.mes, period.prd}};
}

// Whether MLQ held none of the employee's movements of the period when his turn began: it is his turn in a queue
// that had none in its period, and he was not paid as another's alias in an earlier turn. In a queue where somebody
// comes up twice, his earlier turn's movements are in MLQ: there MLQ answers for everybody.
bool had_none(Context& ctx, const RunMovements& known, std::string_view employee, const PeriodKey& period,
              const EmployeePeriod& key) {
    const auto& queue = ctx.per_run.get<cached::QueueInBlocks>(ctx);
    return known.clean_queue == queue.number && !queue.repeats && is_turn_of(ctx, employee)
        && same_period(period, queue.period) && !known.unknown.contains(key);
}

KnownPeriod& known_period(Context& ctx, std::string_view employee, const PeriodKey& period) {
    RunMovements& known = run_movements(ctx);
    if (known.last != nullptr && known.last_employee == employee && same_period(known.last_period, period)) {
        return *known.last;
    }
    const EmployeePeriod key = period_key(employee, period);
    const auto [found, added] = known.by_period.try_emplace(key);
    if (added) {
        found->second.complete = had_none(ctx, known, employee, period, key);
        found->second.movements.reserve(known.last_count);
        known.this_turn.push_back(key);
    }
    known.last = &found->second;
    known.last_employee = employee;
    known.last_period = period;
    return found->second;
}

// Only MLQ can tell the rest of a period that is not known whole, so its movements need not be kept.
void keep_for_the_turn(Context& ctx, const MlqRow& row) {
    const PeriodKey period{row.tipo_nom, row.clase_nom, row.ano, row.mes, row.periodo};
    KnownPeriod& known = known_period(ctx, row.empleado, period);
    if (!known.complete) return;
    known.movements.push_back({row.concepto, row.n_prestamo, row.cpto_asoc, row.ccosto, row.estado, row.horas,
                               row.valor, row.base, row.por_base});
}

// Takes the organisational fields that an employee or a novelty has; a blank one leaves the movement's as it is.
template <class Source>
void take_structure(MlqRow& row, const Source& source) {
    const auto take = [](auto& field, const auto& value) {
        if (!value.blank()) field = value;
    };
    take(row.dpto, source.dpto);
    take(row.area, source.area);
    take(row.nivel, source.nivel);
    take(row.oficio, source.oficio);
    take(row.grupo, source.grupo);
    take(row.subgrupo, source.subgrupo);
    take(row.ubicacion, source.ubicacion);
    take(row.turno, source.turno);
    take(row.seccion, source.seccion);
    take(row.suc_cia, source.suc_cia);
    take(row.division, source.division);
    take(row.subdivision, source.subdivision);
    take(row.proyecto, source.proyecto);
    take(row.rel_laboral, source.rel_laboral);
    take(row.rel_sindical, source.rel_sindical);
    take(row.producto, source.producto);
}

void take_employee(MlqRow& row, const EmpRow& emp) {
    row.empleado = emp.empleado;
    row.apellido = emp.apellido;
    row.formapago = emp.formapago;
    row.banco = emp.banco;
    row.sucursal = emp.sucursal;
    row.cta_bco = emp.cta_bco;
    row.ccosto = emp.ccosto;
    row.horario = emp.horario;
    row.clase_emp = emp.clase_emp;
    row.tp_contr = emp.tp_contr;
    row.cdg_ccf = emp.cdg_ccf;
    row.nrocontrato = emp.nrocontrato;
    take_structure(row, emp);
}

void take_novelty(MlqRow& row, const NoveltyRow& novelty) {
    row.fecha_inicio = novelty.fecha_inicio;
    row.fecha_final = novelty.fecha_final;
    row.porcentaje = novelty.porcentaje;
    row.porc_f_solidaridad = novelty.porc_f_solidaridad;
    row.porc_f_subsistencia = novelty.porc_f_subsistencia;
    row.valor_f_solidaridad = novelty.valor_f_solidaridad;
    row.valor_f_subsistencia = novelty.valor_f_subsistencia;
    row.sal_int = novelty.sal_int;
    row.tipo_incapacidad = novelty.tipo_incapacidad;
    row.dias = novelty.dias;
    row.labor = novelty.labor;
    take_structure(row, novelty);
}

void require_finite(const MlqRow& row) {
    if (std::isfinite(row.valor) && std::isfinite(row.horas)) return;
    throw Failure{joined("The value or hours of concept ", row.concepto, " for employee ", row.empleado,
                         " is not a finite number; check the concept's keys and factors")};
}

}  // namespace

// Every movement is rounded, so the code's one character is looked at once.
double round_by_code(double value, std::string_view code, BlankCode blank) {
    const Text<8> rounding = code;
    if (rounding.blank()) return blank == BlankCode::units ? round_to(value, 1) : value;
    if (rounding.view().size() != 1) return value;
    switch (upper_byte('\0', rounding.view().front())) {
        case 'S':
        case 'N':
        case 'U': return round_to(value, 1);
        case 'D': return round_to(value, 10);
        case 'C': return round_to(value, 100);
        case 'M': return round_to(value, 1000);
        case 'T': return round_to(value, 0.01);
        case 'P': return std::trunc(round_to(value, 0.01));
        case '+': {
            const double cents = round_to(value, 0.01);
            return cents > 0 ? std::ceil(cents) : cents;
        }
        default: return value;
    }
}

MlqRow basic_movement_row(Context& ctx) {
    const auto& glo = ctx.glo;
    MlqRow row;
    row.tipo_nom = glo.tipo_nom;
    row.clase_nom = glo.clase_nom;
    row.ano = glo.ano;
    row.mes = glo.mes;
    row.periodo = glo.prd;
    row.mes_contable = glo.mes_contable;
    row.moneda = glo.moneda;
    row.tasa = glo.tasa;
    row.usuario = glo.usuario.view();
    // A re-run of an agreement clears its movements by these two.
    row.convenio = glo.convenio;
    if (glo.ind_convenio.number() == 1) row.cnsempz = ctx.empz.cnsempz;

    take_employee(row, ctx.emp);

    row.concepto = ctx.tbc.concepto;
    row.tipo_c = ctx.tbc.tipo;
    row.prioridad = ctx.tbc.prioridad;
    row.acumula = ctx.tbc.acumula;
    row.horas = glo.w_hrs_liq;
    row.valor = glo.w_vlr_liq;
    return row;
}

MlqRow movement_row(Context& ctx) {
    const auto& glo = ctx.glo;
    MlqRow row = basic_movement_row(ctx);
    row.cantidad = ctx.tbc.cantidad != 0 ? ctx.tbc.cantidad : ctx.tbc.tiempo;
    row.ccosto = glo.w_ccosto;
    row.n_prestamo = glo.tbw.n_prestamo;
    row.cuota_p = glo.tbw.cuota_p;
    row.cpto_asoc = glo.tbw.cpto_asoc;
    row.base = glo.mlqbase;
    row.por_base = glo.mlqpro_base;
    row.salpro = glo.mlqsalpro;
    row.f_liq.date = ctx.tbn.f_p_liq ? ctx.tbn.f_p_liq : glo.f_final;
    if (glo.w_nvp_est == pending) row.estado = pending;
    take_novelty(row, ctx.tbn);
    return row;
}

void store_movement(Context& ctx, const MlqRow& row) {
    require_finite(row);
    if (row.concepto.blank()) return;
    ctx.db.insert(row);
    ctx.report.stored_movement();
    keep_for_the_turn(ctx, row);
    if (row.estado == pending) return;

    ctx.glo.qmlq.push_back({row.concepto, row.horas, row.valor, row.cantidad});
    Pass& pass = current_pass(ctx);
    if (pass.is_of(row.empleado, {row.tipo_nom, row.clase_nom, row.ano, row.mes, row.periodo})) {
        pass.movements.push_back(
            {row.concepto, row.tipo_c, row.horas, row.valor, row.cantidad, place_in_queue(ctx, row.concepto)});
    }
    if (row.tipo_c == earning) ctx.glo.w_t_dev += row.valor;
    if (row.tipo_c == deduction) ctx.glo.w_t_dev -= row.valor;
}

void o_mvtliq(Context& ctx) {
    MlqRow row = movement_row(ctx);
    require_finite(row);
    if (row.concepto.blank()) return;

    row.valor = round_by_code(row.valor, ctx.tbc.redondeo);
    const double rounded_off = ctx.glo.w_vlr_liq - row.valor;
    if (row.tipo_c == earning) ctx.glo.qcued += rounded_off;
    if (row.tipo_c == deduction) ctx.glo.qpoci += rounded_off;
    store_movement(ctx, row);
}

void o_grabmvto(Context& ctx) { o_mvtliq(ctx); }

void begin_pass(Context& ctx) {
    Pass& pass = current_pass(ctx);
    pass.begun = true;
    pass.employee = ctx.emp.empleado;
    pass.period = ctx.glo;
    pass.movements.clear();
}

std::span<const PassMovement> pass_movements(Context& ctx) { return current_pass(ctx).movements; }

bool is_current_pass(Context& ctx, std::string_view employee) { return current_pass(ctx).is_of(employee, ctx.glo); }

const std::vector<StoredMovement>* run_movements(Context& ctx, std::string_view employee) {
    static const std::vector<StoredMovement> none;
    RunMovements& known = run_movements(ctx);
    const EmployeePeriod key = period_key(employee, ctx.glo);
    const auto found = known.by_period.find(key);
    if (found != known.by_period.end()) return found->second.complete ? &found->second.movements : nullptr;
    return had_none(ctx, known, employee, ctx.glo, key) ? &none : nullptr;
}

void movements_cleared(Context& ctx, std::string_view employee, Cleared cleared) {
    known_period(ctx, employee, ctx.glo) = {cleared == Cleared::all, {}};
}

void forget_run_movements(Context& ctx) { ctx.per_run.forget<RunMovements>(); }

void no_earlier_movements(Context& ctx) {
    run_movements(ctx).clean_queue = ctx.per_run.get<cached::QueueInBlocks>(ctx).number;
}

void end_of_turn(Context& ctx) {
    RunMovements& known = run_movements(ctx);
    for (const EmployeePeriod& key : known.this_turn) {
        if (const auto found = known.by_period.find(key); found != known.by_period.end()) {
            known.last_count = found->second.movements.size();
            known.by_period.erase(found);
        }
        if (key.employee != ctx.emp.empleado) known.unknown.insert(key);
    }
    known.this_turn.clear();
    known.last = nullptr;
}

void o_creamg(Context& ctx, std::string_view text) {
    ctx.db.insert(MglRow{.empleado = ctx.emp.empleado, .mensaje = text});
}

int ogencns(Context& ctx, std::string_view module_code) {
    const Text<8> code = module_code;
    if (ctx.db.execute("UPDATE CNS SET CONSECUTIVO = COALESCE(CONSECUTIVO, 0) + 1 WHERE MODULO_ = ?", code) == 0) {
        ctx.db.insert(CnsRow{.modulo_ = code, .consecutivo = 1});
    }
    return ctx.db.value<int>("SELECT MAX(CONSECUTIVO) FROM CNS WHERE MODULO_ = ?", code);
}

std::string fnsqlfmt(std::string_view text) {
    std::string literal = "'";
    for (const char character : trimmed(text)) literal.append(character == '\'' ? 2 : 1, character);
    return literal + '\'';
}

std::string fnsqlfmt(double number) { return number_text(number); }

std::string fnsqlfmt(Day day) { return day ? fnsqlfmt(iso_text(day)) : "NULL"; }

}  // namespace kavro::vosk
