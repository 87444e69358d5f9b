// A benefit for the days that the employee was there.

#include "policies/prorated/lq010_benefits/benefit.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payrolls.hpp"

namespace kavro::prorated {

void Benefit::restausincvac() {
    // The month review may already have searched the same days, and absences and incapacities add
    // up across searches; without this reset they would be subtracted twice.
    not_paid = {};
    if (review.is("M")) {
        window = month_of(glo);
    } else {
        window = period_of(glo);
        condicionador();
    }
    buscarausvacinc();
    hallarord();

    const int outside_contract = ctl_ing_.is("A") ? veringreso().not_worked : 0;
    // An amount of 300 over 30 ordinary days, with 5 not paid, becomes 25 times 10, or 250. There
    // is no floor here: a negative share stays negative.
    glo.w_vlr_liq = (ordinary_days - not_paid.total() - outside_contract) * divide(glo.w_vlr_liq, ordinary_days);
    trace(" wTtlDia# ", ordinary_days, " RstDia# ", not_paid.total(), " dIASiNG$ ", outside_contract,
          " Subsidio total ", glo.w_vlr_liq);
}

// The entry day is paid, and the retirement day is not.
Benefit::EntryDays Benefit::veringreso() const {
    const auto discalendario = [&](Day from, Day to) {
        return nom.calendario.is("C") ? commercial_difference(from, to) : to - from;
    };
    const Day entry = emp.f_antiguedad;

    EntryDays days;
    // Entry on the 10th of a period that starts on the 1st gives 9 days not worked. On a first
    // liquidation, entry five days before the start gives -5, which adds days.
    if (entry > glo.f_inicial || (entry < glo.f_inicial && never_liquidated(emp))) {
        days = {.apply = true, .not_worked = discalendario(glo.f_inicial, entry)};
    }
    if (period_of(glo).holds(emp.f_retiro)) {
        days.apply = true;
        // Retirement on the 20th of a period that ends on the 30th takes off 11 days, the 20th
        // included.
        days.not_worked += discalendario(emp.f_retiro, glo.f_final) + 1;
    }
    return days;
}

void Benefit::controlingreso() {
    if (!ctl_ing_.is("S")) return;
    const EntryDays entry = veringreso();
    if (!entry.apply) return;

    // The floor covers an entry after the period's end. There is no ceiling, so 15 days with -5
    // not worked pay 20.
    const double days = std::max(0.0, days_to_pay_ - entry.not_worked);
    const double day_value = one_day_of(glo.w_vlr_liq);
    trace(" ValorLiq$ ANTES ", glo.w_vlr_liq, " Valordia$ ", day_value, " DIAST$ ", days, " ValorSUMING$ ",
          day_value * days);
    glo.w_vlr_liq = day_value * days;
}

}  // namespace kavro::prorated
