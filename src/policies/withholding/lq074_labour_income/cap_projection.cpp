// Caps are set for a month or a year. A monthly one is brought to the period in up to two stages, as VarAlMes says;
// a yearly one is what the earlier months have left of it.

#include <algorithm>

#include "policies/withholding/lq074_labour_income/withholding.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/totals.hpp"

namespace kavro::withholding {

double Withholding::hours_up_to_a_month() const { return std::min(month.hours_paid, tnm.hors_por_mes); }

// A declared amount, before it meets its cap.
double Withholding::proyecta_valor(double amount) const {
    if (spread == Spread::by_hours_first || spread == Spread::by_hours_twice) {
        return prorated(amount, hours_up_to_a_month());
    }
    return proyecta_tope(amount);
}

// The first stage of a cap. With no hours paid it stays whole.
double Withholding::proyecta_tope(double cap, double hours_paid) const {
    switch (spread) {
        case Spread::by_periods: {
            const int periods = whole(round_to(divide(glo.f_f - glo.f_i + 1, tnm.dias_p), 1));
            return cap / positive_or(periods, 1) * glo.prdact;
        }
        case Spread::by_hours_twice:
        case Spread::by_all_hours:
        case Spread::by_all_hours_once:
            return by_table() || by_percentage() ? prorated(cap, positive_or(hours_paid, tnm.hors_por_mes)) : cap;
        default: return cap;
    }
}

// The second stage.
double Withholding::proyecta_tope_dep(double cap) const {
    switch (spread) {
        case Spread::by_hours:
        case Spread::by_hours_closed:
        case Spread::by_hours_first:
        case Spread::by_hours_twice: return prorated(cap, positive_or(hours_up_to_a_month(), tnm.hors_por_mes));
        case Spread::by_all_hours:
        case Spread::by_all_hours_once: return proyecta_tope(cap);
        case Spread::by_month_hours: return for_month_so_far(cap);
        case Spread::whole_for_table: return prorated(cap, month.hours_paid);
        default: return cap;
    }
}

// The share of a month's amount when VarAlMes names no rule.
double Withholding::prorated_by_position(double monthly) const {
    if (keys.text<4>("VacenBase").is("S") || keys.text<1>("Pm1Ps4").is("K")) return prorated(monthly, month.hours_paid);
    if (pm1ps3.is("T")) return prorated(monthly, month.period_hours + month.vacation_hours);
    if (month.closes && !pm1ps3.is("C")) return monthly;
    return month.vacation_hours != 0 ? prorated(monthly, month.hours_paid) : for_month_so_far(monthly);
}

// In pesos, the cap that a key gives in UVT.
double Withholding::uvt_cap(Key key, double default_uvt) const {
    return positive_or(keys.number(key), default_uvt) * uvt;
}

// What has been granted is read back from the auxiliary concepts under which it was posted.
Cap Withholding::left_of_year(double cap, Key applied_grouping) const {
    const Text<4> grouping = keys.grouping(applied_grouping);
    const double granted = vosk::o_salpro(ctx, grouping, start_of_year(), glo.f_final.first_of_month() - 1);
    return {granted > 0 ? std::max(cap - granted, 0.0) : cap, posted_in_month(grouping)};
}

// The law lowered the caps from 2023; a company can keep the earlier ones.
bool Withholding::under_rules_of_2022() const {
    return !options.rules_of_2023 || glo.ano <= "2022" || keys.text<4>("AplicaResAnt") == "S";
}

// The rules of a year read the figures of that year, even in a period that pays the days of another.
Day Withholding::day_of_rules() const {
    const Day first_of_2023 = Day::of(2023, 1, 1);
    return under_rules_of_2022() ? std::min(glo.f_final, first_of_2023 - 1) : std::max(glo.f_final, first_of_2023);
}

}  // namespace kavro::withholding
