/*
 * Adds up an employee's accounts under one savings concept, then sets up the refund and the
 * interest as movements. Both prepare functions write to the same concept row and registers, so
 * the first movement has to be stored before the second is prepared. The fund is a separate copy,
 * which leaves its balance available for the interest.
 */
#include "policies/vacation/savings_refund.hpp"

#include <algorithm>

#include "shared/rows.hpp"
#include "shared/tables/loans.hpp"
#include "vosk/novelties.hpp"
#include "vosk/storing.hpp"

namespace kavro::vacation {
namespace {

constexpr int days_of_an_interest_year = 360;

void become_earning(Context& ctx, std::string_view code) {
    ctx.tbc.concepto = code;
    ctx.tbc.tipo = earning;
}

}  // namespace

std::optional<SavingsFund> fund_to_refund(Context& ctx, std::string_view savings_concept,
                                          std::string_view if_reported) {
    SavingsFund fund;
    const AheRow* last = nullptr;
    for (const AheRow& account : rows_of<AheRow>(ctx)) {
        if (account.cpto != savings_concept) continue;
        // The first account sets the date outright, as there is no earlier deposit to compare it
        // with.
        fund.first_deposit = last != nullptr ? std::min(fund.first_deposit, account.f_deposito) : account.f_deposito;
        fund.balance += account.acumulado;
        last = &account;
    }
    if (last == nullptr || fund.balance <= 0) return std::nullopt;

    const CheRow* savings_class =
        find_row(all_rows<CheRow>(ctx), [&](const CheRow& row) { return row.clase_ahe == last->clase_ahe; });
    if (savings_class == nullptr) return std::nullopt;
    if (vosk::o_novrep(ctx, savings_class->cpto_dev) > 0) {
        vosk::o_creamg(ctx, if_reported);
        return std::nullopt;
    }
    fund.account = last->n_ahorro;
    fund.refund_concept = savings_class->cpto_dev;
    return fund;
}

void prepare_refund(Context& ctx, const SavingsFund& fund) {
    become_earning(ctx, fund.refund_concept);
    ctx.glo.tbw = {.n_prestamo = fund.account};
    ctx.glo.w_vlr_liq = fund.balance;
    ctx.glo.w_hrs_liq = 0;
}

bool prepare_interest(Context& ctx, const SavingsFund& fund, std::string_view interest_concept, Calendar calendar) {
    if (is_blank(interest_concept)) return false;
    const double days = std::min(days_served(fund.first_deposit, ctx.glo.f_final, calendar), days_of_an_interest_year);
    // A factor of 12, 180 days and a balance of 1,000,000 give 0.12 x 0.5 x 1,000,000 = 60,000.
    ctx.glo.w_vlr_liq = ctx.tbc.factor / 100 * (days / days_of_an_interest_year) * fund.balance;
    // By now the value register is overwritten, but the concept row and tbw are still as they
    // were.
    if (ctx.glo.w_vlr_liq <= 0) return false;

    become_earning(ctx, interest_concept);
    // Drops the account number that prepare_refund put here.
    ctx.glo.tbw = {};
    return true;
}

}  // namespace kavro::vacation
