// Settling the month: what all its hours earn, less what it has already paid.

#include "policies/common/day31_control.hpp"
#include "policies/prorated/lq26a_extended_allowance/allowance.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/totals.hpp"

namespace kavro::prorated {

using vosk::Total;

// Reliquida "F" settles in every period, and "V" in those after the month's first.
void ExtendedAllowance::reliquida() {
    trace(" Reliquida ", reliquida_, " w_finmes# ", is_later_in_month());
    const bool always = reliquida_.is("F");
    if (!always && !(reliquida_.is("V") && is_later_in_month())) return;
    trace("");
    trace(" Valor a Reliquidar GLO:W_VLR_LIQ ", glo.w_vlr_liq);

    double paid = vosk::o_salpro(ctx, agrup_rel_, glo.f_i, glo.f_f);
    if (earnings_.rehired) paid = std::max(0.0, paid - buscar_lqe(agrup_rel_, month_of(glo)).value);
    if (!always && paid + glo.w_vlr_liq <= 0) return;

    const double now = hours_now();
    const double earlier = hours_paid_in_month();
    if (now + earlier <= 0) return;
    if (hours_a_month_ < now + earlier) {
        earnings_.month_base = round_to(earnings_.month_base / (now + earlier) * hours_a_month_, 0.01);
    }

    const double hours = hours_due(now, earlier);
    if (!propor_fact_) cap_ = round_to(cap_ * fact_, 0.01);

    // Any other rounding code is left to the movement writer.
    const double step = tbc.redondeo.is("", "S", "N", "U") ? 1 : 0;
    const double due = round_to(divide(subsidio_transp_ * hours, hours_a_month_ * (propor_fact_ ? fact_ : 1)), step);
    const double this_period = round_to(glo.w_vlr_liq, step);
    trace(" Valor_apagar$ ", due, " w_Vlr_estep$ ", this_period, " TBC:REDONDEO ", tbc.redondeo);
    trace(" VlrPAg$ ", paid, " Agrup_Rel ", agrup_rel_, " GLO:F_I ", glo.f_i, " GLO:F_F ", glo.f_f, " GLO:W_VLR_LIQ ",
          glo.w_vlr_liq, " T_VlrPAg$ ", paid + glo.w_vlr_liq);
    trace(" LOC:BASE_MES ", earnings_.month_base, " LOC:VLRTOPE ", cap_, " LOC:SUBSIDIO_TRANSP ", subsidio_transp_,
          " TNM:HRS_DIA ", tnm.hrs_dia, " TNMHORS_POR_MES ", hours_a_month_, " Fact$ ", fact_, " LOC:HORAS_T ", hours,
          " Cpto_dev ", cpto_dev_);
    if (hours <= 0 || verbase_tope(paid)) return;

    const double balance = denoised(due - controlavalorpagado(paid));
    if (balance < 0) {
        devolucion(-balance);
    } else if (this_period > 0 || always) {
        glo.w_vlr_liq = balance;
        trace(" Valor a Reconocer Valor_Aliq$ ", balance);
    }
}

// Licences earn the allowance too with Base_mes "SN".
double ExtendedAllowance::hours_now() const {
    const double hours = vosk::o_baselq(ctx, agrup_cpt_bh_, Total::hours);
    const auto licences = keys.grouping("AgrupLicencias");
    if (!base_mes_.is("SN") || licences.blank()) return hours;
    return redondeobase(hours + vosk::o_basenv(ctx, licences, Total::hours));
}

double ExtendedAllowance::hours_paid_in_month() const {
    double hours = vosk::o_salpro(ctx, agrup_cpt_bh_, glo.f_i, glo.f_f, Total::hours);
    if (base_mes_.is("SN")) {
        hours += vosk::o_salpro(ctx, keys.grouping("AgrupLicencias"), glo.f_i, glo.f_f, Total::hours);
    }
    if (ctrol_dia31_) hours -= hours_of_worked_31st(*this, fact_, tipcld_);
    if (earnings_.rehired) hours = std::max(0.0, hours - buscar_lqe(agrup_cpt_bh_, month_of(glo)).hours);
    return hours;
}

// The hours that the month's allowance is due on. TopeHorasRL "S" caps the first fortnight's and the month's; "25"
// takes the month's less the days that the day count subtracted.
double ExtendedAllowance::hours_due(double now, double earlier) const {
    const auto limit = keys.text<4>("TopeHorasRL");
    if (limit.is("S") && tnm.dias_p == 15) {
        earlier = std::min(earlier, tnm.dias_p * tnm.hrs_dia + (glo.f_final.day() == 31 ? 8 : 0));
    }
    double hours = now + earlier - absence_hours_;
    if (limit.is("25")) hours = hours_a_month_ - days_subtracted_ * tnm.hrs_dia;
    if (limit.is("S")) hours = std::min(hours, hours_a_month_);

    hours = redondeobase(hours);
    controtbctiempo(hours);
    return hours;
}

// When the month's earnings end up on the wrong side of the cap, all that it paid comes back. True when they do.
bool ExtendedAllowance::verbase_tope(double paid) {
    const auto check = keys.text<4>("CtlBase_tope");
    const double base = earnings_.month_base;
    trace(" CtlBase_tope ", check, " GLO:W_VLR_LIQ ", glo.w_vlr_liq, " LOC:BASE_MES ", base, " LOC:VLRTOPE ", cap_,
          " VlrPAg$ ", paid);
    if (check.is("N") || base <= 0 || cap_ <= 0) return false;

    const bool paid_from_cap_upward = check.is("M") || (check.blank() && ver_sal_bas_.is("M"));
    if (paid_from_cap_upward ? base >= cap_ : base <= cap_) return false;

    glo.w_vlr_liq = 0;
    if (paid > 0) {
        trace(" hacer Devolucion por LOC:VLRtOPE  ", cap_, " vs LOC:BASE_MES ", base, " GLO:W_VLR_LIQ ", paid);
        devolucion(paid);
    }
    trace(" Salir por LOC:BASE_MES ", base, " por Tbc:CtlBase_tope ", " Vs LOC:VLRtOPE ", cap_);
    return true;
}

// The first payment of an employee hired last month included that month's days, which are no part of this month's.
double ExtendedAllowance::controlavalorpagado(double paid) const {
    if (emp.ind_p_liq != "1") return paid;
    const auto control = keys.text<4>("CtlVlrPagado");
    if (emp.f_antiguedad < glo.f_i) trace(" CtlVlrPagado ", control, " VlrPAg$ ", paid);
    if (!control.is("S")) return paid;

    const Day end = glo.f_i.first_of_month() - 1;
    const Span last_month{end.first_of_month(), tipcld_.is("C") ? no_later_than_30th(end) : end};
    const double whole_period = tnm.hrs_dia * tnm.dias_p * divide(subsidio_transp_, tnm.hors_por_mes);
    trace(" FiniCtling$ ", last_month.from, " FfinCtling$ ", last_month.to, " EMP:F_ANTIGUEDAD ", emp.f_antiguedad,
          " VlrPAg$ ", paid, " Valor_Prd$ ", whole_period);
    if (!last_month.holds(emp.f_antiguedad) || paid <= whole_period) return paid;
    trace(" Nuevo VlrPAg$ ", whole_period);
    return whole_period;
}

}  // namespace kavro::prorated
