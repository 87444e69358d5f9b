// LQ056: the prestational part of an integral salary, which is the share of it that stands for social benefits.
//
// It is always computed: no reported value, conditioner or Npag applies.

#include "policies/common/integral_salary.hpp"
#include "policies/ordinary/keys.hpp"
#include "policies/policy.hpp"
#include "shared/tables/employees.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/tables/system_record.hpp"
#include "vosk/totals.hpp"

KAVRO_KEYS_READ_HERE(lq056);

namespace kavro::ordinary {
namespace {

using vosk::Total;

class PrestationalPart final : public Policy {
public:
    using Policy::Policy;

    void run() {
        if (!applies()) return;
        if (tipcal_ == "F") {
            value_by_the_hour();
        } else {
            value_from_base();
        }
        if (glo.w_vlr_liq <= 0) return;
        trace(" GLO:w_Vlr_Liq ", glo.w_vlr_liq, " GLO:w_Hrs_Liq ", glo.w_hrs_liq);
        mvtliq();
    }

private:
    // An integral salary without a percentage of its own takes the system's only when the concept says so.
    bool applies() const {
        trace("VSY:Rel_Salin ", vsy.rel_salin, " EMP:Rel_Laboral ", emp.rel_laboral);
        if (vsy.rel_salin != emp.rel_laboral) return false;
        const auto pm1ps2 = keys.text<1>("Pm1Ps2");
        trace("Tbc:Pm1Ps2 ", pm1ps2, " EMP:Fact_Prest ", emp.fact_prest, " TipCal ", tipcal_);
        return emp.fact_prest > 0 || pm1ps2 == "V";
    }

    void value_by_the_hour() const {
        const double hours = grouping_hours();
        const double hourly = salarioprestacional();
        glo.w_vlr_liq = hours * hourly;
        glo.w_hrs_liq = hours;
        trace(" w_Hrs$ ", hours, " SalarioPrestacional$ ", hourly);
    }

    // The prestational part of one hour's salary.
    double salarioprestacional() const {
        const auto method = keys.text<1>("TpFACT_PRES");
        const double monthly_hours = tnm.hors_por_mes * glo.hslfct;
        const double salary = glo.w_salh_act * monthly_hours;
        const double share = percentage_ / 100;
        trace(" Inicia salarioPrestacional LOC:SALARIOMES  ", salary, " Factor Prestacional ", share, " TpFACT_PRES  ",
              method, " GLO:HSLFCT ", glo.hslfct);
        if (share <= 0) return 0;

        double without_part = 0;
        if (method.is("", "S")) without_part = (1 - share) * salary;  // the percentage is of the whole salary
        if (method.is("D")) without_part = salary / (1 + share);      // it was added on top of a base
        trace(" SalarioFactor$ ", without_part, " LOC:SALARIOMES  ", salary, " Factor Prestacional ", share,
              " TpFACT_PRES  ", method);

        const double hourly = divide(salary - without_part, monthly_hours);
        trace(" Fin salarioPrestacional por Hora ", hourly);
        return hourly;
    }

    // With Pm1Ps1 "I" the base is the salary already without its prestational part, so the whole is rebuilt first.
    void value_from_base() const {
        const double base = tipcal_ == "H" ? hours_at_salary() : vosk::o_baselq(ctx, grouping_);
        const auto pm1ps1 = keys.text<1>("Pm1Ps1");
        trace(" Tbc:Agrup_Cpt_AC ", grouping_, " w_Vlr$ ", base, " Fact_Prest$ ", percentage_, " Tbc:Pm1Ps1 ", pm1ps1);

        const double share_in_base = pm1ps1 == "I" ? 1 - percentage_ / 100 : 1;
        const double whole_salary = divide(base, share_in_base);
        glo.w_vlr_liq = whole_salary * percentage_ / 100;

        const auto pm1ps3 = keys.text<1>("Pm1Ps3");
        trace(" GLO:w_Vlr_Liq ", glo.w_vlr_liq, " w_Vlr$ ", base, " Fact_Prest$ ", percentage_, " wFctPrs$ ",
              share_in_base, " wBseTtl$ ", whole_salary, " Pm1Ps3 ", pm1ps3, " GLO:Horas_Bas ", glo.horas_bas);
        if (glo.w_vlr_liq > 0) glo.w_hrs_liq = hours_to_store(pm1ps3);
    }

    double hours_at_salary() const {
        const double hours = grouping_hours();
        const double value = hours * glo.w_salh_act;
        trace(" Tbc:Agrup_Cpt_AC ", grouping_, " w_Vlr$ ", value, " w_Hrs$ ", hours, " GLO:w_Salh_Act ",
              glo.w_salh_act);
        return value;
    }

    double grouping_hours() const {
        const double hours = vosk::o_baselq(ctx, grouping_, Total::hours);
        trace(" Agrup_Cpt_AC ", grouping_, " w_Hrs$ ", hours, " GLO:w_Salh_Act ", glo.w_salh_act);
        return hours;
    }

    double hours_to_store(const Text<1>& pm1ps3) const {
        const double with_rest_days = glo.horas_bas + glo.horas_dfs;
        if (pm1ps3.blank()) return with_rest_days;
        if (pm1ps3.is("B")) return glo.horas_bas;
        if (pm1ps3.is("F")) return glo.horas_bas * percentage_ / 100;
        if (pm1ps3.is("T")) return with_rest_days * percentage_ / 100;
        if (pm1ps3.is("A")) return vosk::o_baselq(ctx, grouping_, Total::hours);
        return 0;
    }

    double percentage_ = prestational_factor(ctx);
    Text<5> tipcal_ = keys.text<5>("TipCal");  // "H", "F": from the grouping's hours; else from its value
    Text<4> grouping_ = keys.grouping("Agrup_Cpt_AC");
};

}  // namespace

void lq056(Context& ctx) { PrestationalPart{ctx}.run(); }

}  // namespace kavro::ordinary
