// Whether an association concept is computed, the order of its steps, and how it is stored.

#include <utility>

#include "policies/prorated/lq012_association/association.hpp"
#include "runtime/sql/database.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"

namespace kavro::prorated {
namespace {

constexpr ProrationRules association_rules{.ordinary_days_by_type = true,
                                           .pairs_with_vacation = true,
                                           .searches_from_entry = true,
                                           .spares_incapacities = true,
                                           .conditioner_restricts = true};

// The month review's rounding. "A" goes to hundreds with the halves down; "P" and "+" are left to the movement writer.
double round_for_review(double value, const Text<8>& code) {
    if (code.is("A")) return std::ceil((value - binary_noise) / 100 - 0.5) * 100;
    return code.is("P", "+") ? value : vosk::round_by_code(value, code, vosk::BlankCode::units);
}

}  // namespace

void lq012(Context& ctx) { Association{ctx}.run(); }

Association::Association(Context& context) : DayProration{context, association_rules} {
    review = keys.text<4>("Revisames");
    agrup_pago = keys.grouping("AgrupPago");
    if (tipcld_.blank()) tipcld_ = nom.calendario;
}

void Association::run() {
    const Text<4> own_code = tbc.concepto;
    const Text<1> own_type = tbc.tipo;

    const bool reported = start_from_novelties();
    if (tracing()) {
        trace(" NnvPenComp ", keys.text<4>("NnvPenComp"), " W_REP# ", reported, " GLO:W_HRS_P ", glo.w_hrs_p,
              " TBW:CPTO_ASOC ", glo.tbw.cpto_asoc);
    }
    if (informed_apart_ && glo.w_vlr_p > 0) {
        pending_ = {glo.w_vlr_p, glo.w_hrs_p};
        glo.w_vlr_liq = reported ? glo.w_vlr : 0;
        glo.w_hrs_liq = reported ? glo.w_hrs : 0;
    }

    liquida(reported);
    if (glo.w_vlr_liq > 0) store();

    if (pending_.value > 0) {
        const OtherConcept own{ctx, own_code, own_type};
        const SavedResult informed{ctx, pending_.value, pending_.hours};
        write_movement();
    }

    // The following concepts see the employee as he is on file, not as a segment or an agreement has him.
    if (keys.text<5>("Liq:RsptaVlr").is("C")) {
        if (const auto on_file = db.first<EmpRow>("WHERE EMPLEADO = ?", emp.empleado)) emp = *on_file;
    }
}

// Wherever this stops before computing, what was reported and informed is stored as it came.
void Association::liquida(bool reported) {
    if (!passes_conditioner_or_entry()) return;
    if (npag()) {
        trace(" Concepto no Liquidado  por ", "S");
        return;
    }

    double reported_value = 0;
    if (reported) {
        if (!keys.text<4>("MnjNovRep").is("S") || glo.w_vlr_liq <= 0) return;
        reported_value = glo.w_vlr;
        glo.w_vlr_liq = 0;
    }

    hourly_salary_ =
        versalflexible(" Empleado Con Flexible Sin % DESALARIZACION Se calcula con el 70 - Indicado en HSL ");
    if (!read_excess_concept()) return;
    const bool capped = keys.text<4>("Pm1Ps1").is("T");
    const double cap = keys.number("Vlr_1");

    glo.w_vlr_liq = 0;
    if (tbc.asociacion.blank()) tbc.asociacion = keys.text<4>("Asociacion");
    if (!tbc.asociacion.blank()) lqaso();
    if (!informed_apart_) glo.w_vlr_liq += glo.w_vlr_p;
    combine_with_reported(reported_value);
    if (glo.w_vlr_liq <= 0) return;

    if (capped) vertope(cap);
    inhibit_payment(*this);
    controlingreso();
    verificadias();
    controltope();
    controlausencias();
    if (!review.is("M") || settle_month()) propor_bristen();
}

// This policy's own conditioner: the period's, else the vacation restriction, else a new employee's first liquidation.
// The restriction runs even for a first liquidation, because its month review finds what was already paid.
bool Association::passes_conditioner_or_entry() {
    if (n_con_per <= 0 || vosk::o_conper(ctx, n_con_per)) return true;
    const bool saved_by_vacation = !keys.text<1>("RestVacEmp").is("S") && restricciovac();
    return saved_by_vacation || buscapriliq();
}

// Whether a new employee is liquidated although the conditioner fails.
bool Association::buscapriliq() const {
    const auto mode = keys.text<4>("BuscaPriLiq");
    if (mode.is("S")) return never_liquidated(emp) && emp.f_antiguedad <= glo.f_final;
    return mode.is("MC") && period_of(glo).holds(emp.f_antiguedad);
}

bool Association::restricciovac() {
    if (!revisames() || (vacation_rule_.is("", "N") && !refund_due)) return false;
    if (any_segment([&] { return vacation_rule_allows(); })) return true;
    trace("No Liquidado por Condicionador ", n_con_per, " o ASE:COND_PER ", row_conditioner);
    return false;
}

bool Association::vacation_rule_allows() const {
    const bool leaves = glo.w_vac == VacationState::leaves;
    if (vacation_rule_.is("I")) return leaves;
    if (vacation_rule_.is("E")) return glo.w_vac == VacationState::away;
    if (vacation_rule_.is("IR")) return leaves_beyond_month(glo) && !glo.tipoperiodo.is("V");
    if (vacation_rule_.is("IV")) return leaves_beyond_month(glo);
    if (vacation_rule_.is("IP")) return leaves && glo.f_reg_r > std::min(glo.f_f, glo.f_final);
    return true;
}

// False when the cap asks for a concept to take the excess, and none is given.
bool Association::read_excess_concept() {
    if (keys.text<4>("Pm1Ps1") != "T" || keys.text<1>("Pm1Ps2") != "V") return true;
    campo_2_ = keys.text<4>("Campo_2");
    if (campo_2_.blank()) notice(ctx, "Debe indicar el concepto de Exceso del Tope");
    return !campo_2_.blank();
}

// Nets the amount against what the month has already paid. True when that makes it a refund: the concept row is then
// the deduction that it is stored under.
bool Association::settle_month() {
    const double due = round_for_review(glo.w_vlr_liq, tbc.redondeo);
    trace(" Revisames M Valor ", due, " Wvlrpagado$ ", paid_in_month);
    if (paid_in_month <= 0 || paid_in_month <= due) {
        glo.w_vlr_liq = due - std::max(0.0, paid_in_month);
        return false;
    }

    glo.w_vlr_liq = paid_in_month - due;
    if (const auto refund = keys.text<4>("CptDedu"); !refund.blank()) tbc.concepto = refund;
    tbc.tipo = deduction;
    return true;
}

// The storing step. A pending value rides on the first movement that goes through a restriction, even a vetoed one.
void Association::store() {
    glo.mdlvlrdia = day_value_;
    if (!is_restricted()) {
        write_movement();
        return;
    }

    const bool allowed = passes_restriction();
    const Pending pending = std::exchange(pending_, {});
    if (!allowed && pending.value <= 0) return;
    const SavedResult with_pending{ctx, (allowed ? glo.w_vlr_liq : 0) + pending.value,
                                   (allowed ? glo.w_hrs_liq : 0) + pending.hours};
    write_movement();
}

void Association::write_movement() const {
    post(otro_cpt_.blank() ? tbc.concepto : otro_cpt_, tipo_cpt_.blank() ? tbc.tipo : tipo_cpt_, glo.w_vlr_liq,
         glo.w_hrs_liq);
}

}  // namespace kavro::prorated
