// An association's fixed value, and the period's salary as a base, for the days that the employee was there.

#include "policies/common/novelty_absences.hpp"
#include "policies/prorated/lq012_association/association.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"
#include "shared/vacation.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/vacations.hpp"

namespace kavro::prorated {

// The days are set against 30 (form "P"), the period's ("T") or the ordinary days. The result may be negative.
void Association::restausincvac(const Text<1>& form) {
    not_paid = {};
    int pending_days = 0;
    if (review.is("MA")) {
        pending_days = search_previous_month();
    } else {
        window = review.is("M") ? month_of(glo) : period_of(glo);
        if (!review.is("M")) condicionador();
        pending_days = search_with_pending_days();
    }

    const int subtracted = not_paid.total();
    if (form.is("P")) {
        glo.w_vlr_liq = glo.w_vlr_liq / 30 * (30 - subtracted);
    } else if (form.is("T")) {
        glo.w_vlr_liq = divide((tnm.dias_p - subtracted) * glo.w_vlr_liq, tnm.dias_p);
    } else {
        hallarord();
        day_value_ = divide(glo.w_vlr_liq, keys.text<3>("MnjDiaTNM").is("S") ? tnm.dias_p : ordinary_days);
        glo.w_vlr_liq = day_value_ * (ordinary_days + pending_days - subtracted);
        ordinary_days -= subtracted;  // the entry control starts from the days that are left
    }
    trace(" wTtlDia# ", ordinary_days, " Diaing# ", pending_days, " RstDia# ", subtracted, " Subsidio total ",
          glo.w_vlr_liq);
}

// Runs the day search, and gives the days that a first liquidation still owes from before the period.
int Association::search_with_pending_days() {
    buscarausvacinc();
    const Day entry = emp.f_antiguedad;
    if (!never_liquidated(emp) || entry >= glo.f_inicial) return 0;
    return nom.calendario.is("C") ? commercial_difference(entry, glo.f_inicial, MonthEnd::capped)
                                  : glo.f_inicial - entry;
}

// The month before stands in for the period, with its own vacations, for the length of the search.
int Association::search_previous_month() {
    window = month_to_30th(glo.f_inicial.first_of_month() - 1);
    const Restore first_day{glo.f_inicial, window.from};
    const Restore last_day{glo.f_final, window.to};
    const Restore<VacationVariables> vacation{glo};
    const Restore segments{ctx.gloqvac};
    vosk::o_vacaci(ctx);
    return search_with_pending_days();
}

// The salary of the period, less absences or (Pm1Ps2 "T") less all that the day search finds.
double Association::hallarbscprd() {
    window.from = glo.f_inicial;
    condicionador();
    if (glo.w_f_cambio) return period_pay_at_two_salaries();

    window.to = glo.f_final;
    not_paid = {.vacations = not_paid.vacations};  // those that a month review found still count
    const auto search = keys.text<1>("Pm1Ps2");
    if (search.is("T")) {
        buscarausvacinc();
    } else {
        not_paid.absences = divide(vosk::o_rstaus(ctx, window.from, window.to, vsy.clase_dia), tnm.hrs_dia);
    }
    if (search.is("V")) {
        const int shown_only = vacation_days_in(ctx, window, vsy.clase_dia);
        trace(" wDiaVac$ ", shown_only);
    }

    const double base = (tnm.dias_p - not_paid.total()) * tnm.hrs_dia * hourly_salary_ * fact_;
    trace(" Pm1Ps2 ", search, " RstDia# ", not_paid.total(), " wBscPrd$ ", base);
    return base;
}

// Real days on each side of a salary change. Vacation days are among them, and count like any other.
double Association::period_pay_at_two_salaries() const {
    const auto hours_of = [&](Day from, Day to) {
        return (to - from + 1) * tnm.hrs_dia - vosk::o_rstaus(ctx, from, to, vsy.clase_dia);
    };
    const double before = hours_of(window.from, glo.w_f_cambio - 1);
    const double since = hours_of(glo.w_f_cambio, glo.f_final);
    const double base = before * fact_ * glo.w_salh_ant + since * fact_ * hourly_salary_;
    trace(" Horas antes ", before, " Horas despues ", since, " wBscPrd$ ", base);
    return base;
}

}  // namespace kavro::prorated
