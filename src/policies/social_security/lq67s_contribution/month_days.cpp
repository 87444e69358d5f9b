// The days of the month that the bases cover. Projection, cap and floor all go by them.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"

namespace kavro::social_security {
namespace {

using enum VacationMethod;

struct MonthDays : Step {
    void count() const {
        wdiames = days_so_far() + w_dias;
        adjust_for_vacation();
        wdiames = positive_or(keys.number("Dias_proy"), wdiames);

        // These methods overrule even a fixed number of days.
        if (on_vacation() && is_any_of(sheet.indvac, vacation_pay_month, none) && tnm.hrs_dia != 0) {
            wdiames = tnm.hors_por_mes / tnm.hrs_dia;
        }
        if (sheet.indvac == base_hours && w_dias > 0) wdiames = w_dias;
        if (sheet.indvac == pay_period_uncounted && vacation.dia31) wdiames += 1;
        trace(" sumdia# ", sumdia, " w_Dias$ ", w_dias, " wDiaMes$ ", wdiames);
    }

    // From the first of the month, or from the hire, to the end of the period.
    int days_so_far() const {
        const bool from_hire = glo.f_i < emp.f_antiguedad && !keys.text<5>("ComIng").is("S");
        const int days = glo.f_final - (from_hire ? emp.f_antiguedad : glo.f_i) + 1;
        return sumdia != 0 && glo.f_final.day() >= 28 ? days + sumdia : days;
    }

    // The length of the whole month.
    double diasmes() const {
        const int days = month().days() + sumdia;
        return commercial_calendar() ? std::min(days, month_days) : days;
    }

    void adjust_for_vacation() const {
        switch (sheet.indvac) {
            case hours:
            case hours_of_month:
                if (w_dias > 0) wdiames = w_dias;
                break;
            case hours_added:
            case hours_added_once:
            case base_hours:
                if (w_dias > 0) wdiames = diasmes() + w_dias;
                break;
            case salary:
                wdiames = glo.f_final - glo.f_i + 1;
                w_dias = 0;
                w_bas_liq = w_base_t - vvac;
                break;
            case reported_or_basic: take_days_from_hours(); break;
            default: wdiames = std::min(wdiames, diasmes());
        }
    }

    // The days are those of the base's hours. SumDiasVac "S" adds the vacation's, and "N" those paid in earlier months.
    void take_days_from_hours() const {
        if (w_dias > 0) vacation.w_diasvac = w_dias;
        const double days_worked = tomahrsbasemlq();
        if (days_worked >= 0) wdiames = days_worked;

        const auto sumdiasvac = keys.text<4>("SumDiasVac");
        if (sumdiasvac == "S") wdiames += vacation.w_diasvac;
        if (sumdiasvac == "N") {
            wdiames += vacation.w_diasva + vacation.w_dlabant;
            w_dias = days_worked;
        }
    }

    const int sumdia = manejofebrero(*this);  // days that complete February
};

}  // namespace

void count_month_days(const Step& step) { MonthDays{step}.count(); }

}  // namespace kavro::social_security
