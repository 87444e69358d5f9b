// What the period being liquidated adds to the base of the month.

#include "policies/social_security/lq67s_contribution/contribution.hpp"
#include "shared/tables/payroll_types.hpp"
#include "shared/vacation.hpp"
#include "vosk/salary.hpp"
#include "vosk/totals.hpp"

namespace kavro::social_security {

double Step::to_days(double hours) const { return divide(hours, tnm.hrs_dia * fact); }
double Step::to_hours(double days) const { return days * tnm.hrs_dia * fact; }
double Step::month_salary() const { return glo.w_salh_act * tnm.hors_por_mes * fact; }

namespace {

struct PeriodBaseBuilder : Step {
    std::optional<PeriodBase> build() {
        fact = vosk::o_factor(ctx) * glo.hslfct;
        sheet.indvac = vacation_method(keys.text<6>("IndVac"));
        sheet.vlr_1 = keys.number("Vlr_1");

        if (salfijo.is("E")) {
            base.w_base_v = reported_salary();
        } else if (salfijo.is("H")) {
            base.w_base_v = month_salary();
        } else {
            base.w_base_v = current_part(agrup_cpt_ba) + baseausentismo_ibc(*this);
            if (salfijo.is("RSV")) fit_hours_to_month();
        }
        trace(" Fact$ ", fact, " Salfijo ", salfijo, " Agrup_Cpt_BA ", agrup_cpt_ba, " w_Base_V$ ", base.w_base_v);

        const bool unaccounted = base.w_base_v <= 0 && !has_other_pay();
        if (unaccounted && !goes_on_without_base()) {
            trace(" Sin Base w_Base_V$ ", base.w_base_v, " IndVac ", keys.text<6>("IndVac"), " GLO:W_VAC ", glo.w_vac);
            return std::nullopt;
        }
        apply_reported_floor(unaccounted && !expects_no_base() ? -base.w_base_v : 0);
        return base;
    }

    double reported_salary() const { return prorated(tnm, sheet.affiliation.sal_rep, tnm.dias_p); }

    // A salary paid together with a vacation contributes on exactly a month's hours.
    void fit_hours_to_month() {
        const double vacation_hours = vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_VC"), Total::hours);
        base.may_search_month = glo.f_sal_r && vacation_hours > 0;

        double missing_hours = tnm.hors_por_mes * fact - vosk::o_baselq(ctx, agrup_cpt_ba, Total::hours);
        if (missing_hours > 0 && glo.f_reg_r < glo.f_final) missing_hours -= vacation_hours;
        const double missing_pay = glo.w_salh_act * missing_hours;
        if (missing_hours > 0) sheet.vlrcmpltovac = missing_pay;
        base.w_base_v = std::max(base.w_base_v + missing_pay, 0.0);
    }

    // Whether the period has a "base without cap" or non-salary pay.
    bool has_other_pay() {
        const bool skipped = glo.f_i == glo.f_inicial && keys.text<5>("ProySalPriCPR").is("S");
        if (!skipped) base.w_base_stope = vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_ST"));
        return base.w_base_stope > 0 || vosk::o_baselq(ctx, keys.grouping("Agrup_Cpt_NS")) > 0;
    }

    bool goes_on_without_base() const {
        if (sheet.indvac == VacationMethod::none) return false;
        if (sheet.indvac == VacationMethod::reported_or_basic) {
            return salfijo.is("SEI") || ctx.gloqvac.size() > 1 || glo.w_vac != VacationState::away;
        }
        return expects_no_base() || base.w_base_v < 0;
    }

    // Whether the vacation, or the method, may still bring a base.
    bool expects_no_base() const {
        using enum VacationMethod;
        return on_vacation()
            || is_any_of(sheet.indvac, reported_or_basic, pay_period_average, vacation_pay_always, base_hours);
    }

    // A fixed reported salary is a floor. A correction, that is a negative base which nothing else accounts for, meets
    // that floor with its sign turned, and is then taken off again.
    void apply_reported_floor(double correction) {
        if (!salfijo.is("S") || on_vacation() || sheet.affiliation.sal_fijo.number() != 1) return;
        base.salfijoper = reported_salary();
        base.w_base_v = std::max(base.w_base_v, *base.salfijoper - 2 * correction);
    }

    const Text<4> salfijo = keys.text<4>("Salfijo");             // source of the base
    const Text<4> agrup_cpt_ba = keys.grouping("Agrup_Cpt_BA");  // the concepts of the base
    PeriodBase base{};
};

}  // namespace

std::optional<PeriodBase> build_period_base(const Step& step) { return PeriodBaseBuilder{step}.build(); }

}  // namespace kavro::social_security
