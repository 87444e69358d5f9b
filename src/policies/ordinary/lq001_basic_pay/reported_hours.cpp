// The basic pay of a concept that was reported: those hours are paid, not the period's, less the ones not worked.

#include <algorithm>

#include "policies/common/novelty_absences.hpp"
#include "policies/common/sunday_control.hpp"
#include "policies/ordinary/lq001_basic_pay/basic_pay.hpp"
#include "policies/ordinary/ordinary.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/days_not_worked.hpp"

namespace kavro::ordinary::basic_pay {
namespace {

class ReportedHours : Step {
public:
    explicit ReportedHours(const Step& caller) : Step{caller} {}

    Outcome compute() {
        const bool paid_while_away = vacvaloresreportados();
        const auto resp_nov_rep = keys.text<1>("RespNovRep");
        if (resp_nov_rep.is("I")) return Outcome::to_be_stored;  // only what was informed is paid

        const bool for_lq002 = paid_while_away || resp_nov_rep.is("S") || sheet.pm1ps2 == "C";
        trace(" Valoresreportados w_rep# ", sheet.w_rep, " Pm1Ps2 ", for_lq002 ? "C" : sheet.pm1ps2.view(),
              " GLO:w_hrs ", glo.w_hrs);
        if (for_lq002) {
            value_by_lq002(*this);
            return Outcome::finished;
        }

        if (sheet.pm1ps2 == "R") {
            if (left_before_period()) return Outcome::finished;
            resta_bas(*this);
            vacrestbac();
        }
        restarporpm1ps2i();
        agrup_rst(*this);
        verdom();
        value_the_rest();
        return Outcome::to_be_stored;
    }

private:
    // Whether hours reported for an employee who is away on vacation are paid all the same.
    bool vacvaloresreportados() const {
        return any_segment([&] { return glo.w_vac == VacationState::away; }) && keys.text<1>("RespNovRepR") == "S";
    }

    // Only a single vacation cancels the pay so.
    bool left_before_period() const { return glo.w_vac == VacationState::leaves && glo.f_sal_r < glo.f_inicial; }

    // Subtracts the ordinary days of the vacations, except of one that this period pays.
    void vacrestbac() const {
        for_each_segment([&] {
            if (glo.w_vac == VacationState::leaves) return;
            sheet.w_hrs_bas += vosk::o_rstvac(ctx, glo.f_inicial, glo.f_final, vsy.clase_dia) * sheet.hrsdia;
        });
    }

    // Subtracts by day type: vacations, and then absences and incapacities. With HcpRestar the run has done so already.
    void restarporpm1ps2i() const {
        if (!sheet.pm1ps2.is("I") || !keys.grouping("HcpRestar").blank()) return;
        if (glo.w_f_cambio) {
            sheet.hrsbasant = round_to(vacation_hours({glo.f_inicial, glo.w_f_cambio - 1}), 0.01);
            sheet.hrsbasact = round_to(vacation_hours({glo.w_f_cambio, glo.f_final}), 0.01);
        } else {
            sheet.w_hrs_bas += vacation_hours(period());
        }
        restar_(*this);
    }

    // The hours of the ordinary days and Saturdays that vacations take from a span.
    double vacation_hours(Span span) const {
        const int saturdays = sheet.pm1ps3.blank() ? 0 : vacation_days_in(ctx, span, sheet.pm1ps3);
        return (vacation_days_in(ctx, span, vsy.clase_dia) + saturdays) * sheet.hrsdia;
    }

    // The weekly Sunday control. Its count is only shown, and does not change the pay.
    void verdom() const {
        if (!tracing() || !keys.text<5>("VerDomingo").is("S")) return;
        trace(" DOMINGOS A RESTAR AL FINAL ",
              sundays_to_subtract(ctx, trace, period(), tnm.hrs_dia * sheet.fact, sheet.fact));
    }

    // A reported value is paid whatever the hours come to.
    void value_the_rest() const {
        double value = 0;
        if (glo.w_f_cambio) {
            controlf_cambio();
            glo.w_hrs_basa -= sheet.hrsbasant;
            glo.w_hrs_basd -= sheet.hrsbasact;
            glo.w_hrs_liq = glo.w_hrs_basa + glo.w_hrs_basd;
            value = glo.w_hrs_basa * glo.w_salh_ant + glo.w_hrs_basd * glo.w_salh_act;
        } else {
            glo.w_hrs_liq = glo.w_hrs - sheet.w_hrs_bas;
            value = glo.w_hrs_liq * glo.w_salh_act;
        }
        glo.w_vlr_liq = positive_or(glo.w_vlr, value);
    }

    // When no hours were dated before a salary change, CtrFCambio takes the paid days before it as worked.
    void controlf_cambio() const {
        if (keys.text<1>("CtrFCambio") != "S" || glo.w_hrs_basa > 0) return;
        const Span before{glo.f_inicial, glo.w_f_cambio - 1};
        const double days = std::max(before.days() - divide(restarotrord(*this, before), sheet.hrsdia), 0.0);
        glo.w_hrs_basd -= days * sheet.hrsdia;
        glo.w_hrs_basa = days * tnm.hrs_dia * glo.factor_ant;
    }
};

}  // namespace

Outcome valoresreportados(const Step& step) { return ReportedHours{step}.compute(); }

void value_by_lq002(const Step& step) {
    step.tbc.factor = 1;
    lq002(step.ctx);
}

}  // namespace kavro::ordinary::basic_pay
