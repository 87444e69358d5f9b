/*
 * Arithmetic and refund handling that the contribution policies share. A policy narrows its base
 * with the salary share, scales it between period and month, looks up rates by that base, and adds
 * the priced amount to the running result in the globals. That result already holds earlier
 * payments as a negative amount, so a sum below zero is what calls for a refund.
 */
#include "policies/social_security/contribution_rules.hpp"
#include "shared/tables/concepts.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/parameters.hpp"
#include "vosk/storing.hpp"

#include <cmath>
#include "policies/social_security/keys.hpp"

KAVRO_KEYS_READ_HERE(contribution_rules);

namespace kavro::social_security {
namespace {

std::string refund_message(const Routine& policy, RefundMessage wording) {
    constexpr int width = 12;
    const double value = policy.glo.w_vlr_liq;
    if (wording == RefundMessage::plain) return joined("Devolucion Seguridad Social", value);
    if (wording == RefundMessage::aligned) return joined("Devolucion Seguridad Social ", grouped_text(value, width));
    return joined(policy.tbc.concepto, " Devolucion Seguridad Social ", grouped_text(value, width));
}

}  // namespace

bool vacation_rule_is_forced(const Routine& policy) {
    return policy.glo.w_vac != VacationState::none && policy.keys.text<4>("ForzVConPer").is("S");
}

double rate_in_percent(double stored, double vlr_2) { return stored / positive_or(vlr_2, 100); }

std::optional<Rates> table_rates(Context& ctx, double value, double vlr_2) {
    const TimRow* row = vosk::o_tabimp(ctx, ctx.tbc.tabla, value);
    // No row differs from a row of zero rates: LQ067 stops here, while LQ081 goes on with a rate
    // of 0.
    if (row == nullptr) return std::nullopt;
    return Rates{rate_in_percent(row->var_imp_01, vlr_2), rate_in_percent(row->var_imp_02, vlr_2),
                 rate_in_percent(row->var_imp_03, vlr_2)};
}

double in_minimum_wages(double amount, double minimum_wage) { return amount / positive_or(minimum_wage, 1); }

// Here and below the division comes last, so that a base that lies on a limit is not pushed over it by binary noise.
double salary_share(const Context& ctx, double amount, double vlr_1) {
    return has_integral_salary(ctx) ? amount * (100 - vlr_1) / 100 : amount;
}

// Undoes the integral salary's reduction: with Vlr_1 at 30, a share of 700 gives back 1,000.
double grossed_up(double share, double vlr_1) { return divide(share * 100, 100 - vlr_1); }

double prorated(const TnmRow& tnm, double monthly, double days) {
    return divide(monthly * days * tnm.hrs_dia, tnm.hors_por_mes);
}

// The inverse of prorating: at 8 hours a day and 240 a month, 500 over 15 days projects to 1,000.
double projected(const TnmRow& tnm, double amount, double days) {
    return divide(amount * tnm.hors_por_mes, days * tnm.hrs_dia);
}

void add_contribution(Globals& glo, double amount) {
    glo.w_vlr_liq += amount;
    // A month that is paid up leaves neither a movement nor a refund.
    if (!differ(glo.w_vlr_liq, 0)) glo.w_vlr_liq = 0;
}

bool refund(const Routine& policy, RefundMessage wording) {
    const Text<4> campo_2 = policy.keys.text<4>("Campo_2");
    if (campo_2.blank()) {
        // The result stays negative here, and the message shows it with that sign.
        vosk::o_creamg(policy.ctx, refund_message(policy, wording));
        return false;
    }
    // The sign flips because an earning is stored as a positive amount.
    policy.glo.w_vlr_liq = -policy.glo.w_vlr_liq;
    policy.tbc.tipo = earning;
    policy.tbc.concepto = campo_2;
    return true;
}

}  // namespace kavro::social_security
