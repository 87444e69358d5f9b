// The days that do not earn the allowance: absences, incapacities, vacations and lost Sundays.

#include "vosk/days_not_worked.hpp"
#include "policies/common/day31_control.hpp"
#include "policies/common/novelty_absences.hpp"
#include "policies/common/sunday_control.hpp"
#include "policies/prorated/lq26a_extended_allowance/day_count.hpp"
#include "shared/rows.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/leave.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

// For the period and month counts. RestaBas "S" goes by the hours reported in a grouping, and by nothing else.
void DayCount::restbas() {
    const auto form = keys.text<4>("RestaBas");
    if (!form.is("S")) {
        subtract_by_type(form);
    } else if (glo.n_nvn() > 0) {
        const auto grouping = keys.grouping("AgrRestaBas");
        absences_ = whole(divide(vosk::o_restba(ctx, grouping.blank() ? vsy.agr_cp_b : grouping), tnm.hrs_dia));
        trace(" RestaBas ", form, " AgrRestaBas ", grouping, " wDiaAus# ", absences_);
    } else {
        return;
    }

    if (keys.text<5>("VerDomingo").is("S")) {
        lost_sundays_ = sundays_to_subtract(ctx, trace, window_, his_day_, allowance_.fact_);
        trace(" VerDomingo S DOMREST# ", lost_sundays_);
    }
}

// The forms differ in how absence hours become days, which shows for a part-time employee and for parts of a day.
void DayCount::subtract_by_type(const Text<4>& form) {
    const double fact = allowance_.fact_;
    VacationDayCount on_file{*this, allowance_.tipcld_};
    double hours_so_far = 0;

    types_.for_each([&](std::string_view type) {
        const double hours = vosk::o_rstaus(ctx, window_.from, window_.to, type);
        if (form.is("VE")) {
            absences_ = whole(divide(hours, his_day_) + absences_);
        } else if (form.is("E")) {
            const bool whole_days_only = keys.text<1>("DesDiasCom").is("S");
            const double days =
                whole_days_only ? divide(ausenciaxdia(type), his_day_) : divide(hours, tnm.hrs_dia) * fact;
            absences_ = whole(days + absences_);
        } else {
            hours_so_far += hours;
            absences_ = whole(divide(hours_so_far, tnm.hrs_dia));
            if (keys.text<1>("AplicaFactor").is("", "S")) absences_ = whole(divide(absences_, fact));
        }

        incapacities_ += vosk::o_rstinc(ctx, window_.from, window_.to, type);
        const bool by_segments = !form.is("VE", "E") && glo.w_vac == VacationState::several;
        vacations_ += by_segments ? vacation_days_in(ctx, window_, type) : on_file.vac_esp(window_, type);
        if (tracing()) {
            trace(" RestaBas ", form, " DesDiasCom ", keys.text<1>("DesDiasCom"), " Tipo de dia ", type, " f_ini$ ",
                  window_.from, " f_fin$ ", window_.to, " wDiaAus# ", absences_, " wDiaInc# ", incapacities_,
                  " wDiaVac# ", vacations_);
        }
    });
}

// The hours of the absences that take a whole working day.
double DayCount::ausenciaxdia(std::string_view type) const {
    double total = 0;
    for (const Day day : window_) {
        const double hours = vosk::o_rstaus(ctx, day, day, type);
        if (!exceeds(his_day_, hours)) total += hours;
    }
    return total;
}

// For the day-by-day count. Absences are looked for only where novelties, or a conditioner that holds, suggest them.
void DayCount::novedad_nor() {
    if (allowance_.conditioner_ == Conditioner::met || glo.n_nvn() > 0) subtract_absences();
    if (window_.to >= emp.f_antiguedad) subtract_vacations();
}

// VerificaConper: the search is widened when the conditioner holds, when it fails ("E") or either way ("N").
Span DayCount::conditioned(Span search) const {
    if (allowance_.conditioner_ == Conditioner::none) return search;
    const auto check = keys.text<4>("VerificaConper");
    const bool holds = allowance_.conditioner_ == Conditioner::met;
    return check.is("N") || (check.is("E") ? !holds : holds) ? widened_search(*this, search) : search;
}

// DiasNetos "S" makes one search over every day type.
template <class Step>
void DayCount::for_each_searched_type(Step step) const {
    if (searches_all_days()) {
        step(std::string_view{});
    } else {
        types_.for_each(step);
    }
}

