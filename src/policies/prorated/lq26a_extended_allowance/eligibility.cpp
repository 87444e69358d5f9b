// Who is entitled to the extended allowance in this period.

#include "policies/prorated/lq26a_extended_allowance/allowance.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"

namespace kavro::prorated {

// Works out whether the employee gets the allowance this period, leaving conditioner_ and
// first_liquidation_ set for the later payment steps. Without a conditioner, only PagEnVac can
// refuse him. With one, a met conditioner, a RestVac rule or a first liquidation is enough. The
// worker grouping is a separate test that liquidar() makes afterwards. tipcld_ must be set
// beforehand, because the "AMC" window depends on it.
bool ExtendedAllowance::is_entitled_in_period() {
    if (n_con_per != 0) conditioner_ = vosk::o_conper(ctx, n_con_per) ? Conditioner::met : Conditioner::not_met;
    // Must follow the conditioner, which several branches read, and precede the returns, since
    // mes_completo() and controtbctiempo() use first_liquidation_ even when the answer here is
    // already settled.
    buscapriliq();

    trace(" N_Con_Per ", n_con_per, " loc:swcond ", conditioner_, " GLO:W_VAC ", glo.w_vac, " GLO:TIPOPERIODO ",
          glo.tipoperiodo, " GLO:F_INICIAL ", glo.f_inicial, " GLO:F_FINAL ", glo.f_final);
    if (conditioner_ == Conditioner::none) return is_paid_around_vacation();
    if (conditioner_ == Conditioner::met || vacation_saves_concept() || first_liquidation_) return true;
    trace("No Liquidado por Condicionador ", n_con_per, " Concepto ", tbc.concepto, " Empleado ", emp.empleado,
          " loc:swcond ", conditioner_);
    return false;
}

// Decides whether this counts as the employee's first liquidation.
void ExtendedAllowance::buscapriliq() {
    busca_pri_liq_ = keys.text<4>("BuscaPriLiq");
    const Day entry = emp.f_antiguedad;
    const bool met = conditioner_ == Conditioner::met;

    if (busca_pri_liq_.is("S")) {
        first_liquidation_ = never_liquidated(emp) && entry <= glo.f_final;
    } else if (busca_pri_liq_.is("AMC") && conditioner_ == Conditioner::not_met) {
        // He came in an earlier month, too late for its payroll.
        first_liquidation_ = emp.ind_p_liq != "1" && entry < glo.f_i;
        const Day month_end = entry.last_of_month();
        // An entry on 20 January gives 20 to 30 January on calendar "C", and 20 to 31 January
        // otherwise.
        if (first_liquidation_) pending_window_ = {entry, tipcld_ == "C" ? no_later_than_30th(month_end) : month_end};
    } else if (busca_pri_liq_.is("CP", "AMC")) {
        // With dias_p 15 and a period from 16 March, an entry on 1 March is 15 days back and
        // counts; one on 28 February does not. An entry within the period also counts, as the
        // difference is then zero or negative.
        first_liquidation_ = met && glo.f_inicial - entry <= tnm.dias_p && entry <= glo.f_final;
    } else if (busca_pri_liq_.is("MC")) {
        first_liquidation_ = met && month_of(glo).holds(entry);
    } else if (!busca_pri_liq_.is("N")) {
        // Any other code ignores both the entry date and the conditioner. "N" leaves
        // first_liquidation_ as it was.
        first_liquidation_ = never_liquidated(emp);
    }
    trace(" BuscaPriLiq ", busca_pri_liq_, " EMP:IND_P_LIQ ", emp.ind_p_liq, " EMP:F_ANTIGUEDAD ", entry,
          " GLO:F_FINAL ", glo.f_final, " loc:swcond ", conditioner_, " LOC:IND_P_LIQ ", first_liquidation_);
}

// Whether RestVac lets an employee with a vacation past a failed conditioner.
bool ExtendedAllowance::vacation_saves_concept() const {
    const auto rule = keys.text<2>("RestVac");
    if (rule.is("", "N") || glo.w_vac == VacationState::none) return false;
    return any_segment([&] {
        trace(" SALIRPORVAC# ", 0, " RestVac ", rule, " GLO:W_VAC ", glo.w_vac, " GLO:TIPOPERIODO ", glo.tipoperiodo,
              " GLO:F_REG_R ", glo.f_reg_r, " GLO:F_F ", glo.f_f);
        const bool allowed = vacation_rule_allows(rule);
        trace(" SALIRPORVAC# ", !allowed);
        return allowed;
    });
}

bool ExtendedAllowance::vacation_rule_allows(const Text<2>& rule) const {
    const bool leaves = glo.w_vac == VacationState::leaves;
    const bool vacation_period = glo.tipoperiodo == "V";
    if (rule.is("I")) return leaves;
    if (rule.is("E")) return glo.w_vac == VacationState::away;
    if (rule.is("VA")) return leaves && vacation_period;
    if (rule.is("IV")) return leaves_beyond_month(glo);
    // "IR" and "R" split the cases of "IV" by period type.
    if (rule.is("IR")) return leaves_beyond_month(glo) && !vacation_period;
    if (rule.is("R")) return leaves_beyond_month(glo) && vacation_period;
    // An unlisted code accepts any vacation, as the caller has already turned away blank, "N" and
    // no vacation.
    return true;
}

// PagEnVac, for a concept without a conditioner.
bool ExtendedAllowance::is_paid_around_vacation() const {
    const auto exclusion = keys.text<5>("PagEnVac");
    // If the period ends on the 30th, a return on the 28th loses the allowance, while one on the
    // 2nd of the next month keeps it.
    if (exclusion.is("V") && glo.w_vac == VacationState::leaves && glo.f_reg_r <= glo.f_final) {
        trace("No Liquidado por salir a vacaciones y regresa en el mes");
        return false;
    }
    // "N" refuses only those already away; someone who leaves in this period is still paid.
    if (exclusion.is("N", "V") && glo.w_vac == VacationState::away) {
        trace("No Liquidado por estar en vacaciones ");
        return false;
    }
    return true;
}

bool ExtendedAllowance::passes_worker_grouping() const {
    const Membership found = membership(*this);
    if (found == Membership::not_included) trace("No Liquidado por Agrupacion Incluido ", tbc.agrup_trab, tbc.dato);
    if (found == Membership::excluded) trace("No Liquidado por Agrupacion Excluido ", tbc.agrup_trab, tbc.dato);
    // A refusal comes after read_storing_keys(), so run() can still settle the month through
    // reliquida_.
    return found == Membership::entitled;
}

}  // namespace kavro::prorated
