// The two proportions of a group: by the hours that were paid, and by the days in the period.

#include <algorithm>

#include "policies/common/day31_control.hpp"
#include "policies/common/proportional_pay.hpp"
#include "policies/novelty/lq003_reported_novelties/reported_novelties.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::novelty::reported {

// The hours paid in the grouping AgrupPaga, and those of a period ("P") or of a month ("M").
// Type "A" leaves the value alone, and any other takes it as a value per hour.
ReportedNovelties::PaidHours ReportedNovelties::verprop() const {
    const auto tipoprop = keys.text<4>("TipoProp");
    if (tipoprop.is("", "A") || (keys.text<5>("LiqSoloAct") == "S" && emp.estado.is("R"))) return {};
    const auto grouping = keys.grouping("AgrupPaga");
    if (grouping.blank()) return {};

    const double factor = vosk::o_factor(ctx);
    PaidHours hours{.paid = vosk::o_baselq(ctx, grouping, vosk::Total::hours)};
    if (tipoprop.is("P")) hours.full = tnm.hrs_dia * tnm.dias_p * factor;
    if (tipoprop.is("M")) {
        hours.full = tnm.hors_por_mes * factor;
        hours.paid += vosk::o_salpro(ctx, grouping, glo.f_i, glo.f_f, vosk::Total::hours);
    }
    if (const int cap = keys.whole("TopeProp"); cap > 0) {
        if (tracing()) ctroldia31(*this, factor, tipcld_);  // there is no base here to take a 31st from
        hours.paid = std::min<double>(hours.paid, cap);
    }
    return hours;
}

void ReportedNovelties::proporcional() {
    if (emp.estado.is("R")) return;
    if (proporcional_.is("L")) {
        propor_bristen(ctx, trace);
        return;
    }
    const bool asked_for = proporcional_.is("S");
    if (!asked_for && !(prorates_split_period_ && glo.inddtrv != 0)) return;

    // The full search for absences has already dealt with the days before hire.
    const bool hire_deducted = asked_for && deducts_absences_ && verausprd_.is("C");
    const CountFrom start = hire_deducted ? CountFrom::period_start : CountFrom::seniority_date;
    const DaysInPeriod paid = days_in_period(ctx, trace, start, tipcld_);
    prorate(ctx, trace, paid);
    charge_to_own_structure(ctx);
    if (!asked_for) return;

    if (keys.text<4>("CtrFCambio") == "S") {
        vosk::o_chgsal(ctx, glo.f_inicial - 1, glo.f_final);
        pay_days_around_salary_change(ctx, trace, paid, glo.w_salh_ant);
    }
    charge_to_own_cost_centre(ctx);
    charged_own_cost_centre_ = true;
}

}  // namespace kavro::novelty::reported
