// RTPNI: on leaving, a loan's instalment also collects the interest of the days up to the return.

#include "restriction/calendar_window.hpp"
#include "restriction/loan_movements.hpp"
#include "shared/tables/calendar.hpp"
#include "shared/tables/loans.hpp"

namespace kavro::restriction {
namespace {

double outstanding_balance(Context& ctx, const Loan& loan) {
    const double balance = round_to(loan.msp.monto_t - loan.msp.acum_pag - loan.cmp.vlr_i_exc, 1);
    return round_to(balance - restarotrded(ctx, ctx.tbc.concepto).sum, 1);
}

// A loan on the real calendar takes the year of the return's period when that was looked up, else this period's.
int days_a_year(Context& ctx, const MspRow& loan) {
    if (loan.calendar != "J") return 360;
    const CprRow* of_return = ctx.glo.bas_pen_v == "S" ? buscarcpr(ctx, ctx.glo.f_reg_r) : nullptr;
    const int year = (of_return != nullptr ? *of_return : ctx.cpr).f_fin.year();
    return Span{Day::of(year, 1, 1), Day::of(year, 12, 31)}.days();
}

}  // namespace

Verdict interest_advanced(Call& call) {
    Context& ctx = call.ctx;
    const std::optional<Loan> loan = current_loan_with_class(ctx);
    if (!loan) return Verdict::paid;

    Span window = window_to_return(ctx.glo);
    if (ctx.glo.bas_pen_v == "S") window = cambiarfch(ctx, window);
    if (is_to_advance(ctx.glo, window)) {
        const double rate = divide(loan->msp.i / 100, days_a_year(ctx, loan->msp)) * window.days();
        call.add_to_value(round_to(outstanding_balance(ctx, *loan) * rate, 1));
    }
    return Verdict::paid;
}

}  // namespace kavro::restriction
