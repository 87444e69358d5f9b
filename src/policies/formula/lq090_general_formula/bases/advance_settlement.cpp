// Bases that settle what was paid in advance.

#include <algorithm>

#include "policies/formula/lq090_general_formula/formula.hpp"

namespace kavro::formula {
namespace {

// Advances count from F_IniAcu, else from the start of the year, to the end of the month.
Span advance_dates(const Formula& f) {
    const Day from = f.date_key("F_IniAcu");
    return {from ? from : Day::of(f.year(), 1, 1), f.glo.f_f};
}

}  // namespace

// DAN: all the advances, once the base grouping pays the bonus that they were taken on.
Outcome BaseMethods::advances_taken() {
    const auto advances = keys.grouping("Agrup_Cpt_AN");
    if (advances.blank() || current(agrup_cpt_ac) <= 0) return no_result;
    return Base{to_date(advances, advance_dates(*this))};
}

// CANT: the advances not yet deducted, as far as this liquidation's pay reaches.
Outcome BaseMethods::advances_pending() {
    const Outcome taken = advances_taken();
    if (!taken) return no_result;
    const double pending = taken->value - paid(keys.grouping("Agrup_Cpt_DED"), advance_dates(*this));
    return Base{std::clamp(pending, 0.0, current(agrup_cpt_ac))};
}

// AJUC: an overpayment of the month goes to OtroCpt, and an underpayment to CptDev.
Outcome BaseMethods::paid_against_earned() {
    const auto payments = keys.grouping("CptoPago");
    const double earned = month_to_date(agrup_cpt_ac);
    if (payments.blank() || earned <= 0) return no_result;

    const double overpaid = reported(payments) + paid(payments, month()) - earned;
    if (overpaid > 0) {
        switch_to(target("OtroCpt", "TipoCpt"));
        return Base{overpaid};
    }
    const Target refund = keys.text<1>("TipoCptDev").blank() ? refund_target("CptDev") : target("CptDev", "TipoCptDev");
    return Base{switch_to(refund) ? -overpaid : overpaid};
}

}  // namespace kavro::formula
