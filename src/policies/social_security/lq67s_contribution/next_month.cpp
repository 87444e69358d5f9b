// A vacation that runs into next month is paid now, so the contribution on those days is deducted now, under a concept
// of its own. It is given back in the period of the return, when the month's contribution includes it.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {
namespace {

struct NextMonth : Step {
    // A capped month is settled whatever MnjVACmsgte says.
    void settle() const {
        const bool asked_for = sheet.mnjvacmsgte.is("S") && glo.w_vlr_liq > 0;
        if (!sheet.topemaxa && !asked_for) return;
        if (glo.w_vac == VacationState::returns) regresovac();
        if (glo.w_vac != VacationState::leaves || cptvacmsgte.blank() || glo.f_reg_r <= glo.f_f) return;

        const int days = glo.f_reg_r - (glo.f_f + 1);
        glo.w_hrs = days * tnm.hrs_dia;
        const ValuedDays& found = vacation.as_found;
        const double value = divide(found.value * days, found.days);
        trace(" Vacaciones del Mes Siguiente Horas ", glo.w_hrs, " LOC:VVAC ", value);

        if (sheet.topemaxa.value_or(0) > 0 && glo.w_hrs > 0) {
            topedeado(value);
        } else if (asked_for && found.value + found.days > 0) {
            aportesmessgte(value);
        }
    }

    // When next month will be capped as well, its days take their share of this month's contribution.
    void topedeado(double vacation_value) const {
        const double basetope = vacation_value + glo.w_salh_act * (tnm.hors_por_mes - glo.w_hrs) * fact;
        trace(" Basetope$ ", basetope, " LOC:TOPEMAXA ", *sheet.topemaxa);
        if (basetope <= *sheet.topemaxa) {
            aportesmessgte(vacation_value);
        } else {
            glo.w_vlr = divide(glo.w_hrs * glo.w_vlr_liq, tnm.hors_por_mes);
            post_in_advance(glo.w_vlr);
        }
        glo.w_vlr_liq = 0;
    }

    // The contribution on those days alone, by the range table.
    void aportesmessgte(double vacation_value) const {
        const double base = reduced(vacation_value);
        const auto rates = table_rates(ctx, in_minimum_wages(base, vsy.sal_min_lega), sheet.vlr_2);
        if (!rates) return;
        post_in_advance(sheet.mnjfndcuenta.is("S") ? fndcuenta(*this, *rates, base).total() : rates->on(base));
    }

    void post_in_advance(double value) const {
        if (value > 0) post(cptvacmsgte, value);
        glo.w_vlr_liq = 0;
    }

    // Reverses, under the concept itself, what was deducted in advance for this month.
    void regresovac() const {
        const Text<4> agrvacmsgte = keys.grouping("AgrVACmsgte");
        if (agrvacmsgte.blank() || glo.f_reg_r <= glo.f_inicial) return;
        const double w_vlr = vosk::o_salpro(ctx, agrvacmsgte, glo.f_i, glo.f_f);
        trace(" Regreso de Vacaciones AgrVACmsgte ", agrvacmsgte, " w_Vlr$ ", w_vlr);
        post(tbc.concepto, 0 - w_vlr);
        glo.w_vlr_liq = 0;
    }

    // The concept of the advance. After a refund this key, like AgrVACmsgte, is the refund concept's.
    const Text<4> cptvacmsgte = keys.text<4>("CptVACmsgte");
};

}  // namespace

void verificatopeporvac(const Step& step) {
    if (step.on_vacation()) NextMonth{step}.settle();
}

}  // namespace kavro::social_security
