// The month's taxable pay and the hours that it pays.

#include <algorithm>

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/totals.hpp"

namespace kavro::withholding {

void Withholding::gather_income() {
    const Text<1> hrspagigmes = keys.text<1>("HrsPagIgMes");
    buscarvacmes();
    const double ordinary = calculaordinario();
    if (hrspagigmes.is("E") || (options.extended_codes && hrspagigmes.is("M"))) count_hours_paid_as_month();
    if (hrspagigmes.is("E")) month.hours = std::min(month.hours, whole(tnm.hors_por_mes));
    income.ordinary = projected(ordinary);
    ticket();

    const double over = summarised_base(groupings.grv_sbr, " Sobreremuneraciones ");
    income.over = proyecta(over);
    income.extralegal = calculaextralegales();
    income.bonuses = summarised_base(groupings.grv_leg, " Legales ");

    const double bonuses_with_the_rest = by_table() ? 0 : income.bonuses;
    income.gross = income.ordinary + over + income.extralegal;
    income.as_paid = ordinary + over + income.extralegal + bonuses_with_the_rest;
    income.limit_base = proyectabasegrv(income.ordinary + income.over) + income.extralegal + bonuses_with_the_rest;

    // From here on the month has the hours paid, even beyond a full month's.
    if (!hrspagigmes.is("N")) count_hours_paid_as_month();
    trace(" w_Base_V$ ", income.ordinary, " wVlrSbr$ ", income.over, " wVlrExtralegales$ ", income.extralegal,
          " wVlrPrm$ ", income.bonuses, " wHrsPgd$ ", month.hours_paid, " wHrsMes# ", month.hours);
}

void Withholding::count_hours_paid_as_month() {
    if (month.hours_paid > 0) month.hours = whole(month.hours_paid);
}

// The ordinary income; it also counts the hours paid.
double Withholding::calculaordinario() {
    if (groupings.grv_ord.blank()) return 0;
    const Text<5> basebasico = keys.text<5>("BaseBasico");
    if ((basebasico.is("S", "M") && emp.f_antiguedad > glo.f_i) || (basebasico.is("MC", "F") && by_table())) {
        return verhoras(basebasico);
    }

    const bool basic_hours = keys.text<1>("Pm1Ps4").is("K") || keys.text<4>("BusHrsBas").is("S");
    const Text<4>& with_hours = basic_hours ? groupings.grv_bas : groupings.grv_ord;
    month.hours_paid += period_total(with_hours, vosk::Total::hours);
    month.hours_paid_now = month.hours_paid;
    if (month.gathered) month.hours_paid += earlier_total(with_hours, {glo.f_i, month.gathered_to}, vosk::Total::hours);
    return summarised_base(groupings.grv_ord, " Pago de Ordinarios ");
}

// The full basic salary stands for the income, so that a part month is taxed at the rate of a whole one.
double Withholding::verhoras(const Text<5>& basebasico) {
    month.hours_worked = basebasico.is("MC") ? tnm.hors_por_mes
                                             : positive_or(vosk::o_baselq(ctx, groupings.grv_ord, vosk::Total::hours),
                                                           vosk::o_baselq(ctx, groupings.grv_bas, vosk::Total::hours));
    const double salary = (basebasico.is("S") ? tnm.dias_p * tnm.hrs_dia : tnm.hors_por_mes) * glo.w_salh_act;

    const Text<4> other_grouping = keys.grouping("AgrOtrosIngr");
    if (other_grouping.blank()) return salary;
    const double other_income = vosk::o_baselq(ctx, other_grouping);
    summarise(" Otros Ingresos ", other_income, other_grouping);
    return salary + other_income;
}

// When advances are counted, so are the extralegal payments of the whole year.
double Withholding::calculaextralegales() {
    double total = period_total(groupings.grv_ext);
    if (!month.gathered || groupings.grv_ext.blank()) return total;
    total += earlier_total(groupings.grv_ext, {mnjanticipos.is("S") ? start_of_year() : glo.f_i, month.gathered_to});
    summarise(" Extralegales ", total, groupings.grv_ext);
    return total;
}

// The vacation paid in money in this period. It is neither projected nor gathered over the month.
double Withholding::vervac_din() const { return vosk::o_baselq(ctx, keys.text<20>("Agrup_VacDin")); }

}  // namespace kavro::withholding
