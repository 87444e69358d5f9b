// Rules on the amount that associations and benefits apply alike.

#include "policies/prorated/day_proration/day_proration.hpp"
#include "policies/prorated/keys.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"

KAVRO_KEYS_READ_HERE(day_proration);

namespace kavro::prorated {

// February has two fortnights like any other month. Only a daily payroll counts its real days.
double DayProration::fijomes(double monthly) const {
    const int real_days = month_of(glo).days();
    const int days = tnm.dias_p > 1 ? std::max(real_days, 30) : real_days;
    const int periods = std::max(1, whole(divide(days, tnm.dias_p)));
    trace(" Npermes# ", periods, " Valor ", monthly);
    return monthly / periods;
}

void DayProration::verpromedioarit(const Text<4>& cpt_grabado) {
    double average = 0;
    for (const AverageRow& row : ctx.qproma) {
        if (row.concepto.is(tbc.concepto)) average += row.promarit;
    }
    trace(" Promarit$ ", average, " WVLRLIQ$ ", glo.w_vlr_liq, " CptGrabado ", cpt_grabado);
    if (average <= 0) return;

    if (!cpt_grabado.blank()) post(cpt_grabado, tbc.tipo, std::max(0.0, glo.w_vlr_liq - average), glo.w_hrs_liq);
    // Unless it is told to keep just the average, the concept pays its whole value beside that posting.
    if (keys.text<4>("RftePromResto").is("R")) glo.w_vlr_liq = average;
}

double DayProration::versalflexible(std::string_view warning) const {
    if (!glo.hsltpsalario.is("F") || keys.text<4>("MnjSalario") == "70") return glo.w_salh_act;
    if (glo.hslporcdesal > 0) return glo.w_salh_act / (glo.hslporcdesal / 100);
    trace_always(warning, emp.empleado);
    return glo.w_salh_act;
}

void DayProration::combine_with_reported(double reported) {
    if (reported <= 0) return;
    glo.w_vlr_liq = keys.text<4>("TpReportado").is("V") ? glo.w_vlr_liq + reported : reported / 100 * glo.w_vlr_liq;
    trace(" LOC:REPORTADO ", reported, " GLO:W_VLR_LIQ ", glo.w_vlr_liq);
}

}  // namespace kavro::prorated
