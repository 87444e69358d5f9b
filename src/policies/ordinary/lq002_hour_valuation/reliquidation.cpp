// Reliquidation: the hours already paid in the average's window, and this period's, are all valued at today's base.
// What is still owed is shared among this period's groups.

#include <algorithm>
#include <tuple>

#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"
#include "shared/tables/employees.hpp"
#include "vosk/totals.hpp"

namespace kavro::ordinary::hour_valuation {

bool HourValuation::reliquidates() const {
    return keys.text<4>("Reliquida").is("S") && !keys.grouping("Agrup_Cpt_RE").blank();
}

// Shares are whole units, by hours; groups without hours get none.
void HourValuation::rev_reliqu() {
    NoveltyAmount queued;
    for (const Queued& result : qrel_) {
        queued.hours += result.amount.hours;
        queued.value += result.amount.value;
    }
    const double total = reliquidated_total(queued);
    const auto pay = [&](const NoveltyRow& row, double value, double hours) {
        if (value <= 0) return;
        trace("VALOR A LIQUIDAR ", value, " Horas ", hours, " Ccosto ", row.ccosto);
        make_current(ctx, row);
        glo.w_vlr_liq = value;
        glo.w_hrs_liq = hours;
        finish();
    };

    if (qrel_.empty()) pay({.ccosto = emp.ccosto}, total, 0);
    std::ranges::stable_sort(qrel_, {}, [](const Queued& result) {
        return std::tuple{result.row.ccosto.view(), result.row.n_prestamo.view()};
    });
    for (const auto& [row, amount] : qrel_) {
        pay(row, truncated(divide(amount.hours * total, queued.hours)), amount.hours);
    }
}

// What the period has to pay in all. The additional factor takes no part in it.
double HourValuation::reliquidated_total(NoveltyAmount queued) const {
    const auto grouping = keys.grouping("Agrup_Cpt_RE");
    const auto [from, to] = base_.window;
    const double paid_before = vosk::o_salpro(ctx, grouping, from, to);
    const double hours = vosk::o_salpro(ctx, grouping, from, to, vosk::Total::hours) + queued.hours;
    const double worth = round_to(hours * base_.current * payment_factor_, 1);

    const double paid = paid_before + queued.value;
    const double total = worth - paid_before;
    trace(" Reliquidacion, Valor de la agrupacion RE ", paid_before, " Horas a reliquidar Totales ", hours,
          " Valor Real Pagado ", paid, " Diferencia ", worth - paid, " VALORTOTACT$ ", total);
    return total;
}

}  // namespace kavro::ordinary::hour_valuation
