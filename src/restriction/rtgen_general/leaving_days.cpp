// The leaving methods that advance days: "DHS", "DMS", "T", "V" and "D".

#include "restriction/rtgen_general/general.hpp"
#include "shared/tables/employee_records.hpp"
#include "shared/tables/loans.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/payrolls.hpp"
#include "vosk/calendar.hpp"

namespace kavro::restriction {

// "DHS": the days between the period's end and the departure, at the day value that the association left.
Verdict General::diashabilessgtes() {
    if (glo.f_sal_r <= glo.f_final || call_.returns_in_period()) return Verdict::paid;
    glo.w_hrs = glo.f_sal_r - glo.f_final - 1;
    glo.w_vlr = glo.w_hrs * glo.mdlvlrdia;
    glo.w_vlr_pro = round_to(glo.w_vlr, 1);
    call_.add_to_value(glo.w_vlr_pro);
    trace(" DiasHabiles ", glo.w_hrs, " GLO:F_Sal_R ", glo.f_sal_r, " GLO:F_Final ", glo.f_final, " GLO:MdlVlrDia ",
          glo.mdlvlrdia);
    return Verdict::paid;
}

// "DMS": the days from the return to the end of its month, at the policy's value of an hour.
Verdict General::diasmessgtes() {
    if (call_.returns_in_period()) return Verdict::paid;
    const Day month_end = glo.f_reg_r.first_of_month() + (std::min(vosk::o_lastday(glo.f_reg_r), 30) - 1);
    const double hourly = divide(glo.w_vlr_liq, glo.w_hrs_liq);
    glo.w_hrs = (month_end - glo.f_reg_r + 1) * tnm.hrs_dia;
    glo.w_vlr = glo.w_hrs * hourly;
    glo.w_vlr_pro = round_to(glo.w_vlr, 1);
    call_.add_to_value(glo.w_vlr_pro);
    glo.w_hrs_liq += glo.w_hrs;
    trace(" fmessgte$ ", month_end, " Vlrdia$ ", hourly);
    return Verdict::paid;
}

// "T": every later period that the vacation starts.
Verdict General::t_total() {
    if (call_.returns_in_period()) return Verdict::paid;
    const Periods periods = split(glo.f_reg_r - std::max(glo.f_sal_r, glo.f_final + 1));
    add_value_of_hours((periods.whole + (periods.days > 0 ? 1 : 0)) * call_.period_hours());
    trace(" Total GLO:w_Vlr_Liq ", glo.w_vlr_liq);
    return Verdict::paid;
}

// "V": several times the value, for a return well after the period. Both keys are in hundredths.
Verdict General::n_veces() {
    if (call_.returns_in_period()) return Verdict::paid;
    const double days = keys.number("RT:N_Dias") / 100;
    const double times = keys.number("RT:N_Veces") / 100;
    const int days_past_the_end = glo.f_reg_r - glo.f_final;
    if (days_past_the_end > days) {
        glo.w_vlr_pro = round_to((times - 1) * glo.w_vlr_liq, 1);
        call_.add_to_value(glo.w_vlr_pro);
    }
    trace(" D_V$ ", days_past_the_end, " Rt:N_Dias ", days, " Rt:N_Veces ", times);
    return Verdict::paid;
}

// "D": the vacation days after the period, in proportion.
Verdict General::dias_propor() {
    trace(" EN DIas_Propor GLO:F_Reg_R ", glo.f_reg_r, " GLO:F_Final ", glo.f_final);
    const std::optional<Enprd> mode = advance_mode();
    if (!mode) return Verdict::paid;

    Advance advance = advance_dates(*mode);
    const int diasrest = take_off_day_31(advance);
    trace(" DESPUES DE Rt:QuitaDia31 FchIni$ ", advance.fchini, " DIASREST# ", diasrest);
    const int february_days = febrero(advance.fchini);
    glo.w_hrs = (advanced_days(advance) + february_days) * tnm.hrs_dia;
    trace(" DESPUES DE FEBRERO GLO:w_Hrs ", glo.w_hrs);
    glo.w_hrs -= diasrest * tnm.hrs_dia;
    trace(" DIas_Propor NUEVAS HORAS GLO:w_Hrs ", glo.w_hrs);

    // The concept is not due in this period, so only the advance is.
    if (!conditioner_holds()) advance.enprd = Enprd::days_only;
    trace(" LOC:CONDICIONADOR ", condicionador_, " Enprd# ", advance.enprd);
    prestamo_();

    valor_neto();
    if (advance.enprd == Enprd::period_only) glo.w_vlr_pro = 0;
    const bool pays_period = advance.enprd != Enprd::days_only;
    call_.replace_value((pays_period ? glo.w_vlr_liq : 0) + glo.w_vlr_pro);
    trace(" Enprd# ", advance.enprd, " GLO:w_Hrs ", glo.w_hrs, " GLO:w_Vlr_Pro ", glo.w_vlr_pro, " GLO:w_Vlr_Liq ",
          glo.w_vlr_liq);
    return Verdict::paid;
}

// None when the value is to stay as it is.
std::optional<General::Enprd> General::advance_mode() const {
    const bool vacation_period = glo.tipoperiodo.is("V");
    if (!call_.returns_in_period()) {
        const bool paid_by_later_periods =
            vacation_period && glo.verificavac.is("S") && !keys.text<4>("Rt:Pagaprop").is("P");
        return paid_by_later_periods ? Enprd::period_only : Enprd::period_and_days;
    }
    if (!vacation_period || (glo.verificavac != "S" && system_then_concept("LiqVacPar") == "S")) return std::nullopt;
    return Enprd::days_only;
}

General::Advance General::advance_dates(Enprd enprd) const {
    const Text<4> tpfecha = keys.text<4>("Rt:TpFecha");
    if (tpfecha.is("MS")) return {enprd, std::max(glo.f_sal_r, glo.f_f + 1)};
    if (tpfecha.is("V")) return {Enprd::days_only, glo.f_inicial, glo.f_reg_r - 1};
    if (tpfecha.is("M")) return {Enprd::days_only, glo.f_i, glo.f_reg_r - 1};
    if (tpfecha.is("VC", "V1")) return {Enprd::days_only, glo.f_inicial, last_day_of_conditioned_advance()};
    if (enprd == Enprd::days_only) return {enprd, glo.f_inicial};

    const bool pays_days_before_departure = cnm.bas_pen_v != "S" && keys.text<1>("Rt:PagSlrNPen").is("S");
    return {enprd, pays_days_before_departure ? glo.f_final + 1 : std::max(glo.f_sal_r, glo.f_final + 1)};
}

// A conditioned concept is advanced only to the month's end, unless the vacation takes over half of the next month.
Day General::last_day_of_conditioned_advance() const {
    const int days_of_next_month = glo.f_reg_r - (glo.f_f.last_of_month() + 1);
    const bool to_month_end =
        glo.f_f < glo.f_reg_r ? condicionador_ != 0 && days_of_next_month <= 15 : condicionador_ == 1;
    return to_month_end ? glo.f_f : glo.f_reg_r - 1;
}

bool General::stops_at_month_end(const Advance& advance) const {
    return keys.text<4>("Rt:TpFecha").is("VC", "V1") && condicionador_ != 0 && advance.fchfin == glo.f_f;
}

// The 30-day calendar does not pay a 31st. Gives the days to take off, or moves the first day past one.
int General::take_off_day_31(Advance& advance) const {
    if (nom.calendario != "C") return 0;
    const Text<4> rule = quitadia31();
    if (rule.is("", "S") && advance.fchini.day() == 31) ++advance.fchini;
    if (rule.is("C")) return thirty_firsts({glo.f_sal_r, glo.f_reg_r - 1});
    if (!rule.is("T")) return 0;
    const Day end = keys.text<4>("Rt:TpFecha").is("VC") && stops_at_month_end(advance) ? advance.fchfin : glo.f_reg_r;
    return thirty_firsts({advance.fchini, end - 1});
}

// The days that complete February, when the period ends in it and the advance takes its last day.
int General::febrero(Day first) const {
    trace("-- Rutina Febrero glo:f_final ", glo.f_final, " Mes# ", glo.f_final.month(), " Nom:Calendario ",
          nom.calendario);
    const bool takes_month_end = Span{first, glo.f_reg_r - 1}.holds(glo.f_final.last_of_month());
    return nom.calendario.is("C") && takes_month_end ? days_february_lacks(glo.f_final) : 0;
}

int General::advanced_days(const Advance& advance) const {
    Day after_last = stops_at_month_end(advance) ? advance.fchfin + 1 : glo.f_reg_r;
    if (association_has_dates() && ase.fecha_fin.date < after_last) after_last = ase.fecha_fin.date + 1;
    return after_last - advance.fchini;
}

// A loan with monthly instalments counts as a conditioned concept.
void General::prestamo_() {
    trace("-- PRESTAMO_ TBC:Mod_Prest ", tbc.mod_prest);
    if (tbc.mod_prest != "S") return;
    const Text<5> revmsp = keys.text<5>("Rt:RevMSP");
    trace("   Rt:RevMSP ", revmsp, " Tbw:N_Prestamo ", glo.tbw.n_prestamo);
    if (revmsp != "S" || glo.tbw.n_prestamo.blank()) return;

    const std::optional<MspRow> loan = current_loan(ctx);
    if (!loan) return;
    trace("   MSP:Amortizacion ", loan->amortizacion);
    if (loan->amortizacion == 30) condicionador_ = 1;
}

}  // namespace kavro::restriction
