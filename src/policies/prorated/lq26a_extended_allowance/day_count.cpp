// The window that the allowance is counted over, its ordinary days and the value of those that are paid.

#include "policies/prorated/lq26a_extended_allowance/day_count.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"

namespace kavro::prorated {

void ExtendedAllowance::dias() {
    if (!keys.text<1>("Ctl_min").blank()) {
        minimo();
        if (due_.value == 0) return;
    }
    DayCount{*this}.run();
}

// On the 30-day calendar, the days that a February lacks, once a window reaches its end.
int ExtendedAllowance::february_complement(Day in_february, Day window_end) const {
    const bool commercial = nom.calendario.is("C") || tipcld_.is("C");
    return commercial && in_february.last_of_month() <= window_end ? days_february_lacks(in_february) : 0;
}

void DayCount::run() {
    const auto mode = keys.text<4>("CtlDiasMes");
    trace(" CtlDiasMes ", mode, " TiposdeDias ", types_.letters(), " BuscaPriLiq ", allowance_.busca_pri_liq_,
          " LOC:IND_P_LIQ ", allowance_.first_liquidation_, " EMP:IND_P_LIQ ", emp.ind_p_liq, " EMP:F_ANTIGUEDAD ",
          emp.f_antiguedad, " EMP:F_VCMT_CONTR ", emp.f_vcmt_contr);
    if (mode.is("", "N")) count_day_by_day();
    if (mode.is("S", "M")) count_period();
    if (mode.is("MN")) count_calendar_month();
    if (mode.is("MA")) count_previous_month(glo.f_i - 1);
    if (mode.is("MAC")) count_previous_month(Day::of(whole(glo.ano.number()), whole(glo.mes.number()), 0));
}

// The allowance is spread over the window's own ordinary days.
void DayCount::count_day_by_day() {
    if (!allowance_.base_mes_.blank()) window_ = month_of(glo);
    before_entry_ = std::max(0, emp.f_antiguedad - window_.from);
    if (allowance_.first_liquidation_) {
        revfeb();
        window_.from = std::min(window_.from, emp.f_antiguedad);
    }

    {
        // A return from vacation narrows the search for days to subtract, but not the ordinary days.
        const Restore start{window_.from};
        vervac();
        if (keys.text<4>("PagaDia31").is("S")) {
            if (glo.f_final.day() == 30 && vosk::o_lastday(glo.f_final) == 31) window_.to = glo.f_final + 1;
        } else if (allowance_.tipcld_ == "C") {
            window_.to = no_later_than_30th(window_.to);
        }
        if (keys.text<4>("MnjDiasLab") == "S") {
            busdiaslab();
        } else {
            novedad_nor();
        }
    }

    hallarord();
    absences_ += before_entry_;
    if (keys.text<5>("VerDomingo").is("A")) absences_ = whole(absences_ - divide(hours_of_sunday_grouping(), his_day_));

    const bool by_period_days = keys.text<1>("MnjDiaTNM").is("S");
    calculalq(by_period_days ? tnm.dias_p : positive_or(keys.number("DivisorDIAS"), ordinary_days_));
}

// Every day up to the end of the month, or of the period alone with Base_mes "Q".
void DayCount::count_period() {
    const bool fortnight = allowance_.base_mes_.is("Q");
    const bool first = allowance_.first_liquidation_;
    const auto& first_liquidation_mode = allowance_.busca_pri_liq_;

    if (!fortnight) {
        if (first_liquidation_mode.is("AMC", "CP", "MC") ? !first : first) window_.from = glo.f_i;
        window_.to = emp.f_vcmt_contr ? std::min(glo.f_f, emp.f_vcmt_contr) : glo.f_f;
    }
    vervac();
    if (first) {
        window_ = allowance_.pending_window_.value_or(Span{emp.f_antiguedad, window_.to});
        revfeb();
    } else if (first_liquidation_mode.is("MC")) {
        window_.from = std::max(window_.from, emp.f_antiguedad);
    }

    const int february_days = manejofebrero();
    ordinary_days_ = days_of_window(february_days);
    if (allowance_.tipcld_ == "C") window_.to = no_later_than_30th(window_.to);
    window_.to += february_days;  // the first days of March stand for February's 29th and 30th
    restbas();
    calculalq(fortnight ? tnm.dias_p : divide(allowance_.hours_a_month_, tnm.hrs_dia));
}

void DayCount::count_calendar_month() {
    window_ = month_of(glo);
    hallarord();
    restbas();
    calculalq(month_divisor());
}

void DayCount::count_previous_month(Day last_day) {
    window_.from = std::max(last_day.first_of_month(), emp.f_antiguedad);
    window_.to = nom.calendario.is("C") ? no_later_than_30th(last_day) : last_day;
    ordinary_days_ = days_of_window(manejofebrero());
    restbas();
    calculalq(month_divisor());
}

// With Divisor "U" the allowance's value is already a day's.
double DayCount::month_divisor() const {
    return keys.text<5>("Divisor").is("U") ? 1 : divide(allowance_.hours_a_month_, tnm.hrs_dia);
}

// Fits the window to a vacation. "S" and "VE" (in a vacation period) end it at the departure, and "VA" extends it
// there.
void DayCount::vervac() {
    const auto rule = keys.text<4>("DiasVac");
    if (!rule.is("S", "VE", "VA")) return;

    if (glo.w_vac == VacationState::returns
        || (glo.w_vac == VacationState::away && rule.is("VA") && !glo.bas_pen_v.is("S"))) {
        window_.from = glo.f_reg_r;
    } else if (glo.w_vac == VacationState::leaves) {
        const Day last_at_work = glo.f_sal_r - 1;
        if (rule.is("VA")) {
            window_.to = std::max(window_.to, last_at_work);
        } else if (rule.is("S") || glo.tipoperiodo.is("V")) {
            window_.to = std::min(window_.to, last_at_work);
        }
    }
    trace(" DiasVac ", rule, " GLO:W_VAC ", glo.w_vac, " f_ini$ ", window_.from, " f_fin$ ", window_.to);
}

// The days that the February of an entry lacks are shown, but not paid.
void DayCount::revfeb() const {
    if (!tracing()) return;
    const Day entry = emp.f_antiguedad;
    const bool applies = nom.calendario.is("C") && entry.year() == window_.from.year();
    trace(" febdias# ", applies ? allowance_.february_complement(entry, window_.to) : 0);
}

// With Base_mes "Q" or "N" a window that ends on 28 February is complete, even in a leap year.
int DayCount::manejofebrero() const {
    const Day end = window_.to;
    int days = allowance_.february_complement(end, end);
    if (allowance_.base_mes_.is("Q", "N")) {
        days = end.day() >= 28 && allowance_.february_complement(end, end.last_of_month()) > 0 ? 30 - end.day() : 0;
    }
    trace_february(end, days);
    return days;
}

// Negative when the window ends before it starts.
int DayCount::days_of_window(int february_days) const {
    if (allowance_.tipcld_ == "C") return commercial_days(window_.from, window_.to, MonthEnd::capped) + february_days;
    return window_.to - window_.from + 1 + february_days;
}

// The ordinary days, by TpOrdinario.
void DayCount::hallarord() {
    const Day expiry = emp.f_vcmt_contr;
    if (expiry && expiry <= glo.f_final) {
        const Text<5> control{leervsv(ctx, "liq:CtlVcmtCtr", "N")};
        trace(" EMP:F_VCMT_CONTR ", expiry, " liq:CtlVcmtCtr ", control);
        if (control.is("A", "S")) {
            window_.to = expiry;
            allowance_.first_liquidation_ = true;  // like a first period, a last one is paid by its own days
        }
    }
    const bool partial = allowance_.first_liquidation_;
    const int window_days = window_.to - window_.from + 1;

    const auto method = keys.text<12>("TpOrdinario");
    if (method.is("P", "D")) {
        ordinary_days_ = partial ? window_days : whole(tnm.dias_p);
    } else if (method.is("V")) {
        ordinary_days_ = vervar() + (partial ? std::max(0, glo.f_inicial - emp.f_antiguedad) : 0);
    } else if (method.is("MC")) {
        ordinary_days_ = 30;
        if (emp.f_antiguedad > glo.f_i) before_entry_ = emp.f_antiguedad - glo.f_i;
    } else if (method.is("L")) {
        ordinary_days_ = window_days + mnjfebrero();
    } else if (method.is("TP")) {
        types_.for_each([&](std::string_view type) {
            ordinary_days_ += days_of_type(type);
            trace(" ---Dias Totales por tipo de dia ", type, " wTtlDia# ", ordinary_days_);
        });
        ordinary_days_ += mnjfebrero();
    } else {
        ordinary_days_ = days_of_type(vsy.clase_dia);
    }
    trace(" TpOrdinario ", method, " f_ini$ ", window_.from, " f_fin$ ", window_.to, " LOC:IND_P_LIQ ", partial,
          " wTtlDia# ", ordinary_days_);
}

// The days that the concept, or else a period variable, or else the payroll gives a period.
int DayCount::vervar() const {
    int days = 0;
    if (const double given = keys.number("Diastll"); given > 0) {
        days = whole(given);
        trace("Variable del concepto  diastll ", days);
    } else if (allowance_.n_var_per_ > 0) {
        days = vosk::leervrbprd(ctx, allowance_.n_var_per_);
        trace("Variable del Periodo ", days);
    }
    if (days > 0) return days;
    trace("No encontro variable se asume TNM:Dias_P ", tnm.dias_p);
    return whole(tnm.dias_p);
}

int DayCount::days_of_type(std::string_view type) const {
    int days = 0;
    for (const Day day : window_) {
        if (vosk::o_tomtip(ctx, day).is(type)) ++days;
    }
    return days;
}

int DayCount::mnjfebrero() const {
    if (keys.text<4>("MNJFEBRERO").is("N")) return 0;
    const int days = allowance_.february_complement(glo.f_final, window_.to);
    trace_february(glo.f_final.last_of_month(), days);
    return days;
}

void DayCount::trace_february(Day month_end, int days_added) const {
    if (!tracing()) return;
    trace(" Mes# ", month_end.month(), " DayF$ ", month_end.day(), " FechaFeb$ ", month_end, " NOM:CALENDARIO ",
          nom.calendario, " TipCld ", allowance_.tipcld_, " sumdia# ", days_added);
}

// The value may be negative, and is then not stored.
void DayCount::calculalq(double divisor) {
    if (divisor <= 0) {
        divisor = tnm.dias_p;
        trace_always(" el loc:divisorDiar esta en cero o negativo Se asumne TNM:Dias_P ", tnm.dias_p,
                     " loc:DivisorDias ", divisor, " wTtlDia# ", ordinary_days_);
    }

    trace(" LOC:PAGA ", allowance_.paga_, " f_ini$ ", window_.from, " f_fin$ ", window_.to, " loc:DivisorDias ",
          divisor);

    // A second allowance without a concept of its own is a period's value, paid with this one.
    double day_value = divide(allowance_.vlr_sub_, divisor);
    if (allowance_.cpt_otro_subsidio_.blank()) day_value += divide(allowance_.otro_subsidio_, divisor);

    const int subtracted = absences_ + incapacities_ + vacations_ + lost_sundays_;
    if (day_value * (ordinary_days_ - subtracted) < 0 && keys.text<4>("RevLqNeg").is("S")) {
        recompose_negative(day_value, subtracted);
    }

    const int days = ordinary_days_ - subtracted;
    allowance_.due_ = {.value = day_value * days, .hours = days * his_day_};
    allowance_.days_subtracted_ = subtracted;
    allowance_.absence_hours_ = subtracted * his_day_;
    trace(" wTtlDia# ", ordinary_days_, " wDiaAus# ", absences_, " wDiaInc# ", incapacities_, " wDiaVac# ", vacations_,
          " DOMREST# ", lost_sundays_, " RstDia# ", subtracted, " DiasPagar$ ", days, " VS$ ", day_value, " w_Lq$ ",
          allowance_.due_.value, " w_Lh$ ", allowance_.due_.hours);
}

// A fortnight with more days to subtract than it has must have looked at the month, so it is given the month's 30.
void DayCount::recompose_negative(double day_value, int subtracted) {
    trace_always(" NEGATIVO w_Lq$ ", day_value * (ordinary_days_ - subtracted), " RstDia# ", subtracted,
                 " Mayores a wTtlDia# ", ordinary_days_, " wDiaIng# ", before_entry_);
    if (subtracted <= ordinary_days_) return;

    if (tnm.dias_p == 15) {
        ordinary_days_ = 30;
        trace_always(" Recomponer NEGATIVO RstDia# ", subtracted, " Mayores a wTtlDia# ", ordinary_days_,
                     " Para TNM:Dias_P ", tnm.dias_p, " Se asumne wTtlDia# = 30");
    }
    const int days = ordinary_days_ - subtracted;
    trace_always(" Final NEGATIVO wTtlDia# ", ordinary_days_, " RstDia# ", subtracted, " DiasPagar$ ", days,
                 " Valor a Pagar w_Lq$ ", day_value * days);
}

}  // namespace kavro::prorated
