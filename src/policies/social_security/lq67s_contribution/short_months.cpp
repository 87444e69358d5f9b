// On the 30-day calendar February counts 30 days, so a count of real days that reaches its end gets one or two more.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/payrolls.hpp"

namespace kavro::social_security {

bool Step::commercial_calendar() const { return nom.calendario.is("C"); }

namespace {

int correction(const Step& step, Day day) { return step.commercial_calendar() ? days_february_lacks(day) : 0; }

}  // namespace

int manejofebrero(const Step& step) {
    return step.glo.f_final == step.glo.f_f ? correction(step, step.glo.f_final) : 0;
}

int febrero(const Step& step) {
    const Day leaves = step.glo.f_sal_r;
    const Day back = step.glo.f_reg_r;
    if (leaves.month() > 2 || back.month() < 2) return 0;
    const Day february = Day::of(leaves.year(), 2, 1);
    return back > february.last_of_month() ? correction(step, february) : 0;
}

int cuentefebreroporvacaciones(const Step& step) {
    const Globals& glo = step.glo;
    if (glo.f_final.month() != 2 || step.keys.text<4>("FebreroenBas").is("N")) return 0;
    const int sumdia = glo.f_reg_r >= glo.f_final.last_of_month() ? manejofebrero(step) : 0;
    // This one line obeys the switch of the average-salary keys.
    if (step.ctx.locgrpprs.debug != 0) step.trace_always(" Febrero por Vacaciones sumdia# ", sumdia);
    return sumdia;
}

int febrerovac(const Step& step, Day last) {
    const Day period_end = step.glo.f_final;
    return period_end.is_end_of_february() && last >= period_end ? correction(step, period_end) : 0;
}

}  // namespace kavro::social_security
