// With Rt:CalcInt, the range table gives a number of loan instalments, whose capital or interest is advanced.

#include "restriction/rtgen_general/general.hpp"

namespace kavro::restriction {
namespace {

double interest_on(double balance, double factor) { return std::max(round_to(balance * factor, 1), 0.0); }

}  // namespace

void General::calcular_int(const Text<4>& calcint, double instalments) {
    const std::optional<Loan> loan = current_loan_with_class(ctx);
    if (!loan) return;
    if (calcint.is("K")) glo.w_vlr_pro = calcularcap(*loan, instalments);
    if (calcint.is("S", "I")) glo.w_vlr_pro = calcularint(*loan, instalments);

    if (keys.text<4>("Rt:Nosuma") == "S") {
        call_.replace_value(glo.w_vlr_pro);
    } else {
        call_.add_to_value(glo.w_vlr_pro);
    }
}

double General::interest_factor(const Loan& loan, double instalments) const {
    const double yearly_rate = keys.text<4>("Rt:Amortiza") == "D" ? loan.cmp.factor_i : loan.msp.i;
    const double days_a_year = loan.msp.calendar == "J" ? 365.25 : 360;
    return yearly_rate / 100 / days_a_year * (instalments * loan.msp.per_i);
}

// The interest on what is left after this period's capital.
double General::calcularint(const Loan& loan, double instalments) const {
    const Text<4> capital_concept = keys.text<4>("Rt:Cptok");
    if (capital_concept.blank()) return 0;
    const double balance = loan.msp.monto_t - loan.msp.acum_pag - restarotrded(ctx, capital_concept).sum;
    return interest_on(balance, interest_factor(loan, instalments));
}

// The instalments less their interest. Capital and interest depend on each other, so each instalment refines the
// figure.
double General::calcularcap(const Loan& loan, double instalments) const {
    constexpr int most_rounds = 10'000;  // no loan has as many instalments
    const double payment = instalments * loan.msp.cuota;
    if (payment <= 0) return 0;

    const double factor = interest_factor(loan, instalments);
    double capital = payment;
    for (int round = std::min(whole(instalments), most_rounds); round > 0; --round) {
        capital = payment - interest_on(loan.msp.monto_t - loan.msp.acum_pag - capital, factor);
    }
    return capital;
}

}  // namespace kavro::restriction
