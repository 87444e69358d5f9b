// The cap on the base, by law 25 minimum wages a month.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/parameters.hpp"

namespace kavro::social_security {
namespace {

struct Cap : Step {
    std::optional<double> apply() const {
        const bool on_salary = keys.text<4>("TopeMaxSal").is("S");
        const std::optional<double> month_cap = monthly_cap();
        if (!month_cap) return on_salary ? std::optional{sheet.salariomes} : std::nullopt;

        const double wtopmax = versiproyectatope(*month_cap);
        trace(" wTopMaxSalMes$ ", *month_cap, " wTopMax$ ", wtopmax, " w_Base_T$ ", w_base_t);
        sheet.topemaxa.reset();
        // Only now, so the cap of a 31-day month has been prorated to 31 days.
        if (wdiames == 31 && keys.text<4>("Ctrol31").is("S")) wdiames = month_days;

        if (on_salary) return cap_salary(*month_cap);
        if (wtopmax < w_base_t) {
            cap_base(wtopmax);
        } else if (adds_missing_days() && wdiames > month_days) {
            w_base_t = projected(tnm, w_base_t, wdiames);
        }
        return std::nullopt;
    }

    // None when the concept has no cap, or no base to cap.
    std::optional<double> monthly_cap() const {
        double minimum_wages = positive_or(keys.number("TopeMax"), vosk::leervrbsys(ctx, keys.whole("N_Var_Sys")));
        if (minimum_wages <= 0 || w_base_t <= 0) return std::nullopt;
        if (keys.text<4>("DivTope") == "S") minimum_wages /= 100;

        const double cap = minimum_wages * vsy.sal_min_lega - validatopemp();
        return cap > 0 ? in_payment_currency(*this, cap) : 0;
    }

    // The base on which the employee already contributes elsewhere, kept in a worker variable.
    double validatopemp() const {
        if (keys.text<5>("ValidaTopEMP") != "S") return 0;
        return std::max(vosk::leervrbtrb(ctx, keys.whole("NroVarEMP")), 0.0);
    }

    // A base that is not projected to a month meets the cap of its own days.
    double versiproyectatope(double month_cap) const {
        if (projects || wdiames <= 0) return month_cap;
        const auto proyectatope = keys.text<4>("ProyectaTope");
        if (proyectatope.is("D")) return prorated(tnm, month_cap, wdiames);
        const bool by_working_time = proyectatope.is("", "S") || (proyectatope.is("C") && !emp.jornada.is("P"));
        return by_working_time ? prorated(tnm, month_cap, fact * wdiames) : month_cap;
    }

    // Gives the monthly salary as capped. The total base stays as it is.
    double cap_salary(double month_cap) const {
        if (month_cap >= sheet.salariomes) return sheet.salariomes;
        w_bas_liq = prorated(tnm, month_cap, fact * tnm.dias_p);
        return month_cap;
    }

    void cap_base(double cap) const {
        sheet.topemaxa = w_base_t = cap;
        if (!projects) {
            w_bas_liq = cap;
            return;
        }
        // The missing days that a first period projects are no reason to cut what it really pays.
        const bool reviproy = glo.f_i == glo.f_inicial && adds_missing_days();
        if (!reviproy) w_bas_liq = prorated(tnm, cap, fact * wdiames);
        if (keys.text<1>("BusBasProy").is("S")) w_base_t = projected(tnm, cap, wdiames);
    }

    bool adds_missing_days() const { return keys.text<5>("TpProyecta").is("BF"); }

    const bool projects = keys.text<1>("Pm2Ps1").is("P");
};

}  // namespace

std::optional<double> vertopemax(const Step& step) { return Cap{step}.apply(); }

}  // namespace kavro::social_security
