// The floor under the liquidation base, by law one minimum wage a month.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/storing.hpp"

namespace kavro::social_security {
namespace {

// Why an employee's floor goes by the days that he worked.
enum class ShortMonth { no, hired, part_time, by_hours, hired_and_leaving, leaving };

struct Floor : Step {
    double apply() const {
        if (!covers_employee() || !covers_vacation() || !covers_period()) return 0;
        const double minimum = monthly_minimum();
        if (minimum <= 0) return 0;

        const auto ctlminimoingr = keys.text<12>("CtlMinimoIngr");
        if (ctlminimoingr.is("S") && hired_in_period()) return 0;
        const ShortMonth reason = ctlminimoingr.is("J", "I") ? seguirminimo() : ShortMonth::no;
        if (reason == ShortMonth::no) return raise_to(minimum);
        raise_short_month(minimum, reason);
        return 0;
    }

    // AgrupEmpCtlMin "S" puts the employees in the floor's group; TipAgrupEmp includes or excludes that group.
    bool covers_employee() const {
        if (keys.text<12>("CtlMinNPag").is("S")) return false;
        const auto group = keys.text<20>("AgrupEmpCtlMin");
        if (group.blank()) return true;
        const auto tipagrupemp = keys.text<4>("TipAgrupEmp");
        return group.is("S") ? tipagrupemp.is("", "I") : tipagrupemp.is("E");
    }

    bool covers_vacation() const {
        const auto ctrolminvac = keys.text<4>("CtrolMinVAC");
        if (ctrolminvac.is("S")) return !on_vacation();
        if (!ctrolminvac.is("C")) return true;
        w_dias = tomahrsbasemlq();
        return w_dias > 0;
    }

    // A floor that is not prorated waits for the period that ends the month.
    bool covers_period() const {
        if (ctrolminprd.is("P")) return part_time();
        return ctrolminprd.is("S") || glo.f_f == glo.f_final;
    }

    double monthly_minimum() const {
        const auto ctlminimo = keys.text<12>("CtlMinimo");
        if (ctlminimo.is("VSY")) return vsy.sal_min_lega;
        return ctlminimo.is("VAR") ? keys.number("VlrMinimo") / 100 : 0;
    }

    double raise_to(double minimum) const {
        if (prorates() && wdiames > 0) {
            minimum = prorated(tnm, minimum, keys.text<4>("CtrolMinSinFac").is("S") ? wdiames : fact * wdiames);
        }
        trace(" Minimo ", minimum, " w_Bas_Liq$ ", w_bas_liq);
        if (w_bas_liq >= minimum) return 0;
        return minimum - std::exchange(w_bas_liq, minimum);
    }

    // The strongest reason that holds.
    ShortMonth seguirminimo() const {
        ShortMonth reason = ShortMonth::no;
        if (hired_in_period() || emp.ind_p_liq.number() == 0) reason = ShortMonth::hired;
        if (part_time()) reason = ShortMonth::part_time;
        if (w_dias > 0) reason = ShortMonth::by_hours;
        if (!period().holds(emp.f_vcmt_contr)) return reason;
        return reason == ShortMonth::hired ? ShortMonth::hired_and_leaving : ShortMonth::leaving;
    }

    // A base is raised only if it would fall short over a whole month too. A new hire then gets the full minimum,
    // unless CtrolMinCom says otherwise.
    void raise_short_month(double minimum, ShortMonth reason) const {
        double days = diastrabing(reason);
        trace(" SEGUIRMINIMO# ", reason, " DiastrabIng$ ", days, " Minimo ", minimum, " w_Bas_Liq$ ", w_bas_liq);
        if (minimum <= w_bas_liq || minimum <= projected(tnm, w_bas_liq, days)) return;

        if (prorates()) days = std::min(days, wdiames);
        const bool in_full = reason == ShortMonth::hired && !keys.text<4>("CtrolMinCom").is("C");
        w_bas_liq = in_full ? minimum : prorated(tnm, minimum, days);
    }

    // The days worked in a short month.
    double diastrabing(ShortMonth reason) const {
        if (reason == ShortMonth::by_hours) return w_dias;
        const bool leaves = is_any_of(reason, ShortMonth::hired_and_leaving, ShortMonth::leaving);
        const Day first = reason == ShortMonth::leaving ? glo.f_inicial : emp.f_antiguedad;
        const Day last = leaves ? emp.f_vcmt_contr : glo.f_final;
        const int sumdia = !leaves && last.day() >= 28 ? manejofebrero(*this) : 0;
        return std::min(last - first + 1 + sumdia, month_days);
    }

    bool hired_in_period() const { return emp.f_antiguedad > glo.f_inicial; }
    bool part_time() const { return emp.jornada == "P"; }
    bool prorates() const { return ctrolminprd.is("S", "P"); }

    const Text<4> ctrolminprd = keys.text<4>("CtrolMinPrd");  // prorated: "S" for everyone, "P" for part-timers alone
};

}  // namespace

double controlminimo(const Step& step) { return Floor{step}.apply(); }

void reparteminimo(const Step& step, const Rates& rates, double rise, double carried) {
    if (rise <= 0 || !step.keys.text<4>("ReparteMinimo").is("S")) return;
    const auto rise_concept = step.keys.text<4>("ReparteMinimoCPT");
    if (rise_concept.blank()) return;

    Globals& glo = step.glo;
    glo.w_vlr_liq = carried;
    add_contribution(glo, rates.on(step.w_bas_liq - rise));
    step.trace(" VlrMinAjuste$ ", rise, " Concepto ", rise_concept, " Valor sobre la Base Real ", glo.w_vlr_liq);
    if (glo.w_vlr_liq > 0) vosk::o_mvtliq(step.ctx);
    if (rates.on(rise) > 0) step.post(rise_concept, rates.on(rise));
    glo.w_vlr_liq = step.w_bas_liq = 0;
}

}  // namespace kavro::social_security
