// A vacation paid in advance makes a base of more than one month, and each month has its own cap, floor and rate.

#include "policies/social_security/lq67s_contribution/contribution.hpp"

namespace kavro::social_security {
namespace {

struct MonthSplit : Step {
    // The first month is this one, and the last takes whatever is left. A single month ignores the excess.
    void price(double basemes) const {
        double baseexcedente = w_bas_liq - basemes;
        double baseexcedentet = w_base_t - basemes;
        double w_diasexced = wdiames - month_days;
        price_month(basemes, basemes, month_days);

        std::size_t position = 0;
        for (const auto& [first_day, part] : vacation.qvac1) {
            if (++position == 1) continue;
            if (position == vacation.qvac1.size()) return price_month(baseexcedente, baseexcedentet, w_diasexced);

            const double base = part.value + basic_pay(std::max(month_days - part.days, 0.0));
            baseexcedente -= base;
            baseexcedentet -= base;
            w_diasexced -= month_days;
            price_month(base, base, month_days);
        }
    }

    void price_month(double liquidation_base, double total_base, double days) const {
        w_bas_liq = liquidation_base;
        w_base_t = total_base;
        wdiames = days;
        trace(" DISTRIBUYE_QMES w_Bas_Liq$ ", w_bas_liq, " w_Base_T$ ", w_base_t, " wDiaMes$ ", wdiames);
        revisa_tope_aporte(*this);
    }

    // The base of a full month: what is known of it so far, and the basic pay for its other days.
    double rebuilt_base(const Text<4>& variable_pay, const Text<4>& non_salary) const {
        const Text<4> agrup_cpt_inc = keys.grouping("Agrup_cpt_Inc");
        const ValuedDays incapacities{buscar_base(agrup_cpt_inc, Total::values),
                                      to_days(buscar_base(agrup_cpt_inc, Total::hours))};
        ValuedDays known{buscar_base(variable_pay, Total::values), 0};
        for (const ValuedDays& part : {sheet.absences, vacation.in_month, incapacities}) {
            known += {part.value, std::max(part.days, 0.0)};
        }
        const double diaslab = std::max(month_days - known.days, 0.0);
        const double base =
            reduced(basic_pay(diaslab) + known.value) + std::max(buscar_base(non_salary, Total::values), 0.0);
        trace(" CREA_IBC DIASLAB$ ", diaslab, " BaseMes$ ", base);
        return base;
    }
};

}  // namespace

std::optional<double> crea_ibc(const Step& step, Day month) {
    const Text<4> variable_pay = step.keys.grouping("Agrup_cpt_VTS");
    const Text<4> non_salary = step.keys.grouping("Agrup_Cpt_BNS");
    if (variable_pay.blank() || non_salary.blank()) return std::nullopt;

    auto& known = step.vacation.qibc;
    if (const auto found = known.find(month); found != known.end()) return step.vvac = found->second;
    step.vvac = MonthSplit{step}.rebuilt_base(variable_pay, non_salary) / month_days;
    if (step.vvac > 0) known.emplace(month, step.vvac);
    return step.vvac;
}

bool distribuye_qmes(const Step& step) {
    if (step.sheet.bscvac_vect != VacationSearch::month_by_month || step.wdiames <= month_days) return false;
    const Day month = Day::of(whole(step.glo.ano.number()), whole(step.glo.mes.number()), 1);
    const double basemes = crea_ibc(step, month).value_or(0) * month_days;
    if (basemes <= 0) return false;
    MonthSplit{step}.price(basemes);
    return true;
}

}  // namespace kavro::social_security
