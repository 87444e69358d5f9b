// The usual form: a movement for each novelty row, with that row's dates and percentage.

#include "policies/ordinary/lq002_hour_valuation/hour_valuation.hpp"

namespace kavro::ordinary::hour_valuation {

void HourValuation::liquida_ind(NoveltyRows rows) {
    for (const NoveltyRow& row : rows) {
        if (!is_valued(row)) continue;
        make_current(ctx, row);
        default_percentage_from_factor(ctx);
        trace(" Posicion ", &row - glo.tab_n.data() + 1, " TBN:Concepto ", row.concepto, " TBN:Horas ", row.horas,
              " TBN:Valor ", row.valor, " TBN:Labor ", row.labor, " TBN:F_Novedad ", row.f_novedad, " TBN:F_P_Liq ",
              row.f_p_liq, " TBN:Porcentaje ", row.porcentaje, " Porcentaje a grabar ", tbn.porcentaje);

        glo.w_vlr_liq = row.valor > 0 ? row.valor : value_hours(row);
        glo.w_hrs_liq = row.horas;
        if (glo.w_vlr_liq > 0) store();
    }
}

// The day of a salary change is itself paid at the previous base. An unpaid fraction of an hour is still stored.
double HourValuation::value_hours(const NoveltyRow& row) const {
    const bool at_previous = fcambio_.is("A") || (change_day_ && change_day_ >= date_of(row));
    const double hourly = at_previous ? base_.previous : base_.current;

    double hours = truncated(row.horas);
    if (keys.text<4>("PagFraccion").is("", "S") && row.horas > hours) hours = row.horas;
    trace(" LOC:SALARIOHRS ", hourly, " Horas a pagar ", hours, " WFCTPAG$ ", payment_factor_, " LOC:FACTOR ",
          additional_factor_);
    tell_if_unpriced(hours);
    return hours * hourly * payment_factor_ * additional_factor_ * shift_surcharge(row);
}

}  // namespace kavro::ordinary::hour_valuation
