/*
 * Settles questions that several prorated policies ask before or after computing a value: which
 * day types count, how far back to search, whether the worker grouping lets the employee be paid,
 * and whether an earlier payment cancels the result. The answers come from concept keys and from
 * rows in the context. Most functions only return an answer, but find_association replaces the
 * current ASE row, and inhibit_payment changes the concept row and the result, so it has to run
 * once the result is computed.
 */
#include "policies/prorated/family_rules.hpp"

#include "policies/common/worker_grouping.hpp"
#include "policies/prorated/keys.hpp"
#include "shared/rows.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/storing.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(family_rules);

namespace kavro::prorated {
namespace {

// The calendar is read in order of period, so the last row that fits is the latest.
const CprRow* last_period_with_state(Context& ctx) {
    // Stays null when no period of this payroll type and class has a state; widened_search then
    // keeps the window it was given.
    const CprRow* last = nullptr;
    for (const CprRow& period : all_rows<CprRow>(ctx)) {
        const bool his_payroll = period.tipo_nom == ctx.emp.tipo_nom && period.clase_nom == ctx.emp.clase_nom;
        if (his_payroll && !period.estado.blank()) last = &period;
    }
    return last;
}

}  // namespace

bool never_liquidated(const EmpRow& emp) { return emp.ind_p_liq.number() == 0; }

// Upper case lets a key written in small letters match the calendar's types. A blank key falls
// back to the system's day class, so there is still a type to count.
DayTypes::DayTypes(const Routine& owner) : letters_{owner.keys.text<12>("TiposdeDias").upper()} {
    if (letters_.blank()) letters_ = owner.vsy.clase_dia;
}

bool leaves_beyond_month(const Globals& glo) { return glo.w_vac == VacationState::leaves && glo.f_reg_r > glo.f_f; }

Span widened_search(const Routine& owner, Span window) {
    if (!owner.keys.text<1>("BusIncPrdAnt").is("S")) return window;

    const auto reach = owner.keys.text<4>("TipodeDiasInc");
    if (reach.is("M")) {
        // "M" replaces both ends of the window: a period from 16 to 31 March is searched from 1 to
        // 30 March. The other branch moves only the start.
        window = month_to_30th(owner.glo.f_final);
    } else if (const CprRow* period = last_period_with_state(owner.ctx)) {
        window.from = period->f_ini;
    }
    owner.trace(" BusIncPrdAnt S TipodeDiasInc ", reach, " Desde ", window.from, " Hasta ", window.to);
    return window;
}

bool has_datum(Context& ctx, std::string_view grouping, std::string_view datum) {
    const auto matches = [&](const OgrRow& row) { return row.agrupacion == grouping && row.dato == datum; };
    return std::ranges::any_of(rows_of<OgrRow>(ctx), matches);
}

Membership membership(const Routine& owner) {
    const ConceptRow& tbc = owner.tbc;
    // A concept without a grouping restricts nobody, whatever Pm1Ps1 says.
    if (tbc.agrup_trab.blank()) return Membership::entitled;

    const bool listed = owner.keys.text<1>("Pm1Ps2") == "D" ? has_datum(owner.ctx, tbc.agrup_trab, tbc.dato)
                                                            : worker_grouping_row(owner.ctx, tbc.agrup_trab) != nullptr;
    // The two refusals stay distinct so that a caller can tell an employee missing from a list of
    // the paid from one found in a list of the unpaid.
    if (owner.keys.text<1>("Pm1Ps1") == "I") return listed ? Membership::entitled : Membership::not_included;
    return listed ? Membership::excluded : Membership::entitled;
}

bool find_association(Context& ctx, const Text<4>& concept_code, const Text<4>& association) {
    const AseRow* found = find_row(rows_of<AseRow>(ctx), [&](const AseRow& row) {
        return row.concepto == concept_code && row.asociacion == association;
    });
    // The current row is overwritten even when the search fails, so the values of a previous
    // association cannot be used by mistake.
    ctx.ase = found != nullptr ? *found : AseRow{};
    return found != nullptr;
}

void inhibit_payment(const Routine& owner) {
    const auto grouping = owner.keys.grouping("Agrup_NPag");
    if (grouping.blank()) return;

    const double base = vosk::o_baselq(owner.ctx, grouping);
    owner.trace(" Base para Inhibir el Pago Agrup_NPag", base, " AGRUPACION ", grouping, " Concepto ",
                owner.tbc.concepto, " Empleado ", owner.emp.empleado);
    if (base <= 0) return;

    if (const auto receiver = owner.keys.text<4>("CptNPag"); !receiver.blank()) {
        // The receiving code must be in place before storing, and the result is cleared only
        // afterwards; clearing it first would store a zero. Without a receiver the value is simply
        // dropped.
        owner.tbc.concepto = receiver;
        vosk::o_mvtliq(owner.ctx);
    }
    owner.glo.w_vlr_liq = 0;
    owner.glo.w_hrs_liq = 0;
}

}  // namespace kavro::prorated
