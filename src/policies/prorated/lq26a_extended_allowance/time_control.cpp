// The extended allowance by time: a period's value in proportion to the hours worked.

#include "policies/common/day31_control.hpp"
#include "policies/prorated/lq26a_extended_allowance/allowance.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/parameters.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

using vosk::Total;

void ExtendedAllowance::tiempo() {
    if (const auto ctl_min = keys.text<1>("Ctl_min"); !ctl_min.blank()) {
        minimo();
        if (due_.value == 0) {
            trace(" Control de Tiempo - No continuado POR Ctl_min ", ctl_min);
            return;
        }
    }
    ctl_tiempo();
}

void ExtendedAllowance::ctl_tiempo() {
    if (agrup_cpt_bh_.blank()) {
        due_.value = 0;
        return;
    }
    ctrol_dia31_ = keys.text<4>("CtrolDia31").is("S");
    if (const double limit = keys.number("TiempoTope"); limit > 0) control_time_ = propor_fact_ ? limit * fact_ : limit;

    if (base_mes_.is("PA")) {
        pay_hours_of_earlier_window();
    } else if (base_mes_.is("PAD", "PAA")) {
        pay_working_days();
    } else {
        pay_base_hours();
    }
}

// Where this finds nothing to prorate, what an earlier step made due stays due.
void ExtendedAllowance::pay_base_hours() {
    const std::optional<double> base = base_hours();
    if (!base) return;
    trace(" Base_mes ", base_mes_, " Agrup_Cpt_BH ", agrup_cpt_bh_, " w_Base_H$ ", *base, " TBC:TIEMPOCTL ",
          control_time_);
    double hours = redondeobase(corrected(*base));
    const double full = controtbctiempo(hours);
    if (tracing()) trace(" RedondeoBase ", keys.text<1>("RedondeoBase"), " w_Base_H$ ", hours, " Base$ ", full);

    if (differ(hours, full)) {
        hours = std::max(0.0, hours - keys.number("RestaTemporal"));
        if (full <= 0) return;
        due_.value = vlr_sub_ * hours / full;
    } else if (keys.text<1>("Tiempoigual").is("S")) {
        due_.value = vlr_sub_;
    }
    if (grb_horas_) glo.w_hrs_liq = hours;
    trace(" Base_mes ", base_mes_, " w_Base_H$ ", hours, " Base$ ", full, " w_Lq$ ", due_.value);
}

void ExtendedAllowance::pay_hours_of_earlier_window() {
    const Span window = earlier_window();
    double hours = vosk::o_salpro(ctx, agrup_cpt_bh_, window.from, window.to, Total::hours);
    if (const double most = keys.number("TopeMax"); most > 0) hours = std::min(hours, most);

    // What the allowance's value stands for: a day, a month or a period.
    const auto unit = keys.text<4>("TpVlrAux");
    const double full = unit.is("D") ? tnm.hrs_dia : unit.is("M") ? hours_a_month_ : tnm.dias_p * tnm.hrs_dia;
    due_.value = divide(vlr_sub_ * hours, full);
    trace(" finiacu$ ", window.from, " FFINACU$ ", window.to, " w_Base_H$ ", hours, " BaseHoras$ ", full, " w_Lq$ ",
          due_.value);
}

// The days worked in the earlier window ("PAD"), or in this period; a later period of the month takes the whole month.
void ExtendedAllowance::pay_working_days() {
    const Span window = base_mes_.is("PAD") ? earlier_window() : is_later_in_month() ? month_of(glo) : period_of(glo);
    const auto types = keys.text<4>("DiasLab");
    const double days = std::max(0.0, vosk::o_diaslbnet(ctx, window.from, window.to, types.blank() ? "T" : types));

    // Here the allowance's value is a day's unless the key says a period's or a month's.
    const auto unit = keys.text<4>("TpVlrAux");
    const double full = unit.is("P") ? tnm.dias_p : unit.is("M") ? divide(hours_a_month_, tnm.hrs_dia) : 1;
    due_.value = divide(vlr_sub_, full) * days;
    trace(" finiacu$ ", window.from, " FFINACU$ ", window.to, " Dias ", days, " BaseHoras$ ", full, " w_Lq$ ",
          due_.value);
}

