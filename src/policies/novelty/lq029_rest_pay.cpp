// LQ029: the paid rest of the period, either its holidays or its days of one rest type, at the average value of an hour
// in two groupings. Absences and incapacities take rest days off, and so does a forfeited Sunday.

#include "policies/novelty/keys.hpp"
#include "policies/novelty/rest_days.hpp"
#include "shared/tables/payroll_types.hpp"
#include "vosk/calendar.hpp"
#include "vosk/days_not_worked.hpp"
#include "vosk/salary.hpp"

KAVRO_KEYS_READ_HERE(lq029);

namespace kavro::novelty {
namespace {

class RestPay final : public DayTypePolicy {
public:
    using DayTypePolicy::DayTypePolicy;

    void run() {
        const Restore period_end{glo.f_final, f_fint_};
        glo.w_vlr_liq = 0;
        if (!any_segment([this] { return !covers_period(); })) return;

        take_novelties();
        if (reported_ ? reported_value_ <= 0 && reported_hours_ <= 0 : keys.text<1>("LiqDef") == "D") return;
        liquida();
        store_as_rest();
    }

private:
    void liquida() {
        const Text<1> code = handling("Pm2Ps3");
        trace("Inicio liquidacion del concepto ", tbc.concepto, " w_Rep# ", reported_, " S$ ", reported_value_, " H$ ",
              reported_hours_, " TBC:Pm2Ps3 ", keys.raw("Pm2Ps3"), " Pm2Ps3 loc:manejoRep ", code);
        if (code.is("S", "F") && reported_) {
            value_reported_hours();
        } else if (code.is("N", "R", "C", "", "S") && computes_days(code)) {
            domic();
        }
    }

    void value_reported_hours() {
        trace(" Por S w_Rep# ", reported_, " S$ ", reported_value_, " H$ ", reported_hours_);
        if (reported_value_ > 0 || reported_hours_ <= 0) return;
        calc_horas();
        salario();
        glo.w_vlr_liq += reported_hours_ * rate_;
        trace(" Por S H$ ", reported_hours_, " GLO:w_vlr_liq ", glo.w_vlr_liq);
    }

    void domic() {
        calc_horas();
        const auto mode = keys.text<1>("Pm2Ps4");
        double days = vosk::o_dia_fd(ctx, day_type_);
        trace("DIAS_D$ ", days);
        trace("TBC:DiasVac ", keys.raw("DiasVac"), " GLO:W_VAC ", glo.w_vac);
        days += sumarnopag(day_type_);
        trace("Nro Dias ", days, " TBC:Pm2Ps2 ", day_type_, " TBC:Pm2Ps4 ", mode);
        if (days <= 0) return;

        const bool holidays = day_type_ == "F";
        if (holidays) {
            days = restarfst(days);
        } else {
            days = mode == "T" ? restaraus(days) : restardom(days);
        }
        if (days > 0) {
            calc_hr(days);
        } else if (!holidays && incapacity_days_ == 0 && mode.is_exactly("S", "T")) {
            mark_lost_rest();
        }
    }

    void calc_horas() {
        hrsdia_ = tnm.hrs_dia * vosk::o_factor(ctx);
        const auto grouping = keys.grouping("Agrup_Cpt_BA");  // here it holds the hours, not the values
        base_hours_ = hours_of(grouping);
        trace(" Tbc:Agrup_Cpt_BA ", grouping, " W_BASE_H$ ", base_hours_, " HrsDia ", hrsdia_);
        if (base_hours_ < keys.number("HrsMin")) trace(" Tbc:HrsMin ", keys.number("HrsMin"));
    }

    void salario() {
        const auto grouping = keys.grouping("Agrup_Cpt_AC");
        const double value = take_average(grouping, keys.text<1>("Pm2Ps1") == "B" ? Floor::hourly_salary : Floor::none);
        trace(" SALARIO Tbc:Agrup_Cpt_AC ", grouping, " w_Vlr$ ", value, " W_BASE_H$ ", base_hours_);
        trace(" FIN SALARIO w_Sal_Hr$ ", rate_, " GLO:w_SalH_Act ", glo.w_salh_act);
    }