void DayCount::subtract_absences() {
    const bool whole_days_only = keys.text<1>("DesDiasCom").is("S");
    Span search = whole_days_only ? window_ : conditioned(window_);
    if (!searches_all_days()) search.to = window_.to;

    if (tracing()) {
        trace(" DesDiasCom ", keys.text<1>("DesDiasCom"), " DiasNetos ", keys.text<5>("DiasNetos"), " LOC:FINIINC ",
              search.from, " LOC:FFININC ", search.to);
    }
    double hours = 0;
    for_each_searched_type([&](std::string_view type) {
        hours += whole_days_only ? ausenciaxdia(type) : vosk::o_rstaus(ctx, search.from, search.to, type);
        incapacities_ += vosk::o_rstinc(ctx, search.from, search.to, type);
        trace(" Tipo de dia ", type, " whrsAus$ ", hours, " wDiaInc# ", incapacities_);
    });
    if (hours > 0) absences_ = whole(divide(hours, tnm.hrs_dia));
    trace(" wDiaAus# ", absences_, " wDiaInc# ", incapacities_);
}

void DayCount::subtract_vacations() {
    if (glo.w_vac == VacationState::none) {
        vacations_ = buscavac_acu(conditioned({std::max(window_.from, emp.f_antiguedad), window_.to}));
        trace(" wDiaVac# ", vacations_);
        return;
    }

    // Each segment counts by its own dates: after an earlier walk the shared ones are only the last segment's.
    const Span bounds = allowance_.base_mes_.blank() ? period_of(glo) : month_of(glo);
    VacationDayCount february{*this, allowance_.tipcld_};
    for_each_searched_type([&](std::string_view type) {
        vacations_ += sum_over_segments(ctx, [&] {
            return vosk::o_rstvac(ctx, bounds.from, bounds.to, type)
                 + february.manejofebrerovac(glo.f_sal_r, glo.f_reg_r);
        });
        trace(" Tipo de dia ", type, " LOC:FINIVAC ", bounds.from, " LOC:FFINVAC ", bounds.to, " wDiaVac# ",
              vacations_);
    });
}

// Vacations that the period itself does not see, of any day type: the hours paid in a grouping (BuscaVac "S"), or the
// days in the vacation table ("V").
int DayCount::buscavac_acu(Span search) const {
    const auto source = keys.text<4>("BuscaVac");
    trace(" BuscaVac ", source, " Desde ", search.from, " Hasta ", search.to);
    if (source.is("S")) {
        const double hours = vosk::o_salpro(ctx, keys.text<20>("AgrupVac"), search.from, search.to, vosk::Total::hours);
        return whole(divide(hours, tnm.hrs_dia));
    }
    if (!source.is("V")) return 0;

    trace(" FILTRADO VAC ", emp.empleado);
    int days = 0;
    for (const VacRow& vac : rows_of<VacRow>(ctx)) {
        if (!vac.estado.blank()) days += search.within({vac.f_sal_r, vac.f_reg_r - 1}).days();
        trace(" VAC:ESTADO ", vac.estado, " VAC:F_SAL_R ", vac.f_sal_r, " VAC:F_REG_R ", vac.f_reg_r, " wDiaVac# ",
              days);
    }
    return days;
}

// Whatever is not a net working day is subtracted. The days before the entry have their own count, unless a "P" among
// the day types says that they are paid.
void DayCount::busdiaslab() {
    auto types = keys.text<4>("DiasLab").upper();
    if (types.blank()) types = "NDT";

    Span days = window_;
    if (contains(types, "P")) {
        before_entry_ = 0;
    } else {
        days.from = std::max(days.from, emp.f_antiguedad);
    }
    const double worked = std::max(0.0, vosk::o_diaslbnet(ctx, days.from, days.to, types));
    absences_ = whole(days.days() - worked);
    trace(" DIASTOT$ ", days.days(), " Diahablab$ ", worked, " wDiaAus# ", absences_);

    if (keys.text<4>("TumDom") != "S") return;
    const double hours = hours_of_sunday_grouping();
    const double lost = divide(hours, tnm.hrs_dia);
    trace(" Horas a Restar por domingo perdido ", hours, " Dias a Restar por domingo perdido ", lost);
    if (lost > 0) absences_ = whole(absences_ + lost);
}

// The Sundays that this liquidation has paid (VerDomingo "A") or deducted (TumDom "S").
double DayCount::hours_of_sunday_grouping() const {
    const auto grouping = keys.grouping("AgrupDom");
    const double hours = vosk::o_baselq(ctx, grouping, vosk::Total::hours);
    if (tracing()) trace(" VerDomingo ", keys.text<5>("VerDomingo"), " AgrupDom ", grouping, " Horas ", hours);
    return hours;
}

}  // namespace kavro::prorated
