// The order of the computation, and its formula.

#include <algorithm>

#include "policies/vacation/keys.hpp"
#include "policies/vacation/lq092_service_bonus/service_bonus.hpp"
#include "policies/vacation/salary_rules.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/salary.hpp"

KAVRO_KEYS_READ_HERE(lq092);

namespace kavro::vacation::lq092_service_bonus {

void ServiceBonus::run() {
    if (!start_from_novelties()) liquidar();
    trace(" GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    if (glo.w_vlr_liq > 0) mvtliq();
}

void ServiceBonus::liquidar() {
    if (!is_eligible() || !read_terms() || !set_period() || !count_days_worked() || !set_base()) return;
    settle_days_worked();
    if (!dias_tabla()) return;
    pay();
    if (keys.text<1>("Reliquida") == "R") reliquidate();
}

bool ServiceBonus::is_eligible() const {
    if (const auto off = keys.text<1>("Npag"); off.is("S")) {  // in either case, unlike in the other bonuses
        trace(" Concepto no Liquidado  por ", off);
        return false;
    }
    // RestVac has a code of its own here: "S" is for an employee with any vacation in the period.
    const bool lacks_vacation = restvac.is("S") && glo.w_vac == VacationState::none;
    return passes_conditioner({.filter = lacks_vacation ? VacationFilter::none : VacationFilter::standard})
        && tope_salarial(*this);
}

// False when a key that the formula cannot do without is missing.
bool ServiceBonus::read_terms() {
    period_days_ = keys.whole("Dias_Sem");
    if (period_days_ <= 0) {
        trace(" Dias Semestre  en variable = Dias_Sem ,Sin Valor o Dato");
        return false;
    }
    const double days = keys.text<4>("BusCarTag").is("T") ? buscartag() : keys.number("Dias_Pag");
    if (days <= 0) {
        trace(" Dias a pagar en variable = Dias_Pag ,Sin Valor o Dato");
        return false;
    }
    days_to_pay_ = days / positive_or(keys.number("DivDias"), 1);
    if (keys.whole("F_FinSem") <= 0) {
        trace(" Fecha Final del Semestre en variable = F_FinSem ,Sin Valor o Dato");
        return false;
    }
    return !keys.text<4>("TpPrima").is("VF") || keys.number("VlrFijo") > 0;
}

void ServiceBonus::pay() {
    const double days = days_to_pay_ * days_worked_ / period_days_;
    glo.w_vlr_liq += base_ * days;
    glo.w_hrs_liq += keys.text<4>("Grabdia") == "S" ? days : days * tnm.hrs_dia * vosk::o_factor(ctx);
    trace(" Loc:PromMes ", base_, " Dias_Pag ", days_to_pay_, " DiasDiv$ ", days_worked_, " Dias_Sem ", period_days_);

    // Without a limit to cap it at, such a bonus is 0.
    if (keys.text<5>("Tptope").is("P")) glo.w_vlr_liq = std::min(glo.w_vlr_liq, value_limit_);

    const double percent = keys.number("PorcAplic");
    if (percent > 0 && glo.w_vlr_liq > 0) glo.w_vlr_liq = glo.w_vlr_liq * percent / 100;
}

}  // namespace kavro::vacation::lq092_service_bonus

namespace kavro::vacation {

void lq092(Context& ctx) { lq092_service_bonus::ServiceBonus{ctx}.run(); }

}  // namespace kavro::vacation
