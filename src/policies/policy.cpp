/*
 * Takes a concept from its reported novelties to a stored movement, with the steps passing value
 * and hours through the registers in glo. StandardPolicy::run calls start_from_novelties first,
 * computes only when nothing was reported, and stores a value above 0. It tests neither Npag nor
 * the conditioner itself, so a policy that needs them has to call them.
 */
#include "policies/policy.hpp"

#include "policies/common/keys.hpp"
#include "restriction/restriction.hpp"
#include "vosk/novelties.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"

KAVRO_KEYS_READ_HERE(policy);

namespace kavro {

Policy::Policy(Context& context)
    : Routine{context}, n_con_per{keys.whole("N_Con_Per")}, restvac{keys.text<1>("RestVac")} {
    trace.turn(keys.whole("Debug") != 0);
}

bool Policy::npag() const { return keys.text<1>("Npag") == "S"; }

bool Policy::start_from_novelties() {
    glo.w_vlr_liq = 0;
    const bool reported = vosk::o_novrep(ctx) > 0;
    // An informed value of 100 and a reported 50 give 150. Hours are not cleared here: without an
    // informed value, reported hours add to what the register holds.
    if (glo.w_vlr_p > 0) {
        glo.w_vlr_liq = glo.w_vlr_p;
        glo.w_hrs_liq = glo.w_hrs_p;
    }
    if (reported) {
        glo.w_vlr_liq += glo.w_vlr;
        glo.w_hrs_liq += glo.w_hrs;
    }
    return reported;
}

bool Policy::vercondicionador(VacationFilter filter) const {
    return vosk::o_conper(ctx, n_con_per) || saved_by_restvac(filter);
}

bool Policy::passes_conditioner(const ConditionerStep& step) const {
    if (vercondicionador(step.filter)) return true;
    if (step.names_concept) {
        trace(" Concepto ", tbc.concepto, step.refusal, n_con_per);
    } else {
        trace(step.refusal, n_con_per);
    }
    return false;
}

bool Policy::is_conditioned_on_request() const {
    const auto manejconper = keys.text<1>("ManejConPer");
    return manejconper.is("R") || (manejconper.is("S") && glo.sinn_con_per != 0);
}

bool Policy::saved_by_restvac(VacationFilter filter) const {
    if (filter == VacationFilter::none || restvac.is("", "N")) return false;
    return any_segment([&] { return vervacaciones(filter); });
}

bool Policy::vervacaciones(VacationFilter filter) const {
    if (filter == VacationFilter::short_form) return !restvac.is("I") || glo.w_vac == VacationState::away;
    if (restvac.is("I")) return glo.w_vac == VacationState::leaves;
    if (restvac.is("E")) return glo.w_vac == VacationState::away;
    return true;
}

bool Policy::passes_restriction() const {
    if (!is_restricted()) return true;
    // Preset to pass: the result is refused only if rcall leaves another text here.
    glo.string = "1";
    restriction::rcall(ctx);
    return glo.string == "1";
}

void Policy::mvtliq() const {
    if (passes_restriction()) vosk::o_mvtliq(ctx);
}

void Policy::post(std::string_view code, std::string_view type, double value, double hours) const {
    // Both guards last until the end of the call, so the movement is written while they are in
    // force.
    const OtherConcept other{ctx, code, type};
    const SavedResult result{ctx, value, hours};
    vosk::o_mvtliq(ctx);
}

void StandardPolicy::run() {
    if (!start_from_novelties()) liquidar();
    if (glo.w_vlr_liq > 0) store();
}

}  // namespace kavro
