// The days that a period pays: the payroll type's or a period variable's, cut at a contract's expiry or a retirement.

#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"

namespace kavro::ordinary::basic_pay {

int days_but_31sts(Span days) { return days.days() - thirty_firsts(days); }

void PeriodDays::var_sys() {
    if (sheet.rev_cnv && !glo.convenio.blank()) return;
    vervarsys();
    controlcontrato();
    if (glo.ctrolret == 1) recount();  // the run has already ended the period at the retirement
}

void PeriodDays::vervarsys() {
    if (sheet.n_var_per == 0) dias_t_p = positive_or(dias_t_p, tnm.dias_p);

    // A period that the run has cut short must not be stretched again.
    const bool expired = emp.f_vcmt_contr && emp.f_vcmt_contr <= glo.f_final;
    if (glo.ctrolret == 1 || (expired && Text<5>{leervsv(ctx, "liq:CtlVcmtCtr", "N")}.is("A"))) return;

    if (sheet.n_var_per != 0) dias_t_p = vosk::leervrbprd(ctx, sheet.n_var_per);
    if (dias_t_p <= 0 || is_owed_full_period(*this)) dias_t_p = tnm.dias_p;

    if (counts_by_30() && (!emp.ind_p_liq.blank() || keys.text<5>("AfecVarIng") == "S")) {
        glo.f_final = glo.f_inicial + (whole(dias_t_p) - 1);
    }
    if (glo.w_vac != VacationState::none) {
        manejofeb();
        glo.f_final -= diasfeb;
    }
}

void PeriodDays::controlcontrato() {
    const Day expiry = emp.f_vcmt_contr;
    if (!expiry || !keys.text<4>("VcmtoCtr").is("S")) return;

    // February's period may have been stretched into March, where an expiry is not yet its business.
    if (!fctl_contr) fctl_contr = glo.f_final.month() == sheet.period.to.month() ? glo.f_final : sheet.period.to;
    if (expiry > glo.f_final || expiry > fctl_contr) return;

    glo.f_final = expiry;
    ends_at_expiry = true;
    if (expiry < glo.f_inicial) {
        dias_t_p = 0;
        return;
    }
    const double full_days = dias_t_p;
    recount();
    if (glo.w_vac == VacationState::none && full_days <= dias_t_p) dias_t_p -= revfeb(FebruaryHire::in_the_month);
}

// Here the 30-day calendar does count a 31st, when the employment ends on it.
void PeriodDays::recount() {
    dias_t_p = counts_by_30() ? commercial_days(glo.f_inicial, glo.f_final) : glo.f_final - glo.f_inicial + 1;
}

}  // namespace kavro::ordinary::basic_pay
