// Fits the total base to one month, so that a part of a month finds the rate that the whole would have.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/calendar.hpp"
#include "vosk/parameters.hpp"

namespace kavro::social_security {
namespace {

bool is_switched_on(const Text<4>& key) { return !key.is("", "N"); }

struct Projection : Step {
    void apply() const {
        if (keys.text<1>("Pm2Ps1").is("P")) {
            if (tnm.hrs_dia != 0) project();
            const bool by_base_hours = sheet.indvac == VacationMethod::base_hours && w_dias > 0;
            if (by_base_hours && keys.text<4>("RecalBasliq").is("S")) w_bas_liq = w_base_t;
        }
        if (w_dias > 0 && glo.f_sal_r >= glo.f_i && tnm.hrs_dia != 0 && keys.text<4>("MnjDiasVac").is("S")) {
            wdiames = glo.f_sal_r - glo.f_i + 1 + w_dias;
            w_base_t = projected(tnm, w_base_t, wdiames);
        }
        trace(" Proyeccion wDiaMes$ ", wdiames, " w_Base_T$ ", w_base_t, " w_Bas_Liq$ ", w_bas_liq);
    }

    void project() const {
        const auto tpproyecta = keys.text<5>("TpProyecta");
        if (tpproyecta.is("BF")) return proyecta_basico_falt();
        if (wdiames <= 0) return;
        if (tpproyecta.is("B")) return proyecta_base();
        if (!control_ing()) w_base_t = projected(tnm, w_base_t, wdiames);
    }

    // Projects the first period of the month, without its vacation.
    void proyecta_base() const {
        if (!has_earlier_periods(glo)) w_base_t = projected(tnm, w_base_t - vvac, wdiames);
    }

    // Adds the basic pay of the days that the month, or the last of several, still lacks.
    void proyecta_basico_falt() const {
        if (emp.ind_p_liq.is("", "0") && has_earlier_periods(glo)) {
            trace(" No Proyecta por Primera Liquidacion EMP:IND_P_LIQ ", emp.ind_p_liq);
            return;
        }
        const int days_employed = emp.f_antiguedad > glo.f_i ? glo.f_f - emp.f_antiguedad + 1 : month_days;
        const double diasmescom = wdiames > month_days ? truncated(wdiames / month_days) * month_days : 0;
        const double diasproy = days_employed - (wdiames - diasmescom);
        if (diasproy <= 0) {
            trace(" No Proyecta por diasProy$ ", diasproy);
            return;
        }
        const double pay = basic_pay(diasproy);
        w_base_t += pay > 0 ? reduced(pay) : pay;
        wdiames += diasproy;
    }

    // Whether the employee is spared the projection for having been hired in the month.
    bool control_ing() const { return month().holds(emp.f_antiguedad) && is_switched_on(keys.text<4>("ControlIng")); }
};

// Someone hired in the last period of a month may get his first pay with the next one.
struct LateFirstPay : Step {
    void split() const {
        const Day last = commercial_calendar() ? vosk::o_fchcomercial(glo.f_i, 2, '-') : glo.f_i - 1;
        if (!Span{last - whole(tnm.dias_p) + 1, last}.holds(emp.f_antiguedad)) return;

        const int diasingant = days_since_hire(last);
        const int diastotales = days_since_hire(glo.f_final);
        if (diastotales <= std::max(diasingant, 0)) return;
        const double wbaseant = w_base_t * diasingant / diastotales;
        w_base_t = w_base_t * (diastotales - diasingant) / diastotales;
        trace(" DiasIngAnt$ ", diasingant, " DiasTotales$ ", diastotales, " wbaseant$ ", wbaseant, " w_Base_T$ ",
              w_base_t);

        // Last month's part contributes too, unless it is too small to have a rate of its own.
        if (is_switched_on(keys.text<4>("VeriBaseFnd")) && !has_rate(wbaseant)) w_bas_liq = w_base_t;
    }

    int days_since_hire(Day until) const {
        return commercial_calendar() ? commercial_days(emp.f_antiguedad, until) : until - emp.f_antiguedad + 1;
    }

    bool has_rate(double base) const {
        return vosk::o_tabimp(ctx, tbc.tabla, in_minimum_wages(base, vsy.sal_min_lega)) != nullptr;
    }
};

}  // namespace

void project_base(const Step& step) { Projection{step}.apply(); }

void ctlingreso(const Step& step) {
    if (is_switched_on(step.keys.text<4>("CtlIngreso"))) LateFirstPay{step}.split();
}

}  // namespace kavro::social_security