    // Finds the absences and incapacities on days of a type. Gives the absence days with their fraction.
    double find_time_off(std::string_view day_type) {
        const double absence = divide(vosk::o_rstaus(ctx, glo.f_inicial, f_fint_, day_type), hrsdia_);
        absence_days_ = whole(absence);
        incapacity_days_ = vosk::o_rstinc(ctx, glo.f_inicial, f_fint_, day_type);
        return absence;
    }

    double restarfst(double days) {
        const double absence = find_time_off("F");
        return days - absence - incapacity_days_;
    }

    // Time off is looked for on Sundays, whatever type is paid.
    double restardom(double days) {
        find_time_off("D");
        const int days_off = absence_days_ + incapacity_days_;
        trace("wDiaAus# ", absence_days_, " wDiaInc# ", incapacity_days_, " Dias_D$ ", days - days_off, " Dias$ ",
              days_off);
        if (loses_a_sunday()) ++absence_days_;
        return days - absence_days_ - incapacity_days_;
    }

    // With an incapacity, the hours follow the share of the period that was worked. The value only loses its days.
    double restaraus(double days) {
        const auto grouping = keys.grouping("Agrup_Cpt_AH");
        if (grouping.blank()) {
            trace_always("Falta agrupacion Base Acumulada Horas");
            return days;
        }
        const double worked = hours_of(grouping);
        incapacity_days_ = vosk::o_rstinc(ctx, glo.f_inicial, f_fint_, day_type_);
        if (worked > 0 && incapacity_days_ > 0) {
            const double expected = (tnm.dias_p - days) * hrsdia_;
            const double proportional = divide(days * (expected - worked), expected) + incapacity_days_;
            glo.w_hrs_liq -= (days - proportional) * hrsdia_;
            if (glo.w_hrs > 0) glo.w_hrs = 0;
        }
        return days - incapacity_days_;
    }

    // Reported hours, less the days off, are paid in place of the days. Vacations and the 31st count only there.
    void calc_hr(double days) {
        const int vacation = vacation_days_in(ctx, period(), day_type_);
        trace("wDiaVac# ", vacation, " del ", glo.f_inicial, " al ", f_fint_, " ", day_type_);
        salario();
        const int day31 = resta31();
        const double hours_off = (vacation + incapacity_days_ + absence_days_ + day31) * hrsdia_;
        const double reported = glo.w_hrs + glo.w_hrs_p - hours_off;
        trace(" Dia 31 a restar ", day31, " Fecha a Restar ", glo.f_final.last_of_month(), " Por Tipo dia ", day_type_,
              " H$ ", reported);
        if (reported > 0) {
            glo.w_vlr_liq += reported * rate_;
            glo.w_hrs_liq -= hours_off;
        } else {
            glo.w_vlr_liq += days * hrsdia_ * rate_;
            glo.w_hrs_liq += days * hrsdia_;
        }
    }

    int resta31() const {
        const Day last = glo.f_final.last_of_month();
        const bool asked_for = keys.text<4>("Resta31").is("S");
        return asked_for && last.day() == 31 && is_set_to(day_type_, vosk::o_tomtip(ctx, last)) ? 1 : 0;
    }

    // A day without value, under another concept, shows on the payslip that all the rest was lost.
    void mark_lost_rest() {
        const auto code = keys.text<4>("Campo_1");
        if (code.blank()) return;
        glo.w_vlr_liq = 0;
        const OtherConcept marker{ctx, code};
        const SavedResult result{ctx, 0, hrsdia_};
        mvtliq();
    }

    Text<1> day_type_ = keys.text<1>("Pm2Ps2");
    int absence_days_ = 0;
    int incapacity_days_ = 0;
};

}  // namespace

void lq029(Context& ctx) { RestPay{ctx}.run(); }

}  // namespace kavro::novelty
