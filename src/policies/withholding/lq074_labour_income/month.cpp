// The period's place in its month, and the totals of the month so far.

#include <algorithm>

#include "policies/common/alias_totals.hpp"
#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/withholding.hpp"
#include "vosk/parameters.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::withholding {

// Reads what every step needs. False when the year has no UVT, without which there is no tax.
bool Withholding::start_computation() {
    taxed_share = ctx.prf.prc_ded > 0 ? 1 - ctx.prf.prc_ded / 100 : 1;
    groupings.grv_bas = keys.grouping("Grv_Bas");
    groupings.grv_ord = keys.grouping("Grv_Ord");
    groupings.grv_sbr = keys.grouping("Grv_Sbr");
    groupings.grv_ext = keys.grouping("Grv_Ext");
    groupings.grv_leg = keys.grouping("Grv_Leg");
    groupings.ded_top = keys.grouping("Ded_Top");
    groupings.ded_stp = keys.grouping("Ded_STp");
    month.gathered = keys.text<1>("BuscaMes").is("S");

    uvt = vosk::leeresso_p(ctx, glo.ano, "UVT");
    if (uvt <= 0) {
        trace_always(options.trace_indent, "Tabla ESSO ValorUVT No encontrado , para el AÑO ", glo.ano);
        return false;
    }

    if (by_percentage() && keys.text<4>("MnjSobDif").is("S")) {
        groupings.grv_sbr = keys.grouping("Grv_Sbr2");
        groupings.grv_leg = keys.grouping("Grv_Leg2");
        if (const auto ordinary = keys.grouping("Grv_Ord2"); !ordinary.blank()) groupings.grv_ord = ordinary;
    }
    return true;
}

void Withholding::position_month() {
    month.working_day = vosk::o_factor(ctx);
    month.period_hours = whole(tnm.dias_p * tnm.hrs_dia);
    month.hours = month.period_hours;
    month.gathered_to = glo.f_inicial;

    const Text<1> pm1ps2 = keys.text<1>("Pm1Ps2");
    const bool by_month = pm1ps2.is("A", "U", "T");
    const bool searched = keys.text<1>("BuscaMes").is("S");
    const bool whole_month = by_table() || glo.w_vac == VacationState::leaves || n_con_per != 0
                          || (by_percentage() && keys.text<1>("FinMesP2").is("S"));

    if ((by_month && whole_month) || searched) {
        prdmesact(whole_month || (pm1ps2.is("A") && glo.f_i < glo.f_inicial)
                  || (pm1ps2.is("U") && glo.f_f == glo.f_final));
    }
    if (searched) month.gathered_to = glo.f_f;
    if (by_month && keys.text<4>("MnjPm1Ps3").is("S") && glo.f_f != glo.f_final) pm1ps3 = "C";
    trace(" sige# ", month.gathered, " wFinMes# ", month.closes, " wHrsMes# ", month.hours);
}

// Counts the hours from the first of the month, when the month is taxed as a whole.
void Withholding::prdmesact(bool whole_month) {
    if (whole_month) {
        month.gathered = true;
        month.hours = whole(tnm.dias_p * glo.prdact * tnm.hrs_dia);
    }
    month.closes = glo.f_f == glo.f_final;
    if (month.closes && spread == Spread::by_hours_closed) month.hours = whole(statute::hours_of_a_month(glo.f_final));
}

// A grouping in this liquidation, under all the person's codes.
double Withholding::period_total(std::string_view grouping, vosk::Total mode) const {
    if (is_blank(grouping)) return 0;
    return vosk::o_baselq(ctx, grouping, mode) + (adds_aliases ? baselqalias(ctx, trace, grouping, mode) : 0);
}

// A grouping in the closed periods. The aliases' part is always that of the month's window.
double Withholding::earlier_total(std::string_view grouping, Span own_dates, vosk::Total mode) const {
    if (is_blank(grouping)) return 0;
    return vosk::o_salpro(ctx, grouping, own_dates.from, own_dates.to, mode)
         + (adds_aliases ? salproalias(ctx, trace, grouping, month.gathered_to, mode) : 0);
}

// The month base of a grouping: the period's, and the earlier periods' when the month is gathered.
double Withholding::base_agr(std::string_view grouping) const {
    return period_total(grouping) + (month.gathered ? earlier_total(grouping, {glo.f_i, month.gathered_to}) : 0);
}

// The same, with a line in the summary when the month is gathered.
double Withholding::summarised_base(std::string_view grouping, std::string_view description) {
    const double total = base_agr(grouping);
    if (month.gathered && !is_blank(grouping)) summarise(description, total, grouping);
    return total;
}

// What the month's closed periods have posted under the auxiliary concepts of a grouping.
double Withholding::posted_in_month(std::string_view grouping) const {
    return vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f);
}

// The first day of the year that the employee has worked.
Day Withholding::start_of_year() const { return std::max(Day::of(glo.f_final.year(), 1, 1), emp.f_antiguedad); }

}  // namespace kavro::withholding