// DiasAntes days up to the end of the last period. On the real calendar it is one day longer than that.
Span ExtendedAllowance::earlier_window() const {
    const double days = positive_or(keys.number("DiasAntes"), tnm.dias_p);
    const Day end = vosk::o_prdult(ctx, glo.f_inicial);
    return {tipcld_ == "C" ? vosk::o_fchcomercial(end, whole(days), '-') : days_before(end, days), end};
}

// The hours that earn the allowance, by Base_mes; none when licences have used up the control time.
std::optional<double> ExtendedAllowance::base_hours() const {
    const auto paid_up_to = [&](const Text<4>& grouping, Day end) {
        const double hours = vosk::o_salpro(ctx, grouping, glo.f_i, end, Total::hours);
        trace(" Horas anteriores ", hours, " Agrupacion ", grouping, " del ", glo.f_i, " al ", end);
        return hours;
    };
    const auto month_so_far = [&](const Text<4>& grouping) {
        const double earlier = is_later_in_month() ? paid_up_to(grouping, glo.f_inicial) : 0;
        return vosk::o_baselq(ctx, grouping, Total::hours) + earlier;
    };
    if (base_mes_.is("S")) return month_so_far(agrup_cpt_bh_);
    if (base_mes_.is("TL")) {
        const double left_over = control_time_ - month_so_far(keys.grouping("AgrupLicencias"));
        return left_over > 0 ? std::optional{left_over} : std::nullopt;
    }

    const double now = vosk::o_baselq(ctx, agrup_cpt_bh_, Total::hours);
    if (base_mes_.is("T")) return now + paid_up_to(agrup_cpt_bh_, glo.f_f);
    if (base_mes_.is("SN")) return now + vosk::o_basenv(ctx, keys.grouping("AgrupLicencias"), Total::hours);
    return now;
}

// With February completed, as full-time hours unless ProporFact, and without a worked 31st or absences.
double ExtendedAllowance::corrected(double hours) {
    hours += tnm.hrs_dia * earnings_.february_days * fact_;
    if (!propor_fact_) hours = divide(hours, fact_);
    if (ctrol_dia31_) hours -= hours_of_worked_31st(*this, fact_, tipcld_);

    const bool subtracts_absences = keys.text<4>("RestaApe").is("S");
    absence_hours_ = subtracts_absences ? divide(vosk::o_rstaus(ctx, glo.f_inicial, glo.f_final, {}), fact_) : 0;
    trace(" w_Base_H$ ", hours, " wHorasAusencia$ ", absence_hours_, " TBC:TIEMPOCTL ", control_time_);
    return hours - absence_hours_;
}

// To whole days: the nearest ("S"), or the next one once more than a minute or so is begun ("D").
double ExtendedAllowance::redondeobase(double hours) const {
    const auto rounding = keys.text<1>("RedondeoBase");
    const double his_day = tnm.hrs_dia * fact_;
    if (rounding.is("S")) return round_to(divide(hours, his_day), 1) * his_day;
    if (!rounding.is("D")) return hours;

    const double day = propor_fact_ ? his_day : tnm.hrs_dia;
    const int days = whole(divide(hours, day));
    return his_day * (exceeds(hours - days * day, 0.02) ? days + 1 : days);
}

// The hours of a full period. A control time also caps the hours worked, except where more are to be expected: in a
// first liquidation and in a period with a 31st.
double ExtendedAllowance::controtbctiempo(double& hours) const {
    if (busca_pri_liq_.is("N")) return positive_or(control_time_, hours_a_month_);
    if (control_time_ <= 0) return positive_or(vosk::leervrbprd(ctx, n_var_per_), tnm.dias_p) * tnm.hrs_dia * fact_;

    if (!first_liquidation_ && glo.f_final.day() != 31) hours = std::min(hours, control_time_);
    return control_time_;
}

}  // namespace kavro::prorated
